// The batch's work on one loaded statement, on lists in memory: selection by dates, side,
// description and series with the carried balance, deletion marks, open items and the balance
// filter.
#include "receivables/qoEstConSel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/qoParSys.h"
#include "archive/qoglEstC.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "platform/os/Clock.h"
#include "support/TestEnv.h"

namespace qoEstConSel_test {

// The year is not given, as Lista puts each movement in 2026. The last three fields describe the
// document a movement refers to and can be left out: number 0 and an empty text mean no reference.
struct Mov {
  int g, m;
  std::string descr;
  double dare, avere;
  int32_t num = 0;
  int serie = 0;
  std::string doc = "";
};

// No window or file takes part here. The functions under test read the global list and change it
// in place, so each case fills it with Lista, makes one call and compares what Righe finds left.
class EstConSelTest : public qortest::QorTest {
 protected:
  void SetUp() override {
    QorTest::SetUp();
    SetClock(EncodeDate(2026, 5, 4) + EncodeTime(9, 0, 0, 0));
    AggiornaDataOggi();
    ParametriSys.SaldoAvereMenoDareOk = true;
  }
  // Replaces the whole list. It must run before each case, because the previous call has already
  // removed or altered movements.
  static void Lista(const std::vector<Mov>& v) {
    LiberaEC();
    int32_t p = 0;
    for (const Mov& x : v) {
      RecMovEstC m;
      m.Giorno = static_cast<uint16_t>(x.g), m.Mese = static_cast<uint16_t>(x.m), m.Anno = 2026;
      m.Descrizione = x.descr;
      m.Dare = x.dare, m.Avere = x.avere;
      m.NumDoc = x.num;
      // Without a document number the document year stays 0 too, so such a movement carries no
      // half-filled reference.
      m.AnnoDoc = x.num ? 2026 : 0;
      m.SerieDoc = static_cast<uint8_t>(x.serie);
      // The document's text travels in this field, and open items can be matched on it when there
      // is no number.
      m.Operazione = x.doc;
      m.Progressivo = ++p;
      StatoEstC.ListaEC.push_back(m);
    }
  }
  static std::vector<std::string> Righe() {
    std::vector<std::string> v;
    for (const RecMovEstC& m : StatoEstC.ListaEC)
      v.push_back(FormattaData(m.Giorno, m.Mese, m.Anno) + " " + m.Descrizione + " " + FormattaNumero(12, true, m.Dare) +
                  "/" + FormattaNumero(12, true, m.Avere));
    return v;
  }
};

// Despite the name it spans three months. Before 1 March there are 100 in Dare and 30 in Avere; up
// to 31 March the totals are 160 and 54. The expected carried lines come from these sums.
const std::vector<Mov> kMarzo = {{10, 2, "Febbraio", 100, 0}, {15, 2, "Incasso feb", 0, 30},
                                 {5, 3, "Fattura", 50, 0},    {20, 3, "Incasso", 0, 20},
                                 {25, 3, "Misto", 10, 4},     {10, 4, "Aprile", 70, 0}};

TEST_F(EstConSelTest, SelectionForPrinting) {
  struct Caso {
    const char* nome;
    RecSceltaEC s;
    std::vector<std::string> righe;
  };
  // Left at its defaults, a selection keeps the whole statement.
  RecSceltaEC tutto;
  RecSceltaEC marzo;
  marzo.Periodo = RecSceltaEC::kDaData;
  marzo.DaG = 1, marzo.DaM = 3, marzo.DaA = 2026, marzo.AG = 31, marzo.AM = 3, marzo.AA = 2026;
  marzo.RiportaSaldo = true;
  // Each selection is copied from the one before and changes little, so the March period set above
  // still holds for the side and description cases.
  RecSceltaEC dare = marzo;
  dare.RiportaSaldo = false;
  dare.Lato = RecSceltaEC::kInDare;
  RecSceltaEC descr = dare;
  descr.Lato = RecSceltaEC::kConDescr;
  RecSceltaEC cerca = descr;
  // The search ignores case, as "incasso" finds "Incasso". "Incasso feb" contains it too but falls
  // outside the period.
  cerca.Testo = "incasso";
  RecSceltaEC serie;
  serie.SerieDisponibili = true;
  serie.TutteSerie = false;
  // Position 0 stands for series 0: that one is kept and a movement of series 2 is dropped.
  serie.Serie = {true, false, false, false, false, false};
  // The carried line is dated on the first day of the period and keeps both sides, 100,00/30,00,
  // rather than their difference. Selecting Dare strips the Avere from the mixed movement, leaving
  // 10,00. Selecting by description with no text given matches nothing.
  const Caso casi[] = {
      {"intero, tutti", tutto,
       {"10/02/2026 Febbraio 100,00/", "15/02/2026 Incasso feb /30,00", "05/03/2026 Fattura 50,00/",
        "20/03/2026 Incasso /20,00", "25/03/2026 Misto 10,00/4,00", "10/04/2026 Aprile 70,00/"}},
      {"da data con riporto", marzo,
       {"01/03/2026 Saldo precedente 100,00/30,00", "05/03/2026 Fattura 50,00/", "20/03/2026 Incasso /20,00",
        "25/03/2026 Misto 10,00/4,00"}},
      {"in Dare", dare, {"05/03/2026 Fattura 50,00/", "25/03/2026 Misto 10,00/"}},
      {"con descr. vuota", descr, {}},
      {"con descr.", cerca, {"20/03/2026 Incasso /20,00"}},
      {"serie non scelte", serie, {"10/02/2026 Febbraio 100,00/", "10/04/2026 Aprile 70,00/"}},
  };
  for (const Caso& c : casi) {
    Lista(kMarzo);
    // For the series case alone, the movements between the first and the last are moved to series
    // 2, so two of the six remain.
    if (std::string(c.nome) == "serie non scelte")
      for (auto it = std::next(StatoEstC.ListaEC.begin()); it != std::prev(StatoEstC.ListaEC.end()); ++it) it->SerieDoc = 2;
    // With operation 1 the chosen movements are the ones that stay; the deleting operation in the
    // next test removes them instead.
    SelezionaMovimentiEC(c.s, 1);
    EXPECT_EQ(Righe(), c.righe) << c.nome;
  }
}

TEST_F(EstConSelTest, SelectionForDeleting) {
  RecSceltaEC s;
  s.Periodo = RecSceltaEC::kFino;
  s.FinoG = 31, s.FinoM = 3, s.FinoA = 2026;
  // A start date is filled in as well, but the carried line must still take the final date,
  // 31/03/2026.
  s.DaG = 1, s.DaM = 1, s.DaA = 2026;
  struct Caso {
    const char* nome;
    int lato;
    bool riporta;
    std::string testo;
    std::vector<std::string> righe;
    int rimossi;
  };
  // The last figure counts movements emptied, not amounts taken. With "in avere" three amounts go,
  // 30 + 20 + 4 = 54, but the mixed movement still has its Dare, so 2 are counted. With both sides
  // chosen, the five movements up to the date go and April stays.
  const Caso casi[] = {
      {"tutte con riporto", RecSceltaEC::kTutti, true, "",
       {"31/03/2026 Saldo precedente 160,00/54,00", "10/04/2026 Aprile 70,00/"}, 5},
      {"con descr. vuota: nessuna", RecSceltaEC::kConDescr, false, "", kMarzo.empty() ? std::vector<std::string>{} :
       std::vector<std::string>{"10/02/2026 Febbraio 100,00/", "15/02/2026 Incasso feb /30,00",
                                "05/03/2026 Fattura 50,00/", "20/03/2026 Incasso /20,00", "25/03/2026 Misto 10,00/4,00",
                                "10/04/2026 Aprile 70,00/"}, 0},
      // Only the Avere goes, and nothing is emptied but the payments: the mixed movement keeps its
      // Dare and the carried line, where the first emptied movement was, holds every Avere taken.
      // A deletion up to a date carries on that date.
      {"in avere con riporto", RecSceltaEC::kInAvere, true, "",
       {"10/02/2026 Febbraio 100,00/", "31/03/2026 Saldo precedente /54,00", "05/03/2026 Fattura 50,00/",
        "25/03/2026 Misto 10,00/", "10/04/2026 Aprile 70,00/"}, 2},
  };
  for (const Caso& c : casi) {
    Lista(kMarzo);
    s.Lato = static_cast<decltype(s.Lato)>(c.lato);
    s.RiportaSaldo = c.riporta;
    s.Testo = c.testo;
    // The counter is global, so it is cleared to keep one case's count out of the next.
    StatoSelezioneEC.Rimossi = 0;
    SelezionaMovimentiEC(s, kOperazioneCancellaEC);
    EXPECT_EQ(Righe(), c.righe) << c.nome;
    EXPECT_EQ(StatoSelezioneEC.Rimossi, c.rimossi) << c.nome;
  }
  // "in avere" with nothing emptied: the Avere taken still reaches the carried line, on a line of
  // its own.
  Lista({{10, 2, "Misto", 100, 40}, {10, 4, "Aprile", 70, 0}});
  s.Lato = RecSceltaEC::kInAvere;
  s.RiportaSaldo = true;
  SelezionaMovimentiEC(s, kOperazioneCancellaEC);
  // With no emptied movement to mark a place, the carried line comes first, even though its date
  // is later than that of the movement below it.
  EXPECT_EQ(Righe(), (std::vector<std::string>{"31/03/2026 Saldo precedente /40,00", "10/02/2026 Misto 100,00/",
                                               "10/04/2026 Aprile 70,00/"}));
}

TEST_F(EstConSelTest, OpenItems) {
  struct Caso {
    const char* nome;
    std::vector<Mov> movimenti;
    bool ridistribuisci;
    bool clienti;
    std::vector<std::string> righe;
  };
  // Equal references cancel out, and a remainder of 0.005 counts as settled. With different
  // references both sides stay and the payment is renamed "In acconto". Redistribution uses 150 on
  // invoices it can close entirely: 100 for F1 leaves 50, too little for F2 at 80, so F3 takes 40
  // and 10 remains on account. For a supplier the roles of the two sides are swapped, and it is
  // the Dare that ends up on account.
  const Caso casi[] = {
      {"stesso riferimento", {{1, 3, "Fattura 7", 100, 0, 7}, {9, 3, "Incasso 7", 0, 100, 7}}, false, true, {}},
      {"entro la tolleranza", {{1, 3, "Fattura 7", 100, 0, 7}, {9, 3, "Incasso 7", 0, 99.995, 7}}, false, true, {}},
      {"testo del documento", {{1, 3, "Fattura", 100, 0, 0, 0, "FT 9"}, {9, 3, "Incasso", 0, 100, 0, 0, "FT 9"}},
       false, true, {}},
      {"senza riferimento comune", {{1, 3, "Fattura 7", 100, 0, 7}, {9, 3, "Bonifico", 0, 100, 8}}, false, true,
       {"01/03/2026 Fattura 7 100,00/", "09/03/2026 In acconto /100,00"}},
      {"ridistribuzione",
       {{1, 3, "F1", 100, 0, 1}, {2, 3, "F2", 80, 0, 2}, {3, 3, "F3", 40, 0, 3}, {9, 3, "Bonifico", 0, 150, 9}}, true,
       true, {"02/03/2026 F2 80,00/", "09/03/2026 In acconto /10,00"}},
      {"fornitore: deve l'Avere", {{1, 3, "Fattura", 0, 100, 7}, {9, 3, "Pagamento", 60, 0, 8}}, false, false,
       {"01/03/2026 Fattura /100,00", "09/03/2026 In acconto 60,00/"}},
  };
  for (const Caso& c : casi) {
    Lista(c.movimenti);
    RecSceltaEC s;
    s.Ridistribuisci = c.ridistribuisci;
    s.Clienti = c.clienti;
    CalcolaPartiteAperteEC(s);
    EXPECT_EQ(Righe(), c.righe) << c.nome;
  }
}

TEST_F(EstConSelTest, BalanceFilter) {
  struct Caso {
    int filtro;
    std::vector<Mov> movimenti;
    bool atteso;
  };
  // As Avere minus Dare these are balances of -100.20 and -0.05, one well beyond the limits of 0.1
  // set below and one within them.
  const std::vector<Mov> debito = {{1, 3, "Fattura", 100.2, 0}};
  const std::vector<Mov> poco = {{1, 3, "Fattura", 0.05, 0}};
  // For kMinore the limit acts as an amount owed: 100.20 exceeds it and 0.05 does not. An empty
  // statement counts both as not moved and as balanced.
  const Caso casi[] = {
      {RecSceltaEC::kMinore, debito, true},          {RecSceltaEC::kMinore, poco, false},
      {RecSceltaEC::kMaggiore, debito, false},       {RecSceltaEC::kNonMovimentati, {}, true},
      {RecSceltaEC::kASaldo, {}, true},              {RecSceltaEC::kMovimentati, {}, false},
      {RecSceltaEC::kNonASaldo, debito, true},       {RecSceltaEC::kASaldo, debito, false},
  };
  for (const Caso& c : casi) {
    Lista(c.movimenti);
    RecSceltaEC s;
    s.Filtro = static_cast<decltype(s.Filtro)>(c.filtro);
    s.Minore = 0.1;
    s.Maggiore = 0.1;
    // No total here can be -1, so a value still at -1 shows that the function did not write it.
    double d = -1, a = -1;
    EXPECT_EQ(FiltraEstrattoConto(s, false, d, a), c.atteso) << c.filtro;
  }
  // "tutti" outside the summary does not even add up.
  Lista({});
  RecSceltaEC s;
  double d = -1, a = -1;
  EXPECT_TRUE(FiltraEstrattoConto(s, false, d, a));
  EXPECT_EQ(d, -1);
  // In the summary the totals are needed even without a filter, so they are computed, and an empty
  // list gives 0.
  EXPECT_TRUE(FiltraEstrattoConto(s, true, d, a));
  EXPECT_EQ(d, 0);
}

}  // namespace qoEstConSel_test
