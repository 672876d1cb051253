// "Riallinea Magazzino" run from the main window's menu as a user runs it: the date, the
// question, the five steps on real files, the closing message; and a step that stops ends it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoglArch.h"
#include "archive/qoglPnoM.h"
#include "archive/qoglRighe.h"
#include "countersale/qoCarPro.h"
#include "countersale/qoCarProForm.h"
#include "countersale/qoVenDet.h"
#include "countersale/qoVenDetForm.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "documents/qoPrezziRiga.h"
#include "masterdata/qoinseriForm.h"
#include "masterdata/qoinseriOp.h"
#include "archive/qoArcCar.h"
#include "common/qoMessagg.h"
#include "common/qolibDate.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "shell/Qor_Pgm.h"
#include "shell/Qor_PgmForm.h"
#include "support/ArchivioProva.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"
#include "warehouse/qoPnMInvForm.h"

namespace Riallinea_test {
namespace {

class RiallineaTest : public qortest::ArchiviTest {
 public:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaPnotaMag = dati;
    SetClock(EncodeDate(2025, 7, 15) + EncodeTime(9, 0, 0, 0));
    AggiornaDataOggi();
    qortest::ArchivioProva a("ARTICOLI", AArticoli78,
                             {{"Codice", 10, 1},
                              {"Descrizione", 20, 3},
                              {"UM", 2, 4},
                              {"Quantità Attuale", 12, 22, true},
                              {"Costo Medio", 12, 31, true},
                              {"Costo Medio Inventario", 12, 41, true}});
    a.Elemento({"A", "Viti", "pz", "7"}).Elemento({"B", "Dadi", "pz", "3"});
    ASSERT_TRUE(a.Scrivi());
    ArchArticoli = a.Carica();
    RegistraServiziAvvio();
    // The year so far: current-quantity movements and journal.
    Mov(MovCaricoDifferito, 10, 1, "A", 5, 0, true);
    Mov(MovModArticolo, 11, 1, "A", 2, 0, true);
    Mov(MovCaricoDifferito, 10, 1, "B", 3, 0, true);
    Mov(MovVenditaImmediata, 12, 2, "B", -1, 0, true);
    Mov(MovCaricoDifferito, 10, 1, "A", 10, 2, false);
    Mov(MovVenditaImmediata, 12, 2, "A", 4, 0, false);
    Mov(MovCaricoDifferito, 10, 1, "B", 5, 4, false);
  }
  void TearDown() override {
    delete ArchArticoli;
    ArchArticoli = nullptr;
    LiberaFinestraAttesa();
    ArchiviTest::TearDown();
  }
  static void Mov(int tipo, int g, int m, const std::string& cod, double qta, double costo, bool quantita) {
    RecMovMag r;
    r.TipoMov = static_cast<uint16_t>(tipo);
    r.Giorno = static_cast<uint16_t>(g), r.Mese = static_cast<uint16_t>(m), r.Anno = 2025;
    r.CodArt = cod;
    r.Qta = qta, r.Costo = costo;
    ASSERT_TRUE(ScriviMovimentoMag(r, quantita));
  }
  static std::vector<RecMovMag> Movimenti(bool quantita) {
    std::vector<RecMovMag> v;
    if (!ApriPnotaMag(2025, true, quantita)) return v;
    RecMovMag m;
    for (int32_t n = 1; LeggiMovimentoMag(n, m); ++n) v.push_back(m);
    ChiudiPnot(2025);
    return v;
  }
  static std::string Quantita(const std::string& codice) {
    std::string c, q;
    for (ELEM* e = ArchArticoli->PE; e; e = e->Psucc) {
      LeggiCampoDefElemento(ArchArticoli, e, 1, c);
      if (TogliSpazi(c) == codice) LeggiCampoDefElemento(ArchArticoli, e, 22, q);
    }
    return TogliSpazi(q);
  }
  static void Riallinea(TForm1& f) { f.Voce("Magazzino/Calcola/Aggiorna/Inventario/Riallinea Magazzino")->OnClick(nullptr); }
  static void ScegliData() {
    qortest::Script<TFormRialMag>([](TFormRialMag& d) {
      d.CheckBox1.Checked = true;
      d.DateTimePicker1.Pick(EncodeDate(2025, 6, 30));
      d.Button_Avvia.Click();
    });
  }
};

TEST_F(RiallineaTest, OnTheThirtiethOfJuneBothFilesSumToZeroPerItem) {
  TForm1 f;
  ScegliData();
  qortest::Rispondi(true);
  Riallinea(f);
  for (bool quantita : {true, false}) {
    const std::vector<RecMovMag> v = Movimenti(quantita);
    ASSERT_GE(v.size(), 2u);
    std::map<std::string, double> somme;
    for (const RecMovMag& m : v) somme[m.CodArt] += ControllaScarico(m.TipoMov) && !quantita ? -m.Qta : m.Qta;
    EXPECT_NEAR(somme["A"], 0, 1e-9) << quantita;
    EXPECT_NEAR(somme["B"], 0, 1e-9) << quantita;
    // The last movement of each item: the realignment's own.
    for (size_t i = v.size() - 2; i < v.size(); ++i) {
      const RecMovMag& m = v[i];
      EXPECT_EQ(m.TipoMov, MovCaricoManuale);
      EXPECT_EQ(m.Giorno * 10000 + m.Mese * 1000 + m.Anno, 302025 + 6000) << quantita;
      EXPECT_EQ(m.Nominativo, "da Riallinea Magazzino");
      EXPECT_EQ(m.NumDoc, "DA_RLL");
    }
    if (!quantita) {
      EXPECT_DOUBLE_EQ(v[v.size() - 2].Costo, 2) << "carried at the average cost";
      EXPECT_DOUBLE_EQ(v.back().Costo, 4);
    }
  }
  EXPECT_EQ(Quantita("A"), "");
  EXPECT_EQ(Quantita("B"), "");
  EXPECT_EQ(DataOggi.GiornoOggi * 100 + DataOggi.MeseOggi, 1507) << "today again";
  EXPECT_EQ(qortest::Domande().back(),
            "Il Magazzino è stato riallineato. Con l'opzione \"Carico Merce da Inventario\" del menu \"Magazzino\", "
            "inserire l'inventario reale del magazzino.");
  EXPECT_FALSE(FinestraAttesaMostrata());
}

TEST_F(RiallineaTest, CancellingTheDateOrAnsweringNoTouchesNothing) {
  const std::string q = qortest::ReadFileBytes(PercorsoPnotaMag(2025, true));
  const std::string a = qortest::ReadFileBytes(PercorsoPnotaMag(2025, false));
  TForm1 f;
  qortest::Script<TFormRialMag>([](TFormRialMag& d) { d.Button_Annulla.Click(); });
  Riallinea(f);
  ScegliData();
  qortest::Rispondi(false);
  Riallinea(f);
  EXPECT_EQ(qortest::ReadFileBytes(PercorsoPnotaMag(2025, true)), q);
  EXPECT_EQ(qortest::ReadFileBytes(PercorsoPnotaMag(2025, false)), a);
  EXPECT_EQ(Quantita("A"), "7");
  EXPECT_EQ(DataOggi.MeseOggi, 7);
}

// Step 1/5 stopped (no current-quantity movements, "No" to going on): the steps after it would
// carry the item's stale quantity into both files; the run ends there and says so.
TEST_F(RiallineaTest, AStepThatStopsEndsTheRealignment) {
  CancellaPnotaMag(2025, true);
  const std::string a = qortest::ReadFileBytes(PercorsoPnotaMag(2025, false));
  TForm1 f;
  ScegliData();
  qortest::Rispondi({true, false});
  Riallinea(f);
  EXPECT_FALSE(FileExists(PercorsoPnotaMag(2025, true)));
  EXPECT_EQ(qortest::ReadFileBytes(PercorsoPnotaMag(2025, false)), a);
  EXPECT_EQ(Quantita("A"), "7");
  EXPECT_EQ(DataOggi.GiornoOggi * 100 + DataOggi.MeseOggi, 1507);
  const std::vector<std::string> d = qortest::Domande();
  ASSERT_FALSE(d.empty());
  EXPECT_NE(d.back().find("Il riallineamento del Magazzino si è interrotto"), std::string::npos) << d.back();
  EXPECT_FALSE(FinestraAttesaMostrata());
}

// The same year on the shipped archives, where the loading windows open as in a shop.
class RiallineaConteggioTest : public qortest::ArchiviDistribuitiTest {
 protected:
  void SetUp() override {
    ArchiviDistribuitiTest::SetUp();
    Cartelle.CartellaPnotaMag = Cartelle.CartellaDocumenti = Cartelle.CartellaPrimaNota = dati;
    ImpostaCartellaProgramma(dati);
    SetClock(EncodeDate(2025, 7, 15) + EncodeTime(9, 0, 0, 0));
    AggiornaDataOggi();
    ASSERT_TRUE(CaricaArchiviTipo(AArtFor7));
    articolo = qortest::AggiungiElementoProva(ArchArticoli, {{1, "A"}, {3, "Viti"}, {22, "3"}});
    dadi = qortest::AggiungiElementoProva(ArchArticoli, {{1, "B"}, {3, "Dadi"}, {22, "2"}});
    RegistraServiziAvvio();
    // A: by 30 June 7 in the current-quantity file (5 + 2), 6 in the journal (10 loaded at 2,00,
    // 4 sold); 4 sold on 10 July. B: 2 and 5 by 30 June, nothing since.
    using T = RiallineaTest;
    T::Mov(MovCaricoDifferito, 10, 1, "A", 5, 0, true);
    T::Mov(MovModArticolo, 11, 1, "A", 2, 0, true);
    T::Mov(MovCaricoDifferito, 10, 1, "B", 3, 0, true);
    T::Mov(MovVenditaImmediata, 12, 2, "B", -1, 0, true);
    T::Mov(MovVenditaImmediata, 10, 7, "A", -4, 0, true);
    T::Mov(MovCaricoDifferito, 10, 1, "A", 10, 2, false);
    T::Mov(MovVenditaImmediata, 12, 2, "A", 4, 0, false);
    T::Mov(MovCaricoDifferito, 10, 1, "B", 5, 4, false);
    T::Mov(MovVenditaImmediata, 10, 7, "A", 4, 0, false);
  }
  void TearDown() override {
    ResetClock();
    LiberaFinestraAttesa();
    ArchiviDistribuitiTest::TearDown();
  }
  std::string Quantita(const std::string& codice) const {
    return TogliSpazi(CampoArticolo(codice == "A" ? articolo : dadi, 22));
  }
  ELEM* articolo = nullptr;
  ELEM* dadi = nullptr;
};

// Counted on 30 June, realigned on 15 July with the date put back: the July sale stays, and the
// count loaded afterwards gives the stock of today.
TEST_F(RiallineaConteggioTest, ARealignmentDatedBackKeepsTheMovementsSinceAndTheCountGivesTodaysStock) {
  // A: by 30 June 7 in the current-quantity file (5 + 2), 6 in the journal (10 loaded at 2,00, 4
  // sold); 4 sold on 10 July. B: 2 and 5 by 30 June, nothing since.
  TForm1 f;
  RiallineaTest::ScegliData();
  qortest::Rispondi(true);
  RiallineaTest::Riallinea(f);
  struct Caso {
    bool quantita;
    const char* codice;
    double finoAl30, dopo;  // the item's movements up to 30 June, and after it
    double riallineo;        // the realignment's own movement
  };
  const Caso casi[] = {{true, "A", 0, -4, -7}, {true, "B", 0, 0, -2}, {false, "A", 0, -4, -6}, {false, "B", 0, 0, -5}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.quantita ? "quantities " : "journal ") + c.codice);
    double finoAl30 = 0, dopo = 0, riallineo = 0;
    for (const RecMovMag& m : RiallineaTest::Movimenti(c.quantita)) {
      if (m.CodArt != c.codice) continue;
      const double q = ControllaScarico(m.TipoMov) && !c.quantita ? -m.Qta : m.Qta;
      (m.Mese * 100 + m.Giorno <= 630 ? finoAl30 : dopo) += q;
      if (m.NumDoc == "DA_RLL") {
        EXPECT_EQ(m.Mese * 100 + m.Giorno, 630);
        riallineo += q;
      }
    }
    EXPECT_NEAR(finoAl30, c.finoAl30, 1e-9);
    EXPECT_NEAR(dopo, c.dopo, 1e-9);
    EXPECT_NEAR(riallineo, c.riallineo, 1e-9);
  }
  EXPECT_EQ(Quantita("A"), "-4") << "the July sale, after the count's zero";
  EXPECT_EQ(Quantita("B"), "");

  // The count of 30 June through "Carica Merce da Inventario": 7 of A.
  qortest::Script<TFormCarPro>([](TFormCarPro& w) {
    w.JvSg.Cells(ccCodice, 1) = "A";
    w.JvSg.Cells(ccDescrizione, 1) = "Viti";
    w.JvSg.Cells(ccQuantita, 1) = "7";
    w.JvSg.Cells(ccCosto, 1) = "2,00";
    AbilitaComandiCarico(w);
    w.Button_Aggiorna.Click();
    if (w.ModalResult == mrNone) w.ModalResult = mrCancel;
  });
  f.Voce("Magazzino/Carica Merce da Inventario")->OnClick(nullptr);
  EXPECT_EQ(Quantita("A"), "3") << "7 counted, 4 sold since";
  double giornale = 0, quantita = 0;
  for (const RecMovMag& m : RiallineaTest::Movimenti(false))
    if (m.CodArt == "A") giornale += ControllaScarico(m.TipoMov) ? -m.Qta : m.Qta;
  for (const RecMovMag& m : RiallineaTest::Movimenti(true))
    if (m.CodArt == "A") quantita += m.Qta;
  EXPECT_NEAR(giornale, 3, 1e-9);
  EXPECT_NEAR(quantita, 3, 1e-9);
}

