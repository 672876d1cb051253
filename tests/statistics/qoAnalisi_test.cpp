// The shared result table, the result grid and the chart data of the analyses.
#include "statistics/qoAnalisi.h"

#include <gtest/gtest.h>

#include "common/qolibNum.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "statistics/qoGrafici.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace {

// Fixture for the functions around the global TabellaAnalisi: figures are accumulated in the
// table, copied to the grid, and the grid is then sorted, marked or excluded. The table is shared
// state, so a test prepares it before accumulating.
class Analisi : public qortest::QorTest {
 protected:
  void SetUp() override {
    QorTest::SetUp();
    // A global option, set here so that the figures do not depend on an earlier test. Chart means
    // are still written as whole numbers with it off.
    OpzioniNumeri.ArrotondamentoAttivo = false;
    // The columns are label, value, percentage, the "Si"/"No" chart mark and the original row
    // number.
    g.ColCount = 5;
    g.RowCount = RIGHE_GRIGLIA_ANALISI + 1;
  }
  // The value lines of the hand-over file written for the values under the options.
  std::vector<std::string> Scrivi(const std::vector<std::string>& valori, OpzioniGraficoAnalisi o, int* punti = nullptr,
                                  std::vector<std::string> iniziali = {}, int perSerie = 0) {
    DatiGraficoAnalisi d{.Titolo = "T", .PeriodiIniziali = iniziali, .PuntiPerSerie = perSerie};
    for (size_t i = 0; i < valori.size(); ++i) d.Punti.push_back({"E" + std::to_string(i + 1), valori[i]});
    // Starts from a value the function would not give, so a test can tell that the points per
    // series were really set.
    int n = -1;
    EXPECT_TRUE(ScriviGraficoTabella(d, o, n));
    if (punti) *punti = n;
    const std::vector<std::string> righe = qortest::ReadLines(PercorsoDatiGrafico());
    std::vector<std::string> r;
    for (size_t i = 1; i < righe.size(); ++i) r.push_back(righe[i]);
    return r;
  }
  static std::vector<std::string> SoloValori(const std::vector<std::string>& coppie) {
    std::vector<std::string> v;
    for (size_t i = 1; i < coppie.size(); i += 2) v.push_back(coppie[i]);
    return v;
  }
  void Riempi(const std::vector<std::pair<std::string, double>>& voci) {
    PreparaTabellaAnalisi();
    // Equal labels add up in one row, new ones take the next free row. The 12 and 14 below are the
    // number formats of the value and percentage columns.
    for (const auto& [e, v] : voci) AccumulaChiaveAnalisi(e, v);
    RiempiGrigliaAnalisi(g, 12, 14);
  }
  std::vector<std::string> Colonna(int c) const {
    std::vector<std::string> v;
    // The upper bound is included, so the last item is the total row: its label in column 0, an
    // empty text in columns 3 and 4.
    for (int r = 1; r <= ContaRigheAnalisi(g); ++r) v.push_back(g.Cells(c, r));
    return v;
  }
  // Declared before the grid, which takes its address: members are built in this order and
  // destroyed in the reverse one.
  TForm f{"TFormProvaAnalisi"};
  TStringGrid g{&f};
};

using V = std::vector<std::string>;

