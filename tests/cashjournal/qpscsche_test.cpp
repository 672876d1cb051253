// The month-and-account dialog and the account dialog: month steps across years, the year
// warning, quick accounts (captions, vanished accounts, storing), cancelling, the rights check.
#include "cashjournal/qpscsche.h"

#include <gtest/gtest.h>

#include "archive/qoDatPwo.h"
#include "archive/qoParUltContab.h"
#include "archive/qoPnotServizi.h"
#include "archive/qoglPnot.h"
#include "cashjournal/qpscscheForm.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "platform/os/Clock.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace {

// Fixture for tests that drive the month-and-account dialog and the account dialog from a script
// while they are modal, then check what they left in the globals PrimaNota, UltPnot and UltConti.
// Those globals outlive a single call, so each test starts from the journal month and account set
// here.
class ScegliContoTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaPrimaNota = dati;
    // Each account takes two lines, a code and its description. B0003 later shows up as the text
    // "03" in PnotNumeroConto and as the number 3 in the quick accounts.
    qortest::WriteFileBytes(dati + "Conti.Dat",
                            "C0001\r\nCassa\r\nB0002\r\nBanca Popolare di Sondrio\r\nB0003\r\nBanca Intesa\r\n");
    // With no last account recorded, the dialog falls back on "Cassa", which later tests rely on.
    UltPnot = RecUltimaPnot{};
    PrimaNota.MeseAttivo = 1;
    PrimaNota.AnnoAttivo = 2024;
  }
};

TEST_F(ScegliContoTest, MonthStepsCrossTheYear) {
  struct Caso {
    int mese, anno;
    bool indietro;
    int attesoMese, attesoAnno;
  } casi[] = {{1, 2024, true, 12, 2023}, {12, 2024, false, 1, 2025}, {5, 2024, true, 4, 2024}, {5, 2024, false, 6, 2024}};
  for (const Caso& c : casi) {
    PrimaNota.MeseAttivo = c.mese;
    PrimaNota.AnnoAttivo = c.anno;
    // The script has to be set before ScegliSchedaMese, because that call returns only after the
    // dialog has closed.
    qortest::Script<TFormScScheda>([&](TFormScScheda& f) {
      // The radio items count from zero: May, month 5, is item 4.
      EXPECT_EQ(f.RadioGroup1.ItemIndex, c.mese - 1);
      (c.indietro ? f.BitBtn_Prec : f.BitBtn_Succ).Click();
      f.BitBtn1.Click();
    });
    EXPECT_TRUE(ScegliSchedaMese("", false));
    EXPECT_EQ(PrimaNota.MeseAttivo, c.attesoMese) << c.mese << "/" << c.anno;
    EXPECT_EQ(PrimaNota.AnnoAttivo, c.attesoAnno) << c.mese << "/" << c.anno;
  }
}

TEST_F(ScegliContoTest, AYearTheCardsCannotKeepIsRefusedBeforeAnyCardOpens) {
  // The card files carry two digits of the year: 1980 to 2079 only.
  struct Caso {
    int anno;
    bool accettato;
  } casi[] = {{1975, false}, {1900, false}, {1980, true}, {2079, true}, {2080, false}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.anno);
    // Starts each case with no recorded messages, so the count below is 0 or 1 for that case
    // alone.
    ModalDriver::Reset();
    // An accepted case leaves its own year here, such as 1980, so 2024 is put back before the next
    // one.
    PrimaNota.AnnoAttivo = 2024;
    bool aperta = false;
    qortest::Script<TFormScScheda>([&](TFormScScheda& f) {
      f.SpinEdit1.Value = c.anno;
      f.BitBtn1.Click();
      // A refused confirmation leaves ModalResult at mrNone. The script must then cancel, which is
      // what makes the call return false.
      aperta = f.ModalResult == mrNone;
      if (aperta) f.BitBtn2.Click();
    });
    EXPECT_EQ(ScegliSchedaMese("", true), c.accettato);
    EXPECT_EQ(aperta, !c.accettato) << "a refused year keeps the choice open";
    EXPECT_EQ(PrimaNota.AnnoAttivo, c.accettato ? c.anno : 2024);
    EXPECT_EQ(qortest::Domande().size(), c.accettato ? 0u : 1u);
    if (!c.accettato) {
      EXPECT_NE(qortest::Domande()[0].find("Anno non corretto"), std::string::npos);
    }
  }
}

TEST_F(ScegliContoTest, AFirstStartProposesThisMonthAndYear) {
  SetClock(EncodeDate(2026, 12, 13));
  // Month and year 0 stand for a journal never opened. The dialog then takes both from the clock,
  // so December 2026 gives item 11.
  PrimaNota.MeseAttivo = 0;
  PrimaNota.AnnoAttivo = 0;
  qortest::Script<TFormScScheda>([](TFormScScheda& f) {
    EXPECT_EQ(f.SpinEdit1.Value, 2026) << "never 1900";
    EXPECT_EQ(f.RadioGroup1.ItemIndex, 11);
    f.BitBtn1.Click();
  });
  EXPECT_TRUE(ScegliSchedaMese("", true));
  EXPECT_TRUE(qortest::Domande().empty());
  // The clock override would otherwise carry over into later tests.
  ResetClock();
}

TEST_F(ScegliContoTest, AccountChosenAndCaptionGiven) {
  qortest::Script<TFormScScheda>([](TFormScScheda& f) {
    EXPECT_EQ(std::string(f.Caption), "Scheda di destinazione");
    EXPECT_TRUE(f.ComboBox1.Visible);
    EXPECT_EQ(std::string(f.ComboBox1.Text), "Cassa");
    f.ComboBox1.ItemIndex = f.ComboBox1.Items.IndexOf("Banca Intesa");
    f.BitBtn1.Click();
  });
  EXPECT_TRUE(ScegliSchedaMese("Scheda di destinazione", true));
  EXPECT_EQ(UltPnot.PnotDescrConto, "Banca Intesa");
  EXPECT_EQ(UltPnot.PnotNumeroConto, "03");
}

