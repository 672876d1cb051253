// Items and prices of the detail window's lines over a small items archive: the price and the
// discount each price list and discount mode give, quantity discounts, personal lists,
// promotions, the look-up of typed codes, insertion into the grid, items created from rows and
// the rows refreshed from the items.
#include "documents/qoPrezziRiga.h"
#include "masterdata/qoListScForm.h"

#include <gtest/gtest.h>

#include "archive/qoArcCar.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcStr.h"
#include "archive/qoArcVal.h"
#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltVendite.h"
#include "archive/qoServAnag.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"
#include "archive/qoglLiPe.h"
#include "archive/qoglTot.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoNonDisp.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoDatPwo.h"
#include "common/qolibTxt.h"
#include "documents/qoFattm1.h"
#include "documents/qofattm3.h"
#include "documents/qofattm3Altri.h"
#include "documents/qofattm3Form.h"
#include "documents/qopAggDetForm.h"
#include "masterdata/qoinseri.h"
#include "masterdata/qoinseriForm.h"
#include "masterdata/qoRicer.h"
#include "masterdata/qoRicerForm.h"
#include "platform/os/Clock.h"
#include "platform/ui/Forms.h"
#include "support/ArchivioProva.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

using qortest::Rispondi;

namespace qoPrezziRiga_test {

// Physical fields of the test items archive and the predefined number each plays.
qortest::ArchivioProva ArticoliPR(int larghezzaIva = 5) {
  return qortest::ArchivioProva(
      "ARTICOLI", AArticoli78,
      {{"Codice Articolo", 10, 1},  {"Codice a Barre", 13, 2},     {"Descrizione", 30, 3},
       {"Descrizione 2", 30, 0},    {"Unità di Misura", 2, 4},     {"IVA", larghezzaIva, 5},
       {"Prezzo 1", 10, 6},         {"Prezzo 2", 10, 7},           {"Prezzo 3", 10, 8},
       {"Prezzo 4", 10, 9},         {"Prezzo 5", 10, 10},          {"Sconti sulle Vendite", 15, 11},
       {"Costo Ultimo", 10, 28},    {"Pezzi x Confezione", 15, 42}, {"Sconti sugli Acquisti", 15, 61},
       {"Q.tà di default", 10, 62}, {"Fattore di Conversione", 10, 69}, {"In promozione dal al", 21, 70},
       {"Ricarico %", 6, 15}});
}

using Valori = std::vector<std::string>;  // one per field of ArticoliPR, missing ones blank

//                  code   barcode          descr             descr2        um    iva   p1       p2       p3       p4       p5      sconti      costo   pezzi     sc.acq  qta   fatt  promo
const Valori kA = {"A1", "8001234567895", "Bulloni M6",       "",           "PZ", "22", "10,00", "20,00", "30,00", "40,00", "5,00", "10+5",     "8,00", "",       "3+2",  "",   "2",  "01/05/2026 31/05/2026"};
const Valori kB = {"B2", "",              "Viti a fasce",     "",           "KG", "10", "10,00", "20,00", "30,00", "40,00", "50,00", "10 -2 5", "4,00", "",       "",     "",   "",   ""};
const Valori kC = {"C3", "",              "Rondelle",         "in acciaio", "PZ", "",   "1,00",  "",      "",      "",      "",     "",         "0,50", "12",     "",     "6",  "",   ""};
const Valori kD = {"D4", "",              "Dadi a scaglioni", "",           "PZ", "4",  "2,00",  "",      "",      "",      "",     "5 10 15",  "",     "10 20 50", "",   "",   "",   ""};

class PrezziRigaTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    SetClock(EncodeDate(2026, 5, 4) + EncodeTime(9, 0, 0, 0));
    AggiornaDataOggi();
    auto archivio = ArticoliPR();
    for (const Valori* v : {&kA, &kB, &kC, &kD}) archivio.Elemento(*v);
    ASSERT_TRUE(archivio.Scrivi());
    ArchArticoli = Carica();
    DocAttivo.TipoDocAttivo = 1;
    DocAttivo.AnnoLavoro = 2026;
    CreaFinestraDettaglio();
    AzzeraStatoDettaglio();
    StatoTestata.DocumentoModificabile = true;
    G().RowCount = 40;
    TestataDoc.Listino = 1;
    ParametriDocumento.TipoScontoDettaglio = 2;
    F().CheckBoxIva.Checked = true;
    F().IvaDestinatario = 0;
  }
  void TearDown() override {
    delete ArchPersonale;
    ArchPersonale = nullptr;
    LiberaFinestraDettaglio();
    LiberaFinestraRicerca();
    // The element window opened by an item creation outlives the backend otherwise.
    LiberaFinestraElemento();
    LiberaFinestraAttesa();
    ArchiviTest::TearDown();
  }
  static RecArchivio* Carica() {
    RecArchivio* a = ArticoliPR().Carica();
    a->DAT.NumCodFornit = 1;
    a->DAT.NumDescrDoc = 1;
    return a;
  }
  static TFormMfat3& F() { return *FinestraDettaglio(); }
  static TStringGrid& G() { return F().JvSg; }
  static std::string C(int c, int r) { return static_cast<const TStringGrid&>(G()).Cells(c, r); }
  static ELEM* Elem(const std::string& codice) {
    for (ELEM* e = ArchArticoli->PE; e; e = e->Psucc)
      if (TogliSpazi(e->STR_ELEM.s.substr(0, 10)) == codice) return e;
    return nullptr;
  }
  // The user types in a cell and presses Enter.
  static void Digita(int c, int r, const std::string& testo) {
    G().Row = r;
    G().Col = c;
    G().Cells(c, r) = testo;
    uint16_t invio = VK_RETURN;
    F().JvSgKeyDown(&G(), invio, TShiftState{});
  }
  static std::vector<std::string> Mostrati() {
    std::vector<std::string> v;
    for (auto& s : ModalDriver::Shown()) v.push_back(s.Text);
    return v;
  }
};

