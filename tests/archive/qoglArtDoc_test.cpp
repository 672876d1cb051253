// The items of document lines, committed quantities and the recipient of a document, over a small
// items archive and a small clients archive on disk.
#include "archive/qoglArtDoc.h"

#include <gtest/gtest.h>

#include "archive/qoArcCar.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcStr.h"
#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoServAnag.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/ArchivioProva.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace {

class ArticoliDocTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    qortest::ArchivioProva a = Articoli();
    a.Elemento({"A1", "8001", "Bulloni M6", "5", "", "F-100"});
    a.Elemento({"a10", "80012", "bulloni M8", "", "", "", "F-200"});
    a.Elemento({"8001", "", "Viti"});
    a.Elemento({"ART-NO-MAG", "", "Articoli vari"});
    a.Testo("C9");  // a record that ends inside the code field
    ASSERT_TRUE(a.Scrivi());
    Carica();
    DocAttivo.TipoDocAttivo = 3;
    DocAttivo.AnnoLavoro = 2024;
  }
  void TearDown() override {
    LiberaFinestraAttesa();  // the progress window goes with the test
    ArchiviTest::TearDown();
  }
  // The items archive: code 1-10, barcode 11-23, description 24-53, committed quantity 54-63,
  // incoming quantity 64-73, supplier codes 74-88 and 89-103, with the predefined fields they play.
  static qortest::ArchivioProva Articoli() {
    return {"ARTICOLI",
            AArticoli78,
            {{"Codice Articolo", 10, 1},
             {"Codice a Barre", 13, 2},
             {"Descrizione", 30, 3},
             {"Impegnato", 10, 47, true},
             {"In arrivo", 10, 49, true},
             {"Cod. Art. Fornitore", 15, 14},
             {"Cod. Fornitore 2", 15, 15}}};
  }
  void Carica() {
    delete ArchArticoli;
    ArchArticoli = Articoli().Carica();
    ArchArticoli->DAT.NumCodFornit = 2;
    ArchArticoli->DAT.PasCodFornit = 1;
  }
  static ELEM* Elem(int k) {
    ELEM* e = ArchArticoli->PE;
    for (int i = 0; i < k && e; ++i) e = e->Psucc;
    return e;
  }
  static int Indice(const ELEM* e) {
    int i = 0;
    for (const ELEM* p = ArchArticoli->PE; p; p = p->Psucc, ++i)
      if (p == e) return i;
    return -1;
  }
  static RecRigaDoc* Riga(const std::string& codice, double qta, const std::string& descr = "") {
    RecRigaDoc* r = NuovaRiga();
    r->Riga.Codice = codice;
    r->Riga.Descrizione = descr;
    r->Riga.Quantita = qta;
    AccodaRiga(r);
    return r;
  }
  static std::string Impegnato(int k) {
    std::string s;
    LeggiCampoElemento(ArchArticoli, Elem(k), 4, s);
    return s;
  }
  static std::vector<std::string> Testi() {
    std::vector<std::string> v;
    for (auto& s : ModalDriver::Shown()) v.push_back(s.Text);
    return v;
  }
};

TEST_F(ArticoliDocTest, FindingItemsByEveryMode) {
  const struct {
    const char* testo;
    int modo;
    int atteso;  // index in the list, -1 for none
  } casi[] = {
      {"a1", 1, 0},          {" A1 ", 1, 0},        {"A", 1, -1},          {"A10", 1, 1},   // code, whole field
      {"8001", 1, 2},        {"c9", 1, 4},          {"A1X234567890", 1, -1},                  // a short record
      {"8001", 2, 0},        {"800", 2, -1},        {"80012", 2, 1},       {"A1", 2, -1},   // barcode
      {"8001", 3, 0},        {"a10", 3, 1},         {"viti", 3, -1},                          // barcode, then code
      {"bul", 4, 0},         {"BULLONI M8", 4, 1},  {"Bulloni M6 e dadi", 4, -1}, {"vi", 4, 2},  // description
      {"800", 5, 0},         {"80012", 5, 1},       {"9", 5, -1},                             // barcode prefix
      {"", 1, -1},           {"   ", 4, -1},        {"A1", 0, -1},         {"A1", 6, -1},
  };
  for (const auto& c : casi) {
    ELEM* e = CercaArticolo(c.testo, c.modo);
    EXPECT_EQ(e ? Indice(e) : -1, c.atteso) << "'" << c.testo << "' mode " << c.modo;
  }
  EXPECT_TRUE(ArticoloEsistente(" a10"));
  EXPECT_FALSE(ArticoloEsistente("A100"));
  EXPECT_EQ(LeggiDescrizioneArticolo("a1"), "Bulloni M6");
  EXPECT_EQ(LeggiDescrizioneArticolo("ZZ"), "???");
  ELEM* e = nullptr;
  CercaArticoloCodiceInt(e, 3);
  EXPECT_EQ(e, Elem(2));
  CercaArticoloCodiceInt(e, 99);
  EXPECT_EQ(e, nullptr);
  // Without an items archive nothing is found.
  delete ArchArticoli;
  ArchArticoli = nullptr;
  EXPECT_EQ(CercaArticolo("A1", 1), nullptr);
}

