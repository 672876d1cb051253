// The layout editor's grids and controls: the layout into the window and back, the row
// operations, the cell dialogs and the search of the item under a point.
#include <algorithm>
#include <cmath>
#include <utility>

#include "archive/qoParDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qoLarCol.h"
#include "common/qoScNfil.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "documents/qoSysFat.h"
#include "platform/os/QorFile.h"
#include "printing/qoModPdP.h"
#include "printing/qoModPdPForm.h"
#include "printing/qoScAllineam.h"
#include "printing/qoScTipo.h"
#include "printing/qomodpdp.h"

namespace qoModPdPGriglie {
namespace {

using M = RecParametriModello;

// Number of data rows per grid, indexed straight by the grid number; entry 0 is a filler because
// grid 0 means none. These counts also bound the lists handed out by ListaVoci, so a count larger
// than its list would read past the end.
constexpr int kRighe[] = {0, NUM_VOCI_TESTATA, NUM_VOCI_TESTATA2, NUM_VOCI_DETTAGLIO, NUM_VOCI_TOTALI,
                          NUM_VOCI_ANAGRAFICA, NUM_VOCI_COSTANTI, NUM_FIGURE_MODELLO, NUM_VOCI_NOMI_DETTAGLIO,
                          NUM_VOCI_ARTICOLI};

// The eight grids that hold RecParDoc2 rows. The set has to match the cases of ListaVoci that
// return a list, since the schema grid holds figures instead.
bool GrigliaVoci(int g) { return g >= 1 && g <= 9 && g != GRIGLIA_SCHEMA; }
// Grids whose rows are free (the caption is the user's): rows move on duplicate and delete.
bool GrigliaLibera(int g) {
  // Pasting relies on this too: in these grids a pasted line pushes the following rows down, in
  // the others it overwrites the row in place.
  return g == GRIGLIA_TESTATA2 || g == GRIGLIA_COSTANTI || g == GRIGLIA_SCHEMA || g == GRIGLIA_NOMI_DETTAGLIO;
}
// Grids whose items are drawn on every detail line: "S" (spacing) in place of "Y".
bool GrigliaDettaglio(int g) {
  return g == GRIGLIA_DETTAGLIO || g == GRIGLIA_NOMI_DETTAGLIO || g == GRIGLIA_ARTICOLI;
}

// Gives the first record of the list behind grid g inside the given m, so a caller can work on a
// copy as well as on ParametriModello. The pointer carries no length: the bound is kRighe[g], and
// record i belongs to grid row i + 1. For the figure grid, or a number outside the grids, the
// result is nullptr, which callers use to tell figures from items.
RecParDoc2* ListaVoci(M& m, int g) {
  switch (g) {
    case GRIGLIA_TESTATA: return m.VociTestata.data();
    case GRIGLIA_TESTATA2: return m.VociTestata2.data();
    case GRIGLIA_DETTAGLIO: return m.VociDettaglio.data();
    case GRIGLIA_TOTALI: return m.VociTotali.data();
    case GRIGLIA_ANAGRAFICA: return m.VociAnagrafica.data();
    case GRIGLIA_COSTANTI: return m.VociCostanti.data();
    case GRIGLIA_NOMI_DETTAGLIO: return m.VociNomiDettaglio.data();
    case GRIGLIA_ARTICOLI: return m.VociArticoli.data();
    default: return nullptr;
  }
}

// Same format code 11 that Lettore uses for reading, so what is shown can be read back.
std::string Reale(double x) { return FormattaNumero(11, true, x); }

// Heading of column c, which must lie within the columns of grid g because the tables are indexed
// without a check. ColonnaNumerica decides by these texts, so rewording a heading can change how
// its cells are normalized.
std::string Intestazione(int g, int c) {
  // The table follows the COL_* order position by position. The two blank entries, 4 and 13, are
  // COL_Y1 and COL_Y2, whose heading depends on the grid and is built further down.
  static const char* const kVoci[NUM_COL_VOCI] = {
      "N.", "Campo", "L1", "X1", "", "Carattere-1", "Stile-1", "Dim-1", "Colore-1", "Allinea-1", "Disattiva",
      "L2", "X2", "", "Carattere-2", "Stile-2", "Dim-2", "Colore-2", "Allinea-2", "H cb", "X cb", "Y cb",
      "S cb", "Dis cb", "Prefisso", "Suffisso"};
  static const char* const kFigure[NUM_COL_FIGURE] = {"N.", "Note", "Disegno", "X1", "Y1", "X2", "Y2",
                                                      "Col.Linee", "Spessore", "Col.Sfondo."};
  if (g == GRIGLIA_SCHEMA) return kFigure[c];
  if (c == COL_Y1 || c == COL_Y2)
    return std::string(GrigliaDettaglio(g) ? "S" : "Y") + (c == COL_Y1 ? "1" : "2");
  return kVoci[c];
}

// A numeric column: its heading names none of the text columns.
bool ColonnaNumerica(int g, int c) {
  if (c <= 0) return false;
  const std::string h = Intestazione(g, c);
  // The words are searched inside the heading, so "Carat" covers both "Carattere-1" and
  // "Carattere-2". "Stile-1" or "Col.Linee" contain none of them and count as numeric. A new text
  // column needs its word here, or its content is treated as a number.
  for (const char* t : {"Campo", "Carat", "Note", "Disegno", "Prefisso", "Suffisso", "Disattiva", "Dis cb"})
    if (h.find(t) != std::string::npos) return false;
  return true;
}

// Writes one record into row r from COL_L1 on; the row number and caption are set by
// MostraGriglia. LeggiVoce is the exact reverse, so a field added here must be added there as
// well.
void MostraVoce(TStringGrid& s, int r, const RecParDoc2& v) {
  s.Cells(COL_L1, r) = Reale(v.Lung1);
  s.Cells(COL_X1, r) = Reale(v.x1);
  s.Cells(COL_Y1, r) = Reale(v.y1);
  s.Cells(COL_CARATTERE1, r) = v.Cart1;
  s.Cells(COL_STILE1, r) = FormattaInteroVuoto(v.Styl1t);
  s.Cells(COL_DIM1, r) = FormattaInteroVuoto(v.Size1);
  s.Cells(COL_COLORE1, r) = FormattaInteroVuoto(v.Colr1);
  s.Cells(COL_ALLINEA1, r) = FormattaInteroVuoto(v.Alln1);
  s.Cells(COL_DISATTIVA, r) = ConvertiSiSpazio(v.DisParamOk);
  s.Cells(COL_L2, r) = Reale(v.Lung2);
  s.Cells(COL_X2, r) = Reale(v.x2);
  s.Cells(COL_Y2, r) = Reale(v.y2);
  s.Cells(COL_CARATTERE2, r) = v.Cart2;
  s.Cells(COL_STILE2, r) = FormattaInteroVuoto(v.Styl2t);
  s.Cells(COL_DIM2, r) = FormattaInteroVuoto(v.Size2);
  s.Cells(COL_COLORE2, r) = FormattaInteroVuoto(v.Colr2);
  s.Cells(COL_ALLINEA2, r) = FormattaInteroVuoto(v.Alln2);
  s.Cells(COL_HCB, r) = Reale(v.hCodBar);
  s.Cells(COL_XCB, r) = Reale(v.xCodBar);
  s.Cells(COL_YCB, r) = Reale(v.yCodBar);
  s.Cells(COL_SCB, r) = Reale(v.sCodBar);
  s.Cells(COL_DISCB, r) = ConvertiSiSpazio(v.DisCodBarOk);
  s.Cells(COL_PREFISSO, r) = v.Prefisso;
  s.Cells(COL_SUFFISSO, r) = v.Suffisso;
}

// The note is a separate argument because it is kept in NoteFigure and not in the figure record.
// COLF_NOTE is the same column as COL_CAMPO.
void MostraFigura(TStringGrid& s, int r, const RecFiguraModello& f, const std::string& nota) {
  s.Cells(COLF_NOTE, r) = nota;
  s.Cells(COLF_DISEGNO, r) = NomeTipoFigura(f.Tipo);
  s.Cells(COLF_X1, r) = Reale(f.x1);
  s.Cells(COLF_Y1, r) = Reale(f.y1);
  s.Cells(COLF_X2, r) = Reale(f.x2);
  s.Cells(COLF_Y2, r) = Reale(f.y2);
  s.Cells(COLF_LINEE, r) = FormattaInteroVuoto(f.ColoreLinea);
  s.Cells(COLF_SPESSORE, r) = FormattaInteroVuoto(f.Spessore);
  s.Cells(COLF_SFONDO, r) = FormattaInteroVuoto(f.ColoreRiempimento);
}

// Reads numbers from cells and edits and keeps the first place that did not read, so that a save
// can refuse before it changes anything.
struct Lettore {
  bool Errore = false;
  int Griglia = 0, Riga = 0, Colonna = 0;
  TWinControl* Controllo = nullptr;