std::string Costo(double v) { return FormattaNumero(ParametriSys.FormatoCosti, false, v); }

TEST_F(PrezziRigaTest, PriceAndDiscountByListModeAndSide) {
  const struct {
    const char* codice;
    int tipoDoc, listino, modo;
    bool conversione, sommaSconti;
    std::string prezzo, sconto;
  } casi[] = {
      {"A1", 1, 1, 2, false, false, "10,00", "10+5"},    // item discount of sales
      {"A1", 5, 1, 2, false, false, "10,00", "3+2"},     // ... of purchases
      {"A1", 1, 2, 0, false, false, "20,00", ""},        // list 2, no discount
      {"A1", 1, 5, 0, false, false, "5,00", ""},
      {"A1", 1, 6, 2, false, false, "", "10+5"},         // "Nessuno"
      {"A1", 5, 7, 0, false, false, "8,00", ""},         // last cost
      {"A1", 5, 7, 0, true, false, Costo(16), ""},        // times the conversion factor for purchases
      {"A1", 1, 7, 0, true, false, "8,00", ""},          // never for sales
      {"C3", 5, 7, 0, true, false, "0,50", ""},          // no factor: the cost
      {"A1", 1, 1, 1, false, false, "10,00", "10+5+2"},  // header discounts
      {"A1", 1, 1, 1, false, true, "10,00", ""},         // ... blank when they add to the lines'
      {"B2", 1, 2, 3, false, false, "20,00", ""},        // band -2 selects "Prezzo 2"
      {"B2", 1, 1, 3, false, false, "10,00", "10"},      // bands price from list 1
      {"B2", 1, 3, 3, false, false, "10,00", "5"},
      {"B2", 1, 9, 3, false, false, "10,00", "5"},       // past the last band: the last
      {"B2", 1, 0, 4, false, false, "10,00", ""},        // an unknown list: "Prezzo 1"
  };
  TestataDoc.Sconto1 = 10, TestataDoc.Sconto2 = 5, TestataDoc.Sconto3 = 2;
  for (const auto& c : casi) {
    SCOPED_TRACE(std::string(c.codice) + " list " + std::to_string(c.listino) + " mode " + std::to_string(c.modo));
    DocAttivo.TipoDocAttivo = c.tipoDoc;
    TestataDoc.Listino = static_cast<uint32_t>(c.listino);
    ParametriDocumento.TipoScontoDettaglio = c.modo;
    StatoPrezziRiga.ConversioneCosti = c.conversione;
    ParametriSys.SommaScontiTestataOk = c.sommaSconti;
    ArchArticoli->PElemtr = Elem(c.codice);
    EXPECT_EQ(PrezzoRiga(c.codice, 1, true, true), c.prezzo);
    EXPECT_EQ(ScontoRiga(c.codice), c.sconto);
  }
}

TEST_F(PrezziRigaTest, FixedGroupsAndQuantityStepsGiveTheDiscount) {
  ParametriDocumento.ScontoGruppo1 = 1, ParametriDocumento.ScontoGruppo2 = 2;
  ParametriDocumento.ScontoGruppo3 = 3, ParametriDocumento.ScontoGruppo4 = 4;
  ParametriDocumento.TipoScontoDettaglio = 5;
  const struct {
    int gruppi;
    double q;
    int gruppo;
  } fisse[] = {{2, 4, 1}, {2, 5, 2}, {2, 12, 3}, {2, 13, 4},  // four groups, 12 pieces
               {1, 6, 1}, {1, 7, 2}, {1, 12, 2}, {1, 13, 3},  // three
               {0, 12, 1}, {0, 13, 2}};                       // two
  for (const auto& c : fisse) {
    ParametriDocumento.GruppiSconto = c.gruppi;
    std::string s;
    ASSERT_TRUE(ScontoQuantita(Elem("C3"), c.q, s));
    EXPECT_EQ(s, FormattaNumero(OpzioniComuni.FormatoPercentuali, true, c.gruppo)) << c.gruppi << " " << c.q;
  }
  std::string s = "x";
  EXPECT_FALSE(ScontoQuantita(Elem("A1"), 5, s)) << "no pieces per pack: nothing";
  ParametriDocumento.TipoScontoDettaglio = 4;
  const struct {
    double q;
    const char* sconto;
  } scaglioni[] = {{5, ""}, {10, ""}, {11, "5"}, {30, "10"}, {100, "15"}};
  for (const auto& c : scaglioni) {
    ASSERT_TRUE(ScontoQuantita(Elem("D4"), c.q, s));
    EXPECT_EQ(s, c.sconto) << c.q;
  }
  // Typing the quantity of a row rewrites its discount and amount.
  ParametriDocumento.TipoScontoDettaglio = 5;
  ParametriDocumento.GruppiSconto = 2;
  Digita(colCodice, 1, "C3");
  Digita(colQuantita, 1, "13");
  EXPECT_EQ(LeggiNumeroOZero(C(colSconto, 1), 14), 4);
  EXPECT_EQ(LeggiNumeroOZero(C(colImporto, 1), 12), 12.48);
}

