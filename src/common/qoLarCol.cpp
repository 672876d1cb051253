/*
 * Fits grid columns to their texts and keeps column widths in a text file. A fit measures first,
 * writing each fitted width straight into the grid, then scales those widths to the client width;
 * the Jv path adds a last step that narrows columns which are still too wide. The measured range
 * and sum travel between the steps in one small record, so the steps must run in that order.
 * Loading, saving and deleting share one file name, built from the grid name and a global option.
 */
#include "common/qoLarCol.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "common/qoCartProg.h"
#include "common/qoGlobLog.h"
#include "common/qoImpost.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "platform/gfx/Canvas.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Grids.h"
#include "platform/ui/TitoliGriglia.h"

namespace {

// The fitted widths of one call, before anything is stretched or shrunk.
struct Misure {
  int primaCol = 0, ultimaCol = 0, colRiempi = 0;
  int cliente = 0;
  int somma = 0;
};

// Both counts must be above zero, which the callers check. Each last bound is corrected before its
// first bound, because the first is compared with it. colRiempi is held to the grid's last column,
// not to ultimaCol, so it may lie beyond the measured range.
Misure MisuraColonne(TStringGrid& g, int primaCol, int ultimaCol, int primaRiga, int ultimaRiga, int colRiempi,
                     int caratteri) {
  Misure m;
  const int ultimaG = g.ColCount - 1, ultimaR = g.RowCount - 1;
  if (ultimaCol < 0 || ultimaCol > ultimaG) ultimaCol = ultimaG;
  if (primaCol < 0 || primaCol > ultimaCol) primaCol = 0;
  if (ultimaRiga < 0 || ultimaRiga > ultimaR) ultimaRiga = ultimaR;
  if (primaRiga < 0 || primaRiga > ultimaRiga) primaRiga = 0;
  if (colRiempi < 0 || colRiempi > ultimaG) colRiempi = ultimaG;
  m.primaCol = primaCol;
  m.ultimaCol = ultimaCol;
  m.colRiempi = colRiempi;
  m.cliente = g.ClientWidth();

  // Long lists are sampled: measuring every row of thousands would make every refresh slow.
  int passo = 1;
  // With rows 0 to 1000 the step is 1000 / 300 = 3 and r runs from 0 to 333, so rows 0, 3, 6 up to
  // 999 are measured. A wide text in a row between them does not count.
  if (ultimaRiga - primaRiga > 300) passo = std::clamp((ultimaRiga - primaRiga) / 300, 1, std::max(1, ultimaRiga));

  TCanvas misura;
  // The canvas needs the grid's own font before measuring; widths taken in another font would not
  // match the cells.
  misura.Font = g.EffectiveFont();
  const int massimo = static_cast<int>(Round(m.cliente * 0.8));
  for (int c = primaCol; c <= ultimaCol; ++c) {
    int larghezza = 0;
    for (int r = primaRiga; r <= ultimaRiga / passo; ++r) {
      const std::string& testo = g.Cells(c, r * passo);
      if (testo.empty()) continue;
      const int w = misura.TextWidth(caratteri > 0 ? testo.substr(0, static_cast<size_t>(caratteri)) : testo);
      larghezza = std::max(larghezza, w);
    }
    // In a client width of 500 the cap is 400: a text of 120 gives 130, one of 395 gives 400. The
    // inner max keeps the upper bound at 1 or more when the client width is zero, since std::clamp
    // needs ordered bounds.
    larghezza = larghezza == 0 ? 9 : std::clamp(larghezza + 10, 1, std::max(1, massimo));
    g.ColWidths(c) = larghezza;
    m.somma += larghezza;
  }
  return m;
}

// Stretches the range to the client width when forced or when it leaves room; true when done.
bool Riempi(TStringGrid& g, const Misure& m, bool forza) {
  const int colonne = m.ultimaCol - m.primaCol + 1;
  // One pixel per column is added to the sum. Four columns totalling 396 in a client width of 500
  // give 500 / 400 = 1.25, so a column of 80 becomes 100. With forza the factor can also fall
  // below 1 and narrow the columns.
  if (!forza && m.somma + colonne >= m.cliente) return false;
  const double fattore = static_cast<double>(m.cliente) / (m.somma + colonne);
  const int fine = m.colRiempi > m.primaCol ? m.colRiempi : m.ultimaCol;
  for (int c = m.primaCol; c <= fine; ++c) g.ColWidths(c) = static_cast<int>(Round(g.ColWidths(c) * fattore));
  return true;
}

}  // namespace

void AdattaColonneRiempi(TStringGrid& griglia, int primaCol, int ultimaCol, int primaRiga, int ultimaRiga,
                         int colRiempi, bool forza, int caratteri) {
  // A grid without columns would leave an empty range with sum 0, and a forced stretch would then
  // divide by zero.
  if (griglia.ColCount <= 0 || griglia.RowCount <= 0) return;
  const Misure m = MisuraColonne(griglia, primaCol, ultimaCol, primaRiga, ultimaRiga, colRiempi, caratteri);
  Riempi(griglia, m, forza);
}