  // Records a place that did not read. A null w means the place is a grid cell, otherwise it is
  // the edit w and the grid number is 0; LeggiModelloDaEditor uses this to choose what to select.
  void Segna(int g, int r, int c, TWinControl* w) {
    // The first error wins, so the order in which the window is read decides which place the user
    // is sent to.
    if (Errore) return;
    Errore = true;
    Griglia = g;
    Riga = r;
    Colonna = c;
    Controllo = w;
  }
  // A bad cell is noted and reading goes on with the value obtained; that value is harmless
  // because the whole copy is dropped when Errore is set.
  double Reale(const TStringGrid& s, int g, int c, int r) {
    bool e = false;
    const double v = LeggiNumero(s.Cells(c, r), 11, e);
    if (e) Segna(g, r, c, nullptr);
    return v;
  }
  int Intero(const TStringGrid& s, int g, int c, int r) {
    bool e = false;
    const int v = LeggiIntero(s.Cells(c, r), e);
    if (e) Segna(g, r, c, nullptr);
    return v;
  }
  // Overload for edits outside the grids: it keeps the control itself, since there is no cell to
  // point to.
  double Reale(TEdit& edit) {
    bool e = false;
    const double v = LeggiNumero(edit.Text, 11, e);
    if (e) Segna(0, 0, 0, &edit);
    return v;
  }
};

// Builds a new record from row r, reversing MostraVoce. It starts from a default record, not from
// the stored one, so a field without a column would return to its default at each reading.
RecParDoc2 LeggiVoce(Lettore& l, const TStringGrid& s, int g, int r) {
  RecParDoc2 v;
  v.Lung1 = l.Reale(s, g, COL_L1, r);
  v.x1 = l.Reale(s, g, COL_X1, r);
  v.y1 = l.Reale(s, g, COL_Y1, r);
  v.Cart1 = s.Cells(COL_CARATTERE1, r);
  v.Styl1t = l.Intero(s, g, COL_STILE1, r);
  v.Size1 = l.Intero(s, g, COL_DIM1, r);
  v.Colr1 = l.Intero(s, g, COL_COLORE1, r);
  v.Alln1 = l.Intero(s, g, COL_ALLINEA1, r);
  // Flags go through TestoSi, which reports nothing to the Lettore: a flag cell cannot block a
  // save.
  v.DisParamOk = TestoSi(s.Cells(COL_DISATTIVA, r));
  v.Lung2 = l.Reale(s, g, COL_L2, r);
  v.x2 = l.Reale(s, g, COL_X2, r);
  v.y2 = l.Reale(s, g, COL_Y2, r);
  v.Cart2 = s.Cells(COL_CARATTERE2, r);
  v.Styl2t = l.Intero(s, g, COL_STILE2, r);
  v.Size2 = l.Intero(s, g, COL_DIM2, r);
  v.Colr2 = l.Intero(s, g, COL_COLORE2, r);
  v.Alln2 = l.Intero(s, g, COL_ALLINEA2, r);
  v.hCodBar = l.Reale(s, g, COL_HCB, r);
  v.xCodBar = l.Reale(s, g, COL_XCB, r);
  v.yCodBar = l.Reale(s, g, COL_YCB, r);
  v.sCodBar = l.Reale(s, g, COL_SCB, r);
  v.DisCodBarOk = TestoSi(s.Cells(COL_DISCB, r));
  v.Prefisso = s.Cells(COL_PREFISSO, r);
  v.Suffisso = s.Cells(COL_SUFFISSO, r);
  return v;
}

RecFiguraModello LeggiFigura(Lettore& l, const TStringGrid& s, int r) {
  RecFiguraModello f;
  // The kind is shown as a name and converted back here, outside the numeric check.
  f.Tipo = LeggiTipoFigura(s.Cells(COLF_DISEGNO, r));
  f.x1 = l.Reale(s, GRIGLIA_SCHEMA, COLF_X1, r);
  f.y1 = l.Reale(s, GRIGLIA_SCHEMA, COLF_Y1, r);
  f.x2 = l.Reale(s, GRIGLIA_SCHEMA, COLF_X2, r);
  f.y2 = l.Reale(s, GRIGLIA_SCHEMA, COLF_Y2, r);
  f.ColoreLinea = l.Intero(s, GRIGLIA_SCHEMA, COLF_LINEE, r);
  f.Spessore = l.Intero(s, GRIGLIA_SCHEMA, COLF_SPESSORE, r);
  f.ColoreRiempimento = l.Intero(s, GRIGLIA_SCHEMA, COLF_SFONDO, r);
  return f;
}

// Caption of row n, counted from 1. For the constants, the figures and the detail names it is the
// user's text held in the layout, stored at n - 1; the other grids ask a title or archive
// function.
std::string TitoloRiga(int g, int n) {
  const M& m = ParametriModello;
  switch (g) {
    case GRIGLIA_TESTATA: return TitoloVoceTestata(n);
    case GRIGLIA_TESTATA2: return TitoloDomandaTestata(n);
    case GRIGLIA_DETTAGLIO: return TitoloVoceDettaglio(n);
    case GRIGLIA_TOTALI: return TitoloVoceTotali(n);
    // The same grid serves customers or suppliers, depending on whether the current document is a
    // sale.
    case GRIGLIA_ANAGRAFICA: return NomeCampoArchivio(DocumentoVendita() ? ArchClienti : ArchFornitori, n);
    case GRIGLIA_COSTANTI: return m.TestiCostanti[static_cast<size_t>(n - 1)];
    case GRIGLIA_SCHEMA: return m.NoteFigure[static_cast<size_t>(n - 1)];
    case GRIGLIA_NOMI_DETTAGLIO: return m.TestiNomiDettaglio[static_cast<size_t>(n - 1)];
    default: return NomeCampoArchivio(ArchArticoli, n);
  }
}

// The extent of the drawing over the active items' parts and the figures.
void MisuraSchema(const M& m) {
  RecStatoModPdP& s = StatoModPdP;
  // The minimums start at the sheet's size and the maximums at 0, so the first measured element
  // narrows them. With nothing to measure they stay that way, and the minimum is then greater than
  // the maximum.
  s.MinX = m.LarghezzaFoglio;
  s.MaxX = 0;
  s.MinY = AltezzaEffettivaFoglio(m);
  s.MaxY = 0;
  auto punto = [&](double x, double lung, double y) {
    // A coordinate of 0 counts as not set and does not pull the minimum to the edge. A part at x
    // 10 with length 50 gives a minimum of 10 and a maximum of 60.
    if (x > 0) s.MinX = std::min(s.MinX, x);
    s.MaxX = std::max(s.MaxX, x + lung);
    if (y > 0) s.MinY = std::min(s.MinY, y);
    s.MaxY = std::max(s.MaxY, y);
  };
  // ListaVoci takes a modifiable layout; the cast is there to call it, and the loop below just
  // reads.
  M& mm = const_cast<M&>(m);
  for (int g = 1; g <= 9; ++g) {
    const RecParDoc2* l = ListaVoci(mm, g);
    if (!l) continue;
    for (int i = 0; i < kRighe[g]; ++i) {
      const RecParDoc2& v = l[i];
      // Switched-off items are left out of the extent.
      if (!VoceAttiva(v)) continue;
      // The two parts of an item are measured separately, and one without a length is ignored.
      if (v.Lung1 > 0) punto(v.x1, v.Lung1, v.y1);
      if (v.Lung2 > 0) punto(v.x2, v.Lung2, v.y2);
    }
  }
  // Figures count when they have a thickness. Their second corner is already a coordinate, so no
  // length is added to it.
  for (const RecFiguraModello& f : m.FigureModello)
    if (f.Spessore > 0) {
      if (f.x1 > 0) s.MinX = std::min(s.MinX, f.x1);
      s.MaxX = std::max(s.MaxX, f.x2);
      if (f.y1 > 0) s.MinY = std::min(s.MinY, f.y1);
      s.MaxY = std::max(s.MaxY, f.y2);
    }
}

// Passes false where Reale passes true: this one is for the labels, not for the cells.
std::string Numero(double x) { return FormattaNumero(11, false, x); }

void MostraEstensione() {
  TFormModPdP& f = *FormModPdP;
  const RecStatoModPdP& s = StatoModPdP;
  // Index 13 is row 14 of the "Testata" grid, the item whose position is shown as "Segue".
  const RecParDoc2& segue = ParametriModello.VociTestata[13];
  f.LabelSchemaX.Caption = "Dimensioni Schema: - Orizzontali Min " + Numero(s.MinX) + "   Max " + Numero(s.MaxX);
  f.LabelSchemaY.Caption = "- Verticali Min " + Numero(s.MinY) + "   Max " + Numero(s.MaxY);
  f.LabelSegue.Caption = "Posizione scritta \"Segue\" x1=" + Numero(segue.x1) + "  y1=" + Numero(segue.y1);
}

void MostraGriglia(int g) {
  TFormModPdP& f = *FormModPdP;
  TStringGrid& s = *f.Griglia(g);
  M& m = ParametriModello;
  // The two column counts belong to different unnamed enums; the casts give both branches of the
  // choice the type int.
  const int colonne = g == GRIGLIA_SCHEMA ? static_cast<int>(NUM_COL_FIGURE) : static_cast<int>(NUM_COL_VOCI);
  s.ColCount = colonne;
  // One row more than the data, for the headings in row 0.
  s.RowCount = kRighe[g] + 1;
  s.ClearCells();
  for (int c = 0; c < colonne; ++c) s.Cells(c, 0) = Intestazione(g, c);
  // No list means the figure grid, whose rows are filled by MostraFigura.
  const RecParDoc2* l = ListaVoci(m, g);
  for (int n = 1; n <= kRighe[g]; ++n) {
    s.Cells(0, n) = std::to_string(n);
    s.Cells(COL_CAMPO, n) = TitoloRiga(g, n);
    if (l)
      MostraVoce(s, n, l[n - 1]);
    else
      MostraFigura(s, n, m.FigureModello[static_cast<size_t>(n - 1)], m.NoteFigure[static_cast<size_t>(n - 1)]);
  }
}

// Moves the grid's cursor, keeping it off the heading row and the number column. The grid needs at
// least two rows and two columns, because std::clamp requires its lower bound not to exceed the
// upper one. StatoModPdP is not touched; that is the job of SelezionaCellaModello.
void SelezionaCella(TStringGrid& s, int c, int r) {
  c = std::clamp(c, 1, s.ColCount - 1);
  r = std::clamp(r, 1, s.RowCount - 1);
  s.Col = c;
  s.Row = r;
}

// Row n of grid g (1-based, columns from primo on) moved onto row n + 1.
void CopiaRiga(TStringGrid& s, int da, int a, int primo) {
  // Copies row da over row a in either direction. When several rows are shifted, the caller must
  // choose the order so that no row is overwritten before it has been copied.
  for (int c = primo; c < s.ColCount; ++c) s.Cells(c, a) = std::string(s.Cells(c, da));
}
void SvuotaRiga(TStringGrid& s, int r, int primo) {
  for (int c = primo; c < s.ColCount; ++c) s.Cells(c, r) = "";
}

// The bar separates the fields in the clipboard file, so one inside a cell becomes a space: "A|B"
// is stored as "A B". Without this, the later columns would shift by one when pasted.
std::string Campo(const std::string& t) {
  std::string r = t;
  std::replace(r.begin(), r.end(), '|', ' ');
  return r;
}

// The part is taken as a band as long as its length and extending size / 5 above and below y1.
// With y1 50 and size 10, y from 48 to 52 is a hit.
bool ContienePunto(double x1, double lung, double y1, int size, double x, double y) {
  return x1 <= x && x <= x1 + lung && y1 - size / 5.0 <= y && y <= y1 + size / 5.0;
}

// The record is passed by value because its heights may be replaced below without altering the
// layout.
bool VoceAlPunto(RecParDoc2 v, int g, double x, double y) {
  // An item of this grid has no height of its own on the sheet, so it is looked for in the middle
  // of the first detail line: with a start of 100 and a step of 6, at 103.
  if (g == GRIGLIA_DETTAGLIO) {
    const M& m = ParametriModello;
    v.y1 = v.y2 = m.YInizioDettaglio + m.PassoDettaglio / 2.0;
  }
  // Either text part or the barcode is enough; the barcode is taken as 30 units wide and hCodBar
  // high. A part left at zeros would match just a point with a zero coordinate, which
  // TrovaVoceAlPunto refuses beforehand.
  const bool dentro = ContienePunto(v.x1, v.Lung1, v.y1, v.Size1, x, y) ||
                      ContienePunto(v.x2, v.Lung2, v.y2, v.Size2, x, y) ||
                      (v.xCodBar <= x && x <= v.xCodBar + 30 && v.yCodBar <= y && y <= v.yCodBar + v.hCodBar);
  return dentro;
}

bool FiguraAlPunto(const RecFiguraModello& f, double x, double y) {
  // Kind 2 is hit anywhere in its area, with a margin of 1 unit.
  if (f.Tipo == 2) return f.x1 - 1 <= x && x <= f.x2 + 1 && f.y1 - 1 <= y && y <= f.y2 + 1;
  // The other kinds are hit close to an edge, within 1 unit, so a click in the middle of a large
  // frame does not select it. For a vertical line at x 50 from y 10 to 80, the point (50.5, 40) is
  // a hit.
  const bool traY = f.y1 - 1 <= y && y <= f.y2 + 1, traX = f.x1 - 1 <= x && x <= f.x2 + 1;
  return (traY && (std::fabs(x - f.x1) <= 1 || std::fabs(x - f.x2) <= 1)) ||
         (traX && (std::fabs(y - f.y1) <= 1 || std::fabs(y - f.y2) <= 1));
}

// Brings the tab forward, moves the grid's cursor, then records the cell so that the buttons and
// the row operations refer to the row found.
void MostraRigaTrovata(int g, int r) {
  TFormModPdP& f = *FormModPdP;
  f.PageControl1.ActivePage = f.PaginaGriglia(g);
  SelezionaCella(*f.Griglia(g), COL_CAMPO, r);
  SelezionaCellaModello(r, COL_CAMPO, g);
}

}  // namespace
}  // namespace qoModPdPGriglie


