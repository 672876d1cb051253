#include "archive/qoglRegMag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoParMul.h"
#include "archive/qoRecBuf.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglPnoM.h"
#include "archive/qoglProd.h"
#include "archive/qoglRighe.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/ArchivioProva.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace qoglRegMag_test {

constexpr int kAnno = 2025;

// Physical layout of the test items archive: predefined number -> (length, numeric).
struct CampoProva {
  int Def;
  int Lungh;
  bool Numero;
};
const CampoProva kCampi[] = {
    {1, 15, false}, {3, 40, false}, {4, 2, false},  {22, 12, true}, {23, 30, false}, {24, 10, false},
    {25, 10, false}, {26, 10, false}, {27, 12, true}, {28, 12, true}, {29, 12, true}, {30, 12, true},
    {31, 12, true}, {32, 12, true}, {33, 12, true}, {34, 12, true}, {35, 12, true}, {36, 12, true},
    {37, 12, true}, {38, 10, false}, {39, 10, false}, {46, 30, false}, {52, 12, true}, {60, 12, true},
    {69, 12, true},
};

class RegMagTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = Cartelle.CartellaPnotaMag = dati;
    SetSleepHook([](int) {});
    ArchArticoli = new RecArchivio;
    RecArchivio& a = *ArchArticoli;
    a.TipoArc7 = AArticoli78;
    a.NOME_ARCH7 = "ARTICOLI";
    int inizio = 1, n = 0;
    for (const CampoProva& c : kCampi) {
      ++n;
      a.DatiCampi[n].NomeCampo = "C" + std::to_string(c.Def);
      a.DatiCampi[n].InizioCampo = inizio;
      a.DatiCampi[n].LunghCampo = c.Lungh;
      a.DatiCampi[n].NUMOK = c.Numero ? 1 : 0;
      a.DatiCampi[n].ARRNM = c.Numero ? 14 : 0;
      a.DAT.CorrCampiDef[c.Def] = n;
      inizio += c.Lungh;
    }
    a.Arita = n;
    lunghezza_ = inizio - 1;
    a.TP_ARC = CalcolaTipoRecord(lunghezza_);
    ASSERT_TRUE(CreaFileArchivio(&a, "ARTICOLI", a.TP_ARC, true));
  }
  void TearDown() override {
    SetSleepHook(nullptr);
    ArchiviTest::TearDown();
  }

  // An item with its code, description, stock and further fields.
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
  static double Valore(const ELEM* e, int d) {
    double v = 0;
    EstraiValoreCampo(ArchArticoli, v, e->STR_ELEM.s, TrovaCampoDef(ArchArticoli, d));
    return v;
  }
  static std::string Testo(const ELEM* e, int d) {
    std::string s;
    LeggiCampoDefElemento(ArchArticoli, e, d, s);
    return s;
  }
  // The stock as stored in the record file.
  static double GiacenzaFile(const ELEM* e) {
    std::string t;
    EXPECT_TRUE(ApriArchivio(ArchArticoli, true, true));
    LeggiAnagrafica(ArchArticoli, e->NUM_REC, t);
    CHIUDI_ARC_REC(ArchArticoli);
    double v = 0;
    EstraiValoreCampo(ArchArticoli, v, t, TrovaCampoDef(ArchArticoli, 22));
    return v;
  }
  // A bill of the item: components with quantity per unit, scrap % and unit cost.
  static void Distinta(const ELEM* composto, std::vector<std::tuple<std::string, float, float, float>> comp) {
    std::vector<qortest::ComponenteProva> v;
    for (auto& [codice, q, sfrido, costo] : comp) v.push_back({codice, q, sfrido, costo});
    qortest::DistintaProva(composto->CodiceInt, v);
  }
  static RecRigaDoc* Riga(const std::string& codice, double q, double prezzo = 10) {
    RecRigaDoc* r = NuovaRiga();
    r->Riga.Codice = codice;
    r->Riga.Descrizione = "Riga " + codice;
    r->Riga.Quantita = q;
    r->Riga.Prezzo = prezzo;
    r->Riga.CodiceIva = 22;
    AccodaRiga(r);
    return r;
  }
  static ArgRegistraMag Vendita(int tipo = MovVenditaImmediata) {
    ArgRegistraMag a;
    a.PrimaRiga = ListaRigheDoc.PrimaRigaDoc;
    a.Nominativo = "Rossi Mario";
    a.NumDoc = "12/A";
    a.Tipo = tipo;
    a.Giorno = 10, a.Mese = 3, a.Anno = kAnno;
    a.AggiornaGiacenza = a.ScriviGiornale = a.PrimaRegistrazione = true;
    return a;
  }
  static std::vector<RecMovMag> Movimenti(bool quantita) {
    const std::string b = qortest::ReadFileBytes(PercorsoPnotaMag(kAnno, quantita));
    std::vector<RecMovMag> r;
    for (size_t i = DIM_MOV_MAG; i + DIM_MOV_MAG <= b.size(); i += DIM_MOV_MAG) {
      RecMovMag m;
      LeggiMovimentoRecord(TRecBuf(b.substr(i, DIM_MOV_MAG)), m);
      r.push_back(m);
    }
    return r;
  }
  // "kind code quantity" of each movement.
  static std::vector<std::string> Sintesi(bool quantita) {
    std::vector<std::string> r;
    for (const RecMovMag& m : Movimenti(quantita))
      r.push_back(std::to_string(m.TipoMov) + " " + m.CodArt + " " + FormattaNumero(14, false, m.Qta));
    return r;
  }
  static std::string Q(double x) { return FormattaNumero(14, false, x); }

  int lunghezza_ = 0;
  int32_t ultimoCodice_ = 0;
};

