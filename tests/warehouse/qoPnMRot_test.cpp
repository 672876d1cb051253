// The stock rotation over a year's journal: the figures of each item and of the rows below, the
// view, the sort, the field update and the window opened from its menu routine.
#include "common/qoGlobal.h"
#include "warehouse/qoPnMRot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoServAnag.h"
#include "archive/qoglArch.h"
#include "archive/qoglPnoM.h"
#include "common/qoCartProg.h"
#include "common/qoServStampa.h"
#include "common/qoVisAggForm.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qoUtilGr.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "support/ArchivioProva.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"
#include "warehouse/qoPnMRotForm.h"

namespace qoPnMRot_test {
namespace {

// Positions of the checked figures in a row as ElaboraRotazione leaves it, with every column
// present. Columns 0 to 2 hold the row number, the code and the description, or the label on rows
// such as "Totali". The numbers with no name here are columns these tests don't read by index.
// VistaRotazione takes the same numbers to choose what it keeps, but its result is renumbered.
enum Col {
  kRotV = 3, kRotQ = 4, kGiacGG = 5, kCarQ = 6, kVenQ = 7, kGiac = 8, kCosto = 9, kInv = 10, kMargP = 14, kRedd = 16,
  kMediaGG = 17, kPrevGG = 18, kMensile = 19, kData = 22, kN = 23, kScorta = 24,
};

// Common ground of the tests that need an archive. The usual order is Carica for the items, Mov
// for each journal movement, then Calcola, or CalcolaRotazioneMagazzino to go through the window.
// Items and journal are independent: a second Carica replaces the items and leaves the movements
// already written.
class PnMRotTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaPnotaMag = dati;
    // With today fixed in February 2026, 2025 and 2024 are finished years, so the expected stock
    // periods run to 31 December whatever the day of the run.
    SetClock(EncodeDate(2026, 2, 10) + EncodeTime(9, 0, 0, 0));
    AggiornaDataOggi();
  }
  void TearDown() override {
    delete ArchArticoli;
    // Carica deletes whatever this pointer holds, so it must not keep a freed address for the next
    // test; deleting a null pointer does nothing.
    ArchArticoli = nullptr;
    ArchiviTest::TearDown();
  }
  // Items by code; "No Inventario" of each given in noInv (missing: blank).
  void Carica(const std::vector<std::string>& codici, const std::vector<std::string>& noInv = {}) {
    // The last number of each entry is the field number: 65 and 66 are the ones
    // WritesTheItemFieldsAndLogs reads back. Elemento gives only the first three values, so the
    // rotation fields start without one.
    qortest::ArchivioProva a("ARTICOLI", AArticoli78,
                             {{"Codice", 10, 1}, {"Descrizione", 20, 3}, {"No Inv", 1, 20},
                              {"Rotazione Q", 10, 65}, {"Giacenza gg", 10, 66}, {"Rotazione V", 10, 67}});
    for (size_t i = 0; i < codici.size(); ++i)
      a.Elemento({codici[i], "descr " + codici[i], i < noInv.size() ? noInv[i] : ""});
    // A failed ASSERT leaves only this helper, not the test that called it; the same holds in Mov.
    ASSERT_TRUE(a.Scrivi());
    // Some tests call Carica twice, so the archive of the previous call is released before the new
    // one takes its place.
    delete ArchArticoli;
    ArchArticoli = a.Carica();
    // All the items start selected, which lets a test see the calculation deselect one:
    // ProductionMovementsAndTheItemsLeftOut finds C's ValidoSel false afterwards.
    ImpostaValidoGrdSel(ArchArticoli->PE, true);
    ArchArticoli->PElemtr = ArchArticoli->PE;
  }
  // Writes one movement to the journal. Price and cost are per unit: 20 pieces at 3.05 count as 61
  // sold. The tests give loads a cost and no price, and sales a price and no cost. The order of
  // the calls matters, because a movement dated before one already written is how the tests get a
  // journal out of date order.
  static void Mov(int tipo, int g, int m, int y, const std::string& cod, double qta, double prezzo, double costo) {
    RecMovMag r;
    r.TipoMov = static_cast<uint16_t>(tipo);
    r.Giorno = static_cast<uint16_t>(g), r.Mese = static_cast<uint16_t>(m), r.Anno = static_cast<uint16_t>(y);
    r.CodArt = cod;
    r.DescrArt = "descr " + cod;
    r.Qta = qta, r.Importo = prezzo, r.Costo = costo;
    ASSERT_TRUE(ScriviMovimentoMag(r, false));
  }
  // Production movements are left out unless a test sets SenzaProduzione to false; the other
  // options keep their defaults.
  static OpzioniRotazione Anno(int y) {
    OpzioniRotazione o;
    o.Anno = y;
    o.SenzaProduzione = true;
    return o;
  }
  // Prepares the rows from the loaded items, then has them filled in place. The outcome is checked
  // with EXPECT, so the rows come back even when the calculation stops, and StopsAndAnswers can
  // check that they stayed blank. The riscrivere answer is not passed on to the caller.
  RigheRotazione Calcola(const OpzioniRotazione& o, EsitoRotazione atteso = EsitoRotazione::Fatto) {
    RigheRotazione r = PreparaRigheRotazione(ArchArticoli);
    bool riscrivere = false;
    EXPECT_EQ(ElaboraRotazione(o, r, riscrivere), atteso);
    return r;
  }
  // Starts from 1 because row 0 holds the headings. When the code is missing the test is marked
  // failed and 0 is returned, a valid index, so the checks that follow read the headings instead
  // of going out of range.
  static int Riga(const RigheRotazione& r, const std::string& codice) {
    for (size_t i = 1; i < r.size(); ++i)
      if (r[i][1] == codice) return static_cast<int>(i);
    ADD_FAILURE() << "no row " << codice;
    return 0;
  }
  // Reads a cell back as a number, dropping the outer spaces and a final " %": "34,4 %" is read as
  // 34.4. The value has the precision of the cell, hence the tolerances in the callers. Where a
  // blank cell matters, the tests compare the text itself.
  static double Num(const RigheRotazione& r, int riga, int col) {
    std::string s = TogliSpazi(r[static_cast<size_t>(riga)][static_cast<size_t>(col)]);
    if (s.size() > 2 && s.substr(s.size() - 2) == " %") s.resize(s.size() - 2);
    return LeggiNumeroOZero(s, 17);
  }
};

