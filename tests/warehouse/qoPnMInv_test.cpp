// The inventory computation over a year's journal, the recalculation of the current quantity from
// its movements, the carry of balances, and those runs as their windows and the realignment's
// steps drive them; carries killed halfway or stopped by a full disk.
#include "warehouse/qoPnMInv.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoParMul.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglPnoM.h"
#include "common/qoCartProg.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoVisAggForm.h"
#include "common/qolibDate.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/ArchivioProva.h"
#include "support/Finestre.h"
#include "support/Processi.h"
#include "support/TestEnv.h"
#include "warehouse/qoPnMInvForm.h"
#include "warehouse/qoPnMInvWin.h"

namespace qoPnMInv_test {
namespace {

// The physical fields of the test items and the predefined number each plays: the two fields
// after "Quantità Attuale" are the quantities of warehouses 1 and 2.
qortest::ArchivioProva Articoli() {
  return qortest::ArchivioProva(
      "ARTICOLI", AArticoli78,
      {{"Codice", 10, 1},           {"Descrizione", 20, 3},      {"UM", 2, 4},
       {"IVA", 5, 5, true},         {"CatM", 4, 16, true},       {"CatA", 4, 17, true},
       {"CatB", 4, 18, true},       {"CatC", 4, 19, true},       {"Qta Iniziale", 12, 21, true},
       {"Quantità Attuale", 12, 22, true}, {"Q Mag 1", 12, 0, true}, {"Q Mag 2", 12, 0, true},
       {"Costo Ultimo", 12, 28, true}, {"Costo Medio", 12, 31, true}, {"Car Q", 12, 32, true},
       {"Car V", 12, 33, true},     {"Ven Q", 12, 34, true},     {"Ven V", 12, 35, true},
       {"Prezzo Medio", 12, 36, true}, {"Ven Giorno", 12, 37, true}, {"Prima Vendita", 10, 38},
       {"Ultima Vendita", 10, 39},  {"Qta Inventario", 12, 40, true}, {"Costo Medio Inventario", 12, 41, true}});
}
// Values in the order of the fields above (missing ones blank).
using Valori = std::vector<std::string>;

class PnMInvTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaPnotaMag = dati;
    SetClock(EncodeDate(2025, 7, 15) + EncodeTime(9, 0, 0, 0));
    AggiornaDataOggi();
  }
  void TearDown() override {
    delete ArchArticoli;
    ArchArticoli = nullptr;
    LiberaFinestraAttesa();
    ArchiviTest::TearDown();
  }
  // The items written and loaded, every one selected.
  void Carica(const std::vector<Valori>& elementi) {
    auto a = Articoli();
    for (const Valori& v : elementi) a.Elemento(v);
    ASSERT_TRUE(a.Scrivi());
    ArchArticoli = a.Carica();
    ImpostaValidoGrdSel(ArchArticoli->PE, true);
    ArchArticoli->PElemtr = ArchArticoli->PE;
    // Each role goes with its field's name, as in the program's archives, so a rename keeps it.
    for (int d = 1; d <= MaxCampoDef; ++d)
      if (const int n = ArchArticoli->DAT.CorrCampiDef[static_cast<size_t>(d)]; n > 0)
        ArchArticoli->NomeCampiDef[static_cast<size_t>(d)] = LeggiNomeCampo(ArchArticoli, n);
  }
  // What the last question or message said, without the error box's prefix.
  static std::string Ultima() {
    std::string d = qortest::Domande().empty() ? "" : qortest::Domande().back();
    return d.rfind("Errore: ", 0) == 0 ? d.substr(8) : d;
  }
  static void Mov(int tipo, int g, int m, int y, const std::string& cod, double qta, double prezzo, double costo,
                  int magazzino = 0, bool quantita = false, int annoFile = 0) {
    RecMovMag r;
    r.TipoMov = static_cast<uint16_t>(tipo);
    r.Giorno = static_cast<uint16_t>(g), r.Mese = static_cast<uint16_t>(m), r.Anno = static_cast<uint16_t>(y);
    r.CodArt = cod;
    r.DescrArt = "descr " + cod;
    r.Qta = qta, r.Importo = prezzo, r.Costo = costo;
    r.CodProd3 = magazzino;
    r.NumDoc = "D1";
    if (annoFile == 0) {
      ASSERT_TRUE(ScriviMovimentoMag(r, quantita));
      return;
    }
    // A movement of another year inside this year's file.
    ASSERT_TRUE(ApriPnotaMag(annoFile, false, quantita));
    AggiungiMovimentoMag(r);
    ChiudiPnot(annoFile);
  }
  // Predefined field d of the item with that code, trimmed, as stored on disk.
  static std::string Campo(const std::string& codice, int d) {
    std::string c;
    for (ELEM* e = ArchArticoli->PE; e; e = e->Psucc) {
      LeggiCampoDefElemento(ArchArticoli, e, 1, c);
      if (TogliSpazi(c) != codice) continue;
      std::string testo;
      EXPECT_TRUE(ApriArchivio(ArchArticoli, false, true));
      LeggiAnagrafica(ArchArticoli, e->NUM_REC, testo);
      CHIUDI_ARC_REC(ArchArticoli);
      std::string v;
      EstraiCampoDef(ArchArticoli, testo, d, v);
      EXPECT_EQ(TogliSpazi(v), TogliSpazi([&] {
                  std::string m;
                  LeggiCampoDefElemento(ArchArticoli, e, d, m);
                  return m;
                }()))
          << "memory and disk agree";
      return TogliSpazi(v);
    }
    ADD_FAILURE() << "no item " << codice;
    return {};
  }
  static double Numero(const std::string& codice, int d) { return LeggiNumeroOZero(Campo(codice, d), 14); }
  static std::vector<RecMovMag> Movimenti(int anno, bool quantita) {
    std::vector<RecMovMag> v;
    if (!ApriPnotaMag(anno, true, quantita)) return v;
    RecMovMag m;
    for (int32_t n = 1; LeggiMovimentoMag(n, m); ++n) v.push_back(m);
    ChiudiPnot(anno);
    return v;
  }
  static OpzioniInventario Anno2025() {
    OpzioniInventario o;
    o.Anno = 2025;
    o.Interattivo = false;
    return o;
  }
  // The lines of the error list shown, read while it is on screen.
  static void LeggiErrori(std::vector<std::string>& righe, std::string& caption) {
    qortest::Script<TFormAgg>([&](TFormAgg& f) {
      caption = f.Caption;
      for (int i = 0; i < f.Memo1.Lines.Count(); ++i) righe.push_back(f.Memo1.Lines[i]);
    });
  }
};

