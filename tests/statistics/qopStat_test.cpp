// The cash-journal analysis: cards read over a date range, filters, groupings and the grid.
#include "statistics/qopStat.h"

#include <map>
#include <tuple>

#include <gtest/gtest.h>

#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoglPnot.h"
#include "common/qoAntSt.h"
#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "common/qoServStampa.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "statistics/qoAnalisi.h"
#include "statistics/qoGraficiForm.h"
#include "statistics/qopStatForm.h"
#include "platform/os/QorFile.h"
#include "support/Accessi.h"
#include "support/Finestre.h"
#include "support/GraficoAnnoSolare.h"
#include "support/TestEnv.h"

namespace {

// Movements are saved on the monthly cards of the active account, EseguiCalcoloAnalisiPnota groups
// them into the slots of the global TabellaAnalisi, and the tests read those slots or the grid
// made from them. The active account lives in UltPnot, so it has to be set before cards are
// written or read. The later tests drive the real window through scripts, which must be registered
// before ApriAnalisiPrimaNota because the window runs inside that call.
class AnalisiPnota : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaPrimaNota = Cartelle.CartellaDocumenti = dati;
    // The lines go in pairs, a code and then a name. Accounts 01 and 02 get the names Cassa and
    // Banca that the grouping by account shows later; the third has an empty name.
    qortest::WriteFileBytes(dati + "Conti.Dat", qortest::JoinLines({"C0001", "Cassa", "B0002", "Banca", "C0003", ""}));
    Attivo("01", 'C');
  }
  // PercorsoScheda is given just a month and a year, so the account whose cards are used comes
  // from this global state. Call this before Movimenti to write on another account.
  static void Attivo(const std::string& n, char tipo) {
    UltPnot.PnotNumeroConto = n;
    ImpostaTipoContoAttivo(tipo);
  }
  // Movements of the active account, each (day, month, year, code, amount), onto its cards.
  static void Movimenti(const std::vector<std::tuple<int, int, int, std::string, double>>& mm) {
    // A card holds one month of one year, so the movements are first sorted by month and year.
    // Within a card they keep the order in which the test lists them.
    std::map<std::pair<int, int>, std::vector<RecMovPnota>> schede;
    for (const auto& [g, m, a, c, v] : mm) schede[{m, a}].push_back({CompattaData(g, m, a), g, m, a, c, "x", v, 1});
    for (const auto& [ma, v] : schede) {
      // The card passes through the shared PrimaNota: it is loaded, lengthened and saved under the
      // same path before the next one takes its place.
      CaricaScheda(PercorsoScheda(ma.first, ma.second), true);
      for (const RecMovPnota& r : v) PrimaNota.ListaMovPnota.push_back(r);
      ASSERT_TRUE(SalvaScheda(PercorsoScheda(ma.first, ma.second)));
    }
    // Let go of the last card, so that the analysis does not start with a test card still loaded.
    LiberaScheda();
  }
  static ParametriAnalisiPnota Dal(int g1, int m1, int a1, int g2, int m2, int a2, int kind, int valore) {
    ParametriAnalisiPnota p;
    p.GiornoDa = g1, p.MeseDa = m1, p.AnnoDa = a1, p.GiornoA = g2, p.MeseA = m2, p.AnnoA = a2;
    p.Raggruppamento = kind;
    p.Valore = valore;
    return p;
  }
  // Label and value of the used slots.
  static std::vector<std::pair<std::string, double>> Tabella() {
    std::vector<std::pair<std::string, double>> v;
    // Slots are numbered from 1. Those with neither label nor value are skipped, so a comparison
    // with this list does not show gaps; tests that care about an empty row read Voci directly.
    const int n = UltimaVoceAnalisi();
    for (int i = 1; i <= n; ++i)
      if (!TabellaAnalisi.Voci[i].Etichetta.empty() || TabellaAnalisi.Voci[i].Valore != 0)
        v.push_back({TabellaAnalisi.Voci[i].Etichetta, TabellaAnalisi.Voci[i].Valore});
    return v;
  }
  using T = std::vector<std::pair<std::string, double>>;
};