// A shop's December through its windows, the stock worked out by hand at each step: quantities
// typed in the item window before the count's day, on it and after it (16 December, the day the
// realignment runs), loads dated before it, sales at the till on the 16th; "Riallinea Magazzino"
// dated on the count's day (15 December) or today, "Ricalcola Quantità", the count's load and
// "Ricalcola Quantità" again. Each item's road is its own, so one realignment serves them all.
class RiallineaDigitataTest : public qortest::ArchiviDistribuitiTest {
 protected:
  void SetUp() override {
    ArchiviDistribuitiTest::SetUp();
    Cartelle.CartellaPnotaMag = Cartelle.CartellaDocumenti = Cartelle.CartellaPrimaNota = dati;
    ImpostaCartellaProgramma(dati);
    Oggi(16);
    ASSERT_TRUE(CaricaArchiviTipo(AArtCliFor7));
    RegistraServiziAvvio();
  }
  void TearDown() override {
    ResetClock();
    LiberaFinestraAttesa();
    ArchiviDistribuitiTest::TearDown();
  }
  static void Oggi(int giorno) {
    SetClock(EncodeDate(2025, 12, giorno) + EncodeTime(9, 0, 0, 0));
    AggiornaDataOggi();
  }

  struct Caso {
    const char* codice;
    int giornoDigitato;    // the day the item is made in the item window (10, 15 or 16 December)
    const char* digitato;  // the quantity typed then ("" none)
    const char* caricato;  // loaded through "Carica Merce" dated 10 December ("" none)
    const char* corretto;  // the quantity typed over it in the item window on the 16th ("" none)
    const char* venduto;   // sold at the till on the 16th
    const char* riallineato, *ricalcolato;  // the stock after the realignment, then after a recalculation
    const char* contato;                    // the count loaded on the realignment's date
    const char* conContati, *ricalcolatoConContati;
  };