// Fills the window from ParametriModello; LeggiModelloDaEditor is the reverse. A setting shown
// here but not read there would be lost on saving, and one read but not shown would be overwritten
// with whatever the control held before.
void MostraModelloInEditor() {
  TFormModPdP& f = *FormModPdP;
  qoModPdPGriglie::M& m = ParametriModello;
  f.SpinAltezza.Value = m.AltezzaFoglio;
  f.SpinLarghezza.Value = m.LarghezzaFoglio;
  f.SpinSpazioIniziale.Value = m.SpazioIniziale;
  f.SpinSpazioSx.Value = m.SpazioSx;
  f.SpinYInizio.Value = m.YInizioDettaglio;
  f.SpinYFine.Value = m.YFineDettaglio;
  f.SpinPasso.Value = m.PassoDettaglio;
  f.SpinCifre.Value = m.CifreNumeroDoc;
  f.SpinPassoAnn.Value = m.PassoAnnotazioni;
  f.SpinNumColonne.Value = m.NumeroColonne;
  f.SpinCorrezione.Value = m.CorrezioneCarattere;
  f.SpinRiduzione.Value = m.RiduzioneModulo;
  f.SpinLunghezzaMax.Value = m.LunghezzaMaxCodice;
  f.EditLargColonne.Text = qoModPdPGriglie::Reale(m.LarghezzaColonne);
  f.EditSepX1.Text = qoModPdPGriglie::Reale(m.SepX1);
  f.EditSepX2.Text = qoModPdPGriglie::Reale(m.SepX2);
  f.EditSepSotto.Text = qoModPdPGriglie::Reale(m.SepSpazioSotto);
  f.EditEanX.Text = qoModPdPGriglie::Reale(m.EanX);
  f.EditEanSopra.Text = qoModPdPGriglie::Reale(m.EanSopra);
  f.EditEanH.Text = qoModPdPGriglie::Reale(m.EanAltezza);
  f.EditEanSpessore.Text = qoModPdPGriglie::Reale(m.EanSpessore);
  f.EditSpessore.Text = qoModPdPGriglie::Reale(m.SpessoreModulo);
  f.PanelSepColore.Color = static_cast<TColor>(m.SepColore);
  for (int k = 1; k <= NUM_IMMAGINI_MODELLO; ++k) {
    const RecImmagineModello& im = m.ImmaginiModello[static_cast<size_t>(k - 1)];
    TGruppoImmagine& g = f.Immagine(k);
    g.X1.Value = im.x1;
    g.X2.Value = im.x2;
    g.Y1.Value = im.y1;
    g.Y2.Value = im.y2;
    g.Nome.Text = im.NomeFile;
    g.Inserire.Checked = im.Inserire;
    g.CentraX.Checked = im.CentraOrizzontale;
    g.CentraY.Checked = im.CentraVerticale;
  }
  f.CheckFoto.Checked = m.FotoArticoli;
  f.SpinFotoX1.Value = m.FotoX1;
  f.SpinFotoX2.Value = m.FotoX2;
  f.SpinFotoSopra.Value = m.FotoSpazioSopra;
  f.SpinFotoH.Value = m.FotoAltezza;
  f.CheckEan.Checked = m.EanDettaglio;
  f.CheckEanCifre.Checked = m.EanCifre;
  // The stored value is limited to the range 0 to 2 before it becomes a button index.
  f.RadioCategorie.ItemIndex = std::clamp(m.StampaCategorie, 0, 2);
  // Two flags of the layout share one radio group. If both are set the vertical one is shown, and
  // the next reading clears the other.
  f.RadioDoppia.ItemIndex = m.StampaDoppiaVert ? 1 : m.StampaDoppiaOriz ? 2 : 0;
  f.CheckDifferenzia.Checked = m.DifferenziaAnnotazioni;
  f.CheckAnno.Checked = m.StampaAnno;
  f.CheckPrefissoN.Checked = m.StampaPrefissoN;
  f.CheckRiduci.Checked = m.RiduciCaratteri;
  f.CheckColonne.Checked = m.DettaglioColonne;
  f.CheckSoloEsente.Checked = m.DecodificaSoloEsente;
  f.CheckBollettario.Checked = m.StampaBollettario;
  f.CheckIvaCompresa.Checked = m.ImportiIvaCompresa;
  f.CheckNomeCampi.Checked = m.NomeCampiArticoli;
  f.CheckSeparatrice.Checked = m.RigaSeparatrice;
  f.CheckStretch.Checked = m.StretchDraw;
  f.EditAnnotazioni.Text = m.Annotazioni;
  f.CheckRiservato.Checked = m.ValoriRiservati.Flag;
  f.SpinRiservato1.Value = m.ValoriRiservati.Valore1;
  f.SpinRiservato2.Value = m.ValoriRiservati.Valore2;
  // The additional line field among the items archive's field names.
  f.ComboCampoAgg.Items.Clear();
  // Fields named "-" are skipped, so a position in the list is not the field number; the choice is
  // therefore stored and looked up by name.
  for (int n = 1; n <= NUM_VOCI_ARTICOLI; ++n) {
    const std::string nome = NomeCampoArchivio(ArchArticoli, n);
    if (nome != "-") f.ComboCampoAgg.Items.Add(nome);
  }
  f.ComboCampoAgg.ItemIndex = f.ComboCampoAgg.Items.IndexOf(m.CampoAggiuntivoDettaglio);
  const std::string anagrafica = DocumentoVendita() ? "Clienti " : "Fornitori";
  f.TabAnagrafica.Caption = anagrafica;
  f.Titolo5.Caption = "Campi dell'anagrafica " + anagrafica + " da stampare nel documento";
  for (int g = 1; g <= 9; ++g) qoModPdPGriglie::MostraGriglia(g);
  // The measure must come first, because the labels are written from the extent it leaves in
  // StatoModPdP.
  qoModPdPGriglie::MisuraSchema(m);
  qoModPdPGriglie::MostraEstensione();
}

