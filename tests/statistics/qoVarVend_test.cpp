// The variation of sales read from real warehouse journals: kinds, per-year period, filters,
// categories, measures (clients counted once), markup, a missing year, bad category lists.
#include "statistics/qoVarVend.h"

#include <gtest/gtest.h>

#include "archive/qoglPnoM.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "statistics/qoVariaz.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace {

// The tests write movements into journals in the test data folder, run
// EseguiLetturaVariazioneVendite with the parameters in p, and check the cells of the global
// TabelleVariazione. SetUp must point the journal folder at dati before the first movement is
// written. A successful reading replaces the table instead of adding to it, so one test can run
// several readings over the same journals. Settings put in p by one run stay for the next unless
// the test resets them.
class VariazioneVendite : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaPnotaMag = dati;
    p.AnnoDa = 2009, p.AnnoA = 2011;
    // The position in Tipi is the kind of movement it admits: here 3, 4 and 5 are on, so a
    // movement of kind 0 is left out.
    p.Tipi = {false, false, false, true, true, true, false, false};
  }
  static RecMovMag Mov(int tipo, int g, int m, int a, double qta, double prezzo, const std::string& nome = "ROSSI",
                       double costo = 0) {
    RecMovMag r;
    r.TipoMov = static_cast<uint16_t>(tipo);
    r.Giorno = static_cast<uint16_t>(g), r.Mese = static_cast<uint16_t>(m), r.Anno = static_cast<uint16_t>(a);
    r.Qta = qta, r.Importo = prezzo, r.Costo = costo;
    r.Nominativo = nome;
    r.Citta = "ROMA";
    return r;
  }
  // ASSERT_TRUE leaves only this helper when it fails, so the calling test goes on and may then
  // also fail on its cells.
  static void Scrivi(RecMovMag m) { ASSERT_TRUE(ScriviMovimentoMag(m, false)); }
  // The row is counted from a fixed 2009, so AnnoDa must stay 2009 for the cell to be the right
  // one: Cella(2010, 3) reads Valori[1][2].
  static double Cella(int anno, int mese) { return TabelleVariazione.Valori[anno - 2009][mese - 1]; }
  ParametriVariazioneVend p;
};

TEST_F(VariazioneVendite, KindsOfMovementCount) {
  struct Caso {
    std::array<bool, 8> tipi;
    double marzo;
  };
  // The amount tells the kind: 3, 4, 5, 8 and 0 give 40, 50, 60, 90 and 10, so each expected sum
  // shows which kinds were taken.
  for (int t : {3, 4, 5, 8, 0}) Scrivi(Mov(t, 1, 3, 2010, 1, 10 * (t + 1)));
  const Caso casi[] = {
      {{false, false, false, true, true, true, false, false}, 40 + 50 + 60 + 90},  // sales and kind 8
      {{false, false, false, false, false, true, false, false}, 60 + 90},          // "al dettaglio" alone
      {{true, false, false, false, false, false, false, false}, 10 + 90},          // a purchase box
  };
  for (const Caso& c : casi) {
    p.Tipi = c.tipi;
    ASSERT_TRUE(EseguiLetturaVariazioneVendite(p));
    EXPECT_DOUBLE_EQ(Cella(2010, 3), c.marzo);
  }
}

TEST_F(VariazioneVendite, PerYearPeriod) {
  for (int a = 2009; a <= 2011; ++a) {
    // The amounts are powers of two, so a sum tells which days were kept. The 14th of March and
    // the 11th of April lie one day outside the window set below, the 15th and the 10th on its
    // ends.
    Scrivi(Mov(5, 14, 3, a, 1, 1));
    Scrivi(Mov(5, 15, 3, a, 1, 2));
    Scrivi(Mov(5, 10, 4, a, 1, 4));
    Scrivi(Mov(5, 11, 4, a, 1, 8));
    Scrivi(Mov(5, 20, 12, a, 1, 16));
  }
  p.Selezione.PerAnno = true;
  p.Selezione.GiornoPer1 = 15, p.Selezione.MesePer1 = 3, p.Selezione.GiornoPer2 = 10, p.Selezione.MesePer2 = 4;
  ASSERT_TRUE(EseguiLetturaVariazioneVendite(p));
  for (int a = 2009; a <= 2011; ++a) {
    // Both end days belong to the period: March keeps 2 and not 3, April keeps 4 and not 12, in
    // all three years.
    EXPECT_DOUBLE_EQ(Cella(a, 3), 2);
    EXPECT_DOUBLE_EQ(Cella(a, 4), 4);
    EXPECT_DOUBLE_EQ(Cella(a, 12), 0);
  }
  // A period whose start falls after its end keeps nothing.
  p.Selezione.GiornoPer1 = 1, p.Selezione.MesePer1 = 11, p.Selezione.GiornoPer2 = 28, p.Selezione.MesePer2 = 2;
  ASSERT_TRUE(EseguiLetturaVariazioneVendite(p));
  EXPECT_EQ(StatoVariazioneVend.Usati, 0);
  // Movements rejected by the period still count as examined: five in each of three years make 15.
  EXPECT_EQ(StatoVariazioneVend.Esaminati, 15);
}