// ---------------------------------------------------------------------------------------------
// The calculation

TEST_F(PnMInvTest, StockAndWeightedAveragesOverTheJournal) {
  Carica({{"A"}, {"B"}, {"C"}, {"D"}});
  Mov(MovCaricoDifferito, 10, 2, 2025, "A", 10, 0, 2);
  Mov(MovCaricoImmediato, 11, 2, 2025, "A", 10, 0, 4);
  Mov(MovVenditaImmediata, 12, 3, 2025, "A", 5, 9, 0);
  // B: only sales; C: in and out to zero; D: last year's stock carried on 1 January.
  Mov(MovVenditaManuale, 1, 4, 2025, "b", 3, 10, 0);
  Mov(MovVenditaDifferita, 2, 4, 2025, "B", 1, 14, 0);
  Mov(MovCaricoManuale, 3, 4, 2025, "C", 4, 0, 5);
  Mov(MovScaricoProduzione, 4, 4, 2025, "C", 4, 0, 0);
  Mov(MovCaricoManuale, 1, 1, 2025, "D", 10, 0, 6);
  Mov(MovCaricoProduzione, 5, 5, 2025, "D", 10, 0, 3);
  OpzioniInventario o = Anno2025();
  ASSERT_TRUE(CalcolaDatiInventario(o, false));
  struct Atteso {
    const char* codice;
    double stock, media;
  } attesi[] = {{"A", 15, 3}, {"B", -4, 0}, {"C", 0, 5}, {"D", 20, 4.5}};
  for (const Atteso& a : attesi) {
    EXPECT_DOUBLE_EQ(Numero(a.codice, 40), a.stock) << a.codice;
    EXPECT_DOUBLE_EQ(Numero(a.codice, 41), a.media) << a.codice;
  }
  EXPECT_EQ(Campo("C", 40), "") << "a stock of 0 is written empty";
  EXPECT_EQ(Campo("B", 41), "") << "no load, no average";

  // "Prezzo Medio": the sales alone, at their price, into field 36.
  o.Media = 2;
  ASSERT_TRUE(CalcolaDatiInventario(o, false));
  EXPECT_DOUBLE_EQ(Numero("A", 36), 9);
  EXPECT_DOUBLE_EQ(Numero("B", 36), 11);
  EXPECT_EQ(Campo("D", 36), "");
}

TEST_F(PnMInvTest, LoadAndSaleFiguresDatesAndDailySale) {
  ParametriSys.CostiIvaCompresaOk = true;
  //      code  descr um  iva
  Carica({{"A", "", "", "22"}, {"B", "", "", "x"}, {"C"}, {"D"}});
  // A: first sale on 1 July, 14 days before today (15 July 2025, the end of the current year).
  Mov(MovCaricoDifferito, 1, 1, 2025, "A", 10, 0, 10);
  Mov(MovVenditaDifferita, 1, 7, 2025, "A", 7, 20, 0);
  Mov(MovVenditaImmediata, 8, 7, 2025, "A", 7, 30, 0);
  // B: a VAT code that is no number leaves the cost as it is.
  Mov(MovCaricoDifferito, 1, 1, 2025, "B", 4, 0, 10);
  // C: 100 sold all today; D: 3 sold after today (a date mode ending earlier would not see it).
  Mov(MovVenditaManuale, 15, 7, 2025, "C", 100, 1, 0);
  Mov(MovVenditaManuale, 20, 7, 2025, "D", 3, 1, 0);
  OpzioniInventario o = Anno2025();
  o.AggiornaAnagrafica = true;
  ASSERT_TRUE(CalcolaDatiInventario(o, false));
  EXPECT_DOUBLE_EQ(Numero("A", 32), 10);
  EXPECT_DOUBLE_EQ(Numero("A", 33), 100);
  EXPECT_DOUBLE_EQ(Numero("A", 31), 12.2) << "costs with VAT: the average cost grossed up";
  EXPECT_DOUBLE_EQ(Numero("A", 34), 14);
  EXPECT_DOUBLE_EQ(Numero("A", 35), 350);
  EXPECT_DOUBLE_EQ(Numero("A", 36), 25) << "prices without VAT: as they are";
  EXPECT_EQ(Campo("A", 38), "01/07/2025");
  EXPECT_EQ(Campo("A", 39), "08/07/2025");
  EXPECT_EQ(Campo("A", 37), "1") << "14 sold over 14 days";
  EXPECT_DOUBLE_EQ(Numero("B", 31), 10);
  EXPECT_EQ(Campo("C", 37), "100") << "a first sale on the end date counts one day";
  EXPECT_EQ(Campo("D", 37), "") << "a first sale after the end date gives nothing";
  EXPECT_EQ(Campo("C", 39), "15/07/2025");
  EXPECT_EQ(Campo("B", 38), "");
  // Prices with VAT: the average price grossed up, costs now as they are.
  ParametriSys.CostiIvaCompresaOk = false;
  ParametriSys.PrezziIvaCompresaOk = true;
  ASSERT_TRUE(CalcolaDatiInventario(o, false));
  EXPECT_DOUBLE_EQ(Numero("A", 36), 30.5);
  EXPECT_DOUBLE_EQ(Numero("A", 31), 10);
}

TEST_F(PnMInvTest, DailySaleRuleAndItsFormat) {
  const int32_t fine = CompattaData(31, 12, 2024);
  const struct {
    int32_t prima;
    double venduto, atteso;
  } casi[] = {
      {CompattaData(31, 12, 2024), 100, 100},  // one day
      {CompattaData(30, 12, 2024), 100, 100},  // one day passed
      {CompattaData(21, 12, 2024), 100, 10},
      {CompattaData(1, 1, 2025), 100, 0},      // after the end
      {0, 100, 0},
      {CompattaData(1, 12, 2024), 0, 0},
  };
  for (const auto& c : casi) EXPECT_DOUBLE_EQ(VendutoMedioGiornaliero(c.venduto, c.prima, fine), c.atteso) << c.prima;
  const struct {
    double valore;
    int campo, atteso;
  } formati[] = {{1500.5, 0, 1}, {3.004, 0, 1}, {3.25, 0, 10}, {3.25, 12, 12}, {2000, 14, 14}, {0.5, 1, 10}};
  for (const auto& f : formati)
    EXPECT_EQ(FormatoVendutoGiornaliero(f.valore, f.campo), f.atteso) << f.valore << " " << f.campo;
}