// A sale of 5 of a composite item against different stocks: the part the stock covers is sold
// from stock, the rest loaded from production with its components unloaded.
TEST_F(RegMagTest, CompositeSaleSplitsOnlyWhenStockCoversPart) {
  struct Caso {
    double giacenza;
    std::vector<std::string> giornale;
    double giacenzaFinale;
    double viti;  // components unloaded: quantity x per unit x (1 + scrap)
  };
  const Caso casi[] = {
      {2, {"4 KIT " + Q(2), "6 KIT " + Q(3), "4 KIT " + Q(3), "7 VITE " + Q(6.6), "7 DADO " + Q(3)}, 0, 6.6},
      {0, {"6 KIT " + Q(5), "4 KIT " + Q(5), "7 VITE " + Q(11), "7 DADO " + Q(5)}, 0, 11},
      // A negative stock covers nothing: the whole quantity is produced, never a negative sale.
      {-1, {"6 KIT " + Q(5), "4 KIT " + Q(5), "7 VITE " + Q(11), "7 DADO " + Q(5)}, -1, 11},
      {9, {"4 KIT " + Q(5)}, 4, 0},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.giacenza);
    SetUp();
    ELEM* vite = Articolo("VITE", 100);
    ELEM* dado = Articolo("DADO", 100);
    ELEM* kit = Articolo("KIT", c.giacenza);
    Distinta(kit, {{"VITE", 2, 10, 1.5f}, {"DADO", 1, 0, 0.5f}});
    Riga("KIT", 5, 20);
    const RisultatoMagazzino r = RegistraMagazzinoRighe(Vendita());
    EXPECT_TRUE(r.Registrato());
    EXPECT_TRUE(r.RigheSaltate.empty());
    EXPECT_EQ(Sintesi(false), c.giornale);
    EXPECT_NEAR(Valore(kit, 22), c.giacenzaFinale, 1e-9);
    EXPECT_NEAR(GiacenzaFile(kit), c.giacenzaFinale, 1e-9);
    EXPECT_NEAR(Valore(vite, 22), 100 - c.viti, 1e-9);
    EXPECT_NEAR(Valore(dado, 22), c.viti > 0 ? 100 - c.viti / 2.2 : 100, 1e-9);
    // The components carry the composite's value spread by their cost: 20 x 5 = 3.3 + 0.5 per unit.
    for (const RecMovMag& m : Movimenti(false)) {
      if (m.CodArt == "VITE") {
        EXPECT_NEAR(m.Importo, 0, 1e-9) << "an unload for production has no sale price";
      }
    }
    // Every change of stock is in ".q", with the kind not converted.
    double somma = 0;
    for (const RecMovMag& m : Movimenti(true))
      if (m.CodArt == "KIT") somma += m.Qta;
    EXPECT_NEAR(somma, c.giacenzaFinale - c.giacenza, 1e-9);
    TearDown();
  }
  SetUp();  // for the fixture's own TearDown
}