TEST_F(ArticoliDocTest, LineItemsAreCachedAndUnknownGoodsGoToTheCatchAllItem) {
  // A line without an item code is an item's only by the item's whole description.
  const struct {
    const char* codice;
    const char* descrizione;
    int atteso;  // index in the list, -1 for none
    int precedente;  // the item earlier versions took (the description's beginning)
  } descrizioni[] = {
      {"", "bulloni m8 zincati", -1, -1},   // longer than any description
      {"", "bulloni m", -1, 0},             // merely begins like two: none, not the first of them
      {"", "Bul", -1, 0},
      {"", " BULLONI M8 ", 1, 1},           // whole, without case or blanks
      {"", "Viti", 2, 2},
      {"ZZ9", "bulloni", -1, 0},            // a code not in the archive: the same
      {"A1", "Viti", 0, 0},                 // the code first
      {"", "", -1, -1},
  };
  for (const auto& c : descrizioni) {
    SvuotaRighe();
    RecRigaDoc* l = Riga(c.codice, 1, c.descrizione);
    ELEM* e = LeggiArticoloRiga(l);
    EXPECT_EQ(e ? Indice(e) : -1, c.atteso) << "'" << c.codice << "' '" << c.descrizione << "'";
    RecRigaDoc* b = Riga(c.codice, 1, c.descrizione);
    e = LeggiArticoloRigaBarcode(b);
    EXPECT_EQ(e ? Indice(e) : -1, c.atteso) << "barcode '" << c.codice << "' '" << c.descrizione << "'";
    e = ArticoloRigaRegolaPrecedente(*l);
    EXPECT_EQ(e ? Indice(e) : -1, c.precedente) << "earlier '" << c.codice << "' '" << c.descrizione << "'";
  }
  SvuotaRighe();
  RecRigaDoc* r = Riga("", 1, "bulloni m6");
  EXPECT_EQ(LeggiArticoloRiga(r), Elem(0));
  r->Riga.Descrizione = "other";
  EXPECT_EQ(LeggiArticoloRiga(r), Elem(0)) << "cached in the line";
  RecRigaDoc* b = Riga("8001", 1);
  EXPECT_EQ(LeggiArticoloRiga(b), Elem(2));
  RecRigaDoc* b2 = Riga("8001", 1);
  EXPECT_EQ(LeggiArticoloRigaBarcode(b2), Elem(0));

  const struct {
    const char* codice;
    double qta, prezzo, sconto;
    const char* descr;
    bool catchAll;
    const char* codiceDopo;
  } casi[] = {
      {"", 2, 10, 0, "Merce varia", true, "ART-NO-MAG"},
      {"", 2, 10, 0, "Bulloni", true, "ART-NO-MAG"},    // merely begins like an item's: goods of no item
      {"XX1", 2, 10, 0, "Merce varia", true, "XX1"},    // the code stays, the item is the catch-all
      {"", 0, 10, 0, "Merce varia", false, ""},         // no quantity
      {"", 2, 0, 0, "Merce varia", false, ""},          // no price
      {"", 2, 10, 100, "Merce varia", false, ""},       // an amount of zero
      {"", 2, 10, 0, "Omaggio", false, ""},             // a gift line has no amount
      {"a1", 2, 10, 0, "", false, "a1"},                // its own item
  };
  ParametriSys.IvaOmaggiOk = true;
  for (const auto& c : casi) {
    SvuotaRighe();
    RecRigaDoc* l = Riga(c.codice, c.qta, c.descr);
    l->Riga.Prezzo = c.prezzo;
    l->Riga.Sconto1 = c.sconto;
    ELEM* e = LeggiArticoloRigaMagazzino(l);
    EXPECT_EQ(e == Elem(3), c.catchAll) << c.codice << " " << c.descr;
    EXPECT_EQ(l->Riga.Codice, c.codiceDopo) << c.codice << " " << c.descr;
  }
  // Without the catch-all item the line still takes its code, and has no item.
  SvuotaRighe();
  ArchArticoli->DatiCampi[1].LunghCampo = 10;
  Elem(3)->STR_ELEM.s.replace(0, 10, "ALTRO     ");
  RecRigaDoc* l = Riga("", 2, "Merce varia");
  l->Riga.Prezzo = 5;
  EXPECT_EQ(LeggiArticoloRigaMagazzino(l), nullptr);
  EXPECT_EQ(l->Riga.Codice, "ART-NO-MAG");
}

