// The quick change and deletion of registrations: the period card by card, the actions, the
// month's totals, busy cards, a run killed or cut short by a full disk, the window and its table.
#include "cashjournal/qpmoddaa.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "archive/qoParUltContab.h"
#include "archive/qoglPnot.h"
#include "cashjournal/PrimaNotaProva.h"
#include "cashjournal/qpCodMovForm.h"
#include "cashjournal/qpmoddaaForm.h"
#include "cashjournal/qpscheda.h"
#include "cashjournal/qpschedaForm.h"
#include "common/HelpHtml.h"
#include "common/qoCartProg.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "common/qolibTxt.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "support/Finestre.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace qpmoddaa_test {

using qortest::MovProva;
using Azione = AzioneModificaRapida;

// Fixture with three accounts: 01 and 02 with monthly cards and 03 with a single card. Account 01
// is active in March 2024, and the quick change takes its account from there, since it receives
// only dates, action and codes.
class ModificaRapidaTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    pn = std::make_unique<qortest::PrimaNotaProva>(dati);
    pn->Conti({{"C0001", "Cassa"}, {"B0002", "Banca"}, {"N0003", "Unica"}});
    qortest::PrimaNotaProva::Attiva("01", "Cassa", 'C', 3, 2024);
  }
  // The codes of a card by day, in file order ("15:A").
  std::vector<std::string> Codici(int mese, int anno, const std::string& conto = "01") {
    // Loads one month card into the global journal, copies day and code, then frees it so that no
    // card stays loaded for the next call. The result is in file order, so a changed order would
    // also fail.
    std::vector<std::string> v;
    // Month 3 of 2024 for account 01 gives M0300001.24. The year keeps only its last two digits.
    CaricaScheda(dati + "M" + FormattaDueCifre(mese) + "000" + conto + "." + FormattaDueCifre(anno % 100), true);
    for (const RecMovPnota& m : PrimaNota.ListaMovPnota) v.push_back(std::to_string(m.Giorno) + ":" + m.Codice);
    LiberaScheda();
    return v;
  }
  std::string Scheda(int mese, int anno) {
    return dati + "M" + FormattaDueCifre(mese) + "000" + "01." + FormattaDueCifre(anno % 100);
  }
  // Shortens the calls: codes and table default to empty, since a deletion or a conversion uses
  // neither.
  static EsitoModificaRapida Cambia(int g1, int m1, int a1, int g2, int m2, int a2, Azione az, const std::string& da = "",
                                    const std::string& a = "",
                                    const std::vector<std::pair<std::string, std::string>>& t = {}) {
    return ModificaRegistrazioniPeriodo(g1, m1, a1, g2, m2, a2, az, da, a, t);
  }
  // Rebuilt by each SetUp, because the helper is made for the data folder of that run.
  std::unique_ptr<qortest::PrimaNotaProva> pn;
};

TEST_F(ModificaRapidaTest, ThePeriodRunsFromTheStartDayToTheEndDayCardByCard) {
  // The movements lie on both sides of the limits: 14 March and 11 May are one day outside, 1
  // February and 1 June are on cards the period does not reach, and 30 April is inside but has
  // another code. That leaves 15 and 31 March, 1 April and 10 May, hence four changes.
  pn->Movimenti("01", {{14, 3, 2024, "E0001", 1}, {15, 3, 2024, "E0001", 2}, {31, 3, 2024, "E0001", 3},
                       {1, 4, 2024, "E0001", 4}, {30, 4, 2024, "E0002", 5}, {10, 5, 2024, "E0001", 6},
                       {11, 5, 2024, "E0001", 7}, {1, 2, 2024, "E0001", 8}, {1, 6, 2024, "E0001", 9}});
  const EsitoModificaRapida e = Cambia(15, 3, 2024, 10, 5, 2024, Azione::Codice, "E0001", "E0009");
  EXPECT_EQ(e.Modificate, 4);
  EXPECT_TRUE(e.Saltate.empty());
  EXPECT_EQ(Codici(2, 2024), (std::vector<std::string>{"1:E0001"}));
  // The first card of the period is changed from its start day on, so day 14 keeps its code.
  EXPECT_EQ(Codici(3, 2024), (std::vector<std::string>{"14:E0001", "15:E0009", "31:E0009"}));
  EXPECT_EQ(Codici(4, 2024), (std::vector<std::string>{"1:E0009", "30:E0002"}));
  EXPECT_EQ(Codici(5, 2024), (std::vector<std::string>{"10:E0009", "11:E0001"}));
  EXPECT_EQ(Codici(6, 2024), (std::vector<std::string>{"1:E0001"}));
}

