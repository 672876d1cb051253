// The warehouse journal analysis over real journals: key order, measures, periods, filters,
// missing years, a second folder, subtraction, per-year columns and bad input.
#include "statistics/qoStatMag.h"

#include <functional>

#include <gtest/gtest.h>

#include "archive/qoParSys.h"
#include "archive/qoglPnoM.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Grids.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace {

using Righe = std::vector<std::pair<std::string, std::string>>;

// Runs the warehouse analysis end to end: movements are written to real journals in the test
// folder, EseguiAnalisiMagazzino reads them with the parameters in p, and MostraRisultatiMag lays
// the result on the grid g. Esegui joins the last two steps and returns the first two columns for
// comparison. The journal folder, the counters in StatoAnalisiMag and the table in TabellaAnalisi
// are globals, so movements add up within a test and a later run can build on the table left by
// the one before.
class AnalisiMagazzino : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaPnotaMag = dati;
    // With rounding off, the sums reach the grid as written and can be compared with plain
    // numbers.
    OpzioniNumeri.ArrotondamentoAttivo = false;
    p.GiornoDa = 1, p.MeseDa = 1, p.AnnoDa = 2024, p.GiornoA = 31, p.MeseA = 12, p.AnnoA = 2024;
    // Mov writes type 5 unless told otherwise, and those movements pass with these three flags on.
    // Changing the flags can empty the results of the tests that rely on the default.
    p.Tipi = {false, false, false, true, true, true, false, false};
  }
  // The price and the cost are per unit: a quantity of 2 at price 60 and cost 50 is measured as
  // revenue 120 on cost 100.
  static RecMovMag Mov(int g, int m, int a, double qta, double prezzo, const std::string& nome = "ROSSI",
                       const std::string& citta = "ROMA", double costo = 0, int tipo = 5) {
    RecMovMag r;
    r.TipoMov = static_cast<uint16_t>(tipo);
    r.Giorno = static_cast<uint16_t>(g), r.Mese = static_cast<uint16_t>(m), r.Anno = static_cast<uint16_t>(a);
    r.Qta = qta, r.Importo = prezzo, r.Costo = costo;
    r.Nominativo = nome;
    r.Citta = citta;
    return r;
  }
  // ASSERT_TRUE needs a function returning void, which is why writing sits in its own helper. A
  // failed write ends this helper, not the test that called it.
  static void Scrivi(RecMovMag m) { ASSERT_TRUE(ScriviMovimentoMag(m, false)); }
  // Label and value of the grid's rows after an analysis.
  Righe Esegui(int raggruppamento, int misura = maPrezzo) {
    // Grouping and measure are overwritten in p at each call, while dates, filters and the other
    // options stay as the test last set them.
    p.Raggruppamento = raggruppamento;
    p.Misura = misura;
    // A method that returns a value cannot use ASSERT_TRUE, so a refused analysis is recorded as a
    // failure and the grid is still read.
    EXPECT_TRUE(EseguiAnalisiMagazzino(p));
    MostraRisultatiMag(g, NomeRaggruppamentoMag(raggruppamento, false));
    Righe r;
    // Row 0 holds the headings and is skipped. The total and the blank row after it are kept, so
    // the expected lists end with both.
    for (int i = 1; i < g.RowCount; ++i) r.push_back({g.Cells(0, i), g.Cells(1, i)});
    return r;
  }
  // Expected amounts go through the format set in the parameters, so the tests do not depend on
  // how many decimals or which separators it gives.
  static std::string F(double x) { return FormattaNumero(ParametriSys.FormatoImporti, true, x); }
  static std::string I(int x) { return FormattaNumero(1, true, x); }
  ParametriAnalisiMag p;
  TStringGrid g{nullptr};
};