bool LeggiModelloDaEditor(const std::string& percorso) {
  TFormModPdP& f = *FormModPdP;
  // Everything is read into a copy: settings without a control keep their value, and a refusal
  // leaves ParametriModello as it was.
  qoModPdPGriglie::M m = ParametriModello;
  qoModPdPGriglie::Lettore l;
  m.AltezzaFoglio = f.SpinAltezza.Value;
  m.LarghezzaFoglio = f.SpinLarghezza.Value;
  m.SpazioIniziale = f.SpinSpazioIniziale.Value;
  m.SpazioSx = f.SpinSpazioSx.Value;
  m.YInizioDettaglio = f.SpinYInizio.Value;
  m.YFineDettaglio = f.SpinYFine.Value;
  m.PassoDettaglio = f.SpinPasso.Value;
  m.CifreNumeroDoc = f.SpinCifre.Value;
  m.PassoAnnotazioni = f.SpinPassoAnn.Value;
  m.NumeroColonne = f.SpinNumColonne.Value;
  m.CorrezioneCarattere = f.SpinCorrezione.Value;
  m.RiduzioneModulo = f.SpinRiduzione.Value;
  m.LunghezzaMaxCodice = f.SpinLunghezzaMax.Value;
  // The edits are read before the grids, so with errors in both the user is taken to the edit.
  m.LarghezzaColonne = l.Reale(f.EditLargColonne);
  m.SepX1 = l.Reale(f.EditSepX1);
  m.SepX2 = l.Reale(f.EditSepX2);
  m.SepSpazioSotto = l.Reale(f.EditSepSotto);
  m.EanX = l.Reale(f.EditEanX);
  m.EanSopra = l.Reale(f.EditEanSopra);
  m.EanAltezza = l.Reale(f.EditEanH);
  m.EanSpessore = l.Reale(f.EditEanSpessore);
  m.SpessoreModulo = l.Reale(f.EditSpessore);
  m.SepColore = static_cast<int32_t>(f.PanelSepColore.Color);
  for (int k = 1; k <= NUM_IMMAGINI_MODELLO; ++k) {
    RecImmagineModello& im = m.ImmaginiModello[static_cast<size_t>(k - 1)];
    TGruppoImmagine& g = f.Immagine(k);
    im.x1 = g.X1.Value;
    im.x2 = g.X2.Value;
    im.y1 = g.Y1.Value;
    im.y2 = g.Y2.Value;
    im.NomeFile = g.Nome.Text;
    im.Inserire = g.Inserire.Checked;
    im.CentraOrizzontale = g.CentraX.Checked;
    im.CentraVerticale = g.CentraY.Checked;
  }
  m.FotoArticoli = f.CheckFoto.Checked;
  m.FotoX1 = f.SpinFotoX1.Value;
  m.FotoX2 = f.SpinFotoX2.Value;
  m.FotoSpazioSopra = f.SpinFotoSopra.Value;
  m.FotoAltezza = f.SpinFotoH.Value;
  m.EanDettaglio = f.CheckEan.Checked;
  m.EanCifre = f.CheckEanCifre.Checked;
  // With no button selected the index is -1, which is stored as 0.
  m.StampaCategorie = std::max(0, static_cast<int>(f.RadioCategorie.ItemIndex));
  // Both flags come from one index, so at most one of them is set.
  m.StampaDoppiaVert = f.RadioDoppia.ItemIndex == 1;
  m.StampaDoppiaOriz = f.RadioDoppia.ItemIndex == 2;
  m.DifferenziaAnnotazioni = f.CheckDifferenzia.Checked;
  m.StampaAnno = f.CheckAnno.Checked;
  m.StampaPrefissoN = f.CheckPrefissoN.Checked;
  m.RiduciCaratteri = f.CheckRiduci.Checked;
  m.DettaglioColonne = f.CheckColonne.Checked;
  m.DecodificaSoloEsente = f.CheckSoloEsente.Checked;
  m.StampaBollettario = f.CheckBollettario.Checked;
  m.ImportiIvaCompresa = f.CheckIvaCompresa.Checked;
  m.NomeCampiArticoli = f.CheckNomeCampi.Checked;
  m.RigaSeparatrice = f.CheckSeparatrice.Checked;
  m.StretchDraw = f.CheckStretch.Checked;
  m.Annotazioni = f.EditAnnotazioni.Text;
  m.ValoriRiservati = {f.CheckRiservato.Checked, f.SpinRiservato1.Value, f.SpinRiservato2.Value};
  // A name the items archive does not list (a layout made on another installation) selects
  // nothing in the list; it stays as loaded instead of being erased by any "OK".
  if (f.ComboCampoAgg.ItemIndex >= 0) m.CampoAggiuntivoDettaglio = f.ComboCampoAgg.Text;
  // The loop runs through all grids even after an error; the Lettore keeps the first place and the
  // copy is discarded afterwards.
  for (int g = 1; g <= 9; ++g) {
    const TStringGrid& s = *f.Griglia(g);
    RecParDoc2* lista = qoModPdPGriglie::ListaVoci(m, g);
    for (int n = 1; n <= qoModPdPGriglie::kRighe[g]; ++n) {
      const size_t i = static_cast<size_t>(n - 1);
      // ListaVoci was called on the copy m, so this writes there and not into the layout in use.
      if (lista) lista[i] = qoModPdPGriglie::LeggiVoce(l, s, g, n);
      const std::string& titolo = s.Cells(COL_CAMPO, n);
      // Captions are taken back for the four grids where the user owns them. In the others the
      // caption is a fixed title and is not stored.
      switch (g) {
        case GRIGLIA_TESTATA2: m.NomiTestata2[i] = titolo; break;
        case GRIGLIA_COSTANTI: m.TestiCostanti[i] = titolo; break;
        case GRIGLIA_NOMI_DETTAGLIO: m.TestiNomiDettaglio[i] = titolo; break;
        case GRIGLIA_SCHEMA:
          m.NoteFigure[i] = titolo;
          m.FigureModello[i] = qoModPdPGriglie::LeggiFigura(l, s, n);
          break;
        default: break;
      }
    }
  }
  if (l.Errore) {
    // Nothing is taken: a typo must not replace the stored value with 0.
    SegnalaDatiErrati(true, percorso);
    if (l.Controllo) {
      // An edit may sit inside a group box on its tab, so the parents are climbed until a tab is
      // found. That page is brought forward before the focus is set, since a control on a hidden
      // page cannot take it.
      for (TControl* p = l.Controllo->Parent(); p; p = p->Parent())
        if (auto* t = dynamic_cast<TTabSheet*>(p)) {
          f.PageControl1.ActivePage = t;
          break;
        }
      l.Controllo->SetFocus();
    } else {
      f.PageControl1.ActivePage = f.PaginaGriglia(l.Griglia);
      qoModPdPGriglie::SelezionaCella(*f.Griglia(l.Griglia), l.Colonna, l.Riga);
      // Records the cell as the current one too, so the buttons match the cell the user is shown.
      SelezionaCellaModello(l.Riga, l.Colonna, l.Griglia);
    }
    return false;
  }
  // The single point where the layout in memory changes, reached when every number has been read.
  ParametriModello = m;
  return true;
}

