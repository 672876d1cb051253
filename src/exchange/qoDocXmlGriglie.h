#pragma once
// The eight grids of the e-invoice window's header page: five of references to other documents
// (212 to 216), the work-progress phases (217), the delivery notes (218) and the payments (242).
// Row 0 holds the titles; the payment grid's column 0 the row numbers. What a user types is
// normalised on Enter or Tab by the column's kind (date, upper case, integer, amount); a
// double-click opens the code table "Tab_" + grid + "_" + column + ".tab" of the data folder (the
// five reference grids share 212's); mandatory columns have red titles.
#include <cstdint>
#include <vector>

#include "platform/gfx/GfxTypes.h"

class TFormDocXml;
class TStringGrid;

struct ColonneGrigliaXml {
  int Numero = 0;  // 212 .. 218, 242
  std::vector<int> Obbligatorie, Date, Maiuscole, Intere, Importi;
  int LarghezzaPiu = 0;  // "+" sets the last column's width to it (0: unchanged)
};
// The columns of grid g of window f; nullptr for a grid of no e-invoice window.
const ColonneGrigliaXml* ColonneGrigliaXmlDi(const TFormDocXml& f, const TStringGrid& g);

void GestisciTastoGriglia(TStringGrid& g, uint16_t& tasto, const std::vector<int>& date,
                          const std::vector<int>& intere, const std::vector<int>& importi,
                          const std::vector<int>& maiuscole);
// The code table of the grid's current column, on the cell's text (data rows only).
void ScegliCodiceGriglia(int numero, TStringGrid& g);
void DisegnaCellaGriglia(TStringGrid& g, const TRect& rect, int riga, int colonna, const std::vector<int>& obbligatorie);

void SvuotaGriglia(TStringGrid& g);
// "Confermi l’azzeramento della tabella": on Si the grid is emptied.
bool ChiediSvuotaGriglia(TStringGrid& g);
void AggiungiRigaGriglia(TStringGrid& g, int larghezza);

// The due dates of the current document into the payment grid: the number of rows filled. With
// chiedi the user is told how many; without, "Dati Pagamenti" is ticked when any was.
int ImportaScadenzeXml(TFormDocXml& f, bool chiedi);
// The help note of a grid's column (page "Testata").
int NotaColonnaGriglia(int numero, int colonna);