TEST_F(AnalisiMagazzino, KeysInClientOrderAndOtherLabels) {
  Scrivi(Mov(1, 2, 2024, 1, 10, "ROSSI", "MILANO"));
  Scrivi(Mov(1, 2, 2024, 1, 20, "ROSSI SRL", "ROMA"));
  Scrivi(Mov(1, 2, 2024, 1, 40, "BIANCHI", ""));
  // Client order is not plain alphabetical order: ROSSI SRL comes before ROSSI. The total is 40 +
  // 20 + 10 = 70.
  EXPECT_EQ(Esegui(19), (Righe{{"BIANCHI", F(40)}, {"ROSSI SRL", F(20)}, {"ROSSI", F(10)}, {"-   Totale", F(70)}, {"", ""}}));
  // Cities in the order of the first client met; a blank city is "- ALTRO".
  EXPECT_EQ(Esegui(1), (Righe{{"- ALTRO", F(40)}, {"ROMA", F(20)}, {"MILANO", F(10)}, {"-   Totale", F(70)}, {"", ""}}));
  RecMovMag a = Mov(1, 2, 2024, 1, 5);
  a.CodArt = "ABC";
  Scrivi(a);
  const Righe r = Esegui(20);
  EXPECT_EQ(r[0].first, "- ALTRO - ???");
  EXPECT_EQ(r[1].first, "ABC - ???");
}

TEST_F(AnalisiMagazzino, MeasuresMarkupClientsAndZeroMovements) {
  Scrivi(Mov(5, 1, 2024, 2, 60, "ROSSI", "ROMA", 50));
  Scrivi(Mov(5, 2, 2024, 1, 10, "ROSSI", "ROMA", 0));
  Scrivi(Mov(6, 2, 2024, 0, 0, "VERDI", "ROMA", 0));  // nothing to measure
  Scrivi(Mov(7, 3, 2024, 1, 10, "VERDI", "ROMA", 0));
  // Revenue 120 on cost 100: 20; no cost: 0 (blank); the total on all the costs.
  const Righe r = Esegui(7, maRicarico);
  const int perc = ParametriSys.FormatoPercentualiNeg;
  EXPECT_EQ(r[0], (std::pair<std::string, std::string>{"Gen.2024", FormattaNumero(perc, true, 20)}));
  EXPECT_EQ(r[1].second, "");
  // The total is worked out from the sums, not from the monthly percentages: revenue 120 + 10 + 10
  // = 140 on cost 100 gives 40. It sits in row 3 because the list stops at March, the last month
  // with data, although the period runs to December.
  EXPECT_EQ(r[3], (std::pair<std::string, std::string>{"-   Ricarico medio", FormattaNumero(perc, true, 40)}));
  // For the markup measure, column 2 stays blank in the heading as well as in the rows.
  EXPECT_EQ(g.Cells(2, 0), "");
  EXPECT_EQ(g.Cells(2, 1), "");
  // The movement with zero quantity and price is still counted among the four read, though it adds
  // nothing to the measures.
  EXPECT_EQ(StatoAnalisiMag.Movimenti, 4);
  EXPECT_EQ(StatoAnalisiMag.Clienti, 2);
  // A client counts once, in the month of its first movement read.
  EXPECT_EQ(Esegui(7, maClienti), (Righe{{"Gen.2024", I(1)}, {"", ""}, {"Mar.2024", I(1)}, {"-   Totale", I(2)}, {"", ""}}));
  // February holds two movements but one sale, since the one with nothing to measure is not
  // counted. For the same reason VERDI appears as a client in March and not in February.
  EXPECT_EQ(Esegui(7, maVendite)[1].second, I(1));
}

