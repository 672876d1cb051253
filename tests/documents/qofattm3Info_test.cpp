// The item information panel of the detail window over a small items archive: the row shown, what
// remains after a line and its colours, the colour marks of the rows and how they are drawn, the
// price check against the last cost, the recipient's credit, packages, warehouses, suppliers and
// the item's note.
#include "documents/qofattm3Info.h"

#include <gtest/gtest.h>

#include "archive/qoArcCar.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcStr.h"
#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoServAnag.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "common/qoColori.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qolibDate.h"
#include "common/qolibTxt.h"
#include "documents/qoFattm1.h"
#include "documents/qoFattm1Dest.h"
#include "documents/qofattm3.h"
#include "documents/qofattm3Form.h"
#include "documents/qofattm3Magazz.h"
#include "archive/qoMagazz.h"
#include "archive/qoMagazzForm.h"
#include "common/qoServTab.h"
#include "documents/qoPrezziRiga.h"
#include "masterdata/qoCateg.h"
#include "masterdata/qoinseri.h"
#include "masterdata/qoinseriForm.h"
#include "platform/os/Clock.h"
#include "platform/ui/Forms.h"
#include "archive/qoArcEle.h"
#include "common/qolibPath.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Graphics.h"
#include "platform/os/QorFile.h"
#include "support/ArchivioProva.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace qofattm3Info_test {

// The warehouse quantities follow "Quantità Attuale".
qortest::ArchivioProva ArticoliInfo() {
  // Each entry gives the name, the width and the field code, which is 0 for the two warehouses.
  // The order matters as well: the Valori rows below follow it, and some calls use the position
  // counted from 1, such as 12 for "Colore" and 4 for "Prezzo 1". Moving a field means changing
  // all of these together.
  return qortest::ArchivioProva(
      "ARTICOLI", AArticoli78,
      {{"Codice Articolo", 10, 1}, {"Descrizione", 30, 3},        {"IVA", 5, 5},          {"Prezzo 1", 10, 6},
       {"Scorta Minima", 8, 12},   {"Quantità Attuale", 8, 22},   {"Mag. 1", 6, 0},       {"Mag. 2", 6, 0},
       {"Fornitori", 60, 23},      {"Costo Ultimo", 10, 28},      {"Pezzi x Confezione", 5, 42},
       {"Colore", 16, 51},         {"Note ...", 30, 55},          {"Articolo composto", 1, 59}});
}
using Valori = std::vector<std::string>;

//                 code   descr          iva   p1      min  qta   m1   m2   fornitori                                       costo   pezzi colore        note            composto
const Valori kA = {"A1", "Bulloni",      "22", "10,00", "0", "3",  "1", "2", "Rossi Ferramenta srl, Bianchi & Figli spa, Verdi", "8,00", "12", "",            "",             ""};
// Taking 5 of the stock of 10 goes below the minimum of 8, taking 1 does not. The number after "#"
// is the row colour, 255.
const Valori kB = {"B2", "Viti",         "22", "5,00",  "8", "10", "",  "4", "Neri",                                           "4,00", "",   "Rosso #255",  "",             ""};
// The "S" makes it composite: taking 5 of 1 leaves a negative remainder but must give no stock
// mark.
const Valori kC = {"C3", "Kit composto", "22", "5,00",  "0", "1",  "",  "",  "",                                               "",     "",   "",            "",             "S"};
// The "#F" in the note marks it for kind 1 and not for kind 2.
const Valori kD = {"D4", "Rondelle",     "22", "1,00",  "0", "50", "",  "",  "",                                               "0,50", "",   "Blu #16711680", "ATTENZIONE #F fragile", ""};

// A test writes lines with Riga, moves the cursor with Su, which also refreshes the panel, and
// then reads the labels, their colours and the marks in colColore. The archive, the window and the
// state structures are global, so SetUp rebuilds them for each test.
class InfoDettaglioTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    // A fixed clock, taken over by AggiornaDataOggi, keeps the tests independent of the day they
    // run.
    SetClock(EncodeDate(2026, 5, 4) + EncodeTime(9, 0, 0, 0));
    AggiornaDataOggi();
    auto archivio = ArticoliInfo();
    for (const Valori* v : {&kA, &kB, &kC, &kD}) archivio.Elemento(*v);
    ASSERT_TRUE(archivio.Scrivi());
    ArchArticoli = archivio.Carica();
    // NcNote takes a field code, the 55 of "Note ...", while iNcColArt on the next line takes a
    // position in the layout.
    ArchArticoli->DAT.NcNote = 55;
    ArchArticoli->DAT.iNcColArt = 12;  // physical field "Colore"
    ArchArticoli->DAT.TpVisMessNote = 2;
    DocAttivo.TipoDocAttivo = 1;
    DocAttivo.AnnoLavoro = 2026;
    AzzeraTestata();
    TestataDoc.SottoTipo = 11;
    TestataDoc.Listino = 1;
    CreaFinestraDettaglio();
    AzzeraStatoDettaglio();
    // Also forgets the last item whose note was shown; otherwise a note could stay silent because
    // of an earlier test.
    AzzeraStatoInfoDettaglio();
    StatoTestata.DocumentoModificabile = true;
    // More rows than the 101 lines of the longest document loaded below.
    G().RowCount = 130;
  }
  void TearDown() override {
    LiberaFinestraDettaglio();
    LiberaFinestraAttesa();
    ArchiviTest::TearDown();
  }
  // Usable only while the window exists, from SetUp until TearDown frees it.
  static TFormMfat3& F() { return *FinestraDettaglio(); }
  static TInfoDettaglio& P() { return F().Info; }
  static TStringGrid& G() { return F().JvSg; }
  // Returns a copy, so a value already read does not change when the grid is refreshed.
  static std::string C(int c, int r) { return static_cast<const TStringGrid&>(G()).Cells(c, r); }
  // Writes the cells of a line directly. An empty code also blanks the description, so a text row
  // needs its description set afterwards; an empty quantity blanks the VAT code. The amount, the
  // packages, the warehouse and the colour mark are not touched: what an earlier case left there
  // stays unless the test clears it.
  static void Riga(int r, const std::string& codice, const std::string& quantita, const std::string& prezzo = "",
                   const std::string& sconto = "") {
    G().Cells(colCodice, r) = codice;
    G().Cells(colDescrizione, r) = codice.empty() ? "" : "riga " + codice;
    G().Cells(colQuantita, r) = quantita;
    G().Cells(colPrezzo, r) = prezzo;
    G().Cells(colSconto, r) = sconto;
    G().Cells(colIva, r) = quantita.empty() ? "" : "22";
  }
  // The refresh is called explicitly after the move. The description is the default column because
  // the code column of an empty row has a rule of its own: it shows the line above.
  static void Su(int r, int c = colDescrizione) {
    G().Row = r;
    G().Col = c;
    AggiornaInfoDettaglio();
  }
};