TEST_F(PrezziRigaTest, PersonalListProposesLastPriceAndDiscount) {
  RigaListinoPers* p = AggiungiRigaListinoPers();
  p->Dati.Codice = "A1";
  p->Dati.Prezzo = 7.5;
  p->Dati.Sconto1 = 3;
  ListiniPers.Cliente = TestataDoc.CodiceDestinatario;  // the document's client's list
  ArchArticoli->PElemtr = Elem("A1");
  const struct {
    int gestione;
    double pezzi;
    const char *prezzo, *sconto;
  } casi[] = {{0, -1, "10,00", "10+5"}, {1, -1, "10,00", "10+5"}, {2, -1, "7,50", "10+5"},
              {3, -1, "10,00", "3"},    {4, -1, "7,50", "3"},      {4, 12, "10,00", "10+5"}};
  for (const auto& c : casi) {
    ParametriDocumento.GestisciListiniPers = c.gestione;
    StatoPrezziRiga.PezziConfezione = c.pezzi;
    EXPECT_EQ(LeggiNumeroOZero(PrezzoRiga("A1", 1, true, false), 12), LeggiNumeroOZero(c.prezzo, 12)) << c.gestione;
    EXPECT_EQ(TogliSpazi(ScontoRiga("A1")), c.sconto) << c.gestione;
  }
  ParametriDocumento.GestisciListiniPers = 2;
  StatoPrezziRiga.PezziConfezione = -1;
  EXPECT_EQ(PrezzoRiga("A1", 1, false, false), "10,00") << "without the personal list asked";
  EXPECT_EQ((ArchArticoli->PElemtr = Elem("B2"), PrezzoRiga("B2", 1, true, false)), "10,00") << "absent: the list price";
}

// A line's personal price comes from the document's own client's list only: another client's list
// left loaded (by the personal-list window, by an earlier document) is never offered.
TEST_F(PrezziRigaTest, AnotherClientsPersonalListIsNeverOffered) {
  ParametriDocumento.GestisciListiniPers = 2;
  StatoPrezziRiga.PezziConfezione = -1;
  ArchArticoli->PElemtr = Elem("A1");
  TestataDoc.CodiceDestinatario = 1;
  const struct {
    const char* caso;
    int32_t proprietario;  // whose list is loaded
    const char* codice;    // the item it holds
    double prezzo;         // its personal price
    const char* atteso;    // the line's price (list price of A1: 10,00)
  } casi[] = {
      {"client 1's list with A1", 1, "A1", 7, "7,00"},
      {"client 2's list left loaded", 2, "A1", 9, "10,00"},
      {"client 1's list without A1", 1, "B2", 8, "10,00"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.caso);
    LiberaListinoPers();
    RigaListinoPers* p = AggiungiRigaListinoPers();
    p->Dati.Codice = c.codice;
    p->Dati.Prezzo = c.prezzo;
    ListiniPers.Cliente = c.proprietario;
    EXPECT_EQ(PrezzoRiga("A1", 1, true, false), c.atteso);
  }
  LiberaListinoPers();
}

TEST_F(PrezziRigaTest, PromotionOnlyForSalesWhenLowerAndWithinItsDates) {
  ParametriSys.PromozioniOk = true;
  ArchArticoli->PElemtr = Elem("A1");
  const struct {
    int tipoDoc, listino;
    TDateTime oggi;
    bool promozioniOk;
    const char* prezzo;
  } casi[] = {
      {1, 1, EncodeDate(2026, 5, 4), true, "5,00"},    // "Prezzo 5" below "Prezzo 1"
      {5, 1, EncodeDate(2026, 5, 4), true, "10,00"},   // purchases: never
      {1, 1, EncodeDate(2026, 6, 1), true, "10,00"},   // after the last day
      {1, 1, EncodeDate(2026, 4, 30), true, "10,00"},  // before the first
      {1, 5, EncodeDate(2026, 5, 4), true, "5,00"},    // not lower: the list price (the same here)
      {1, 1, EncodeDate(2026, 5, 4), false, "10,00"},  // promotions off
  };
  for (const auto& c : casi) {
    DocAttivo.TipoDocAttivo = c.tipoDoc;
    TestataDoc.Listino = static_cast<uint32_t>(c.listino);
    ParametriSys.PromozioniOk = c.promozioniOk;
    SetClock(c.oggi);
    AggiornaDataOggi();
    EXPECT_EQ(PrezzoRiga("A1", 1, false, true), c.prezzo) << c.tipoDoc << " " << c.listino;
    EXPECT_EQ(StatoPrezzi.PromozioneApplicata, c.listino == 1 && std::string(c.prezzo) == "5,00");
  }
  // Inserted with a promotion, the line's discount stays blank.
  DocAttivo.TipoDocAttivo = 1, TestataDoc.Listino = 1, ParametriSys.PromozioniOk = true;
  SetClock(EncodeDate(2026, 5, 4));
  AggiornaDataOggi();
  Digita(colCodice, 1, "A1");
  EXPECT_EQ(C(colPrezzo, 1), "5,00");
  EXPECT_EQ(C(colSconto, 1), "");
}