TEST_F(PnMInvTest, DateModeWarehouseFilterAndTheErrorList) {
  Carica({{"A"}, {"B"}});
  Mov(MovCaricoDifferito, 10, 3, 2025, "A", 10, 0, 2);
  Mov(MovCaricoDifferito, 10, 5, 2025, "A", 5, 0, 2);    // after the end date: ignored
  Mov(MovCaricoDifferito, 10, 3, 2024, "A", 1, 0, 2, 0, false, 2025);  // another year in the file: counted
  Mov(MovCaricoDifferito, 10, 3, 2025, "ZZZ", 1, 0, 2);  // no such item
  Mov(MovCaricoDifferito, 11, 3, 2025, "A", 0, 0, 2);    // quantity 0
  Mov(MovCaricoDifferito, 12, 3, 2025, "A", 2, 0, 0);    // no price
  // Record 0 of the file names an unknown item: it is the initial record, never listed.
  {
    ASSERT_TRUE(ApriPnotaMag(2025, false, false));
    RecMovMag zero;
    zero.CodArt = "NESSUNO";
    TRecBuf b(DIM_MOV_MAG);
    ScriviMovimentoRecord(zero, b);
    StatoPnotaMag.File.CheckedWriteAt(0, b.Data());
    ChiudiPnot(2025);
  }
  OpzioniInventario o = Anno2025();
  o.AnnoIntero = false;
  o.DataFine = EncodeDate(2025, 4, 30);
  o.MostraErrori = true;
  o.Interattivo = true;
  std::vector<std::string> righe;
  std::string caption;
  LeggiErrori(righe, caption);
  ASSERT_TRUE(CalcolaDatiInventario(o, false));
  EXPECT_DOUBLE_EQ(Numero("A", 40), 13);
  EXPECT_EQ(caption, "Errori in Prima Nota Magazzino");
  ASSERT_EQ(righe.size(), 8u);
  EXPECT_NE(righe[0].find("REGISTRAZIONI DI PRIMA NOTA ERRATE"), std::string::npos);
  EXPECT_EQ(righe[2].substr(0, 16), "N. PN  DATA     ");
  EXPECT_EQ(righe[3], std::string(137, '_'));
  const char* motivi[] = {"nella data", "nel codice", "nella quantità", "nel prezzo"};
  for (int i = 0; i < 4; ++i) {
    const std::string& r = righe[static_cast<size_t>(4 + i)];
    EXPECT_EQ(r.substr(r.size() - std::string(motivi[i]).size()), motivi[i]) << r;
  }
  EXPECT_EQ(righe[5].substr(0, 6), "4     ") << "the record number, left in 5: " << righe[5];
  EXPECT_FALSE(FileExists(CartelleProgramma.CartellaProgramma + kFileErroriPnMInv)) << "deleted once shown";
  EXPECT_EQ(qortest::Domande().back(), "Aggiornamento terminato");

  // One warehouse: only its movements, into its own field.
  ArchArticoli->DAT.NumMagazzini = 2;
  CancellaPnotaMag(2025, false);
  Mov(MovCaricoDifferito, 1, 2, 2025, "A", 7, 0, 1, 2);
  Mov(MovCaricoDifferito, 1, 2, 2025, "A", 3, 0, 1, 1);
  o = Anno2025();
  o.Quantita = 3;
  o.Magazzino = 2;
  ASSERT_TRUE(CalcolaDatiInventario(o, false));
  std::string q2;
  LeggiCampoElemento(ArchArticoli, ArchArticoli->PE, TrovaCampoDef(ArchArticoli, 22) + 2, q2);
  EXPECT_DOUBLE_EQ(LeggiNumeroOZero(TogliSpazi(q2), 14), 7);
  EXPECT_EQ(Campo("A", 22), "") << "the item's own current quantity stays";
}

// Two warehouses, "Calcola Dati per Inventario" into each one's "Quantità Attuale" field, run for
// warehouse 1 then 2 "in successione" from the window, the averages into "Costo Medio Inventario":
//   K   loaded 20 at 2,00 in 1 and 10 at 2,60 in 2; 14 used in production from 1; 4 moved from 1
//       to 2 at 2,00.                 Warehouse 1: 20 - 14 - 4 = 2; warehouse 2: 10 + 4 = 14.
//       Average of every load, the move's too: (40 + 26 + 8) / (20 + 10 + 4) = 74 / 34 = 2,176.
//   P1  loaded 5 at 32,00 in 1.       Warehouse 1: 5; warehouse 2: none; average 32.
// Each run gives the item's one average from every warehouse: the second run leaves it as the first.
TEST_F(PnMInvTest, EachWarehouseRunKeepsTheItemsOneAverageCost) {
  Carica({{"K"}, {"P1"}});
  ArchArticoli->DAT.NumMagazzini = 2;
  Mov(MovCaricoDifferito, 3, 2, 2025, "K", 20, 0, 2, 1);
  Mov(MovCaricoDifferito, 4, 2, 2025, "K", 10, 0, 2.6, 2);
  Mov(MovScaricoProduzione, 5, 3, 2025, "K", 14, 0, 2, 1);
  Mov(MovScaricoProduzione, 10, 3, 2025, "K", 4, 0, 2, 1);
  Mov(MovCaricoProduzione, 10, 3, 2025, "K", 4, 0, 2, 2);
  Mov(MovCaricoDifferito, 3, 2, 2025, "P1", 5, 0, 32, 1);
  qortest::Script<TFormPnMInv>([](TFormPnMInv& f) {
    f.CheckBox_mod.Checked = true;
    f.RadioGroup1.ItemIndex = 3;
    f.OpzioneClick(&f.RadioGroup1);
    f.RadioGroup2.ItemIndex = 0;
    ASSERT_TRUE(f.CheckBox3.Visible);
    f.CheckBox3.Checked = true;
    for (int magazzino : {0, 1}) {
      f.ComboBox_mmAtt.ItemIndex = magazzino;
      qortest::Rispondi(true);
      f.BitBtn1.Click();
      EXPECT_EQ(f.ModalResult, mrNone) << "in succession: the window stays for the next warehouse";
    }
    f.ModalResult = mrCancel;
  });
  ApriInventarioMagazzino(0, 0, 0, 0);
  const int q22 = TrovaCampoDef(ArchArticoli, 22);
  auto magazzino = [&](const char* codice, int m) {
    std::string v;
    LeggiCampoElemento(ArchArticoli, CercaArticolo(codice, 1), q22 + m, v);
    return TogliSpazi(v);
  };
  struct Atteso {
    const char* codice;
    const char *mag1, *mag2;
    double media;
  } attesi[] = {{"K", "2", "14", 74.0 / 34}, {"P1", "5", "", 32}};
  for (const Atteso& a : attesi) {
    SCOPED_TRACE(a.codice);
    EXPECT_EQ(magazzino(a.codice, 1), a.mag1);
    EXPECT_EQ(magazzino(a.codice, 2), a.mag2);
    EXPECT_NEAR(Numero(a.codice, 41), a.media, 0.0005);
  }
  // Valued on that field: K 16 x 2,176 + P1 5 x 32 = 34,82 + 160 = 194,82.
  EXPECT_NEAR((2 + 14) * Numero("K", 41) + 5 * Numero("P1", 41), 194.82, 0.01);
}