TEST_F(AnalisiMagazzino, Periods) {
  // Two movements lie on the limits of the period and two a day outside them. The amounts 1, 2, 4
  // and 8 give a different sum for every combination, so a wrong limit shows in the figure.
  Scrivi(Mov(14, 3, 2023, 1, 1));
  Scrivi(Mov(15, 3, 2023, 1, 2));
  Scrivi(Mov(10, 2, 2024, 1, 4));
  Scrivi(Mov(11, 2, 2024, 1, 8));
  p.GiornoDa = 15, p.MeseDa = 3, p.AnnoDa = 2023, p.GiornoA = 10, p.MeseA = 2, p.AnnoA = 2024;
  const Righe r = Esegui(7);
  EXPECT_EQ(r[0], (std::pair<std::string, std::string>{"Mar.2023", F(2)}));
  // Rows follow the months without gaps: March 2023 is row 0, December row 9 and February 2024 row
  // 11. Both the first and the last day are included, so 2 and 4 remain.
  EXPECT_EQ(r[11], (std::pair<std::string, std::string>{"Feb.2024", F(4)}));
  EXPECT_EQ(r[1], (std::pair<std::string, std::string>{"", ""}));
  // Grid row 2 is April 2023, a month without movements: its label is blank but column 3 still
  // reads "No".
  EXPECT_EQ(g.Cells(3, 2), "No");
  // Summers of each year; a window across the new year keeps nothing.
  for (int a = 2020; a <= 2023; ++a) {
    // Days just outside the summer carry 100 and the first and last days inside carry 1000, so a
    // correct year gives 1000 + 1000 = 2000. The movements of March 2023 written earlier fall
    // outside the window too.
    Scrivi(Mov(31, 5, a, 1, 100));
    Scrivi(Mov(1, 6, a, 1, 1000));
    Scrivi(Mov(31, 8, a, 1, 1000));
    Scrivi(Mov(1, 9, a, 1, 100));
  }
  p.GiornoDa = 1, p.MeseDa = 1, p.AnnoDa = 2020, p.GiornoA = 31, p.MeseA = 12, p.AnnoA = 2023;
  p.Selezione.PerAnno = true;
  p.Selezione.GiornoPer1 = 1, p.Selezione.MesePer1 = 6, p.Selezione.GiornoPer2 = 31, p.Selezione.MesePer2 = 8;
  EXPECT_EQ(Esegui(10), (Righe{{"2020", F(2000)}, {"2021", F(2000)}, {"2022", F(2000)}, {"2023", F(2000)},
                               {"-   Totale", F(8000)}, {"", ""}}));
  p.Selezione.GiornoPer1 = 1, p.Selezione.MesePer1 = 12, p.Selezione.GiornoPer2 = 31, p.Selezione.MesePer2 = 1;
  Esegui(10);
  EXPECT_EQ(StatoAnalisiMag.Lista.size(), 0u);
}

TEST_F(AnalisiMagazzino, MovementBeforeTheStartFallsOutOfTheTableOnce) {
  Scrivi(Mov(2, 2, 2020, 1, 1));
  Scrivi(Mov(3, 2, 2020, 1, 1));
  Scrivi(Mov(20, 6, 2020, 1, 5));
  // The table starts at June 2020, so the two February movements have no row to go to. The yearly
  // window covers the whole year and lets them through the date filter, which is how they get as
  // far as the table.
  p.GiornoDa = 15, p.MeseDa = 6, p.AnnoDa = 2020, p.GiornoA = 31, p.MeseA = 12, p.AnnoA = 2020;
  p.Selezione.PerAnno = true;
  p.Selezione.GiornoPer1 = 1, p.Selezione.MesePer1 = 1, p.Selezione.GiornoPer2 = 31, p.Selezione.MesePer2 = 12;
  const Righe r = Esegui(7);
  EXPECT_EQ(r[0], (std::pair<std::string, std::string>{"Giu.2020", F(5)}));
  const std::vector<std::string> d = qortest::Domande();
  // Two movements fall outside but one message is expected. The assertion also stops the test
  // before d[0] is read from an empty list.
  ASSERT_EQ(d.size(), 1u);
  EXPECT_NE(d[0].find("Dato fuori intervallo"), std::string::npos);
}