// An invoice of December posted once the next year's stock was carried: the user is told once,
// after the posting, with one line or three.
TEST_F(RegMagTest, ALatePostingIntoACarriedYearWarnsOnce) {
  ParametriMulti.AnniSaldiRiportati = std::to_string(kAnno + 1) + "|";
  ASSERT_TRUE(SalvaParametriMulti());
  for (int righe : {1, 3}) {
    SCOPED_TRACE(righe);
    SvuotaRighe();
    for (int i = 1; i <= righe; ++i) Riga("ART" + std::to_string(i), 1);
    for (int i = 1; i <= righe; ++i) Articolo("ART" + std::to_string(i), 10);
    ModalDriver::Reset();
    ArgRegistraMag a = Vendita();
    a.Giorno = 20, a.Mese = 12;
    ASSERT_TRUE(RegistraMagazzinoRighe(a).Registrato());
    const std::vector<std::string> d = qortest::Domande();
    EXPECT_EQ(std::count_if(d.begin(), d.end(), [](const std::string& t) { return t.find("già stati riportati") != std::string::npos; }),
              1);
  }
  ParametriMulti.AnniSaldiRiportati.clear();
}

TEST_F(RegMagTest, PurchaseWithConversionFactorAndCostHistory) {
  ELEM* e = Articolo("SCATOLA", 0, {{69, "12"}, {28, FormattaNumero(14, false, 1.5)}, {24, "01/01/2025"}});
  Riga("SCATOLA", 2, 24);
  ArgRegistraMag a = Vendita(MovCaricoImmediato);
  ASSERT_TRUE(RegistraMagazzinoRighe(a).Registrato());
  ASSERT_EQ(Movimenti(false).size(), 1u);
  const RecMovMag m = Movimenti(false)[0];
  EXPECT_EQ(m.TipoMov, MovCaricoImmediato);
  EXPECT_NEAR(m.Qta, 24, 1e-9);
  EXPECT_NEAR(m.Costo, 2, 1e-9);
  EXPECT_NEAR(Valore(e, 22), 24, 1e-9);
  EXPECT_NEAR(Valore(e, 27), 24, 1e-9);
  EXPECT_NEAR(Valore(e, 28), 2, 1e-9);
  EXPECT_NEAR(Valore(e, 29), 1.5, 1e-9) << "a changed price shifts the last cost";
  
  EXPECT_EQ(Testo(e, 25), "01/01/2025");
  EXPECT_EQ(Testo(e, 24), "10/03/2025");
  EXPECT_NEAR(Valore(e, 32), 24, 1e-9);
  EXPECT_NEAR(Valore(e, 33), 48, 1e-9);
  EXPECT_NEAR(Valore(e, 31), 2, 1e-9);
  EXPECT_NEAR(Valore(e, 52), 2, 1e-9);
  EXPECT_EQ(Testo(e, 23), "Rossi Mario");
  // The same price again: nothing shifts, the last cost and date are written again.
  a.Giorno = 20;
  ASSERT_TRUE(RegistraMagazzinoRighe(a).Registrato());
  EXPECT_NEAR(Valore(e, 29), 1.5, 1e-9);
  EXPECT_EQ(Testo(e, 25), "01/01/2025");
  EXPECT_EQ(Testo(e, 24), "20/03/2025");
  EXPECT_NEAR(Valore(e, 22), 48, 1e-9);
}