TEST_F(ArticoliDocTest, CodesBarcodesAndSupplierCodesSelectTheItem) {
  const struct {
    const char* testo;
    int atteso;
  } casi[] = {{"a1", 0}, {"80012", 1}, {"f-100", 0}, {"F-200", 1}, {"8001", 0}, {"F-1", -1}, {"", -1}};
  for (const auto& c : casi) {
    for (ELEM* e = ArchArticoli->PE; e; e = e->Psucc) e->ValidoSel = true;
    ArchArticoli->PElemtr = nullptr;
    const bool trovato = CercaArticoloCodici(c.testo);
    EXPECT_EQ(trovato, c.atteso >= 0) << c.testo;
    int sel = 0;
    for (ELEM* e = ArchArticoli->PE; e; e = e->Psucc) sel += e->ValidoSel;
    EXPECT_EQ(sel, trovato ? 1 : 0) << c.testo << ": every other selection is cleared";
    if (trovato) {
      EXPECT_EQ(ArchArticoli->PElemtr, Elem(c.atteso)) << c.testo;
      EXPECT_TRUE(Elem(c.atteso)->ValidoSel);
    }
  }
  // One supplier code managed: the second is not looked at.
  ArchArticoli->DAT.NumCodFornit = 1;
  EXPECT_FALSE(CercaArticoloCodici("F-200"));
  // Supplier codes follow predefined field 14 by the step: 14, 15 with step 1; 14, 16 with step 2.
  ArchArticoli->DAT.NumCodFornit = 2;
  ArchArticoli->DAT.PasCodFornit = 2;
  EXPECT_FALSE(CercaArticoloCodici("F-200"));
  ArchArticoli->DAT.CorrCampiDef[16] = 7;
  EXPECT_TRUE(CercaArticoloCodici("F-200"));
  // Repetitions beyond the last predefined field have no field: nothing is read out of range.
  ArchArticoli->DAT.NumCodFornit = 100;
  ArchArticoli->DAT.PasCodFornit = 30;
  EXPECT_TRUE(CercaArticoloCodici("F-100"));
  EXPECT_FALSE(CercaArticoloCodici("F-999"));
}