TEST_F(Analisi, ChartModesWriteTheRunningFigures) {
  struct Caso {
    const char* nome;
    ModoGraficoAnalisi modo;
    bool diff;
    int ultimi;
    V valori, attesi;
  };
  // With "Diff." each value has the mean taken away: against running means 10, 15, 20 the values
  // 10, 20, 30 give 0, 5, 10. The relative mean covers the last "Ultimi" values, or as many as
  // there are: with 3, the fourth figure is (20 + 30 + 40) / 3 = 30. Empty or unreadable cells
  // count as 0, so "abc" leaves the running total at 10.
  const Caso casi[] = {
      {"normale", mgNormale, false, 3, {"1.234,50", "", "7"}, {"1.234,50", "0", "7"}},
      {"valori medi", mgValoriMedi, false, 3, {"10", "20", "30"}, {"10", "15", "20"}},
      {"valori medi diff", mgValoriMedi, true, 3, {"10", "20", "30"}, {"0", "5", "10"}},
      {"cumulativo", mgCumulativo, false, 3, {"10", "20", "30"}, {"10", "30", "60"}},
      {"con media", mgConMedia, false, 3, {"10", "20", "30"}, {"10", "20", "30", "20"}},
      {"con media diff", mgConMedia, true, 3, {"10", "20", "30"}, {"-10", "0", "10"}},
      {"media 3", mgMediaRelativa, false, 3, {"10", "20", "30", "40"}, {"10", "15", "20", "30"}},
      {"media 2", mgMediaRelativa, false, 2, {"10", "20", "60"}, {"10", "15", "40"}},
      {"media arrotondata", mgValoriMedi, false, 3, {"10", "15"}, {"10", "13"}},
      {"cella non numerica", mgCumulativo, false, 3, {"10", "abc", "5"}, {"10", "10", "15"}},
  };
  for (const Caso& c : casi) {
    const V righe = Scrivi(c.valori, {.Modo = c.modo, .Diff = c.diff, .Ultimi = c.ultimi});
    EXPECT_EQ(SoloValori(righe), c.attesi) << c.nome;
    // Only the plain mode with the mean adds a point of its own, labelled "Media". With "Diff."
    // the mean is already inside the figures. The size is tested first because the subtraction is
    // unsigned.
    const bool media = c.modo == mgConMedia && !c.diff;
    EXPECT_EQ(righe.size() >= 2 && righe[righe.size() - 2] == "Media", media) << c.nome;
  }
}

TEST_F(Analisi, MultiSeriesOfMeansWritesTheRawSeriesFirst) {
  int punti = -1;
  const V righe = Scrivi({"10", "20", "30"}, {.Modo = mgValoriMedi, .Diff = true, .Multi = true}, &punti, {}, 12);
  // Raw values, then the running means ("Diff." does nothing in a multi-series chart).
  EXPECT_EQ(SoloValori(righe), (V{"10", "20", "30", "10", "15", "20"}));
  // The 12 passed in is ignored here: each series has as many points as there are values, so that
  // raw figures and means line up.
  EXPECT_EQ(punti, 3);
  // Other modes pass the grouping's points per series.
  Scrivi({"1", "2"}, {.Modo = mgCumulativo, .Multi = true}, &punti, {}, 12);
  EXPECT_EQ(punti, 12);
}

// Before, a multi-series chart by month whose first months were empty started every "year" at
// the first month with data: the dropped months now open the first series.
TEST_F(Analisi, DroppedLeadingPeriodsPadTheFirstSeriesOfAMultiChart) {
  // Periods go to a fixed slot, not to the next free one: February 2023 in 2, January 2024 in 13,
  // with slot 1 empty before them.
  PreparaTabellaAnalisi();
  AccumulaPeriodoAnalisi(2, "Feb.2023", 5);
  AccumulaPeriodoAnalisi(13, "Gen.2024", 7);
  // Removing one leading row moves everything up by one, 2 to 1 and 13 to 12. The empty months in
  // between stay, as they keep the distance between periods.
  EXPECT_EQ(TogliRigheIniziali(), 1);
  EXPECT_EQ(TabellaAnalisi.Voci[1].Etichetta, "Feb.2023");
  EXPECT_EQ(TabellaAnalisi.Voci[12].Etichetta, "Gen.2024");
  EXPECT_EQ(UltimaVoceAnalisi(), 12);
  int punti = 0;
  // One dropped month is put back with value 0 before E1, so a series of 12 starts in January
  // again.
  const V righe = Scrivi({"5", "7"}, {.Modo = mgNormale, .Multi = true}, &punti, {"Gen.2023"}, 12);
  EXPECT_EQ(righe[0], "Gen.2023");
  EXPECT_EQ(righe[1], "0");
  EXPECT_EQ(righe[2], "E1");
  // Thirteen months dropped: one month of padding makes the year whole again.
  V tredici;
  for (int i = 0; i < 13; ++i) tredici.push_back("P" + std::to_string(i));
  // 13 dropped periods are one whole series and one more: 13 modulo 12 is 1, and the one put back
  // is the nearest to the data, P12.
  const V altre = Scrivi({"5"}, {.Modo = mgNormale, .Multi = true}, &punti, tredici, 12);
  EXPECT_EQ(altre[0], "P12");
  EXPECT_EQ(altre[2], "E1");
  // A single chart is not padded.
  EXPECT_EQ(Scrivi({"5"}, {.Modo = mgNormale}, &punti, {"Gen.2023"}, 12)[0], "E1");
}