TEST_F(PnMRotTest, ABalanceHeldAllYear) {
  // One common year and one leap year, each with its own journal. A load on 1 January counts the
  // whole year, 365 or 366 days, and the average stock is then the 10 pieces loaded; "Inventario"
  // is 10 x 2 = 20.
  for (int y : {2025, 2024}) {
    SCOPED_TRACE(y);
    Carica({"A"});
    Mov(MovCaricoManuale, 1, 1, y, "A", 10, 0, 2);
    const RigheRotazione r = Calcola(Anno(y));
    const int a = Riga(r, "A");
    EXPECT_EQ(Num(r, a, kN), y == 2024 ? 366 : 365);
    EXPECT_EQ(Num(r, a, kScorta), 10);
    EXPECT_EQ(r[a][kRotQ], "") << "no sales, no rotation";
    EXPECT_EQ(r[a][kPrevGG], "");
    EXPECT_EQ(r[a][kMensile], "");
    EXPECT_EQ(r[a][kData], "01/01/" + std::to_string(y));
    EXPECT_EQ(Num(r, a, kInv), 20);
  }
}

TEST_F(PnMRotTest, EvenMonthlySalesFromALoad) {
  Carica({"A"});
  Mov(MovCaricoImmediato, 1, 3, 2025, "A", 100, 0, 4);
  for (int m = 4; m <= 12; ++m) Mov(MovVenditaImmediata, 1, m, 2025, "A", 10, 6, 0);
  const RigheRotazione r = Calcola(Anno(2025));
  const int a = Riga(r, "A");
  // Stock 100 for 31 days, then 10 less each month, 10 left for the last 30 days of December.
  const double giacGiorni = 100 * 31 + 90 * 30 + 80 * 31 + 70 * 30 + 60 * 31 + 50 * 31 + 40 * 30 + 30 * 31 + 20 * 30 + 10 * 30;
  const double n = 306 - 1;  // 1 March to 31 December
  // The average stock weighs each balance by the days it lasted: 16,820 piece-days over 305 days
  // give about 55.15, and 90 sold over that is a rotation of about 1.63.
  const double scorta = giacGiorni / n, rot = 90 / scorta;
  EXPECT_EQ(Num(r, a, kN), n);
  EXPECT_NEAR(Num(r, a, kScorta), scorta, 0.001);
  // Rotations and percentages are shown in tenths; the days in stock come from the exact rotation.
  EXPECT_NEAR(Num(r, a, kRotQ), rot, 0.05);
  // The tolerance separates the two ways of computing: 305 / 1.632 is about 186.9 days, while the
  // shown 1,6 would give about 190.6.
  EXPECT_NEAR(Num(r, a, kGiacGG), n / rot, 0.05);
  EXPECT_EQ(Num(r, a, kVenQ), 90);
  EXPECT_EQ(Num(r, a, kGiac), 10);
  EXPECT_EQ(Num(r, a, kCosto), 4);
  // Even sales: the forecast is the average daily sale.
  EXPECT_NEAR(Num(r, a, kMediaGG), 90 / n, 0.001);
  EXPECT_NEAR(Num(r, a, kPrevGG), 90 / n, 0.001);
  // Margin: 540 sold - 400 loaded + 40 left.
  EXPECT_NEAR(Num(r, a, kMargP), 180.0 / 540 * 100, 0.05);
  EXPECT_EQ(r[RigaTotaliRotazione(r)][2], "Totali");
  EXPECT_EQ(Num(r, RigaTotaliRotazione(r), kVenQ), 90);
}