// "Aggiornare anche gli altri campi" rebuilds the load and sale figures as the postings write them:
// sold is sold to clients, loaded is bought or loaded by hand. Parts used in production and goods
// moved between warehouses are neither.
//   K   bought 20 at 2,00 and 10 at 2,60; 14 used in production, 4 moved (out 7, in 6), never sold:
//       loaded 30 for 66,00, average cost 2,20; sold, first and last sale, daily sale blank.
//   P2  made 3 (production load, cost 20,00), sold 3 at 30,00 on 20 March: loaded blank; sold 3
//       for 90,00, average price 30,00, first and last sale 20/03/2025.
TEST_F(PnMInvTest, TheRebuiltFiguresCountWhatThePostingsCount) {
  Carica({{"K"}, {"P2"}});
  ArchArticoli->DAT.NumMagazzini = 2;
  Mov(MovCaricoDifferito, 3, 2, 2025, "K", 20, 0, 2, 1);
  Mov(MovCaricoImmediato, 4, 2, 2025, "K", 10, 0, 2.6, 2);
  Mov(MovScaricoProduzione, 5, 3, 2025, "K", 14, 0, 2, 1);
  Mov(MovScaricoProduzione, 10, 3, 2025, "K", 4, 0, 2, 1);
  Mov(MovCaricoProduzione, 10, 3, 2025, "K", 4, 0, 2, 2);
  Mov(MovCaricoProduzione, 5, 3, 2025, "P2", 3, 0, 20, 1);
  Mov(MovVenditaImmediata, 20, 3, 2025, "P2", 3, 30, 0, 1);
  // Lines of no quantity, before and after the sale, sold nothing: no sale's date.
  Mov(MovVenditaImmediata, 2, 3, 2025, "P2", 0, 30, 0, 1);
  Mov(MovVenditaImmediata, 25, 3, 2025, "P2", 0, 30, 0, 1);
  qortest::Script<TFormPnMInv>([](TFormPnMInv& f) {
    f.CheckBox_mod.Checked = true;
    f.RadioGroup1.ItemIndex = 0;
    f.OpzioneClick(&f.RadioGroup1);
    f.CheckBox_AggAna.Checked = true;
    f.BitBtn1.Click();
  });
  ApriInventarioMagazzino(0, 0, 0, 0);
  struct Atteso {
    const char* codice;
    int campo;
    const char* valore;
  } attesi[] = {
      {"K", 32, "30"},  {"K", 33, "66"},  {"K", 34, ""},  {"K", 35, ""},  {"K", 37, ""},  {"K", 38, ""},
      {"K", 39, ""},    {"P2", 32, ""},   {"P2", 33, ""}, {"P2", 34, "3"}, {"P2", 35, "90"}, {"P2", 36, "30"},
      {"P2", 38, "20/03/2025"}, {"P2", 39, "20/03/2025"},
  };
  for (const Atteso& a : attesi) {
    const std::string v = Campo(a.codice, a.campo);
    if (std::string(a.valore).find('/') != std::string::npos || !*a.valore)
      EXPECT_EQ(v, a.valore) << a.codice << " " << a.campo;
    else
      EXPECT_DOUBLE_EQ(LeggiNumeroOZero(v, 14), LeggiNumeroOZero(a.valore, 14)) << a.codice << " " << a.campo;
  }
  EXPECT_DOUBLE_EQ(Numero("K", 31), 2.2);
}

TEST_F(PnMInvTest, QuestionsMissingFieldsAndTheCurrentQuantityLog) {
  Carica({{"A", "Viti", "pz", "", "", "", "", "", "", "4"}, {"B", "", "", "", "", "", "", "", "", "2"}});
  // No journal: the question, and No writes nothing.
  OpzioniInventario o = Anno2025();
  o.Quantita = 1;
  qortest::Rispondi(false);
  EXPECT_FALSE(CalcolaDatiInventario(o, false));
  EXPECT_EQ(qortest::Domande().back(), "Prima nota non trovata. Continuo");
  EXPECT_EQ(Campo("A", 22), "4");
  EXPECT_FALSE(FileExists(PercorsoPnotaMag(2025, false))) << "the calculation never creates the journal";

  // From the window, into "Quantità Attuale": one kind-11 movement per changed item.
  Mov(MovCaricoDifferito, 1, 2, 2025, "A", 10, 0, 1);
  Mov(MovCaricoDifferito, 1, 2, 2025, "B", 2, 0, 1);
  o.Interattivo = true;
  ASSERT_TRUE(CalcolaDatiInventario(o, false));
  const std::vector<RecMovMag> q = Movimenti(2025, true);
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0].TipoMov, MovRicalcolata);
  EXPECT_EQ(q[0].CodArt, "A");
  EXPECT_EQ(q[0].DescrArt, "Viti");
  EXPECT_EQ(q[0].Nominativo, "Ricalcolo della Q.tà dalla P.N. Magazzino");
  EXPECT_DOUBLE_EQ(q[0].Qta, 6);
  EXPECT_DOUBLE_EQ(q[0].Importo, 4);
  EXPECT_DOUBLE_EQ(q[0].Costo, 10);
  EXPECT_EQ(q[0].Giorno * 100 + q[0].Mese, 1507);

  // A target the archive lacks.
  ArchArticoli->DAT.CorrCampiDef[41] = 0;
  o.Interattivo = false;
  EXPECT_FALSE(CalcolaDatiInventario(o, false));
  EXPECT_EQ(Ultima(), "Campo anagrafica articoli non definito");
}