TEST_F(Analisi, AHandOverFileThatCannotBeCreatedIsNamed) {
  // A folder with the file's own name makes the creation fail whatever rights the user running the
  // tests has.
  ASSERT_TRUE(CreateDir(PercorsoDatiGrafico()));  // a folder in its place
  DatiGraficoAnalisi d{.Titolo = "T", .Punti = {{"a", "1"}}};
  int n = 0;
  EXPECT_FALSE(ScriviGraficoTabella(d, {}, n));
  ASSERT_FALSE(qortest::Domande().empty());
  EXPECT_NE(qortest::Domande().back().find(PercorsoDatiGrafico()), std::string::npos);
}

TEST_F(Analisi, TableOverflowIsToldOnceAndTheRestLeftOut) {
  PreparaTabellaAnalisi();
  // Valid slots run from 1 to 1800; these two calls fall just outside each end. Both are refused,
  // with a single message.
  EXPECT_FALSE(AccumulaPeriodoAnalisi(0, "x", 1));
  EXPECT_FALSE(AccumulaPeriodoAnalisi(1801, "x", 1));
  EXPECT_EQ(qortest::Domande().size(), 1u);
  EXPECT_NE(qortest::Domande()[0].find("Dato fuori intervallo"), std::string::npos);
  // Key 1801 finds no free row and is left out. It stays silent, because the message shown for the
  // bad slots already counts until the table is prepared again.
  for (int i = 1; i <= 1801; ++i) AccumulaChiaveAnalisi("C" + std::to_string(i), i);
  EXPECT_EQ(qortest::Domande().size(), 1u);  // one message for both
  EXPECT_EQ(TabellaAnalisi.Voci[1800].Etichetta, "C1800");
  EXPECT_EQ(UltimaVoceAnalisi(), 1800);
  // Prepared again, the message comes back once.
  PreparaTabellaAnalisi();
  for (int i = 1; i <= 1801; ++i) AccumulaChiaveAnalisi("C" + std::to_string(i), 1);
  // A second key without room gives no further message: the total is two, one for each
  // preparation.
  AccumulaChiaveAnalisi("C9999", 1);
  ASSERT_EQ(qortest::Domande().size(), 2u);
  EXPECT_NE(qortest::Domande()[1].find("Superata lista tabella analisi"), std::string::npos);
  // Without preparing, a second account adds into the same rows.
  PreparaTabellaAnalisi();
  AccumulaChiaveAnalisi("E0001", 10);
  AccumulaChiaveAnalisi("E0001", 5);
  AccumulaChiaveAnalisi("U0001", 1);
  EXPECT_EQ(TabellaAnalisi.Voci[1].Valore, 15);
  EXPECT_EQ(UltimaVoceAnalisi(), 2);
  DividiValoriAnalisi(true, 5);
  EXPECT_EQ(TabellaAnalisi.Voci[1].Valore, 3);
  // A zero divisor, or the division switched off, leaves the 3 obtained above as it is.
  DividiValoriAnalisi(true, 0);
  DividiValoriAnalisi(false, 3);
  EXPECT_EQ(TabellaAnalisi.Voci[1].Valore, 3);
}