// Touches the account, the month and both quick accounts before cancelling, so a value written
// before confirmation would show up. Quick account 2 would go from 0 to 3.
TEST_F(ScegliContoTest, CancelChangesNothing) {
  UltConti.ContoRapido1 = 3;
  qortest::Script<TFormScScheda>([](TFormScScheda& f) {
    f.ComboBox1.ItemIndex = f.ComboBox1.Items.IndexOf("Banca Intesa");
    f.BitBtn_Succ.Click();
    f.BitBtn_A1.Click();
    f.BitBtn_A2.Click();
    f.BitBtn2.Click();
  });
  EXPECT_FALSE(ScegliSchedaMese("", true));
  EXPECT_EQ(PrimaNota.MeseAttivo, 1);
  EXPECT_EQ(PrimaNota.AnnoAttivo, 2024);
  // SetUp emptied this field, so "Cassa" is the default account taken by the dialog, and it stays
  // even after a cancel.
  EXPECT_EQ(UltPnot.PnotDescrConto, "Cassa");
  EXPECT_EQ(UltConti.ContoRapido1, 3);
  EXPECT_EQ(UltConti.ContoRapido2, 0);
}

TEST_F(ScegliContoTest, QuickAccountsCutVanishedAndStored) {
  UltConti.ContoRapido1 = 2;
  UltConti.ContoRapido2 = 9;  // no such account any more
  qortest::Script<TFormScConto>([](TFormScConto& f) {
    EXPECT_EQ(std::string(f.Caption), "Scelta Conto Attivo");
    EXPECT_EQ(f.HelpContext, 123);
    // The 25 characters of "Banca Popolare di Sondrio" are cut to 15 plus three dots. "Banca
    // Intesa", with 12, is shown whole further down.
    EXPECT_EQ(std::string(f.BitBtn_R1.Caption).size(), 15u + 3u);
    EXPECT_EQ(std::string(f.BitBtn_R1.Caption).substr(std::string(f.BitBtn_R1.Caption).size() - 3), "...");
    EXPECT_TRUE(f.BitBtn_R1.Enabled);
    EXPECT_FALSE(f.BitBtn_R2.Enabled);
    f.BitBtn_R1.Click();  // chooses and confirms
  });
  EXPECT_TRUE(ScegliContoAttivo(true));
  EXPECT_EQ(UltPnot.PnotDescrConto, "Banca Popolare di Sondrio");
  EXPECT_EQ(UltConti.ContoRapido1, 2);
  // Confirming also clears the vanished account 9 to 0, not just its button.
  EXPECT_EQ(UltConti.ContoRapido2, 0);

  // An update button takes the account of the combo.
  qortest::Script<TFormScConto>([](TFormScConto& f) {
    EXPECT_EQ(std::string(f.Caption), "Conto da movimentare");
    f.ComboBox1.ItemIndex = f.ComboBox1.Items.IndexOf("Banca Intesa");
    f.BitBtn_A2.Click();
    EXPECT_EQ(std::string(f.BitBtn_R2.Caption), "Banca Intesa");
    EXPECT_TRUE(f.BitBtn_R2.Enabled);
    f.BitBtn1.Click();
  });
  // Continues from the state left by the first call. The false argument changes the caption, and
  // the new quick account reaches UltConti on confirmation.
  EXPECT_TRUE(ScegliContoAttivo(false));
  EXPECT_EQ(UltConti.ContoRapido2, 3);
  EXPECT_EQ(UltPnot.PnotNumeroConto, "03");
}

TEST_F(ScegliContoTest, AccountDialogNeedsReadRightsOfTheCashJournal) {
  Utenti.NomeUtente[1] = "MARIO";
  Utenti.UtenteAbilitato[1] = true;
  Accesso.ControlloAccessiOk = true;
  Accesso.UtenteAttivo = "MARIO";
  Utenti.NumeroUtenteAttivo = 1;
  // Read-only rights of the cash journal (area 13) are enough; none refuse before the dialog.
  for (const auto& [lettera, apre] : {std::pair{'N', true}, std::pair{'X', false}}) {
    Utenti.LettereAccesso[1] = std::string(NumeroAreeAccesso, 'L');
    // The string counts from zero, so area 13 is at index 12. The other areas keep 'L', so only
    // this letter decides the result.
    Utenti.LettereAccesso[1][12] = lettera;
    ModalDriver::Reset();
    if (apre) qortest::Script<TFormScConto>([](TFormScConto& f) { f.BitBtn1.Click(); });
    EXPECT_EQ(ScegliContoAttivo(true), apre) << lettera;
    // Counting the windows shown proves that a refusal comes before the dialog, which the false
    // result alone would not tell.
    EXPECT_EQ(ModalDriver::ShownOf("TFormScConto").size(), apre ? 1u : 0u) << lettera;
  }
}

TEST_F(ScegliContoTest, RegisteredForTheMainWindow) {
  RegistraServiziSceltaConto();
  // Stops the test if the service was not registered, since the call below goes through it.
  ASSERT_TRUE(static_cast<bool>(ServiziPrimaNota.ScegliContoAttivo));
  qortest::Script<TFormScConto>([](TFormScConto& f) { f.BitBtn1.Click(); });
  EXPECT_TRUE(ServiziPrimaNota.ScegliContoAttivo(1));
}

}  // namespace