  // The user types the value of a field in the item window.
  static void Scrivi(TFormInser& f, int campoDef, const std::string& testo) {
    const int r = f.RigaCampo(TrovaCampoDef(f.ArchivioCorrente, campoDef));
    ASSERT_GE(r, 0) << campoDef;
    f.StringGridk2.SelectCell(2, r);
    f.StringGridk2.EditCell(2, r, testo);
    f.StringGridk2.KeyDown(VK_RETURN);
  }
  static ELEM* Articolo(const std::string& codice) {
    std::string c;
    for (ELEM* e = ArchArticoli->PE; e; e = e->Psucc) {
      LeggiCampoDefElemento(ArchArticoli, e, 1, c);
      if (TogliSpazi(c) == codice) return e;
    }
    return nullptr;
  }
  static std::string Quantita(const std::string& codice) {
    ELEM* e = Articolo(codice);
    return e ? TogliSpazi(CampoArticolo(e, 22)) : "?";
  }
  // An item's movements up to a day of December, signed as stock: the current-quantity file or
  // the journal.
  static double FinoAl(const std::string& codice, int giorno, bool quantita) {
    double s = 0;
    for (const RecMovMag& m : RiallineaTest::Movimenti(quantita))
      if (TogliSpazi(m.CodArt) == codice && m.Mese * 100 + m.Giorno <= 1200 + giorno)
        s += ControllaScarico(m.TipoMov) && !quantita ? -m.Qta : m.Qta;
    return s;
  }