TEST_F(InfoDettaglioTest, EmptyNewRowInTheCodeColumnShowsTheLineAbove) {
  Riga(1, "A1", "1");
  // Row 2 is empty and the cursor is in its code, so the panel goes back to row 1 and shows the
  // stock of A1.
  Su(2, colCodice);
  EXPECT_EQ(StatoInfoDettaglio.RigaMostrata, 1);
  EXPECT_TRUE(StatoInfoDettaglio.ArticoloTrovato);
  EXPECT_TRUE(P().T(itQuantita).Valore.Visible);
  EXPECT_EQ(P().T(itQuantita).Valore.Caption, "3");
  // Elsewhere in the empty row nothing is shown.
  Su(2, colQuantita);
  EXPECT_EQ(StatoInfoDettaglio.RigaMostrata, 2);
  EXPECT_FALSE(StatoInfoDettaglio.ArticoloTrovato);
  EXPECT_FALSE(P().T(itQuantita).Valore.Visible);
  EXPECT_EQ(C(colColore, 2), "");
}

TEST_F(InfoDettaglioTest, HiddenDataLooksNothingUpAndMarksNothing) {
  // An unknown code would get the mark "3" if it were looked up, so the blank mark below shows
  // that no search was made.
  Riga(1, "ZZ", "1");
  Riga(2, "A1", "1");
  P().CheckBoxNascondi.Checked = true;
  Su(1);
  EXPECT_FALSE(StatoInfoDettaglio.ArticoloTrovato);
  EXPECT_EQ(C(colColore, 1), "");
  Su(2);
  EXPECT_FALSE(StatoInfoDettaglio.ArticoloTrovato);
  EXPECT_FALSE(P().T(itPrezzo).Titolo.Visible);
  EXPECT_FALSE(P().T(itPrezzo).Valore.Visible);
  P().CheckBoxNascondi.Checked = false;
  // The same row once more, so only the box can explain the labels coming back.
  Su(2);
  EXPECT_TRUE(P().T(itPrezzo).Valore.Visible);
  EXPECT_EQ(P().T(itPrezzo).Titolo.Caption, "Prezzo di Vendita");
  EXPECT_EQ(P().T(itPrezzo).Valore.Caption, "10,00");
}

TEST_F(InfoDettaglioTest, RemainingStockAndMinimumColoursAndMarks) {
  // Needed for the marks "1" and "2": with this box off a stock problem leaves no mark.
  P().CheckBoxSottoscorta.Checked = true;
  ParametriDocumento.SegnalaGiacenza = true;
  struct Caso {
    const char* codice;
    const char* quantita;
    // What remains is shown for sub-type 11 and hidden for 10. With aggiornamenti at 1 the line
    // has already left the stock, so its quantity is not taken off again.
    uint8_t sottoTipo;
    uint8_t aggiornamenti;
    bool restanoVisibile;
    const char* restano;
    TColor coloreRestano;
    TColor coloreScorta;
    const char* marca;
  };
  const TColor sfondo = ColoriFinestre.ColoreSfondo;
  const Caso casi[] = {
      // 5 of a stock of 3: -2, light red, missing quantity, mark "2".
      {"A1", "5", 11, 0, true, "-2 <<< ", kColoreRestanoNegativo, sfondo, "2"},
      // Already posted to the warehouse: what remains is the stock itself.
      {"A1", "5", 11, 1, true, "3", sfondo, sfondo, ""},
      // Another sub-type shows nothing.
      {"A1", "5", 10, 0, false, "", sfondo, sfondo, ""},
      // 10 in stock, minimum 8, 5 taken: the minimum turns its colour, mark "1".
      {"B2", "5", 11, 0, true, "5", sfondo, kColoreSottoScortaMinima, "1"},
      {"B2", "1", 11, 0, true, "9", sfondo, sfondo, "#"},
      // A composite item never gets a stock mark.
      {"C3", "5", 11, 0, true, "-4 <<< ", kColoreRestanoNegativo, sfondo, ""},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(std::string(k.codice) + " x " + k.quantita + " sub-type " + std::to_string(k.sottoTipo));
    TestataDoc.SottoTipo = k.sottoTipo;
    TestataDoc.Aggiornamenti = k.aggiornamenti;
    // Riga does not clear the mark, and one left by the previous case could satisfy the check.
    G().Cells(colColore, 1) = "";
    Riga(1, k.codice, k.quantita);
    Su(1);
    TRigaInfoDettaglio& r = P().T(itRestano);
    EXPECT_EQ(r.Valore.Visible, k.restanoVisibile);
    if (k.restanoVisibile) EXPECT_EQ(r.Valore.Caption, k.restano);
    EXPECT_EQ(r.Valore.Color, k.coloreRestano);
    EXPECT_EQ(r.Titolo.Color, k.coloreRestano);
    EXPECT_EQ(P().T(itScorta).Valore.Color, k.coloreScorta);
    // "#": no stock mark, and "Colori" is off.
    EXPECT_EQ(C(colColore, 1), std::string(k.marca) == "#" ? "" : k.marca);
  }
  // This is the minimum of C3, the item of the last case.
  EXPECT_EQ(P().T(itScorta).Valore.Caption, "0");
  // The missing quantity was reported for the unposted line.
  bool avvisato = false;
  // The driver keeps the windows shown so far, so the message raised by the first case can still
  // be found after the loop.
  for (auto& m : ModalDriver::ShownOf("TFormDomand")) avvisato |= m.Text.find("(A1)") != std::string::npos;
  EXPECT_TRUE(avvisato);
}

