// The new year's stock after the balances were carried: a posting into the old year (made late,
// or cancelled) tells that the carry must be made again, also on a station whose settings predate
// the other station's carry; a carry made again replaces the earlier carry's own balances of the
// items and warehouses carried, keeping other items, realignments and the users' postings of
// 1 January.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoParMul.h"
#include "archive/qoglArch.h"
#include "archive/qoglPnoM.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "platform/os/Clock.h"
#include "support/ArchivioProva.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"
#include "warehouse/qoCanPnM.h"
#include "warehouse/qoPnMInv.h"

namespace qoPnMInvRiporto_test {
namespace {

const std::string kAvviso =
    "Errore: I Saldi del Magazzino del 2026 sono già stati riportati e non comprendono questa registrazione del "
    "2025: ripetere il calcolo dell'inventario 2025 e il riporto dei saldi nel 2026";

class PnMInvRiportoTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaPnotaMag = dati;
    Stazione(2026, 5, 1);
  }
  void TearDown() override {
    delete ArchArticoli;
    ArchArticoli = nullptr;
    LiberaFinestraAttesa();
    ArchiviTest::TearDown();
  }
  static void Stazione(int anno, int mese, int giorno) {
    SetClock(EncodeDate(anno, mese, giorno) + EncodeTime(9, 0, 0, 0));
    AggiornaDataOggi();
  }
  // Items with code, description, unit, current quantity (22), inventory quantity (40) and its
  // average cost (41), every one selected.
  static void Carica(const std::vector<std::string>& codici) {
    qortest::ArchivioProva a("ARTICOLI", AArticoli78,
                             {{"Codice", 10, 1}, {"Descrizione", 20, 3}, {"UM", 2, 4}, {"Quantità Attuale", 12, 22, true},
                              {"Qta Inventario", 12, 40, true}, {"Costo Medio Inventario", 12, 41, true}});
    for (const std::string& c : codici) a.Elemento({c, "descr " + c, "pz"});
    ASSERT_TRUE(a.Scrivi());
    ArchArticoli = a.Carica();
    Seleziona(codici);
  }
  static void Seleziona(const std::vector<std::string>& codici) {
    std::string c;
    for (ELEM* e = ArchArticoli->PE; e; e = e->Psucc) {
      LeggiCampoDefElemento(ArchArticoli, e, 1, c);
      e->ValidoSel = std::find(codici.begin(), codici.end(), TogliSpazi(c)) != codici.end();
    }
    ArchArticoli->PElemtr = ArchArticoli->PE;
  }
  static double Numero(const std::string& codice, int d) {
    std::string c, v;
    for (ELEM* e = ArchArticoli->PE; e; e = e->Psucc) {
      LeggiCampoDefElemento(ArchArticoli, e, 1, c);
      if (TogliSpazi(c) != codice) continue;
      LeggiCampoDefElemento(ArchArticoli, e, d, v);
      return LeggiNumeroOZero(TogliSpazi(v), 14);
    }
    ADD_FAILURE() << codice;
    return 0;
  }
  // A posting of one line into both files of the movement's year, as the postings write them.
  static void Registra(int tipo, int g, int m, int y, const std::string& cod, double qta, double costo,
                       const std::string& doc = "D1", const std::string& nome = "Fornitore") {
    for (bool quantita : {false, true}) {
      RecMovMag r;
      r.TipoMov = static_cast<uint16_t>(tipo);
      r.Giorno = static_cast<uint16_t>(g), r.Mese = static_cast<uint16_t>(m), r.Anno = static_cast<uint16_t>(y);
      r.CodArt = cod;
      r.DescrArt = "descr " + cod;
      r.Qta = quantita && ControllaScarico(tipo) ? -qta : qta;
      r.Costo = costo;
      r.NumDoc = doc;
      r.Nominativo = nome;
      ASSERT_TRUE(ScriviMovimentoMag(r, quantita));
    }
  }
  static OpzioniInventario Opzioni(int anno, int quantita = 0) {
    OpzioniInventario o;
    o.Anno = anno;
    o.Quantita = quantita;
    return o;
  }
  // The inventory computation of a year into "Qta Inventario".
  static double Inventario(int anno, const std::string& codice) {
    EXPECT_TRUE(CalcolaDatiInventario(Opzioni(anno), false));
    return Numero(codice, 40);
  }
  // "Ricalcola Quantità" of a year into "Quantità Attuale".
  static double Ricalcola(int anno, const std::string& codice) {
    EXPECT_TRUE(RicalcolaQtaDaMovimenti(Opzioni(anno, 1), false));
    return Numero(codice, 22);
  }
  // "Riporta i Saldi del Magazzino" into `anno`, "Saldi già riportati" answered yes.
  static void Riporta(int anno) {
    CaricaParametriMulti();
    if (AnnoInElencoRiportati(ParametriMulti.AnniSaldiRiportati, anno)) qortest::Rispondi(true);
    ASSERT_TRUE(RiportaSaldiMagazzino(Opzioni(anno)));
  }
  // The carry's own records of the year's journal: code and quantity.
  static std::vector<std::string> Saldi(int anno, bool quantita) {
    std::vector<std::string> v;
    if (!ApriPnotaMag(anno, true, quantita)) return v;
    RecMovMag m;
    for (int32_t n = 1; LeggiMovimentoMag(n, m); ++n) {
      EXPECT_EQ(m.NumRec, n) << "renumbered";
      if (m.Giorno == 1 && m.Mese == 1)
        v.push_back(TogliSpazi(m.NumDoc) + " " + TogliSpazi(m.CodArt) + " " + FormattaNumero(14, true, m.Qta));
    }
    ChiudiPnot(anno);
    return v;
  }
  static int Avvisi() {
    const auto d = qortest::Domande();
    return static_cast<int>(std::count(d.begin(), d.end(), kAvviso));
  }
};

