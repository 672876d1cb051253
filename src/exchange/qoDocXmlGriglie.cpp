/*
 * Fills, checks and draws the grids of the e-invoice window. A grid's column table is found by the
 * grid's address, and the lists in that table are the arguments the key and drawing functions
 * take, so a change of column order is made in the tables here and in the import below. Emptying
 * and import start at row 1, which keeps the titles. The payment import turns the current
 * document's due dates into the same text a user would type in those columns.
 */
#include "exchange/qoDocXmlGriglie.h"

#include <algorithm>
#include <string>

#include "archive/qoParSys.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglScad.h"
#include "common/qoDomand.h"
#include "common/qoLarCol.h"
#include "common/qoTabell.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "exchange/qoDocXmlForm.h"
#include "exchange/qoXmlElem.h"
#include "platform/gfx/Canvas.h"
#include "platform/ui/Grids.h"

namespace qoDocXmlGriglie {
namespace {

// Number, mandatory, date, upper-case, integer and amount columns, the width "+" sets.
const ColonneGrigliaXml kRiferimenti{212, {1}, {2}, {1}, {}, {}, 81};
// Columns count from 0 as in Cells(c, r). With no kind listed, what is typed in this grid is only
// trimmed.
const ColonneGrigliaXml kSal{217, {0}, {}, {}, {}, {}, 150};
const ColonneGrigliaXml kDdt{218, {0, 1}, {1}, {0}, {}, {}, 99};
const ColonneGrigliaXml kPagamenti{242, {2, 6}, {3, 5, 18, 20}, {10, 13}, {4}, {6, 17, 19}, 0};

bool Tra(const std::vector<int>& v, int c) { return std::find(v.begin(), v.end(), c) != v.end(); }

// Blank, when a text holds only blanks.
bool Vuoto(const std::string& s) { return TogliSpazi(s).empty(); }

}  // namespace
}  // namespace qoDocXmlGriglie

// The comparison is by address: a grid of another window, even one with the same name, gives
// nullptr, so the caller must test the result.
const ColonneGrigliaXml* ColonneGrigliaXmlDi(const TFormDocXml& f, const TStringGrid& g) {
  using namespace qoDocXmlGriglie;
  for (const TStringGrid* r : {&f.StringGrid_212, &f.StringGrid_213, &f.StringGrid_214, &f.StringGrid_215,
                               &f.StringGrid_216})
    if (&g == r) return &kRiferimenti;
  if (&g == &f.StringGrid_217) return &kSal;
  if (&g == &f.StringGrid_218) return &kDdt;
  if (&g == &f.StringGrid_242) return &kPagamenti;
  return nullptr;
}

void GestisciTastoGriglia(TStringGrid& g, uint16_t& tasto, const std::vector<int>& date,
                          const std::vector<int>& intere, const std::vector<int>& importi,
                          const std::vector<int>& maiuscole) {
  using qoDocXmlGriglie::Tra;
  if (tasto != VK_RETURN && tasto != VK_TAB) return;
  const int c = g.Col, r = g.Row;
  // A copy, since the cell is written back only once the text has its final form.
  std::string testo = g.Cells(c, r);
  // "+" repeats the cell above, from the second data row on.
  if (r >= 2 && testo == "+")
    testo = g.Cells(c, r - 1);
  else
    testo = TogliControlloESpazi(testo);
  // The kinds are tried in this order and the first match wins, so a column belongs in one list
  // only. A blank date stays blank and is not passed to ControllaData.
  if (Tra(date, c)) {
    if (!qoDocXmlGriglie::Vuoto(testo)) testo = ControllaData(testo);
  } else if (Tra(maiuscole, c)) {
    testo = Maiuscolo(testo);
  } else if (Tra(intere, c)) {
    testo = ControllaNumero(testo, 0);
  } else if (Tra(importi, c)) {
    testo = ControllaNumero(testo, 12);
  }
  g.Cells(c, r) = testo;
  // Tab stores the text too, but its key code is left as it is, so the move to another cell is not
  // made here.
  if (tasto != VK_RETURN) return;
  // Enter moves on: to the next column, or from the last to the first of the next row.
  if (c + 1 < g.ColCount) {
    g.Col = c + 1;
  } else {
    // In a grid of 4 columns with none fixed, Enter in column 3 of row 2 goes to column 0 of row
    // 3. On the last row only the column changes; no row is added.
    g.Col = g.FixedCols;
    if (r + 1 < g.RowCount) g.Row = r + 1;
  }
  // Zero marks the key as used, so that the grid does not act on Enter a second time.
  tasto = 0;
}

void ScegliCodiceGriglia(int numero, TStringGrid& g) {
  const int c = g.Col, r = g.Row;
  if (r < 1) return;
  std::string valore;
  // The table's name comes from the number and the column: 218 and column 1 give "Tab_218_1". The
  // column's title becomes the first argument.
  ApriTabella(g.Cells(c, 0), "Tab_" + std::to_string(numero) + "_" + std::to_string(c), g.Cells(c, r), false, true,
              true, -1, valore);
  g.Cells(c, r) = valore;
}