TEST_F(InfoDettaglioTest, RowMarksAndHowTheyAreDrawn) {
  P().CheckBoxSottoscorta.Checked = true;
  P().CheckBoxColori.Checked = true;
  // A tick alone is not enough: the box must also be visible before items colour their rows.
  P().CheckBoxColori.Visible = true;
  ParametriSys.TaglieColoriFacilitato = 1;
  Riga(1, "A1", "5");   // stock 3: negative
  Riga(2, "B2", "5");   // below minimum
  Riga(3, "B2", "1");   // the item's colour 255
  Riga(4, "ZZ", "1");   // unknown
  Riga(5, "", "");      // a text row
  G().Cells(colDescrizione, 5) = "Trasporto";
  Riga(6, "D4", "1");   // colour 16711680
  MarcaRighe();
  // The empty first entry lets the subscript be the row number. Row 1 has 3 - 5 = -2 and gets "2";
  // row 2 has 10 - 5 = 5, below 8, and gets "1"; row 3 keeps 9 and falls through to the colour of
  // B2.
  const char* attese[] = {"", "2", "1", "255", "3", "", "16711680"};
  for (int r = 1; r <= 6; ++r) EXPECT_EQ(C(colColore, r), attese[r]) << "row " << r;
  // Without "Sottoscorta" a stock problem gives way to the colour.
  P().CheckBoxSottoscorta.Checked = false;
  // A1 has no colour of its own, so nothing takes the place of the stock mark; B2 in the next row
  // has 255.
  MarcaRiga(1);
  EXPECT_EQ(C(colColore, 1), "");
  MarcaRiga(2);
  EXPECT_EQ(C(colColore, 2), "255");

  // Background of the even rows, while the odd ones are white. Marks 1 to 3 have fixed colours and
  // 200 is already taken as a colour itself, whereas 199, an empty mark and a text that is no
  // number leave the row its background.
  const TColor alt = 0xE8FFFF;
  struct Caso {
    const char* marca;
    int riga;
    TColor atteso;
  } casi[] = {{"1", 1, kColoreSottoscorta},   {"2", 2, kColoreGiacenzaNegativa}, {"3", 3, kColoreCodiceSconosciuto},
              {"255", 1, 0x0000FF},           {"200", 2, 200},                   {"199", 1, clWhite},
              {"199", 2, alt},                {"", 1, clWhite},                  {"", 2, alt},
              {"abc", 4, alt}};
  for (const Caso& k : casi) EXPECT_EQ(ColoreMarcaRiga(k.marca, k.riga, alt), k.atteso) << k.marca << " row " << k.riga;
}

TEST_F(InfoDettaglioTest, FillingMarksOnlyShortDocuments) {
  // The two sides of the limit: 100 lines are still marked while the grid is filled, 101 are not.
  for (int n : {100, 101}) {
    SCOPED_TRACE(n);
    SvuotaRighe();
    for (int i = 0; i < n; ++i) {
      RecRigaDoc* r = NuovaRiga();
      // An unknown code is marked "3" whatever the stock and colour boxes say, so this first line
      // needs no further preparation.
      r->Riga.Codice = i == 0 ? "ZZ" : "A1";
      r->Riga.Descrizione = "riga";
      r->Riga.Quantita = 1;
      // The line passes to the document's list here; the test does not delete it, and SvuotaRighe
      // empties the list.
      AccodaRiga(r);
    }
    CaricaGrigliaDettaglio();
    EXPECT_EQ(C(colColore, 1), n <= 100 ? "3" : "");
    // A click on a row still computes that row.
    Su(1);
    EXPECT_EQ(C(colColore, 1), "3");
  }
  SvuotaRighe();
}

TEST_F(InfoDettaglioTest, PurchasePriceAboveTheLastCostTurnsMagenta) {
  DocAttivo.TipoDocAttivo = 5;
  TestataDoc.SottoTipo = 1;
  // The limit is 8,00 plus 3%, that is 8,24: equal is still accepted and 8,25 is not. The
  // discounted price is what counts: 9,00 less 10% is 8,10 and passes, 10,00 less 10% is 9,00 and
  // does not.
  ParametriSys.PercAumentoCosti = 3;
  struct Caso {
    const char* prezzo;
    const char* sconto;
    bool magenta;
  } casi[] = {{"8,00", "", false}, {"8,24", "", false}, {"8,25", "", true}, {"9,00", "10", false}, {"10,00", "10", true}};
  for (const Caso& k : casi) {
    SCOPED_TRACE(std::string(k.prezzo) + " -" + k.sconto);
    Riga(1, "A1", "1", k.prezzo, k.sconto);
    Su(1);
    const TColor atteso = k.magenta ? clFuchsia : ColoriFinestre.ColoreSfondo;
    EXPECT_EQ(P().T(itPrezzo).Valore.Color, atteso);
    EXPECT_EQ(P().T(itPrezzo).Titolo.Color, atteso);
    // True when the discount text is not empty, since its first character is then not the
    // terminator.
    EXPECT_EQ(P().T(itPrezzoScontato).Valore.Visible, *k.sconto != 0);
  }
  EXPECT_EQ(P().T(itPrezzoScontato).Valore.Caption, "9,00");
  // Sales lines are never checked against the cost.
  DocAttivo.TipoDocAttivo = 1;
  // The row still holds 10,00 less 10%, which was magenta a moment ago; only the kind has changed.
  Su(1);
  EXPECT_EQ(P().T(itPrezzo).Valore.Color, ColoriFinestre.ColoreSfondo);
}

TEST_F(InfoDettaglioTest, CreditAndBalanceTexts) {
  // Without a credit limit the amount is subtracted times segno: a balance of 100 and 50 with -1
  // give 150. With a limit the balance itself follows the sign: -300 with -1 makes 500 + 300 =
  // 800. A zero amount drops out of the text, and with a zero balance the total is left out
  // although risultato still carries it, as in the fourth case.
  struct Caso {
    double fido, saldo, importo;
    int segno;
    const char* testo;
    double risultato;
  } casi[] = {
      {0, 100, 50, 1, "Saldo: 100,00-50,00=50,00", 50},
      {0, 100, 150, 1, "Saldo: 100,00-150,00=-50,00", -50},
      {0, 100, 0, 1, "Saldo: 100,00", 100},
      {0, 0, 50, 1, "Saldo: 0,00-50,00", -50},
      {0, 100, 50, -1, "Saldo: 100,00+50,00=150,00", 150},
      {500, 100, 50, 1, "Fido: 500,00+100,00-50,00=550,00", 550},
      {500, -300, 0, -1, "Fido: 500,00+300,00=800,00", 800},
      {500, 0, 0, 1, "Fido: 500,00", 500},
  };
  for (const Caso& k : casi) {
    // A value that no case expects, so a result left unwritten would be noticed.
    double r = -999;
    EXPECT_EQ(TestoFidoSaldo(k.fido, k.saldo, k.importo, k.segno, r), k.testo);
    EXPECT_DOUBLE_EQ(r, k.risultato) << k.testo;
  }
}