TEST_F(ModificaRapidaTest, AcrossTheYearAndOnTheSingleCard) {
  pn->Movimenti("01", {{20, 12, 2023, "U0001", 1}, {5, 1, 2024, "U0001", 2}});
  // The period crosses into a new year, so the second card has another year suffix as well as
  // another month.
  EXPECT_EQ(Cambia(1, 12, 2023, 31, 1, 2024, Azione::Codice, "U0001", "U0002").Modificate, 2);
  EXPECT_EQ(Codici(1, 2024), (std::vector<std::string>{"5:U0002"}));

  pn->Movimenti("03", {{1, 1, 2024, "E0001", 1}, {9, 7, 2024, "E0001", 2}, {1, 1, 2025, "E0001", 3}}, true);
  // The active account has to be switched first, or the change would still run on account 01.
  qortest::PrimaNotaProva::Attiva("03", "Unica", 'N', 1, 2024);
  // A single card holds several years in one file, so dates and not file names set the limits: 1
  // January 2025 stays as it was.
  EXPECT_EQ(Cambia(1, 1, 2024, 31, 12, 2024, Azione::Codice, "E0001", "E0005").Modificate, 2);
  CaricaScheda(dati + "Msc00003.Unc", true);
  std::vector<std::string> v;
  for (const RecMovPnota& m : PrimaNota.ListaMovPnota) v.push_back(m.Codice);
  EXPECT_EQ(v, (std::vector<std::string>{"E0005", "E0005", "E0001"}));
  EXPECT_FALSE(FileExists(PercorsoSaldi("03", 2024))) << "a single card has no monthly totals";
}

TEST_F(ModificaRapidaTest, TableRowsApplyInOrderOnTheChangedCode) {
  pn->Movimenti("01", {{2, 3, 2024, "E000A", 1}, {3, 3, 2024, "E000B", 1}, {4, 3, 2024, "E000D", 1}});
  // Rows are applied in order to the code as changed so far. E000A becomes E000B by the first row
  // and E000C by the second, two changes. E000B takes only the second row, one change, so the
  // total is 3. A row lacking either of its codes is passed over.
  const EsitoModificaRapida e = Cambia(1, 3, 2024, 31, 3, 2024, Azione::Tabella, "", "",
                                       {{"E000A", "E000B"}, {"E000B", "E000C"}, {"E000D", ""}, {"", "E000X"}});
  EXPECT_EQ(e.Modificate, 3) << "A counts twice, B once, a row without its new code changes nothing";
  EXPECT_EQ(Codici(3, 2024), (std::vector<std::string>{"2:E000C", "3:E000C", "4:E000D"}));
}

// The month's receipts and payments after each action: a deletion and a conversion as much as a
// code that turns a receipt into a payment.
TEST_F(ModificaRapidaTest, TheMonthsTotalsFollowTheCard) {
  struct Caso {
    const char* nome;
    Azione azione;
    std::string da, a;
    double entrate, uscite;
  } casi[] = {
      {"deletion of days 10-20", Azione::Cancella, "", "", 100, 0},
      {"receipt code made a payment", Azione::Codice, "E0001", "U0001", 100, 30},
      {"amounts in lire", Azione::Converti, "", "", 100, 0},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    pn->Movimenti("01", {{1, 3, 2024, "E0002", 100}, {10, 3, 2024, "E0001", 10}, {20, 3, 2024, "E0001", 20}});
    // Stored totals that match the card before the run, 100 + 10 + 20 = 130. April's figures are
    // there to show that only the month worked on is rewritten.
    ASSERT_TRUE(AggiornaSaldiMese("01", 2024, 3, 130, 0, false));
    ASSERT_TRUE(AggiornaSaldiMese("01", 2024, 4, 7, 8, false));
    // The period starts on day 10, so the 100 of day 1 stays outside it in all three cases.
    Cambia(10, 3, 2024, 20, 3, 2024, c.azione, c.da, c.a);
    CaricaSaldi("01", 2024);
    if (c.azione == Azione::Converti) {
      // Only the 30 inside the period is multiplied, giving 100 + 58088.10 = 58188.10. The small
      // tolerance allows for rounding in the stored amounts.
      EXPECT_NEAR(PrimaNota.EntrateMese[3], 100 + 30 * 1936.27, 1e-6);
    } else {
      EXPECT_DOUBLE_EQ(PrimaNota.EntrateMese[3], c.entrate);
      EXPECT_DOUBLE_EQ(PrimaNota.UsciteMese[3], c.uscite);
    }
    EXPECT_DOUBLE_EQ(PrimaNota.EntrateMese[4], 7) << "other months stay";
  }
  // Looks at the card of the last case: a conversion changes amounts and leaves the codes alone.
  EXPECT_EQ(Codici(3, 2024), (std::vector<std::string>{"1:E0002", "10:E0001", "20:E0001"}));
}