TEST_F(PrezziRigaTest, TypedCodeFillsTheLineByCodeOrBarcode) {
  F().IvaDestinatario = 0;
  Digita(colCodice, 1, "a1");
  EXPECT_EQ(C(colCodice, 1), "A1");
  EXPECT_EQ(C(colDescrizione, 1), "Bulloni M6");
  EXPECT_EQ(LeggiNumeroOZero(C(colQuantita, 1), 14), 1) << "the kind's initial quantity";
  EXPECT_EQ(C(colPrezzo, 1), "10,00");
  EXPECT_EQ(C(colSconto, 1), "10+5");
  EXPECT_EQ(LeggiNumeroOZero(C(colIva, 1), 14), 22);
  EXPECT_EQ(C(colUnita, 1), "PZ");
  EXPECT_EQ(LeggiNumeroOZero(C(colImporto, 1), 12), 8.55);
  EXPECT_EQ(G().Col, colDescrizione) << "Enter after an inserted item goes to the description";
  EXPECT_TRUE(StatoTestata.DocumentoVariato);
  // The barcode finds the item too; the item's default quantity; upper-casing by option.
  F().CheckBoxMaiuscolo.Checked = true;
  Digita(colCodice, 2, "8001234567895");
  EXPECT_EQ(C(colCodice, 2), "A1");
  EXPECT_EQ(C(colDescrizione, 2), "BULLONI M6");
  Digita(colCodice, 3, "c3");
  EXPECT_EQ(LeggiNumeroOZero(C(colQuantita, 3), 14), 6);
  // A code typed over a described row is not looked up.
  G().Cells(colDescrizione, 4) = "Testo libero";
  Digita(colCodice, 4, "B2");
  EXPECT_EQ(C(colDescrizione, 4), "Testo libero");
  EXPECT_EQ(C(colPrezzo, 4), "");
}

TEST_F(PrezziRigaTest, VatOfInsertedLinesAndQuantityKeptOnReplacement) {
  const struct {
    bool iva;
    double destinatario;
    const char* codice;
    double attesa;  // -1: blank
  } casi[] = {{false, 4, "A1", -1}, {true, 4, "A1", 4}, {true, 0, "A1", 22}, {true, 0, "C3", -1}};
  int r = 1;
  for (const auto& c : casi) {
    F().CheckBoxIva.Checked = c.iva;
    F().IvaDestinatario = c.destinatario;
    G().Row = r;
    ArchArticoli->PElemtr = nullptr;
    for (ELEM* e = ArchArticoli->PE; e; e = e->Psucc) e->ValidoSel = TogliSpazi(e->STR_ELEM.s.substr(0, 10)) == c.codice;
    InserisciArticoliScelti(false);
    if (c.attesa < 0)
      EXPECT_EQ(TogliSpazi(C(colIva, r)), "") << r;
    else
      EXPECT_EQ(LeggiNumeroOZero(C(colIva, r), 14), c.attesa) << r;
    ++r;
  }
  // Replacing the item of a row keeps its quantity and discount unless the option says so.
  F().CheckBoxIva.Checked = true;
  G().Cells(colQuantita, 1) = "7";
  G().Cells(colSconto, 1) = "50";
  for (ELEM* e = ArchArticoli->PE; e; e = e->Psucc) e->ValidoSel = e == Elem("B2");
  G().Row = 1;
  InserisciArticoliScelti(false);
  EXPECT_EQ(C(colCodice, 1), "B2");
  EXPECT_EQ(C(colQuantita, 1), "7");
  EXPECT_EQ(C(colSconto, 1), "50");
  F().CheckBoxAggiornaQta.Checked = true;
  G().Row = 1;
  InserisciArticoliScelti(false);
  EXPECT_EQ(LeggiNumeroOZero(C(colQuantita, 1), 14), 1);
  EXPECT_EQ(C(colSconto, 1), "10 -2 5") << "the item's discount field";
}

TEST_F(PrezziRigaTest, SeveralDescriptionLinesFillTheFollowingBlankRows) {
  ArchArticoli->DAT.NumDescrDoc = 2;
  G().Cells(colDescrizione, 3) = "occupata";
  for (ELEM* e = ArchArticoli->PE; e; e = e->Psucc) e->ValidoSel = e == Elem("C3") || e == Elem("D4");
  G().Row = 1;
  InserisciArticoliScelti(false);
  EXPECT_EQ(C(colCodice, 1), "C3");
  EXPECT_EQ(C(colDescrizione, 2), "in acciaio");
  EXPECT_EQ(C(colCodice, 2), "");
  EXPECT_EQ(C(colCodice, 3), "D4") << "the next item follows the extra line";
  EXPECT_EQ(StatoPrezziRiga.CodiciInseriti, "C3|D4|");
  EXPECT_EQ(G().Row, 3);
}

TEST_F(PrezziRigaTest, BatchIsAskedAndCancellingStops) {
  ParametriDocumento.GestisciLotto = true;
  ParametriSys.ProduzioneDisattivaOk = false;
  for (ELEM* e = ArchArticoli->PE; e; e = e->Psucc) e->ValidoSel = e == Elem("A1");
  G().Row = 1;
  InserisciArticoliScelti(false);  // the batch window, not scripted, is cancelled
  ASSERT_EQ(ModalDriver::ShownOf("TFormLeggiNomeLink").size(), 1u);
  EXPECT_EQ(C(colCodice, 1), "") << "cancelling the batch inserts nothing";
}

TEST_F(PrezziRigaTest, UnknownCodeOpensANewItemPresetByOption) {
  const struct {
    bool riporta;
    const char* codice;
    int campo;  // predefined field preset, 0 none
  } casi[] = {{false, "ZZ9", 0}, {true, "ZZ9", 1}, {true, "4006381333931", 2}};
  for (const auto& c : casi) {
    F().CheckBoxInserisciNuovo.Checked = true;
    F().CheckBoxRiportaCodice.Checked = c.riporta;
    UltInser.InserVal3 = true;
    std::string campi, valori;
    bool successione = true;
    ModalDriver::Script("TFormInser", [&](TForm&) {
      campi = CampiPreimpostati.Campi;
      valori = CampiPreimpostati.Valori;
      successione = UltInser.InserVal3;
    });
    Digita(colCodice, 1, c.codice);
    EXPECT_EQ(ModalDriver::PendingScripts(), 0) << c.codice;
    EXPECT_FALSE(successione) << "no run of insertions for the call";
    EXPECT_TRUE(UltInser.InserVal3) << "restored after";
    if (c.campo == 0) {
      EXPECT_EQ(campi, "");
    } else {
      EXPECT_EQ(campi, std::to_string(c.campo) + "|");
      EXPECT_EQ(valori, std::string(c.codice) + "|");
    }
    G().Cells(colCodice, 1) = "";
  }
  // Without the option nothing opens.
  F().CheckBoxInserisciNuovo.Checked = false;
  Digita(colCodice, 1, "ZZ9");
  EXPECT_EQ(C(colDescrizione, 1), "");
}

