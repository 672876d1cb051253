// The year's turn with two warehouses: what lines naming no warehouse moved is in "Quantità
// Attuale" and in no warehouse's field; the carry of the warehouses' stock carries it too, under no
// warehouse, so that the new year's rebuilds give back the stock kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoParSys.h"
#include "archive/qoglArch.h"
#include "archive/qoglPnoM.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "platform/os/Clock.h"
#include "support/ArchivioProva.h"
#include "support/Finestre.h"
#include "support/Inventario.h"
#include "support/TestEnv.h"
#include "warehouse/qoPnMInv.h"
#include "warehouse/qoPnMInvForm.h"
#include "warehouse/qoPnMInvWin.h"

namespace qoPnMInvMagazzini_test {
namespace {

// The physical fields after "Quantità Attuale" and after "Quantità Inventario" are warehouses 1 and
// 2's current and inventory quantities.
qortest::ArchivioProva Articoli() {
  return qortest::ArchivioProva(
      "ARTICOLI", AArticoli78,
      {{"Codice", 10, 1}, {"Descrizione", 20, 3}, {"UM", 2, 4}, {"Quantità Attuale", 12, 22, true},
       {"Q Mag 1", 12, 0, true}, {"Q Mag 2", 12, 0, true}, {"Costo Ultimo", 12, 28, true},
       {"Qta Inventario", 12, 40, true}, {"Inv Mag 1", 12, 0, true}, {"Inv Mag 2", 12, 0, true},
       {"Costo Medio Inventario", 12, 41, true}});
}

class PnMInvMagazziniTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaPnotaMag = dati;
    ParametriSys.RicercaArticoliMagOk = false;
    Oggi(2025, 12, 20);
  }
  void TearDown() override {
    ResetClock();
    delete ArchArticoli;
    ArchArticoli = nullptr;
    LiberaFinestraAttesa();
    ArchiviTest::TearDown();
  }
  static void Oggi(int a, int m, int g) {
    SetClock(EncodeDate(a, m, g) + EncodeTime(9, 0, 0, 0));
    AggiornaDataOggi();
  }
  // Items by code with their current quantity and the two warehouses' (as the postings left them).
  static void Carica(const std::vector<std::vector<std::string>>& articoli) {
    auto a = Articoli();
    for (const auto& v : articoli) a.Elemento({v[0], "descr " + v[0], "pz", v[1], v[2], v[3], "2"});
    ASSERT_TRUE(a.Scrivi());
    ArchArticoli = a.Carica();
    ArchArticoli->DAT.NumMagazzini = 2;
    ImpostaValidoGrdSel(ArchArticoli->PE, true);
    ArchArticoli->PElemtr = ArchArticoli->PE;
    for (int d = 1; d <= MaxCampoDef; ++d)
      if (const int n = ArchArticoli->DAT.CorrCampiDef[static_cast<size_t>(d)]; n > 0)
        ArchArticoli->NomeCampiDef[static_cast<size_t>(d)] = LeggiNomeCampo(ArchArticoli, n);
  }
  // A posting's line into both files of 2025, in warehouse w (0: the line names none).
  static void Registra(int tipo, int g, int m, const std::string& cod, double qta, int w) {
    for (bool quantita : {false, true}) {
      RecMovMag r;
      r.TipoMov = static_cast<uint16_t>(tipo);
      r.Giorno = static_cast<uint16_t>(g), r.Mese = static_cast<uint16_t>(m), r.Anno = 2025;
      r.CodArt = cod;
      r.DescrArt = "descr " + cod;
      r.Qta = quantita && ControllaScarico(tipo) ? -qta : qta;
      r.Costo = 2;
      r.CodProd3 = w;
      r.NumDoc = "D1";
      ASSERT_TRUE(ScriviMovimentoMag(r, quantita));
    }
  }
  // Field `campo` (physical) of the item, as a number.
  static double Numero(const std::string& codice, int campo) {
    std::string v;
    LeggiCampoElemento(ArchArticoli, CercaArticolo(codice, 1), campo, v);
    return LeggiNumeroOZero(TogliSpazi(v), 14);
  }
  // What the carry wrote into a 2026 file for an item, warehouse by warehouse (0: none).
  static std::vector<double> Riportato(const std::string& codice, bool quantita) {
    std::vector<double> v(3, 0.0);
    if (!ApriPnotaMag(2026, true, quantita)) return {};
    RecMovMag m;
    for (int32_t n = 1; LeggiMovimentoMag(n, m); ++n)
      if (TogliSpazi(m.CodArt) == codice && TogliSpazi(m.NumDoc) == "DA_INV" && m.CodProd3 >= 0 && m.CodProd3 <= 2)
        v[static_cast<size_t>(m.CodProd3)] += m.Qta;
    ChiudiPnot(2026);
    return v;
  }
  // "Ricalcola Quantità" of 2026 into quantity item `voce` (1 the item's, 3 one warehouse's).
  static void Ricalcola(int voce, int magazzino) {
    OpzioniInventario o;
    o.Anno = 2026;
    o.Quantita = voce;
    o.Magazzino = magazzino;
    o.Interattivo = false;
    ASSERT_TRUE(RicalcolaQtaDaMovimenti(o, false));
  }
};