// A figure computed from a ratio uses the ratio itself, not the ratio as shown in tenths. Each
// item loaded 100 @ 2,00 on 2 January 2025 and sold on the same day, so its stock is held to the
// year's end (363 days) at 100 less the sale. By hand:
//   B: sold 15 @ 3,00, stock 85: rotation 15/85 = 0,176 (shown 0,2), days 363·85/15 = 2.057,0
//      (from the shown 0,2: 1.815,0).
//   C: sold 14 @ 3,00, stock 86: 14/86 = 0,163 (0,2), days 363·86/14 = 2.229,86 (1.815,0).
//   D: sold 20 @ 3,05, stock 80: value rotation 61/(80·2) = 0,38125 (0,4); margin
//      61 - 200 + 160 = 21, 34,43 % (34,4); profitability 0,38125·34,426 = 13,125 (from the shown
//      0,4·34,4: 13,8).
//   E: loads 3 @ 2,00 and 1 @ 2,61 (cost 8,61/4 = 2,1525, shown 2,15), 2 sold: the stock's value
//      is 2 · 2,1525 = 4,305, shown 4,31 (the cost is rounded only where it is shown).
// "Media" of B alone: rotation (200 - 170)/170 = 0,176 (0,2), days 363/0,17647 = 2.057,0; value
// rotation 45/170 = 0,265 (0,3), margin 15/45 = 33,3 %, profitability 0,2647·33,33 = 8,8 (from
// the shown 0,3·33,3: 10,0).
TEST_F(PnMRotTest, FiguresFromRatiosAreNotRoundedTwice) {
  // One item of the table with the texts expected in its cells. A column is compared only where
  // the item gives a text for it, so each item checks just the figures its numbers were chosen
  // for.
  struct Voce {
    const char* codice;
    double vendute, prezzo;
    const char *rotQ, *giacGG, *rotV, *margP, *redd;
  };
  const Voce righe[] = {
      {"B", 15, 3, "0,2", "2 057,0", "", "", ""},
      {"C", 14, 3, "0,2", "2 229,9", "", "", ""},
      {"D", 20, 3.05, "", "", "0,4", "34,4 %", "13,1 %"},
  };
  Carica({"B", "C", "D", "E"});
  for (const Voce& g : righe) {
    // The load is written before the sale of the same day, so there is stock to sell from.
    Mov(MovCaricoManuale, 2, 1, 2025, g.codice, 100, 0, 2);
    Mov(MovVenditaManuale, 2, 1, 2025, g.codice, g.vendute, g.prezzo, 0);
  }
  Mov(MovCaricoManuale, 2, 1, 2025, "E", 3, 0, 2);
  Mov(MovCaricoManuale, 2, 1, 2025, "E", 1, 0, 2.61);
  Mov(MovVenditaManuale, 2, 1, 2025, "E", 2, 3, 0);
  const RigheRotazione r = Calcola(Anno(2025));
  for (const Voce& g : righe) {
    SCOPED_TRACE(g.codice);
    const int i = Riga(r, g.codice);
    // With the first movement on 2 January the days are the difference from that date to 31
    // December, 363; only a movement on 1 January gives the full 365.
    EXPECT_EQ(Num(r, i, kN), 363);
    if (*g.rotQ) EXPECT_EQ(TogliSpazi(r[i][kRotQ]), g.rotQ);
    if (*g.giacGG) EXPECT_EQ(TogliSpazi(r[i][kGiacGG]), g.giacGG);
    if (*g.rotV) EXPECT_EQ(TogliSpazi(r[i][kRotV]), g.rotV);
    if (*g.margP) EXPECT_EQ(TogliSpazi(r[i][kMargP]), g.margP);
    if (*g.redd) EXPECT_EQ(TogliSpazi(r[i][kRedd]), g.redd);
  }
  const int e = Riga(r, "E");
  EXPECT_EQ(TogliSpazi(r[e][kCosto]), "2,15");
  EXPECT_EQ(TogliSpazi(r[e][kInv]), "4,31");

  // Only the items are replaced. The journal still has the movements of C, D and E, but with no
  // such items loaded they add nothing, so "Totali" and "Media" rest on B alone.
  Carica({"B"});
  const RigheRotazione solo = Calcola(Anno(2025));
  // "Media" is the row right after "Totali".
  const int media = RigaTotaliRotazione(solo) + 1;
  ASSERT_EQ(solo[media][2], "Media");
  EXPECT_EQ(TogliSpazi(solo[media][kRotQ]), "0,2");
  EXPECT_EQ(TogliSpazi(solo[media][kGiacGG]), "2 057,0");
  EXPECT_EQ(TogliSpazi(solo[media][kRotV]), "0,3");
  EXPECT_EQ(TogliSpazi(solo[media][kMargP]), "33,3 %");
  EXPECT_EQ(TogliSpazi(solo[media][kRedd]), "8,8 %");
}

