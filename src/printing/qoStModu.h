#pragma once
// Print modules: a pre-printed form (a payment slip, a card) onto which one master-data element
// prints per page: fixed texts, the element's fields ("[" + field name + "]") and an amount in
// figures and in words, each row at up to three places in millimetres with its own font.
//
// The module file "<name>.mdl" in the archives folder, one value per line (CR LF):
//   1           "File modulo per Qor win"
//   2 - 5       page height, page width, top offset, left offset (mm, integers)
//   6 - 2075    rows 1 to 90, 23 lines each: constant, value text, then for each of the three
//               placements: Lung1, Cart1, Styl12 + 100 x Tipo1, Size1, Colr1, x1, y1
//   2076        decimals treatment of the amount in words (0 to 3)
//   2077        background picture file name
//   2078        background picture on ("1" / "0"; read as true when above 0)
//   2079 - 2082 picture box: from X, to X, from Y, to Y (integers)
//   2083 - 5762 rows 91 to 250, as above
//   5763        picture not printed, 5764 comma removed from the amount, 5765 long-text line length
// Reals are written with six decimals and read with or without an exponent. The file is written
// aside and put in place whole: a failed save leaves the old module.
#include <array>
#include <cstdint>
#include <string>

#include "platform/gfx/GfxTypes.h"

class TCanvas;
class TStringGrid;
struct ELEM;
struct RecArchivio;

constexpr int kRigheModulo = 250;
inline constexpr const char* kIntestazioneModulo = "File modulo per Qor win";

// One placement of a row.
struct RecParModu {
  std::string Cart1;    // font name
  int32_t Lung1 = 0;    // box length in mm; printed only above 0
  int32_t Styl12 = 0;   // 0 regular, 1 bold, 2 italic, 3 bold italic, 4 underlined
  int32_t Tipo1 = 0;    // units: 0 left, 1 centred, 2 right; tens: letter spacing 0, 1, 2 blanks
  int32_t Size1 = 0;    // points
  int32_t Colr1 = 0;    // RGB colour
  double x1 = 0, y1 = 0;  // left edge and vertical centre, mm from the offsets
  bool operator==(const RecParModu&) const = default;
};

struct RigaModulo {
  std::string Costante, Valore;
  std::array<RecParModu, 3> P;
  bool operator==(const RigaModulo&) const = default;
};

// The module in memory (one at a time).
struct RecParametriModulo {
  int AltezzaPagina = 288, LarghezzaPagina = 200, SpazioIniziale = 0, SpazioSinistra = 0;
  std::array<RigaModulo, kRigheModulo + 1> Righe;  // [1..250]
  int TrattamentoDecimali = 0;  // "uno/10", "uno,dieci", "uno,10", "uno/dieci"
  std::string NomeImmagine;
  bool ImmagineOk = false;
  int DaX = 0, AX = 200, DaY = 0, AY = 288;
  bool NonStampareImmagine = false;
  bool TogliVirgola = false;
  int LunghezzaRiga = 60;
  bool operator==(const RecParametriModulo&) const = default;
};
extern RecParametriModulo ParametriModulo;

// The run's module names (in the preferences) and current index.
struct RecStatoModuli {
  int IndiceModulo = 0;
};
extern RecStatoModuli StatoModuli;

void IniziaModulo();
// The file of a module name: its base name + ".mdl" in the archives folder.
std::string PercorsoModulo(const std::string& nome);
// Reads the module; a blank name does nothing. A missing file leaves the empty module without a
// word; a wrong first line "File parametri errato" (the empty module); bad numbers read 0 and
// "Dati numerici errati in: " + the name. True when a module was read.
bool CaricaModulo(const std::string& nome);
// Writes the module aside and puts it in place; false, with an error naming the file, when it
// cannot be written (the old file stays). A blank name does nothing (true).
bool SalvaModulo(const std::string& nome);
// The text and the lines of the module file.
std::string TestoModulo(const RecParametriModulo& m);

// The 20 names of an archive kind's modules in the preferences (items 0-19, clients 20-39,
// suppliers 40-59, the fourth archive 60-79).
int PrimoModuloTipo(int tipoArchivio);

// One value of the print grid for an element: "[DATA OGGI]", "[ORA OGGI]" and "[" + a field's
// name + "]" (any case) replaced by the element's trimmed field text (numbers prepared for reading,
// "0" when empty), in one pass over the text: a value that holds a placeholder stays as it is.
std::string RisolviValoreModulo(const std::string& testo, const RecArchivio* archivio, const ELEM* elemento);
// The print grid (columns "N.", "Costante", "Valore"; rows 1..250) from the module and an element:
// from row 1 when row 1's value is a placeholder, else from row 3.
void RisolviValoriModulo(TStringGrid& stampa, const RecArchivio* archivio, const ELEM* elemento);
// Rows 1 and 2 of the print grid: the amount in figures (the amounts' format, empty for 0, commas
// taken out when asked) and in words. importo is the "Importo" text; false when it does not read.
bool AggiornaImportoModulo(TStringGrid& stampa, std::string& importo);

// Scales of a page: pixels (device units) per mm across and down, and the offsets in mm.
struct ScalaModulo {
  double X = 1, Y = 1;
  double SinistraMm = 0, AltoMm = 0;
  // The device point of (x, y) mm.
  int PuntoX(double x) const;
  int PuntoY(double y) const;
};
// On a device of larghezza x altezza units for the module's page.
ScalaModulo ScalaDispositivo(int larghezza, int altezza);
// On the preview: one scale, from the screen width capped at 1024 x 0.96.
ScalaModulo ScalaAnteprima(int larghezzaSchermo);

// Draws one page: the background picture (when on and printed), then rows 1 to 250, each
// placement with Lung1 above 0. valori are the print grid's values by row.
void DisegnaPaginaModulo(TCanvas& canvas, const ScalaModulo& s, const TStringGrid& stampa, bool dimensioni,
                         bool suStampante);
// Where a text starts in its box: see the rules of alignment (left edge plus at most 2 units when
// it fills the box or is left aligned; right edge minus text and at most 3; centred).
int InizioTestoModulo(int sinistra, int larghezzaBox, int larghezzaTesto, int allineamento);
// The row (1 to 249) whose first placement lies under the device point; 0 for none.
int CercaDatoModulo(const ScalaModulo& s, int x, int y);
