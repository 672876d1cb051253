#include "warehouse/qoDisLav.h"

#include <array>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>

#include "archive/qoArcEle.h"
#include "archive/qoArcVal.h"
#include "archive/qoArcRec.h"
#include "archive/qoParSys.h"
#include "archive/qoRecBuf.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglPnoM.h"
#include "archive/qoglProd.h"
#include "archive/qoglRighe.h"
#include "common/qoRegistraz.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "platform/os/Clock.h"
#include "support/Finestre.h"
#include "support/InterruzioneCorrente.h"
#include "support/Processi.h"
#include "support/TestEnv.h"
#include "archive/qoParUltMagaz.h"
#include "common/qoCartProg.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"
#include "common/qoImpost.h"
#include "common/qoScNfil.h"
#include "warehouse/qoDisLavForm.h"
#include "warehouse/qoDisLavWin.h"
#include "warehouse/qoQtaSsc.h"
#include "warehouse/qoQtaSscForm.h"
#include "archive/qoParUltVendite.h"
#include <filesystem>

#include "warehouse/qoPrCost.h"
#include "warehouse/qoPrCostForm.h"
#include "common/qoVisManForm.h"
#include "warehouse/qoRp_Qta.h"
#include "warehouse/qoRp_QtaForm.h"
#include "archive/qoParDoc.h"
#include "archive/qoServAnag.h"
#include "archive/qoServMag.h"
#include "common/qoAntSt.h"
#include "common/qoAntStForm.h"
#include "common/qoColori.h"
#include "common/qoGlobLog.h"
#include "common/qoModColForm.h"
#include "common/qoVisAggForm.h"
#include "masterdata/qoinseri.h"
#include "archive/qoMagazz.h"
#include "archive/qoMagazzForm.h"
#include "masterdata/qoCateg.h"

namespace qoDisLav_test {

constexpr int kAnno = 2025;

struct CampoProva {
  int Def;
  int Lungh;
  bool Numero;
};
const CampoProva kCampi[] = {
    {1, 15, false}, {3, 40, false}, {4, 2, false},  {5, 6, true},   {14, 15, false}, {22, 12, true},
    {23, 30, false}, {24, 10, false}, {25, 10, false}, {26, 10, false}, {27, 12, true}, {28, 12, true},
    {29, 12, true}, {30, 12, true}, {31, 12, true}, {32, 12, true}, {33, 12, true}, {34, 12, true},
    {35, 12, true}, {36, 12, true}, {37, 12, true}, {38, 10, false}, {39, 10, false}, {42, 12, true},
    {46, 30, false}, {52, 12, true}, {60, 12, true}, {69, 12, true},
};

class DisLavTest : public qortest::ArchiviTest {
 public:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = Cartelle.CartellaPnotaMag = Cartelle.CartellaArchivi = dati;
    SetSleepHook([](int) {});
    ArchArticoli = new RecArchivio;
    RecArchivio& a = *ArchArticoli;
    a.TipoArc7 = AArticoli78;
    a.NOME_ARCH7 = "ARTICOLI";
    int inizio = 1, n = 0;
    std::vector<CampoProva> campi(std::begin(kCampi), std::end(kCampi));
    // With warehouses, each one's quantity follows "Quantità Attuale".
    campi.insert(campi.begin() + 6, static_cast<size_t>(magazzini_), CampoProva{0, 12, true});
    for (const CampoProva& c : campi) {
      ++n;
      a.DatiCampi[n].NomeCampo = "C" + std::to_string(c.Def);
      a.DatiCampi[n].InizioCampo = inizio;
      a.DatiCampi[n].LunghCampo = c.Lungh;
      a.DatiCampi[n].NUMOK = c.Numero ? 1 : 0;
      a.DatiCampi[n].ARRNM = c.Numero ? 14 : 0;
      if (c.Def > 0) a.DAT.CorrCampiDef[c.Def] = n;
      inizio += c.Lungh;
    }
    a.DAT.NumMagazzini = magazzini_;
    a.Arita = n;
    lunghezza_ = inizio - 1;
    a.TP_ARC = CalcolaTipoRecord(lunghezza_);
    ASSERT_TRUE(CreaFileArchivio(&a, "ARTICOLI", a.TP_ARC, true));
  }
  void TearDown() override {
    SetSleepHook(nullptr);
    ArchiviTest::TearDown();
  }

  ELEM* Articolo(const std::string& codice, double giacenza, std::map<int, std::string> altri = {}) {
    RecArchivio* a = ArchArticoli;
    std::string t(static_cast<size_t>(lunghezza_), ' ');
    altri[1] = codice;
    altri[3] = "Descr " + codice;
    altri[4] = "PZ";
    altri[22] = FormattaNumero(14, false, giacenza);
    for (const auto& [d, v] : altri) ScriviCampo(a, t, v, TrovaCampoDef(a, d));
    int32_t codiceInt = ++ultimoCodice_;
    const int32_t rec = AggiungiAnagrafica(a, t, codiceInt);
    return AccodaElemento(a, nullptr, codiceInt, rec, t);
  }
  // A bill: components with quantity per unit and scrap %.
  static void Distinta(const std::string& composto, std::vector<std::tuple<std::string, float, float>> comp) {
    LiberaDistinta();
    for (auto& [codice, q, sfrido] : comp) {
      RecDistinta d;
      d.Codice = codice;
      d.Quantita = q;
      d.Sfrido = sfrido;
      d.UnMis = "PZ";
      Distinte.ListaComponenti.Aggiungi(d, CercaArticolo(codice, 1));
    }
    ASSERT_TRUE(SalvaDistinta(CercaArticolo(composto, 1)->CodiceInt));
  }
  static void Riga(const std::string& codice, double q) {
    RecRigaDoc* r = NuovaRiga();
    r->Riga.Codice = codice;
    r->Riga.Descrizione = "Riga " + codice;
    r->Riga.Quantita = q;
    AccodaRiga(r);
  }
  // The stock as stored in the record file.
  static double GiacenzaFile(const std::string& codice) {
    std::string t;
    EXPECT_TRUE(ApriArchivio(ArchArticoli, true, true));
    LeggiAnagrafica(ArchArticoli, CercaArticolo(codice, 1)->NUM_REC, t);
    CHIUDI_ARC_REC(ArchArticoli);
    double v = 0;
    EstraiValoreCampo(ArchArticoli, v, t, TrovaCampoDef(ArchArticoli, 22));
    return v;
  }
  // "kind code quantity reference" of each movement of the year's journal.
  static std::vector<std::string> Giornale() {
    const std::string b = qortest::ReadFileBytes(PercorsoPnotaMag(kAnno, false));
    std::vector<std::string> r;
    for (size_t i = DIM_MOV_MAG; i + DIM_MOV_MAG <= b.size(); i += DIM_MOV_MAG) {
      RecMovMag m;
      LeggiMovimentoRecord(TRecBuf(b.substr(i, DIM_MOV_MAG)), m);
      r.push_back(std::to_string(m.TipoMov) + " " + m.CodArt + " " + Q(m.Qta) + " " + m.NumDoc);
    }
    return r;
  }
  static std::string Q(double x) { return FormattaNumero(14, false, x); }
  static ArgLancio Lancio(int32_t numero = 7) {
    ArgLancio a;
    a.PrimaRiga = ListaRigheDoc.PrimaRigaDoc;
    a.Descrizione = "Produzione";
    a.Numero = numero;
    a.Giorno = 10, a.Mese = 3, a.Anno = kAnno;
    for (RecRigaDoc* r = a.PrimaRiga; r; r = r->Psucc) a.Codici.push_back(r->Riga.Codice);
    return a;
  }
  std::string Log() const { return qortest::ReadFileBytes(dati + "LancProd.log"); }

  int lunghezza_ = 0;
  int32_t ultimoCodice_ = 0;
  int magazzini_ = 0;  // set before SetUp: the warehouses' quantity fields
};

// Requirements as "code quantity", explosion as "P|C number code quantity", summary as "code quantity refs".
struct Risultato {
  std::vector<std::string> fabbisogni, esplosione, riepilogo;
};
Risultato Calcola(bool usaGiacenza) {
  RecDistintaLavorazione d;
  EsplodiRighe(ListaRigheDoc.PrimaRigaDoc, usaGiacenza, true, d);
  Risultato r;
  for (const auto& [c, f] : d.Fabbisogni) r.fabbisogni.push_back(c + " " + FormattaNumero(14, false, f.Quantita));
  for (const RecEsplosione& e : d.Esplosione)
    r.esplosione.push_back(std::string(e.ProdottoFinito ? "P" : "C") + std::to_string(e.NumeroProdotto) + " " +
                           e.Riga.Codice + " " + FormattaNumero(14, false, e.Riga.Quantita));
  for (const RecEsplosione* e : RiepilogaEsplosione(d))
    r.riepilogo.push_back(e->Riga.Codice + " " + FormattaNumero(14, false, e->Riga.Quantita) + " " + e->RifProdotti);
  return r;
}