TEST_F(ArticoliDocTest, CommittedQuantitiesNeverGoBelowZeroAndReachTheFile) {
  ParametriSys.GestImpegnatoOk = true;
  Riga("A1", 3);
  Riga("", 2, "bulloni m8");     // found by its description, committed field empty (0)
  Riga("NONESISTE", 5);          // no item: skipped
  Riga("8001", 0);               // no quantity: skipped
  Riga("a1", 1.5);               // the same item again adds up
  EXPECT_EQ(AggiornaQuantitaImpegnata(47, +1), 3);
  EXPECT_EQ(TogliSpazi(Impegnato(0)), "9,5");
  EXPECT_EQ(TogliSpazi(Impegnato(1)), "2");
  EXPECT_TRUE(TogliSpazi(Impegnato(2)).empty());
  EXPECT_EQ(ArchArticoli->NUM_APRI, 0) << "the record file is closed";
  EXPECT_FALSE(FinestraAttesaMostrata()) << "the progress window is closed";
  // The values are on disk.
  Carica();
  EXPECT_EQ(TogliSpazi(Impegnato(0)), "9,5");
  EXPECT_EQ(TogliSpazi(Impegnato(1)), "2");
  // Taking off twice what was added leaves 0, written as an empty field, never a negative value.
  SvuotaRighe();
  Riga("A1", 20);
  Riga("A10", 1);
  EXPECT_EQ(AggiornaQuantitaImpegnata(47, -1), 2);
  EXPECT_EQ(Impegnato(0), std::string(10, ' '));
  EXPECT_EQ(TogliSpazi(Impegnato(1)), "1");
  Carica();
  EXPECT_EQ(Impegnato(0), std::string(10, ' '));
  // And a later order commits again from 0.
  SvuotaRighe();
  Riga("A1", 4);
  EXPECT_EQ(AggiornaQuantitaImpegnata(47, +1), 1);
  EXPECT_EQ(TogliSpazi(Impegnato(0)), "4");

  // By kind: customer orders field 47, supplier orders field 49, other kinds nothing.
  const struct {
    uint32_t tipo;
    int contati;
    const char* impegnato;
    const char* arrivo;
  } casi[] = {{3, 1, "6", ""}, {7, 1, "6", "2"}, {1, 0, "6", "2"}, {2, 0, "6", "2"}};
  SvuotaRighe();
  Riga("A1", 2);
  for (const auto& c : casi) {
    DocAttivo.TipoDocAttivo = c.tipo;
    EXPECT_EQ(AggiornaImpegnatoTipo(+1), c.contati) << c.tipo;
    std::string arrivo;
    LeggiCampoElementoTrim(ArchArticoli, Elem(0), 5, arrivo);
    EXPECT_EQ(TogliSpazi(Impegnato(0)), c.impegnato) << c.tipo;
    EXPECT_EQ(arrivo, c.arrivo) << c.tipo;
  }
}

// A stored line whose text names no item commits nothing, and takes its commitment off the item
// it was saved with (an earlier version took "bulloni" for the first item beginning so).
TEST_F(ArticoliDocTest, CommitmentsComeOffTheItemALineWasSavedWith) {
  ParametriSys.GestImpegnatoOk = true;
  Riga("a10", 7);
  ASSERT_EQ(AggiornaQuantitaImpegnata(47, +1), 1);
  ASSERT_EQ(TogliSpazi(Impegnato(1)), "7");
  const struct {
    const char* nome;
    int32_t salvato;  // the internal code stored with the line
    int segno;
    const char* dopo;  // item 1's committed quantity after
  } casi[] = {
      {"new line adds nothing", NESSUN_RECORD, +1, "7"},
      {"saved with no item takes off nothing", NESSUN_RECORD, -1, "7"},
      {"saved with item 1 takes off from it", 2, -1, "4"},
      {"saved with item 1 puts back on it, as it stood", 2, +1, "7"},
      {"an item since deleted: nothing", 99, -1, "7"},
  };
  for (const auto& c : casi) {
    SvuotaRighe();
    RecRigaDoc* r = Riga("", 3, "bulloni");
    r->ArticoloSalvato = c.salvato;
    AggiornaQuantitaImpegnata(47, c.segno);
    EXPECT_EQ(TogliSpazi(Impegnato(1)), c.dopo) << c.nome;
  }
  // A line saved with an item that still exists goes to it, even where its code text now names
  // another item (the one it was saved with was recoded, a new item took the old code).
  SvuotaRighe();
  RecRigaDoc* r = Riga("a10", 1, "bulloni");
  r->ArticoloSalvato = 1;
  AggiornaQuantitaImpegnata(47, -1);
  EXPECT_EQ(TogliSpazi(Impegnato(0)), "4");
  EXPECT_EQ(TogliSpazi(Impegnato(1)), "7");
}