// Before, the grid kept 300 rows: from 300 results the total row fell outside and a data row was
// taken for it.
TEST_F(Analisi, TheGridHoldsEveryResultAndItsTotal) {
  // The grid is reused from one size to the next, so each pass must also clear what the previous
  // one left. The sizes 299 and 300 lie on the two sides of the old limit.
  for (int n : {3, 299, 300, 1800}) {
    PreparaTabellaAnalisi();
    for (int i = 1; i <= n; ++i) AccumulaChiaveAnalisi("C" + std::to_string(i), 1);
    RiempiGrigliaAnalisi(g, 12, 14);
    EXPECT_EQ(ContaRigheAnalisi(g), n + 1) << n;
    EXPECT_EQ(g.Cells(0, n + 1), "-   Totale") << n;
    EXPECT_EQ(g.Cells(0, n), "C" + std::to_string(n)) << n;
    EXPECT_GE(g.RowCount, RIGHE_GRIGLIA_ANALISI + 1);
  }
  // The total is 40, so A is 30 / 40 = 75 %. A value of 0 is shown as an empty cell, but its row
  // keeps the mark and the number.
  Riempi({{"A", 30}, {"B", 0}, {"C", 10}});
  EXPECT_EQ(Colonna(3), (V{"Si", "Si", "Si", ""}));
  EXPECT_EQ(Colonna(4), (V{"1", "2", "3", ""}));
  EXPECT_EQ(g.Cells(1, 2), "");
  EXPECT_EQ(g.Cells(2, 1), FormattaNumero(14, true, 75));
  EXPECT_EQ(g.Cells(2, 4), FormattaNumero(14, true, 100));
  EXPECT_EQ(g.Cells(1, 4), FormattaNumero(12, true, 40));
  InvertiGraficoAnalisi(g, 1);
  EXPECT_EQ(g.Cells(3, 1), "No");
  InvertiGraficoAnalisi(g, 4);  // the total row has no mark
  EXPECT_EQ(g.Cells(3, 4), "");
}

// The last argument asks for ascending order. Bianchi and Rossi both have 20 and stay in that
// order in both directions, so descending is not simply ascending reversed. The total row never
// takes part.
TEST_F(Analisi, SortingKeepsTheTotalAndEqualKeysAndNessunoGivesBackTheOrder) {
  Riempi({{"Bianchi", 20}, {"Azzurri", 50}, {"Rossi", 20}, {"Verdi", 10}});
  ASSERT_TRUE(OrdinaGrigliaAnalisi(g, oaValore, false));
  EXPECT_EQ(Colonna(0), (V{"Azzurri", "Bianchi", "Rossi", "Verdi", "-   Totale"}));
  ASSERT_TRUE(OrdinaGrigliaAnalisi(g, oaValore, true));
  EXPECT_EQ(Colonna(0), (V{"Verdi", "Bianchi", "Rossi", "Azzurri", "-   Totale"}));
  EXPECT_EQ(Colonna(4), (V{"4", "1", "3", "2", ""}));  // whole rows move
  ASSERT_TRUE(OrdinaGrigliaAnalisi(g, oaDescrizione, true));
  EXPECT_EQ(Colonna(0), (V{"Azzurri", "Bianchi", "Rossi", "Verdi", "-   Totale"}));
  // The original order is rebuilt from the row numbers in column 4, which is why they have to move
  // with their rows.
  ASSERT_TRUE(OrdinaGrigliaAnalisi(g, oaNessuno, false));
  EXPECT_EQ(Colonna(0), (V{"Bianchi", "Azzurri", "Rossi", "Verdi", "-   Totale"}));
}

