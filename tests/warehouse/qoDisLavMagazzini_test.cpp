// A production launched from the window into another warehouse than the one holding the
// components: the components leave from the line's warehouse; before anything is posted the
// launch names a component that would go below zero there while another warehouse holds it,
// and stops (nothing posted) or goes on as asked.
#include "warehouse/qoDisLav.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltMagaz.h"
#include "archive/qoRecBuf.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglPnoM.h"
#include "archive/qoglProd.h"
#include "archive/qoglRighe.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "platform/os/Clock.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"
#include "warehouse/qoDisLavForm.h"
#include "warehouse/qoDisLavWin.h"

namespace qoDisLavMagazzini_test {
namespace {

constexpr int kAnno = 2025;

class DisLavMagazziniTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = Cartelle.CartellaPnotaMag = Cartelle.CartellaArchivi = dati;
    CartelleProgramma.CartellaProgramma = dati;
    UltDisLav = RecUltimaDisLav{};
    SetClock(EncodeDate(kAnno, 3, 10));
    NuovoArchivio();
  }
  // The items archive, empty.
  void NuovoArchivio() {
    delete ArchArticoli;
    ultimoCodice_ = 0;
    ArchArticoli = new RecArchivio;
    RecArchivio& a = *ArchArticoli;
    a.TipoArc7 = AArticoli78;
    a.NOME_ARCH7 = "ARTICOLI";
    // Code, description, unit, "Quantità Attuale" and right after it the quantities of
    // warehouses 1 and 2, then the last cost.
    const std::tuple<int, int, bool> campi[] = {{1, 15, false}, {3, 40, false}, {4, 2, false}, {22, 12, true},
                                                {0, 12, true},  {0, 12, true},  {28, 12, true}};
    int inizio = 1, n = 0;
    for (const auto& [def, lungh, numero] : campi) {
      ++n;
      a.DatiCampi[n].NomeCampo = def ? "C" + std::to_string(def) : "Mag" + std::to_string(n - 4);
      a.DatiCampi[n].InizioCampo = inizio;
      a.DatiCampi[n].LunghCampo = lungh;
      a.DatiCampi[n].NUMOK = numero ? 1 : 0;
      a.DatiCampi[n].ARRNM = numero ? 14 : 0;
      if (def) a.DAT.CorrCampiDef[def] = n;
      inizio += lungh;
    }
    a.Arita = n;
    a.DAT.NumMagazzini = 2;
    lunghezza_ = inizio - 1;
    a.TP_ARC = CalcolaTipoRecord(lunghezza_);
    ASSERT_TRUE(CreaFileArchivio(&a, "ARTICOLI", a.TP_ARC, true));
  }
  void TearDown() override {
    ResetClock();
    ArchiviTest::TearDown();
  }
  // An item with its quantity in each of the two warehouses (the total their sum).
  void Articolo(const std::string& codice, double m1, double m2) {
    RecArchivio* a = ArchArticoli;
    std::string t(static_cast<size_t>(lunghezza_), ' ');
    const int c22 = TrovaCampoDef(a, 22);
    ScriviCampo(a, t, codice, TrovaCampoDef(a, 1));
    ScriviCampo(a, t, "Descr " + codice, TrovaCampoDef(a, 3));
    ScriviCampo(a, t, "PZ", TrovaCampoDef(a, 4));
    ScriviCampo(a, t, FormattaNumero(14, false, m1 + m2), c22);
    ScriviCampo(a, t, FormattaNumero(14, false, m1), c22 + 1);
    ScriviCampo(a, t, FormattaNumero(14, false, m2), c22 + 2);
    int32_t codiceInt = ++ultimoCodice_;
    AccodaElemento(a, nullptr, codiceInt, AggiungiAnagrafica(a, t, codiceInt), t);
  }
  static void Distinta(const std::string& composto, const std::string& componente, float quantita) {
    Distinta(composto, {{componente, quantita}});
  }
  static void Distinta(const std::string& composto, const std::vector<std::pair<std::string, float>>& componenti) {
    LiberaDistinta();
    for (const auto& [componente, quantita] : componenti) {
      RecDistinta d;
      d.Codice = componente;
      d.Quantita = quantita;
      d.UnMis = "PZ";
      Distinte.ListaComponenti.Aggiungi(d, CercaArticolo(componente, 1));
    }
    ASSERT_TRUE(SalvaDistinta(CercaArticolo(composto, 1)->CodiceInt));
  }
  // "total / warehouse 1 / warehouse 2" as stored in the record file.
  static std::string Giacenze(const std::string& codice) {
    std::string t;
    EXPECT_TRUE(ApriArchivio(ArchArticoli, true, true));
    LeggiAnagrafica(ArchArticoli, CercaArticolo(codice, 1)->NUM_REC, t);
    CHIUDI_ARC_REC(ArchArticoli);
    const int c22 = TrovaCampoDef(ArchArticoli, 22);
    std::string r;
    for (int c : {c22, c22 + 1, c22 + 2}) {
      double v = 0;
      EstraiValoreCampo(ArchArticoli, v, t, c);
      r += (r.empty() ? "" : "/") + FormattaNumero(14, false, v);
    }
    return r;
  }
  static size_t MovimentiGiornale() {
    const int64_t n = FileSize(PercorsoPnotaMag(kAnno, false));
    return n <= 0 ? 0 : static_cast<size_t>(n / DIM_MOV_MAG - 1);
  }
  // The window: rows of "code, quantity, warehouse"; launched with the answers given.
  static void Lancia(const std::vector<std::tuple<std::string, std::string, std::string>>& righe,
                     std::vector<bool> risposte) {
    qortest::Script<TFormDisLav>([&](TFormDisLav& f) {
      int r = 0;
      for (const auto& [codice, quantita, magazzino] : righe) {
        ++r;
        f.RiempiRigaArticolo(r, CercaArticolo(codice, 1));
        f.StringGrid1.Cells(3, r) = quantita;
        f.StringGrid1.Cells(8, r) = magazzino;
      }
      f.AggiornaComandi();
      for (bool si : risposte) qortest::Rispondi(si);
      f.Button_lancio.Click();
      f.Button_esci.Click();
    });
    ApriProduzione(ArchArticoli, false, false);
  }
  static std::string UltimaDomanda() {
    const std::vector<std::string> d = qortest::Domande();
    for (auto i = d.rbegin(); i != d.rend(); ++i)
      if (i->find("magazzino della riga") != std::string::npos) return *i;
    return "";
  }