bool SalvaModelloDaEditor(const std::string& percorso) {
  if (!LeggiModelloDaEditor(percorso)) return false;
  const RecParametriModello& m = ParametriModello;
  // The captions of "Testata 2" are also the document's field captions, where they are cut to 20
  // characters.
  for (int n = 1; n <= NUM_VOCI_TESTATA2; ++n)
    ParametriDocumento.DatiTestataDoc[n - 1].DidascaliaDato = CopiaTesto(m.NomiTestata2[static_cast<size_t>(n - 1)], 1, 20);
  // If the layout cannot be written, the document settings file is left alone.
  if (!SalvaModello(percorso)) return false;
  // Ticket and receipt layouts do not write the document settings.
  if (StatoModPdP.TipoModello == MODELLO_DOCUMENTO) SalvaParametriDocumento(StatoModPdP.PercorsoSysDoc);
  return true;
}

void CaricaModelloInEditor(const std::string& percorso) {
  CaricaModello(percorso);
  // The settings are read before the window is filled; with no path this step is skipped.
  if (!StatoModPdP.PercorsoSysDoc.empty()) LeggiParametriDocumento(StatoModPdP.PercorsoSysDoc);
  // Clears the current cell before new content appears: with grid 0 the row operations find no
  // grid and do nothing until the user picks a cell again.
  SelezionaCellaModello(0, 0, 0);
  MostraModelloInEditor();
}