  static void NuovoArticolo(TForm1& principale, const Caso& c) {
    qortest::Script<TFormInser>([&c](TFormInser& f) {
      ASSERT_TRUE(f.ModoInserisci);
      Scrivi(f, 1, c.codice);
      Scrivi(f, 3, std::string("Tassello ") + c.codice);
      if (*c.digitato) Scrivi(f, 22, c.digitato);
      f.BitBtn1Click(nullptr);
      if (f.ModalResult == mrNone) f.ModalResult = mrOk;
    });
    principale.Voce("Anagrafica/Articoli/Nuovo")->Click();
    ASSERT_NE(Articolo(c.codice), nullptr) << c.codice;
  }
  static void Correggi(const Caso& c) {
    qortest::Script<TFormInser>([&c](TFormInser& f) {
      ASSERT_TRUE(f.ModoModifica);
      Scrivi(f, 22, c.corretto);
      f.BitBtn1Click(nullptr);
      if (f.ModalResult == mrNone) f.ModalResult = mrOk;
    });
    ApriElemento(ArchArticoli, Articolo(c.codice), ModoElemModifica, false);
  }
  // Loads or a count through their window, dated on a day of December: (code, quantity) lines.
  static void Carica(TForm1& f, const char* voce, int giorno, const std::vector<std::pair<std::string, std::string>>& righe) {
    qortest::Script<TFormCarPro>([&](TFormCarPro& w) {
      w.DateTimePicker1.Date = EncodeDate(2025, 12, giorno);
      for (size_t i = 0; i < righe.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        w.JvSg.Cells(ccCodice, r) = righe[i].first;
        w.JvSg.Cells(ccDescrizione, r) = "Tassello " + righe[i].first;
        w.JvSg.Cells(ccQuantita, r) = righe[i].second;
        w.JvSg.Cells(ccCosto, r) = "0,10";
      }
      AbilitaComandiCarico(w);
      w.Button_Aggiorna.Click();
      if (w.ModalResult == mrNone) w.ModalResult = mrCancel;
    });
    f.Voce(voce)->OnClick(nullptr);
  }
  static void Vendi(TForm1& f, const std::vector<std::pair<std::string, std::string>>& righe) {
    qortest::Script<TFormVenDet>([&](TFormVenDet& w) {
      for (size_t i = 0; i < righe.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        w.JvSg.Cells(cvCodice, r) = righe[i].first;
        w.JvSg.Cells(cvDescrizione, r) = "Tassello " + righe[i].first;
        w.JvSg.Cells(cvQuantita, r) = righe[i].second;
        w.JvSg.Cells(cvPrezzo, r) = "0,50";
        w.JvSg.Cells(cvIva, r) = "22";
      }
      CalcolaTotaliVendita(w);
      w.Button_Aggiorna.Click();
      EXPECT_EQ(ContaRigheVendita(w), 0) << "the sale was not posted";
      if (w.ModalResult == mrNone) w.ModalResult = mrCancel;
    });
    f.Voce("Vendite/Vendita al Dettaglio")->OnClick(nullptr);
  }
  static void Ricalcola(TForm1& f) {
    qortest::Script<TFormPnMqIv>([](TFormPnMqIv& w) { w.BitBtn1.Click(); });
    qortest::Rispondi(true);
    f.Voce("Magazzino/Quantità Attuale .../Ricalcola Quantità ...")->OnClick(nullptr);
  }
  static void Riallinea(TForm1& f, int giorno) {
    qortest::Script<TFormRialMag>([giorno](TFormRialMag& d) {
      d.CheckBox1.Checked = true;
      d.DateTimePicker1.Pick(EncodeDate(2025, 12, giorno));
      d.Button_Avvia.Click();
    });
    qortest::Rispondi(true);
    RiallineaTest::Riallinea(f);
  }