// 2025, every line at cost 2:
//   A  bought 10 into warehouse 1 and 4 into warehouse 2; 3 sold on a line naming no warehouse.
//      Kept: "Quantità Attuale" 11, warehouse 1 10, warehouse 2 4 (none: 11 - 14 = -3).
//   B  3 sold on a line naming no warehouse: "Quantità Attuale" -3, no warehouse (the seed's case).
//   C  bought 5 into warehouse 2: 5, warehouse 2 5.
// The turn carries each warehouse's stock and, under no warehouse, what lines naming none moved:
// A 10 / 4 / -3, B 0 / 0 / -3, C 0 / 5 / 0, in both files of 2026. Then "Ricalcola Quantità" of
// 2026 gives back the stock kept, A 11, B -3, C 5, and warehouse by warehouse A 10 and 4, C 0 and 5;
// "Calcola Dati per Inventario" of 2026 the same stock. The same whether the current quantities
// are carried ("Q. Attuale dei diversi Magazzini") or the inventory's, computed first for each
// warehouse and the whole ("Q. da Inventario dei diversi Magazzini").
TEST_F(PnMInvMagazziniTest, TheTurnCarriesWhatLinesNamingNoWarehouseMoved) {
  struct Atteso {
    const char* codice;
    double senza, mag1, mag2, totale;
  };
  const Atteso attesi[] = {{"A", -3, 10, 4, 11}, {"B", -3, 0, 0, -3}, {"C", 0, 0, 5, 5}};
  for (int voce : {3, 4}) {
    SCOPED_TRACE(voce == 3 ? "Q. Attuale dei diversi Magazzini" : "Q. da Inventario dei diversi Magazzini");
    CancellaPnotaMag(2025, false);
    CancellaPnotaMag(2025, true);
    CancellaPnotaMag(2026, false);
    CancellaPnotaMag(2026, true);
    delete ArchArticoli;
    ArchArticoli = nullptr;
    Oggi(2025, 12, 20);
    Carica({{"A", "11", "10", "4"}, {"B", "-3", "", ""}, {"C", "5", "", "5"}});
    Registra(MovCaricoImmediato, 3, 2, "A", 10, 1);
    Registra(MovCaricoImmediato, 3, 2, "A", 4, 2);
    Registra(MovVenditaImmediata, 20, 12, "A", 3, 0);
    Registra(MovVenditaImmediata, 20, 12, "B", 3, 0);
    Registra(MovCaricoImmediato, 3, 2, "C", 5, 2);
    if (voce == 4) qortest::CalcolaInventario(2025, false, 2);
    Oggi(2026, 1, 2);
    qortest::Rispondi(true, -1);
    qortest::RiportaSaldi(2026, voce);
    const int q22 = TrovaCampoDef(ArchArticoli, 22);
    for (const Atteso& a : attesi) {
      SCOPED_TRACE(a.codice);
      for (bool quantita : {false, true})
        EXPECT_EQ(Riportato(a.codice, quantita), (std::vector<double>{a.senza, a.mag1, a.mag2}))
            << (quantita ? "current-quantity file" : "journal");
    }
    Ricalcola(1, 0);
    for (int w : {1, 2}) Ricalcola(3, w);
    for (const Atteso& a : attesi) {
      SCOPED_TRACE(a.codice);
      EXPECT_DOUBLE_EQ(Numero(a.codice, q22), a.totale);
      EXPECT_DOUBLE_EQ(Numero(a.codice, q22 + 1), a.mag1);
      EXPECT_DOUBLE_EQ(Numero(a.codice, q22 + 2), a.mag2);
    }
    qortest::CalcolaInventario(2026);
    for (const Atteso& a : attesi)
      EXPECT_DOUBLE_EQ(Numero(a.codice, TrovaCampoDef(ArchArticoli, 40)), a.totale) << a.codice;
  }
}

}  // namespace
}  // namespace qoPnMInvMagazzini_test