// The daily sale of "Media" is the total sold over the average number of days: 100 / 197.5, about
// 0.506. It is not the sum of the items' own daily sales. With B last, a divisor taken from the
// last item would give about 3.3, far outside the tolerance.
TEST_F(PnMRotTest, RowMediaDividesBySalesByTheAverageDays) {
  // A from 1 January (365 days), B from 2 December (30 days); B last.
  Carica({"A", "B"});
  Mov(MovCaricoManuale, 1, 1, 2025, "A", 100, 0, 1);
  Mov(MovVenditaManuale, 1, 6, 2025, "A", 50, 2, 0);
  Mov(MovCaricoManuale, 2, 12, 2025, "B", 100, 0, 1);
  Mov(MovVenditaManuale, 10, 12, 2025, "B", 50, 2, 0);
  const RigheRotazione r = Calcola(Anno(2025));
  const int media = RigaTotaliRotazione(r) + 1;
  EXPECT_EQ(r[media][2], "Media");
  const double mediaN = (365.0 + 30) / 2;
  EXPECT_NEAR(Num(r, media, kN), mediaN, 0.5);
  EXPECT_NEAR(Num(r, media, kMediaGG), 100 / mediaN, 0.005);
}

// Runs the same journal first without and then with production. A loads 10 and gives 4 to
// production, so its stock is 10 and then 6; B has only a production load, so its row is blank the
// first time and shows 5 the second.
TEST_F(PnMRotTest, ProductionMovementsAndTheItemsLeftOut) {
  Carica({"A", "B", "C"}, {"", "", "1"});
  Mov(MovCaricoManuale, 1, 2, 2025, "A", 10, 0, 1);
  Mov(MovScaricoProduzione, 1, 3, 2025, "A", 4, 0, 1);
  Mov(MovCaricoProduzione, 1, 3, 2025, "B", 5, 0, 1);
  Mov(MovCaricoManuale, 1, 3, 2025, "C", 5, 0, 1);
  RigheRotazione r = Calcola(Anno(2025));
  // Two items plus four other rows: the headings, one row between the items and the totals,
  // "Totali" and "Media".
  ASSERT_EQ(r.size(), 2u + 4u) << "C (No Inventario) has no row";
  // Psucc goes to the next item, so two steps from the first reach C.
  EXPECT_FALSE(ArchArticoli->PE->Psucc->Psucc->ValidoSel) << "and stays deselected";
  EXPECT_EQ(Num(r, Riga(r, "A"), kGiac), 10);
  EXPECT_EQ(r[Riga(r, "B")][kCarQ], "");
  // The view without empty rows: B goes, "Totali" and "Media" move up.
  const RigheRotazione v = VistaRotazione(r, {kCarQ, kVenQ}, true, true);
  // Without B there remain the headings, A, the row in between, "Totali" and "Media".
  ASSERT_EQ(v.size(), 5u);
  EXPECT_EQ(v[1][1], "A");
  EXPECT_EQ(v[3][2], "Totali");
  EXPECT_EQ(v[4][2], "Media");
  // The first three columns stay in every view; the two requested follow them, so kCarQ moves from
  // 6 to 3.
  EXPECT_EQ(v[0].size(), 5u);
  EXPECT_EQ(v[0][3], "Carico Q.tà");
  // With the production counted.
  OpzioniRotazione o = Anno(2025);
  o.SenzaProduzione = false;
  r = Calcola(o);
  EXPECT_EQ(Num(r, Riga(r, "A"), kGiac), 6);
  EXPECT_EQ(Num(r, Riga(r, "B"), kCarQ), 5);
}