TEST_F(AnalisiPnota, MonthTotalsOfTwoYearsShareTheirMonths) {
  // January adds 10 of 2023 to 5 of 2024, giving 15. The payment of 50 in March must stay out of
  // the receipts.
  Movimenti({{5, 1, 2023, "E0001", 10}, {7, 1, 2024, "E0001", 5}, {3, 3, 2023, "E0002", 2}, {9, 3, 2023, "U0001", 50}});
  ASSERT_TRUE(EseguiCalcoloAnalisiPnota(Dal(1, 1, 2023, 31, 12, 2024, rpTotaliMese, vpEntrate)));
  EXPECT_EQ(TabellaAnalisi.Voci[1].Etichetta, "Gennaio");
  EXPECT_EQ(TabellaAnalisi.Voci[1].Valore, 15);
  EXPECT_EQ(TabellaAnalisi.Voci[2].Etichetta, "");  // February: an empty row between results
  EXPECT_EQ(TabellaAnalisi.Voci[3].Valore, 2);
  // All four movements count as read, the payment too, although it adds nothing to the receipts.
  EXPECT_EQ(StatoAnalisiPnota.MovimentiLetti, 4);
}

TEST_F(AnalisiPnota, MonthsRunFromTheStartDayToTheEndDay) {
  // The two amounts of 1000 fall one day before the start and one day after the end, so an error
  // at either end would swamp the expected 1 and 2.
  Movimenti({{14, 3, 2023, "E0001", 1000}, {15, 3, 2023, "E0001", 1}, {10, 2, 2024, "E0001", 2}, {11, 2, 2024, "E0001", 1000}});
  for (bool anno4 : {true, false}) {
    auto p = Dal(15, 3, 2023, 10, 2, 2024, rpMese, vpEntrate);
    p.Anno4 = anno4;
    ASSERT_TRUE(EseguiCalcoloAnalisiPnota(p));
    EXPECT_EQ(TabellaAnalisi.Voci[1].Etichetta, anno4 ? "Mar.2023" : "03.23");
    EXPECT_EQ(TabellaAnalisi.Voci[1].Valore, 1);
    // From March 2023 to February 2024 there are twelve months, so the last one takes slot 12.
    // Anno4 changes the label alone and not the grouping.
    EXPECT_EQ(TabellaAnalisi.Voci[12].Etichetta, anno4 ? "Feb.2024" : "02.24");
    EXPECT_EQ(TabellaAnalisi.Voci[12].Valore, 2);
    EXPECT_EQ(UltimaVoceAnalisi(), 12);
  }
}

TEST_F(AnalisiPnota, CodeFilterAndValueKinds) {
  // Receipts are 10 and payments 4 + 6 = 10, so the balance is 0.
  Movimenti({{1, 5, 2024, "E0001", 10}, {2, 5, 2024, "U0001", 4}, {3, 5, 2024, "U0002", 6}, {4, 5, 2024, "E0002", 0}});
  struct Caso {
    const char* nome;
    int valore;
    bool filtro, diversi;
    std::string schema;
    double atteso;
  };
  // An asterisk stands for any character: "E****" takes every receipt code, which leaves no
  // payments, and Diversi turns that round to give 4 + 6 = 10. A pattern of spaces filters
  // nothing, even with the filter on.
  const Caso casi[] = {{"entrate", vpEntrate, false, false, "", 10},
                       {"uscite", vpUscite, false, false, "", 10},
                       {"saldo", vpSaldo, false, false, "", 0},
                       {"uscite E****", vpUscite, true, false, "E****", 0},
                       {"uscite E**** diversi", vpUscite, true, true, "E****", 10},
                       {"uscite U0002", vpUscite, true, false, "U0002", 6},
                       {"filtro vuoto", vpUscite, true, false, "  ", 10}};
  for (const Caso& c : casi) {
    auto p = Dal(1, 5, 2024, 31, 5, 2024, rpAnno, c.valore);
    p.Filtro = c.filtro;
    p.Diversi = c.diversi;
    p.Schema = c.schema;
    ASSERT_TRUE(EseguiCalcoloAnalisiPnota(p));
    EXPECT_EQ(TabellaAnalisi.Voci[1].Valore, c.atteso) << c.nome;
  }
}