TEST_F(PnMInvTest, LogLineAndFieldNamesWithTheYear) {
  Carica({{"A"}});
  Mov(MovCaricoDifferito, 1, 2, 2025, "A", 1, 0, 1);
  OpzioniInventario o = Anno2025();
  o.NomeCampi = true;
  o.QtaIniziale = true;
  ASSERT_TRUE(CalcolaDatiInventario(o, false));
  EXPECT_EQ(LeggiNomeCampoDef(ArchArticoli, 40), "Qtà Inventario 2025");
  EXPECT_EQ(LeggiNomeCampoDef(ArchArticoli, 41), "Costo Medio Inv 2025");
  EXPECT_EQ(LeggiNomeCampoDef(ArchArticoli, 21), "Qtà Iniziale 2025");
  const std::vector<std::string> log = qortest::ReadLines(dati + kLogCalcoloInventario);
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.back().find("Calcolo: anno 2025 utilizzando \"Qta Inventario\" \"Costo Medio Inventario\" aggiornati i campi "
                           "dei 1/1 articoli ricercati"),
            std::string::npos)
      << log.back();
}

// ---------------------------------------------------------------------------------------------
// The recalculation of the current quantity

TEST_F(PnMInvTest, TheCurrentQuantityIsTheSumOfItsMovements) {
  Carica({{"A"}, {"B"}, {"C", "", "", "", "", "", "", "", "", "8"}});
  Mov(MovCaricoDifferito, 1, 2, 2025, "A", 10, 0, 0, 0, true);
  Mov(MovVenditaImmediata, 2, 2, 2025, "A", -3, 0, 0, 0, true);
  Mov(MovModArticolo, 3, 2, 2025, "A", 2, 0, 0, 0, true);
  Mov(MovModRapida, 3, 2, 2025, "B", 4, 0, 0, 0, true);
  Mov(MovRicalcolata, 4, 2, 2025, "B", -4, 0, 0, 0, true);
  OpzioniInventario o = Anno2025();
  o.Quantita = 1;
  ASSERT_TRUE(RicalcolaQtaDaMovimenti(o, false));
  EXPECT_DOUBLE_EQ(Numero("A", 22), 9);
  EXPECT_EQ(Campo("B", 22), "");
  EXPECT_EQ(Campo("C", 22), "") << "no movements, no quantity";
  ASSERT_TRUE(RicalcolaQtaDaMovimenti(o, true));
  EXPECT_DOUBLE_EQ(Numero("A", 22), -9);
  EXPECT_FALSE(qortest::ReadLines(dati + kLogQtaAttuale).empty());
  // Another year without movements: the question, No stops.
  o.Anno = 2024;
  qortest::Rispondi(false);
  EXPECT_FALSE(RicalcolaQtaDaMovimenti(o, false));
  EXPECT_EQ(qortest::Domande().back(), "Movimenti non trovati. Continuo");
  EXPECT_DOUBLE_EQ(Numero("A", 22), -9);
}

// ---------------------------------------------------------------------------------------------
// The carry of balances

TEST_F(PnMInvTest, BalancesCarriedIntoBothFiles) {
  //       code descr     um    iva  catM catA catB catC ini   att    m1   m2   ultimo ... inv (40) cmi (41)
  Valori a = {"A", "Viti", "pz", "", "3", "1", "2", "4", "", "", "", "", "7"};
  a.resize(24);
  a[22] = "5", a[23] = "2,5";
  Valori b = {"B"};
  b.resize(24);
  b[22] = "-2", b[23] = "1";
  Valori c = {"C"};
  c.resize(24);
  c[22] = "0";
  Carica({a, b, c});
  OpzioniInventario o = Anno2025();
  o.Anno = 2026;
  o.Negative = false;
  ASSERT_TRUE(RiportaSaldiMagazzino(o));
  for (bool quantita : {false, true}) {
    const std::vector<RecMovMag> v = Movimenti(2026, quantita);
    ASSERT_EQ(v.size(), 1u) << "zero never, negative only when asked";
    const RecMovMag& m = v[0];
    EXPECT_EQ(m.TipoMov, MovCaricoManuale);
    EXPECT_EQ(m.Giorno * 100 + m.Mese, 101);
    EXPECT_EQ(m.Anno, 2026);
    EXPECT_DOUBLE_EQ(m.Qta, 5);
    EXPECT_DOUBLE_EQ(m.Importo, 0);
    EXPECT_DOUBLE_EQ(m.Costo, quantita ? 5 : 2.5);
    EXPECT_EQ(m.CodArt, "A");
    EXPECT_EQ(m.DescrArt, "Viti");
    EXPECT_EQ(m.UnMis, "pz");
    EXPECT_EQ(m.Nominativo, "da inventario");
    EXPECT_EQ(m.NumDoc, "DA_INV");
    EXPECT_EQ(m.CodProd0 * 1000 + m.CodProd1 * 100 + m.CodProd2 * 10 + m.CodProd3, 3124);
  }
  // The cost from "Costo Ultimo", the negative one too, every warehouse on its own.
  CancellaPnotaMag(2026, false);
  o.Media = 2;
  o.Negative = true;
  ASSERT_TRUE(RiportaSaldiFile(o, false));
  std::vector<RecMovMag> v = Movimenti(2026, false);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_DOUBLE_EQ(v[0].Costo, 7);
  EXPECT_DOUBLE_EQ(v[1].Qta, -2);
  CancellaPnotaMag(2026, false);
  ArchArticoli->DAT.NumMagazzini = 2;
  std::string testo;
  LeggiTestoElemento(ArchArticoli, ArchArticoli->PE, testo);
  const int q = TrovaCampoDef(ArchArticoli, 22);
  // The stock all in the two warehouses: nothing moved by lines naming none.
  ScriviCampo(ArchArticoli, testo, "7", q);
  ScriviCampo(ArchArticoli, testo, "3", q + 1);
  ScriviCampo(ArchArticoli, testo, "4", q + 2);
  CambiaTestoElemento(ArchArticoli, ArchArticoli->PE, testo);
  o.Quantita = 3;
  ASSERT_TRUE(RiportaSaldiFile(o, false));
  v = Movimenti(2026, false);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].CodProd3 * 10 + v[1].CodProd3, 12);
  EXPECT_DOUBLE_EQ(v[0].Qta + v[1].Qta * 10, 43);
}

