#pragma once
// Operations on the current line list (qoglRighe.h) shared by the document windows, transfers,
// summaries, the cash-register output and the label printing, and the import of lines from a
// text file.
//
// Import files are Windows-1252 text. Layouts of a record, values separated by ";" (layout 0:
// one value per line):
//
//   0  four lines: code, description, quantity, price
//   1  code;description;quantity;price
//   2  code;quantity;price
//   3  code;quantity
//   4  code (and any layout above 4)
//
// A value that begins with a double quote loses every double quote in it; one that begins with a
// single quote every single quote. Numbers are read as the settings are (LeggiNumeroEsponente);
// a bad one counts 0 and the file is reported once ("Dati numerici errati in: " + path).
#include <string>

struct RecRigaDoc;

// Sum of the quantities of the list (0 when empty).
double TotaleQuantitaRighe();
// The quantity of this line and of every later one changes sign.
void InvertiQuantitaDa(RecRigaDoc* riga);
void InvertiQuantitaRighe();
// Lines of the same item merged into the earliest: codes compared on their first
// RaggruppaPrimiCaratteri characters (1 to 14), else whole. With stessoPrezzo only lines with the
// same price, discounts and VAT code merge. The earliest takes the later one's quantity added, its
// price and discounts; the later line is removed.
void UnisciRigheUguali(bool stessoPrezzo);
// The line's quantity and packages (all three 0 without a line); primo is always 0.
void LeggiQuantitaColliRiga(const RecRigaDoc* riga, double& primo, double& quantita, double& colli);
std::string SvuotaTestoCodice(int codice);
std::string FormattaUnitaMisura(const std::string& testo);

// Price list argument of the import: 0 or 1 "Prezzo 1", 2 to 5 "Prezzo 2" to "Prezzo 5", 6 none,
// 7 "Costo Ultimo", above 7 "Prezzo 1". Also the band of banded discounts.
// Discount modes: 1 the document's (sconto1..3), 2 the item's, 3 one band of the item's; others
// none. scontoTipo is the kind's "Nel dett. usa sconto" (3 forces "Prezzo 1").
// Appends the file's lines to the list, completed from the items archive. A file that cannot be
// opened imports nothing, silently. The number of lines appended.
int ImportaRigheDaTesto(const std::string& percorso, int layout, int listino, double sconto1, int sconto2,
                        int sconto3, int modoSconto, int scontoTipo, bool vendita, bool sommaScontiTestata);