TEST_F(DisLavTest, ExplosionRequirementsAndSummary) {
  struct Caso {
    const char* nome;
    std::function<void(DisLavTest&)> prepara;
    std::vector<std::pair<std::string, double>> righe;
    bool usaGiacenza;
    Risultato atteso;
  };
  const Caso casi[] = {
      {"scrap 10 %",
       [](DisLavTest& t) {
         t.Articolo("A", 0);
         t.Articolo("P", 0);
         Distinta("P", {{"A", 2, 10}});
       },
       {{"P", 5}},
       false,
       {{"A " + Q(11)}, {"P1 P " + Q(5), "C1 A " + Q(11)}, {"A " + Q(11) + " 1"}}},
      {"intermediate partly in stock",
       [](DisLavTest& t) {
         t.Articolo("A", 0);
         t.Articolo("B", 3);
         t.Articolo("P", 0);
         Distinta("B", {{"A", 1, 0}});
         Distinta("P", {{"B", 1, 0}});
       },
       {{"P", 5}},
       true,
       {{"A " + Q(2), "B " + Q(3)}, {"P1 P " + Q(5), "C1 A " + Q(2)}, {"A " + Q(2) + " 1"}}},
      {"intermediate wholly in stock, the rest for the next product",
       [](DisLavTest& t) {
         t.Articolo("A", 0);
         t.Articolo("B", 8);
         t.Articolo("P", 0);
         t.Articolo("R", 0);
         Distinta("B", {{"A", 1, 0}});
         Distinta("P", {{"B", 1, 0}});
         Distinta("R", {{"B", 1, 0}});
       },
       {{"P", 5}, {"R", 5}},
       true,
       {{"A " + Q(2), "B " + Q(8)},
        {"P1 P " + Q(5), "C1 B " + Q(5), "P2 R " + Q(5), "C2 A " + Q(2)},
        {"B " + Q(5) + " 1", "A " + Q(2) + " 2"}}},
      {"without stock use the intermediate is exploded",
       [](DisLavTest& t) {
         t.Articolo("A", 0);
         t.Articolo("B", 8);
         t.Articolo("P", 0);
         Distinta("B", {{"A", 1, 0}});
         Distinta("P", {{"B", 1, 0}});
       },
       {{"P", 5}},
       false,
       {{"A " + Q(5)}, {"P1 P " + Q(5), "C1 A " + Q(5)}, {"A " + Q(5) + " 1"}}},
      {"two products share a component",
       [](DisLavTest& t) {
         t.Articolo("C", 0);
         t.Articolo("D", 0);
         t.Articolo("P", 0);
         t.Articolo("R", 0);
         Distinta("P", {{"C", 1, 0}});
         Distinta("R", {{"D", 1, 0}, {"C", 2, 0}});
       },
       {{"P", 1}, {"R", 1}},
       false,
       {{"C " + Q(3), "D " + Q(1)},
        {"P1 P " + Q(1), "C1 C " + Q(1), "P2 R " + Q(1), "C2 D " + Q(1), "C2 C " + Q(2)},
        {"D " + Q(1) + " 2", "C " + Q(3) + " 1-2"}}},
      {"an item without a bill is its own requirement; unknown codes are skipped",
       [](DisLavTest& t) { t.Articolo("V", 0); },
       {{"V", 4}, {"XX", 3}},
       false,
       {{"V " + Q(4)}, {"P1 V " + Q(4), "C1 V " + Q(4)}, {"V " + Q(4) + " 1"}}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    SetUp();
    c.prepara(*this);
    for (const auto& [codice, q] : c.righe) Riga(codice, q);
    const Risultato r = Calcola(c.usaGiacenza);
    EXPECT_EQ(r.fabbisogni, c.atteso.fabbisogni);
    EXPECT_EQ(r.esplosione, c.atteso.esplosione);
    EXPECT_EQ(r.riepilogo, c.atteso.riepilogo);
    TearDown();
  }
  SetUp();
}

// A bill that holds its own product was cut at the depth limit without a word: the product is
// reported and left out, the others are exploded.
TEST_F(DisLavTest, SelfContainingBillIsReportedAndLeftOut) {
  Articolo("A", 0);
  Articolo("P", 0);
  Articolo("Q", 0);
  Articolo("S", 0);
  Distinta("S", {{"A", 1, 0}});
  Distinta("Q", {{"P", 1, 0}, {"A", 1, 0}});
  Distinta("P", {{"Q", 1, 0}});
  Riga("P", 2);
  Riga("S", 3);
  const Risultato r = Calcola(false);
  EXPECT_EQ(r.fabbisogni, std::vector<std::string>{"A " + Q(3)});
  EXPECT_EQ(r.esplosione, (std::vector<std::string>{"P1 S " + Q(3), "C1 A " + Q(3)}));
  const auto domande = qortest::Domande();
  ASSERT_FALSE(domande.empty());
  EXPECT_NE(domande.back().find("contiene l'articolo stesso"), std::string::npos) << domande.back();
}

TEST_F(DisLavTest, MaximumProduction) {
  struct Caso {
    const char* nome;
    double giacenzaC, giacenzaD;
    int righe;
    std::string massimo, limitante;
  };
  const Caso casi[] = {
      {"stock 7, needed twice", 7, 100, 1, "3", "Art. sottosc. C"},
      {"no stock at all", 0, 100, 1, "0", "Art. sottosc. C"},
      {"the other component limits", 100, 5, 1, "5", "Art. sottosc. D"},
      {"nothing to produce", 7, 100, 0, "-", ""},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    SetUp();
    Articolo("C", c.giacenzaC);
    Articolo("D", c.giacenzaD);
    Articolo("P", 0);
    Distinta("P", {{"C", 2, 0}, {"D", 1, 0}});
    if (c.righe) Riga("P", 1);
    RecDistintaLavorazione d;
    EsplodiRighe(ListaRigheDoc.PrimaRigaDoc, false, false, d);
    EXPECT_TRUE(d.Esplosione.empty());
    const RecMaxProduzione m = CalcolaMaxProduzione(d);
    EXPECT_EQ(m.Testo(), c.massimo);
    EXPECT_EQ(m.TestoLimitante(), c.limitante);
    TearDown();
  }
  SetUp();
}

TEST(DisLavConfezioni, PackagesRoundUpOrShowDecimals) {
  EXPECT_EQ(FormattaConfezioni(30, 12, false), "3");
  EXPECT_EQ(FormattaConfezioni(30, 12, true), FormattaNumero(ParametriSys.FormatoQuantita, true, 2.5));
  EXPECT_EQ(FormattaConfezioni(24, 12, false), "2");
  EXPECT_EQ(FormattaConfezioni(30, 0, false), FormattaNumero(ParametriSys.FormatoQuantita, true, 30));
}

// ---------------------------------------------------------------------------------------------
// Launch

TEST_F(DisLavTest, LaunchLoadsProductsAndUnloadsComponents) {
  struct Caso {
    const char* nome;
    bool distinta;
    std::vector<std::string> giornale;
    double giacenzaP, giacenzaA;
  };
  const Caso casi[] = {
      {"with a bill", true, {"6 P " + Q(5) + " Pd7", "7 A " + Q(11) + " Pd7"}, 5, 89},
      {"without a bill the item loads and unloads itself", false, {"6 P " + Q(5) + " Pd7", "7 P " + Q(5) + " Pd7"}, 0,
       100},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    SetUp();
    Articolo("A", 100);
    Articolo("P", 0);
    if (c.distinta) Distinta("P", {{"A", 2, 10}});
    Riga("P", 5);
    qortest::Rispondi(true);
    ArgLancio a = Lancio();
    EXPECT_EQ(LanciaProduzione(a), EsitoLancio::Completato);
    EXPECT_EQ(Giornale(), c.giornale);
    EXPECT_NEAR(GiacenzaFile("P"), c.giacenzaP, 1e-9);
    EXPECT_NEAR(GiacenzaFile("A"), c.giacenzaA, 1e-9);
    EXPECT_EQ(a.Numero, 8);
    EXPECT_TRUE(StatoProduzione.ProduzioneEseguita);
    EXPECT_NE(Log().find("Produzione N. 7 del 10/03/2025 Artc. P, "), std::string::npos) << Log();
    const auto domande = qortest::Domande();
    ASSERT_EQ(domande.size(), 2u);
    EXPECT_EQ(domande[0], "Confermi Produzione Articoli");
    EXPECT_EQ(domande[1], "Produzione articoli ultimata");
    TearDown();
  }
  SetUp();
}

TEST_F(DisLavTest, LaunchNotConfirmedOrEmptyDoesNothing) {
  Articolo("P", 0);
  ArgLancio vuoto = Lancio();
  EXPECT_EQ(LanciaProduzione(vuoto), EsitoLancio::Nulla);
  Riga("P", 5);
  qortest::Rispondi(false);
  ArgLancio a = Lancio();
  EXPECT_EQ(LanciaProduzione(a), EsitoLancio::Nulla);
  EXPECT_TRUE(Giornale().empty());
  EXPECT_EQ(a.Numero, 7);
  EXPECT_EQ(Log(), "");
}

// A launch whose load fails posts nothing: the number, the log and the done flag stay.
TEST_F(DisLavTest, FailedLoadLeavesNumberLogAndFlag) {
  struct Caso {
    const char* nome;
    std::function<void(DisLavTest&)> guasta;
  };
  const Caso casi[] = {
      {"bill containing its own product",
       [](DisLavTest&) {
         Distinta("B", {{"P", 1, 0}});
         Distinta("P", {{"B", 1, 0}});
       }},
      {"journal that cannot be opened",
       [](DisLavTest&) { ASSERT_EQ(mkdir(PercorsoPnotaMag(kAnno, false).c_str(), 0700), 0); }},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    SetUp();
    Articolo("P", 0);
    Articolo("B", 0);
    c.guasta(*this);
    Riga("P", 5);
    qortest::Rispondi(true);
    ArgLancio a = Lancio();
    EXPECT_EQ(LanciaProduzione(a), EsitoLancio::CaricoFallito);
    EXPECT_NEAR(GiacenzaFile("P"), 0, 1e-9);
    EXPECT_EQ(a.Numero, 7);
    EXPECT_FALSE(StatoProduzione.ProduzioneEseguita);
    EXPECT_EQ(Log(), "");
    for (const std::string& d : qortest::Domande()) EXPECT_NE(d, "Produzione articoli ultimata");
    TearDown();
  }
  SetUp();
}

// A launch killed at each file change in turn, and one on a disk that fills at each size in
// turn: after the next start's recovery the journal holds both movements or neither, and
// "ultimata" with the done flag only when both are in; an undone launch says so.
TEST_F(DisLavTest, LaunchKilledOrOnFullDiskNeverUnloadsWithoutLoad) {
  // Each try starts from a fresh data folder.
  const auto prepara = [this]() {
    TearDown();
    SetUp();
    Articolo("A", 100);
    Articolo("P", 0);
    Distinta("P", {{"A", 2, 10}});
    Riga("P", 5);
  };
  const std::string carico = "6 P " + Q(5) + " Pd7", scarico = "7 A " + Q(11) + " Pd7";
  // The journal holds both movements or none, and the stock stored agrees with it.
  const auto controlla = [&](const std::vector<std::string>& g) {
    EXPECT_TRUE(g.empty() || g == (std::vector<std::string>{carico, scarico})) << ::testing::PrintToString(g);
    EXPECT_DOUBLE_EQ(GiacenzaFile("P"), g.empty() ? 0 : 5);
    EXPECT_DOUBLE_EQ(GiacenzaFile("A"), g.empty() ? 100 : 89);
  };
  const auto lancia = [&]() {
    qortest::Rispondi(true);
    ArgLancio a = Lancio();
    const EsitoLancio e = LanciaProduzione(a);
    return static_cast<int>(e) * 10 + (a.Numero - 7) + (StatoProduzione.ProduzioneEseguita ? 100 : 0);
  };
  bool ucciso = true;
  for (int n = 1; ucciso && n < 200; ++n) {
    SCOPED_TRACE(n);
    prepara();
    ucciso = qortest::UccidiAllaChiamata(lancia, n);
    RecuperaRegistrazioniInterrotte();
    controlla(Giornale());
  }
  // A full disk: every outcome is reported as what it is.
  bool completato = false;
  bool annullato = false;
  for (int64_t limite = 0; !completato && limite < 64 * 1024; limite += 8) {
    SCOPED_TRACE(limite);
    prepara();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      qortest::LimitaDimensioneFile(limite);
      _exit(lancia());
    }
    int stato = 0;
    ASSERT_EQ(waitpid(pid, &stato, 0), pid);
    ASSERT_TRUE(WIFEXITED(stato));
    const int esito = WEXITSTATUS(stato);
    const std::vector<std::string> g = Giornale();
    controlla(g);
    switch (esito % 100 / 10) {
      case static_cast<int>(EsitoLancio::CaricoFallito):
        EXPECT_EQ(esito, 20);
        EXPECT_TRUE(g.empty());
        annullato = true;
        break;
      case static_cast<int>(EsitoLancio::Completato):
        EXPECT_EQ(esito, 111);
        EXPECT_EQ(g, (std::vector<std::string>{carico, scarico}));
        completato = true;
        break;
      default:
        ADD_FAILURE() << esito;
    }
  }
  EXPECT_TRUE(completato);
  EXPECT_TRUE(annullato);
  EXPECT_EQ(RecuperaRegistrazioniInterrotte(), 0);
}

