// The account lists: numbered or plain, blank accounts skipped but counted, copy, and selection by
// text and by number.
#include "cashjournal/qoPnotCombo.h"

#include <gtest/gtest.h>

#include "archive/qoPnotServizi.h"
#include "archive/qoglPnot.h"
#include "common/qoGlobal.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "support/TestEnv.h"

namespace {

// Each test starts from a four-account file whose second description is blank, so a number comes
// from the account's place in the file and not from its row in the list: account 03 sits at index
// 1.
class PnotComboTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaPrimaNota = dati;
    // The second account is unused (blank description).
    qortest::WriteFileBytes(dati + "Conti.Dat", "C0001\r\nCassa\r\nB0002\r\n\r\nB0003\r\nBanca Intesa\r\nC0004\r\nCassa negozio\r\n");
  }
  static std::vector<std::string> Voci(const TComboBox& c) {
    std::vector<std::string> v;
    for (int i = 0; i < c.Items.Count(); ++i) v.push_back(c.Items[i]);
    return v;
  }
  TForm form{"TFormProva"};
};

TEST_F(PnotComboTest, AccountsNumberedOrPlainBlankOnesSkippedButCounted) {
  TComboBox a{&form}, b{&form};
  // An old entry, selected, shows that loading replaces the items and leaves nothing selected.
  a.Items.Add("vecchia voce");
  a.ItemIndex = 0;
  CaricaComboConti(a, true);
  EXPECT_EQ(Voci(a), (std::vector<std::string>{"01  Cassa", "03  Banca Intesa", "04  Cassa negozio"}));
  EXPECT_EQ(a.ItemIndex, -1);
  CaricaComboConti(b, false);
  EXPECT_EQ(Voci(b), (std::vector<std::string>{"Cassa", "Banca Intesa", "Cassa negozio"}));
  // A sorted list sorts them, also when copied into.
  TComboBox ordinata{&form};
  ordinata.Sorted = true;
  // The destination comes first; its own sorting puts "Banca Intesa" ahead of "Cassa".
  CopiaVociCombo(ordinata, b);
  EXPECT_EQ(Voci(ordinata), (std::vector<std::string>{"Banca Intesa", "Cassa", "Cassa negozio"}));
  CopiaVociCombo(b, a);
  EXPECT_EQ(Voci(b), Voci(a));
  // No file: an empty list, no message.
  DeleteFile(dati + "Conti.Dat");
  // The list still holds three entries here, so an empty result proves it is cleared even when
  // nothing can be read.
  CaricaComboConti(a, true);
  EXPECT_TRUE(Voci(a).empty());
  EXPECT_TRUE(ModalDriver::Shown().empty());
}

TEST_F(PnotComboTest, SelectionByTextAndByNumber) {
  TComboBox c{&form};
  CaricaComboConti(c, true);
  EXPECT_EQ(LeggiNumeroVoceConto("03  Banca Intesa"), "03");
  const struct {
    const char* numero;
    bool trovato;
    int indice;
  } casi[] = {{"03", true, 1}, {"3", false, -1}, {"5", false, -1}, {"", false, -1}, {"  ", false, -1}, {"01", true, 0}};
  for (const auto& k : casi) {
    // Starting from a selected row shows that a failed search also drops the selection: "3" does
    // not match "03" and leaves -1.
    c.ItemIndex = 2;
    EXPECT_EQ(SelezionaContoCombo(k.numero, c), k.trovato) << k.numero;
    EXPECT_EQ(c.ItemIndex, k.indice) << k.numero;
  }
  // The last case left index 0, so reaching 2 proves the match ignores case.
  SelezionaVoceCombo(c, "04  CASSA NEGOZIO");
  EXPECT_EQ(c.ItemIndex, 2);
  // Only the whole entry matches, number included.
  EXPECT_FALSE(TrovaVoceCombo("Cassa", c));
  EXPECT_EQ(c.ItemIndex, -1);
}

TEST_F(PnotComboTest, RegisteredForTheWindowsBelow) {
  ServiziPrimaNota = {};
  RegistraServiziContiPnota();
  TComboBox c{&form};
  ASSERT_TRUE(ServiziPrimaNota.CaricaComboConti);
  ServiziPrimaNota.CaricaComboConti(c, true);
  EXPECT_EQ(c.Items.Count(), 3);
  // The hooks are global and outlive the test, so they are emptied again.
  ServiziPrimaNota = {};
}

}  // namespace
