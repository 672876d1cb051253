#pragma once
// The document exchange file: one document (header, recipient data, lines) as a text file that
// another installation reads back.
//
// Every line is written trimmed, without characters below 32, and with its characters swapped in
// pairs (ScambiaCaratteri; an odd last character stays), the empty lines and markers included.
// Three blocks, each a line table:
//
//   block 1  the header (TestataDoc): 143 values in a fixed order, 120 empty lines, the marker;
//   block 2  the recipient: the predefined field numbers 1..n of its archive, each followed by
//            "|"; their trimmed values ("|" made blank), each followed by "|"; the number of lines
//            of block 3; the recipient's whole record text; "|" once per field (the offsets); then
//            30 empty lines and the marker. Lines 1, 2, 4 and 5 are empty without a recipient;
//   block 3  per document line: code, description, unit, price, quantity, packages, cost, VAT
//            code, discount 1 (reals), discounts 2 and 3, categories A, B, C, product category,
//            bill-of-materials number (integers); 30 empty lines; the marker.
//
// The marker is "FineListaSalvaDoc15102012". Integers are written with format code 0, reals with
// code 26, flags as 1 or 0; a text read is cut to its field's length. The reader skips at most 1001
// lines looking for a marker. A file that ends inside block 3 is damaged: the reader stops there
// (it never trusts the line count of block 2 for what it allocates).
#include <string>

struct RecArchivio;

inline constexpr const char* FineBloccoScambio = "FineListaSalvaDoc15102012";

// The 1st and 2nd character exchanged, the 3rd and 4th, and so on.
std::string ScambiaCaratteri(const std::string& testo);

// Writes the current document (TestataDoc, ListaRigheDoc) with its recipient from `archivio`
// (clients for sales kinds, suppliers for purchases, as the caller passes it); leaves the preset
// queue holding the recipient's fields. A file that cannot be created is skipped silently. The
// file is written aside and put in place whole.
void SalvaDocumentoTesto(RecArchivio* archivio, const std::string& percorso);

// Clears TestataDoc and the line list, then reads the file into them. A missing file warns
// "File [" + percorso + "] non trovato" and gives false. The recipient is looked for in `archivio`:
// by internal code when its VAT number, tax code and name agree with the header's, else by VAT
// number, tax code, then name (the header's code becomes the one found); destinatarioMancante tells
// whether it must be inserted, with the preset queue (qoServAnag.h) holding its data. Bad numbers
// are read as 0 and reported once ("Dati numerici errati in: " + percorso). A file that ends
// inside the lines shows "Il file [" + percorso + "] è danneggiato", leaves the document cleared
// and gives false. numeriErrati, when given, tells whether a bad number was read (a caller that
// must not keep such a document stops there).
bool CaricaDocumentoTesto(RecArchivio* archivio, bool& destinatarioMancante, const std::string& percorso,
                          bool* numeriErrati = nullptr);