// A power cut at any moment of a launch: after the next start the journal holds the products'
// load and the components' unload or neither, the stock stored agrees with it, and a launch that
// returned is there.
TEST_F(DisLavTest, APowerCutLeavesTheLaunchWholeOrAbsent) {
  Articolo("A", 100);
  Articolo("B", 50);
  Articolo("P", 0);
  Distinta("P", {{"A", 2, 10}, {"B", 1, 0}});
  Riga("P", 5);
  const std::vector<std::string> intero{"6 P " + Q(5) + " Pd7", "7 A " + Q(11) + " Pd7", "7 B " + Q(5) + " Pd7"};
  // The journal and its folder, the journal's removal; the items' record file changed in place,
  // the year's two warehouse journal files made; their folder.
  qortest::ProvaVecchioONuovo<std::vector<std::string>>(
      dati, "production launch", 3 + 3 + 1,
      [&] {
        qortest::Rispondi(true);
        ArgLancio a = Lancio();
        ASSERT_EQ(LanciaProduzione(a), EsitoLancio::Completato);
      },
      [] { return Giornale(); }, {}, intero,
      [&](bool fatto, bool) {
        EXPECT_DOUBLE_EQ(GiacenzaFile("P"), fatto ? 5 : 0) << "stock unlike the journal";
        EXPECT_DOUBLE_EQ(GiacenzaFile("A"), fatto ? 89 : 100);
        EXPECT_DOUBLE_EQ(GiacenzaFile("B"), fatto ? 45 : 50);
      });
}

}  // namespace qoDisLav_test

// ---------------------------------------------------------------------------------------------
// The window

namespace qoDisLav_test {

class DisLavWinTest : public DisLavTest {
 public:
  void SetUp() override {
    DisLavTest::SetUp();
    CartelleProgramma.CartellaProgramma = dati;
    UltDisLav = RecUltimaDisLav{};
    SetClock(EncodeDate(kAnno, 3, 10));
  }
  // The hand-over a document writes: nine lines a row.
  void Consegna(const std::vector<std::array<std::string, 9>>& righe) {
    std::string t;
    for (const auto& r : righe)
      for (const std::string& v : r) t += v + "\r\n";
    qortest::WriteFileBytes(PercorsoDisLavHandOver(), t);
  }
};

// A new user's path: an order of 5 P handed over, launched from the window.
TEST_F(DisLavWinTest, HandOverLaunchedFromTheWindow) {
  Articolo("A", 100);
  Articolo("P", 0);
  Distinta("P", {{"A", 2, 10}});
  Consegna({{"P", "Prodotto P", "5", "PZ", "", "", "", "", ""}});
  bool sospendi = true;
  std::string codice;
  qortest::Script<TFormDisLav>([&](TFormDisLav& f) {
    sospendi = f.Button_sosp.Visible;
    codice = f.StringGrid1.Cells(1, 1);
    qortest::Rispondi(true);
    f.Button_lancio.Click();
    f.Button_esci.Click();
  });
  EXPECT_TRUE(ApriProduzione(ArchArticoli, true, false));
  EXPECT_FALSE(sospendi) << "never suspended from a document";
  EXPECT_EQ(codice, "P");
  EXPECT_NEAR(GiacenzaFile("P"), 5, 1e-9);
  EXPECT_NEAR(GiacenzaFile("A"), 89, 1e-9);
  EXPECT_EQ(UltDisLav.DisLavNumeroPnMag, 2);
  EXPECT_EQ(ListaRigheDoc.PrimaRigaDoc, nullptr);
}

// Kits taken apart by negative launches typed in the window, one after the other: each gives
// back its own parts once, whether the kit's stock covers the kits taken out or is already below
// zero. P = 2 A; by hand, from P 0 and A 100:
//   launch -2: P 0 - 2 = -2,  A 100 + 2 x 2 = 104
//   launch -1: P -2 - 1 = -3, A 104 + 1 x 2 = 106 (P below what is taken out: nothing made on the fly)
//   launch  4: P -3 + 4 = 1,  A 106 - 4 x 2 = 98
TEST_F(DisLavWinTest, KitsTakenApartOneLaunchAfterTheOtherGiveBackTheirPartsOnce) {
  Articolo("A", 100);
  Articolo("P", 0);
  Distinta("P", {{"A", 2, 0}});
  struct Passo {
    double lancio, giacenzaP, giacenzaA;
  };
  const Passo passi[] = {{-2, -2, 104}, {-1, -3, 106}, {4, 1, 98}};
  for (const Passo& p : passi) {
    SCOPED_TRACE(p.lancio);
    qortest::Script<TFormDisLav>([&p](TFormDisLav& f) {
      f.StringGrid1.Cells(1, 1) = "P";
      f.StringGrid1.Cells(2, 1) = "Descr P";
      f.StringGrid1.Cells(3, 1) = Q(p.lancio);
      f.AggiornaComandi();
      qortest::Rispondi(true, -1);
      f.Button_lancio.Click();
      f.Button_esci.Click();
    });
    ApriProduzione(ArchArticoli, false, false);
    ModalDriver::Reset();
    EXPECT_NEAR(GiacenzaFile("P"), p.giacenzaP, 1e-9);
    EXPECT_NEAR(GiacenzaFile("A"), p.giacenzaA, 1e-9);
  }
}

TEST_F(DisLavWinTest, AutomaticLaunchWithoutWindow) {
  Articolo("P", 0);
  Consegna({{"P", "Prodotto P", "3", "PZ", "", "", "", "", ""}});
  qortest::Rispondi(true);
  EXPECT_TRUE(ApriProduzione(ArchArticoli, true, true));
  EXPECT_EQ(Giornale(), (std::vector<std::string>{"6 P " + Q(3) + " Pd1", "7 P " + Q(3) + " Pd1"}));
}

TEST_F(DisLavWinTest, WorkOrderPackagesAndOrderList) {
  Articolo("A", 0, {{42, "12"}, {28, "2"}});
  Articolo("P", 0);
  Distinta("P", {{"A", 6, 0}});
  struct Caso {
    bool confezioni, decimali;
    std::string ordinare;
  };
  const Caso casi[] = {{false, false, Q(30)}, {true, false, "3"}, {true, true, FormattaNumero(14, true, 2.5)}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.ordinare);
    TFormDisLav f;
    f.StringGrid1.Cells(1, 1) = "P";
    f.StringGrid1.Cells(3, 1) = "5";
    f.CheckBox2.Checked = c.confezioni;
    f.CheckBox3.Checked = c.decimali;
    f.CalcolaDistintaLavorazione();
    EXPECT_EQ(f.StringGrid2.Cells(1, 1), "A");
    EXPECT_EQ(f.StringGrid2.Cells(6, 1), c.ordinare);
    EXPECT_TRUE(f.BitBtn4.Enabled);
    EXPECT_EQ(f.Label_max.Caption, "0");
    EXPECT_EQ(f.Label_sottosc.Caption, "Art. sottosc. A");
    EXPECT_EQ(f.StringGrid_riep.Cells(1, 1), "A");
    EXPECT_EQ(f.StringGrid_riep.Cells(5, 1), "1");
  }
  // "Crea Ordine" writes the list that the orders paste in.
  TFormDisLav f;
  f.StringGrid1.Cells(1, 1) = "P";
  f.StringGrid1.Cells(2, 1) = "Prodotto P";
  f.StringGrid1.Cells(3, 1) = "5";
  f.CalcolaDistintaLavorazione();
  const std::string file = dati + "ordine.Laa";
  OpzioniDialoghi.DialoghiFileWindowsOk = true;
  std::string proposto;
  ModalDriver::ScriptDialog("TSaveDialog", [&](TCommonDialog& cd) {
    auto& d = static_cast<TOpenDialog&>(cd);
    proposto = d.FileName;
    d.FileName = file;
    return true;
  });
  f.BitBtn4.Click();
  SvuotaRighe();
  EXPECT_EQ(proposto, "Ordine per produrre Prodotto P");
  ASSERT_TRUE(CaricaListaRighe(file));
  ASSERT_NE(ListaRigheDoc.PrimaRigaDoc, nullptr);
  EXPECT_EQ(ListaRigheDoc.PrimaRigaDoc->Riga.Codice, "A");
  EXPECT_NEAR(ListaRigheDoc.PrimaRigaDoc->Riga.Quantita, 30, 1e-9);
}