void ImportaModelloInEditor() {
  // ExtractFileExt returns the extension with its dot, which substr(1) removes: ".Pdp" becomes
  // "Pdp". A path without an extension falls back to "Pdp".
  const std::string est = ExtractFileExt(StatoModPdP.Percorso).empty() ? "Pdp" : ExtractFileExt(StatoModPdP.Percorso).substr(1);
  if (!ChiediNomeFile("Parametri da copiare", "Copia", "", Cartelle.CartellaDocumenti, est,
                      "File parametri|*." + est + "|Tutti *.*|*.*", "", false))
    return;
  // Loads the contents of the chosen file but leaves StatoModPdP.Percorso alone, so the editor
  // remains on the layout it was opened for.
  CaricaModelloInEditor(SceltaFile.NomeFileScelto);
  AdattaColonneEditor();
}

void SelezionaCellaModello(int riga, int colonna, int griglia) {
  // The state is stored before the test for the window, so it is up to date even when there are no
  // buttons to adjust.
  RecStatoModPdP& s = StatoModPdP;
  s.Riga = riga;
  s.Colonna = colonna;
  s.Griglia = griglia;
  if (!FormModPdP) return;
  TFormModPdP& f = *FormModPdP;
  const bool voci = qoModPdPGriglie::GrigliaVoci(griglia);
  // Disabled on the alignment columns so that ApriDialogoCella, which tries this button first,
  // gets to the alignment dialog there.
  f.ButtonCarattere.Enabled = voci && colonna != COL_ALLINEA1 && colonna != COL_ALLINEA2;
  // The row operations need a real grid and a data row, not the headings.
  const bool righe = griglia >= 1 && griglia <= 9 && riga > 0;
  for (TButton* b : {&f.ButtonDuplica, &f.ButtonCancella, &f.ButtonCopia, &f.ButtonAggiungi, &f.ButtonIncolla})
    b->Enabled = righe;
  f.ButtonDisegno.Enabled = griglia == GRIGLIA_SCHEMA && colonna < COLF_LINEE;
  f.ButtonColore.Enabled = griglia == GRIGLIA_SCHEMA && (colonna == COLF_LINEE || colonna == COLF_SFONDO);
  f.ButtonAllinea.Enabled = voci;
  f.ButtonFilconad.Enabled = griglia == GRIGLIA_TESTATA2;
  f.ButtonAgenti.Enabled = griglia == GRIGLIA_TESTATA2;
  const bool disattiva = TestoSi(LeggiCellaGriglia(riga, COL_DISATTIVA, griglia));
  // At most one of the two buttons is visible, according to the row's flag; outside the item grids
  // both are hidden.
  f.ButtonAttiva.Visible = voci && disattiva;
  f.ButtonDisattiva.Visible = voci && !disattiva;
}

std::string LeggiCellaGriglia(int riga, int colonna, int griglia) {
  if (!FormModPdP) return {};
  TStringGrid* s = FormModPdP->Griglia(griglia);
  // Uses the const access to the cells, and returns a copy that stays valid when the grid changes
  // later.
  return s ? std::string(std::as_const(*s).Cells(colonna, riga)) : std::string();
}

void ScriviCellaGriglia(int riga, int colonna, int griglia, const std::string& testo) {
  if (!FormModPdP) return;
  TStringGrid* s = FormModPdP->Griglia(griglia);
  // A place outside the grid is ignored without a message. Row 0 and column 0 are accepted.
  if (s && colonna >= 0 && colonna < s->ColCount && riga >= 0 && riga < s->RowCount) s->Cells(colonna, riga) = testo;
}

void DuplicaRigaCorrente() {
  const RecStatoModPdP& st = StatoModPdP;
  TStringGrid* s = FormModPdP ? FormModPdP->Griglia(st.Griglia) : nullptr;
  if (!s || st.Riga < 1) return;
  const int ultima = qoModPdPGriglie::kRighe[st.Griglia];
  // Where captions are fixed, the row's values replace those of the next row and its caption
  // stays. On the last row nothing happens.
  if (!qoModPdPGriglie::GrigliaLibera(st.Griglia)) {
    if (st.Riga < ultima) qoModPdPGriglie::CopiaRiga(*s, st.Riga, st.Riga + 1, COL_L1);
    return;
  }
  // Rows move down starting from the bottom, so each is copied before it is overwritten. With 5
  // rows and row 2 current: 4 to 5, 3 to 4, 2 to 3. The former last row is lost, and the current
  // row remains the upper of the two equal ones.
  for (int r = ultima - 1; r >= st.Riga; --r) qoModPdPGriglie::CopiaRiga(*s, r, r + 1, COL_CAMPO);
}

void CancellaRigaCorrente() {
  const RecStatoModPdP& st = StatoModPdP;
  TStringGrid* s = FormModPdP ? FormModPdP->Griglia(st.Griglia) : nullptr;
  if (!s || st.Riga < 1) return;
  const int ultima = qoModPdPGriglie::kRighe[st.Griglia];
  // A row with a fixed caption is emptied where it is, and its caption kept.
  if (!qoModPdPGriglie::GrigliaLibera(st.Griglia)) {
    qoModPdPGriglie::SvuotaRiga(*s, st.Riga, COL_L1);
    return;
  }
  // The rows below move up, this time from the top, so that each is read before being replaced.
  for (int r = st.Riga; r < ultima; ++r) qoModPdPGriglie::CopiaRiga(*s, r + 1, r, COL_CAMPO);
  // After the shift the last row still holds its old content, a second copy of the one above, and
  // must be emptied.
  qoModPdPGriglie::SvuotaRiga(*s, ultima, COL_CAMPO);
}

void CopiaRigaInAppunti(bool aggiungi) {
  const RecStatoModPdP& st = StatoModPdP;
  // The file name depends on the grid, and pasting asks for it in the same way.
  const std::string nome = NomeFileAppunti(st.Griglia);
  TQorTextFile t;
  // When adding, a file that cannot be opened for appending is created anew; without adding,
  // creating replaces the previous content.
  if (!(aggiungi && t.OpenAppend(nome)) && !t.Create(nome)) {
    ControllaIoScrittura("SalvaInAppuntiModPdp");
    return;
  }
  std::string riga;
  TStringGrid* s = FormModPdP ? FormModPdP->Griglia(st.Griglia) : nullptr;
  // Every field is followed by a bar, starting with the caption. Without a valid row the line
  // stays empty, and pasting skips empty lines.
  if (s && st.Riga >= 1 && st.Riga < s->RowCount)
    for (int c = COL_CAMPO; c < s->ColCount; ++c) riga += qoModPdPGriglie::Campo(std::as_const(*s).Cells(c, st.Riga)) + "|";
  t.WriteLine(riga);
  // Closing is checked as well, since a write error may appear only then.
  if (!t.Close()) ControllaIoScrittura("SalvaInAppuntiModPdp");
}