// The item of a line: the one a stored line was saved with (its internal code) while it exists,
// before its code, barcode or description; the catch-all of goods not in the archive is no item of
// its own; a line saved with nothing, or with an item since deleted, goes by its text.
TEST_F(ArticoliDocTest, AStoredLineFindsTheItemItWasSavedWithFirst) {
  const struct {
    const char* caso;
    const char* codice;
    const char* descrizione;
    int32_t salvato;  // internal code stored with the line (items 1 to 5 in list order)
    bool barcode;     // through the barcode look-up
    int atteso;       // index in the list, -1 none
  } casi[] = {
      {"new line, by code", "A1", "", NESSUN_RECORD, false, 0},
      {"recoded: the code names another item", "A1", "", 2, false, 1},
      {"recoded: the code names none", "MON", "", 2, false, 1},
      {"item since deleted: by code", "A1", "", 99, false, 0},
      {"saved with the catch-all: by code", "A1", "", 4, false, 0},
      {"saved with the catch-all, no code: none", "", "Cavo", 4, false, -1},
      {"new line, by description", "", "Viti", NESSUN_RECORD, false, 2},
      {"barcode look-up, recoded", "8001", "", 2, true, 1},
      {"barcode look-up, new line", "8001", "", NESSUN_RECORD, true, 0},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.caso);
    SvuotaRighe();
    RecRigaDoc* r = Riga(c.codice, 1, c.descrizione);
    r->ArticoloSalvato = c.salvato;
    const ELEM* e = c.barcode ? LeggiArticoloRigaBarcode(r) : LeggiArticoloRiga(r);
    EXPECT_EQ(e ? Indice(e) : -1, c.atteso);
  }
}

TEST_F(ArticoliDocTest, CommittedQuantitiesWithoutFieldOrFileChangeNothing) {
  Riga("A1", 3);
  // No field for the predefined number: nothing read, the file closed.
  ArchArticoli->DAT.CorrCampiDef[47] = 0;
  EXPECT_EQ(AggiornaQuantitaImpegnata(47, +1), 0);
  EXPECT_EQ(ArchArticoli->NUM_APRI, 0);
  ArchArticoli->DAT.CorrCampiDef[47] = 4;
  // A field that is not a number: skipped.
  ArchArticoli->DAT.CorrCampiDef[47] = 3;
  EXPECT_EQ(AggiornaQuantitaImpegnata(47, +1), 0);
  ArchArticoli->DAT.CorrCampiDef[47] = 4;
  // No record file: 0, quantities unchanged.
  DeleteFile(dati + "ARTICOLI.A1R");
  ModalDriver::Reset();
  EXPECT_EQ(AggiornaQuantitaImpegnata(47, +1), 0);
  EXPECT_EQ(TogliSpazi(Impegnato(0)), "5");
  EXPECT_FALSE(FinestraAttesaMostrata());
  // No lines: nothing by kind.
  SvuotaRighe();
  EXPECT_EQ(AggiornaImpegnatoTipo(+1), 0);
}

TEST_F(ArticoliDocTest, QuantityWarningOncePerItem) {
  ParametriDocumento.SegnalaGiacenza = true;
  ParametriSys.GestImpegnatoOk = true;
  for (const char* c : {"A1", "A1", "B2", "A1", "A1"}) AvvisaQuantitaMancante(c);
  const auto t = Testi();
  ASSERT_EQ(t.size(), 3u);
  EXPECT_NE(t[0].find("Quantità NON disponibile (A1)"), std::string::npos);
  EXPECT_NE(t[1].find("Quantità NON disponibile (B2)"), std::string::npos);
  EXPECT_NE(t[2].find("Quantità NON disponibile (A1)"), std::string::npos);
  // Orders sent to production say nothing.
  ModalDriver::Reset();
  ParametriDocumento.OrdiniProduzione = true;
  AvvisaQuantitaMancante("C3");
  EXPECT_TRUE(Testi().empty());
  // Without committed quantities: "NON in magazzino".
  ParametriDocumento.OrdiniProduzione = false;
  ParametriSys.GestImpegnatoOk = false;
  AvvisaQuantitaMancante("C3");
  ASSERT_EQ(Testi().size(), 1u);
  EXPECT_NE(Testi()[0].find("Quantità NON in magazzino (C3)"), std::string::npos);
}

class DestinatarioTest : public ArticoliDocTest {
 protected:
  void SetUp() override {
    ArticoliDocTest::SetUp();
    ArchClienti = new RecArchivio;
    ArchClienti->TipoArc7 = AClienti7;
    ArchClienti->Arita = 1;
    ArchClienti->DatiCampi[1].InizioCampo = 1, ArchClienti->DatiCampi[1].LunghCampo = 20;
    ArchClienti->DAT.CorrCampiDef[1] = 1;
    int codice = 10;
    for (const char* s : {"Bianchi", "ROSSI MARIO", "Verdi"}) AccodaElemento(ArchClienti, nullptr, codice++, 0, s);
    TestataDoc.NomeDestinatario = " rossi mario ";
    TestataDoc.CodiceDestinatario = 77;
    ChiaveDoc.CodiceDestinatario = 77;
  }
  static void Risposta(bool si) {
    qortest::Script<TFormDomand>([si](TFormDomand& d) {
      (si ? d.Button1_si : d.Button2_no).Click();
    });
  }
  ELEM* Cliente(int k) {
    ELEM* e = ArchClienti->PE;
    for (int i = 0; i < k; ++i) e = e->Psucc;
    return e;
  }
};