// "Max produzione" of one product with "Produrre considerando la Quantità esistente": the
// semi-finished goods on the shelf are used before they are made, as in the work order. By hand:
//   P = 2 S + 1 K, S = 3 K + 1 R. Stock S 1, K 10, R 1: one P takes the S on the shelf and makes
//     one (3 K, 1 R): K 1 + 3 = 4, R 1: 1 made; two would need K 2 + 9 = 11. With S 3: two P take
//     the 3 S and make one: K 2 + 3 = 5, R 1: 2; three need K 3 + 9 = 12. Unticked, as the bill
//     exploded down to its components: K 7, R 2 a P, R 1 in stock: 0, R short.
//   P = 1 S + 2 T, S = 2 K, T = 1 K + 1 R; stock S 2, T 0, K 9, R 20: k P take min(k, 2) S and make
//     the rest (2 K each) and make 2k T (1 K, 1 R each): K = 2k + 2 (k - 2): 3 P take K 8, 4 take
//     12. Unticked: K 2 + 2 = 4 a P: 9 / 4 = 2.
TEST_F(DisLavWinTest, MaximumProductionWithStockCountsTheSemiFinishedGoodsOnTheShelf) {
  struct Caso {
    const char* nome;
    std::vector<std::pair<std::string, double>> giacenze;
    bool secondaForma;
    bool conGiacenza;
    const char* massimo;
    const char* limitante;
  } casi[] = {
      {"S 1 in stock", {{"S", 1}, {"K", 10}, {"R", 1}}, false, true, "1", "Art. sottosc. K"},
      {"S 3 in stock", {{"S", 3}, {"K", 10}, {"R", 1}}, false, true, "2", "Art. sottosc. K"},
      {"unticked", {{"S", 1}, {"K", 10}, {"R", 1}}, false, false, "0", "Art. sottosc. R"},
      {"second shape", {{"S", 2}, {"T", 0}, {"K", 9}, {"R", 20}}, true, true, "3", "Art. sottosc. K"},
      {"second shape, unticked", {{"S", 2}, {"T", 0}, {"K", 9}, {"R", 20}}, true, false, "2", "Art. sottosc. K"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    SetUp();
    for (const auto& [codice, q] : c.giacenze) Articolo(codice, q);
    Articolo("P", 0);
    if (c.secondaForma) {
      Distinta("S", {{"K", 2, 0}});
      Distinta("T", {{"K", 1, 0}, {"R", 1, 0}});
      Distinta("P", {{"S", 1, 0}, {"T", 2, 0}});
    } else {
      Distinta("S", {{"K", 3, 0}, {"R", 1, 0}});
      Distinta("P", {{"S", 2, 0}, {"K", 1, 0}});
    }
    TFormDisLav f;
    f.StringGrid1.Cells(1, 1) = "P";
    f.StringGrid1.Cells(2, 1) = "Prodotto P";
    f.StringGrid1.Cells(3, 1) = "1";
    f.CheckBox1.Checked = c.conGiacenza;  // "Produrre considerando la Quantità esistente"
    qortest::Rispondi(true, -1);
    f.CalcolaDistintaLavorazione();
    EXPECT_EQ(f.GroupBox_max.Caption, " Max produzione dell'articolo ");
    EXPECT_EQ(f.Label_max.Caption, c.massimo);
    EXPECT_EQ(f.Label_sottosc.Caption, c.limitante);
    ModalDriver::Reset();
    TearDown();
  }
  SetUp();
}

// A bill that holds its own product, "Max produzione" with stock: the product is left out and told
// once by the work order and once by the maximum, however many times the maximum explodes it.
TEST_F(DisLavWinTest, MaximumProductionWithStockTellsASelfContainingBillOnce) {
  Articolo("K", 10);
  Articolo("P", 0);
  Distinta("P", {{"P", 1, 0}, {"K", 1, 0}});
  TFormDisLav f;
  f.StringGrid1.Cells(1, 1) = "P";
  f.StringGrid1.Cells(3, 1) = "1";
  f.CheckBox1.Checked = true;
  f.CalcolaDistintaLavorazione();
  int dette = 0;
  for (const std::string& d : qortest::Domande()) dette += d.find("contiene l'articolo stesso") != std::string::npos;
  EXPECT_EQ(dette, 2);
  EXPECT_EQ(f.Label_max.Caption, "-");
}

// "Sospendi" keeps the work list for the next opening, which takes it back once.
TEST_F(DisLavWinTest, SuspendedListTakenBackAndDeleted) {
  Articolo("P", 0);
  qortest::Script<TFormDisLav>([](TFormDisLav& f) {
    f.StringGrid1.Cells(1, 1) = "P";
    f.StringGrid1.Cells(2, 1) = "Prodotto P";
    f.StringGrid1.Cells(3, 1) = "4";
    f.AggiornaComandi();
    EXPECT_TRUE(f.Button_sosp.Visible);
    f.Button_sosp.Click();
  });
  EXPECT_FALSE(ApriProduzione(ArchArticoli, false, false));
  EXPECT_TRUE(FileExists(PercorsoSospesoProduzione()));
  std::string ripreso;
  qortest::Script<TFormDisLav>([&](TFormDisLav& f) { ripreso = f.StringGrid1.Cells(3, 1); });
  ApriProduzione(ArchArticoli, false, false);
  EXPECT_EQ(ripreso, Q(4));
  EXPECT_FALSE(FileExists(PercorsoSospesoProduzione()));
}

}  // namespace qoDisLav_test

// ---------------------------------------------------------------------------------------------
// Quantity summary

namespace qoDisLav_test {

TEST(RiepilogoQuantitaTest, SummaryText) {
  struct Caso {
    std::string arrivo, impegnata, disponibile, atteso;
  };
  const Caso casi[] = {
      {"5", "3", "2", " (+5-3=2)"},
      {"-1", "-2", "1", " (-1-2=1)"},
      {"5", "3", "", ""},
      {"", "", "0", " (+-=0)"},
  };
  for (const Caso& c : casi) {
    RiepilogoQuantita = RecRiepilogoQuantita{"7", c.arrivo, c.impegnata, c.disponibile, "Vite"};
    EXPECT_EQ(FormattaQtaDisponibile(), c.atteso) << c.arrivo << " " << c.impegnata << " " << c.disponibile;
  }
}

TEST(RiepilogoQuantitaTest, WindowShowsDescriptionAndValues) {
  RiepilogoQuantita = RecRiepilogoQuantita{"7", "5", "3", "9", "Vite M4"};
  std::vector<std::string> testi;
  qortest::Script<TFormRp_Qta>([&](TFormRp_Qta& f) {
    testi = {f.Caption, f.Label_art.Caption, f.Label1v.Caption, f.Label2v.Caption, f.Label3v.Caption, f.Label4v.Caption};
    f.Button_chiudi.Click();
  });
  MostraQtaDisponibile();
  EXPECT_EQ(testi, (std::vector<std::string>{"Riepilogo Quantità", "Articolo: Vite M4", "7", "3", "5", "9"}));
}

}  // namespace qoDisLav_test

// ---------------------------------------------------------------------------------------------
// Cost update

namespace qoDisLav_test {

TEST_F(DisLavTest, CostUpdateFromBills) {
  struct Caso {
    const char* nome;
    OpzioniCostoProduzione o;
    std::vector<std::string> righe;
    double costoP;
  };
  OpzioniCostoProduzione tutte;
  tutte.Peso = tutte.Composto = false;
  OpzioniCostoProduzione soloComposto;
  soloComposto.CostoUltimo = soloComposto.Peso = soloComposto.CostoDistinta = false;
  const Caso casi[] = {
      // 2 x 10 at 150 % scrap counts in full: 2.5 x 20.
      {"cost and bill", tutte,
       {"Sono stati aggiornati:", "D.base - A: " + Q(4) + " -> " + Q(10), "Costo - Descr P : " + Q(1) + " -> " + Q(50)},
       50},
      {"only composite flag", soloComposto, {"Sono stati aggiornati:"}, 1},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    SetUp();
    Articolo("A", 0, {{28, Q(10)}});
    ELEM* p = Articolo("P", 0, {{28, Q(1)}});
    LiberaDistinta();
    RecDistinta d;
    d.Codice = "A";
    d.Quantita = 2;
    d.Sfrido = 150;
    d.Costo = 4;
    Distinte.ListaComponenti.Aggiungi(d, CercaArticolo("A", 1));
    ASSERT_TRUE(SalvaDistinta(p->CodiceInt));
    for (ELEM* e = ArchArticoli->PE; e; e = e->Psucc) e->ValidoSel = true;
    ArchArticoli->PElemtr = ArchArticoli->PE;
    EXPECT_EQ(AggiornaCostiComposti(ArchArticoli, c.o), c.righe);
    EXPECT_NEAR(NumeroCampoArticolo(CercaArticolo("P", 1), 28), c.costoP, 1e-9);
    TearDown();
  }
  SetUp();
}

}  // namespace qoDisLav_test