// "Costo Medio Attuale" after one load, by the road the goods came: the figures worked out by
// hand. The item holds 10 at 5.00 unless the case says otherwise.
TEST_F(RegMagTest, CurrentAverageByRoad) {
  struct Caso {
    const char* nome;
    double giacenza, medio;   // before the load
    double quantita, prezzo;  // the line
    bool giacenzaMossa;       // an immediate invoice moves the stock, a deferred one not
    double scontoDoc;         // the document's own discount factor
    bool ivaCompresa;         // costs typed with VAT (22 %)
    double giacenzaDopo, medioAtteso, ultimo, senzaSconto, caricoValore;
  } casi[] = {
      // (10 x 5 + 10 x 6.84) / 20
      {"immediate invoice", 10, 5, 10, 6.84, true, 1, false, 20, 5.92, 6.84, 6.84, 68.40},
      // The delivery note loaded the 10 before: the stock already holds them.
      {"deferred invoice", 20, 5, 10, 6.84, false, 1, false, 20, 5.92, 6.84, 6.84, 68.40},
      // A header discount of 10 %: 6.84 x 0.9 = 6.156 paid; (50 + 61.56) / 20 = 5.578
      {"header discount", 10, 5, 10, 6.84, true, 0.9, false, 20, 5.578, 6.156, 6.84, 61.56},
      // Sold beyond stock: the -10 weigh nothing, the goods carry their own 3.00.
      {"after a sale beyond stock, 20", -10, 2, 20, 3, true, 1, false, 10, 3, 3, 3, 60},
      {"after a sale beyond stock, 12", -10, 2, 12, 3, true, 1, false, 2, 3, 3, 3, 36},
      {"after a sale beyond stock, 10", -10, 2, 10, 3, true, 1, false, 0, 3, 3, 3, 30},
      // With VAT: 3.66 is 3.00 + 22 %, the stored average 2.44 is 2.00 + 22 %; the load value
      // is kept without VAT.
      {"beyond stock, costs with VAT", -10, 2.44, 20, 3.66, true, 1, true, 10, 3.66, 3.66, 3, 60},
      // Deferred, its stock below what it invoices: the rest counts as none.
      {"deferred invoice over a short stock", 4, 5, 10, 6, false, 1, false, 4, 6, 6, 6, 60},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    SetUp();
    ParametriSys.CostiIvaCompresaOk = c.ivaCompresa;
    ELEM* e = Articolo("VITE", c.giacenza, {{52, Q(c.medio)}});
    RecRigaDoc* r = Riga("VITE", c.quantita, c.prezzo);
    ArgRegistraMag a = Vendita(MovCaricoImmediato);
    a.AggiornaGiacenza = c.giacenzaMossa;
    a.FattoreScontoDoc = c.scontoDoc;
    ASSERT_TRUE(RegistraMagazzinoRighe(a).Registrato());
    EXPECT_NEAR(Valore(e, 22), c.giacenzaDopo, 1e-9);
    EXPECT_NEAR(Valore(e, 52), c.medioAtteso, 0.0005);
    EXPECT_NEAR(Valore(e, 28), c.ultimo, 0.0005);
    EXPECT_NEAR(Valore(e, 60), c.senzaSconto, 0.0005) << "\"Costo senza Sconto\" stays gross";
    EXPECT_NEAR(Valore(e, 33), c.caricoValore, 0.0005);
    EXPECT_NEAR(r->Riga.Prezzo, c.prezzo, 1e-12) << "the line is never changed";
    ParametriSys.CostiIvaCompresaOk = false;
    TearDown();
  }
  SetUp();
}