TEST_F(AnalisiPnota, PerYearWindowDoesNotWrapPastDecember) {
  Movimenti({{5, 12, 2023, "E0001", 10}, {5, 1, 2024, "E0001", 5}, {5, 6, 2024, "E0001", 7}});
  auto p = Dal(1, 1, 2023, 31, 12, 2024, rpAnno, vpEntrate);
  p.PerAnno = true;
  // The window from 1 December to 31 January is applied inside each calendar year, where its start
  // comes after its end. So even the December and January movements are dropped.
  p.GiornoPer1 = 1, p.MesePer1 = 12, p.GiornoPer2 = 31, p.MesePer2 = 1;
  ASSERT_TRUE(EseguiCalcoloAnalisiPnota(p));
  EXPECT_TRUE(Tabella().empty());
  p.GiornoPer1 = 1, p.MesePer1 = 5, p.GiornoPer2 = 30, p.MesePer2 = 6;
  ASSERT_TRUE(EseguiCalcoloAnalisiPnota(p));
  // June 2024 is the one movement between May and June. 2023 has none and gets no row.
  EXPECT_EQ(Tabella(), (T{{"2024", 7}}));
}

TEST_F(AnalisiPnota, RunningBalanceShowsInTheGridAndTheTotalIsThePlainSum) {
  // Monthly balances 100, 0 (a receipt and a payment of 10) and -40.
  Movimenti({{1, 1, 2024, "E0001", 100}, {1, 2, 2024, "E0001", 10}, {2, 2, 2024, "U0001", 10}, {1, 3, 2024, "U0001", 40}});
  ASSERT_TRUE(EseguiCalcoloAnalisiPnota(Dal(1, 1, 2024, 31, 3, 2024, rpMese, vpSaldoTotale)));
  TForm f("TFormProvaPStat");
  TStringGrid g(&f);
  MostraRisultatiAnalisi(g, vpSaldoTotale);
  // The grid adds up the balances as it goes: 100, then 100 + 0, then 100 - 40 = 60.
  EXPECT_EQ(g.Cells(1, 1), FormattaNumero(ParametriSys.FormatoImportiPnota, true, 100));
  // February's own balance is 0, so its cell stays blank even though the running balance is still
  // 100.
  EXPECT_EQ(g.Cells(1, 2), "");
  EXPECT_EQ(g.Cells(1, 3), FormattaNumero(ParametriSys.FormatoImportiPnota, true, 60));
  EXPECT_EQ(g.Cells(0, 4), "-   Totale");
  // The total is 100 + 0 - 40 = 60. Adding the running figures shown above would give 160.
  EXPECT_EQ(g.Cells(1, 4), FormattaNumero(ParametriSys.FormatoImportiPnota, true, 60));
  EXPECT_EQ(g.Cells(3, 2), "Si");  // labelled "Feb.2024" with no value
}

TEST_F(AnalisiPnota, CodesMergeOnTheUntickedPositionsUnderTheFirstMet) {
  Movimenti({{1, 1, 2024, "E0002", 3}, {2, 1, 2024, "E0001", 4}, {3, 1, 2024, "E0101", 5}});
  auto p = Dal(1, 1, 2024, 31, 1, 2024, rpCodici, vpEntrate);
  p.Etichette = 0;
  p.Raggruppa = true;
  // Only the last of the five characters is ticked, so codes that agree in the first four are
  // merged. E0002 and E0001 become one row of 3 + 4 = 7, while E0101 differs in the third
  // character and stays apart.
  p.Posizioni = {false, false, false, false, true};
  ASSERT_TRUE(EseguiCalcoloAnalisiPnota(p));
  EXPECT_EQ(Tabella(), (T{{"E0002", 7}, {"E0101", 5}}));
}