namespace qoDisLav_test {

// Costs take the settings' cost format, weights the "Peso" field's own; a cost or weight that is
// no number counts 0 and is reported once.
TEST_F(DisLavTest, CostUpdateFormatsAndBadNumbers) {
  ParametriSys.FormatoCosti = 12;  // two decimals, ",00" kept
  RecArchivio* a = ArchArticoli;
  const int peso = ++a->Arita;
  a->DatiCampi[peso].NomeCampo = "Peso";
  a->DatiCampi[peso].InizioCampo = lunghezza_ + 1;
  a->DatiCampi[peso].LunghCampo = 12;
  a->DatiCampi[peso].NUMOK = 1;
  a->DatiCampi[peso].ARRNM = 15;  // three decimals, ",000" kept
  a->DAT.CorrCampiDef[48] = peso;
  lunghezza_ += 12;
  a->TP_ARC = CalcolaTipoRecord(lunghezza_);
  ASSERT_TRUE(CreaFileArchivio(a, "ARTICOLI", a->TP_ARC, true));
  Articolo("A", 0, {{28, "10,1234"}, {48, "1,5"}});
  Articolo("B", 0, {{28, "dieci"}, {48, "x"}});
  ELEM* p = Articolo("P", 0, {{28, "1"}, {48, "0"}});
  LiberaDistinta();
  for (const char* codice : {"A", "B"}) {
    RecDistinta d;
    d.Codice = codice;
    d.Quantita = 2;
    d.Costo = 4;
    Distinte.ListaComponenti.Aggiungi(d, CercaArticolo(codice, 1));
  }
  ASSERT_TRUE(SalvaDistinta(p->CodiceInt));
  for (ELEM* e = a->PE; e; e = e->Psucc) e->ValidoSel = e == p;
  a->PElemtr = a->PE;
  OpzioniCostoProduzione o;
  o.Composto = false;
  EXPECT_EQ(AggiornaCostiComposti(a, o),
            (std::vector<std::string>{"Sono stati aggiornati:", "D.base - A: 4,00 -> 10,12", "D.base - B: 4,00 -> 0,00",
                                      "Costo - Descr P : 1 -> 20,24", "Peso - Descr P : 0 -> 3,000"}));
  EXPECT_EQ(qortest::Domande(), std::vector<std::string>{"Errore: Dati numerici errati"}) << "once for the run";
}

// The window: the group's labels, the item-search option shown and kept, the help opened by a
// double click on " Info " and shown again, one run per opening.
TEST_F(DisLavTest, CostUpdateWindow) {
  Articolo("A", 0, {{28, Q(10)}});
  Articolo("P", 0);
  const std::string aiuto = CreaPercorsoHelp("FormPrCost.rtf");
  std::filesystem::create_directories(std::filesystem::path(aiuto).parent_path());
  qortest::WriteFileBytes(aiuto, "{\\rtf1 Aggiorna i costi}");
  ParametriSys.RicercaArticoliMagOk = false;
  std::string caption;
  qortest::Script<TFormVisMan>([&](TFormVisMan& v) {
    caption = v.Caption;
    v.ModalResult = mrCancel;
  });
  qortest::Script<TFormPrCost>([&](TFormPrCost& f) {
    EXPECT_EQ(f.Label1.Caption, "negli articoli composti ");
    EXPECT_EQ(f.Label3.Caption, "in tutti gli articoli ricercati");
    EXPECT_EQ(f.Label4.Caption, "nella distinta base");
    EXPECT_FALSE(f.CheckBox_Peso.Visible || f.Label2.Visible) << "no weight field";
    EXPECT_EQ(f.CheckBox33.Caption, "Consentire la Ricerca degli Articoli");
    EXPECT_FALSE(f.CheckBox33.Checked);
    EXPECT_EQ(f.Label_num.Caption, "dei 2 articoli ricercati.");
    EXPECT_NE(f.RichEdit_help.Text().find("Aggiorna i costi"), std::string::npos);
    f.RichEdit_help.DblClick();
    EXPECT_EQ(caption, "Help Aggiornamento Costo di Produzione");
    EXPECT_NE(f.RichEdit_help.Text().find("Aggiorna i costi"), std::string::npos) << "shown again";
    f.Button_agg.Click();
    EXPECT_FALSE(f.Button_agg.Visible);
    EXPECT_FALSE(f.GroupBox1.Enabled);
    EXPECT_EQ(f.RichEdit_help.Lines[f.RichEdit_help.Lines.Count() - 1], "Aggiornamento terminato");
    f.CheckBox33.Checked = true;
    f.Button_chiudi.Click();
  });
  AggiornaCostoProduzione(ArchArticoli);
  EXPECT_TRUE(ParametriSys.RicercaArticoliMagOk) << "the option kept at close";
}

// A product made of a made part, through the window and its three choices of cost. K 2,00 / 2,40
// / 2,20 (last, current average, historic average), R 0,50 / 0,60 / 0,55; S = 2 K + 1 R, P = 1 S
// + 2 K; S and P have no cost of their own in the chosen field (a made part is never bought).
// By hand: "Ultimo" S 4,50, P 4,50 + 4,00 = 8,50; "Medio attuale" S 4,80 + 0,60 = 5,40, P 5,40 +
// 4,80 = 10,20; "Medio storico" S 4,40 + 0,55 = 4,95, P 4,95 + 4,40 = 9,35. Each bill stores the
// costs its components were taken at (S in P's bill at its own computed cost, never 0); "Costo
// Ultimo" of S and P receives the cost. With S left out of the run, P takes S's cost all the same.
TEST_F(DisLavTest, CostUpdateCostsAMadePartByItsOwnBillUnderTheChosenCost) {
  struct Caso {
    const char* nome;
    int scelta;       // " Utilizzare il Costo ": 0 last, 1 current average, 2 historic average
    bool ancheS;      // S chosen in the run too
    double s, p;      // computed costs
    double kInP;      // K's cost stored in the bills
  };
  const Caso casi[] = {
      {"Ultimo", 0, true, 4.50, 8.50, 2.00},         {"Medio attuale", 1, true, 5.40, 10.20, 2.40},
      {"Medio storico", 2, true, 4.95, 9.35, 2.20},  {"Medio attuale, S not chosen", 1, false, 5.40, 10.20, 2.40},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    SetUp();
    Articolo("K", 0, {{28, "2"}, {52, "2,4"}, {31, "2,2"}});
    Articolo("R", 0, {{28, "0,5"}, {52, "0,6"}, {31, "0,55"}});
    ELEM* s = Articolo("S", 0, {{28, "1"}});
    ELEM* p = Articolo("P", 0, {{28, "1"}});
    Distinta("S", {{"K", 2, 0}, {"R", 1, 0}});
    Distinta("P", {{"S", 1, 0}, {"K", 2, 0}});
    // The items the search chose.
    for (ELEM* e = ArchArticoli->PE; e; e = e->Psucc) e->ValidoSel = e == p || (c.ancheS && e == s);
    ArchArticoli->PElemtr = ArchArticoli->PE;
    {
      TFormPrCost f;
      f.Articoli = ArchArticoli;
      f.RadioGroup1.ItemIndex = c.scelta;
      f.Button_agg.Click();
    }
    if (c.ancheS) EXPECT_NEAR(NumeroCampoArticolo(s, 28), c.s, 1e-9);
    EXPECT_NEAR(NumeroCampoArticolo(p, 28), c.p, 1e-9);
    CaricaDistinta(p->CodiceInt, false);
    std::vector<std::pair<std::string, double>> bolla;
    for (RecComponente* k = Distinte.ListaComponenti.PrimoComponente; k; k = k->Psucc)
      bolla.push_back({k->Dati.Codice, k->Dati.Costo});
    ASSERT_EQ(bolla.size(), 2u);
    EXPECT_NEAR(bolla[0].second, c.s, 1e-5) << "S in P's bill";
    EXPECT_NEAR(bolla[1].second, c.kInP, 1e-5);
    LiberaDistinta();
    TearDown();
  }
  SetUp();
}

}  // namespace qoDisLav_test

// ---------------------------------------------------------------------------------------------
// Under-stock quantity

namespace qoDisLav_test {

TEST_F(DisLavTest, UnderStockWindowStoresEvenWhenCancelled) {
  ELEM* a = Articolo("A", 0);
  a->ValidoSel = true;
  UltDocumenti.QtaSscVal1 = "4|3|2|0|S|S|";
  std::string riga, combo;
  bool moltiplica = false;
  qortest::Script<TFormQtaSsc>([&](TFormQtaSsc& f) {
    riga = f.Label_num.Caption;
    combo = f.ComboBox1.Text;
    f.RadioGroup1.ItemIndex = 1;
    f.Edit_valore.Text = "5|0";
    f.BitBtn2.Click();
  });
  EXPECT_FALSE(CalcolaQtaSottoscorta());
  EXPECT_EQ(riga, "Un solo Articolo risulta sottoscorta");
  EXPECT_EQ(combo, "04  C5");
  EXPECT_EQ(UltDocumenti.QtaSscVal1, "4|1|5 0|0|S|S|");
  // Confirmed: a factor of 0 leaves the multiply off.
  qortest::Script<TFormQtaSsc>([&](TFormQtaSsc& f) {
    moltiplica = f.CheckBox_molt.Checked;
    f.Edit_valore.Text = "5";
    f.BitBtn1.Click();
  });
  EXPECT_TRUE(CalcolaQtaSottoscorta());
  EXPECT_TRUE(moltiplica);
  EXPECT_FALSE(ParametriSottoscorta.Moltiplica);
  EXPECT_EQ(ParametriSottoscorta.Tipo, 1);
  EXPECT_NEAR(ParametriSottoscorta.Valore, 5, 1e-9);
  // Nothing selected: no window.
  a->ValidoSel = false;
  EXPECT_FALSE(CalcolaQtaSottoscorta());
}

TEST_F(DisLavTest, UnderStockQuantity) {
  ELEM* a = Articolo("A", 4, {{28, "7"}});
  struct Caso {
    RecParametriSottoscorta p;
    double atteso;
  };
  const int campoCosto = TrovaCampoDef(ArchArticoli, 28);
  const Caso casi[] = {
      {{0, 0, 0, false, 0, false}, 10},
      {{1, 0, 25, false, 0, false}, 25},
      {{1, 0, 25, true, 2, true}, 46},
      {{3, campoCosto, 0, false, 0, true}, 3},
      {{3, 999, 0, false, 0, false}, 0},
  };
  for (const Caso& c : casi) {
    ParametriSottoscorta = c.p;
    EXPECT_NEAR(QuantitaSottoscorta(a, 10), c.atteso, 1e-9) << c.p.Tipo;
  }
}

}  // namespace qoDisLav_test

namespace qoDisLav_test {

// Typing a code fills the row from the item; "+" takes the quantity of the row above.
TEST_F(DisLavWinTest, TypingInTheWorkList) {
  Articolo("VITE", 0);
  TFormDisLav f;
  const auto invio = [&](int c, int r, const std::string& testo) {
    f.StringGrid1.Row = r;
    f.StringGrid1.Col = c;
    f.StringGrid1.Cells(c, r) = testo;
    uint16_t k = VK_RETURN;
    f.StringGrid1KeyDown(nullptr, k, {});
  };
  invio(1, 1, "vite");
  EXPECT_EQ(f.StringGrid1.Cells(1, 1), "VITE");
  EXPECT_EQ(f.StringGrid1.Cells(2, 1), "Descr VITE");
  EXPECT_EQ(f.StringGrid1.Cells(3, 1), Q(1));
  EXPECT_EQ(f.StringGrid1.Col, 3);
  invio(3, 1, "4");
  EXPECT_EQ(f.StringGrid1.Cells(3, 1), Q(4));
  EXPECT_EQ(f.StringGrid1.Row, 2);
  EXPECT_EQ(f.StringGrid1.Col, 1);
  invio(3, 2, "+");
  EXPECT_EQ(f.StringGrid1.Cells(3, 2), Q(4));
  invio(3, 3, "x?");
  EXPECT_EQ(qortest::Domande().back(), "Errore: Valore numerico errato (x?)");
}

// As a user meets the window: the cursor in the code of the first free line; a code typed
// there and Enter make the line and the cursor goes to its quantity; the quantity and Enter go on
// to the next line's code. The lines handed over by a document are kept, typing goes below them.
TEST_F(DisLavWinTest, TheWindowOpensInTheGridWhereACodeAndEnterMakeALine) {
  Articolo("VITE", 0);
  Articolo("P", 0);
  for (const bool consegna : {false, true}) {
    SCOPED_TRACE(consegna);
    if (consegna) Consegna({{"P", "Prodotto P", "5", "PZ", "", "", "", "", ""}});
    const int prima = consegna ? 2 : 1;
    std::vector<std::string> visto;
    qortest::Script<TFormDisLav>([&](TFormDisLav& f) {
      TStringGrid& g = f.StringGrid1;
      EXPECT_EQ(f.ActiveControl, &g);
      EXPECT_EQ(g.Col, 1);
      EXPECT_EQ(g.Row, prima);
      g.EditCell(1, prima, "vite");
      g.KeyDown(VK_RETURN, {});
      visto = {g.Cells(1, prima), g.Cells(2, prima), g.Cells(3, prima)};
      EXPECT_EQ(g.Col, 3);
      g.EditCell(3, prima, "4");
      g.KeyDown(VK_RETURN, {});
      visto.push_back(g.Cells(3, prima));
      EXPECT_EQ(g.Row, prima + 1);
      EXPECT_EQ(g.Col, 1);
      EXPECT_TRUE(f.Button_lancio.Enabled);
      f.Button_esci.Click();
    });
    ApriProduzione(ArchArticoli, consegna, false);
    EXPECT_EQ(visto, (std::vector<std::string>{"VITE", "Descr VITE", Q(1), Q(4)}));
  }
}

}  // namespace qoDisLav_test

// ---------------------------------------------------------------------------------------------
// The window's commands