TEST_F(InfoDettaglioTest, CreditLabelOfTheDocumentIsGreenOrRed) {
  DestinatarioDoc.SaldoDestinatario = 100;
  DestinatarioDoc.FidoDestinatario = 0;
  Riga(1, "B2", "5", "10,00");  // 50 + 22% VAT
  // Replaces the 22 that Riga wrote, so the document's total is exactly 5 x 10,00 = 50,00.
  G().Cells(colIva, 1) = "0";
  AggiornaDettaglio(true);
  EXPECT_TRUE(P().LabelFido.Visible);
  EXPECT_EQ(P().LabelFido.Caption, "Saldo: 100,00-50,00=50,00");
  EXPECT_EQ(P().LabelFido.Font.Color, clGreen);
  // 20 x 10,00 = 200,00 against a balance of 100,00 brings the result below zero and turns the
  // label red.
  G().Cells(colQuantita, 1) = "20";
  AggiornaDettaglio(true);
  EXPECT_EQ(P().LabelFido.Caption, "Saldo: 100,00-200,00=-100,00");
  EXPECT_EQ(P().LabelFido.Font.Color, clRed);
  // Once posted to the warehouse the document no longer counts.
  TestataDoc.Aggiornamenti = 1;
  AggiornaDettaglio(true);
  EXPECT_EQ(P().LabelFido.Caption, "Saldo: 100,00");
  // Orders show no credit.
  DocAttivo.TipoDocAttivo = 3;
  AggiornaDettaglio(true);
  EXPECT_FALSE(P().LabelFido.Visible);
}

TEST_F(InfoDettaglioTest, PackagesWarehousesAndSuppliers) {
  ArchArticoli->DAT.NumMagazzini = 2;
  ParametriDocumento.InizioColli = 2;
  Riga(1, "A1", "30");
  Riga(2, "B2", "1");
  // Packages given by hand for row 2. With the 3 worked out for row 1 they make the 7 of the
  // label, which counts the whole document.
  G().Cells(colColli, 2) = "4";
  Su(1);
  // 30 pieces in packs of 12: three packages written into the blank cell.
  EXPECT_EQ(C(colColli, 1), "3");
  EXPECT_EQ(P().LabelColli.Caption, "Colli 7   Pezzi x Confezione 12");
  // The quantities of A1 in the two warehouses. For B2, whose first one is blank, a 0 is shown in
  // that place.
  EXPECT_EQ(P().LabelMagazzini.Caption, "(1/2)");
  Su(2);
  EXPECT_EQ(P().LabelMagazzini.Caption, "(0/4)");
  EXPECT_EQ(P().I(ipFornitori).Valore.Caption, "Neri");

  // Six units a character make the widths easy to follow. The 21 characters measure 126, too many
  // for 100; ten fewer with the dots measure 84. Of the forty, twenty with the dots would still
  // measure 138 against 130, so only ten stay.
  auto misura = [](const std::string& t) { return static_cast<int>(t.size()) * 6; };
  EXPECT_EQ(AccorciaFornitori("Rossi, Bianchi, Verdi", 1000, misura), "Rossi, Bianchi, Verdi");
  EXPECT_EQ(AccorciaFornitori("Rossi, Bianchi, Verdi", 100, misura), "Rossi, Bian...");
  EXPECT_EQ(AccorciaFornitori("0123456789012345678901234567890123456789", 130, misura), "0123456789...");
  // Sixteen characters can still be cut once. The result measures 54, well over 10, but is too
  // short to be cut again.
  EXPECT_EQ(AccorciaFornitori("0123456789012345", 10, misura), "012345...");
  // Never below 16 characters while a cut is possible, and a short text stays whole.
  EXPECT_EQ(AccorciaFornitori("Rossi srl", 10, misura), "Rossi srl");
}

TEST_F(InfoDettaglioTest, NoteMarkedForTheKindIsShownOncePerItem) {
  Riga(1, "D4", "1");
  Riga(2, "A1", "1");
  // Counts the messages shown so far that contain the note's text, so an unchanged number means no
  // new message.
  auto note = [] {
    int n = 0;
    for (auto& m : ModalDriver::ShownOf("TFormDomand")) n += m.Text.find("fragile") != std::string::npos;
    return n;
  };
  Su(1);
  EXPECT_EQ(note(), 1);
  Su(1);
  Su(1, colQuantita);
  EXPECT_EQ(note(), 1);
  // A1 has no note and does not replace the remembered code, so coming back to D4 stays silent.
  Su(2);
  Su(1);
  EXPECT_EQ(note(), 1) << "the last item remembered is the one whose note was shown";
  // A delivery note ('D') is not marked by "#F".
  StatoInfoDettaglio.UltimoCodiceNota.clear();
  DocAttivo.TipoDocAttivo = 2;
  Su(1);
  EXPECT_EQ(note(), 1);
}