TEST_F(DestinatarioTest, RecipientByCodeByNameOrBySearch) {
  const std::string domanda = "Destinatario (VERDE SPA) non trovato. Ricercare";
  struct Caso {
    const char* nome;
    int codice;
    bool chiedi;
    int risposta;  // -1 no question, 0 no, 1 yes
    int ricerca;   // -1 search not opened, else the element the search gives (-2: none, cancelled)
    int corrente;  // the current element afterwards, -1 none
    int codiceDopo;
  } casi[] = {
      {"VERDE SPA", 11, true, -1, -1, 1, 77},     // by internal code: the key is left alone
      {" rossi mario ", 5, true, -1, -1, 1, 11},  // by name, trimmed and without case
      {"VERDE SPA", 5, false, -1, -1, -1, 77},    // not found, not asked: no current element
      {"VERDE SPA", 9999993, true, -1, -1, -1, 77},
      {"VERDE SPA", 5, true, 0, -1, -1, 77},
      {"VERDE SPA", 5, true, 1, 2, 2, 12},        // chosen in the search window
      {"VERDE SPA", 5, true, 1, -2, -1, 77},      // search cancelled
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(std::string(c.nome) + " " + std::to_string(c.codice));
    ModalDriver::Reset();
    TestataDoc.NomeDestinatario = c.nome;
    TestataDoc.CodiceDestinatario = 77;
    ChiaveDoc.CodiceDestinatario = 77;
    ArchClienti->PElemtr = Cliente(0);
    int aperture = 0;
    std::string titolo;
    bool unoSolo = false, altri = true;
    ApriRicerca = [&](RecArchivio* a, const std::string& t, bool uno, bool tutti, bool nuovo, bool foto, bool distinta,
                      bool rapida) {
      ++aperture, titolo = t, unoSolo = uno, altri = tutti || nuovo || foto || distinta || rapida;
      EXPECT_EQ(a, ArchClienti);
      a->PElemtr = c.ricerca >= 0 ? Cliente(c.ricerca) : nullptr;
      return c.ricerca >= 0;
    };
    if (c.risposta >= 0) Risposta(c.risposta == 1);
    CercaDestinatario(ArchClienti, c.codice, c.chiedi);
    EXPECT_EQ(ModalDriver::PendingScripts(), 0);
    if (c.risposta >= 0) {
      ASSERT_EQ(Testi().size(), 1u);
      EXPECT_NE(Testi()[0].find(domanda), std::string::npos) << Testi()[0];
    } else {
      EXPECT_TRUE(Testi().empty());
    }
    EXPECT_EQ(aperture, c.ricerca == -1 ? 0 : 1);
    if (aperture) {
      EXPECT_EQ(titolo, "Destinatario documento");
      EXPECT_TRUE(unoSolo);
      EXPECT_FALSE(altri);
    }
    EXPECT_EQ(ArchClienti->PElemtr, c.corrente >= 0 ? Cliente(c.corrente) : nullptr);
    EXPECT_EQ(TestataDoc.CodiceDestinatario, c.codiceDopo);
    EXPECT_EQ(ChiaveDoc.CodiceDestinatario, c.codiceDopo);
  }
  // No search window registered: a yes finds nothing.
  ApriRicerca = nullptr;
  Risposta(true);
  CercaDestinatario(ArchClienti, 5, true);
  EXPECT_EQ(ArchClienti->PElemtr, nullptr);
  EXPECT_EQ(TestataDoc.CodiceDestinatario, 77);
  // An empty archive says so.
  ModalDriver::Reset();
  RecArchivio vuoto;
  CercaDestinatario(&vuoto, 1, true);
  ASSERT_EQ(Testi().size(), 1u);
  EXPECT_NE(Testi()[0].find("Archivio vuoto"), std::string::npos);
}

}  // namespace