  // The whole December of the cases, realigned on each of the days given in turn.
  void Percorri(const std::vector<Caso>& casi, const std::vector<int>& riallineamenti) {
    TForm1 f;
    for (int giorno : {10, 15, 16}) {
      Oggi(giorno);
      for (const Caso& c : casi)
        if (c.giornoDigitato == giorno) ASSERT_NO_FATAL_FAILURE(NuovoArticolo(f, c));
    }
    std::vector<std::pair<std::string, std::string>> carichi, correzioni, vendite, conteggi;
    for (const Caso& c : casi) {
      if (*c.caricato) carichi.push_back({c.codice, c.caricato});
      if (*c.venduto) vendite.push_back({c.codice, c.venduto});
      conteggi.push_back({c.codice, c.contato});
    }
    Carica(f, "Acquisti/Carico Manuale", 10, carichi);
    for (const Caso& c : casi)
      if (*c.corretto) ASSERT_NO_FATAL_FAILURE(Correggi(c));
    Vendi(f, vendite);
    const int data = riallineamenti.back();
    for (int giorno : riallineamenti) Riallinea(f, giorno);
    for (const Caso& c : casi) {
      SCOPED_TRACE(c.codice);
      EXPECT_EQ(Quantita(c.codice), c.riallineato) << "after the realignment";
      EXPECT_NEAR(FinoAl(c.codice, data, true), 0, 1e-9) << "current quantities at the realignment's date";
      EXPECT_NEAR(FinoAl(c.codice, data, false), 0, 1e-9) << "journal at the realignment's date";
    }
    Ricalcola(f);
    for (const Caso& c : casi) EXPECT_EQ(Quantita(c.codice), c.ricalcolato) << c.codice << " recalculated";
    Carica(f, "Magazzino/Carica Merce da Inventario", data, conteggi);
    for (const Caso& c : casi) EXPECT_EQ(Quantita(c.codice), c.conContati) << c.codice << " with the count";
    Ricalcola(f);
    for (const Caso& c : casi)
      EXPECT_EQ(Quantita(c.codice), c.ricalcolatoConContati) << c.codice << " with the count, recalculated";
  }
};