TEST_F(InfoDettaglioTest, InfoPageAndAvailabilityHook) {
  ParametriSys.GestImpegnatoOk = true;
  // The text is appended to the stock as it is, so it brings its own leading blank.
  ServiziInfoDettaglio.FormattaQtaDisponibile = [](const ELEM*) { return std::string(" (+2 -1 =4)"); };
  const ELEM* aperto = nullptr;
  ServiziInfoDettaglio.MostraQtaDisponibile = [&aperto](const ELEM* e) { aperto = e; };
  Riga(1, "A1", "1", "10,00");
  // Riga leaves the amount blank, so it is worked out here before the panel is refreshed.
  AggiornaImportoRiga(1);
  Su(1);
  EXPECT_EQ(P().T(itQuantita).Valore.Caption, "3 (+2 -1 =4)");
  EXPECT_EQ(P().I(ipQuantita).Valore.Caption, "3 (+2 -1 =4)");
  EXPECT_EQ(P().T(itQuantita).Valore.Hint, "Quantità in magazzino (+ in arrivo - impegnata = disponibile)");
  P().T(itQuantita).Valore.Click();
  ASSERT_NE(aperto, nullptr);
  // The hook must receive the very element the panel has found, not a copy of it.
  EXPECT_EQ(aperto, ArchArticoli->PElemtr);
  EXPECT_EQ(P().I(ipPrezzo1).Valore.Caption, "10,00");
  EXPECT_EQ(P().T(itIva).Valore.Caption, "esclusa");
  EXPECT_EQ(P().T(itPrezzoIva).Titolo.Caption, "Prezzo IVA compresa");
  // 10,00 plus the 22% of the row's VAT code.
  EXPECT_EQ(P().T(itPrezzoIva).Valore.Caption, "12,20");
  // The hooks stay registered, so the plain "3" below is due to the option alone.
  ParametriSys.GestImpegnatoOk = false;
  Su(1);
  EXPECT_EQ(P().T(itQuantita).Valore.Caption, "3");
  EXPECT_EQ(P().T(itQuantita).Valore.Hint, "Quantità in magazzino");
}

TEST_F(InfoDettaglioTest, EachEntryColoursTheLabelsByTheItemFields) {
  // Field 22 (stock) of the archive gets a colour of its own; the others keep the defaults.
  const int k = TrovaCampoDef(ArchArticoli, 22);
  ASSERT_GT(k, 0);
  ArchArticoli->DatiCampi[static_cast<size_t>(k)].Colore = static_cast<int32_t>(clGreen);
  // The labels take the archive's colours when the document is entered, so the change made above
  // needs this call to show.
  ImpostaDettaglioDocumento();
  EXPECT_EQ(P().T(itQuantita).Valore.Font.Color, clGreen);
  EXPECT_EQ(P().I(ipCostoUltimo).Valore.Font.Color, clFuchsia);
  EXPECT_EQ(P().I(ipListino).Valore.Font.Color, P().T(itPrezzo).Valore.Font.Color);
}

// A missing item counts as disabled. The cases that expect true show that the names really are in
// the menu.
bool Abilitata(TFormMfat3& f, const char* voce) {
  TMenuItem* m = f.Articoli1->Find(voce);
  return m && m->Enabled;
}

TEST_F(InfoDettaglioTest, ItemCommandsFollowTheRowsItem) {
  // The button needs both the entry's request and an item found; the three commands need only the
  // item. The availability entry is visible when committed quantities are kept, and enabled when
  // there is an item as well.
  struct Caso {
    const char* codice;
    bool pulsanteChiesto, impegnato;
    bool pulsante, comandi, qtaVisibile, qtaAbilitata;
  } casi[] = {
      {"A1", true, true, true, true, true, true},
      // The entry did not ask for the button; without committed quantities no availability.
      {"A1", false, false, false, true, false, false},
      // An unknown code and a text row have no item.
      {"ZZ", true, true, false, false, true, false},
      {"", true, false, false, false, false, false},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(std::string("code '") + k.codice + "'");
    EntrataDoc.MostraPulsanteArticolo = k.pulsanteChiesto;
    ParametriSys.GestImpegnatoOk = k.impegnato;
    Riga(1, k.codice, "1");
    // Riga has just blanked the description, so the text that makes this a text row is written
    // after it.
    if (!*k.codice) G().Cells(colDescrizione, 1) = "Trasporto";
    Su(1);
    EXPECT_EQ(P().BtnVisualizzaArticolo.Visible, k.pulsante);
    for (const char* voce : {"Visualizza Foto", "Grafico Esplosione D.B.", "Visualizza Anagrafica"})
      EXPECT_EQ(Abilitata(F(), voce), k.comandi) << voce;
    ASSERT_NE(P().PopVisModAnagrafica1, nullptr);
    EXPECT_EQ(P().PopVisModAnagrafica1->Enabled, k.comandi);
    ASSERT_NE(P().QtaDisponibile1, nullptr);
    EXPECT_EQ(P().QtaDisponibile1->Visible, k.qtaVisibile);
    EXPECT_EQ(P().QtaDisponibile1->Enabled, k.qtaAbilitata);
  }
  // The menu item opens the availability of the row's item.
  ParametriSys.GestImpegnatoOk = true;
  const ELEM* aperto = nullptr;
  ServiziInfoDettaglio.MostraQtaDisponibile = [&aperto](const ELEM* e) { aperto = e; };
  Riga(1, "B2", "1");
  Su(1);
  P().QtaDisponibile1->Click();
  ASSERT_NE(aperto, nullptr);
  EXPECT_EQ(CampoArticolo(aperto, 1), "B2");
}

TEST_F(InfoDettaglioTest, AnalysisGroupGivesWayToThePhotoInANarrowWindow) {
  // At 890 wide the photo takes the group's place, at 891 both fit if the height allows: 800 is
  // enough and 600 is not. For kind 5 the group appears only with a second warehouse.
  struct Caso {
    uint8_t tipo;
    int magazzini;
    bool foto;
    int larghezza, altezza;
    bool gruppo, pannelloFoto;
  } casi[] = {
      {1, 1, false, 800, 800, true, false},
      {1, 1, true, 800, 800, false, true},
      {1, 1, true, 890, 800, false, true},
      // Wide enough for both: the photo goes below the group, when the page is tall enough.
      {1, 1, true, 891, 800, true, true},
      {1, 1, true, 1000, 600, false, true},
      // Purchases with one warehouse have no analysis group.
      {5, 1, false, 1000, 800, false, false},
      {5, 1, true, 1000, 800, false, true},
      {5, 2, false, 1000, 800, true, false},
  };
  Riga(1, "A1", "1");
  P().CheckBoxFoto.Visible = true;
  for (const Caso& k : casi) {
    SCOPED_TRACE("kind " + std::to_string(k.tipo) + " width " + std::to_string(k.larghezza) + (k.foto ? " photo" : ""));
    DocAttivo.TipoDocAttivo = k.tipo;
    ArchArticoli->DAT.NumMagazzini = k.magazzini;
    P().CheckBoxFoto.Checked = k.foto;
    F().Width = k.larghezza;
    F().Height = k.altezza;
    // Lays the controls out again for the new size, before Su decides what fits.
    F().Realign();
    Su(1);
    EXPECT_EQ(P().GroupBoxAnalisi.Visible, k.gruppo);
    EXPECT_EQ(P().PanelFoto.Visible, k.pannelloFoto);
    // Never one over the other.
    if (k.gruppo && k.pannelloFoto) {
      // The photo must begin at or below the lower edge of the group and end inside the page.
      EXPECT_GE(P().PanelFoto.Top, P().GroupBoxAnalisi.Top + P().GroupBoxAnalisi.Height);
      EXPECT_LE(P().PanelFoto.Top + P().PanelFoto.Height, P().TabSheetInfo.ClientHeight());
    }
  }
  // No item, neither.
  Riga(1, "ZZ", "1");
  Su(1);
  EXPECT_FALSE(P().GroupBoxAnalisi.Visible);
  EXPECT_FALSE(P().PanelFoto.Visible);
}