TEST_F(PrezziRigaTest, ItemsCreatedFromRows) {
  G().Cells(colCodice, 1) = "A1";
  G().Cells(colDescrizione, 1) = "Bulloni";
  G().Cells(colCodice, 2) = "NUOVO1";
  G().Cells(colDescrizione, 2) = "Nuovo articolo";
  G().Cells(colPrezzo, 2) = "3,50";
  G().Cells(colIva, 2) = "22";
  // A known code asks first; "No" creates nothing.
  Rispondi(false);
  CreaDaRiga(1, true);
  ASSERT_FALSE(Mostrati().empty());
  EXPECT_EQ(Mostrati().back(), "Codice articolo \"A1\" esistente. Confermi creazione.");
  EXPECT_EQ(ArchArticoli->NUM_EL_ARCH, 4);
  // Every code known: nothing asked, nothing created.
  G().Cells(colCodice, 2) = "B2";
  const size_t prima = ModalDriver::Shown().size();
  CreaTuttiDaRighe(true, true);
  EXPECT_EQ(ModalDriver::Shown().size(), prima);
  EXPECT_EQ(C(colNumero, 2), "2");
  // One unknown: marked "New", the count asked.
  G().Cells(colCodice, 2) = "NUOVO1";
  Rispondi(false);
  CreaTuttiDaRighe(true, true);
  EXPECT_EQ(Mostrati().back(), "Confermi la creazione di 1 art.");
  EXPECT_EQ(C(colNumero, 2), "New");
  EXPECT_EQ(C(colNumero, 1), "1");
  // Confirmed: created silently with the row's data.
  Rispondi(true);
  CreaTuttiDaRighe(true, true);
  EXPECT_EQ(C(colNumero, 2), "2");
  EXPECT_TRUE(ArticoloEsistente("NUOVO1"));
  ArchArticoli->PElemtr = CercaArticolo("NUOVO1", 1);
  EXPECT_EQ(CampoArticolo(ArchArticoli->PElemtr, 3), "Nuovo articolo");
  EXPECT_EQ(CampoArticolo(ArchArticoli->PElemtr, 6), "3,50") << "price into the header's list";
}