TEST_F(ModificaRapidaTest, DeletionEmptiesTheCardAndNothingFoundChangesNothing) {
  pn->Movimenti("01", {{10, 3, 2024, "E0001", 10}, {11, 3, 2024, "U0001", 5}});
  EXPECT_EQ(Cambia(1, 3, 2024, 31, 3, 2024, Azione::Cancella).Modificate, 2);
  EXPECT_FALSE(FileExists(Scheda(3, 2024))) << "a card left empty is deleted";
  CaricaSaldi("01", 2024);
  // Both sides are added together because neither can be negative here, so a sum of zero means
  // both are zero.
  EXPECT_DOUBLE_EQ(PrimaNota.EntrateMese[3] + PrimaNota.UsciteMese[3], 0);

  pn->Movimenti("01", {{10, 4, 2024, "E0001", 10}});
  const std::string prima = qortest::ReadFileBytes(Scheda(4, 2024));
  // This text is no valid totals file, so any rewriting of the totals, even with the same figures,
  // would be noticed.
  qortest::WriteFileBytes(PercorsoSaldi("01", 2024), "stale");
  EXPECT_EQ(Cambia(1, 4, 2024, 30, 4, 2024, Azione::Codice, "E0007", "E0008").Modificate, 0);
  EXPECT_EQ(qortest::ReadFileBytes(Scheda(4, 2024)), prima);
  EXPECT_EQ(qortest::ReadFileBytes(PercorsoSaldi("01", 2024)), "stale") << "an untouched card writes no totals";
}

TEST_F(ModificaRapidaTest, ABusyCardIsSkippedAndNamed) {
  // Makes this process station 2 of 3, so that cards are reserved through the shared lock file.
  Rete.MultiUtenteOk = true;
  Rete.NumeroPostazioni = 3;
  Rete.NumPostazione = 2;
  Rete.PrimaPostazioneOk = false;
  ASSERT_TRUE(CreaRecMultiUt());
  pn->Movimenti("01", {{10, 3, 2024, "E0001", 1}, {10, 4, 2024, "E0001", 1}, {10, 5, 2024, "E0001", 1}});
  // Another station holds April's card.
  qortest::WriteFileBytes(dati + "MultiNf.Dat", "INIZIO\r\nM0400001.24\r\n");
  qortest::Rispondi(false);
  const EsitoModificaRapida e = Cambia(1, 3, 2024, 31, 5, 2024, Azione::Codice, "E0001", "E0002");
  EXPECT_EQ(e.Modificate, 2);
  EXPECT_EQ(e.Saltate, (std::vector<std::string>{"Aprile 2024"}));
  EXPECT_EQ(Codici(4, 2024), (std::vector<std::string>{"10:E0001"}));
  // May is still changed: a busy card is passed over and does not end the run.
  EXPECT_EQ(Codici(5, 2024), (std::vector<std::string>{"10:E0002"}));
  EXPECT_EQ(qortest::ReadLines(dati + "MultiNf.Dat"), (std::vector<std::string>{"INIZIO", "M0400001.24"}))
      << "our locks are released, the other station's stays";
}

// A run killed at each file change, then cut short by a full disk: each card is either as before
// or wholly changed, never half-written.
TEST_F(ModificaRapidaTest, AKilledOrFullDiskRunLeavesEveryCardWhole) {
  std::vector<MovProva> v;
  // Four cards of 28 movements make 112. The long descriptions make the cards big enough for a
  // write to be cut in the middle.
  for (int m = 1; m <= 4; ++m)
    for (int g = 1; g <= 28; ++g) v.push_back({g, m, 2024, "E0001", 1.5, "annotazione lunga " + std::to_string(g)});
  // The lambda returns nothing, as ASSERT_EQ requires. A failed assertion therefore leaves the
  // lambda and not the whole test.
  auto Verifica = [&](const char* come) {
    for (int m = 1; m <= 4; ++m) {
      const std::vector<std::string> c = Codici(m, 2024);
      // Checked before the codes, because a card cut short could otherwise pass with codes that
      // all agree.
      ASSERT_EQ(c.size(), 28u) << come << " month " << m;
      int nuovi = 0;
      for (const std::string& s : c) nuovi += s.find("E0002") != std::string::npos;
      EXPECT_TRUE(nuovi == 0 || nuovi == 28) << come << " month " << m << ": " << nuovi;
    }
  };
  bool ucciso = true;
  // Each round kills the run one call later, until a run finishes unharmed. No recovery step is
  // called before the check, unlike for the account list, so every card must be whole on disk by
  // itself.
  for (int n = 1; n < 60 && ucciso; ++n) {
    // The cards are put back each time, since a run killed late may already have changed some of
    // them.
    pn->Movimenti("01", v);
    ucciso = qortest::UccidiAllaChiamata(
        [] { return Cambia(1, 1, 2024, 28, 4, 2024, Azione::Codice, "E0001", "E0002").Modificate == 112 ? 0 : 1; }, n);
    Verifica("killed");
  }
  // Two limits cut the writing at different sizes. The 28 descriptions of one card alone take over
  // 500 bytes, so 100 bytes cannot hold a card.
  for (int64_t limite : {int64_t{100}, int64_t{3000}}) {
    pn->Movimenti("01", v);
    qortest::EsitoInFiglio([limite] {
      // Set inside the child, so the limit does not affect the files that the test itself writes
      // afterwards.
      qortest::LimitaDimensioneFile(limite);
      Cambia(1, 1, 2024, 28, 4, 2024, Azione::Codice, "E0001", "E0002");
      return 0;
    });
    Verifica("full disk");
  }
}

// ---- The window