  int lunghezza_ = 0;
  int32_t ultimoCodice_ = 0;
};

// A: 20 in warehouse 1, none in 2; P (one A each) made into warehouse 2.
TEST_F(DisLavMagazziniTest, AComponentHeldInAnotherWarehouseIsToldBeforeTheLaunch) {
  struct Caso {
    const char* nome;
    double a1, a2;         // A in warehouses 1 and 2 before
    const char* quantita;  // P to make into warehouse 2
    bool chiesto;          // the question comes
    bool continua;         // its answer
    const char* dopoA;     // A: total / warehouse 1 / warehouse 2 after
    const char* dopoP;
  };
  const Caso casi[] = {
      // Stop: nothing posted at all.
      {"fermato", 20, 0, "10", true, false, "20/20/0", "0/0/0"},
      // Go on: the components leave from warehouse 2, as the line says.
      {"continua", 20, 0, "10", true, true, "10/20/-10", "10/0/10"},
      // Warehouse 2 has enough: nothing to ask.
      {"basta", 5, 15, "10", false, true, "10/5/5", "10/0/10"},
      // No other warehouse has any: nothing to tell of another warehouse.
      {"nessuno", 0, 4, "10", false, true, "-6/0/-6", "10/0/10"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    ModalDriver::Reset();
    CancellaPnotaMag(kAnno, false);
    CancellaPnotaMag(kAnno, true);
    UltDisLav = RecUltimaDisLav{};
    NuovoArchivio();
    Articolo("A", c.a1, c.a2);
    Articolo("P", 0, 0);
    Distinta("P", "A", 1);
    std::vector<bool> risposte{true};
    if (c.chiesto) risposte.push_back(c.continua);
    Lancia({{"P", c.quantita, "2"}}, risposte);
    const std::string domanda = UltimaDomanda();
    if (c.chiesto) {
      EXPECT_NE(domanda.find("A: magazzino 2 giacenza 0, richiesti 10; disponibili nel magazzino 1 20"),
                std::string::npos)
          << domanda;
    } else {
      EXPECT_EQ(domanda, "");
    }
    EXPECT_EQ(Giacenze("A"), c.dopoA);
    EXPECT_EQ(Giacenze("P"), c.dopoP);
    EXPECT_EQ(MovimentiGiornale(), c.continua ? 2u : 0u);
    EXPECT_EQ(UltDisLav.DisLavNumeroPnMag, c.continua ? 2 : 1) << "a stopped launch keeps its number";
  }
}

// Two lines into warehouse 2 take their components together: each alone fits, both do not.
TEST_F(DisLavMagazziniTest, TheLinesOfOneWarehouseCountTogether) {
  Articolo("A", 6, 8);
  Articolo("P", 0, 0);
  Articolo("Q", 0, 0);
  Distinta("P", "A", 1);
  Distinta("Q", "A", 2);
  // 5 P take 5 A, 2 Q take 4: 9 of the 8 in warehouse 2; warehouse 1 holds 6.
  Lancia({{"P", "5", "2"}, {"Q", "2", "2"}}, {true, false});
  EXPECT_NE(UltimaDomanda().find("A: magazzino 2 giacenza 8, richiesti 9; disponibili nel magazzino 1 6"),
            std::string::npos)
      << UltimaDomanda();
  EXPECT_EQ(Giacenze("A"), "14/6/8");
  EXPECT_EQ(MovimentiGiornale(), 0u);
}

// A part made on its own row and used by a product on another row: the warning counts what the
// posting takes, and the posting loads every row's product before it unloads any component. T is
// 5 K, P2 is 1 T and 3 R; K 10 in warehouse 1 and 4 in 2, R 5 in warehouse 1. Launch T 2 and P2 1
// into warehouse 1, in either order: T's row takes 10 K, P2's row 1 of the 2 T made and 3 R.
// Nothing is short: no question. After: K 14 - 10 = 4 (0 / 4), T 2 - 1 = 1, P2 1, R 5 - 3 = 2.
TEST_F(DisLavMagazziniTest, APartMadeOnAnotherRowIsNotToldShort) {
  using Righe = std::vector<std::tuple<std::string, std::string, std::string>>;
  for (const Righe& righe : {Righe{{"T", "2", "1"}, {"P2", "1", "1"}}, Righe{{"P2", "1", "1"}, {"T", "2", "1"}}}) {
    SCOPED_TRACE(std::get<0>(righe[0]));
    ModalDriver::Reset();
    CancellaPnotaMag(kAnno, false);
    CancellaPnotaMag(kAnno, true);
    NuovoArchivio();
    Articolo("K", 10, 4);
    Articolo("R", 5, 0);
    Articolo("T", 0, 0);
    Articolo("P2", 0, 0);
    Distinta("T", "K", 5);
    Distinta("P2", {{"T", 1}, {"R", 3}});
    Lancia(righe, {true});
    EXPECT_EQ(UltimaDomanda(), "");
    EXPECT_EQ(Giacenze("K"), "4/0/4");
    EXPECT_EQ(Giacenze("T"), "1/1/0");
    EXPECT_EQ(Giacenze("P2"), "1/1/0");
    EXPECT_EQ(Giacenze("R"), "2/2/0");
  }
}

}  // namespace
}  // namespace qoDisLavMagazzini_test
