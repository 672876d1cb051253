// The refresh dialog: entries from the "|" list, ticks from the S/N choice (an empty or short
// choice ticks what it does not reach), the choice written back only on "Aggiorna".
#include "documents/qopAggDet.h"

#include <gtest/gtest.h>

#include <functional>

#include "documents/qopAggDetForm.h"
#include "platform/ui/Forms.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace {

// Shares two helpers: one hands the dialog a script to run, the other reads its ticks back as
// text.
class pAggDetTest : public qortest::QorTest {
 protected:
  // One character per entry in list order, so a whole set of ticks compares as one string: "-x-"
  // means that only the second is ticked.
  static std::string Spunte(const TFormpAggDet& f) {
    std::string s;
    for (int i = 0; i < f.CheckListBox1.Items.Count(); ++i) s += f.CheckListBox1.Checked(i) ? 'x' : '-';
    return s;
  }
  // Must come before the call that opens the dialog, since fn runs while that call shows it.
  // Locals that fn captures by reference have to live until then.
  static void Finestra(std::function<void(TFormpAggDet&)> fn) {
    qortest::Script<TFormpAggDet>([fn](TFormpAggDet& f) { fn(f); });
  }
};

// Only a capital S ticks an entry within the choice's length, so "sS?" gives "-x-". Letters beyond
// the last entry are ignored, and an empty list still shows one entry.
TEST_F(pAggDetTest, TicksFollowTheChoiceAndAggiornaWritesOneLetterPerEntry) {
  struct Caso {
    const char* voci;
    const char* scelta;
    int entrate;
    const char* spunte;
  };
  const Caso casi[] = {
      {"Descrizione|Prezzo|IVA", "", 3, "xxx"},
      {"Descrizione|Prezzo|IVA", "NSN", 3, "-x-"},
      {"Descrizione|Prezzo|IVA", "N", 3, "-xx"},
      {"Descrizione|Prezzo|IVA", "NNNS", 3, "---"},
      {"Descrizione|Prezzo|IVA", "sS?", 3, "-x-"},
      {"", "N", 1, "-"},
      {"", "", 1, "x"},
  };
  for (const Caso& c : casi) {
    std::string scelta = c.scelta;
    std::string viste;
    Finestra([&](TFormpAggDet& f) {
      EXPECT_EQ(f.CheckListBox1.Items.Count(), c.entrate);
      viste = Spunte(f);
      f.ButtonAggiorna.Click();
    });
    EXPECT_TRUE(ScegliDatiDaAggiornare(c.voci, scelta));
    EXPECT_EQ(viste, c.spunte) << c.voci << " / " << c.scelta;
    std::string attesa;
    // The expected choice comes from the ticks seen, so its length is the number of entries: "N"
    // over three entries returns as "NSS", and "NNNS" shrinks to "NNN".
    for (char ch : viste) attesa += ch == 'x' ? 'S' : 'N';
    EXPECT_EQ(scelta, attesa);
  }
}

TEST_F(pAggDetTest, TextsEntriesAndTheSelectAllButtons) {
  std::string scelta = "SNS";
  Finestra([](TFormpAggDet& f) {
    EXPECT_EQ(f.Caption, "Aggiorna Dettaglio");
    EXPECT_EQ(f.Label1.Caption, "Consente di aggiornare i campi delle righe dettaglio ");
    EXPECT_EQ(f.Label2.Caption, "con i dati letti dall’anagrafica Articoli");
    EXPECT_EQ(f.GroupBox1.Caption, " Selezionare i campi che si vuole aggiornare ");
    EXPECT_EQ(f.CheckListBox1.Items[1], "Prezzo");
    f.ButtonSelTutti.Click();
    EXPECT_EQ(Spunte(f), "xxx");
    f.ButtonDeselTutti.Click();
    EXPECT_EQ(Spunte(f), "---");
    // With all ticks cleared, toggling index 2 leaves "--x", hence "NNS" below.
    f.CheckListBox1.ToggleCheck(2);
    f.ButtonAggiorna.Click();
  });
  EXPECT_TRUE(ScegliDatiDaAggiornare("Descrizione|Prezzo|IVA", scelta));
  EXPECT_EQ(scelta, "NNS");
}

TEST_F(pAggDetTest, CancelAndTheCloseBoxLeaveTheChoice) {
  std::string scelta = "N";
  Finestra([](TFormpAggDet& f) {
    f.ButtonSelTutti.Click();
    f.ButtonAnnulla.Click();
  });
  EXPECT_FALSE(ScegliDatiDaAggiornare("A|B", scelta));
  EXPECT_EQ(scelta, "N");
  // No closing button is clicked here, which stands for the close box. The ticks were changed, yet
  // the choice must stay "N".
  Finestra([](TFormpAggDet& f) { f.ButtonSelTutti.Click(); });
  EXPECT_FALSE(ScegliDatiDaAggiornare("A|B", scelta));
  EXPECT_EQ(scelta, "N");
}

}  // namespace