class FinestraModificaTest : public ModificaRapidaTest {
 protected:
  // Opens the window, runs the given steps and closes it with the third button, so the steps must
  // leave it open. It returns the code handed back by the window. Mode 1, the default, offers both
  // change and deletion.
  static std::string Apri(const std::function<void(TFormpModDaa&)>& fn, int modo = 1, const std::string& codice = "") {
    qortest::Script<TFormpModDaa>([fn](TFormpModDaa& f) {
      fn(f);
      f.BitBtn3.Click();
    });
    return ApriModificaRegistrazioni(codice, true, modo);
  }
  static void Periodo(TFormpModDaa& f, int g1, int m1, int a1, int g2, int m2, int a2) {
    // The arguments come as day, month, year, while EncodeDate wants year, month, day.
    f.DateTimePicker1.Pick(EncodeDate(a1, m1, g1));
    f.DateTimePicker2.Pick(EncodeDate(a2, m2, g2));
  }
};

TEST_F(FinestraModificaTest, CaptionsAndChoicesByMode) {
  struct Caso {
    int modo;
    const char* caption;
    // What each mode offers: 0 only the change of codes, 2 only the deletion, 1 both.
    bool codice, cancella;
  } casi[] = {{0, "Modifica rapida delle registrazioni", true, false},
              {2, "Cancellazione rapida delle registrazioni", false, true},
              {1, "Modifica / Cancellazione rapida delle registrazioni", true, true}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.modo);
    Apri([&](TFormpModDaa& f) {
      EXPECT_EQ(std::string(f.Caption), c.caption);
      EXPECT_EQ(f.RadioButton1.Visible, c.codice);
      EXPECT_EQ(f.RadioButton4.Visible, c.codice);
      EXPECT_EQ(f.RadioButton3.Visible, c.cancella);
      // The window opens on the change of codes when the mode has it, and otherwise on the
      // deletion.
      EXPECT_EQ(c.codice ? f.RadioButton1.Checked : f.RadioButton3.Checked, true);
      EXPECT_FALSE(f.RadioButton2.Visible) << "reserved commands off";
      EXPECT_EQ(std::string(f.RadioButton2.Caption), "Convertire in Lire");
      EXPECT_EQ(std::string(f.ComboBox1.Text), "Cassa");
      EXPECT_EQ(f.Height, 270);
      EXPECT_EQ(std::string(f.BitBtn1.Caption), c.codice ? "Modifica" : "Cancella");
      if (c.codice) {
        // Choosing the table replaces the two code boxes, and the window grows from 270 to 480.
        // Going back to a single code must undo it.
        f.RadioButton4.Checked = true;
        EXPECT_EQ(f.Height, 480);
        EXPECT_TRUE(f.PanelTabella.Visible);
        EXPECT_FALSE(f.Edit1.Visible);
        f.RadioButton1.Checked = true;
        EXPECT_EQ(f.Height, 270);
      }
      if (c.cancella) {
        // The period is set before the deletion is chosen, and the caption must carry these dates,
        // so that the user reads exactly what would be deleted.
        Periodo(f, 1, 2, 2024, 3, 4, 2024);
        f.RadioButton3.Checked = true;
        EXPECT_EQ(std::string(f.RadioButton3.Caption),
                  "ATTENZIONE! Cancella TUTTE le registrazioni dal " + FormattaData(1, 2, 2024) + " al " +
                      FormattaData(3, 4, 2024));
        EXPECT_EQ(std::string(f.BitBtn1.Caption), "Cancella");
      }
    }, c.modo);
  }
}