namespace qoDisLav_test {

class DisLavCmdTest : public DisLavWinTest {
 public:
  // A work list typed by hand: code, description, quantity per row from row 1.
  static void Righe(TFormDisLav& f, const std::vector<std::array<std::string, 3>>& righe) {
    int r = 1;
    for (const auto& [codice, descr, q] : righe) {
      f.StringGrid1.Cells(1, r) = codice;
      f.StringGrid1.Cells(2, r) = descr;
      f.StringGrid1.Cells(3, r) = q;
      ++r;
    }
    f.AggiornaComandi();
  }
  static std::vector<std::string> Colonna(const TStringGrid& g, int c, int da, int a) {
    std::vector<std::string> v;
    for (int r = da; r <= a; ++r) v.push_back(g.Cells(c, r));
    return v;
  }
  static bool Detto(const std::string& testo) {
    for (const std::string& d : qortest::Domande())
      if (d.find(testo) != std::string::npos) return true;
    return false;
  }
};

// The launch's postings warn of stock below zero as the window's switch says, whatever the
// document kind's own setting is.
TEST_F(DisLavCmdTest, BelowZeroWarningFollowsTheWindowSwitch) {
  struct Caso {
    bool finestra, documento, avviso;
  };
  const Caso casi[] = {{true, false, true}, {false, true, false}, {false, false, false}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::to_string(c.finestra) + " " + std::to_string(c.documento));
    SetUp();
    Articolo("A", 5);
    Articolo("P", 0);
    Distinta("P", {{"A", 2, 10}});
    ParametriDocumento.SegnalaGiacenza = c.documento;
    TFormDisLav f;
    Righe(f, {{"P", "Prodotto P", Q(5)}});
    f.CheckBox_gmz.Checked = c.finestra;
    qortest::Rispondi(true);
    f.LanciaProduzione();
    EXPECT_NEAR(GiacenzaFile("A"), -6, 1e-9);
    EXPECT_EQ(Detto("ha la Giacenza < 0"), c.avviso);
    TearDown();
  }
  SetUp();
}

// "Copia su" proposes a name from the description, "Aggiungi su" appends, "Incolla da" appends
// the file's rows after the work list.
TEST_F(DisLavCmdTest, ListCopiedAppendedAndPasted) {
  Articolo("P", 0);
  Articolo("A", 0);
  const std::string file = dati + "lista.Laa";
  OpzioniDialoghi.DialoghiFileWindowsOk = true;
  TFormDisLav f;
  Righe(f, {{"P", "Prodotto P/1", Q(4)}, {"A", "", Q(2)}});
  f.StringGrid1.Row = 2;
  std::string proposto;
  ModalDriver::ScriptDialog("TSaveDialog", [&](TCommonDialog& cd) {
    auto& d = static_cast<TOpenDialog&>(cd);
    proposto = d.FileName;
    d.FileName = file;
    return true;
  }, 2);
  f.Button_copia.Click();
  EXPECT_EQ(proposto, "Produzione Prodotto P 1");
  f.MainMenu1.Items.Find("File")->Find("Aggiungi su")->Click();
  EXPECT_EQ(ListaRigheDoc.PrimaRigaDoc, nullptr) << "the line list is emptied after use";
  qortest::Rispondi(true);
  f.Button_azz.Click();
  EXPECT_EQ(f.UltimaRiga(), 0);
  EXPECT_FALSE(f.Button_copia.Enabled);
  f.StringGrid1.Cells(1, 1) = "Z";
  f.StringGrid1.Cells(3, 1) = Q(9);
  ModalDriver::ScriptDialog("TOpenDialog", [&](TCommonDialog& cd) {
    static_cast<TOpenDialog&>(cd).FileName = file;
    return true;
  });
  f.Button_incolla.Click();
  EXPECT_EQ(Colonna(f.StringGrid1, 1, 1, 6), (std::vector<std::string>{"Z", "P", "A", "P", "A", ""}));
  EXPECT_EQ(Colonna(f.StringGrid1, 3, 1, 5), (std::vector<std::string>{Q(9), Q(4), Q(2), Q(4), Q(2)}));
  EXPECT_TRUE(f.Button_copia.Enabled);
}

// After a fill from a list "D. B." follows the production module and the setting for bills in
// documents.
TEST_F(DisLavCmdTest, LineBillCommandAfterAPaste) {
  Articolo("P", 0);
  const std::string file = dati + "lista.Laa";
  RecRigaDoc* l = NuovaRiga();
  l->Riga.Codice = "P";
  l->Riga.Descrizione = "Prodotto P";
  l->Riga.Quantita = 1;
  AccodaRiga(l);
  SalvaListaRighe(file, false);
  SvuotaRighe();
  OpzioniDialoghi.DialoghiFileWindowsOk = true;
  struct Caso {
    bool disattiva, nelDocumento, visibile;
  };
  for (const Caso c : {Caso{false, true, true}, Caso{true, true, false}, Caso{false, false, false}}) {
    ParametriSys.ProduzioneDisattivaOk = c.disattiva;
    ParametriSys.DistintaBaseDocOk = c.nelDocumento;
    TFormDisLav f;
    EXPECT_TRUE(f.Button_db.Visible);
    ModalDriver::ScriptDialog("TOpenDialog", [&](TCommonDialog& cd) {
      static_cast<TOpenDialog&>(cd).FileName = file;
      return true;
    });
    f.MainMenu1.Items.Find("File")->Find("Incolla da")->Click();
    EXPECT_EQ(f.StringGrid1.Cells(1, 1), "P");
    EXPECT_EQ(f.Button_db.Visible, c.visibile) << c.disattiva << c.nelDocumento;
  }
}

// "Importa Dati" appends the rows of a text file read with the kept layout (code; quantity).
TEST_F(DisLavCmdTest, ImportAppendsTheFileRows) {
  Articolo("P", 0);
  Articolo("A", 0);
  const std::string file = dati + "import.txt";
  qortest::WriteFileBytes(file, "P;7\r\nA;2,5\r\n");
  UltDocumenti.ImpDatVal1 = file;
  UltDocumenti.ImpDatVal2 = false;
  UltDocumenti.ImpDatVal3 = 3;
  TFormDisLav f;
  Righe(f, {{"Z", "Riga Z", Q(1)}});
  EXPECT_TRUE(f.MainMenu1.IsShortCut('I', ssCtrl));
  EXPECT_EQ(Colonna(f.StringGrid1, 1, 1, 4), (std::vector<std::string>{"Z", "P", "A", ""}));
  EXPECT_EQ(Colonna(f.StringGrid1, 2, 2, 3), (std::vector<std::string>{"Descr P", "Descr A"}));
  EXPECT_EQ(Colonna(f.StringGrid1, 3, 1, 3), (std::vector<std::string>{Q(1), Q(7), Q(2.5)}));
  // A file that is not there imports nothing and keeps the list.
  UltDocumenti.ImpDatVal1 = dati + "manca.txt";
  f.ImportaDatiClick();
  EXPECT_EQ(f.UltimaRiga(), 3);
}

// The print of the work list: its title and the used rows only.
TEST_F(DisLavCmdTest, WorkListPrint) {
  Articolo("P", 0);
  TFormDisLav f;
  f.Edit1.Text = "Produzione";
  f.SpinEdit1.Value = 7;
  f.DateTimePicker1.Date = EncodeDate(kAnno, 3, 10);
  Righe(f, {{"P", "Prodotto P", Q(2)}, {"Q", "Prodotto Q", Q(3)}});
  std::string testo;
  qortest::Script<TFormAnteprimaSt>([&](TFormAnteprimaSt& a) {
    testo = a.Editor.Text();
    a.Button_esci.Click();
  });
  f.MainMenu1.Items.Find("File")->Find("Stampa")->Click();
  LiberaFinestraAnteprimaSt();
  EXPECT_NE(testo.find("Produzione Produzione N. Pd7  10/03/2025"), std::string::npos) << testo;
  EXPECT_NE(testo.find("Prodotto Q"), std::string::npos) << testo;
}