TEST_F(AnalisiMagazzino, FiltersAndCategories) {
  // The four movements carry 1, 2, 4 and 8, so the May total tells which were kept: 9, for
  // instance, can come just from ROSSI (1) and NERI (8). One client name is blank and one movement
  // has no product category.
  RecMovMag a = Mov(1, 5, 2024, 1, 1, "ROSSI");
  a.CodProd1 = 12;
  RecMovMag b = Mov(1, 5, 2024, 1, 2, "BIANCHI");
  b.CodProd1 = 123;
  RecMovMag c = Mov(1, 5, 2024, 1, 4, "");
  c.CodProd1 = 5;
  RecMovMag d = Mov(1, 5, 2024, 1, 8, "NERI");
  for (const RecMovMag& m : {a, b, c, d}) Scrivi(m);
  struct Caso {
    const char* nome;
    std::function<void(ParametriFatturato&)> imposta;
    double maggio;
  };
  const Caso casi[] = {
      {"tutti", [](ParametriFatturato&) {}, 15},
      {"vuoto e contenuto", [](ParametriFatturato& s) { s.Filtri[ffNome] = {true, ""}; }, 0},
      {"vuoto senza opzioni",
       [](ParametriFatturato& s) {
         // With Contenuto on, as in a fresh selection, an active filter with empty text keeps
         // nothing. Turned off, the empty text matches the movement with the blank client name,
         // hence 4.
         s.Filtri[ffNome] = {true, ""};
         s.Contenuto = false;
       },
       4},
      {"parziale e contenuto",
       [](ParametriFatturato& s) {
         s.Filtri[ffNome] = {true, "ROS"};
         s.Parziale = true;
       },
       1},
      {"ric. lista",
       [](ParametriFatturato& s) {
         // The text is taken as a list of names, so NERI and ROSSI both pass: 8 + 1 = 9. Contenuto
         // is switched off first.
         s.Filtri[ffNome] = {true, "NERI ROSSI"};
         s.Contenuto = false;
         s.RicLista = true;
       },
       9},
      {"diverso",
       [](ParametriFatturato& s) {
         // Diverso turns the match round: everything but ROSSI remains, 2 + 4 + 8 = 14, the blank
         // name included.
         s.Filtri[ffNome] = {true, "ROSSI"};
         s.Diverso = true;
       },
       14},
      {"una sola 12", [](ParametriFatturato& s) { s.Categorie[gcArticoloA] = {1, 12, "", false}; }, 1},
      {"una sola 12 diverso", [](ParametriFatturato& s) { s.Categorie[gcArticoloA] = {1, 12, "", true}; }, 14},
      {"lista 105", [](ParametriFatturato& s) { s.Categorie[gcArticoloA] = {2, 0, "105", false}; }, 0},
      {"lista 5 12", [](ParametriFatturato& s) { s.Categorie[gcArticoloA] = {2, 0, "05 12", false}; }, 5},
      {"lista diverso", [](ParametriFatturato& s) { s.Categorie[gcArticoloA] = {2, 0, "05 12", true}; }, 10},
  };
  // Category codes are compared whole: 12 does not take 123, and the list "105" takes neither 5
  // nor 12. The list "05 12" keeps 4 + 1 = 5, leading zero ignored, and its reverse keeps 2 + 8 =
  // 10, with the movement that has no category.
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    // A fresh selection for each case keeps the options of one from leaking into the next.
    p.Selezione = {};
    k.imposta(p.Selezione);
    const Righe r = Esegui(4);
    // If no row is labelled Maggio, v stays empty and has to equal the formatted zero of the cases
    // that keep nothing.
    std::string v;
    for (const auto& [e, val] : r)
      if (e == "Maggio") v = val;
    EXPECT_EQ(v, F(k.maggio));
  }
}

TEST_F(AnalisiMagazzino, MissingYearSecondFolderAndSubtraction) {
  Scrivi(Mov(1, 1, 2024, 1, 10, "ROSSI"));
  // No journal exists for 2023: the analysis tells it once, goes on with 2024 and still succeeds.
  p.AnnoDa = 2023;
  EXPECT_EQ(Esegui(10), (Righe{{"2024", F(10)}, {"-   Totale", F(10)}, {"", ""}}));
  std::vector<std::string> d = qortest::Domande();
  ASSERT_EQ(d.size(), 1u);
  EXPECT_NE(d[0].find("File Prima Nota anno 2023 non trovato"), std::string::npos);
  // A second folder adds its movements; the counters are those of that folder.
  const std::string seconda = dati + "altra/";
  ForceDirectories(seconda);
  // Movements are written to the current journal folder, so it is switched for two writes and then
  // put back before the analysis.
  Cartelle.CartellaPnotaMag = seconda;
  Scrivi(Mov(1, 1, 2024, 1, 5, "ROSSI"));
  Scrivi(Mov(1, 1, 2024, 1, 7, "VERDI"));
  Cartelle.CartellaPnotaMag = dati;
  p.AnnoDa = 2024;
  p.SecondaCartella = seconda;
  // ROSSI is found in both folders and adds up to 10 + 5 = 15, while VERDI comes from the second
  // alone.
  EXPECT_EQ(Esegui(19), (Righe{{"ROSSI", F(15)}, {"VERDI", F(7)}, {"-   Totale", F(22)}, {"", ""}}));
  EXPECT_EQ(StatoAnalisiMag.Movimenti, 2);
  // The second folder names two clients, but ROSSI was already met in the first, so VERDI is the
  // one counted.
  EXPECT_EQ(StatoAnalisiMag.Clienti, 1);
  // Reading a second folder must leave the global journal folder as it was, or later writes would
  // go to the wrong place.
  EXPECT_EQ(Cartelle.CartellaPnotaMag, dati);
  // "Sottrai": the same analysis taken away leaves the differences.
  p.SecondaCartella.clear();
  p.Sottrai = true;
  // Subtraction works on the table left by the previous run, so the order of the two calls
  // matters: 15 - 10 = 5 for ROSSI, and VERDI keeps 7 because the first folder has nothing for it.
  EXPECT_EQ(Esegui(19), (Righe{{"ROSSI", F(5)}, {"VERDI", F(7)}, {"-   Totale", F(12)}, {"", ""}}));
}