void IncollaRigheDaAppunti() {
  RecStatoModPdP& st = StatoModPdP;
  TStringGrid* s = FormModPdP ? FormModPdP->Griglia(st.Griglia) : nullptr;
  if (!s) return;
  TQorTextFile t;
  if (!t.OpenRead(NomeFileAppunti(st.Griglia))) {
    ControllaIoLettura("LeggiInAppuntiModPdp");
    return;
  }
  const int rigaIniziale = st.Riga;
  // True when the target rows keep their own captions and the one in the file is dropped: in the
  // grids with fixed captions, and in "Testata 2" unless the user ticked the box to paste names
  // too.
  const bool conNomi = !qoModPdPGriglie::GrigliaLibera(st.Griglia) ||
                       (st.Griglia == GRIGLIA_TESTATA2 && !FormModPdP->CheckIncollaNomi.Checked);
  std::string riga;
  while (t.ReadLine(riga)) {
    if (TestoVuoto(riga)) continue;
    // Lines that would fall beyond the last row are read but not pasted.
    if (st.Riga >= 1 && st.Riga <= qoModPdPGriglie::kRighe[st.Griglia]) {
      int primo = COL_CAMPO;
      if (conNomi) {
        // EstraiCampo takes the first field off the line, here the caption, so the next one read
        // is the value for COL_L1.
        EstraiCampo(riga);
        primo = COL_L1;
      } else {
        // Makes room first: the current row and those after it move down, then the upper copy is
        // overwritten with the pasted line.
        DuplicaRigaCorrente();
      }
      for (int c = primo; c < s->ColCount; ++c) s->Cells(c, st.Riga) = EstraiCampo(riga);
    }
    // The position advances in the shared state because DuplicaRigaCorrente works on st.Riga.
    // Three lines pasted at row 4 fill rows 4, 5 and 6.
    ++st.Riga;
  }
  // The current row goes back to where the user had it.
  st.Riga = rigaIniziale;
}

void ApriDialogoCella() {
  if (!FormModPdP) return;
  TFormModPdP& f = *FormModPdP;
  // The order matters in the item grids, where both font and alignment may be enabled: alignment
  // is reached just on its own columns. On the thickness column of the figure grid no button is
  // enabled and nothing opens.
  if (f.ButtonCarattere.Enabled)
    ScegliCarattereVoce();
  else if (f.ButtonDisegno.Enabled)
    ScegliTipoFiguraVoce();
  else if (f.ButtonColore.Enabled)
    ScegliColoreVoce();
  else if (f.ButtonAllinea.Enabled)
    ScegliAllineamentoVoce();
}

void ScegliCarattereVoce() {
  const RecStatoModPdP& st = StatoModPdP;
  // Cells up to the first alignment column refer to the first part of the item, later ones to the
  // second. Style, size and colour are reached as c0 + 1, + 2 and + 3, so these columns must stay
  // adjacent and in this order.
  const int c0 = st.Colonna <= COL_ALLINEA1 ? COL_CARATTERE1 : COL_CARATTERE2;
  const int g = st.Griglia, r = st.Riga;
  TFontDialog d;
  const std::string nome = LeggiCellaGriglia(r, c0, g);
  // With no font name in the cell the dialog opens on its own defaults.
  if (!TestoVuoto(nome)) {
    d.Font.Name = nome;
    switch (LeggiInteroOZero(LeggiCellaGriglia(r, c0 + 1, g))) {
      case 1: d.Font.Style = fsBold; break;
      case 2: d.Font.Style = fsItalic; break;
      case 3: d.Font.Style = fsBold | fsItalic; break;
      case 4: d.Font.Style = fsUnderline; break;
      default: d.Font.Style = 0; break;
    }
    // Limits the size to 6 to 72 for the dialog; a blank cell reads as 0 and starts from 6.
    d.Font.Size = std::clamp(LeggiInteroOZero(LeggiCellaGriglia(r, c0 + 2, g)), 6, 72);
    d.Font.Color = static_cast<TColor>(LeggiInteroOZero(LeggiCellaGriglia(r, c0 + 3, g)));
  }
  if (!d.Execute()) return;
  // Style as one number: bold 1, italic 2, both 3, underline 4. Underline wins over the others, so
  // bold with underline is stored as 4.
  const int stile = d.Font.Underline() ? 4 : (d.Font.Bold() ? 1 : 0) + (d.Font.Italic() ? 2 : 0);
  ScriviCellaGriglia(r, c0, g, d.Font.Name);
  ScriviCellaGriglia(r, c0 + 1, g, FormattaInteroVuoto(stile));
  ScriviCellaGriglia(r, c0 + 2, g, FormattaInteroVuoto(d.Font.Size));
  // The colour is limited to 0 to 16777216, so a negative value becomes 0.
  ScriviCellaGriglia(r, c0 + 3, g,
                     FormattaInteroVuoto(static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(d.Font.Color), 0, 16777216))));
}

void ScegliAllineamentoVoce() {
  const RecStatoModPdP& st = StatoModPdP;
  // Same split as for the font: up to the first alignment column the first part is meant, after it
  // the second.
  const int c = st.Colonna <= COL_ALLINEA1 ? COL_ALLINEA1 : COL_ALLINEA2;
  int codice = LeggiInteroOZero(LeggiCellaGriglia(st.Riga, c, st.Griglia));
  const bool didascalia = (st.Griglia >= 1 && st.Griglia <= 5) || st.Griglia == GRIGLIA_ARTICOLI;
  // On cancel the cell keeps its text.
  if (!ScegliAllineamento(codice, false, didascalia)) return;
  ScriviCellaGriglia(st.Riga, c, st.Griglia, FormattaInteroVuoto(codice));
}

void ScegliTipoFiguraVoce() {
  const RecStatoModPdP& st = StatoModPdP;
  int tipo = LeggiTipoFigura(LeggiCellaGriglia(st.Riga, COLF_DISEGNO, GRIGLIA_SCHEMA));
  if (!ScegliTipoDisegno(tipo)) return;
  ScriviCellaGriglia(st.Riga, COLF_DISEGNO, GRIGLIA_SCHEMA, NomeTipoFigura(tipo));
}

bool ScegliColore(int& colore) {
  TColorDialog d;
  // A negative start colour opens the dialog on 0.
  d.Color = static_cast<TColor>(std::max(0, colore));
  if (!d.Execute()) return false;
  const int64_t c = static_cast<int64_t>(d.Color);
  // Checked before colore is assigned, so on a refusal, as on a cancel, the caller's value is
  // unchanged.
  if (c < 0 || c > 16777216) {
    MostraErrore("Colore selezionato errato");
    return false;
  }
  colore = static_cast<int>(c);
  return true;
}

void ScegliColoreVoce() {
  const RecStatoModPdP& st = StatoModPdP;
  int colore = LeggiInteroAvvisa(LeggiCellaGriglia(st.Riga, st.Colonna, st.Griglia));
  if (colore < 0) colore = 0;
  if (!ScegliColore(colore)) return;
  ScriviCellaGriglia(st.Riga, st.Colonna, st.Griglia, FormattaInteroVuoto(colore));
}