TEST_F(FinestraModificaTest, ResultsErrorsAndTheLog) {
  pn->Movimenti("01", {{10, 3, 2024, "E0001", 1}, {11, 3, 2024, "E0003", 1}, {12, 3, 2024, "E0003", 1},
                       {13, 3, 2024, "E0003", 1}});
  std::string etichetta;
  Apri([&](TFormpModDaa& f) {
    Periodo(f, 1, 3, 2024, 31, 3, 2024);
    // A short entry is completed before use: "e1" becomes E0001, in capitals and filled with
    // zeros, and "E2" works as E0002.
    f.Edit1.Text = "e1";
    f.Edit2.Text = "E2";
    f.BitBtn1.Click();
    EXPECT_EQ(std::string(f.Label6.Caption), "Modificata 1 reg.");
    EXPECT_EQ(std::string(f.Edit1.Text), "E0001");
    // The same run again finds nothing, because its first pass already turned the only E0001 into
    // E0002.
    f.BitBtn1.Click();
    EXPECT_EQ(std::string(f.Label6.Caption), "Nessuna registrazione trovata");
    f.Edit2.Text = "";
    f.BitBtn1.Click();
    EXPECT_EQ(qortest::Domande().back(), "Errore: Codice errato");
    // The start lies one day after the end, which is refused as an error rather than swapped.
    Periodo(f, 1, 4, 2024, 31, 3, 2024);
    f.BitBtn1.Click();
    EXPECT_EQ(qortest::Domande().back(), "Errore: Intervallo errato");
    // From 2010 to 2024 is more than ten years, so the window asks first. After "No" the result
    // label is blank instead of still showing the previous run.
    Periodo(f, 1, 1, 2010, 31, 3, 2024);
    qortest::Rispondi(false);
    // A valid new code is put back here, as the empty one left from the check above is an error of
    // its own.
    f.Edit2.Text = "E0002";
    f.BitBtn1.Click();
    EXPECT_EQ(qortest::Domande().back(), "Confermi elaborazione superiore a 10 anni");
    EXPECT_EQ(std::string(f.Label6.Caption), "");
    Periodo(f, 1, 3, 2024, 31, 3, 2024);
    f.RadioButton3.Checked = true;
    f.Edit1.Text = "";
    // Days 11 to 13 only. Deleting asks first: "No" deletes nothing.
    Periodo(f, 11, 3, 2024, 13, 3, 2024);
    // The question names the account and both dates, and is compared in full because it is the
    // last stop before a deletion that cannot be undone.
    const std::string domanda = "Cancellare TUTTE le registrazioni del conto \"Cassa\" dal " + FormattaData(11, 3, 2024) +
                                " al " + FormattaData(13, 3, 2024) + "? Non si potranno recuperare";
    qortest::Rispondi(false);
    f.BitBtn1.Click();
    EXPECT_EQ(qortest::Domande().back(), domanda);
    EXPECT_EQ(std::string(f.Label6.Caption), "");
    // After "No" the card still has its four movements. The same click with "Yes" then deletes the
    // three of days 11 to 13.
    EXPECT_EQ(Codici(3, 2024).size(), 4u);
    qortest::Rispondi(true);
    f.BitBtn1.Click();
    EXPECT_EQ(qortest::Domande().back(), domanda);
    // Copied out of the label here, since the window is gone when Apri returns.
    etichetta = f.Label6.Caption;
  });
  EXPECT_EQ(etichetta, "Cancellate 3 reg.");
  // Day 10 lies outside the deleted days and still carries the code from the first run.
  EXPECT_EQ(Codici(3, 2024), (std::vector<std::string>{"10:E0002"}));
  const std::string log = qortest::ReadFileBytes(Cartelle.CartellaArchivi + CreaNomeFileLog(5));
  // Both results are in the log, so it also records runs that were followed by others in the same
  // window.
  EXPECT_NE(log.find("Modificata 1 reg."), std::string::npos);
  EXPECT_NE(log.find("Cancellate 3 reg."), std::string::npos);
}

TEST_F(FinestraModificaTest, TheCodeItWasOpenedOnComesBackChanged) {
  pn->Movimenti("01", {{10, 3, 2024, "E0001", 1}, {11, 3, 2024, "E0005", 1}});
  // Local helper that hides the fixture's function of the same name. It returns the steps as a
  // function that copies both codes, because its parameters are gone by the time the window runs
  // them.
  auto Cambia = [&](const std::string& da, const std::string& a) {
    return [da, a](TFormpModDaa& f) {
      Periodo(f, 1, 3, 2024, 31, 3, 2024);
      f.Edit1.Text = da;
      f.Edit2.Text = a;
      f.BitBtn1.Click();
    };
  };
  // The caller gets back the code it came with, unless that very code was changed: E0005 to E0006
  // leaves E0001 alone, while E0001 to E0009 returns E0009.
  EXPECT_EQ(Apri(Cambia("E0005", "E0006"), 1, "E0001"), "E0001");
  EXPECT_EQ(Apri(Cambia("E0001", "E0009"), 1, "E0001"), "E0009");
  // The window opens with the caller's code already in the first box, and closing without a run
  // returns it as it was.
  EXPECT_EQ(Apri([](TFormpModDaa& f) { EXPECT_EQ(std::string(f.Edit1.Text), "E0007"); }, 1, "E0007"), "E0007");
}

TEST_F(FinestraModificaTest, BusyMonthsAreNamedInTheResult) {
  Rete.MultiUtenteOk = true;
  Rete.NumeroPostazioni = 3;
  Rete.NumPostazione = 2;
  ASSERT_TRUE(CreaRecMultiUt());
  pn->Movimenti("01", {{10, 3, 2024, "E0001", 1}, {10, 4, 2024, "E0001", 1}});
  // March is held by another station and April is free, so the label has to report one change and
  // one skipped month together.
  qortest::WriteFileBytes(dati + "MultiNf.Dat", "INIZIO\r\nM0300001.24\r\n");
  qortest::Rispondi(false);
  Apri([&](TFormpModDaa& f) {
    Periodo(f, 1, 3, 2024, 30, 4, 2024);
    f.Edit1.Text = "E0001";
    f.Edit2.Text = "E0002";
    f.BitBtn1.Click();
    EXPECT_EQ(std::string(f.Label6.Caption), "Modificata 1 reg.   Schede occupate non elaborate: Marzo 2024");
  });
}