// The work order's sort, its caption, the rows' colours and its print.
TEST_F(DisLavCmdTest, WorkOrderSortColoursAndPrint) {
  Articolo("A", 0);
  Articolo("B", 100);
  Articolo("C", 1);
  Articolo("P", 0);
  Distinta("P", {{"A", 3, 0}, {"B", 1, 0}, {"C", 2, 0}});
  TFormDisLav f;
  Righe(f, {{"P", "Prodotto P", Q(5)}});
  EXPECT_TRUE(f.MainMenu1.IsShortCut(VK_F8, 0)) << "F8 computes the work order";
  ASSERT_EQ(Colonna(f.StringGrid2, 1, 1, 3), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_TRUE(f.Button_stDist.Enabled);
  // Rows to order are highlighted, the others alternate.
  EXPECT_EQ(f.SfondoRiga(f.StringGrid2, 1), ColoriFinestre.ColoreEvidenzia1);
  EXPECT_EQ(f.SfondoRiga(f.StringGrid2, 2), ParametriSys.ColoreRigheGriglia);
  EXPECT_EQ(f.SfondoRiga(f.StringGrid2, 3), ColoriFinestre.ColoreEvidenzia1);
  EXPECT_EQ(f.SfondoRiga(f.StringGrid_espl, 1), ColoriFinestre.ColoreEvidenzia1) << "the finished product";
  EXPECT_EQ(f.SfondoRiga(f.StringGrid_espl, 2), ParametriSys.ColoreRigheGriglia);
  EXPECT_EQ(f.SfondoRiga(f.StringGrid_espl, 3), clWhite);
  // By "Servono" (15, 5, 10), numbers compared as numbers.
  f.StringGrid2.Col = 4;
  f.StringGrid2.Row = 1;
  f.StringGrid2Click();
  EXPECT_EQ(f.GroupBox_ord.Caption, "Ordina x Servono");
  EXPECT_EQ(f.GroupBox_ord.Hint, "Ordina rispetto alla colonna \"Servono\"");
  f.Button_ordDec.Click();
  EXPECT_EQ(Colonna(f.StringGrid2, 1, 1, 3), (std::vector<std::string>{"A", "C", "B"}));
  EXPECT_EQ(Colonna(f.StringGrid2, 0, 1, 3), (std::vector<std::string>{"1", "2", "3"}));
  f.Button_ordCre.Click();
  EXPECT_EQ(Colonna(f.StringGrid2, 1, 1, 3), (std::vector<std::string>{"B", "C", "A"}));
  EXPECT_EQ(f.SfondoRiga(f.StringGrid2, 1), clWhite) << "the colour follows the row";
  std::string testo;
  qortest::Script<TFormAnteprimaSt>([&](TFormAnteprimaSt& a) {
    testo = a.Editor.Text();
    a.Button_esci.Click();
  });
  f.Edit2.Text = "Distinta di Lavorazione";
  f.SpinEdit2.Value = 1234;
  f.Button_stDist.Click();
  LiberaFinestraAnteprimaSt();
  EXPECT_NE(testo.find("Produzione Distinta di Lavorazione N. " + FormattaNumero(1, true, 1234) + "  10/03/2025"),
            std::string::npos)
      << testo;
}

// Analysis, history, tree and the item's panel reach their windows with the current row's item.
TEST_F(DisLavCmdTest, RowCommandsUseTheCurrentItem) {
  Articolo("P", 3, {{36, "12,50"}, {23, "Rossi"}});
  std::string cercato = "-";
  ApriRicercaPnotaMag = [&](const std::string& codice, const std::string&, bool) { cercato = codice; };
  TFormDisLav f;
  Righe(f, {{"P", "Prodotto P", Q(1)}, {"X", "Non in archivio", Q(1)}});
  f.StringGrid1.Row = 1;
  f.MostraInfo();
  EXPECT_TRUE(f.Button_grafico.Enabled);
  EXPECT_TRUE(f.MenuVisualizza->Enabled);
  EXPECT_NE(f.LabelPrezzi.Caption.find("Medio vendita: 12,50"), std::string::npos) << f.LabelPrezzi.Caption;
  EXPECT_EQ(f.LabelFornitori.Caption, "Fornitori: Rossi");
  f.Button_analisi.Click();
  EXPECT_EQ(cercato, "P");
  f.StringGrid1.Row = 2;
  f.MostraInfo();
  EXPECT_FALSE(f.Button_grafico.Enabled) << "no item";
  EXPECT_FALSE(f.MenuVisualizza->Enabled);
  EXPECT_EQ(f.LabelPrezzi.Caption, "");
  // The history of the launches.
  ScriviLogDoppio(4, "LancProd.log", "Produzione N. 1 del 10/03/2025 Artc. P, ");
  std::string storico;
  qortest::Script<TFormAgg>([&](TFormAgg& a) {
    storico = a.Caption + "|" + a.Memo1.Lines.Text();
    a.BitBtn1.Click();
  });
  f.Button_storico.Click();
  EXPECT_NE(storico.find("Artc. P, "), std::string::npos) << storico;
}

// Column data: the quantity column changes over the used rows in the quantity format.
TEST_F(DisLavCmdTest, ColumnDataOnQuantities) {
  TFormDisLav f;
  Righe(f, {{"P", "Prodotto P", Q(2)}, {"Q", "Prodotto Q", Q(3)}});
  f.StringGrid1.Col = 3;
  f.StringGrid1.Row = 1;
  qortest::Script<TFormModCol>([&](TFormModCol& d) {
    d.ComboBox_Operazione.Select(2);  // "*"
    d.Edit_Numero.Text = "3";
    d.BitBtn1.Click();
  });
  f.MainMenu1.Items.Find("Righe")->Find("Dati colonna")->Click();
  EXPECT_EQ(Colonna(f.StringGrid1, 3, 1, 3), (std::vector<std::string>{Q(6), Q(9), ""}));
}

// Every command of the window is reachable from its menus, with the keys users know.
TEST_F(DisLavCmdTest, MenusAndKeys) {
  TFormDisLav f;
  EXPECT_EQ(f.Menu, &f.MainMenu1);
  struct Voce {
    const char* menu;
    const char* voce;
    TShortCut tasto;
  };
  const Voce voci[] = {
      {"File", "Stampa", 0},           {"File", "Copia su", 0},
      {"File", "Aggiungi su", 0},      {"File", "Incolla da", 0},
      {"File", "Importa Dati", ShortCut('I', scCtrl)}, {"File", "Parametri Importa Dati", 0},
      {"File", "Archivio Storico", 0}, {"File", "Sospendi", 0},
      {"File", "Esci", 0},             {"Righe", "Dati colonna", 0},
      {"Righe", "Analisi P. Nota", 0}, {"Righe", "Distinta Base", 0},
      {"Righe", "Grafico Esplosione D.B.", 0},
      {"Produzione", "Distinta di Lavorazione", VK_F8},
      {"Produzione", "Stampa Etichette", VK_F11},
      {"Produzione", "Lancio della produzione", VK_F12},
      {"Articoli", "Ricerca", VK_F5},   {"Articoli", "Rapida", ShortCut(VK_F5, scCtrl)},
      {"Articoli", "Inserisci", 0},     {"Articoli", "Modifica", 0},
      {"Articoli", "Nuovo + Lotto di Prod.", ShortCut('L', scCtrl)},
      {"Articoli", "Visualizza Articolo", VK_F7},
      {"Multi-Magazzino", "Scelta Magazzini da Scaricare", ShortCut('M', scCtrl)},
      {"Multi-Magazzino", "Sposta Merce fra Magazzini", 0},
      {"Multi-Magazzino", "Scelta Magazzino Attivo", 0},
      {"Help", "Visualizza", 0},
  };
  for (const Voce& v : voci) {
    TMenuItem* m = f.MainMenu1.Items.Find(v.menu);
    ASSERT_NE(m, nullptr) << v.menu;
    TMenuItem* i = m->Find(v.voce);
    ASSERT_NE(i, nullptr) << v.voce;
    EXPECT_EQ(i->ShortCut, v.tasto) << v.voce;
    EXPECT_TRUE(i->OnClick) << v.voce;
  }
  // One warehouse: no warehouse menu nor labels; an empty list: no launch, print or copy.
  EXPECT_FALSE(f.MainMenu1.Items.Find("Multi-Magazzino")->Visible);
  EXPECT_FALSE(f.Label3_Mm.Visible);
  EXPECT_FALSE(f.MainMenu1.IsShortCut(VK_F12, 0));
  EXPECT_FALSE(f.Button_stampa.Enabled);
  EXPECT_FALSE(f.MainMenu1.Items.Find("File")->Find("Stampa")->Enabled);
}

}  // namespace qoDisLav_test

namespace qoDisLav_test {

// "Ricerca" fills the current row; "Rapida" asks the quick search and moves on; "Nuovo + Lotto di
// Prod." fills the row with the new lot's item, selected alone, and needs the production module.
TEST_F(DisLavCmdTest, SearchesAndNewLotFillTheRow) {
  Articolo("A", 0);
  ELEM* b = Articolo("B", 0);
  struct Ricerca {
    std::string titolo;
    bool rapida = false;
  } ricerca;
  std::function<void()> scelta;
  ApriRicerca = [&](RecArchivio* a, const std::string& titolo, bool, bool, bool, bool, bool, bool rapida) {
    ricerca = {titolo, rapida};
    if (scelta) scelta();
    return a->PElemtr != nullptr;
  };
  ArchArticoli->DAT.GestRicercaRapidaOk = ArchArticoli->DAT.TipoArchArticoliOk = true;
  TFormDisLav f;
  f.StringGrid1.Row = 1;
  ArchArticoli->PElemtr = b;
  f.MainMenu1.IsShortCut(VK_F5, 0);
  EXPECT_EQ(ricerca.titolo, "Articolo da inserire");
  EXPECT_FALSE(ricerca.rapida);
  EXPECT_EQ(f.StringGrid1.Cells(1, 1), "B");
  EXPECT_EQ(f.StringGrid1.Cells(3, 1), Q(1));
  EXPECT_EQ(f.StringGrid1.Row, 1);
  f.StringGrid1.Row = 2;
  f.Button_rapida.Click();
  EXPECT_TRUE(ricerca.rapida);
  EXPECT_EQ(f.StringGrid1.Cells(1, 2), "B");
  EXPECT_EQ(f.StringGrid1.Row, 3) << "the quick search moves to the next row";
  // The new lot: the item window saves a new element at the end of the list.
  ELEM* nuovo = nullptr;
  scelta = [&] {
    ArchArticoli->PElemtr = nullptr;
    if (ricerca.titolo == "Articolo precedente lotto") nuovo = Articolo("B-2", 0);
  };
  for (ELEM* e = ArchArticoli->PE; e; e = e->Psucc) e->ValidoSel = true;
  f.MainMenu1.IsShortCut('L', ssCtrl);
  EXPECT_EQ(ricerca.titolo, "Articolo precedente lotto");
  ASSERT_NE(nuovo, nullptr);
  EXPECT_EQ(f.StringGrid1.Cells(1, 3), "B-2");
  EXPECT_EQ(ArchArticoli->PElemtr, nuovo);
  for (ELEM* e = ArchArticoli->PE; e; e = e->Psucc) EXPECT_EQ(e->ValidoSel, e == nuovo);
  // Production switched off: a warning and no search.
  ParametriSys.ProduzioneDisattivaOk = true;
  ricerca = {};
  f.NuovoLottoClick();
  EXPECT_EQ(ricerca.titolo, "");
  EXPECT_TRUE(Detto("Gestione della Produzione non attiva"));
  LiberaFinestraElemento();
}

}  // namespace qoDisLav_test

namespace qoDisLav_test {

// The commands' workshop with two warehouses, each one's quantity field after "Quantità Attuale".
class DisLavCmdMagazziniTest : public DisLavCmdTest {
 public:
  void SetUp() override {
    magazzini_ = 2;
    DisLavCmdTest::SetUp();
  }
};

// With two warehouses: the window's own active warehouse is shown, fills new rows and is kept;
// "Scelta Magazzini" writes each line's chosen warehouse into the category C column.
TEST_F(DisLavCmdMagazziniTest, WarehousesOfTheLines) {
  FormattaCategoriaCodice = [](int, int n, int, std::string& t) { t = std::to_string(n) + " Mag" + std::to_string(n); };
  Articolo("P", 0);
  Articolo("Q", 0);
  UltDisLav.DisLavVal3 = 1;  // warehouse 2 active
  std::string attivo, dopo;
  std::vector<std::string> colonna;
  bool menu = false;
  qortest::Script<TFormDisLav>([&](TFormDisLav& f) {
    attivo = f.Label3_Mm.Caption;
    menu = f.MainMenu1.Items.Find("Multi-Magazzino")->Visible && f.Label1_Mm.Visible;
    f.RiempiRigaArticolo(1, CercaArticolo("P", 1));
    f.RiempiRigaArticolo(2, CercaArticolo("Q", 1));
    f.AggiornaComandi();
    qortest::Script<TFormMagazz>([](TFormMagazz& m) {
      m.StringGrid1.Cells(m.ColonnaScarico(), 1) = "1";
      m.StringGrid1.Cells(m.ColonnaScarico(), 2) = "";
      m.BitBtn1.Click();
    });
    f.MainMenu1.IsShortCut('M', ssCtrl);
    colonna = Colonna(f.StringGrid1, 8, 1, 2);
    qortest::Script<TFormMagDef>([](TFormMagDef& m) {
      m.ComboBox1.Select(0);
      m.CheckBox1.Checked = true;
      m.BitBtn1.Click();
    });
    f.Label3_Mm.OnClick(&f.Label3_Mm);
    dopo = f.Label3_Mm.Caption;
    f.Button_esci.Click();
  });
  ApriProduzione(ArchArticoli, false, false);
  EXPECT_TRUE(menu);
  EXPECT_EQ(attivo, "Attivo: 2 Mag2");
  EXPECT_EQ(colonna, (std::vector<std::string>{FormattaCategoriaNumeroNome(5, 1, 0), ""}))
      << ::testing::PrintToString(qortest::Domande());
  EXPECT_EQ(dopo, "Attivo: 1 Mag1");
  EXPECT_EQ(UltDisLav.DisLavVal3, 0) << "the window keeps its active warehouse";
}

}  // namespace qoDisLav_test