// A load posted, then undone as a deleted or corrected invoice undoes it: the loads, the
// averages and the last cost lose what the load added, so that typing it again right leaves
// what a right first typing leaves. Figures by hand.
TEST_F(RegMagTest, UndoingALoadTakesOffItsCosts) {
  struct Passo {
    double quantita, prezzo;
    bool annulla;  // the undo of the load of this quantity and price
    // after the step
    double giacenza, medio, storico, caricoQ, caricoV, ultimo, penultimo;
    const char* data;
  };
  struct Caso {
    const char* nome;
    bool giacenzaMossa;  // immediate invoice (deferred: the delivery note holds the goods)
    double giacenza;     // before
    std::vector<Passo> passi;
  } casi[] = {
      // 10 at 5.00 in stock, loads 10 / 50.00, last cost 5.00 (before it 4.00).
      {"mistyped price, deleted, typed again",
       true,
       10,
       {{10, 68.40, false, 20, 36.70, 36.70, 20, 734, 68.40, 5, "10/03/2025"},
        {10, 68.40, true, 10, 5, 5, 10, 50, 5, 4, "01/02/2025"},
        {10, 6.84, false, 20, 5.92, 5.92, 20, 118.40, 6.84, 5, "10/03/2025"}}},
      // A later load at 6.00 stays: (10 x 5 + 10 x 6) / 20; its last cost too.
      {"a later load between the posting and its undo",
       true,
       10,
       {{10, 68.40, false, 20, 36.70, 36.70, 20, 734, 68.40, 5, "10/03/2025"},
        {10, 6, false, 30, 26.467, 26.467, 30, 794, 6, 68.40, "10/03/2025"},
        {10, 68.40, true, 20, 5.50, 5.50, 20, 110, 6, 68.40, "10/03/2025"}}},
      // Deferred: the delivery note's 10 are in (stock 20) and stay after the undo.
      {"deferred invoice",
       false,
       20,
       {{10, 68.40, false, 20, 36.70, 36.70, 20, 734, 68.40, 5, "10/03/2025"},
        {10, 68.40, true, 20, 5, 5, 10, 50, 5, 4, "01/02/2025"},
        {10, 6.84, false, 20, 5.92, 5.92, 20, 118.40, 6.84, 5, "10/03/2025"}}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    SetUp();
    ELEM* e = Articolo("VITE", c.giacenza,
                       {{52, Q(5)}, {31, Q(5)}, {32, Q(10)}, {33, Q(50)}, {28, Q(5)}, {29, Q(4)}, {24, "01/02/2025"},
                        {25, "01/01/2025"}});
    int n = 0;
    for (const Passo& p : c.passi) {
      SCOPED_TRACE(++n);
      SvuotaRighe();
      Riga("VITE", p.quantita, p.prezzo);
      ArgRegistraMag a = Vendita(MovCaricoImmediato);
      a.AggiornaGiacenza = c.giacenzaMossa;
      if (p.annulla) {
        a.Negativo = true;
        a.PrimaRegistrazione = false;
        a.AnnullaCosti = true;
      }
      ASSERT_TRUE(RegistraMagazzinoRighe(a).Registrato());
      EXPECT_NEAR(Valore(e, 22), p.giacenza, 1e-9);
      EXPECT_NEAR(Valore(e, 52), p.medio, 0.0015);
      EXPECT_NEAR(Valore(e, 31), p.storico, 0.0015);
      EXPECT_NEAR(Valore(e, 32), p.caricoQ, 1e-9);
      EXPECT_NEAR(Valore(e, 33), p.caricoV, 0.001);
      EXPECT_NEAR(Valore(e, 28), p.ultimo, 0.0005);
      EXPECT_NEAR(Valore(e, 29), p.penultimo, 0.0005);
      EXPECT_EQ(Testo(e, 24), p.data);
    }
    TearDown();
  }
  SetUp();
}

// What an undo leaves alone: a cost typed by hand since the load, and a delivery note's
// cancellation (its posting wrote no costs).
TEST_F(RegMagTest, UndoLeavesCostsItDidNotWrite) {
  ELEM* e = Articolo("VITE", 20, {{52, Q(5.92)}, {28, Q(7.5)}, {29, Q(5)}, {32, Q(20)}, {33, Q(118.4)}});
  Riga("VITE", 10, 6.84);
  ArgRegistraMag a = Vendita(MovCaricoImmediato);
  a.Negativo = true;
  a.PrimaRegistrazione = false;
  a.AnnullaCosti = true;
  ASSERT_TRUE(RegistraMagazzinoRighe(a).Registrato());
  EXPECT_NEAR(Valore(e, 28), 7.5, 1e-9) << "typed by hand after the load";
  EXPECT_NEAR(Valore(e, 29), 5, 1e-9);
  EXPECT_NEAR(Valore(e, 52), 5, 0.0005);  // (20 x 5.92 - 68.40) / 10
  // A delivery note's cancellation: no journal, no costs, only the stock.
  a.ScriviGiornale = false;
  a.Tipo = MovCaricoDifferito;
  ASSERT_TRUE(RegistraMagazzinoRighe(a).Registrato());
  EXPECT_NEAR(Valore(e, 22), 0, 1e-9);
  EXPECT_NEAR(Valore(e, 52), 5, 0.0005);
  EXPECT_NEAR(Valore(e, 32), 10, 1e-9);
  EXPECT_NEAR(Valore(e, 33), 50, 0.0005);
  EXPECT_NEAR(Valore(e, 28), 7.5, 1e-9);
}

TEST_F(RegMagTest, NegateAddsBackWithoutStatistics) {
  ELEM* e = Articolo("PENNA", 10, {{34, "7"}});
  Riga("PENNA", 3, 2);
  ArgRegistraMag a = Vendita();
  a.Negativo = true;
  a.PrimaRegistrazione = false;
  a.ScriviGiornale = false;
  ASSERT_TRUE(RegistraMagazzinoRighe(a).Registrato());
  EXPECT_NEAR(Valore(e, 22), 13, 1e-9);
  EXPECT_NEAR(Valore(e, 34), 7, 1e-9);
  EXPECT_EQ(Sintesi(true), (std::vector<std::string>{"4 PENNA " + Q(3)}));
  const RecMovMag q = Movimenti(true)[0];
  EXPECT_NEAR(q.Importo, 10, 1e-9);
  EXPECT_NEAR(q.Costo, 13, 1e-9);
  EXPECT_FALSE(FileExists(PercorsoPnotaMag(kAnno, false)));
  EXPECT_EQ(ListaRigheDoc.PrimaRigaDoc->Riga.Quantita, 3) << "the list is never changed";
}

TEST_F(RegMagTest, ImmediateAsDeferredOnlyInTheJournal) {
  ELEM* e = Articolo("PENNA", 10);
  Riga("PENNA", 3, 2);
  ArgRegistraMag a = Vendita(MovVenditaImmediata);
  a.ImmediatoComeDifferito = true;
  ASSERT_TRUE(RegistraMagazzinoRighe(a).Registrato());
  EXPECT_EQ(Sintesi(false), (std::vector<std::string>{"3 PENNA " + Q(3)}));
  EXPECT_EQ(Sintesi(true), (std::vector<std::string>{"4 PENNA " + Q(-3)}));
  EXPECT_NEAR(Valore(e, 34), 3, 1e-9);
  EXPECT_NEAR(Valore(e, 35), 6 / 1.0, 1e-9);
  EXPECT_EQ(Testo(e, 38), "10/03/2025");
  EXPECT_EQ(Testo(e, 39), "10/03/2025");
  EXPECT_EQ(Testo(e, 46), "Rossi Mario");
  const RecMovMag m = Movimenti(false)[0];
  EXPECT_EQ(m.NumDoc, "12/A");
  EXPECT_EQ(m.Nominativo, "Rossi Mario");
  EXPECT_NEAR(m.Importo, 2, 1e-9);
}

TEST_F(RegMagTest, LineWithoutCodePostsOnTheCatchAllItem) {
  RecRigaDoc* r = Riga("", 2, 5);
  ArgRegistraMag a = Vendita();
  ASSERT_TRUE(RegistraMagazzinoRighe(a).Registrato());
  EXPECT_TRUE(Movimenti(false).empty()) << "skipped without the item";
  ELEM* e = Articolo(kArticoloNonInMagazzino, 0);
  ASSERT_TRUE(RegistraMagazzinoRighe(a).Registrato());
  EXPECT_NEAR(Valore(e, 22), -2, 1e-9);
  EXPECT_EQ(Sintesi(false), (std::vector<std::string>{"4 ART-NO-MAG " + Q(2)}));
  EXPECT_EQ(r->Riga.Codice, "");
}

TEST_F(RegMagTest, NegativeStockWarnedWhenTheKindAsks) {
  Articolo("PENNA", 1);
  Riga("PENNA", 3, 2);
  ParametriDocumento.SegnalaGiacenza = true;
  const size_t prima = ModalDriver::Shown().size();
  ASSERT_TRUE(RegistraMagazzinoRighe(Vendita()).Registrato());
  ASSERT_EQ(ModalDriver::Shown().size(), prima + 1);
  EXPECT_NE(ModalDriver::Shown().back().Text.find("\"Riga PENNA\" ha la Giacenza < 0 ("), std::string::npos)
      << ModalDriver::Shown().back().Text;
  ParametriDocumento.SegnalaGiacenza = false;
  ASSERT_TRUE(RegistraMagazzinoRighe(Vendita()).Registrato());
  EXPECT_EQ(ModalDriver::Shown().size(), prima + 1);
}

TEST_F(RegMagTest, BillContainingItsOwnCompositeIsRefusedBeforeAnyChange) {
  ELEM* a = Articolo("A", 0);
  ELEM* b = Articolo("B", 0);
  Articolo("C", 50);
  Distinta(a, {{"B", 1, 0, 1}});
  Distinta(b, {{"C", 1, 0, 1}, {"A", 1, 0, 1}});
  Riga("C", 1);
  Riga("A", 1);
  const RisultatoMagazzino r = RegistraMagazzinoRighe(Vendita());
  EXPECT_EQ(r.Esito, EsitoMagazzino::DistintaCircolare);
  EXPECT_EQ(ModalDriver::Shown().back().Text.find("La distinta base dell'articolo A contiene l'articolo stesso") !=
                std::string::npos ||
                ModalDriver::Shown().back().Text.find("La distinta base dell'articolo B contiene l'articolo stesso") !=
                    std::string::npos,
            true)
      << ModalDriver::Shown().back().Text;
  EXPECT_FALSE(FileExists(PercorsoPnotaMag(kAnno, false)));
  EXPECT_FALSE(FileExists(PercorsoPnotaMag(kAnno, true)));
  EXPECT_NEAR(GiacenzaFile(CercaArticolo("C", 1)), 50, 1e-9) << "the line before it was not posted either";
}

TEST_F(RegMagTest, DeepBillsReportTheLinesLeftOut) {
  // A1 -> A2 -> ... -> A14, nothing in stock: the component at depth 13 is left out.
  std::vector<ELEM*> e;
  for (int i = 1; i <= 14; ++i) e.push_back(Articolo("A" + std::to_string(i), 0));
  for (int i = 0; i < 13; ++i) Distinta(e[static_cast<size_t>(i)], {{"A" + std::to_string(i + 2), 1, 0, 1}});
  Riga("A1", 1);
  const RisultatoMagazzino r = RegistraMagazzinoRighe(Vendita());
  EXPECT_TRUE(r.Registrato());
  EXPECT_EQ(r.RigheSaltate, (std::vector<std::string>{"A13"}));
  EXPECT_NE(ModalDriver::Shown().back().Text.find("A13"), std::string::npos);
}

TEST_F(RegMagTest, MoreThanAHundredExplosionsStop) {
  ELEM* kit = Articolo("KIT", 0);
  Articolo("VITE", 1000);
  Distinta(kit, {{"VITE", 1, 0, 1}});
  for (int i = 0; i < 105; ++i) Riga("KIT", 1);
  const RisultatoMagazzino r = RegistraMagazzinoRighe(Vendita());
  EXPECT_TRUE(r.Registrato());
  ASSERT_FALSE(r.RigheSaltate.empty());
  EXPECT_EQ(r.RigheSaltate[0], "KIT");
  EXPECT_NEAR(Valore(kit, 22), 0, 1e-9);
  int vendite = 0;
  for (const RecMovMag& m : Movimenti(false)) vendite += m.TipoMov == MovVenditaImmediata;
  EXPECT_LT(vendite, 101);
}

TEST_F(RegMagTest, JournalThatCannotBeOpenedPostsNothing) {
  ELEM* e = Articolo("PENNA", 10);
  Riga("PENNA", 3, 2);
  Cartelle.CartellaPnotaMag = dati + "manca/";
  const RisultatoMagazzino r = RegistraMagazzinoRighe(Vendita());
  EXPECT_EQ(r.Esito, EsitoMagazzino::GiornaleNonAperto);
  EXPECT_NEAR(GiacenzaFile(e), 10, 1e-9);
  EXPECT_NEAR(Valore(e, 22), 10, 1e-9);
  // Without the journal to write, the stock moves.
  ArgRegistraMag a = Vendita();
  a.ScriviGiornale = false;
  EXPECT_TRUE(RegistraMagazzinoRighe(a).Registrato());
  EXPECT_NEAR(GiacenzaFile(e), 7, 1e-9);
}

// A document of many lines opens each journal file once, not once per line, and its movements
// keep the lines' order and numbers.
TEST_F(RegMagTest, EachJournalFileOpenedOncePerDocument) {
  for (int i = 1; i <= 5; ++i) Articolo("ART" + std::to_string(i), 100);
  SvuotaRighe();
  for (int i = 0; i < 40; ++i) Riga("ART" + std::to_string(1 + i % 5), 1 + i % 3);
  const int prima = StatoPnotaMag.Aperture;
  ASSERT_TRUE(RegistraMagazzinoRighe(Vendita()).Registrato());
  // The check that the journal opens, then ".q" and ".a" once each.
  EXPECT_LE(StatoPnotaMag.Aperture - prima, 3);
  const std::vector<RecMovMag> a = Movimenti(false), q = Movimenti(true);
  ASSERT_EQ(a.size(), 40u);
  ASSERT_EQ(q.size(), 40u);
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(a[i].NumRec, i + 1);
    EXPECT_EQ(q[i].NumRec, i + 1);
    EXPECT_EQ(a[i].CodArt, "ART" + std::to_string(1 + i % 5)) << i;
    EXPECT_EQ(q[i].Qta, -(1 + i % 3)) << i;
  }
  // The stock of ART1 went down line by line: its last ".q" movement ends at what is stored.
  EXPECT_EQ(q[35].Costo, GiacenzaFile(CercaArticolo("ART1", 1)));
}