TEST_F(FinestraModificaTest, TheTableFileAndTheSearchOfUsedCodes) {
  // March holds E0001 four times, U0001 twice and U0002 twice, eight movements in all. The April
  // movement shows that the search keeps to the period.
  pn->Movimenti("01", {{1, 3, 2024, "E0001", 1, "primo"}, {2, 3, 2024, "E0001", 1}, {3, 3, 2024, "U0001", 1},
                       {4, 3, 2024, "U0002", 1, "vecchio"}, {5, 3, 2024, "U0002", 1}, {6, 3, 2024, "E0001", 1},
                       {7, 3, 2024, "E0001", 1}, {8, 3, 2024, "U0001", 1}, {9, 4, 2024, "E0009", 1}});
  pn->Codici("CodCassa.cmv", {{"E0001", "Vendite"}, {"U0001", "Spese"}});
  Apri([&](TFormpModDaa& f) {
    Periodo(f, 1, 3, 2024, 31, 3, 2024);
    f.RadioButton4.Checked = true;
    // U0002 is listed beforehand without a count, so the search must add to that row and not list
    // the code again. This is why two codes are new and not three.
    f.StringGrid1.Cells(0, 1) = "U0002";
    f.Button_Ric.Click();
    EXPECT_EQ(std::string(f.Label6.Caption), "Analizzate 8 reg.   Trovati 2 nuovi codici");
    EXPECT_EQ(f.StringGrid1.Cells(2, 1), "2") << "an empty count read as 0, then two";
    EXPECT_EQ(f.StringGrid1.Cells(0, 2), "E0001");
    EXPECT_EQ(f.StringGrid1.Cells(2, 2), "4");
    // A new code also takes the description of its first movement, as a sample of what it was used
    // for.
    EXPECT_EQ(f.StringGrid1.Cells(3, 2), "primo");
    EXPECT_EQ(f.StringGrid1.Cells(0, 3), "U0001");
    f.Button_Dec.Click();
    EXPECT_EQ(f.StringGrid1.Cells(4, 2), "Vendite");
    // U0002 is missing from the codes file, so looking up the descriptions leaves its cell blank.
    EXPECT_EQ(f.StringGrid1.Cells(4, 1), "");
    qortest::Rispondi(false);
    f.Button_Azz.Click();
    EXPECT_EQ(qortest::Domande().back(), "Confermi azzeramento tabella");
    EXPECT_EQ(f.StringGrid1.Cells(0, 1), "U0002");
    f.CheckBox1.Checked = true;
    f.Button_Ric.Click();
    EXPECT_EQ(std::string(f.Label6.Caption), "Analizzate 2 reg.   Nessun nuovo codice trovato")
        << "only U0002, absent from the code table and already listed";
    // A second search adds to the counts already there, 2 + 2 = 4, so repeating a search over the
    // same period counts its movements twice.
    EXPECT_EQ(f.StringGrid1.Cells(2, 1), "4");
    // With 10 against 4 the order shows how counts are compared: as text "4" would come before
    // "10", as numbers U0001 goes first.
    f.StringGrid1.Cells(2, 3) = "10";
    // The table is sorted on the column the cursor is in, so the cursor is moved to the counts
    // first.
    f.StringGrid1.Col = 2;
    f.Button_Ord.Click();
    EXPECT_EQ(f.StringGrid1.Cells(0, 1), "U0001") << "most used first, as numbers";
  });
  const std::vector<std::string> righe = qortest::ReadLines(PercorsoProgramma("Tab_pModDaa.tmp"));
  // Two lines of sizes, twenty blank ones, one marker line, and then four rows of five cells, the
  // heading among them: 43 lines.
  ASSERT_EQ(righe.size(), 2u + 20 + 1 + 4 * 5);
  EXPECT_EQ(righe[0], "3");
  EXPECT_EQ(righe[1], "5");
  for (int i = 2; i < 22; ++i) EXPECT_EQ(righe[static_cast<size_t>(i)], "");
  EXPECT_EQ(righe[22], "Vx9Ukj");
  EXPECT_EQ(righe[23], "dal cod.");
  EXPECT_EQ(righe[27], "Descrizione codice");
  EXPECT_EQ(righe[28], "U0001");
  // Loaded again at the next opening, with the headings put back.
  Apri([](TFormpModDaa& f) {
    EXPECT_EQ(f.StringGrid1.Cells(0, 1), "U0001");
    EXPECT_EQ(f.StringGrid1.Cells(2, 1), "10");
    // E0001 and U0002 both had a count of 4, and the sort left them in their earlier order, so
    // E0001 comes third.
    EXPECT_EQ(f.StringGrid1.Cells(0, 3), "E0001");
    EXPECT_EQ(f.StringGrid1.RowCount, 103);
    EXPECT_EQ(f.StringGrid1.Cells(2, 0), "N.Utilizzato");
  });
}

TEST_F(FinestraModificaTest, ABadTableFileIsReportedAndReadsEmpty) {
  // The first line should be the number of rows, and "x" is no number. The file must be reported
  // by its path, and the window must still open with an empty table.
  qortest::WriteFileBytes(PercorsoProgramma("Tab_pModDaa.tmp"), "x\r\n5\r\nVx9Ukj\r\nA\r\n");
  Apri([](TFormpModDaa& f) { EXPECT_EQ(f.StringGrid1.Cells(0, 1), ""); });
  EXPECT_EQ(qortest::Domande().back(), "Errore: Dati numerici errati in: " + PercorsoProgramma("Tab_pModDaa.tmp"));
}