void AdattaColonneGriglia(TStringGrid& griglia, int primaCol, int ultimaCol, int primaRiga, int ultimaRiga,
                          int colRiempi, bool forza) {
  AdattaColonneRiempi(griglia, primaCol, ultimaCol, primaRiga, ultimaRiga, colRiempi, forza, 0);
}

void AdattaColonneJvRiempi(TStringGrid& griglia, int primaCol, int ultimaCol, int primaRiga, int ultimaRiga,
                           int colRiempi, bool forza, int caratteri) {
  if (griglia.ColCount <= 0 || griglia.RowCount <= 0) return;
  const Misure m = MisuraColonne(griglia, primaCol, ultimaCol, primaRiga, ultimaRiga, colRiempi, caratteri);
  // Nothing more is done after a stretch, nor when the stretch range holds fewer than three
  // columns.
  if (Riempi(griglia, m, forza) || m.colRiempi <= m.primaCol + 1) return;
  // Too wide: bring the columns of the stretch range back inside the grid.
  int totale = 0;
  for (int c = m.primaCol; c <= m.colRiempi; ++c) totale += griglia.ColWidths(c);
  if (m.cliente >= totale) return;
  int larga = m.primaCol;
  for (int c = m.primaCol + 1; c <= m.colRiempi; ++c)
    if (griglia.ColWidths(c) > griglia.ColWidths(larga)) larga = c;
  const int w = griglia.ColWidths(larga);
  // Halving is for an excess that half of the widest column cannot absorb. Widths 200, 300, 200,
  // 200 in 500 total 900: 300 becomes 150, and the remaining 750 are scaled by 500 / 750 to about
  // 133, 100, 133, 133.
  if (m.cliente < totale - w / 2) {
    const int nuova = w / 2;
    griglia.ColWidths(larga) = nuova;
    const int resto = totale - nuova;
    if (resto <= 0) return;
    const double fattore = static_cast<double>(m.cliente) / resto;
    for (int c = m.primaCol; c <= m.ultimaCol; ++c)
      griglia.ColWidths(c) = static_cast<int>(Round(griglia.ColWidths(c) * fattore));
  } else {
    // Here the widest column absorbs the whole excess and one pixel more: 300, 100, 100 in 400
    // become 199, 100, 100.
    griglia.ColWidths(larga) = w - (totale - m.cliente + 1);
  }
}

void AllargaColonneAiTitoli(TStringGrid& griglia) {
  for (int c = 0; c < griglia.ColCount; ++c)
    griglia.ColWidths(c) = std::max(static_cast<int>(griglia.ColWidths(c)), LarghezzaTitolo(griglia, c));
}

void AdattaColonneGrigliaJv(TStringGrid& griglia, int primaCol, int ultimaCol, int primaRiga, int ultimaRiga,
                            int colRiempi, bool forza) {
  AdattaColonneJvRiempi(griglia, primaCol, ultimaCol, primaRiga, ultimaRiga, colRiempi, forza, 0);
}

// The option is read at each call, so a layout saved with TerzaDimensioneOk on is neither loaded
// nor deleted while it is off.
std::string CreaNomeLarghezzeColonne(const std::string& nomeGriglia) {
  return PercorsoProgramma((OpzioniGriglie.TerzaDimensioneOk ? "LCP_" : "LC_") + nomeGriglia + ".DAT");
}

// On false after a bad line the grid is already partly changed: earlier columns have their saved
// widths, later ones the widths they had before.
bool CaricaLarghezzeColonne(TStringGrid& griglia, const std::string& nomeGriglia) {
  TQorTextFile f;
  // A grid without a saved layout is the usual case: nothing to log.
  if (!f.OpenRead(CreaNomeLarghezzeColonne(nomeGriglia))) return false;
  bool errore = false;
  const int cliente = griglia.ClientWidth();
  for (int c = 0; c < griglia.ColCount && !errore; ++c) {
    std::string riga;
    int larghezza = 30;
    bool sbagliato = !f.ReadLine(riga);
    if (!sbagliato) {
      const std::string t = TogliSpazi(riga);
      const auto [fine, ec] = std::from_chars(t.data(), t.data() + t.size(), larghezza);
      // The whole line must be the number, so "120px" is refused although it starts with valid
      // digits.
      sbagliato = t.empty() || ec != std::errc() || fine != t.data() + t.size() || larghezza < 0 || larghezza > cliente;
    }
    if (sbagliato) {
      errore = true;
      // A negative or too large number has already been stored in larghezza, so the default is set
      // again.
      larghezza = 30;
    }
    griglia.ColWidths(c) = larghezza;
  }
  f.Close();
  ControllaIoLettura("CaricaLarghezzeColonne");
  return !errore;
}

void SaveColJvSg(TStringGrid& griglia, const std::string& nomeGriglia) {
  TQorTextFile f;
  if (f.Create(CreaNomeLarghezzeColonne(nomeGriglia))) {
    // Writing stops at the first failure; the shorter file then makes a later load stop at the
    // first missing line.
    for (int c = 0; c < griglia.ColCount; ++c)
      if (!f.WriteLine(std::to_string(griglia.ColWidths(c)))) break;
    f.Close();
  }
  ControllaIoScrittura("SaveColJvSg");
}

void CancellaLarghezzeColonne(const std::string& nomeGriglia) { DeleteFile(CreaNomeLarghezzeColonne(nomeGriglia)); }