TEST_F(PnMRotTest, SortsSignedFiguresAndKeepsTotalsBelow) {
  Carica({"A", "B", "C"});
  // Margins: A -50 %, B +10 %, C +20 % (each loads 100 at 1 and sells all of it).
  const std::pair<const char*, double> prezzi[] = {{"A", 0.5}, {"B", 100.0 / 90}, {"C", 1.25}};
  for (auto [c, p] : prezzi) {
    Mov(MovCaricoManuale, 1, 2, 2025, c, 100, 0, 1);
    Mov(MovVenditaManuale, 1, 3, 2025, c, 100, p, 0);
  }
  RigheRotazione r = Calcola(Anno(2025));
  EXPECT_LT(Num(r, Riga(r, "A"), kMargP), 0);
  // Only the item rows are sorted, and the sign counts: the loss comes first when ascending and
  // last when descending. "Totali" stays below them in both directions.
  OrdinaRigheRotazione(r, kMargP, true);
  EXPECT_EQ(r[1][1], "A");
  EXPECT_EQ(r[2][1], "B");
  EXPECT_EQ(r[3][1], "C");
  OrdinaRigheRotazione(r, kMargP, false);
  EXPECT_EQ(r[1][1], "C");
  EXPECT_EQ(r[3][1], "A");
  EXPECT_EQ(r[RigaTotaliRotazione(r)][2], "Totali");
  // Texts and dates.
  OrdinaRigheRotazione(r, 1, true);
  EXPECT_EQ(r[1][1], "A");
  EXPECT_EQ(r[1][0], "1") << "whole rows move, numbering too";
}

// The two ways the calculation ends before filling the rows: no journal for the year, and a
// journal out of date order whose rewriting is refused. Both must leave the figures blank, not
// partly computed.
TEST_F(PnMRotTest, StopsAndAnswers) {
  Carica({"A"});
  EXPECT_EQ(Calcola(Anno(2025), EsitoRotazione::NonTrovata)[1][kCarQ], "");
  EXPECT_NE(qortest::Domande().back().find("Prima nota non trovata"), std::string::npos);
  Mov(MovCaricoManuale, 1, 3, 2025, "A", 10, 0, 1);
  // Dated February but written after the March load, which puts the journal out of order.
  Mov(MovVenditaManuale, 1, 2, 2025, "A", 1, 2, 0);
  // The answer is set beforehand because the question comes up inside Calcola.
  qortest::Rispondi(false);
  const RigheRotazione r = Calcola(Anno(2025), EsitoRotazione::FuoriOrdine);
  EXPECT_EQ(qortest::Domande().back(), "Attenzione! Effettuare prima la riscrittura della prima nota Magazzino.");
  EXPECT_EQ(r[1][kCarQ], "");
}

// The list takes a sale without quantity and a sale without price. The sale of "ALTRO" has no
// price either, but that code is not among the items loaded, so it is not listed.
TEST_F(PnMRotTest, WrongMovementsListed) {
  Carica({"A"});
  Mov(MovCaricoManuale, 1, 1, 2025, "A", 10, 0, 1);
  Mov(MovVenditaManuale, 2, 1, 2025, "A", 0, 2, 0);
  Mov(MovVenditaManuale, 3, 1, 2025, "A", 1, 0, 0);
  Mov(MovVenditaManuale, 4, 1, 2025, "ALTRO", 1, 0, 0);
  OpzioniRotazione o = Anno(2025);
  o.MostraErrori = true;
  std::vector<std::string> righe;
  std::string caption;
  // The window opens and closes within Calcola, so the script is registered first and copies the
  // caption and the lines out for the checks below.
  qortest::Script<TFormAgg>([&](TFormAgg& f) {
    caption = f.Caption;
    for (int i = 0; i < f.Memo1.Lines.Count(); ++i) righe.push_back(f.Memo1.Lines[i]);
  });
  Calcola(o);
  EXPECT_EQ(caption, "Errori in Prima Nota Magazzino");
  // Four lines of heading come first, so the errors are at 4 and 5, in journal order.
  ASSERT_EQ(righe.size(), 6u) << "heading, and the two wrong movements of known items";
  EXPECT_NE(righe[0].find("REGISTRAZIONI DI PRIMA NOTA ERRATE"), std::string::npos);
  EXPECT_EQ(righe[4].substr(righe[4].size() - 14), "nella quantità");
  EXPECT_EQ(righe[5].substr(righe[5].size() - 10), "nel prezzo");
  EXPECT_FALSE(FileExists(CartelleProgramma.CartellaProgramma + "ErrPnMInv.tmp")) << "deleted once shown";
}