// The controls shown that lie, even in part, outside the window's inside.
std::vector<std::string> FuoriFinestra(const TForm& f) {
  std::vector<std::string> fuori;
  // Held in a std::function because the lambda calls itself to go down into panels and other
  // containers.
  std::function<void(const TWinControl&)> giro = [&](const TWinControl& w) {
    for (const TControl* c : w.Controls()) {
      // A hidden control is skipped together with everything inside it, since its children cannot
      // be seen either.
      if (!c->Visible) continue;
      // A position is relative to the control's parent, so it is converted to the form's
      // coordinates before it is compared with the form's edges.
      const TPoint p = c->ClientToForm(TPoint{0, 0});
      // A control that ends exactly on the inner edge still counts as inside.
      if (p.X < 0 || p.Y < 0 || p.X + c->Width > f.ClientWidth() || p.Y + c->Height > f.ClientHeight())
        fuori.push_back(c->Caption.empty() ? "(senza titolo)" : c->Caption);
      if (auto* cw = dynamic_cast<const TWinControl*>(c)) giro(*cw);
    }
  };
  giro(f);
  return fuori;
}

// "Modifica rapida delle registrazioni" as it opens, in every mode, from the menu and from the
// codes editor: at its stored tall size (the table used last), at its short one, and inside the
// main window; then with the table chosen and left again. Every control it shows lies inside it,
// the three buttons included; the window is 270 high without the table and 480 with it.
TEST_F(FinestraModificaTest, EveryShownControlLiesInsideTheWindowAsItOpens) {
  struct Caso {
    const char* nome;
    int modo;         // 0 "Modifica da .. a", 2 "Cancella", 1 the codes editor
    int salvata;      // the height stored at the last close, 0 none
    bool principale;  // "Aprire tutte le finestre nella finestra principale"
  } casi[] = {
      {"menu change, stored after the table", 0, 480, false}, {"menu deletion, stored after the table", 2, 480, false},
      {"codes editor, stored after the table", 1, 480, false}, {"menu change, stored short", 0, 270, false},
      {"codes editor, first opening", 1, 0, false},            {"menu change inside the main window", 0, 0, true},
      {"menu deletion inside the main window", 2, 0, true},     {"codes editor inside the main window", 1, 0, true},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // Clears what earlier cases remembered about window positions, and the next line deletes the
    // stored file, so that a case with no stored height is truly a first opening.
    AzzeraPosizioniFinestre();
    DeleteFile(PercorsoFilePosizione("FormpModDaa"));
    if (c.salvata) ASSERT_TRUE(ScriviFilePosizione("FormpModDaa", 848, c.salvata, 100, 100, 0));
    if (c.principale) {
      GeometriaPrincipale = {1000, 700, 10, 10};
      ImpostaLetturaFinestrePrincipale([] { return true; });
    }
    Apri([&](TFormpModDaa& f) {
      // Always 270 at the start, even with 480 stored, because the window opens on a choice
      // without the table.
      EXPECT_EQ(f.Height, 270);
      EXPECT_EQ(FuoriFinestra(f), std::vector<std::string>{});
      // The buttons are checked by name because the search above passes over hidden controls, so a
      // button that had vanished would not be missed.
      for (TControl* b : {static_cast<TControl*>(&f.BitBtn1), static_cast<TControl*>(&f.BitBtn2),
                          static_cast<TControl*>(&f.BitBtn3)})
        EXPECT_TRUE(b->Showing()) << b->Caption;
      // The deletion mode does not offer the table, so nothing more can be tried. The return
      // leaves the script only, and the loop goes on.
      if (c.modo == 2) return;
      f.RadioButton4.Checked = true;
      EXPECT_EQ(f.Height, 480);
      EXPECT_EQ(FuoriFinestra(f), std::vector<std::string>{});
      f.RadioButton1.Checked = true;
      EXPECT_EQ(f.Height, 270);
      EXPECT_EQ(FuoriFinestra(f), std::vector<std::string>{});
    }, c.modo);
  }
  // These positions are shared by the whole program, so they are cleared for the tests that
  // follow.
  AzzeraPosizioniFinestre();
}