TEST_F(AnalisiPnota, SumToThePreviousAddsASecondAccountIntoTheSameRows) {
  Movimenti({{1, 1, 2024, "E0001", 3}, {1, 2, 2024, "E0001", 4}});
  // The second account must be active while its movements are written, otherwise they would land
  // on the cards of the first.
  Attivo("02", 'B');
  Movimenti({{9, 2, 2024, "E0001", 10}});
  Attivo("01", 'C');
  auto p = Dal(1, 1, 2024, 31, 12, 2024, rpMese, vpEntrate);
  ASSERT_TRUE(EseguiCalcoloAnalisiPnota(p));
  Attivo("02", 'B');
  // The rows of the run before are kept and added to: February becomes 4 + 10 = 14 and January
  // keeps its 3. Without this flag a run starts from an empty table.
  p.Somma = true;
  ASSERT_TRUE(EseguiCalcoloAnalisiPnota(p));
  EXPECT_EQ(Tabella(), (T{{"Gen.2024", 3}, {"Feb.2024", 14}}));
  // All accounts at once, by account, the active one put back afterwards.
  Attivo("01", 'C');
  auto q = Dal(1, 1, 2024, 31, 12, 2024, rpConti, vpEntrate);
  // With this choice all the accounts are read, not just the active 01: 3 + 4 = 7 for the first
  // and 10 for the second.
  q.SceltaConti = 1;
  q.Etichette = 0;
  ASSERT_TRUE(EseguiCalcoloAnalisiPnota(q));
  EXPECT_EQ(Tabella(), (T{{"01", 7}, {"02", 10}}));
  EXPECT_EQ(UltPnot.PnotNumeroConto, "01");
  // The same grouping, now labelled with the account names from Conti.Dat instead of the numbers.
  q.Etichette = 1;
  ASSERT_TRUE(EseguiCalcoloAnalisiPnota(q));
  EXPECT_EQ(Tabella(), (T{{"Cassa", 7}, {"Banca", 10}}));
}

TEST_F(AnalisiPnota, BadDatesStopWithTheirMessagesAndKeepTheTable) {
  Movimenti({{1, 1, 2024, "E0001", 3}});
  ASSERT_TRUE(EseguiCalcoloAnalisiPnota(Dal(1, 1, 2024, 31, 12, 2024, rpMese, vpEntrate)));
  const auto prima = Tabella();
  // The start is one day after the end, the smallest wrong range.
  EXPECT_FALSE(EseguiCalcoloAnalisiPnota(Dal(2, 1, 2024, 1, 1, 2024, rpMese, vpEntrate)));
  EXPECT_EQ(qortest::Domande().back().find("Intervallo errato") != std::string::npos, true);
  // The reply must be ready before the call that asks. 1990 to 2024 is 35 years, so the question
  // comes up, and a no stops the run.
  qortest::Rispondi(false);
  EXPECT_FALSE(EseguiCalcoloAnalisiPnota(Dal(1, 1, 1990, 1, 1, 2024, rpMese, vpEntrate)));
  EXPECT_EQ(qortest::Domande().back(), "Confermi elaborazione superiore a 30 anni");
  qortest::Rispondi(true);
  // Even with a yes ready for the question, a start in 1900 is refused and the wrong date is the
  // last message.
  EXPECT_FALSE(EseguiCalcoloAnalisiPnota(Dal(1, 1, 1900, 1, 1, 2024, rpMese, vpEntrate)));
  EXPECT_NE(qortest::Domande().back().find("data errata"), std::string::npos);
  // All three refusals must come before the table is cleared, because the window goes on showing
  // the earlier results.
  EXPECT_EQ(Tabella(), prima);
}

TEST_F(AnalisiPnota, DroppedLeadingPeriodsAreNamedForTheCharts) {
  Movimenti({{3, 3, 2023, "E0001", 1}});
  ASSERT_TRUE(EseguiCalcoloAnalisiPnota(Dal(1, 1, 2023, 31, 12, 2023, rpMese, vpEntrate)));
  // The empty months before the first movement are removed, so March moves up to slot 1.
  // PeriodiTolti keeps their labels, in order.
  EXPECT_EQ(TabellaAnalisi.Voci[1].Etichetta, "Mar.2023");
  EXPECT_EQ(PeriodiTolti(), (std::vector<std::string>{"Gen.2023", "Feb.2023"}));
  // The period number counts from the starting month. From November 2023 the half-months are 1.11,
  // 2.11 and then 1.12, the third.
  EXPECT_EQ(EtichettaPeriodoPnota(rpQuindicina, 3, 11, 2023, true), "1.12.2023");
  // The second quarter counted from October 2023 falls in the next year, so it is the first of
  // 2024, here with a two-digit year.
  EXPECT_EQ(EtichettaPeriodoPnota(rpTrimestre, 2, 10, 2023, false), "1.24");
}