// With AggiornaCampi the rotation and the days in stock are stored in the item as the same text
// the row shows.
TEST_F(PnMRotTest, WritesTheItemFieldsAndLogs) {
  Carica({"A"});
  Mov(MovCaricoManuale, 1, 1, 2025, "A", 10, 0, 1);
  Mov(MovVenditaManuale, 1, 7, 2025, "A", 5, 2, 0);
  OpzioniRotazione o = Anno(2025);
  o.AggiornaCampi = true;
  const RigheRotazione r = Calcola(o);
  std::string v;
  LeggiCampoDefElemento(ArchArticoli, ArchArticoli->PE, 65, v);
  EXPECT_EQ(TogliSpazi(v), r[1][kRotQ]);
  // Two blanks would also compare equal, so the rotation must be there: 5 sold over an average
  // stock of about 7.5 gives 0,7.
  EXPECT_FALSE(r[1][kRotQ].empty());
  LeggiCampoDefElemento(ArchArticoli, ArchArticoli->PE, 66, v);
  EXPECT_EQ(TogliSpazi(v), r[1][kGiacGG]);
  const std::vector<std::string> log = qortest::ReadLines(dati + kLogRotazione);
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.back().find("Calcolo Rotazione Magazzino: anno 2025 aggiornati i campi dei 1/1 articoli ricercati"),
            std::string::npos)
      << log.back();
}

// Goes the whole way from the menu routine: choice of the items, window, question about the
// rewriting, calculation, change of view, closing. It then opens the window a second time to see
// what was remembered in UltPnMag.
TEST_F(PnMRotTest, WindowFromTheMenuRewritesOutOfOrderJournal) {
  Carica({"A", "B"});
  Mov(MovCaricoManuale, 1, 3, 2025, "A", 10, 0, 1);
  Mov(MovVenditaManuale, 1, 2, 2025, "A", 1, 2, 0);
  // Stands in for the search window: the items are taken as found and the choice as confirmed, so
  // the routine goes on to the calculation window.
  ApriRicerca = [](RecArchivio* ar, const std::string& titolo, bool, bool, bool, bool, bool, bool) {
    EXPECT_EQ(titolo, "Articoli su cui effettuare il calcolo");
    ar->PElemtr = ar->PE;
    return true;
  };
  qortest::Script<TFormPnMRot>([](TFormPnMRot& f) {
    EXPECT_EQ(f.Caption, "Calcolo della Rotazione del Magazzino");
    EXPECT_FALSE(f.Button_Visualizza.Visible);
    EXPECT_EQ(f.JvSg.ColCount, 5) << "Rotazione Quantità: two columns";
    f.SpinEdit1.Value = 2025;
    // This time the rewriting is accepted, so the calculation continues on the reordered journal
    // and gives results. The answer has to be set before the click that raises the question.
    qortest::Rispondi(true);
    f.Button_Calcola.Click();
    EXPECT_TRUE(f.Risultati);
    // Headings, A, the row in between, "Totali" and "Media".
    EXPECT_EQ(f.JvSg.RowCount, 5) << "B without movements hidden";
    EXPECT_EQ(f.JvSg.Cells(1, 1), "A");
    f.RadioButton7.Checked = true;
    // All the columns, from 0 to kScorta.
    EXPECT_EQ(f.JvSg.ColCount, 25);
    EXPECT_EQ(f.TitoloStampa().find("Calcolo della Rotazione del Magazzino anno 2025") != std::string::npos, true);
    f.Button_Chiudi.Click();
  });
  CalcolaRotazioneMagazzino();
  EXPECT_EQ(UltPnMag.PnMRotVal2, 6) << "the view remembered";
  // One flag for each column after the first three: 25 - 3 = 22, all on in the view of every
  // column.
  EXPECT_EQ(UltPnMag.PnMRotVal1, std::string(22, 'S'));
  // The next opening comes back to it.
  qortest::Script<TFormPnMRot>([](TFormPnMRot& f) {
    EXPECT_TRUE(f.RadioButton7.Checked);
    EXPECT_EQ(f.JvSg.ColCount, 25);
    f.RadioButton6.Checked = true;
    f.Button_Chiudi.Click();
  });
  CalcolaRotazioneMagazzino();
  EXPECT_EQ(UltPnMag.PnMRotVal2, 6) << "\"Redditività\" is stored as \"tutti\"";
  EXPECT_EQ(UltPnMag.PnMRotVal1.substr(0, 2), "SN");
  // The journal was rewritten in date order.
  ASSERT_TRUE(ApriPnotaMag(2025, true, false));
  RecMovMag m;
  // The first record was the March load when written; after the rewriting it is the February sale.
  ASSERT_TRUE(LeggiMovimentoMag(1, m));
  ChiudiPnot(2025);
  EXPECT_EQ(m.Mese, 2);
}