// An item whose record moved (another station's step or compaction) is found by its code and
// posted; one whose record is gone (deleted at another station) stops the posting whole, told:
// the journal never holds what the items do not show, nor the reverse.
TEST_F(RegMagTest, AnItemWhoseRecordMovedIsPostedOneWhoseRecordIsGoneStopsThePosting) {
  ELEM* a = Articolo("A", 10);
  ELEM* b = Articolo("B", 10);
  ELEM* spostato = Articolo("C", 10);
  spostato->NUM_REC = 9999;  // beyond the file: its record is found by its code
  SvuotaRighe();
  Riga("A", 1);
  Riga("B", 2);
  Riga("C", 3);
  EXPECT_TRUE(RegistraMagazzinoRighe(Vendita()).Registrato());
  EXPECT_EQ(Sintesi(false), (std::vector<std::string>{"4 A " + Q(1), "4 B " + Q(2), "4 C " + Q(3)}));
  EXPECT_NEAR(GiacenzaFile(spostato), 7, 1e-9);
  ELEM* perso = Articolo("D", 10);
  perso->CodiceInt = 999;  // no record holds it any more
  perso->NUM_REC = 9999;
  SvuotaRighe();
  Riga("A", 1);
  Riga("D", 2);
  EXPECT_FALSE(RegistraMagazzinoRighe(Vendita()).Registrato());
  EXPECT_EQ(Sintesi(false), (std::vector<std::string>{"4 A " + Q(1), "4 B " + Q(2), "4 C " + Q(3)}));
  EXPECT_NEAR(GiacenzaFile(a), 9, 1e-9);
  EXPECT_NEAR(GiacenzaFile(b), 8, 1e-9);
  bool detto = false;
  for (const auto& m : ModalDriver::ShownOf("TFormDomand")) detto = detto || m.Text.find("non più presente") != std::string::npos;
  EXPECT_TRUE(detto);
  EXPECT_FALSE(StatoPnotaMag.File.IsOpen());
  EXPECT_EQ(ArchArticoli->NUM_APRI, 0);
}