// The March card of Cassa open in its window while its codes editor runs the quick change over the
// year ("Da .. a"), then the card's " Ok ": the open card is skipped and named, in single-user use
// as in network use, so its save undoes nothing; February and April carry the change. Cards of
// 2026: February 10 U0002 30,00; March 5 E0001 100,00 and 20 U0002 30,00; April 15 U0002 45,00.
TEST_F(FinestraModificaTest, ACardOpenInItsWindowIsSkippedAndItsSaveUndoesNothing) {
  struct Caso {
    const char* nome;
    bool rete;
    bool cancella;  // the deletion of 1 March - 30 April, else U0002 -> U0010 over the year
    const char* esito;
    std::vector<std::string> febbraio, marzo, aprile;
    // Changing U0002 to U0010 leaves the totals as they are, since both are payments. The deletion
    // takes April's 45 down to 0, and March stays at 100 and 30.
    double saldi[3][2];  // receipts and payments of February, March, April
  } casi[] = {
      {"single-user change", false, false, "Modificate 2 reg.   Schede occupate non elaborate: Marzo 2026",
       {"10:U0010"}, {"5:E0001", "20:U0002"}, {"15:U0010"}, {{0, 30}, {100, 30}, {0, 45}}},
      {"single-user deletion", false, true, "Cancellata 1 reg.   Schede occupate non elaborate: Marzo 2026",
       {"10:U0002"}, {"5:E0001", "20:U0002"}, {}, {{0, 30}, {100, 30}, {0, 0}}},
      {"network change", true, false, "Modificate 2 reg.   Schede occupate non elaborate: Marzo 2026",
       {"10:U0010"}, {"5:E0001", "20:U0002"}, {"15:U0010"}, {{0, 30}, {100, 30}, {0, 45}}},
      {"network deletion", true, true, "Cancellata 1 reg.   Schede occupate non elaborate: Marzo 2026",
       {"10:U0002"}, {"5:E0001", "20:U0002"}, {}, {{0, 30}, {100, 30}, {0, 0}}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // SetUp normally runs once per test. It is repeated here so that each case gets fresh cards,
    // totals and network settings.
    TearDown();
    SetUp();
    if (c.rete) {
      Rete.MultiUtenteOk = true;
      Rete.NumeroPostazioni = 3;
      Rete.NumPostazione = 2;
      ASSERT_TRUE(CreaRecMultiUt());
      AzzeraFileBloccati();
    }
    pn->Codici("CodCassa.cmv", {{"E0001", "Incassi"}, {"U0002", "Spese"}});
    pn->Movimenti("01", {{10, 2, 2026, "U0002", 30}, {5, 3, 2026, "E0001", 100}, {20, 3, 2026, "U0002", 30},
                         {15, 4, 2026, "U0002", 45}});
    ASSERT_TRUE(AggiornaSaldiMese("01", 2026, 2, 0, 30, false));
    ASSERT_TRUE(AggiornaSaldiMese("01", 2026, 3, 100, 30, false));
    ASSERT_TRUE(AggiornaSaldiMese("01", 2026, 4, 0, 45, false));
    // The month card opened below is the one of the active account and month, so this is what
    // makes March the open card.
    qortest::PrimaNotaProva::Attiva("01", "Cassa", 'C', 3, 2026);
    ModalDriver::Reset();
    std::string esito;
    // Three windows open one inside another: the card, its codes editor and the quick change. Each
    // script registers the next one before the click that opens it, because that click does not
    // return until the inner window is closed.
    qortest::Script<TFormScheda>([&](TFormScheda& s) {
      qortest::Script<TFormpCodMov>([&](TFormpCodMov& e) {
        int r = 1;
        while (r < e.StringGrid2u.RowCount && e.StringGrid2u.Cells(0, r) != "U0002") ++r;
        ASSERT_LT(r, e.StringGrid2u.RowCount);
        // The code selected here is the one the quick change opens on, which is why only the new
        // code is filled in below.
        e.StringGrid2u.SelectCell(0, r);
        e.StringGrid2u.Click();
        qortest::Script<TFormpModDaa>([&](TFormpModDaa& f) {
          if (c.cancella) {
            // The period covers the open March card and the free April one, so a single deletion
            // is expected and February stays out of reach.
            Periodo(f, 1, 3, 2026, 30, 4, 2026);
            f.RadioButton3.Checked = true;
            qortest::Rispondi(true);
          } else {
            Periodo(f, 1, 1, 2026, 31, 12, 2026);
            f.Edit2.Text = "U0010";
          }
          f.BitBtn1.Click();
          // The label is read before the window closes, as it is the only place where the skipped
          // month is named.
          esito = f.Label6.Caption;
          f.BitBtn3.Click();
        });
        e.ToolButton4.Click();
        e.BitBtn2.Click();
      });
      s.ToolButton_Codici.Click();
      // Saves the March card from what its window loaded at the start. Had the quick change
      // altered the file meanwhile, this save would have put the old movements back.
      s.ToolButton_Ok.Click();
    });
    EXPECT_TRUE(ApriSchedaMensile());
    EXPECT_EQ(esito, c.esito);
    // The open card must be skipped quietly, without the question whether to wait for a busy file.
    for (const std::string& d : qortest::Domande()) EXPECT_EQ(d.find("occupato"), std::string::npos) << d;
    EXPECT_EQ(Codici(2, 2026), c.febbraio);
    EXPECT_EQ(Codici(3, 2026), c.marzo);
    EXPECT_EQ(Codici(4, 2026), c.aprile);
    CaricaSaldi("01", 2026);
    for (int m = 2; m <= 4; ++m) {
      // The table starts with February, so month m is found at index m - 2.
      EXPECT_DOUBLE_EQ(PrimaNota.EntrateMese[m], c.saldi[m - 2][0]) << m;
      EXPECT_DOUBLE_EQ(PrimaNota.UsciteMese[m], c.saldi[m - 2][1]) << m;
    }
    // Switched off again so that the next case, or the next test, does not start in network mode.
    Rete.MultiUtenteOk = false;
  }
}

}  // namespace qpmoddaa_test