namespace qoDisLav_test {

// A small workshop's road of production on bills of two levels: product P takes 2 of the part S
// and 1 of A; S takes 3 of A and 1 of B. The costs are rolled up from the bills, then P is made
// twice, the second time with the parts and A already short. Every figure worked out by hand.
TEST_F(DisLavTest, StradaProduzioneDueLivelli) {
  Articolo("P", 0, {{28, Q(1)}});
  Articolo("S", 1, {{28, Q(0)}});
  Articolo("A", 10, {{28, Q(2)}});
  Articolo("B", 3, {{28, Q(5)}});
  Distinta("S", {{"A", 3, 0}, {"B", 1, 0}});
  Distinta("P", {{"S", 2, 0}, {"A", 1, 0}});

  // Costs: S = 3 x 2 + 1 x 5 = 11; P = 2 x 11 + 1 x 2 = 24, whichever item the list holds first.
  OpzioniCostoProduzione o;
  o.Peso = o.Composto = false;
  for (ELEM* e = ArchArticoli->PE; e; e = e->Psucc) e->ValidoSel = true;
  ArchArticoli->PElemtr = ArchArticoli->PE;
  AggiornaCostiComposti(ArchArticoli, o);
  EXPECT_NEAR(NumeroCampoArticolo(CercaArticolo("S", 1), 28), 11, 1e-9);
  EXPECT_NEAR(NumeroCampoArticolo(CercaArticolo("P", 1), 28), 24, 1e-9);

  struct Lancio {
    double quantita;
    double p, s, a, b;  // stock after the launch
  };
  const Lancio lanci[] = {
      // 2 of P: S needs 4, 1 is in stock and unloaded, the other 3 are made of 9 A and 3 B;
      // A also goes 2 straight into P. A: 10 - 2 - 9 = -1, short by one.
      {2, 2, 0, -1, 0},
      // 1 more: S needs 2, none in stock, made of 6 A and 2 B; A 1 straight. A: -1 - 1 - 6 = -8.
      {1, 3, 0, -8, -2},
  };
  int32_t numero = 7;
  for (const Lancio& l : lanci) {
    SCOPED_TRACE(l.quantita);
    SvuotaRighe();
    Riga("P", l.quantita);
    qortest::Rispondi(true);
    ArgLancio a = this->Lancio(numero);
    EXPECT_EQ(LanciaProduzione(a), EsitoLancio::Completato);
    EXPECT_EQ(a.Numero, numero + 1);
    ++numero;
    EXPECT_NEAR(GiacenzaFile("P"), l.p, 1e-9);
    EXPECT_NEAR(GiacenzaFile("S"), l.s, 1e-9);
    EXPECT_NEAR(GiacenzaFile("A"), l.a, 1e-9);
    EXPECT_NEAR(GiacenzaFile("B"), l.b, 1e-9);
  }
}

}  // namespace qoDisLav_test

namespace qoDisLav_test {

// The same workshop with two warehouses: the parts and the components are kept in both, the
// product is made in warehouse 1.
class StradaProduzioneMagazziniTest : public DisLavTest {
 public:
  void SetUp() override {
    magazzini_ = 2;
    DisLavTest::SetUp();
  }
  // An item with its stock in each warehouse (the total is their sum).
  ELEM* ArticoloMagazzini(const std::string& codice, double costo, double m1, double m2) {
    RecArchivio* a = ArchArticoli;
    std::string t(static_cast<size_t>(lunghezza_), ' ');
    const std::map<int, std::string> campi = {{1, codice},      {3, "Descr " + codice}, {4, "PZ"},
                                              {22, Q(m1 + m2)}, {28, Q(costo)}};
    for (const auto& [d, v] : campi) ScriviCampo(a, t, v, TrovaCampoDef(a, d));
    const int c22 = TrovaCampoDef(a, 22);
    ScriviCampo(a, t, Q(m1), c22 + 1);
    ScriviCampo(a, t, Q(m2), c22 + 2);
    int32_t codiceInt = ++ultimoCodice_;
    const int32_t rec = AggiungiAnagrafica(a, t, codiceInt);
    return AccodaElemento(a, nullptr, codiceInt, rec, t);
  }
  // "total w1/w2" as stored in the record file.
  static std::string Scorte(const std::string& codice) {
    std::string t;
    EXPECT_TRUE(ApriArchivio(ArchArticoli, true, true));
    LeggiAnagrafica(ArchArticoli, CercaArticolo(codice, 1)->NUM_REC, t);
    CHIUDI_ARC_REC(ArchArticoli);
    const int c22 = TrovaCampoDef(ArchArticoli, 22);
    std::string r;
    for (int c : {c22, c22 + 1, c22 + 2}) {
      double v = 0;
      EstraiValoreCampo(ArchArticoli, v, t, c);
      r += (r.empty() ? "" : c == c22 + 1 ? " " : "/") + TogliSpazi(FormattaNumero(14, false, v));
    }
    return r;
  }
};

// P takes 2 of the part S and 1 of A; S takes 3 of A and 1 of B. Warehouse 1 holds 1 S, 3 A and
// 3 B, warehouse 2 holds 7 A. 2 of P are made in warehouse 1: the launch tells that A is short
// there (for the parts made on the way, not for P's own 2) while warehouse 2 has it; refused,
// nothing moves; accepted, the launch is posted. Then it is undone by launching -2 of P, and
// launched again. Every figure worked out by hand.
TEST_F(StradaProduzioneMagazziniTest, ComponentsInTwoWarehousesALaunchUndoneAndLaunchedAgain) {
  ArticoloMagazzini("P", 1, 0, 0);
  ArticoloMagazzini("S", 0, 1, 0);
  ArticoloMagazzini("A", 2, 3, 7);
  ArticoloMagazzini("B", 5, 3, 0);
  Distinta("S", {{"A", 3, 0}, {"B", 1, 0}});
  Distinta("P", {{"S", 2, 0}, {"A", 1, 0}});
  struct Passo {
    const char* nome;
    double quantita;
    std::vector<bool> risposte;  // "Confermi Produzione Articoli", then the warehouse warning
    EsitoLancio esito;
    const char* avviso;  // the short component as the warning names it; nullptr: no warning
    const char *p, *s, *a, *b;  // "total w1/w2" after the step
    int32_t numero;             // the journal number after the step
  };
  const Passo passi[] = {
      // P needs 2 x 2 = 4 S: the 1 in stock, 3 made of 9 A and 3 B; and 2 A straight. Warehouse 1
      // has 3 A for the 11, warehouse 2 has 7: A is named. B (3 of 3) and S are covered.
      // Refused: nothing moves, the number stays.
      {"refused", 2, {true, false}, EsitoLancio::Nulla, "A: magazzino 1 giacenza 3, richiesti 11; disponibili nel magazzino 2 7",
       "0 0/0", "1 1/0", "10 3/7", "3 3/0", 7},
      // Accepted: 2 P into warehouse 1. S: the 1 in stock, 3 made of 9 A and 3 B. A: 2 straight
      // and 9 for S, all from warehouse 1: 3 - 11 = -8 there, 10 - 11 = -1 in all.
      {"posted", 2, {true, true}, EsitoLancio::Completato, "A: magazzino 1 giacenza 3, richiesti 11; disponibili nel magazzino 2 7",
       "2 2/0", "0 0/0", "-1 -8/7", "0 0/0", 8},
      // Undone: -2 P. The two products go, their parts come back: 4 S and 2 A into warehouse 1.
      {"undone", -2, {true}, EsitoLancio::Completato, nullptr, "0 0/0", "4 4/0", "1 -6/7", "0 0/0", 9},
      // Again: the 4 S are in stock now and are used as they are; A 2 straight: -6 - 2 = -8.
      {"posted again", 2, {true, true}, EsitoLancio::Completato, "A: magazzino 1 giacenza -6, richiesti 2; disponibili nel magazzino 2 7",
       "2 2/0", "0 0/0", "-1 -8/7", "0 0/0", 10},
  };
  int32_t numero = 7;
  for (const Passo& p : passi) {
    SCOPED_TRACE(p.nome);
    ModalDriver::Reset();
    SvuotaRighe();
    Riga("P", p.quantita);
    ListaRigheDoc.PrimaRigaDoc->Riga.CategoriaC = 1;
    for (bool r : p.risposte) qortest::Rispondi(r);
    ArgLancio a = Lancio(numero);
    EXPECT_EQ(LanciaProduzione(a), p.esito);
    numero = a.Numero;
    EXPECT_EQ(numero, p.numero);
    const std::vector<std::string> d = qortest::Domande();
    std::string avviso;
    for (const std::string& x : d)
      if (x.find("I componenti si scaricano") != std::string::npos) avviso = x;
    if (p.avviso)
      EXPECT_NE(avviso.find(std::string("\n") + p.avviso + "\n"), std::string::npos) << avviso;
    else
      EXPECT_EQ(avviso, "");
    EXPECT_EQ(Scorte("P"), p.p);
    EXPECT_EQ(Scorte("S"), p.s);
    EXPECT_EQ(Scorte("A"), p.a);
    EXPECT_EQ(Scorte("B"), p.b);
  }
  // The undo's own movements: the 2 P off the load, the 4 S and 2 A off the unload.
  std::vector<std::string> disfatto;
  for (const std::string& m : Giornale())
    if (m.size() > 4 && m.substr(m.size() - 4) == " Pd8") disfatto.push_back(m);
  EXPECT_EQ(disfatto, (std::vector<std::string>{"6 P " + Q(-2) + " Pd8", "7 S " + Q(-4) + " Pd8", "7 A " + Q(-2) + " Pd8"}));

  // The finished item's cost against its components, after A went up from 2 to 3: S = 3 x 3 +
  // 1 x 5 = 14, P = 2 x 14 + 1 x 3 = 31.
  ASSERT_TRUE(ScriviCampoElemento(ArchArticoli, CercaArticolo("A", 1), 28, Q(3)));
  OpzioniCostoProduzione o;
  o.Peso = o.Composto = false;
  for (ELEM* e = ArchArticoli->PE; e; e = e->Psucc) e->ValidoSel = true;
  ArchArticoli->PElemtr = ArchArticoli->PE;
  AggiornaCostiComposti(ArchArticoli, o);
  EXPECT_NEAR(NumeroCampoArticolo(CercaArticolo("S", 1), 28), 14, 1e-9);
  EXPECT_NEAR(NumeroCampoArticolo(CercaArticolo("P", 1), 28), 31, 1e-9);
}

}  // namespace qoDisLav_test