// The photo frame shows the row's item picture, and nothing for an item without one.
TEST_F(InfoDettaglioTest, ThePhotoFrameShowsTheRowsItemPicture) {
  // Set before the photo's name is asked for and before the panel is refreshed.
  ArchArticoli->DAT.GestFotoOk = true;
  ELEM* a1 = CercaArticolo("A1", 1);
  ASSERT_NE(a1, nullptr);
  const std::string foto = CreaNomeFoto(ArchArticoli, a1);
  // The picture's folder may not exist yet, and saving needs it.
  ASSERT_TRUE(ForceDirectories(ExtractFilePath(foto)));
  TBitmap b(40, 30);
  // Only the size is checked later: a width of 40 shows that this picture was loaded.
  b.Canvas().Brush.Color = clBlue;
  b.Canvas().FillRect(Rect(0, 0, 40, 30));
  b.SaveToJpegFile(foto);
  Riga(1, "A1", "1");
  Riga(2, "B2", "1");
  P().CheckBoxFoto.Visible = true;
  P().CheckBoxFoto.Checked = true;
  // A size at which the photo panel has room, as in the cases of the preceding test.
  F().Width = 1000;
  F().Height = 800;
  F().Realign();
  Su(1);
  ASSERT_TRUE(P().PanelFoto.Visible);
  EXPECT_TRUE(P().FrameFoto.FotoVisibile());
  ASSERT_TRUE(P().FrameFoto.Image_Foto.Picture);
  EXPECT_EQ(P().FrameFoto.Image_Foto.Picture->Width(), 40);
  EXPECT_TRUE(ModalDriver::ShownOf("TFormCatImg").empty()) << "the panel never opens the photo window";
  Su(2);
  EXPECT_FALSE(P().FrameFoto.FotoVisibile());
  // Removes the picture so that it does not remain for A1 after the test.
  DeleteFile(foto);
}

// "Nuovo + Lotto di Produzione": the batch made in the item window fills the current row; without
// the production module the command is not there.
TEST_F(InfoDettaglioTest, ANewProductionBatchFillsTheCurrentRow) {
  std::string titolo;
  // Takes the place of the item search window and returns true, as if an item had been confirmed.
  // The references it captures are locals of this test, so it may be called only while the test
  // runs.
  ApriRicerca = [&](RecArchivio* a, const std::string& t, bool, bool, bool, bool, bool, bool) {
    titolo = t;
    // The item window saves the new batch at the end of the list.
    qortest::AggiungiElementoProva(a, {{1, "A1+L7"}, {3, "Articolo uno lotto 7"}});
    // With no current element, the command has to find the new batch by itself.
    a->PElemtr = nullptr;
    return true;
  };
  ParametriSys.ProduzioneDisattivaOk = false;
  // The visibility of the command is decided in this call, so it is repeated after the setting
  // changes below.
  ImpostaDettaglioDocumento();
  ASSERT_TRUE(F().NuovoLotto1->Visible);
  EXPECT_EQ(F().NuovoLotto1->ShortCut, ShortCut('L', scCtrl));
  G().Row = 1;
  F().NuovoLotto1->Click();
  EXPECT_EQ(titolo, "Articolo precedente lotto");
  // Cells on a grid that is not const gives a writable cell, which is turned into a string for the
  // comparison.
  EXPECT_EQ(std::string(G().Cells(colCodice, 1)), "A1+L7");
  EXPECT_EQ(std::string(G().Cells(colDescrizione, 1)), "Articolo uno lotto 7");
  ParametriSys.ProduzioneDisattivaOk = true;
  ImpostaDettaglioDocumento();
  EXPECT_FALSE(F().NuovoLotto1->Visible);
  // The setting is shared, so it is put back for whatever runs next.
  ParametriSys.ProduzioneDisattivaOk = false;
}

TEST_F(InfoDettaglioTest, PanelBoxesByTheArchiveAndTheKind) {
  ParametriSys.TaglieColoriFacilitato = 1;
  struct Caso {
    bool colori, foto;
    uint8_t tipo;
    // The two photo and colour boxes follow the archive's flags and "Sottoscorta" appears for kind
    // 1 only, so the mark depends on colori and not on the kind.
    const char* marca;  // of a row whose item has the colour 255, "Colori" ticked
  } casi[] = {{true, false, 1, "255"}, {false, true, 1, ""}, {true, true, 5, "255"}, {false, false, 6, ""}};
  for (const Caso& k : casi) {
    SCOPED_TRACE(std::string(k.colori ? "colours " : "") + (k.foto ? "photos " : "") + "kind " + std::to_string(k.tipo));
    ArchArticoli->DAT.GestColoreOk = k.colori;
    ArchArticoli->DAT.GestFotoOk = k.foto;
    DocAttivo.TipoDocAttivo = k.tipo;
    ImpostaDettaglioDocumento();
    EXPECT_EQ(P().CheckBoxColori.Visible, k.colori);
    EXPECT_EQ(P().CheckBoxFoto.Visible, k.foto);
    EXPECT_EQ(P().CheckBoxSottoscorta.Visible, k.tipo == 1);
    // A hidden "Colori" colours no row, though ticked.
    P().CheckBoxColori.Checked = true;
    // One piece of B2 leaves 9, above the minimum of 8, so no stock mark can hide the colour.
    Riga(1, "B2", "1");
    G().Cells(colColore, 1) = "";
    MarcaRighe();
    EXPECT_EQ(C(colColore, 1), k.marca);
  }
}

