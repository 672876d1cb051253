#pragma once
// The counter sale: a shop sells over the counter without a document of the archive, or (second
// mode) records the unloading of unsaleable goods. The lines live in the window's grid as the
// texts shown; they leave it as the current line list (RigheDaGriglia) and come back from it
// (GrigliaDaRighe). While the window is open the current document kind is 30, so the shared line
// routines treat its lines as sales lines.
//
// Grid columns: 0 row number ("New" for a code not in the items archive), 1 code, 2 description,
// 3 quantity, 4 discount text, 5 price, 6 amount, 7 VAT code, 8 unit, 9 to 12 the item categories
// of kinds 6, 3, 4 and 5, 13 cost (coded, one pixel wide, when the user may not see costs),
// 14 "Copia" mark, 15 row mark, 16 the line's own bill-of-materials reference with its check letter.
#include <string>

class TFormVenDet;

constexpr int kTipoDocBanco = 30;  // the current kind while the window is open

enum ColonnaVendita : int {
  cvNumero = 0, cvCodice = 1, cvDescrizione = 2, cvQuantita = 3, cvSconto = 4, cvPrezzo = 5, cvImporto = 6,
  cvIva = 7, cvUnita = 8, cvCatMerce = 9, cvCatA = 10, cvCatB = 11, cvCatC = 12, cvCosto = 13, cvCopia = 14,
  cvMarca = 15, cvDistinta = 16, NUM_COLONNE_VENDITA = 17
};
constexpr int kRigheLibereVendita = 201;  // empty rows below the lines
constexpr int kRigheAggiunteVendita = 150;  // rows added when lines come within 15 rows of the end

class TComboBox;
class TLabel;
// The three client-category lists with their kinds' titles and named categories (the counter
// sale and the goods loading).
void CaricaListeCategorieCliente(TLabel* const (&titoli)[3], TComboBox* const (&liste)[3]);

struct ColonneRiga;
// The grid's columns for the row conversions shared with the document lines.
const ColonneRiga& ColonneVendita();

// The window's mode while it is open: true the sale, false the unloading.
extern bool ModoVendita;

// Opens the window (rights of area 7 to change data): vendita true for the sale.
void ApriVenditaDettaglio(bool vendita);
// The open window (null when none).
TFormVenDet* FinestraVendita();

// The number of the last grid row with a code or a description (0 for no lines).
int ContaRigheVendita(const TFormVenDet& f);
// The grid's lines into the current line list: with soloMarcate and a row marked in "Copia" only
// the marked rows; blank rows skipped. Codes not in the archive are told together ("Articoli non
// in archivio:[-A-B]"), bad numbers once.
void RigheDaGriglia(TFormVenDet& f, bool soloMarcate);
// The current line list into the grid (its lines plus 201 empty rows), row 1 current, the sale
// data from the mode's defaults.
void GrigliaDaRighe(TFormVenDet& f);
// The date of the sale in hand: the clock's day, or a date the operator chose in this run (kept
// until changed back to the day). nuovaVendita: a sale was just posted, its date is looked at first.
void ProponiDataVendita(TFormVenDet& f, bool nuovaVendita);
// Before a sale is posted: a date the window proposed, untouched, of a day the clock has left
// (the window open past midnight) becomes the clock's day.
void DataVenditaInCorso(TFormVenDet& f);
// Grows the grid by 150 rows when row is within 15 rows of its end.
void AllungaGrigliaVendita(TFormVenDet& f, int riga);