// The window: "Elabora" on the controls, the title made, then a multiple bar chart of two years
// by month hands twelve points per series to the chart window.
TEST_F(AnalisiPnota, WindowRunsTheAnalysisAndDrawsTwoYearsByMonth) {
  // The last digit tells the year: December is 120 in 2023 and 121 in 2024, so a point put in the
  // wrong series would show.
  std::vector<std::tuple<int, int, int, std::string, double>> mm;
  for (int a = 2023; a <= 2024; ++a)
    for (int m = 1; m <= 12; ++m) mm.push_back({10, m, a, "E0001", m * 10.0 + (a - 2023)});
  Movimenti(mm);
  bool grafico = false;
  // This script runs when f.Grafico(6) opens the chart inside the other window's script, so it has
  // to be registered before the main window opens. Both scripts end with BitBtn2, which closes
  // their window and lets the waiting call return.
  qortest::Script<TFormGtot>([&](TFormGtot& g) {
    grafico = true;
    // The series are numbered from 0, so two years give 1.
    EXPECT_EQ(g.SerieCorrente(), 1);
    EXPECT_EQ(g.Series[0]->Count(), 12);
    EXPECT_EQ(g.Series[0]->Title, "2023");
    EXPECT_EQ(g.Series[1]->Title, "2024");
    EXPECT_EQ(g.Series[0]->Points()[0].Label, "Gen");
    EXPECT_EQ(g.Series[1]->Points()[11].Value, 121);
    g.BitBtn2.Click();
  });
  qortest::Script<TFormpStat>([&](TFormpStat& f) {
    f.DateTimePicker1.Date = CodificaData(1, 1, 2023);
    f.DateTimePicker2.Date = CodificaData(31, 12, 2024);
    f.RadioGroup2.ItemIndex = rpMese;
    f.CheckBox9.Checked = true;
    f.BitBtn3.Click();
    EXPECT_EQ(f.Edit2.Text, "Entrate x Mese dal " + FormattaData(1, 1, 2023) + " al " + FormattaData(31, 12, 2024));
    EXPECT_EQ(f.Caption, "Analisi dal " + FormattaData(1, 1, 2023) + " al " + FormattaData(31, 12, 2024));
    // Two years by month make 24 rows, and the total adds one.
    EXPECT_EQ(ContaRigheAnalisi(f.JvSg), 25);
    EXPECT_EQ(f.JvSg.Cells(0, 0), "Mese");
    EXPECT_EQ(f.JvSg.Cells(1, 0), "Entrate");
    EXPECT_EQ(f.Label_Mov.Caption, "24");
    f.Grafico(6);
    // A bad range leaves the grid as it was.
    f.DateTimePicker2.Date = CodificaData(1, 1, 2022);
    f.BitBtn3.Click();
    EXPECT_EQ(ContaRigheAnalisi(f.JvSg), 25);
    f.BitBtn2.Click();
  });
  ApriAnalisiPrimaNota();
  // The checks on the chart sit inside its script and would be skipped without a word if the chart
  // did not open; this flag makes that a failure.
  EXPECT_TRUE(grafico);
  EXPECT_EQ(UltPnot.PnotNumeroConto, "01");
}

// A multiple bar chart by month over a period that starts in November: each series is one
// calendar year, November and December in "2025", January in "2026".
TEST_F(AnalisiPnota, MultipleChartByMonthKeepsEachSeriesToItsYear) {
  Movimenti({{10, 11, 2025, "E0001", 250}, {10, 12, 2025, "E0001", 500}, {10, 1, 2026, "E0001", 1000}});
  struct Caso {
    int giorno, mese;  // the start of the period, to 31/01/2026 (October has no movement)
  } casi[] = {{1, 11}, {1, 10}};
  // Starting in October puts an empty month before the first movement. The same shared chart
  // checks must hold in both cases, so dropping that month may not move points between the years.
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::to_string(c.mese));
    bool grafico = false;
    qortest::ScriptGraficoNovembreGennaio(grafico);
    qortest::Script<TFormpStat>([&](TFormpStat& f) {
      f.DateTimePicker1.Date = CodificaData(c.giorno, c.mese, 2025);
      f.DateTimePicker2.Date = CodificaData(31, 1, 2026);
      f.RadioGroup2.ItemIndex = rpMese;
      f.CheckBox9.Checked = true;
      f.BitBtn3.Click();
      f.Grafico(6);
      f.BitBtn2.Click();
    });
    ApriAnalisiPrimaNota();
    EXPECT_TRUE(grafico);
  }
}