// Checks the look of a cell without opening a window, since the function depends only on its
// arguments. A negative figure is red whatever its heading; otherwise the heading chooses the text
// colour. Odd rows are white and even rows take the colour passed for them, while the current row
// has its own.
TEST(PnMRotAspetto, CellColoursAndSides) {
  const TColor corrente = 0xF9C8AA, righe = 0xEEEEEE;
  // The first seven members are what the cell is, the last three how it must look. The side
  // follows the column number, not the heading: "Data" in column 3 is on the right, while column
  // 22, where the rows keep the date, is on the left.
  struct Caso {
    int colonna, riga;
    const char *titolo, *testo, *etichetta;
    bool attuale;
    TColor testoAtteso, sfondoAtteso;
    bool destra;
  } casi[] = {
      {5, 1, "Venduto Quantità", "-3", "vite", false, clRed, clWhite, true},  // a negative figure
      {2, 1, "Descrizione", "a-b", "a-b", false, clBlack, clWhite, false},    // not beyond column 2
      {5, 2, "Venduto Quantità", "3", "vite", false, clGreen, righe, true},
      {4, 1, "Carico Quantità", "3", "vite", false, clMaroon, clWhite, true},
      {8, 1, "Giacenza Media", "3", "vite", false, clNavy, clWhite, true},
      {9, 1, "Inventario", "3", "vite", false, clBlue, RegolaLuminosita(clWhite, -6), true},
      {10, 1, "Rotazione Quantità", "3", "vite", false, clMaroon, RegolaLuminosita(clWhite, -6), true},
      {11, 2, "Margine %", "3", "Totali", false, clBlack, RegolaLuminosita(RegolaLuminosita(righe, -12), -6), true},
      {3, 1, "Data", "3", "Media", true, clBlack, RegolaLuminosita(corrente, -12), true},
      {22, 1, "Ultimo mov.", "3", "vite", false, clBlack, clWhite, false},
  };
  // Shades add up: a "Totali" or "Media" row is darkened by 12, and a column such as "Margine %"
  // by a further 6. The expected values nest the calls in that order.
  for (const Caso& c : casi) {
    const AspettoCellaRotazione a =
        AspettoCellaRotazioneGriglia(c.colonna, c.riga, c.titolo, c.testo, c.etichetta, c.attuale, corrente, righe);
    EXPECT_EQ(a.Testo, c.testoAtteso) << c.titolo << " " << c.testo;
    EXPECT_EQ(a.Sfondo, c.sfondoAtteso) << c.titolo << " " << c.etichetta;
    EXPECT_EQ(a.Destra, c.destra) << c.colonna;
  }
}