TEST_F(PnMInvRiportoTest, APostingIntoTheCarriedYearIsCountedOnceTheCarryIsMadeAgain) {
  // Figures by hand. 2025: A loaded 15 at 3,00 (and, in the cancellation row, sold 2 on 20/12);
  // carried into 2026; sold 3 on 05/01/2026.
  //  late invoice: +4 dated 29/12/2025 posted on 08/01/2026: 2026 = 15 - 3 = 12 until the carry is
  //                made again from 2025's 19, then 19 - 3 = 16.
  //  cancelled:    2025 = 15 - 2 = 13 carried; the sale cancelled: 13 - 3 = 10 until carried again
  //                from 2025's 15, then 15 - 3 = 12.
  struct Caso {
    const char* nome;
    bool vendita2025, vecchiaStazione;
    double inventario2025, primaDelRiporto, inventario2025Dopo, dopo;
  };
  const Caso casi[] = {
      {"late December invoice", false, false, 15, 12, 19, 16},
      {"late December invoice, station still in 2025 with settings read before the carry", false, true, 15, 12, 19, 16},
      {"December sale cancelled after the carry", true, false, 13, 10, 15, 12},
      {"December sale cancelled by a station still in 2025", true, true, 13, 10, 15, 12},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    for (int anno : {2025, 2026})
      for (bool q : {false, true}) CancellaPnotaMag(anno, q);
    ParametriMulti.AnniSaldiRiportati.clear();
    ASSERT_TRUE(SalvaParametriMulti());
    delete ArchArticoli;
    ArchArticoli = nullptr;
    Carica({"A"});
    Stazione(2025, 12, 30);
    Registra(MovCaricoDifferito, 10, 3, 2025, "A", 15, 3);
    if (c.vendita2025) Registra(MovVenditaImmediata, 20, 12, 2025, "A", 2, 0, "V9", "Rossi");
    EXPECT_DOUBLE_EQ(Inventario(2025, "A"), c.inventario2025);
    const RecParametriMulti letti = ParametriMulti;  // the old-year station's settings, before the carry
    Stazione(2026, 1, 2);
    Riporta(2026);
    Registra(MovVenditaImmediata, 5, 1, 2026, "A", 3, 0, "V1", "Bianchi");
    ModalDriver::Reset();
    if (c.vecchiaStazione) {
      Stazione(2025, 12, 31);
      ParametriMulti = letti;
    } else {
      Stazione(2026, 1, 8);
    }
    if (c.vendita2025)
      ASSERT_TRUE(CancellaMovimentiDocumentoMag(2025, MovVenditaImmediata, "V9", "Rossi", true));
    else
      Registra(MovCaricoImmediato, 29, 12, 2025, "A", 4, 3.5, "F7");
    EXPECT_EQ(Avvisi(), 1) << "told once, at the posting";
    Stazione(2026, 1, 8);
    EXPECT_DOUBLE_EQ(Inventario(2026, "A"), c.primaDelRiporto) << "the stale carry, as the user was told";
    // What the user was told to do: the 2025 inventory, then the carry again.
    EXPECT_DOUBLE_EQ(Inventario(2025, "A"), c.inventario2025Dopo);
    Riporta(2026);
    EXPECT_EQ(Saldi(2026, false), std::vector<std::string>{"DA_INV A " + FormattaNumero(14, true, c.inventario2025Dopo)});
    EXPECT_DOUBLE_EQ(Inventario(2026, "A"), c.dopo);
    EXPECT_DOUBLE_EQ(Ricalcola(2026, "A"), c.dopo);
    // A posting into 2026 itself tells nothing.
    ModalDriver::Reset();
    Registra(MovCaricoManuale, 9, 1, 2026, "A", 1, 3);
    EXPECT_EQ(Avvisi(), 0);
  }
}