TEST_F(Analisi, SortingManyRowsAsksFirst) {
  PreparaTabellaAnalisi();
  for (int i = 1; i <= 1500; ++i) AccumulaChiaveAnalisi("C" + std::to_string(i), i % 7);
  RiempiGrigliaAnalisi(g, 12, 14);
  // A refusal must leave the grid untouched: C1 is still first.
  qortest::Rispondi(false);
  EXPECT_FALSE(OrdinaGrigliaAnalisi(g, oaValore, false));
  EXPECT_EQ(qortest::Domande().back(), "L'ordinamento può richiedere alcuni minuti. Continuo ?");
  EXPECT_EQ(g.Cells(0, 1), "C1");
  qortest::Rispondi(true);
  EXPECT_TRUE(OrdinaGrigliaAnalisi(g, oaValore, false));
  // Values are i modulo 7, so the highest is 6; C6 is the first key to have it and equal values
  // keep their order.
  EXPECT_EQ(g.Cells(0, 1), "C6");
  EXPECT_EQ(g.Cells(0, 1501), "-   Totale");
}

TEST_F(Analisi, ExclusionMarksBelowTheThresholdAndBringsBackHandMarkedRows) {
  Riempi({{"A", 50}, {"B", 3}, {"C", 47}});
  InvertiGraficoAnalisi(g, 3);  // "No" by hand
  // The threshold is compared with the percentage when the flag is true and with the value when it
  // is false. Every mark is set afresh: B at 3 % gets "No", and C goes back to "Si" although it
  // was excluded by hand.
  EscludiRigheAnalisi(g, "5", true, " Escludere ");
  EXPECT_EQ(Colonna(3), (V{"Si", "No", "Si", ""}));
  EXPECT_TRUE(qortest::Domande().empty());
  EscludiRigheAnalisi(g, "48", false, " Escludere ");
  EXPECT_EQ(Colonna(3), (V{"Si", "No", "No", ""}));
  // A cell that is not a number counts as 0, so A falls below the threshold of 1, and the message
  // carries the caption of the group. B with 3 and C with 47 come back.
  g.Cells(1, 1) = "tanti";
  const std::string gruppo = DidascalieEsclusioneAnalisi(false, "Entrate").Gruppo;
  EscludiRigheAnalisi(g, "1", false, gruppo);
  EXPECT_EQ(Colonna(3), (V{"No", "Si", "Si", ""}));
  ASSERT_FALSE(qortest::Domande().empty());
  EXPECT_NE(qortest::Domande().back().find("Dati numerici errati in: " + gruppo), std::string::npos);
}

TEST_F(Analisi, CaptionsAndCellLook) {
  EXPECT_EQ(DidascalieEsclusioneAnalisi(true, "Entrate").Gruppo, " Escludere i risultati con % minore di ... ");
  EXPECT_EQ(DidascalieEsclusioneAnalisi(false, "Uscite").Gruppo, " Escludere i risultati con \"Uscite\" minore di ... ");
  EXPECT_EQ(DidascalieEsclusioneAnalisi(false, "Uscite").Escludi,
            "Esclude i risultati con \"Uscite\" minore di … dall'analisi attuale");
  // A column name is put in quotes, while "il Valore" goes into the sentence as it stands.
  EXPECT_EQ(DidascalieEsclusioneAnalisi(false, "il Valore").Successive,
            "Esclude i risultati con il Valore minore di … anche nele successive analisi");
  EXPECT_EQ(DidascaliaModoGrafico(mgNormale), "");
  EXPECT_EQ(DidascaliaModoGrafico(mgMediaRelativa), "Grafico con media rel.");
  EXPECT_EQ(PuntiPerSerieRaggruppamento("Quindicina"), 24);
  // A grouping that is not by period has no fixed length of series and gives 0.
  EXPECT_EQ(PuntiPerSerieRaggruppamento("Codici"), 0);
  // The look depends on the cell: values are maroon and aligned right, marks are red, and the
  // grid's own colour is replaced by white or by another shade.
  const AspettoCella a = AspettoCellaAnalisi(1, 2, clSilver);
  EXPECT_EQ(a.Carattere, clMaroon);
  EXPECT_TRUE(a.Destra);
  EXPECT_NE(a.Sfondo, clSilver);
  EXPECT_EQ(AspettoCellaAnalisi(0, 1, clSilver).Sfondo, clWhite);
  EXPECT_EQ(AspettoCellaAnalisi(3, 1, clSilver).Carattere, clRed);
}

}  // namespace