TEST_F(VariazioneVendite, MeasuresAndClientsCountedOncePerYear) {
  // Quantity 2 at price 60 and cost 50 gives sales of 120, costs of 100 and a profit of 20: price
  // and cost are per unit.
  Scrivi(Mov(4, 1, 2, 2010, 2, 60, "Rossi", 50));
  Scrivi(Mov(4, 3, 3, 2010, 1, 10, "ROSSI ", 0));  // the same client again
  Scrivi(Mov(4, 4, 3, 2010, 1, 10, "VERDI", 10));
  Scrivi(Mov(4, 5, 1, 2011, 1, 10, "ROSSI", 5));  // a new year counts it again
  struct Caso {
    int misura;
    double feb, mar;
  };
  // In March 2010 the profit is 20 - 10 = 10. There are two sales but one client counted, because
  // "ROSSI " differs from February's "Rossi" only in case and a trailing space.
  const Caso casi[] = {
      {mvQuantita, 2, 2}, {mvPrezzo, 120, 20}, {mvCosto, 100, 10}, {mvUtile, 20, 10}, {mvClienti, 1, 1}, {mvVendite, 1, 2},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.misura);
    p.Misura = c.misura;
    ASSERT_TRUE(EseguiLetturaVariazioneVendite(p));
    EXPECT_DOUBLE_EQ(Cella(2010, 2), c.feb);
    EXPECT_DOUBLE_EQ(Cella(2010, 3), c.mar);
  }
  p.Misura = mvClienti;
  ASSERT_TRUE(EseguiLetturaVariazioneVendite(p));
  EXPECT_DOUBLE_EQ(Cella(2011, 1), 1);
  std::string etichetta, conteggi;
  PiedeVariazioneVend(etichetta, conteggi);
  EXPECT_EQ(etichetta, "Reg. di P.N. analizzate:");
  // No filter is set, so all four movements pass and both figures are 4.
  EXPECT_EQ(conteggi, "4/4");
  // The markup keeps the costs beside the sales.
  p.Misura = mvRicarico;
  ASSERT_TRUE(EseguiLetturaVariazioneVendite(p));
  EXPECT_DOUBLE_EQ(TabelleVariazione.Valori[1][1], 120);
  EXPECT_DOUBLE_EQ(TabelleVariazione.Costi[1][1], 100);
}

