#pragma once
// The history of a document's lines: every save copies the lines into the statistics file of the
// kind, year and series (".DSV"); this window lists the copies of the current document, lets the
// user search and print them, and puts them back into the detail grid.
#include <cstdint>
#include <string>

class TStringGrid;

// Lists the saved versions of the lines of the document with that progressive number (of the
// current kind, year and series). vediCosti: costs as they are, else coded. Returns 1 when the
// user chose "Sostituisci" or "Aggiungi", after writing the rows into the caller's lines grid
// (code to cost in its columns 1 to 14, the line reference in its column 17); 0 otherwise.
uint8_t ApriStoricoDettaglio(TStringGrid& griglia, int32_t progressivo, uint8_t vediCosti);

// Rows 1 onward of the grid (17 columns) filled with the document's saved lines from the file
// at percorso; rows grow 30 at a time. Gives the number of rows filled; an unreadable file
// gives 0 and an empty list.
int CaricaStoricoDettaglio(TStringGrid& griglia, const std::string& percorso, int32_t progressivo, bool vediCosti);

// Writes the visible rows 1..ultima into the lines grid: after row 0 when sostituisci (every
// row below the heading emptied first), else after the last row whose code or description is
// not blank. The grid grows 100 rows at a time.
void ScriviStoricoInGriglia(const TStringGrid& storico, int ultima, TStringGrid& griglia, bool sostituisci);
