// A supplier's own posting rows: no window without the field, "Annulla" changes nothing, row D never
// shown and handed back off, the "Modifica" state kept for the next opening, the shared default.
#include "cashjournal/qoRegPno.h"

#include <gtest/gtest.h>

#include "archive/qoParUltContab.h"
#include "archive/qoglArch.h"
#include "archive/qoglPnot.h"
#include "cashjournal/qoRegPnoForm.h"
#include "common/qoGlobal.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace {

// Every test starts from the same nine accounts, two codes and blank preferences. UltPnot and
// UltConti are globals, so without the reset one test's "Modifica" state and saved default would
// reach the next.
class PnotaFornitoreTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaPrimaNota = dati;
    std::string conti;
    // "C000" plus one digit gives five-character codes, C0001 to C0009; a tenth account would need
    // another format.
    for (int i = 1; i <= 9; ++i) conti += "C000" + std::to_string(i) + "\r\nConto " + std::to_string(i) + "\r\n";
    qortest::WriteFileBytes(dati + "Conti.Dat", conti);
    qortest::WriteFileBytes(dati + "CodCassa.cmv", "UPF01\r\nFornitori\r\nUPF02\r\nAltri\r\n");
    UltPnot = RecUltimaPnot{};
    UltConti = RecUltimaConti{};
    // Field 22 lies within 1 to 30, so the window opens. The first test puts 0, 31 and -1 in its
    // place, all refused.
    fornitori.Arita = 30;
    fornitori.DAT.iNcRegPnot = 22;
  }
  RecArchivio fornitori;
};

TEST_F(PnotaFornitoreTest, ArchiveWithoutTheFieldOpensNothing) {
  for (int campo : {0, 31, -1}) {
    fornitori.DAT.iNcRegPnot = campo;
    std::string righe = "S|04|UPF01|";
    EXPECT_FALSE(ImpostaPnotaFornitore(&fornitori, righe, "Rossi"));
    EXPECT_EQ(righe, "S|04|UPF01|");
  }
  EXPECT_TRUE(ModalDriver::ShownOf("TFormRegPnot").empty());
}

TEST_F(PnotaFornitoreTest, SaveHandsBackTheRowsWithoutPayment) {
  // Four rows, A to D, each a flag, an account and a code closed by "|". Row D starts as S so that
  // its switching off can be seen: saving turns "S|02|UPF02|" into "N|02|UPF02|" with account and
  // code kept, while "Annulla" leaves the text as it was.
  const std::string dato = "S|04|UPF01|S|05|UPF01|S|07|UPF01|S|02|UPF02|";
  for (bool salva : {false, true}) {
    qortest::Script<TFormRegPnot>([salva](TFormRegPnot& f) {
      EXPECT_TRUE(f.Label_Fornitore.Visible);
      EXPECT_EQ(f.Label_Fornitore.Caption, " Fornitore: Rossi Forniture");
      EXPECT_FALSE(f.FrameDatPnco1.CheckBoxD.Visible);
      EXPECT_FALSE(f.FrameDatPnco1.ComboBoxD.Visible);
      EXPECT_FALSE(f.BitBtn_Help.Visible);
      f.FrameDatPnco1.CheckBox1.Checked = true;  // "Modifica"
      f.FrameDatPnco1.EditA.Text = "UPF02";
      (salva ? f.BitBtn_Salva : f.BitBtn_Annulla).Click();
    });
    std::string righe = dato;
    EXPECT_EQ(ImpostaPnotaFornitore(&fornitori, righe, "Rossi Forniture"), salva);
    EXPECT_EQ(righe, salva ? "S|04|UPF02|S|05|UPF01|S|07|UPF01|N|02|UPF02|" : dato);
  }
}

TEST_F(PnotaFornitoreTest, ModificaKeptForTheNextOpeningAndTheDefaultShared) {
  qortest::Script<TFormRegPnot>([](TFormRegPnot& f) {
    EXPECT_FALSE(f.Label_Fornitore.Visible) << "no name given";
    EXPECT_FALSE(f.FrameDatPnco1.CheckBox1.Checked) << "first opening";
    f.FrameDatPnco1.CheckBox1.Checked = true;
    f.FrameDatPnco1.EditC.Text = "UPF02";
    f.FrameDatPnco1.Button3.Click();  // "Salva in default"
    f.BitBtn_Annulla.Click();
  });
  std::string righe;
  EXPECT_FALSE(ImpostaPnotaFornitore(&fornitori, righe, ""));
  // The default is stored by the button's own click, so "Annulla" does not take it back. Accounts
  // 04, 05 and 07 come from the window, since both righe and the default were blank; only C's code
  // was typed.
  EXPECT_EQ(UltConti.RegPnotaDefault, "S|04|UPF01|S|05|UPF01|S|07|UPF02|N|01||");
  // The next opening starts editable, and a blank field takes the saved default.
  qortest::Script<TFormRegPnot>([](TFormRegPnot& f) {
    EXPECT_TRUE(f.FrameDatPnco1.CheckBox1.Checked);
    EXPECT_TRUE(f.FrameDatPnco1.EditA.Enabled);
    f.BitBtn_Salva.Click();
  });
  EXPECT_TRUE(ImpostaPnotaFornitore(&fornitori, righe, ""));
  EXPECT_EQ(righe, "S|04|UPF01|S|05|UPF01|S|07|UPF02|N|01||");
}

}  // namespace