// Counted on the 15th, realigned on the 16th with the date put back. Every item's stock after it
// is what the till sold on the 16th; the count adds what was counted on the 15th.
TEST_F(RiallineaDigitataTest, ARealignmentDatedBackHoldsThroughTheRecalculationWhateverTheStockCameFrom) {
  const std::vector<Caso> casi = {
      // typed 10 on the 16th, 2 sold: 8; zero on the 15th and 2 sold since: -2; counted 10: 8
      {"T16", 16, "10", "", "", "2", "-2", "-2", "10", "8", "8"},
      {"T16C", 16, "100", "", "", "4", "-4", "-4", "100", "96", "96"},
      // typed before the count's day, and on it
      {"T10", 10, "10", "", "", "2", "-2", "-2", "10", "8", "8"},
      {"T15", 15, "10", "", "", "2", "-2", "-2", "10", "8", "8"},
      // 12 loaded on the 10th, 2 sold: -2; counted 11: 9
      {"L10", 10, "", "12", "", "2", "-2", "-2", "11", "9", "9"},
      // typed 5 on the 16th and 6 loaded dated the 10th (11), 2 sold: -2; counted 11: 9
      {"TL", 16, "5", "6", "", "2", "-2", "-2", "11", "9", "9"},
      // typed 5 and loaded 6 on the 10th (11), typed over as 12 on the 16th, 2 sold (10): -2;
      // counted 11: 9
      {"TLC", 10, "5", "6", "12", "2", "-2", "-2", "11", "9", "9"},
      // nothing sold since the count: 0 (an empty field), counted 7: 7
      {"T16N", 16, "7", "", "", "", "", "", "7", "7", "7"},
  };
  Percorri(casi, {15});
}