// Through the window, every column: the stock is valued at the exact average cost, which is only
// shown rounded. By hand:
//   VITE: 10.000 loaded at 0,0149 (149,00), 2.000 sold at 0,05 (100,00): average 0,0149 shown
//     0,01; stock 8.000, "Inventario" 8.000 x 0,0149 = 119,20; "Margine" 100 - 149 + 119,20 =
//     70,20, 70,2 %; "Ricarico %" (100 - 2.000 x 0,0149) / 29,80 = 235,6 %.
//   DADO: 1 at 10,00, 1 at 10,00 and 1 at 10,01 loaded, none sold: average 10,003333 shown 10,00;
//     "Inventario" 30,01; "Margine" -30,01 + 30,01 = 0.
TEST_F(PnMRotTest, TheStockIsValuedAtTheExactAverageCostShownRounded) {
  Carica({"VITE", "DADO"});
  Mov(MovCaricoManuale, 10, 1, 2025, "VITE", 10000, 0, 0.0149);
  Mov(MovVenditaManuale, 20, 1, 2025, "VITE", 2000, 0.05, 0);
  for (int g : {11, 12}) Mov(MovCaricoManuale, g, 1, 2025, "DADO", 1, 0, 10);
  Mov(MovCaricoManuale, 13, 1, 2025, "DADO", 1, 0, 10.01);
  ApriRicerca = [](RecArchivio* ar, const std::string&, bool, bool, bool, bool, bool, bool) {
    ar->PElemtr = ar->PE;
    return true;
  };
  // Expected cells of each item. Valuing at the shown cost would fail both: VITE would have 8.000
  // x 0,01 = 80,00 in stock, and DADO 30,00 with a margin of -0,01. DADO's exact margin is zero,
  // which is shown as a blank cell, and with no sales its percentages are blank too.
  struct Caso {
    const char* codice;
    const char* costo;
    const char* inventario;
    const char* margine;
    const char* margineP;
    const char* ricarico;
  } casi[] = {{"VITE", "0,01", "119,20", "70,20", "70,2 %", "235,6 %"}, {"DADO", "10,00", "30,01", "", "", ""}};
  qortest::Script<TFormPnMRot>([&](TFormPnMRot& f) {
    f.SpinEdit1.Value = 2025;
    // Every column must be in view, because the checks look for headings that a narrower view may
    // not have.
    f.RadioButton7.Checked = true;
    f.Button_Calcola.Click();
    ASSERT_TRUE(f.Risultati);
    // Finds a column by its heading, so the checks don't depend on its position. An unknown
    // heading marks the test failed and falls back to column 0.
    auto colonna = [&f](const std::string& titolo) {
      for (int c = 0; c < f.JvSg.ColCount; ++c)
        if (f.JvSg.Cells(c, 0) == titolo) return c;
      ADD_FAILURE() << titolo;
      return 0;
    };
    for (const Caso& c : casi) {
      SCOPED_TRACE(c.codice);
      int r = 1;
      while (r < f.JvSg.RowCount && f.JvSg.Cells(1, r) != c.codice) ++r;
      // Without the item the search ends one past the last row, so the script stops here before
      // reading outside the grid.
      ASSERT_LT(r, f.JvSg.RowCount);
      EXPECT_EQ(TogliSpazi(f.JvSg.Cells(colonna("Costo Medio"), r)), c.costo);
      EXPECT_EQ(TogliSpazi(f.JvSg.Cells(colonna("Inventario"), r)), c.inventario);
      EXPECT_EQ(TogliSpazi(f.JvSg.Cells(colonna("Margine"), r)), c.margine);
      EXPECT_EQ(TogliSpazi(f.JvSg.Cells(colonna("Margine %"), r)), c.margineP);
      EXPECT_EQ(TogliSpazi(f.JvSg.Cells(colonna("Ricarico %"), r)), c.ricarico);
    }
    f.Button_Chiudi.Click();
  });
  CalcolaRotazioneMagazzino();
}

// Moving to a column loads the help note whose file name comes from the column's heading. The
// window is never shown: the grid is filled by hand with just the two headings needed.
TEST_F(PnMRotTest, AColumnsHelpNoteShowsBesideTheGrid) {
  // The note is written below, so its folder has to exist first.
  ForceDirectories(CartelleProgramma.CartellaProgramma + "Help");
  TFormPnMRot f;
  const int c = 3;
  f.JvSg.ColCount = 6;
  f.JvSg.RowCount = 3;
  f.JvSg.Cells(c, 0) = "Carico Quantità";
  f.JvSg.Cells(c + 1, 0) = "Venduto Quantità";
  const std::string titolo = f.JvSg.Cells(c, 0);
  qortest::WriteFileBytes(PercorsoNotaColonnaRotazione(titolo), "Nota della colonna\r\n");
  EXPECT_EQ(PercorsoNotaColonnaRotazione("Margine %"),
            CartelleProgramma.CartellaProgramma + "Help/FormPnMRot_" + PulisciNomeFile("Margine %") + ".rtf");
  // Selecting the column is what loads the note, so the headings and the file must be ready before
  // this line.
  f.JvSg.Col = c;
  EXPECT_NE(std::string(f.RichEdit1.Text).find("Nota della colonna"), std::string::npos);
  EXPECT_EQ(NotaAiuto.FileNotaAiuto, PercorsoNotaColonnaRotazione(titolo));
  // A column without a note empties the panel.
  f.JvSg.Col = c + 1;
  EXPECT_TRUE(TestoVuoto(f.RichEdit1.Text));
}

// The printout's column flags outlive the window: the next opening prints the columns chosen last.
TEST_F(PnMRotTest, PrintFlagsKeptForTheRun) {
  std::vector<std::string> ricevute;
  // Takes the place of the printing routine: it records the flags it is given, then changes them
  // through the reference, as a user choosing other columns would.
  StampaGriglia = [&](TStringGrid&, const ParametriStampaGriglia&, std::string& colonne) {
    ricevute.push_back(colonne);
    colonne = "SSNNS";
  };
  for (int i = 0; i < 2; ++i) {
    // A new window on each pass, destroyed at its end: the second can receive "SSNNS" only if the
    // flags are kept outside the window.
    TFormPnMRot f;
    f.Button_StampaClick(nullptr);
  }
  ASSERT_EQ(ricevute.size(), 2u);
  EXPECT_EQ(ricevute[1], "SSNNS");
}

}  // namespace
}  // namespace qoPnMRot_test