TEST_F(InfoDettaglioTest, CategoryTitlesNameTheMenuAndOpenTheirCategories) {
  // The first of the four titles belongs to category kind 6; the second and third belong to 3 and
  // 4, as the clicks below show. The other three names expected here are the ones in place without
  // any change.
  Categorie.Titoli[6] = "Famiglia";
  Categorie.Nomi[6][2] = "Bulloneria";
  // Names and titles are plain arrays, so the version number tells the window that its lists are
  // out of date.
  ++Categorie.VersioneCategorie;
  Riga(1, "A1", "1");
  Su(1);
  const char* titoli[4] = {"Famiglia", "Categoria A", "Categoria B", "Cat. C o Magazzino"};
  for (int k = 0; k < 4; ++k) {
    ASSERT_NE(P().MenuCategorie[static_cast<size_t>(k)], nullptr);
    EXPECT_EQ(P().MenuCategorie[static_cast<size_t>(k)]->Caption, titoli[k]);
    EXPECT_EQ(P().TitoliCategorie[static_cast<size_t>(k)]->Caption, titoli[k]);
    // Row 0 holds the headings, and the four categories have adjacent columns starting at
    // colCatMerce.
    EXPECT_EQ(C(colCatMerce + k, 0), titoli[k]);
  }
  ASSERT_EQ(P().ListeCategorie[0]->Items.Count(), 1);

  // The editor renames a kind and adds a category: titles, menu, headings and lists follow.
  auto apriPrima = ApriCategorie;
  std::vector<int> aperti;
  ApriCategorie = [&aperti](int tipo) {
    aperti.push_back(tipo);
    Categorie.Titoli[static_cast<size_t>(tipo)] = "Titolo " + std::to_string(tipo);
    // Place 7 is free in each kind used here, so every call adds one name: the first list goes
    // from 1 to 2, the second from none to 1.
    Categorie.Nomi[static_cast<size_t>(tipo)][7] = "Nuova";
    ++Categorie.VersioneCategorie;
  };
  P().TitoliCategorie[1]->Click();
  P().MenuCategorie[2]->Click();
  P().MenuCategorie[0]->Click();
  EXPECT_EQ(aperti, (std::vector<int>{3, 4, 6}));
  EXPECT_EQ(P().MenuCategorie[1]->Caption, "Titolo 3");
  EXPECT_EQ(P().TitoliCategorie[2]->Caption, "Titolo 4");
  EXPECT_EQ(C(colCatMerce, 0), "Titolo 6");
  EXPECT_EQ(P().ListeCategorie[0]->Items.Count(), 2);
  EXPECT_EQ(P().ListeCategorie[1]->Items.Count(), 1);
  // Not yet registered: the user is told.
  ApriCategorie = nullptr;
  // Counted before the click, since messages shown earlier remain in the driver's list.
  const size_t prima = ModalDriver::ShownOf("TFormDomand").size();
  P().TitoliCategorie[3]->Click();
  EXPECT_EQ(ModalDriver::ShownOf("TFormDomand").size(), prima + 1);
  ApriCategorie = apriPrima;
}

TEST_F(InfoDettaglioTest, F7OpensTheRowsItemAndASavedItemRewritesTheRow) {
  // The item window is created here and not by the fixture, so this test also frees it at the end.
  CreaFinestraElemento();
  Riga(1, "A1", "4", "10,00");
  AggiornaImportoRiga(1);
  // The element window changes "Prezzo 1" and saves, or closes without saving.
  int aperte = 0;
  // Queues the same answers for as many openings as volte says. The price and the choice to save
  // are captured by value because the script runs after this lambda has returned; the counter is
  // captured by reference to add up over the cases.
  auto scrivePrezzo = [&aperte](const std::string& prezzo, bool salva, int volte = 1) {
    qortest::Script<TFormInser>([&aperte, prezzo, salva](TFormInser& w) {
      ++aperte;
      EXPECT_TRUE(w.ModoModifica);
      EXPECT_EQ(w.ElementoCorrente, CercaArticolo("A1", 1));
      // Row of the fourth field of the layout, "Prezzo 1". A negative answer means the window does
      // not show it, and the ASSERT then leaves the script before the grid is touched.
      const int r = w.RigaCampo(4);
      ASSERT_GE(r, 0);
      w.StringGridk2.Row = r;
      w.StringGridk2.Cells(2, r) = prezzo;
      (salva ? w.BitBtn1 : w.BitBtn2).Click();
    }, volte);
  };
  struct Caso {
    const char* prezzo;
    bool salva, modificabile;
    const char* atteso;  // the row's price afterwards
  } casi[] = {
      {"12,00", true, true, "12,00"},
      // Closed without saving, or a protected document: the row stays as it was.
      {"13,00", false, true, "12,00"},
      {"14,00", true, false, "12,00"},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.prezzo);
    StatoTestata.DocumentoModificabile = k.modificabile;
    StatoTestata.DocumentoVariato = false;
    // Queued before the key is sent, because the window opens and closes within that call.
    scrivePrezzo(k.prezzo, k.salva);
    // The cursor waits in the code of the empty row below: the line above is the one opened.
    G().Row = 2;
    G().Col = colCodice;
    const int prima = aperte;
    // IsShortCut runs the command that has this key and returns true if there was one, so the
    // whole exchange with the item window happens on this line.
    ASSERT_TRUE(F().MainMenu1.IsShortCut(VK_F7, 0));
    EXPECT_EQ(aperte, prima + 1);
    EXPECT_EQ(C(colPrezzo, 1), k.atteso);
    EXPECT_EQ(C(colQuantita, 1), "4") << "the line keeps its quantity";
    // 4 x 12,00 = 48,00. The other value, 40,00, goes with the price of 10,00 the row started
    // from.
    EXPECT_EQ(C(colImporto, 1), std::string(k.atteso) == "12,00" ? "48,00" : "40,00");
    // The document counts as changed only if the item was saved and the row could be rewritten.
    EXPECT_EQ(StatoTestata.DocumentoVariato, k.salva && k.modificabile);
    EXPECT_EQ(G().Row, 2) << "the cursor stays where it was";
    EXPECT_TRUE(TestoVuoto(C(colCodice, 2)));
  }
  // The popup item and the button do the same; a row without item opens nothing.
  StatoTestata.DocumentoModificabile = true;
  // Two openings, one for the popup item and one for the button, neither of them saving. With the
  // three cases above they make 5.
  scrivePrezzo("12,00", false, 2);
  // The button appears only when the entry asks for it, and the Su that follows makes it visible
  // before it is clicked.
  EntrataDoc.MostraPulsanteArticolo = true;
  Su(1);
  P().PopVisModAnagrafica1->Click();
  P().BtnVisualizzaArticolo.Click();
  EXPECT_EQ(aperte, 5);
  Riga(1, "ZZ", "1");
  P().PopVisModAnagrafica1->Click();
  // The code has no item, so the count stays at 5.
  EXPECT_EQ(aperte, 5);
  LiberaFinestraElemento();
}

