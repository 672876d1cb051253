#pragma once
// Column widths of string grids: fitting a range of columns to the texts they hold and stretching
// them to fill the grid, and the widths a user gave a list window kept between runs.
//
// Width file: "LC_" + grid name + ".DAT" in the program folder ("LCP_" while TerzaDimensioneOk is
// on, a separate set of layouts for the grids of sizes); one line per column from column 0, the
// width in pixels as an integer. The layer has one string grid, so the "Jv" variants (the enhanced
// grids of the old program) take the same class; only the fitting differs (see below).
#include <string>

class TStringGrid;

// Widens every column narrower than its title (row 0) to show it whole; wider ones stay: a list
// still empty shows its titles, its designed widths kept until the data come.
void AllargaColonneAiTitoli(TStringGrid& griglia);

// Fits columns primaCol..ultimaCol to the texts of rows primaRiga..ultimaRiga (whole texts), then,
// when forza is set or the columns leave room in the grid, stretches primaCol..colRiempi to fill
// the client width.
void AdattaColonneGriglia(TStringGrid& griglia, int primaCol, int ultimaCol, int primaRiga, int ultimaRiga,
                          int colRiempi, bool forza);
// The worker: caratteri > 0 measures only the first caratteri characters of each cell.
//  - bounds outside the grid fall back to the grid's first or last column/row;
//  - past 300 rows only every g-th row is measured, g = (ultima - prima) div 300;
//  - a column is its widest text + 10, 9 when empty, within 1 and 80 % of the client width.
void AdattaColonneRiempi(TStringGrid& griglia, int primaCol, int ultimaCol, int primaRiga, int ultimaRiga,
                         int colRiempi, bool forza, int caratteri);
// As above; when the columns are too wide and not forced, the widest of primaCol..colRiempi is
// shrunk (or halved and the range scaled) so that they fit the grid.
void AdattaColonneJvRiempi(TStringGrid& griglia, int primaCol, int ultimaCol, int primaRiga, int ultimaRiga,
                           int colRiempi, bool forza, int caratteri);
void AdattaColonneGrigliaJv(TStringGrid& griglia, int primaCol, int ultimaCol, int primaRiga, int ultimaRiga,
                            int colRiempi, bool forza);

// The width file of a grid.
std::string CreaNomeLarghezzeColonne(const std::string& nomeGriglia);
// Reads the widths into the grid's columns; true when every column got one. A line that is
// missing, not a number, negative or wider than the grid stops the reading and gives its column
// 30. A missing file gives false and nothing is logged.
bool CaricaLarghezzeColonne(TStringGrid& griglia, const std::string& nomeGriglia);
// Writes the grid's column widths.
void SaveColJvSg(TStringGrid& griglia, const std::string& nomeGriglia);
// Deletes the width file: the window's own layout comes back.
void CancellaLarghezzeColonne(const std::string& nomeGriglia);