// The window opens only with the rights to areas 13 "Prima Nota" and 15 "Analisi Dati": each
// refusal shows its message and leaves the active account as it was.
TEST_F(AnalisiPnota, AccessAreasThirteenAndFifteen) {
  for (int area : {13, 15}) {
    SCOPED_TRACE(area);
    qortest::UtenteConAccesso(area, 'X');
    // Forget the windows recorded so far, so the counts below concern this opening alone.
    ModalDriver::Reset();
    ApriAnalisiPrimaNota();
    EXPECT_TRUE(ModalDriver::ShownOf("TFormpStat").empty());
    EXPECT_EQ(ModalDriver::ShownOf("TFormDomand").size(), 1u) << "the refusal message";
    EXPECT_EQ(UltPnot.PnotNumeroConto, "01");
  }
  // Rights to look ("N") are enough: the window asks for no change rights.
  qortest::UtenteConAccesso(15, 'N');
  ModalDriver::Reset();
  // Here the window does open, so a script is needed to close it; the refused attempts above need
  // none.
  qortest::Script<TFormpStat>([](TFormpStat& f) { f.BitBtn2.Click(); });
  ApriAnalisiPrimaNota();
  EXPECT_EQ(ModalDriver::ShownOf("TFormpStat").size(), 1u);
}

// The movement-codes tool button shows the groups' picture when codes are chosen through groups
// (tree mode, or both modes with the account's groups file), the code list's otherwise.
TEST_F(AnalisiPnota, CodesButtonPictureFollowsTheGroups) {
  struct Caso {
    int modo;
    bool file;
    int immagine;
  } casi[] = {{0, true, 0}, {1, false, 1}, {2, false, 0}, {2, true, 1}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.modo);
    // The mode and the groups file must be in place before the form is built below, because its
    // picture is checked straight after construction.
    ParametriSys.GestioneCodiciMovimenti = c.modo;
    const std::string gruppi = dati + "GruppiCodMovCodCassa.gmv";
    // The file written for one case would still be there for the next, so the cases without it
    // delete it first.
    if (c.file)
      qortest::WriteFileBytes(gruppi, "15|ENTRATE\r\n");
    else
      DeleteFile(gruppi);
    TFormpStat f;
    EXPECT_EQ(f.ToolBar1.Images, &f.ImageList1);
    ASSERT_EQ(f.ImageList1.Count(), 2);
    EXPECT_EQ(f.ToolButton_Codici.ImageIndex, c.immagine);
  }
}

// Printout 15: the grid from the heading row to the total row, columns label, value and "%".
TEST_F(AnalisiPnota, PrintoutGoesFromTheHeadingToTheTotalRow) {
  Movimenti({{1, 1, 2024, "E0001", 3}, {1, 2, 2024, "E0001", 4}});
  StampaTesto.StampaTabellareOk = true;
  int stampe = 0;
  ParametriStampaGriglia visti;
  // The printing routine is replaced by one that records its arguments instead of printing. It
  // holds references to this test's local variables, so it may be called only while the test runs.
  StampaGriglia = [&](TStringGrid& g, const ParametriStampaGriglia& p, std::string&) {
    ++stampe;
    visti = p;
    EXPECT_EQ(static_cast<const TStringGrid&>(g).Cells(0, 3), "-   Totale");
  };
  TFormpStat f;
  f.DateTimePicker1.Date = CodificaData(1, 1, 2024);
  f.DateTimePicker2.Date = CodificaData(31, 12, 2024);
  // A title typed before the run is kept and reaches the printout as "Analisi Cassa"; in the
  // window test above the title is made from the dates.
  f.Edit2.Text = "Cassa";
  f.BitBtn3.Click();
  f.Stampa();
  ASSERT_EQ(stampe, 1);
  // The heading is row 0, the two months are rows 1 and 2, and the total is row 3, the last to
  // print.
  EXPECT_EQ(visti.UltimaRiga, 3);
  EXPECT_NE(visti.Titolo.find("Analisi Cassa"), std::string::npos);
  EXPECT_EQ(visti.NomeParametri, "Ds_15");
}