TEST_F(VariazioneVendite, TextAndCategoryFilters) {
  // The three amounts 1, 2 and 4 make each expected total name its records: 5 is a and c, 6 is b
  // and c.
  RecMovMag a = Mov(5, 1, 5, 2010, 1, 1, "ROSSI SRL");
  a.CodProd1 = 5;
  a.CodCli1 = 12;
  RecMovMag b = Mov(5, 1, 5, 2010, 1, 2, "BIANCHI");
  // 51 and, below, 123 begin with the digits of 5 and 12, so they would slip in if codes were
  // compared as the start of a text instead of as numbers.
  b.CodProd1 = 51;
  b.CodCli1 = 123;
  b.NuovoCli = 1;
  // The empty name shows how an empty filter text is treated under the various ways of matching.
  RecMovMag c = Mov(5, 1, 5, 2010, 1, 4, "");
  c.CodProd1 = 12;
  for (const RecMovMag& m : {a, b, c}) Scrivi(m);
  struct Caso {
    const char* nome;
    std::function<void(ParametriFatturato&)> imposta;
    double maggio;
  };
  const Caso casi[] = {
      {"contenuto", [](ParametriFatturato& s) { s.Filtri[ffNome] = {true, "ROSSI"}; }, 1},
      {"vuoto e contenuto", [](ParametriFatturato& s) { s.Filtri[ffNome] = {true, ""}; }, 0},
      {"vuoto e ric. lista",
       [](ParametriFatturato& s) {
         s.Filtri[ffNome] = {true, ""};
         s.Contenuto = false;
         s.RicLista = true;
       },
       0},
      {"ric. lista",
       [](ParametriFatturato& s) {
         // Here the search runs the other way: the record's name is looked for among the words of
         // the filter. BIANCHI is there, while ROSSI SRL and the empty name are not.
         s.Filtri[ffNome] = {true, "VERDI BIANCHI NERI"};
         s.Contenuto = false;
         s.RicLista = true;
       },
       2},
      {"vuoto senza opzioni",
       [](ParametriFatturato& s) {
         // With no way of matching switched on the name must equal the text, so the empty filter
         // keeps just the record without a name, worth 4.
         s.Filtri[ffNome] = {true, ""};
         s.Contenuto = false;
       },
       4},
      {"parziale",
       [](ParametriFatturato& s) {
         s.Filtri[ffNome] = {true, "BIA"};
         s.Parziale = true;
         // Contenuto is on by default and would find "BIA" too, so it is switched off to leave the
         // match to Parziale.
         s.Contenuto = false;
       },
       2},
      {"diverso",
       [](ParametriFatturato& s) {
         s.Filtri[ffNome] = {true, "ROSSI"};
         // Diverso turns the match round: everything but ROSSI SRL is kept, the empty name
         // included, so 2 + 4 = 6.
         s.Diverso = true;
       },
       6},
      {"lista 05 12", [](ParametriFatturato& s) { s.Categorie[gcArticoloA] = {2, 0, "05 12", false}; }, 5},
      {"una sola 12", [](ParametriFatturato& s) { s.Categorie[gcClienteA] = {1, 12, "", false}; }, 1},
      {"una sola 12 diverso", [](ParametriFatturato& s) { s.Categorie[gcClienteA] = {1, 12, "", true}; }, 6},
      {"nuovi", [](ParametriFatturato& s) { s.TipoClienti = 'N'; }, 2},
      {"abituali", [](ParametriFatturato& s) { s.TipoClienti = 'A'; }, 5},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    // Start from the defaults, or the filter of the case before would still apply.
    p.Selezione = {};
    k.imposta(p.Selezione);
    ASSERT_TRUE(EseguiLetturaVariazioneVendite(p));
    EXPECT_DOUBLE_EQ(Cella(2010, 5), k.maggio);
  }
}

TEST_F(VariazioneVendite, BadInputLeavesTheTablesAndAMissingYearIsToldOnce) {
  Scrivi(Mov(5, 1, 5, 2010, 1, 7));
  Scrivi(Mov(5, 1, 5, 2011, 1, 9));
  ASSERT_TRUE(EseguiLetturaVariazioneVendite(p));
  std::vector<std::string> d = qortest::Domande();
  ASSERT_EQ(d.size(), 1u);
  EXPECT_NE(d[0].find("File Prima Nota anno 2009 non trovato"), std::string::npos);
  EXPECT_DOUBLE_EQ(Cella(2010, 5), 7);
  EXPECT_DOUBLE_EQ(Cella(2011, 5), 9);
  // A category list holding letters, and years the wrong way round: a message, the tables as they were.
  ParametriVariazioneVend q = p;
  q.Selezione.Categorie[gcArticoloA] = {2, 0, "5,a", false};
  EXPECT_FALSE(EseguiLetturaVariazioneVendite(q));
  // Going back to p restores a valid category list, so the years are the only thing wrong in the
  // second attempt.
  q = p;
  q.AnnoDa = 2012;
  EXPECT_FALSE(EseguiLetturaVariazioneVendite(q));
  d = qortest::Domande();
  // Domande still holds the missing-year message from the first run, so the two refusals are the
  // second and third entries.
  ASSERT_EQ(d.size(), 3u);
  EXPECT_NE(d[1].find("5,a"), std::string::npos);
  EXPECT_NE(d[2].find("Intervallo errato"), std::string::npos);
  EXPECT_DOUBLE_EQ(Cella(2010, 5), 7);
}

TEST_F(VariazioneVendite, LireConversionAndDivision) {
  Scrivi(Mov(5, 1, 6, 2010, 10, 1936.27));
  Scrivi(Mov(5, 1, 6, 2010, 1, 100));
  p.Selezione.Lire = true;
  p.Selezione.Divisore = 1000;
  ASSERT_TRUE(EseguiLetturaVariazioneVendite(p));
  // Ten pieces at 1936.27 come back as 10 and the single 100 stays 100, hence 110. With Dividi
  // off, the 1000 does not scale the total.
  EXPECT_NEAR(Cella(2010, 6), 110, 1e-9);
  p.Selezione.Lire = false;
  p.Selezione.Dividi = true;
  p.Selezione.Divisore = 2;
  ASSERT_TRUE(EseguiLetturaVariazioneVendite(p));
  // With Lire off nothing is converted, and Dividi halves the sum: 19462.70 / 2 = 9731.35.
  EXPECT_NEAR(Cella(2010, 6), (19362.7 + 100) / 2, 1e-9);
}

}  // namespace