TEST_F(PnMInvTest, AYearAlreadyCarriedAsksAndNoWritesNothing) {
  Valori a = {"A"};
  a.resize(24);
  a[22] = "5";
  Carica({a});
  ParametriMulti.AnniSaldiRiportati = "2024|2026|";
  ASSERT_TRUE(SalvaParametriMulti());
  OpzioniInventario o = Anno2025();
  o.Anno = 2026;
  o.Interattivo = true;
  qortest::Rispondi(false);
  EXPECT_FALSE(RiportaSaldiMagazzino(o));
  EXPECT_EQ(qortest::Domande().back(), "Attenzione Saldi già riportati. Confermi Riporto Saldi Magazzino");
  EXPECT_TRUE(Movimenti(2026, false).empty());
  EXPECT_TRUE(Movimenti(2026, true).empty());
  // A year not listed goes on the list before anything is written, and stays after the carry.
  o.Anno = 2025;
  ASSERT_TRUE(RiportaSaldiMagazzino(o));
  CaricaParametriMulti();
  EXPECT_EQ(ParametriMulti.AnniSaldiRiportati, "2024|2026|2025|");
  EXPECT_EQ(Movimenti(2025, false).size(), 1u);
  EXPECT_EQ(Movimenti(2025, true).size(), 1u);
  const std::vector<std::string> log = qortest::ReadLines(dati + kLogSaldiMagazzino);
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.back().find("Riporto i Saldi: anno 2025 utilizzando \"Qta Inventario\" \"Costo Medio Inventario\" dei"),
            std::string::npos)
      << log.back();
}