TEST_F(PnMInvRiportoTest, ACarryMadeAgainReplacesOnlyItsOwnBalancesOfTheItemsCarried) {
  Carica({"A", "B"});
  Stazione(2025, 12, 30);
  Registra(MovCaricoDifferito, 10, 3, 2025, "A", 15, 3);
  Registra(MovCaricoDifferito, 10, 3, 2025, "B", 5, 2);
  EXPECT_DOUBLE_EQ(Inventario(2025, "A"), 15);
  EXPECT_DOUBLE_EQ(Numero("B", 40), 5);
  Stazione(2026, 1, 2);
  Riporta(2026);
  // 1 January: the user's own load of 2 of A, and a realignment record of A.
  Registra(MovCaricoManuale, 1, 1, 2026, "A", 2, 3, "D1", "Magazzino");
  Registra(MovCaricoManuale, 1, 1, 2026, "A", 1, 3, "DA_RLL", "da Riallinea Magazzino");
  Stazione(2025, 12, 31);
  Registra(MovCaricoImmediato, 29, 12, 2025, "A", 4, 3, "F7");
  Registra(MovCaricoImmediato, 29, 12, 2025, "B", 6, 2, "F8");
  Stazione(2026, 1, 8);
  // Carried again over A only: B keeps its first carry (5), A's 15 becomes 19.
  Seleziona({"A", "B"});
  EXPECT_DOUBLE_EQ(Inventario(2025, "A"), 19);
  Seleziona({"A"});
  Riporta(2026);
  for (bool q : {false, true})
    EXPECT_EQ(Saldi(2026, q), (std::vector<std::string>{"DA_INV B 5", "D1 A 2", "DA_RLL A 1", "DA_INV A 19"}))
        << q;
  Seleziona({"A", "B"});
  // By hand: A 19 + 2 + 1 = 22; B 5 (its December 6 is not carried until B is carried again).
  EXPECT_DOUBLE_EQ(Inventario(2026, "A"), 22);
  EXPECT_DOUBLE_EQ(Numero("B", 40), 5);
  // Carried again over both: B 11, A unchanged 19.
  EXPECT_DOUBLE_EQ(Inventario(2025, "B"), 11);
  Riporta(2026);
  EXPECT_EQ(Saldi(2026, false), (std::vector<std::string>{"D1 A 2", "DA_RLL A 1", "DA_INV A 19", "DA_INV B 11"}));
  EXPECT_DOUBLE_EQ(Inventario(2026, "B"), 11);
  EXPECT_DOUBLE_EQ(Numero("A", 40), 22);
}

}  // namespace
}  // namespace qoPnMInvRiporto_test