// A VAT code typed into a line shows its thousands separator ("1 000"); the item made from the line
// stores the code's digits, or is not made, with the reason, when the archive's field (2 characters
// in archives made before, 4 in new ones) cannot hold them: a cut "1 00" would charge 100 %.
TEST_F(PrezziRigaTest, AnItemMadeFromALineKeepsItsVatCodeOrIsNotMade) {
  const struct {
    int larghezza;
    const char* digitato;
    const char* mostrato;  // the cell after Enter
    const char* memorizzato;  // the new item's "IVA"; nullptr: not made
  } casi[] = {
      {4, "1000", "1 000", "1000"}, {4, "200", "200", "200"}, {4, "22", "22", "22"}, {4, "2200", "2 200", "2200"},
      {2, "1000", "1 000", nullptr}, {2, "200", "200", nullptr}, {2, "22", "22", "22"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(std::to_string(c.larghezza) + " caratteri, " + c.digitato);
    delete ArchArticoli;
    auto archivio = ArticoliPR(c.larghezza);
    archivio.Elemento(kA);
    ASSERT_TRUE(archivio.Scrivi());
    ArchArticoli = Carica();
    for (int r = 1; r < G().RowCount; ++r)
      for (int k = 0; k < G().ColCount; ++k) G().Cells(k, r) = "";
    G().Cells(colCodice, 1) = "N1";
    G().Cells(colDescrizione, 1) = "Servizio esente";
    G().Cells(colPrezzo, 1) = "50,00";
    Digita(colIva, 1, c.digitato);
    EXPECT_EQ(C(colIva, 1), c.mostrato);
    ModalDriver::Reset();
    Rispondi(true);
    CreaTuttiDaRighe(true, true);
    EXPECT_EQ(ArticoloEsistente("N1"), c.memorizzato != nullptr);
    if (c.memorizzato) {
      EXPECT_EQ(CampoArticolo(CercaArticolo("N1", 1), 5), c.memorizzato);
      EXPECT_EQ(CampoArticolo(CercaArticolo("N1", 1), 6), "50,00");
    } else {
      EXPECT_EQ(ArchArticoli->NUM_EL_ARCH, 1);
      ASSERT_FALSE(Mostrati().empty());
      EXPECT_EQ(Mostrati().back(), "Errore: Articolo \"N1\" non creato: il valore \"" + std::string(c.digitato) + "\" (" +
                                       std::to_string(std::string(c.digitato).size()) +
                                       " caratteri) non entra nel campo \"IVA\", lungo 2 caratteri. Il campo si può "
                                       "allargare nella struttura dell'archivio (Archivi ... Lunghezza Campi).");
    }
  }
}

// Typing a row's quantity with price tables (10,00 from 1 piece, 9,00 from 10): a price the table
// gave is repriced; the client's personal price stays, as at the line's insertion; a price the user
// typed into the row stays, until "Aggiorna Prezzi x Quantità" (Ctrl+P) asks the table.
TEST_F(PrezziRigaTest, TypingTheQuantityKeepsThePersonalOrTypedPrice) {
  ParametriSys.TabellaPrezziQtaOk = true;
  ParametriSys.TabellaPrezziUnicaOk = true;
  ServiziPrezziRiga.ApriTabellaPrezzi = [](int32_t, double q, double& p) {
    p = q >= 10 ? 9 : 10;
    return true;
  };
  ParametriDocumento.TipoScontoDettaglio = 0;
  TestataDoc.CodiceDestinatario = 1;
  LiberaListinoPers();
  RigaListinoPers* personale = AggiungiRigaListinoPers();
  personale->Dati.Codice = "A1";
  personale->Dati.Prezzo = 7;
  ListiniPers.Cliente = 1;
  const struct {
    const char* caso;
    int gestione;             // personal lists: 0 none, 2 proposing the last price
    const char* digitato;     // price typed after the item, "" none
    const char* quantita;
    const char* prezzoPrima;  // after the item was inserted (and the price typed)
    const char* prezzo;       // after the quantity
    double importo;
  } casi[] = {
      {"prezzo della tabella", 0, "", "20", "10,00", "9,00", 180.00},
      {"prezzo digitato", 0, "7,50", "24", "7,50", "7,50", 180.00},
      {"prezzo personale", 2, "", "20", "7,00", "7,00", 140.00},
  };
  int r = 0;
  for (const auto& c : casi) {
    SCOPED_TRACE(c.caso);
    ++r;
    ParametriDocumento.GestisciListiniPers = c.gestione;
    Digita(colCodice, r, "A1");
    ASSERT_EQ(C(colDescrizione, r), "Bulloni M6");
    if (*c.digitato) Digita(colPrezzo, r, c.digitato);
    EXPECT_EQ(C(colPrezzo, r), c.prezzoPrima);
    Digita(colQuantita, r, c.quantita);
    EXPECT_EQ(C(colPrezzo, r), c.prezzo);
    EXPECT_DOUBLE_EQ(LeggiNumeroOZero(C(colImporto, r), 12), c.importo);
  }
  // Ctrl+P: every row from the table, without the personal list (24 and 20 pieces: 9,00).
  ParametriDocumento.GestisciListiniPers = 0;
  AggiornaPrezziQuantita();
  EXPECT_EQ(C(colPrezzo, 2), "9,00");
  EXPECT_DOUBLE_EQ(LeggiNumeroOZero(C(colImporto, 2), 12), 216.00);
  // The typed price is the table's business again: a later quantity reprices it.
  Digita(colQuantita, 2, "5");
  EXPECT_EQ(C(colPrezzo, 2), "10,00");
  EXPECT_DOUBLE_EQ(LeggiNumeroOZero(C(colImporto, 2), 12), 50.00);
  LiberaListinoPers();
}

TEST_F(PrezziRigaTest, CostColumnAndOtherArchiveReports) {
  AggiornaColonnaCosti();
  EXPECT_EQ(Mostrati().back(), "Nessun articolo aggiornato");
  G().Cells(colCodice, 1) = "A1";
  G().Cells(colCodice, 2) = "ZZ";
  G().Cells(colCodice, 3) = "B2";
  AggiornaColonnaCosti();
  EXPECT_EQ(Mostrati().back(), "Aggiornati: 2 Art.");
  EXPECT_EQ(C(colCosto, 3), ControllaAccessoCosti() ? Costo(4) : CifraTesto(Costo(4)));
  // The other archive: the codes inserted that the items archive also holds are reported.
  ArchPersonale = Carica();
  ApriRicerca = [](RecArchivio* a, const std::string&, bool, bool, bool, bool, bool, bool) {
    for (ELEM* e = a->PE; e; e = e->Psucc) e->ValidoSel = e == a->PE || e == a->PE->Psucc;
    a->PElemtr = a->PE;
    return true;
  };
  RecArchivio* articoli = ArchArticoli;
  G().Row = 5;
  RicercaArticoli(true, false);
  EXPECT_EQ(ArchArticoli, articoli) << "the items archive comes back";
  EXPECT_EQ(C(colCodice, 5), "A1");
  EXPECT_EQ(Mostrati().back(), "Attenzione. Codice Articolo duplicato: \"A1\"  \"B2\"  ");
}

TEST_F(PrezziRigaTest, LaterWindowsAreNotYetAvailable) {
  G().Cells(colCodice, 1) = "A1";
  for (void (*comando)() : {ScegliListinoDettaglio, DistintaRiga, RicercaSottoscortaDettaglio}) {
    comando();
    ASSERT_FALSE(Mostrati().empty());
    EXPECT_EQ(Mostrati().back(), kFunzioneNonDisponibile);
  }
  // No price table registered: the list price holds, with tables on.
  ParametriSys.TabellaPrezziQtaOk = true;
  ArchArticoli->PElemtr = Elem("A1");
  EXPECT_EQ(PrezzoListino(1, 100), "10,00");
  // A table's price wins for sales and is marked.
  ServiziPrezziRiga.ApriTabellaPrezzi = [](int32_t, double q, double& p) {
    p = q >= 10 ? 9 : 0;
    return q >= 10;
  };
  EXPECT_EQ(PrezzoListino(1, 100), "9,00");
  EXPECT_TRUE(StatoPrezziRiga.PrezzoDaTabella);
  EXPECT_EQ(PrezzoListino(1, 1), "10,00");
  EXPECT_FALSE(StatoPrezziRiga.PrezzoDaTabella);
  // The price-list choice updates the rows when asked.
  ServiziPrezziRiga.ScegliListino = [](bool proponi) {
    EXPECT_TRUE(proponi);
    TestataDoc.Listino = 2;
    return true;
  };
  ParametriSys.TabellaPrezziQtaOk = false;
  G().Cells(colQuantita, 1) = "2";
  ScegliListinoDettaglio();
  EXPECT_EQ(C(colPrezzo, 1), "20,00");
  EXPECT_EQ(LeggiNumeroOZero(C(colImporto, 1), 12), 40);
}

TEST_F(PrezziRigaTest, RegisteredPriceListChoiceSetsTheHeaderAndRepricesTheRows) {
  RegistraServiziPrezziRiga();
  G().Cells(colCodice, 1) = "A1";
  ArchArticoli->PElemtr = Elem("A1");
  G().Cells(colQuantita, 1) = "2";
  TestataDoc.Listino = 1;
  qortest::Script<TFormListSc>([](TFormListSc& w) {
    EXPECT_TRUE(w.CheckBox1.Visible) << "rows in use: updating them is offered";
    w.RadioButton2.Checked = true;
    w.CheckBox1.Checked = true;
    w.Button_Ok.Click();
  });
  ScegliListinoDettaglio();
  EXPECT_EQ(ModalDriver::PendingScripts(), 0);
  EXPECT_EQ(TestataDoc.Listino, 2u);
  EXPECT_EQ(C(colPrezzo, 1), "20,00");
  // Cancelled: the header's list stays.
  qortest::Script<TFormListSc>([](TFormListSc& f) { f.Button_Annulla.Click(); });
  ScegliListinoDettaglio();
  EXPECT_EQ(TestataDoc.Listino, 2u);
  // No table file for the item: no table price, the list price holds.
  ParametriSys.TabellaPrezziQtaOk = true;
  EXPECT_EQ(PrezzoListino(1, 100), "10,00");
  EXPECT_FALSE(StatoPrezziRiga.PrezzoDaTabella);
}

TEST_F(PrezziRigaTest, DescriptionSearchAndDoubleClickInsertTheChosenItem) {
  // Part of a description with a blank code: the search window, the item chosen fills the row.
  F().CheckBoxParteDescrizione.Checked = true;
  qortest::Script<TFormRicer>([](TFormRicer& r) {
    r.StringGrid1.SelectCell(2, 1);
    r.Button_Ok.Click();
  });
  Digita(colDescrizione, 1, "rondel");
  EXPECT_EQ(ModalDriver::PendingScripts(), 0);
  EXPECT_EQ(C(colCodice, 1), "C3");
  EXPECT_EQ(C(colDescrizione, 1), "Rondelle");
  EXPECT_EQ(LeggiNumeroOZero(C(colQuantita, 1), 14), 6) << "the typed search text is no existing line";
  // Nothing matches: no window, the text stays.
  Digita(colDescrizione, 2, "zzz");
  EXPECT_EQ(C(colDescrizione, 2), "zzz");
  EXPECT_EQ(C(colCodice, 2), "");
  // A double click on a row without code opens the item search; on a row with one nothing.
  int ricerche = 0;
  ApriRicerca = [&](RecArchivio* a, const std::string& titolo, bool, bool, bool, bool, bool, bool) {
    ++ricerche;
    EXPECT_EQ(titolo, "Articolo da inserire");
    for (ELEM* e = a->PE; e; e = e->Psucc) e->ValidoSel = e == Elem("D4");
    return true;
  };
  G().Row = 3;
  G().Col = colDescrizione;
  G().OnDblClick(&G());
  EXPECT_EQ(C(colCodice, 3), "D4");
  G().OnDblClick(&G());
  EXPECT_EQ(ricerche, 1);
}

}  // namespace qoPrezziRiga_test