// The bills' keys read through one open answer what one open per item answers.
TEST_F(RegMagTest, BillKeysThroughOneOpenAnswerAsOneByOne) {
  ELEM* composto = Articolo("COMP", 10);
  ELEM* parte = Articolo("P1", 10);
  {
    TChiaviDistinte chiavi;  // no key file yet
    EXPECT_FALSE(chiavi.HaDistinta(composto->CodiceInt));
  }
  Distinta(composto, {{"P1", 2.0f, 0.0f, 1.0f}});
  TChiaviDistinte chiavi;
  for (int32_t c : {-5, 0, 1, composto->CodiceInt, parte->CodiceInt, 3, 500000})
    EXPECT_EQ(chiavi.HaDistinta(c), ControllaDistinta(c)) << c;
  EXPECT_TRUE(chiavi.HaDistinta(composto->CodiceInt));
  EXPECT_FALSE(chiavi.HaDistinta(parte->CodiceInt));
}

TEST_F(RegMagTest, SmallRoutines) {
  EXPECT_TRUE(ControllaUscitaMerce(MovVenditaImmediata, 0));
  EXPECT_FALSE(ControllaUscitaMerce(MovVenditaImmediata, -1));
  EXPECT_TRUE(ControllaUscitaMerce(MovCaricoImmediato, -1));
  EXPECT_FALSE(ControllaUscitaMerce(MovCaricoProduzione, 1));
  EXPECT_TRUE(ControllaUscitaMerce(MovScaricoProduzione, 1));
  EXPECT_EQ(ConvertiTipoDifferito(1, true), 0);
  EXPECT_EQ(ConvertiTipoDifferito(4, true), 3);
  EXPECT_EQ(ConvertiTipoDifferito(4, false), 4);
  EXPECT_EQ(ConvertiTipoDifferito(5, true), 5);
  EXPECT_EQ(FormatoCampoArticolo(TrovaCampoDef(ArchArticoli, 22), 3), 14);
  EXPECT_EQ(FormatoCampoArticolo(TrovaCampoDef(ArchArticoli, 3), 3), 3);
  EXPECT_EQ(FormatoCampoArticolo(999, 3), 3);
}

}  // namespace qoglRegMag_test