// A carry that stops before writing takes its year off the list again, so the next attempt does
// not warn of balances that were never carried.
TEST_F(PnMInvTest, AFailedCarryDoesNotLeaveItsYearListed) {
  Valori a = {"A"};
  a.resize(24);
  a[22] = "5";
  Carica({a});
  ParametriMulti.AnniSaldiRiportati = "2024|";
  ASSERT_TRUE(SalvaParametriMulti());
  OpzioniInventario o = Anno2025();
  o.Interattivo = true;
  const int costo = ArchArticoli->DAT.CorrCampiDef[41];
  ArchArticoli->DAT.CorrCampiDef[41] = 0;
  EXPECT_FALSE(RiportaSaldiMagazzino(o));
  EXPECT_EQ(Ultima(), "Campo anagrafica articoli \"Costo\" non definito");
  CaricaParametriMulti();
  EXPECT_EQ(ParametriMulti.AnniSaldiRiportati, "2024|");
  // The journal cannot be opened: a folder stands where the file goes.
  ArchArticoli->DAT.CorrCampiDef[41] = costo;
  ASSERT_TRUE(CreateDir(PercorsoPnotaMag(2025, false)));
  EXPECT_FALSE(RiportaSaldiMagazzino(o));
  EXPECT_EQ(Ultima(), "Non si riesce ad accedere all’archivio di prima nota");
  CaricaParametriMulti();
  EXPECT_EQ(ParametriMulti.AnniSaldiRiportati, "2024|");
  EXPECT_FALSE(FileExists(PercorsoPnotaMag(2025, true))) << "the current-quantity file is not carried either";
  // Now it goes through, with no question.
  ASSERT_EQ(rmdir(PercorsoPnotaMag(2025, false).c_str()), 0);
  ASSERT_TRUE(RiportaSaldiMagazzino(o));
  EXPECT_EQ(Movimenti(2025, false).size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// Stores as they fail

// Many items carried by a child that is killed halfway, at a different moment each round: the
// journal is its old self or has every balance, never part of them or part of a record.
TEST_F(PnMInvTest, ACarryKilledHalfwayLeavesTheJournalWholeOrUntouched) {
  std::vector<Valori> elementi;
  for (int i = 1; i <= 3000; ++i) {
    Valori v = {"A" + std::to_string(i)};
    v.resize(24);
    v[22] = std::to_string(i);
    elementi.push_back(v);
  }
  Carica(elementi);
  Mov(MovCaricoDifferito, 1, 1, 2025, "A1", 1, 0, 1);
  const std::string percorso = PercorsoPnotaMag(2025, false);
  const std::string prima = qortest::ReadFileBytes(percorso);
  int interi = 0, intatti = 0;
  for (int giro = 0; giro < 12; ++giro) {
    qortest::WriteFileBytes(percorso, prima);
    const pid_t pid = qortest::AvviaFiglio([] { return RiportaSaldiFile(Anno2025(), false) ? 0 : 1; });
    // The kill lands while the balances are written: once the copy beside the journal exists
    // (bounded polls), a little later each round.
    bool accanto = false;
    for (int i = 0; i < 200000 && !accanto; ++i) {
      for (const TFileInfo& f : ListFolder(dati, "PnotaMag.a25.~*"))
        if (!f.Name.empty()) accanto = true;
      if (!accanto) sched_yield();
    }
    for (int i = 0; i < (100 << giro); ++i) sched_yield();
    // The last round runs to its end.
    if (giro < 11) kill(pid, SIGKILL);
    const int esito = qortest::EsitoFiglio(pid);
    EXPECT_TRUE(esito == 0 || esito == 128 + SIGKILL) << esito;
    const std::string dopo = qortest::ReadFileBytes(percorso);
    ASSERT_EQ(dopo.size() % DIM_MOV_MAG, 0u);
    if (dopo == prima) {
      ++intatti;
      continue;
    }
    ASSERT_EQ(dopo.size(), prima.size() + 3000u * DIM_MOV_MAG);
    EXPECT_EQ(dopo.substr(0, prima.size()), prima);
    const std::vector<RecMovMag> v = Movimenti(2025, false);
    ASSERT_EQ(v.size(), 3001u);
    EXPECT_EQ(v.back().CodArt, "A3000");
    EXPECT_DOUBLE_EQ(v.back().Qta, 3000);
    ++interi;
  }
  EXPECT_EQ(interi + intatti, 12);
  EXPECT_GE(interi, 1) << "the round left to finish";
}

// The balances of a carry go in as one change, onto whatever the file holds: nothing, an initial
// record cut short, or a movement cut short (dropped, and the user told).
TEST_F(PnMInvTest, ManyMovementsAppendedAtOnceOntoAWholeOrCutFile) {
  const std::string percorso = PercorsoPnotaMag(2025, false);
  std::string intero(DIM_MOV_MAG * 2, '\0');
  {
    TRecBuf b(DIM_MOV_MAG);
    RecMovMag m;
    ScriviMovimentoRecord(m, b);
    intero.replace(0, DIM_MOV_MAG, b.Bytes());
    m.NumRec = 1, m.CodArt = "X", m.Qta = 1, m.Anno = 2025;
    ScriviMovimentoRecord(m, b);
    intero.replace(DIM_MOV_MAG, DIM_MOV_MAG, b.Bytes());
  }
  const struct {
    const char* caso;
    std::string prima;
    size_t movimenti;  // before the new ones
    bool avviso;
  } casi[] = {
      {"empty", "", 0, false},
      {"initial record cut", intero.substr(0, 100), 0, false},
      {"whole", intero, 1, false},
      {"movement cut", intero + std::string(40, 'x'), 1, true},
  };
  for (const auto& c : casi) {
    qortest::WriteFileBytes(percorso, c.prima);
    ASSERT_TRUE(ApriPnotaMag(2025, false, false)) << c.caso;
    std::vector<RecMovMag> v(3);
    for (size_t i = 0; i < v.size(); ++i) v[i].CodArt = "N" + std::to_string(i), v[i].Anno = 2025;
    ASSERT_TRUE(AccodaMovimentiMag(v)) << c.caso;
    EXPECT_EQ(v[0].NumRec, static_cast<int32_t>(c.movimenti + 1)) << c.caso;
    EXPECT_EQ(ContaRecordPnotaMag(), static_cast<int32_t>(c.movimenti + 4)) << "the reopened file: " << c.caso;
    const size_t domande = qortest::Domande().size();
    ChiudiPnot(2025);
    EXPECT_EQ(qortest::Domande().size(), domande + (c.avviso ? 1 : 0)) << c.caso;
    const std::vector<RecMovMag> letti = Movimenti(2025, false);
    ASSERT_EQ(letti.size(), c.movimenti + 3) << c.caso;
    EXPECT_EQ(letti.back().CodArt, "N2");
    EXPECT_EQ(letti.back().Stato, 'N');
    EXPECT_EQ(qortest::ReadFileBytes(percorso).size(), (c.movimenti + 4) * DIM_MOV_MAG) << c.caso;
  }
}

// The recalculation killed while it writes the items: every item holds its old quantity or its
// new one, and the archive reads back whole.
TEST_F(PnMInvTest, ARecalculationKilledHalfwayLeavesEveryItemOldOrNew) {
  std::vector<Valori> elementi;
  for (int i = 1; i <= 3000; ++i) {
    Valori v = {"A" + std::to_string(i)};
    v.resize(24);
    v[9] = "-1";
    elementi.push_back(v);
  }
  Carica(elementi);
  {
    ASSERT_TRUE(ApriPnotaMag(2025, false, true));
    std::vector<RecMovMag> v;
    for (int i = 1; i <= 3000; ++i) {
      RecMovMag m;
      m.TipoMov = MovModArticolo;
      m.Giorno = 1, m.Mese = 2, m.Anno = 2025;
      m.CodArt = "A" + std::to_string(i);
      m.Qta = i;
      v.push_back(m);
    }
    ASSERT_TRUE(AccodaMovimentiMag(v));
    ChiudiPnot(2025);
  }
  const std::string percorso = dati + "ARTICOLI.A1R";
  const std::string prima = qortest::ReadFileBytes(percorso);
  for (int giro = 0; giro < 8; ++giro) {
    qortest::WriteFileBytes(percorso, prima);
    const pid_t pid = qortest::AvviaFiglio([] {
      OpzioniInventario o = Anno2025();
      o.Quantita = 1;
      return RicalcolaQtaDaMovimenti(o, false) ? 0 : 1;
    });
    for (int i = 0; i < giro * 2000; ++i) sched_yield();
    kill(pid, SIGKILL);
    const int esito = qortest::EsitoFiglio(pid);
    EXPECT_TRUE(esito == 0 || esito == 128 + SIGKILL) << esito;
    ASSERT_EQ(qortest::ReadFileBytes(percorso).size(), prima.size());
    delete ArchArticoli;
    ArchArticoli = Articoli().Carica();
    ImpostaValidoGrdSel(ArchArticoli->PE, true);
    ArchArticoli->PElemtr = ArchArticoli->PE;
    int nuovi = 0;
    std::string q, c;
    for (ELEM* e = ArchArticoli->PE; e; e = e->Psucc) {
      LeggiCampoDefElemento(ArchArticoli, e, 1, c);
      LeggiCampoDefElemento(ArchArticoli, e, 22, q);
      const std::string v = TogliSpazi(q);
      if (v == "-1") continue;
      EXPECT_DOUBLE_EQ(LeggiNumeroOZero(v, 14), std::stod(TogliSpazi(c).substr(1))) << "item " << c;
      ++nuovi;
    }
    EXPECT_EQ(ContaElementi(ArchArticoli->PE), 3000);
    if (esito == 0) EXPECT_EQ(nuovi, 3000);
  }
}

// A disk that fills up while the balances go in: the file as it was, an error, the year free.
TEST_F(PnMInvTest, AFullDiskLeavesTheFileAsItWasAndTheYearUnlisted) {
  std::vector<Valori> elementi;
  for (int i = 1; i <= 50; ++i) {
    Valori v = {"A" + std::to_string(i)};
    v.resize(24);
    v[22] = "1";
    elementi.push_back(v);
  }
  Carica(elementi);
  Mov(MovCaricoDifferito, 1, 1, 2025, "A1", 1, 0, 1);
  const std::string percorso = PercorsoPnotaMag(2025, false);
  const std::string prima = qortest::ReadFileBytes(percorso);
  const int esito = qortest::EsitoInFiglio([&] {
    // Room for the copy of the journal and a few balances, not for all fifty.
    qortest::LimitaDimensioneFile(static_cast<int64_t>(prima.size()) + 10 * DIM_MOV_MAG);
    OpzioniInventario o = Anno2025();
    o.Interattivo = true;
    const bool fatto = RiportaSaldiFile(o, false);
    CaricaParametriMulti();
    const std::string detto = qortest::Domande().empty() ? "" : qortest::Domande().back();
    if (detto.find("Saldi non riportati") == std::string::npos || detto.find("Errore IO 101") == std::string::npos)
      return 3;
    return fatto ? 1 : ParametriMulti.AnniSaldiRiportati.empty() ? 0 : 2;
  });
  EXPECT_EQ(esito, 0) << "1: reported as done; 2: the year stayed listed; 3: the user was not told";
  EXPECT_EQ(qortest::ReadFileBytes(percorso), prima);
  CaricaParametriMulti();
  EXPECT_EQ(ParametriMulti.AnniSaldiRiportati, "");
}

// ---------------------------------------------------------------------------------------------
// The windows

TEST_F(PnMInvTest, TheWindowsRunWithTheirOptionsAndCaptions) {
  Carica({{"A"}, {"B"}});
  Mov(MovCaricoDifferito, 1, 2, 2025, "A", 10, 0, 2);
  Mov(MovCaricoDifferito, 1, 2, 2025, "A", 10, 0, 2, 0, true);
  ParametriSys.RicercaArticoliMagOk = false;
  // The calculation into "Quantità Attuale": the question with its lines, then the run.
  qortest::Script<TFormPnMInv>([](TFormPnMInv& f) {
    EXPECT_EQ(f.Caption, "Calcola quantità e costo medio");
    EXPECT_EQ(f.Label1.Caption, "Calcola la quantità e il costo medio dei 2 articoli ricercati");
    EXPECT_EQ(f.RadioGroup1.Items.Count(), 3) << "one warehouse: no per-warehouse items";
    EXPECT_EQ(f.RadioGroup1.Items[1], "Quantità Attuale");
    EXPECT_FALSE(f.CheckBox6.Visible);
    // The date mode: the date set to the end of the year, the year's help note page 13.
    f.SpinEdit1.Value = 2024;
    f.CheckBox2.Checked = false;
    EXPECT_TRUE(f.DateTimePicker1.Visible);
    EXPECT_EQ(f.DateTimePicker1.Date(), EncodeDate(2024, 12, 31));
    EXPECT_EQ(f.DateTimePicker1.Tag, 13);
    f.CheckBox2.Checked = true;
    f.SpinEdit1.Value = 2025;
    f.CheckBox_mod.Checked = true;
    f.RadioGroup1.ItemIndex = 1;
    f.BitBtn1.Click();
  });
  qortest::Rispondi(true);
  EXPECT_TRUE(ApriInventarioMagazzino(0, 0, 0, 0));
  const std::vector<std::string> d = qortest::Domande();
  ASSERT_GE(d.size(), 2u);
  EXPECT_EQ(d[d.size() - 2].substr(0, 56), "Attenzione. Confermi ricalcolo della Quantità Attuale?\nN");
  EXPECT_EQ(Numero("A", 22), 10);
  // The carry face.
  qortest::Script<TFormPnMInv>([](TFormPnMInv& f) {
    EXPECT_EQ(f.Caption, "Riporta i Saldi del Magazzino");
    EXPECT_EQ(f.BitBtn1.Caption, "Riporta");
    EXPECT_EQ(f.RadioGroup1.Tag, 102) << "the carry's help notes";
    EXPECT_TRUE(f.CheckBox6.Visible);
    EXPECT_FALSE(f.CheckBox1.Visible);
    f.BitBtn2.Click();
  });
  EXPECT_FALSE(ApriInventarioMagazzino(1, 0, 0, 0));
  // The recalculation window: its own question.
  qortest::Script<TFormPnMqIv>([](TFormPnMqIv& f) {
    EXPECT_EQ(f.Caption, "Calcola quantità");
    EXPECT_EQ(f.RadioGroup1.ItemIndex, 1);
    f.BitBtn1.Click();
  });
  qortest::Rispondi(true);
  EXPECT_TRUE(CalcolaQtaAttuale(0, 0));
  EXPECT_NE(std::find(qortest::Domande().begin(), qortest::Domande().end(),
                      "Attenzione. Confermi il ricalcolo della Quantità Attuale?"),
            qortest::Domande().end());
  // The date dialog: cancelled, or a date of the user's.
  int g = 0, m = 0, y = 0;
  qortest::Script<TFormRialMag>([](TFormRialMag& f) { f.Button_Annulla.Click(); });
  EXPECT_FALSE(ChiediDataRiallineamento(g, m, y));
  qortest::Script<TFormRialMag>([](TFormRialMag& f) {
    EXPECT_FALSE(f.DateTimePicker1.Enabled);
    f.CheckBox1.Checked = true;
    EXPECT_TRUE(f.DateTimePicker1.Enabled);
    f.DateTimePicker1.Pick(EncodeDate(2025, 6, 30));
    f.Button_Avvia.Click();
  });
  EXPECT_TRUE(ChiediDataRiallineamento(g, m, y));
  EXPECT_EQ(g * 1000000 + m * 10000 + y, 30062025);
}

}  // namespace
}  // namespace qoPnMInv_test