// Realigned on its own day: the stock is zero whatever it came from, and the count is today's.
TEST_F(RiallineaDigitataTest, ARealignmentDatedTodayHoldsThroughTheRecalculation) {
  const std::vector<Caso> casi = {
      {"T16", 16, "10", "", "", "2", "", "", "8", "8", "8"},
      {"T10", 10, "10", "", "", "2", "", "", "8", "8", "8"},
      {"L10", 10, "", "12", "", "2", "", "", "10", "10", "10"},
      {"TL", 16, "5", "6", "", "2", "", "", "9", "9", "9"},
      {"TLC", 10, "5", "6", "12", "2", "", "", "10", "10", "10"},
  };
  Percorri(casi, {16});
}

// The realignment of the 15th made twice: the second finds its own movements and cancels nothing
// again.
TEST_F(RiallineaDigitataTest, ARealignmentMadeAgainCancelsNothingTwice) {
  const std::vector<Caso> casi = {
      {"T16", 16, "10", "", "", "2", "-2", "-2", "10", "8", "8"},
      {"TL", 16, "5", "6", "", "2", "-2", "-2", "11", "9", "9"},
      {"TLC", 10, "5", "6", "12", "2", "-2", "-2", "11", "9", "9"},
  };
  Percorri(casi, {15, 15});
}

// Realigned today, then again dated back to the count's day: the first realignment's zero of the
// 16th is a movement after the 15th and stays, in both files alike. T16: typed 10, 2 sold, zeroed
// on the 16th: 0, counted 10 on the 15th: 10. TL: 6 loaded on the 10th, 5 typed and 2 sold on the
// 16th, zeroed on the 16th (-4 in the journal): -2 - 4 = -6 after the 15th, counted 11: 5.
TEST_F(RiallineaDigitataTest, ARealignmentDatedBackAfterOneOfTodayFollowsTheJournal) {
  const std::vector<Caso> casi = {
      {"T16", 16, "10", "", "", "2", "", "", "10", "10", "10"},
      {"TL", 16, "5", "6", "", "2", "-6", "-6", "11", "5", "5"},
  };
  Percorri(casi, {16, 15});
}

// The other inventory commands of the menu open their windows, each in its face.
TEST_F(RiallineaTest, TheInventoryCommandsOpenTheirWindows) {
  TForm1 f;
  std::vector<std::string> titoli;
  qortest::Script<TFormPnMInv>([&](TFormPnMInv& w) { titoli.push_back(w.Caption); }, 2);
  qortest::Script<TFormPnMqIv>([&](TFormPnMqIv& w) { titoli.push_back(w.Caption); });
  for (const char* voce : {"Magazzino/Calcola/Aggiorna/Inventario/Calcola Dati per Inventario",
                           "Magazzino/Calcola/Aggiorna/Inventario/Riporta Saldi iniziali nel Magazzino",
                           "Magazzino/Quantità Attuale .../Ricalcola Quantità ..."})
    f.Voce(voce)->OnClick(nullptr);
  EXPECT_EQ(titoli, (std::vector<std::string>{"Calcola quantità e costo medio", "Riporta i Saldi del Magazzino",
                                              "Calcola quantità"}));
}

}  // namespace
}  // namespace Riallinea_test