namespace qoPrezziRiga_test {

// Files of codes and quantities carry no price: their rows take the client's personal terms, rows
// already there and files with prices keep theirs.
TEST_F(PrezziRigaTest, ImportedCodeRowsTakeThePersonalListTerms) {
  RigaListinoPers* p = AggiungiRigaListinoPers();
  p->Dati.Codice = "A1";
  p->Dati.Prezzo = 7.5;
  p->Dati.Sconto1 = 3;
  ListiniPers.Cliente = TestataDoc.CodiceDestinatario;  // the document's client's list
  ParametriDocumento.GestisciListiniPers = 4;
  const std::string file = dati + "righe.csv";
  const struct {
    int layout;
    const char* testo;
    const char *prezzoA1, *scontoA1;
  } casi[] = {{3, "A1;2\r\nB2;1\r\n", "7,50", "3"}, {4, "A1\r\nB2\r\n", "7,50", "3"},
              {2, "A1;2;9\r\nB2;1;9\r\n", "9,00", nullptr}};
  for (const auto& c : casi) {
    for (int r = 1; r < G().RowCount; ++r) G().SetRowCells(r, {});
    G().Cells(colCodice, 1) = "C3";
    G().Cells(colPrezzo, 1) = "99,00";
    qortest::WriteFileBytes(file, c.testo);
    UltDocumenti.ImpDatVal1 = file;
    UltDocumenti.ImpDatVal2 = false;
    UltDocumenti.ImpDatVal3 = c.layout;
    ASSERT_TRUE(ImportaDatiDettaglio()) << c.layout;
    EXPECT_EQ(C(colPrezzo, 1), "99,00") << "a row already there keeps its price";
    EXPECT_EQ(C(colCodice, 2), "A1");
    EXPECT_EQ(LeggiNumeroOZero(C(colPrezzo, 2), 12), LeggiNumeroOZero(c.prezzoA1, 12)) << c.layout;
    if (c.scontoA1) {
      EXPECT_EQ(TogliSpazi(C(colSconto, 2)), c.scontoA1) << c.layout;
    }
    if (c.layout != 2) {
      EXPECT_EQ(LeggiNumeroOZero(C(colPrezzo, 3), 12), 10) << "an item outside the list keeps the list price";
    }
  }
  // Without personal prices managed the imported code keeps the header's list price.
  ParametriDocumento.GestisciListiniPers = 0;
  for (int r = 1; r < G().RowCount; ++r) G().SetRowCells(r, {});
  qortest::WriteFileBytes(file, "A1;2\r\n");
  UltDocumenti.ImpDatVal3 = 3;
  ASSERT_TRUE(ImportaDatiDettaglio());
  EXPECT_EQ(LeggiNumeroOZero(C(colPrezzo, 1), 12), 10);
}

// The line's bill of materials hands back its cost: the line's cost and its price (cost plus the
// item's markup) each follow their own option of the bill window.
TEST_F(PrezziRigaTest, BillOfMaterialsCostAndPriceFollowTheirOwnOptions) {
  ScriviCampoElemento(ArchArticoli, Elem("A1"), 15, "50");
  struct Caso {
    bool usaCosto, usaPrezzo;
    double costo;
    const char* colonnaCosto;
    const char* prezzo;
  };
  const Caso casi[] = {
      {true, true, 20, "20", "30,00"},
      {true, false, 20, "20", "10,00"},
      {false, true, 20, "8", "30,00"},
      {false, false, 20, "8", "10,00"},
  };
  for (const Caso& c : casi) {
    G().Cells(colCodice, 1) = "A1";
    G().Cells(colQuantita, 1) = "2";
    G().Cells(colPrezzo, 1) = "10,00";
    G().Cells(colCosto, 1) = Costo(8);
    G().Cells(colDistinta, 1) = "";
    G().Row = 1;
    ServiziPrezziRiga.ModificaDistintaRiga = [&c](int riga, int32_t& riferimento, double& costo, bool& usaCosto,
                                                  bool& usaPrezzo) {
      EXPECT_EQ(riga, 1);
      EXPECT_EQ(riferimento, 99999999);
      riferimento = 5;
      costo = c.costo;
      usaCosto = c.usaCosto;
      usaPrezzo = c.usaPrezzo;
      return true;
    };
    DistintaRiga();
    const std::string atteso = Costo(std::stod(c.colonnaCosto));
    EXPECT_EQ(C(colCosto, 1), ControllaAccessoCosti() ? atteso : CifraTesto(atteso))
        << c.usaCosto << c.usaPrezzo << c.costo;
    EXPECT_EQ(C(colPrezzo, 1), c.prezzo) << c.usaCosto << c.usaPrezzo << c.costo;
    EXPECT_FALSE(TestoVuoto(C(colDistinta, 1)));
  }
}

// "Aggiorna i Dati del dettaglio" (Ctrl+D) keeps the user's choice in the preferences, as the
// counter sale and the goods loading do: A1 7 and B2 3 refreshed with "Prezzo" alone, A1 typed
// 12, the second refresh opens with "Prezzo" alone ticked and leaves 12 and 3.
TEST_F(PrezziRigaTest, TheLineRefreshKeepsTheChoiceOfTheLastTime) {
  UltFattm3.Fattm3Val11.clear();
  Digita(colCodice, 1, "A1");
  Digita(colQuantita, 1, "7");
  Digita(colCodice, 2, "B2");
  Digita(colQuantita, 2, "3");
  TMenuItem* voce = F().Articoli1->Find("Aggiorna i Dati del dettaglio");
  ASSERT_NE(voce, nullptr);
  EXPECT_EQ(voce->ShortCut, ShortCut('D', scCtrl));
  struct Passo {
    const char* quantitaA1;  // typed before the refresh, nullptr none
    bool soloPrezzo;         // the user leaves only "Prezzo" ticked; otherwise "Aggiorna" as shown
    std::string spunteAperte;
    std::string quantita1, quantita2;
  };
  const Passo passi[] = {
      {nullptr, true, "SSSSSSSSSS", "7", "3"},
      {"12", false, "NNSNNNNNNN", "12", "3"},
  };
  for (const Passo& p : passi) {
    SCOPED_TRACE(p.spunteAperte);
    if (p.quantitaA1) Digita(colQuantita, 1, p.quantitaA1);
    std::string aperte;
    qortest::Script<TFormpAggDet>([&](TFormpAggDet& d) {
      for (int i = 0; i < d.CheckListBox1.Items.Count(); ++i) {
        aperte += d.CheckListBox1.Checked(i) ? "S" : "N";
        if (p.soloPrezzo) d.CheckListBox1.Checked(i) = i == 2;
      }
      d.ButtonAggiorna.Click();
    });
    voce->Click();
    EXPECT_EQ(aperte.substr(0, 10), p.spunteAperte);
    EXPECT_EQ(LeggiNumeroOZero(C(colQuantita, 1), ParametriSys.FormatoQuantita), std::stod(p.quantita1));
    EXPECT_EQ(LeggiNumeroOZero(C(colQuantita, 2), ParametriSys.FormatoQuantita), std::stod(p.quantita2));
  }
  EXPECT_EQ(UltFattm3.Fattm3Val11.substr(0, 4), "NNSN");
}

}  // namespace qoPrezziRiga_test