TEST_F(AnalisiPnota, ConfigurationRoundTripTicksAccountsByPosition) {
  const std::string nome = dati + "prova.~06";
  {
    // The form that saves is destroyed at the end of this block. A second one loads the file, so
    // the values checked there can come only from the file.
    TFormpStat f;
    f.CheckBox_Per.Checked = true;
    f.CheckBox2.Checked = true;
    f.Edit1.Text = "E00**";
    f.Edit2.Text = "Il mio titolo";
    f.RadioButton3.Checked = true;
    f.CheckListBox1.Checked(1) = true;
    f.RadioGroup1.ItemIndex = 2;
    f.RadioGroup2.ItemIndex = rpTrimestre;
    f.RadioGroup3.ItemIndex = 4;
    f.RadioGroup5.ItemIndex = 1;
    f.SpinEdit2.Value = 7;
    f.SpinEdit1.Value = 22;
    f.DateTimePicker1.Date = CodificaData(3, 4, 2021);
    ASSERT_TRUE(f.SalvaConfigurazione(nome));
  }
  const auto righe = qortest::ReadLines(nome);
  // The file has a fixed length: 36 lines of settings, 90 for the accounts and one closing line.
  // The indexes used below depend on that layout.
  ASSERT_EQ(righe.size(), 36u + 90u + 1u);
  EXPECT_EQ(righe[16], "NS");
  EXPECT_EQ(righe[36], "#02,@0") << "the ticked account by its number, with the ledger's stamp";
  // The date is stored as a whole number, not as text in a day and month format.
  EXPECT_EQ(righe[17], std::to_string(static_cast<long long>(CodificaData(3, 4, 2021))));
  EXPECT_EQ(righe.back(), "ScNfilVx9Ukj");
  TFormpStat g;
  g.CaricaConfigurazione(nome);
  EXPECT_TRUE(g.CheckBox_Per.Checked);
  EXPECT_EQ(g.Edit1.Text, "E00**");
  EXPECT_EQ(g.Edit2.Text, "Il mio titolo");
  EXPECT_TRUE(g.RadioButton3.Checked);
  EXPECT_FALSE(g.CheckListBox1.Checked(0));
  EXPECT_TRUE(g.CheckListBox1.Checked(1));
  EXPECT_EQ(g.RadioGroup1.ItemIndex, 2);
  EXPECT_EQ(g.RadioGroup2.ItemIndex, rpTrimestre);
  EXPECT_EQ(g.RadioGroup3.ItemIndex, 4);
  // Loading has to show this box as well as fill it, or the 7 would be in force without being
  // seen.
  EXPECT_TRUE(g.SpinEdit2.Visible);
  EXPECT_EQ(g.SpinEdit2.Value, 7);
  EXPECT_EQ(g.SpinEdit1.Value, 22);
  EXPECT_EQ(g.DateTimePicker1.Date, CodificaData(3, 4, 2021));
  // A well-formed file loads without any message, so the one expected further on must come from
  // the damaged line.
  EXPECT_TRUE(qortest::Domande().empty());
  // A word where a number stands: 0, and the file named once the whole file is read.
  auto rotte = righe;
  // This line holds the choice of RadioGroup1, which was 2 and must now fall back to 0.
  rotte[25] = "tre";
  qortest::WriteFileBytes(nome, qortest::JoinLines(rotte));
  g.CaricaConfigurazione(nome);
  EXPECT_EQ(g.RadioGroup1.ItemIndex, 0);
  ASSERT_FALSE(qortest::Domande().empty());
  EXPECT_NE(qortest::Domande().back().find("Dati numerici errati in: " + nome), std::string::npos);
  // A configuration that cannot be written is named.
  EXPECT_FALSE(g.SalvaConfigurazione(dati + "manca/x.~06"));
  // The folder "manca" does not exist, so saving returns false and the message gives the full
  // path.
  EXPECT_NE(qortest::Domande().back().find(dati + "manca/x.~06"), std::string::npos);
}

}  // namespace