void DisegnaCellaGriglia(TStringGrid& g, const TRect& rect, int riga, int colonna, const std::vector<int>& obbligatorie) {
  if (!g.Canvas) return;
  TCanvas& cv = *g.Canvas;
  const bool obbligatoria = qoDocXmlGriglie::Tra(obbligatorie, colonna);
  cv.Font.Color = riga == 0 && obbligatoria ? clRed : clBlack;
  TColor sfondo = obbligatoria ? clInfoBk : clWhite;
  // Even rows are darkened a little to make stripes; row 0 counts as even, so the titles are
  // darker too.
  if (riga % 2 == 0) sfondo = RegolaLuminosita(sfondo, -12);
  cv.Brush.Color = sfondo;
  cv.Brush.Style = bsSolid;
  const std::string& testo = g.Cells(colonna, riga);
  // Centres the text but keeps it at least 2 pixels from the left edge. In a cell from 100 to 180,
  // a text 40 wide starts at 120; one 100 wide would start at 90 and is moved to 102.
  const int x = std::max(rect.Left + 2, rect.Left + (rect.Right - rect.Left - cv.TextWidth(testo)) / 2);
  cv.TextRect(rect, x, rect.Top + 3, testo);
}

// The number of rows stays. The payment grid loses its row numbers in column 0 as well, so an
// import writes them again.
void SvuotaGriglia(TStringGrid& g) {
  for (int r = 1; r < g.RowCount; ++r)
    for (int c = 0; c < g.ColCount; ++c) g.Cells(c, r) = "";
}

bool ChiediSvuotaGriglia(TStringGrid& g) {
  if (!ChiediSiNo("Confermi l’azzeramento della tabella")) return false;
  SvuotaGriglia(g);
  return true;
}

void AggiungiRigaGriglia(TStringGrid& g, int larghezza) {
  g.RowCount = g.RowCount + 1;
  if (larghezza > 0) g.ColWidths(g.ColCount - 1) = larghezza;
}

int ImportaScadenzeXml(TFormDocXml& f, bool chiedi) {
  TStringGrid& g = f.StringGrid_242;
  SvuotaGriglia(g);
  g.RowCount = std::max(4, RateScadenze.NumeroRate + 1);
  const RecTestataDoc& t = TestataDoc;
  FormattaScadenze(t.GiornoDoc, t.MeseDoc, t.AnnoDoc, t.CodiceScadenze, 1000, t.TotaleDocumento);
  // The dates themselves, not their display text (which may carry the last amount in brackets,
  // with a blank between its thousands).
  const std::vector<std::string> date = RateScadenze.DateRate;
  // In cents, whatever the totals' format: the last instalment takes what the others leave, so the
  // rows add up to the document's total as the file writes it.
  const std::vector<int64_t> quote = RateInCentesimi(t.TotaleDocumento, static_cast<int>(date.size()));
  int righe = 0;
  for (size_t i = 0; i < date.size(); ++i) {
    const int r = righe + 1;
    // The size set above is only a first estimate. With 4 rows, a fourth date needs row 4 and the
    // grid grows to 7.
    if (r >= g.RowCount) g.RowCount = r + 3;
    g.Cells(5, r) = date[i];
    g.Cells(6, r) = FormattaNumeroXml(12, false, static_cast<double>(quote[i]) / 100);
    ++righe;
  }
  // Without instalments the whole total falls due on the document's own date, in one row, provided
  // that date is not blank.
  if (righe == 0) {
    const std::string data = FormattaData(t.GiornoDoc, t.MeseDoc, t.AnnoDoc);
    if (!TogliSpazi(data).empty()) {
      g.Cells(5, 1) = data;
      g.Cells(6, 1) = FormattaNumeroXml(12, false, t.TotaleDocumento);
      righe = 1;
    }
  }
  // Empty rows get their number too.
  for (int r = 1; r < g.RowCount; ++r) g.Cells(0, r) = std::to_string(r);
  if (chiedi) {
    if (righe == 0)
      MostraMessaggio("Non esistono scadenze nel documento attivo");
    else if (righe == 1)
      MostraMessaggio("E’ stata importata una sola scadenza");
    else
      MostraMessaggio("Sono state importare " + std::to_string(righe) + " scadenze");
  } else if (righe > 0) {
    // The box is only ever ticked here; with no rows it keeps the state it had.
    f.CheckBox_24.Checked = true;
  }
  return righe;
}

int NotaColonnaGriglia(int numero, int colonna) {
  // The five reference grids share one set of notes: column 2 of 212 or 216 gives 2123. Column 5
  // of 242 gives 2425. Grid 217, and a number not listed, gets the single note 2171.
  if (numero >= 212 && numero <= 216) return 2121 + colonna;
  if (numero == 218) return 2181 + colonna;
  if (numero == 242) return 2420 + colonna;
  return 2171;
}