TEST_F(AnalisiMagazzino, SplitByYear) {
  Scrivi(Mov(1, 1, 2022, 1, 10, "ROSSI"));
  Scrivi(Mov(1, 1, 2024, 1, 20, "ROSSI"));
  Scrivi(Mov(1, 1, 2024, 1, 5, "VERDI"));
  p.AnnoDa = 2022;
  p.DivisiPerAnno = true;
  Esegui(19);
  // Five ordinary columns plus one for each year from 2022 to 2024 make eight. The year 2023 has
  // no movements but keeps its column, which stays blank.
  ASSERT_EQ(g.ColCount, 8);
  EXPECT_EQ(g.Cells(5, 0), "2022");
  EXPECT_EQ(g.Cells(7, 0), "2024");
  EXPECT_EQ(g.Cells(5, 1), F(10));
  EXPECT_EQ(g.Cells(6, 1), "");
  EXPECT_EQ(g.Cells(7, 1), F(20));
  EXPECT_EQ(g.Cells(7, 2), F(5));
  // Two clients, plus the heading, the total and the blank last row.
  EXPECT_EQ(g.RowCount, 2 + 3);
  // Columns by their longest text, at least 4 % of the width each.
  g.Width = 800;
  AdattaColonneAnalisiMag(g, 800);
  const int w = g.ClientWidth();
  EXPECT_GT(g.ColWidths(0), g.ColWidths(4));
  EXPECT_GE(g.ColWidths(4), static_cast<int>(w * 0.04));
  // Not for a period grouping.
  Esegui(10);
  // DivisiPerAnno is still set here, yet grouping by year brings the grid back to its five
  // columns.
  EXPECT_EQ(g.ColCount, 5);
}

TEST_F(AnalisiMagazzino, BadInputLeavesTablesAndGrid) {
  Scrivi(Mov(1, 1, 2024, 1, 10, "ROSSI"));
  const Righe prima = Esegui(19);
  struct Caso {
    const char* nome;
    std::function<void(ParametriAnalisiMag&)> imposta;
    const char* messaggio;
  };
  const Caso casi[] = {
      {"date rovesciate", [](ParametriAnalisiMag& q) { q.AnnoDa = 2025; }, "Intervallo errato"},
      {"oltre cento anni",
       [](ParametriAnalisiMag& q) {
         q.AnnoDa = 1900;
         // A span of more than a hundred years asks for confirmation first. The answer is prepared
         // as yes, and the analysis is refused all the same.
         qortest::Rispondi(true);
       },
       "data errata"},
      {"lista con lettere", [](ParametriAnalisiMag& q) { q.Selezione.Categorie[gcClienteA] = {2, 0, "1a", false}; }, "1a"},
      {"cartella senza giornali", [this](ParametriAnalisiMag& q) { q.SecondaCartella = dati + "vuota/"; }, "vuota"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // Each case changes a copy, so p stays valid for the following ones.
    ParametriAnalisiMag q = p;
    q.Raggruppamento = 19;
    c.imposta(q);
    // Messages pile up over the whole test, so the count before the call shows that this case
    // added one, and the last is the one examined.
    const size_t n = qortest::Domande().size();
    EXPECT_FALSE(EseguiAnalisiMagazzino(q));
    const std::vector<std::string> d = qortest::Domande();
    ASSERT_GT(d.size(), n);
    EXPECT_NE(d.back().find(c.messaggio), std::string::npos);
    // A refused analysis must not touch the table: the entry of the first, valid run is still
    // there, in position 1.
    EXPECT_EQ(TabellaAnalisi.Voci[1].Etichetta, "ROSSI");
    EXPECT_DOUBLE_EQ(TabellaAnalisi.Voci[1].Valore, 10);
  }
}

}  // namespace