void TrovaVoceAlPunto(double x, double y) {
  // A zero coordinate means no point was given, as when the editor is opened without one.
  if (NumeroZero(x) || NumeroZero(y) || !FormModPdP) return;
  qoModPdPGriglie::M& m = ParametriModello;
  // Grid 7 is missing because it holds figures, which have no RecParDoc2 list and are searched
  // afterwards.
  for (int g : {1, 2, 3, 4, 5, 6, 8, 9}) {
    const RecParDoc2* l = qoModPdPGriglie::ListaVoci(m, g);
    for (int n = 1; n <= qoModPdPGriglie::kRighe[g]; ++n) {
      const RecParDoc2& v = l[n - 1];
      if (!qoModPdPGriglie::VoceAlPunto(v, g, x, y)) continue;
      // The first item there decides: a switched-off one hides what lies below it.
      if (VoceAttiva(v)) qoModPdPGriglie::MostraRigaTrovata(g, n);
      return;
    }
  }
  // Figures come last, so a text inside a frame or on a filled area is found before the figure
  // around it.
  for (int n = 1; n <= NUM_FIGURE_MODELLO; ++n)
    if (qoModPdPGriglie::FiguraAlPunto(m.FigureModello[static_cast<size_t>(n - 1)], x, y)) {
      qoModPdPGriglie::MostraRigaTrovata(GRIGLIA_SCHEMA, n);
      return;
    }
}

void CentraSchema() {
  TFormModPdP& f = *FormModPdP;
  const int larghezza = f.SpinLarghezza.Value;
  // The left margin that makes both sides equal, from the extent last measured: width 210, minimum
  // 10 and maximum 181 give (210 - 181 - 10 + 1) / 2 = 10. Cells changed since that measure are
  // not considered.
  const int sx = static_cast<int>(Round((larghezza - StatoModPdP.MaxX - StatoModPdP.MinX + 1) / 2));
  // A drawing too wide for the sheet would give a negative margin, which becomes 0. The inner
  // maximum keeps the upper bound from falling below the lower one.
  f.SpinSpazioSx.Value = std::clamp(sx, 0, std::max(0, larghezza));
}

void AggiornaCampoAggiuntivo() {
  TFormModPdP& f = *FormModPdP;
  // Row 18 of "Dettaglio" shows the chosen field as its caption. This is display alone: on saving,
  // the field is taken from the list and not from this cell.
  f.StringGrid3.Cells(COL_CAMPO, 18) = std::string(f.ComboCampoAgg.Text);
}

void AdattaColonneEditor() {
  TFormModPdP& f = *FormModPdP;
  const int larghezza = f.ClientWidth() >= 1200 ? -1 : 10;
  for (int g = 1; g <= 9; ++g) {
    TStringGrid& s = *f.Griglia(g);
    AdattaColonneGriglia(s, 0, s.ColCount - 1, 0, s.RowCount - 1, larghezza, false);
  }
  // The twelve tabs share the width: 1200 gives 100, so 99 each. At 60 or less the value is 0,
  // which lets the tabs size themselves.
  const int dodicesimo = f.ClientWidth() / 12;
  f.PageControl1.TabWidth = dodicesimo > 60 ? dodicesimo - 1 : 0;
}

void AggiornaPreferenzeVisibili() {
  TFormModPdP& f = *FormModPdP;
  // Hiding the controls does not clear them: their values are still read back, so switching an
  // option off and on again keeps its settings.
  const bool sep = f.CheckSeparatrice.Checked;
  for (TControl* c : std::initializer_list<TControl*>{&f.LabelSepX1, &f.EditSepX1, &f.LabelSepX2, &f.EditSepX2,
                                                      &f.LabelSepSotto, &f.EditSepSotto, &f.PanelSepColore,
                                                      &f.ButtonSepDefault})
    c->Visible = sep;
  f.LabelPassoAnn.Visible = f.CheckDifferenzia.Checked;
  f.SpinPassoAnn.Visible = f.CheckDifferenzia.Checked;
  for (TControl* c : std::initializer_list<TControl*>{&f.LabelNumColonne, &f.SpinNumColonne, &f.LabelLargColonne,
                                                      &f.EditLargColonne})
    c->Visible = f.CheckColonne.Checked;
}

void AggiornaImmaginiVisibili() {
  TFormModPdP& f = *FormModPdP;
  for (int k = 1; k <= NUM_IMMAGINI_MODELLO; ++k) {
    TGruppoImmagine& g = f.Immagine(k);
    for (TControl* c : std::initializer_list<TControl*>{&g.LabelNome, &g.Nome, &g.Sfoglia, &g.LabelX1, &g.X1,
                                                        &g.LabelX2, &g.X2, &g.LabelY1, &g.Y1, &g.LabelY2, &g.Y2,
                                                        &g.CentraX, &g.CentraY})
      c->Visible = g.Inserire.Checked;
  }
  for (TControl* c : std::initializer_list<TControl*>{&f.LabelFotoX1, &f.SpinFotoX1, &f.LabelFotoX2, &f.SpinFotoX2,
                                                      &f.LabelFotoSopra, &f.SpinFotoSopra, &f.LabelFotoH, &f.SpinFotoH})
    c->Visible = f.CheckFoto.Checked;
  for (TControl* c : std::initializer_list<TControl*>{&f.CheckEanCifre, &f.LabelEanX, &f.EditEanX, &f.LabelEanSopra,
                                                      &f.EditEanSopra, &f.LabelEanH, &f.EditEanH, &f.LabelEanSpessore,
                                                      &f.EditEanSpessore})
    c->Visible = f.CheckEan.Checked;
}

void NormalizzaCellaGriglia(int griglia, int colonna, int riga, bool invio) {
  TStringGrid* s = FormModPdP ? FormModPdP->Griglia(griglia) : nullptr;
  if (!s || colonna < 1 || riga < 1) return;
  std::string t = s->Cells(colonna, riga);
  // The "+" copies from the row above, so row 1, which has just the headings over it, is excluded.
  // The copied text still passes through the checks below.
  if (riga > 1 && t == "+")
    t = std::as_const(*s).Cells(colonna, riga - 1);
  else
    t = TogliControlloESpazi(t);
  // The figure grid is excluded because its columns have other meanings under the same numbers.
  if (griglia != GRIGLIA_SCHEMA && (colonna == COL_DISATTIVA || colonna == COL_DISCB))
    t = NormalizzaSiNo(t);
  else if (qoModPdPGriglie::ColonnaNumerica(griglia, colonna)) {
    // A sign alone ("+" on the first row) is no number: kept as typed, and said so.
    if (!t.empty() && std::none_of(t.begin(), t.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
      MostraErrore("Valore numerico errato (" + t + ")");
    else
      t = ControllaNumero(t, 11);
  }
  // Written before the step below, so that the second coordinate receives the normalized text and
  // not what was typed.
  s->Cells(colonna, riga) = t;
  if (griglia == GRIGLIA_SCHEMA && invio) {
    // The note is compared in capitals, so "Linea verticale" is recognized too. A vertical line
    // has the same x at both ends: Enter on X1 with 50 puts 50 into X2 as well.
    const std::string nota = Maiuscolo(std::as_const(*s).Cells(COLF_NOTE, riga));
    if (colonna == COLF_X1 && nota.find("VERTICALE") != std::string::npos)
      s->Cells(COLF_X2, riga) = std::string(std::as_const(*s).Cells(COLF_X1, riga));
    // The same for a horizontal line, whose two ends share the y.
    if (colonna == COLF_Y1 && nota.find("ORIZZONTALE") != std::string::npos)
      s->Cells(COLF_Y2, riga) = std::string(std::as_const(*s).Cells(COLF_Y1, riga));
  }
}
