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
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "documents/qoPrezziRiga.h"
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