TEST_F(InfoDettaglioTest, RecipientNoteMarkedForTheKindIsShownAtTheEntry) {
  auto avvisi = [] {
    int n = 0;
    for (auto& m : ModalDriver::ShownOf("TFormDomand")) n += m.Text.find("pagamento anticipato") != std::string::npos;
    return n;
  };
  DestinatarioDoc.Archivio = ArchArticoli;  // any archive showing notes as a message
  DestinatarioDoc.NotaDestinatario = "ATTENZIONE #F pagamento anticipato";
  // The same marked note is used for both calls: this flag alone decides, and the text is not what
  // makes the difference.
  DestinatarioDoc.MostraNotaDestinatario = false;
  ServiziEntrata.MostraNotaDestinatario();
  EXPECT_EQ(avvisi(), 0) << "not marked for this kind";
  DestinatarioDoc.MostraNotaDestinatario = true;
  ServiziEntrata.MostraNotaDestinatario();
  EXPECT_EQ(avvisi(), 1);
}

TEST_F(InfoDettaglioTest, ViewPhotoLooksUpTheShownRowsItem) {
  Riga(1, "B2", "1");
  Su(1);
  // Cleared after the refresh, so the element found below must have been set by the photo command
  // itself.
  ArchArticoli->PElemtr = nullptr;
  VisualizzaFotoDettaglio();
  ASSERT_NE(ArchArticoli->PElemtr, nullptr);
  EXPECT_EQ(ArchArticoli->PElemtr->CodiceInt, 2);
  // An empty new row below shows the line above.
  G().Row = 2;
  G().Col = colCodice;
  ArchArticoli->PElemtr = nullptr;
  VisualizzaFotoDettaglio();
  ASSERT_NE(ArchArticoli->PElemtr, nullptr);
  EXPECT_EQ(ArchArticoli->PElemtr->CodiceInt, 2);
}

// With two warehouses the detail window chooses the lines' warehouses (a click on the
// quantities, unload choice for a sale) and the active one (a click on the label).
TEST_F(InfoDettaglioTest, WarehousesOfTheLinesAndTheActiveOne) {
  ArchArticoli->DAT.NumMagazzini = 2;
  // With this value the label reports that no warehouse is active.
  ParametriDocumento.MagazzinoDocumento = 1001;
  Riga(1, "A1", "2");
  Riga(2, "B2", "1");
  // The line's warehouse is kept in its category C cell, and the window must show it as already
  // chosen.
  G().Cells(colCatC, 2) = "2";
  F().FormShow(nullptr);
  TLabel& mag = P().LabelMagazzinoAttivo;
  EXPECT_TRUE(mag.Visible);
  EXPECT_EQ(mag.Caption, "--> Nessun Magazzino Attivo <--");
  qortest::Script<TFormMagazz>([](TFormMagazz& f) {
    EXPECT_EQ(f.Modo(), 0);
    EXPECT_EQ(f.StringGrid1.Cells(7, 2), FormattaMagazzino(2)) << "the line's own warehouse";
    // The stock of A1 by warehouse: 1 in the first and 2 in the second.
    EXPECT_EQ(f.StringGrid1.Cells(0, 1), "1|2|");
    // Row 1 gets the second warehouse and row 2 loses its own, so the checks cover both writing
    // and clearing a line's choice.
    f.StringGrid1.Cells(7, 1) = "2";
    f.StringGrid1.Cells(7, 2) = "";
    f.BitBtn1.Click();
  });
  Su(1);
  ASSERT_TRUE(P().LabelMagazzini.Visible);
  P().LabelMagazzini.Click();
  EXPECT_EQ(C(colCatC, 1), FormattaCategoria(5, 2));
  EXPECT_EQ(C(colCatC, 2), "");
  EXPECT_TRUE(StatoTestata.DocumentoVariato);

  qortest::Script<TFormMagDef>([](TFormMagDef& f) {
    f.ComboBox1.ItemIndex = 0;
    f.CheckBox1.Checked = true;
    f.BitBtn1.Click();
  });
  ASSERT_NE(F().Articoli1->Find("Scelta Magazzino Attivo"), nullptr);
  mag.Click();
  // The active warehouse is stored counting from 0, while the category written in a line counts
  // from 1: the 0 here becomes FormattaCategoria(5, 1) in the new row.
  EXPECT_EQ(ParametriDocumento.MagazzinoDocumento, 0);
  EXPECT_EQ(mag.Caption.substr(0, 8), "Attivo: ");
  // An item put into a new line goes to the active warehouse.
  G().Row = 3;
  G().Col = colCodice;
  // Puts the item into the current row, which is why the cursor was moved to the empty row 3
  // first.
  CercaCodiceRiga("D4");
  EXPECT_EQ(C(colCodice, 3), "D4");
  EXPECT_EQ(C(colCatC, 3), FormattaCategoria(5, 1));

  // One warehouse: no label and the commands do nothing.
  ArchArticoli->DAT.NumMagazzini = 1;
  F().FormShow(nullptr);
  EXPECT_FALSE(mag.Visible);
  F().Articoli1->Find("Scelta Magazzini")->Click();
  // Row 1 still has the second warehouse chosen earlier: the command has left it as it was.
  EXPECT_EQ(C(colCatC, 1), FormattaCategoria(5, 2));
}

}  // namespace qofattm3Info_test
