#include "platform/ui/Grids.h"
#include "platform/ui/TitoliGriglia.h"

#include <algorithm>
#include <stdexcept>

#include "platform/gfx/Canvas.h"
#include "platform/ui/Forms.h"

static const std::string kEmpty;
static void CheckCell(int c, int r, int cols, int rows);

namespace Grids {

// Row r of a text or function column as it reads before it is made a string.
template <class Colonna>
void LeggiDiTesto(const Colonna& t, int r, std::string& testo) {
  testo.clear();
  const size_t riga = static_cast<size_t>(r);
  if (t.make) {
    if (riga < t.rows) t.make(r, testo);
  } else if (riga < t.ends.size()) {
    const size_t inizio = r == 0 ? 0 : t.ends[riga - 1];
    testo.assign(t.text, inizio, t.ends[riga] - inizio);
  }
}

// A cell of a column given as one text, made a string of its own the first time it is asked for.
template <class Colonna>
[[gnu::noinline]] std::string& CellaDiTesto(Colonna& t, int r) {
  auto [cella, nuova] = t.made.try_emplace(r);
  if (nuova) LeggiDiTesto(t, r, cella->second);
  return cella->second;
}

// A text or function column with rows first.. taking the rows first+order[i], made one text
// again (the others keep theirs): the cells written or read so far go into it, none is made.
template <class Colonna>
void RiordinaDiTesto(Colonna& t, size_t first, const std::vector<int>& order) {
  const size_t n = order.size();
  size_t righe = std::max(t.make ? t.rows : t.ends.size(), first + n);
  for (const auto& cella : t.made) righe = std::max(righe, static_cast<size_t>(cella.first) + 1);
  std::string testo, cella;
  std::vector<size_t> fine;
  testo.reserve(t.text.size());
  fine.reserve(righe);
  for (size_t r = 0; r < righe; ++r) {
    const size_t da = r >= first && r < first + n ? first + static_cast<size_t>(order[r - first]) : r;
    const auto fatta = t.made.empty() ? t.made.end() : t.made.find(static_cast<int>(da));
    if (fatta != t.made.end()) {
      testo += fatta->second;
    } else if (!t.make) {
      if (da < t.ends.size()) testo.append(t.text, da == 0 ? 0 : t.ends[da - 1], t.ends[da] - (da == 0 ? 0 : t.ends[da - 1]));
    } else {
      LeggiDiTesto(t, static_cast<int>(da), cella);
      testo += cella;
    }
    fine.push_back(testo.size());
  }
  t.text = std::move(testo);
  t.ends = std::move(fine);
  t.make = nullptr;
  t.rows = 0;
  t.made.clear();
}

}  // namespace Grids

// Inline here, where alone it is used, with the text columns' rare case apart: a row written or
// read cell by cell paid a call per cell.
[[gnu::always_inline]] inline std::string& TStringGrid::CellRef(int c, int r) const {
  TextColumn* t = c < static_cast<int>(textCols_.size()) ? textCols_[c].get() : nullptr;
  if (!t) [[likely]] return cells_[c][r];
  return Grids::CellaDiTesto(*t, r);
}

TStringGrid::TStringGrid(TWinControl* parent) : TWinControl(parent) {
  Width = 320;
  Height = 120;
  Color = clWindow;
  ParentColor = false;
  cells_.assign(ColCount.v_, std::vector<std::string>(RowCount.v_));
}

void TStringGrid::SetColCount(const int& count) {
  ++modifiche_;
  int n = std::max(count, 1);
  ColCount.v_ = n;
  cells_.resize(n, std::vector<std::string>(RowCount.v_));
  textCols_.resize(n);
  if (static_cast<int>(colWidths_.size()) > n) colWidths_.resize(n);
  if (FixedCols >= n) FixedCols = n - 1;
  Col.v_ = std::clamp(Col.v_, std::min(FixedCols, n - 1), n - 1);
  Selection.Left = std::min(Selection.Left, n - 1);
  Selection.Right = std::min(Selection.Right, n - 1);
  Changed();
}

void TStringGrid::SetRowCount(const int& count) {
  ++modifiche_;
  int n = std::max(count, 1);
  // The same count (the swap and the whole fill call it so to keep the selection inside) resizes
  // no column.
  const bool uguale = n == RowCount.v_, meno = n < RowCount.v_;
  RowCount.v_ = n;
  if (FixedRows >= n) FixedRows = n - 1;
  textCols_.resize(cells_.size());
  for (size_t c = 0; c < cells_.size() && !uguale; ++c) {
    if (TextColumn* t = textCols_[c].get()) {
      if (t->ends.size() > static_cast<size_t>(n)) t->ends.resize(n);
      t->rows = std::min(t->rows, static_cast<size_t>(n));
      // Only a grid that shrinks has made cells to drop: growing walks none of them.
      if (meno) std::erase_if(t->made, [n](const auto& cella) { return cella.first >= n; });
    } else {
      cells_[c].resize(n);
    }
  }
  if (static_cast<int>(rowHeights_.size()) > n) rowHeights_.resize(n);
  Row.v_ = std::clamp(Row.v_, std::min(FixedRows, n - 1), n - 1);
  TopRow = std::clamp(TopRow, std::min(FixedRows, n - 1), n - 1);
  Selection.Top = std::min(Selection.Top, n - 1);
  Selection.Bottom = std::min(Selection.Bottom, n - 1);
  Changed();
}

int TStringGrid::GetColWidth(int c) const {
  return c >= 0 && c < static_cast<int>(colWidths_.size()) && colWidths_[c] >= 0 ? colWidths_[c] : DefaultColWidth;
}

void TStringGrid::SetColWidth(int c, const int& w) {
  if (c < 0 || c >= ColCount.v_) return;
  if (static_cast<int>(colWidths_.size()) <= c) colWidths_.resize(c + 1, -1);
  colWidths_[c] = w;
  Changed();
}

bool TStringGrid::GetTabStop(int c) const {
  return !(c >= 0 && c < static_cast<int>(noTabStop_.size()) && noTabStop_[c]);
}

void TStringGrid::SetTabStop(int c, const bool& on) {
  if (c < 0 || c >= ColCount.v_) return;
  if (static_cast<int>(noTabStop_.size()) <= c) noTabStop_.resize(c + 1, false);
  noTabStop_[c] = !on;
}

int TStringGrid::GetRowHeight(int r) const {
  return r >= 0 && r < static_cast<int>(rowHeights_.size()) && rowHeights_[r] >= 0 ? rowHeights_[r] : DefaultRowHeight;
}

void TStringGrid::SetRowHeight(int r, const int& h) {
  if (r < 0 || r >= RowCount.v_) return;
  if (static_cast<int>(rowHeights_.size()) <= r) rowHeights_.resize(r + 1, -1);
  rowHeights_[r] = h;
  Changed();
}

const std::string& TStringGrid::GetCell(int c, int r) const {
  if (c < 0 || r < 0 || c >= ColCount.v_ || r >= RowCount.v_) return kEmpty;
  return CellRef(c, r);
}

std::string TStringGrid::GetCellText(int c, int r) const {
  // A function column keeps what it made, so that each cell is asked of it once.
  const TextColumn* t = c >= 0 && c < static_cast<int>(textCols_.size()) ? textCols_[c].get() : nullptr;
  if (t && t->make) return GetCell(c, r);
  std::string testo;
  ReadCell(c, r, testo);
  return testo;
}

const std::vector<std::string>* TStringGrid::CelleColonna(int c) const {
  if (c < 0 || c >= ColCount.v_ || c >= static_cast<int>(cells_.size())) return nullptr;
  if (c < static_cast<int>(textCols_.size()) && textCols_[c]) return nullptr;
  return &cells_[c];
}

void TStringGrid::SetColText(int c, std::string text, std::vector<size_t> ends) {
  CheckCell(c, 0, ColCount.v_, RowCount.v_);
  ++modifiche_;
  if (ends.size() > static_cast<size_t>(RowCount.v_)) ends.resize(RowCount.v_);
  auto t = std::make_unique<TextColumn>();
  t->text = std::move(text);
  t->ends = std::move(ends);
  // Ends past the text or going back would cut nothing sensible: the text ends there. Ends in
  // order within the text (a list's builder gives no other) are only looked at.
  const bool buone = std::is_sorted(t->ends.begin(), t->ends.end()) && (t->ends.empty() || t->ends.back() <= t->text.size());
  size_t prima = 0;
  if (!buone)
    for (size_t& e : t->ends) prima = e = std::clamp(e, prima, t->text.size());
  textCols_.resize(cells_.size());
  textCols_[c] = std::move(t);
  std::vector<std::string>().swap(cells_[c]);
  Changed();
}

void TStringGrid::SetColFunction(int c, int rows, std::function<void(int r, std::string& text)> make) {
  CheckCell(c, 0, ColCount.v_, RowCount.v_);
  ++modifiche_;
  auto t = std::make_unique<TextColumn>();
  t->make = std::move(make);
  t->rows = t->make ? static_cast<size_t>(std::clamp(rows, 0, RowCount.v_)) : 0;
  textCols_.resize(cells_.size());
  textCols_[c] = std::move(t);
  std::vector<std::string>().swap(cells_[c]);
  Changed();
}

void TStringGrid::ReadCell(int c, int r, std::string& text) const {
  if (c < 0 || r < 0 || c >= ColCount.v_ || r >= RowCount.v_) {
    text.clear();
    return;
  }
  const TextColumn* t = c < static_cast<int>(textCols_.size()) ? textCols_[c].get() : nullptr;
  if (!t) {
    text = cells_[c][r];
    return;
  }
  // Most such columns have no cell made a string: no look-up (a hash and a division) per cell.
  if (!t->made.empty())
    if (const auto fatta = t->made.find(r); fatta != t->made.end()) {
      text = fatta->second;
      return;
    }
  Grids::LeggiDiTesto(*t, r, text);
}

void TStringGrid::SwapCells(TStringGrid& other) {
  cells_.swap(other.cells_);
  textCols_.swap(other.textCols_);
  std::swap(ColCount.v_, other.ColCount.v_);
  std::swap(RowCount.v_, other.RowCount.v_);
  // The setters keep the current cell, selection and fixed parts of each inside its new counts.
  for (TStringGrid* g : {this, &other}) {
    g->SetColCount(g->ColCount.v_);
    g->SetRowCount(g->RowCount.v_);
  }
}

static void CheckCell(int c, int r, int cols, int rows) {
  if (c < 0 || r < 0 || c >= cols || r >= rows)
    throw std::out_of_range("Cella " + std::to_string(c) + "," + std::to_string(r) + " fuori dalla griglia");
}

void TStringGrid::SetCell(int c, int r, const std::string& s) {
  CheckCell(c, r, ColCount.v_, RowCount.v_);
  std::string& cella = CellRef(c, r);
  if (cella == s) return;
  cella = s;
  ++modifiche_;
  Changed();
}

void TStringGrid::ClearCells() {
  ++modifiche_;
  for (size_t c = 0; c < textCols_.size(); ++c)
    if (textCols_[c]) {
      textCols_[c].reset();
      cells_[c].assign(RowCount.v_, std::string());
    }
  for (auto& colonna : cells_)
    for (auto& cella : colonna) cella.clear();
  Changed();
}

std::vector<std::string> TStringGrid::Rows(int r) const {
  if (r < 0 || r >= RowCount.v_) return {};
  std::vector<std::string> riga;
  riga.reserve(cells_.size());
  for (int c = 0; c < ColCount.v_; ++c) riga.push_back(GetCellText(c, r));
  return riga;
}

void TStringGrid::SetRowCells(int r, const std::vector<std::string>& values) {
  CheckCell(0, r, ColCount.v_, RowCount.v_);
  ++modifiche_;
  for (int c = 0; c < ColCount.v_; ++c) CellRef(c, r) = c < static_cast<int>(values.size()) ? values[c] : std::string();
  Changed();
}

void TStringGrid::SetRowCells(int r, std::vector<std::string>&& values) {
  CheckCell(0, r, ColCount.v_, RowCount.v_);
  ++modifiche_;
  for (int c = 0; c < ColCount.v_; ++c) {
    std::string& cella = CellRef(c, r);
    if (c < static_cast<int>(values.size()))
      cella = std::move(values[static_cast<size_t>(c)]);
    else
      cella.clear();
  }
  Changed();
}

void TStringGrid::MoveRows(int first, const std::vector<int>& order, int firstCol) {
  const int n = static_cast<int>(order.size());
  if (n == 0) return;
  CheckCell(0, first, ColCount.v_, RowCount.v_);
  CheckCell(0, first + n - 1, ColCount.v_, RowCount.v_);
  ++modifiche_;
  // Checked whole before anything moves: a row named twice would lose another.
  std::vector<bool> vista(static_cast<size_t>(n), false);
  for (int da : order) {
    if (da < 0 || da >= n || vista[static_cast<size_t>(da)])
      throw std::out_of_range("Ordine delle righe non valido");
    vista[static_cast<size_t>(da)] = true;
  }
  std::vector<int> dove(static_cast<size_t>(n));  // where each row goes
  for (int i = 0; i < n; ++i) dove[static_cast<size_t>(order[static_cast<size_t>(i)])] = i;
  std::vector<std::string> tmp(static_cast<size_t>(n));
  textCols_.resize(cells_.size());
  for (int c = std::max(firstCol, 0); c < ColCount.v_; ++c) {
    if (TextColumn* t = textCols_[static_cast<size_t>(c)].get()) {
      Grids::RiordinaDiTesto(*t, static_cast<size_t>(first), order);
      continue;
    }
    // A column empty over the rows has nothing to move (read in order, which is cheap).
    bool vuota = true;
    for (int i = 0; i < n && vuota; ++i) vuota = CellRef(c, first + i).empty();
    if (vuota) continue;
    // Read in order and scattered: random writes stall less than random reads.
    for (int i = 0; i < n; ++i) tmp[static_cast<size_t>(dove[static_cast<size_t>(i)])] = std::move(CellRef(c, first + i));
    for (int i = 0; i < n; ++i) CellRef(c, first + i) = std::move(tmp[static_cast<size_t>(i)]);
  }
  Changed();
}

void TStringGrid::SetAllCells(std::vector<std::vector<std::string>> columns) {
  if (columns.empty()) columns.resize(1);
  size_t rows = 1;
  for (const auto& colonna : columns) rows = std::max(rows, colonna.size());
  for (auto& colonna : columns) colonna.resize(rows);
  cells_ = std::move(columns);
  textCols_.clear();
  // The counts follow the cells; their setters keep the current cell, selection and fixed parts
  // inside.
  SetColCount(static_cast<int>(cells_.size()));
  SetRowCount(static_cast<int>(rows));
}

TRect TStringGrid::CellRect(int c, int r) const {
  auto pos = [](int idx, int fixed, int first, auto size) {
    int p = 0;
    for (int i = 0; i < fixed && i < idx; ++i) p += size(i) + 1;
    if (idx < fixed) return p;
    for (int i = first; i < idx; ++i) p += size(i) + 1;
    return p;
  };
  if (c < 0 || r < 0 || c >= ColCount.v_ || r >= RowCount.v_) return {};
  if ((c >= FixedCols && c < LeftCol) || (r >= FixedRows && r < TopRow)) return {};
  int x = pos(c, FixedCols, LeftCol, [this](int i) { return ColWidths(i); });
  int y = pos(r, FixedRows, TopRow, [this](int i) { return RowHeights(i); });
  return Bounds(x, y, ColWidths(c), RowHeights(r));
}

bool TStringGrid::MouseToCell(int x, int y, int& c, int& r) const {
  // Walks the visible columns and rows once each: fixed ones first, then from LeftCol / TopRow.
  auto find = [](int p, int count, int fixed, int first, auto size) {
    int pos = 0;
    for (int i = 0; i < count; ++i) {
      if (i >= fixed && i < first) continue;
      int next = pos + size(i);
      if (p >= pos && p < next) return i;
      pos = next + 1;
      if (pos > p) break;
    }
    return -1;
  };
  int cc = find(x, ColCount.v_, FixedCols, LeftCol, [this](int i) { return ColWidths(i); });
  int rr = find(y, RowCount.v_, FixedRows, TopRow, [this](int i) { return RowHeights(i); });
  if (cc < 0 || rr < 0) return false;
  c = cc;
  r = rr;
  return true;
}

TGridDrawState TStringGrid::CellState(int c, int r) const {
  TGridDrawState s = 0;
  if (c < FixedCols || r < FixedRows) return gdFixed;
  bool inSel = (Options & goRowSelect) ? (r >= Selection.Top && r <= Selection.Bottom)
                                       : (c >= Selection.Left && c <= Selection.Right && r >= Selection.Top && r <= Selection.Bottom);
  if (inSel) s |= gdSelected;
  if (c == Col && r == Row && Focused()) s |= gdFocused;
  return s;
}

bool TStringGrid::SelectCell(int c, int r) {
  if (!CanAct() || c < FixedCols || r < FixedRows || c >= ColCount.v_ || r >= RowCount.v_) return false;
  bool can = true;
  Fire(OnSelectCell, this, c, r, can);
  if (!can) return false;
  Col.v_ = c;
  Row.v_ = r;
  Selection = (Options & goRowSelect) ? TGridRect{FixedCols, r, ColCount.v_ - 1, r} : TGridRect{c, r, c, r};
  Changed();
  Fire(OnClick, this);
  return true;
}

void TStringGrid::SetCol(const int& c) { FocusCell(c, Row.v_); }
void TStringGrid::SetRow(const int& r) { FocusCell(Col.v_, r); }

void TStringGrid::FocusCell(int c, int r) {
  if (c == Col.v_ && r == Row.v_) return;
  if (c < 0 || r < 0 || c >= ColCount.v_ || r >= RowCount.v_)
    throw std::out_of_range("Indice della griglia fuori dai limiti");
  if (c < FixedCols || r < FixedRows) return;
  bool can = true;
  Fire(OnSelectCell, this, c, r, can);
  if (can) {
    Col.v_ = c;
    Row.v_ = r;
    Selection = (Options & goRowSelect) ? TGridRect{FixedCols, r, ColCount.v_ - 1, r} : TGridRect{c, r, c, r};
    Changed();
  }
  Fire(OnClick, this);
}

void TStringGrid::EditCell(int c, int r, const std::string& s) {
  if (!CanAct() || !(Options & goEditing)) return;
  CheckCell(c, r, ColCount.v_, RowCount.v_);
  ++modifiche_;
  CellRef(c, r) = s;
  Changed();
  Fire(OnSetEditText, this, c, r, s);
}

bool TStringGrid::MoveRow(int from, int to) {
  if (!CanAct() || !(Options & goRowMoving) || from == to) return false;
  if (from < FixedRows || to < FixedRows || from >= RowCount.v_ || to >= RowCount.v_) return false;
  const int step = from < to ? 1 : -1;
  const std::vector<std::string> moved = Rows(from);
  const int h = GetRowHeight(from);
  for (int r = from; r != to; r += step) {
    SetRowCells(r, Rows(r + step));
    SetRowHeight(r, GetRowHeight(r + step));
  }
  SetRowCells(to, moved);
  SetRowHeight(to, h);
  Changed();
  Fire(OnRowMoved, this, from, to);
  return true;
}

bool TStringGrid::MoveColumn(int from, int to) {
  if (!CanAct() || !(Options & goColMoving) || from == to) return false;
  if (from < FixedCols || to < FixedCols || from >= ColCount.v_ || to >= ColCount.v_) return false;
  for (int r = 0; r < RowCount.v_; ++r) {
    std::vector<std::string> riga = Rows(r);
    if (from < to)
      std::rotate(riga.begin() + from, riga.begin() + from + 1, riga.begin() + to + 1);
    else
      std::rotate(riga.begin() + to, riga.begin() + from, riga.begin() + from + 1);
    SetRowCells(r, riga);
  }
  const int step = from < to ? 1 : -1;
  const int w = GetColWidth(from);
  for (int c = from; c != to; c += step) SetColWidth(c, GetColWidth(c + step));
  SetColWidth(to, w);
  Changed();
  Fire(OnColumnMoved, this, from, to);
  return true;
}

void TStringGrid::DoKeyDown(uint16_t& key, TShiftState shift) {
  int c = Col, r = Row;
  if (key == VK_TAB && (Options & goTabs) && !(shift & (ssCtrl | ssAlt))) {
    // The next cell with a tab stop, row after row, round to the first one after the last.
    const int first = std::min(FixedCols, ColCount.v_ - 1), firstRow = std::min(FixedRows, RowCount.v_ - 1);
    const bool back = shift & ssShift;
    do {
      c += back ? -1 : 1;
      if (c >= ColCount.v_) {
        c = first;
        if (++r >= RowCount.v_) r = firstRow;
      } else if (c < first) {
        c = ColCount.v_ - 1;
        if (--r < firstRow) r = RowCount.v_ - 1;
      }
    } while (!TabStops(c) && c != Col);
    key = 0;  // the grid keeps the focus
    if (c != Col || r != Row) SelectCell(c, r);
    return;
  }
  switch (key) {
    case VK_UP: --r; break;
    case VK_DOWN: ++r; break;
    case VK_LEFT: --c; break;
    case VK_RIGHT: ++c; break;
    // Home: the first column of the row (typing then stays on the row); Ctrl+Home: the first cell.
    case VK_HOME:
      c = FixedCols;
      if (shift & ssCtrl) r = FixedRows;
      break;
    case VK_END: r = RowCount.v_ - 1; break;
    default: return;
  }
  // FixedCols/FixedRows are plain fields: never let them invert the range.
  c = std::clamp(c, std::min(FixedCols, ColCount.v_ - 1), ColCount.v_ - 1);
  r = std::clamp(r, std::min(FixedRows, RowCount.v_ - 1), RowCount.v_ - 1);
  if (c != Col || r != Row) SelectCell(c, r);
}

// ---------------------------------------------------------------- painting

void TStringGrid::PaintCell(TCanvas& canvas, int c, int r) {
  TRect rc = CellRect(c, r);
  if (rc.Width() <= 0 || rc.Height() <= 0) return;
  TGridDrawState state = CellState(c, r);
  canvas.Font = EffectiveFont();
  if (DefaultDrawing) {
    // The old grid's look: fixed cells in FixedColor, the selection highlighted except the focused
    // cell (unless the options ask for it), text two pixels in from the top left.
    bool highlight = (state & gdSelected) &&
                     (!(state & gdFocused) || (Options & (goDrawFocusSelected | goRowSelect)));
    canvas.Brush.Style = bsSolid;
    if (state & gdFixed) {
      canvas.Brush.Color = FixedColor;
    } else if (highlight) {
      canvas.Brush.Color = clHighlight;
      canvas.Font.Color = clHighlightText;
    } else {
      canvas.Brush.Color = EffectiveColor();
    }
    canvas.TextRect(rc, rc.Left + 2, rc.Top + 2, Cells(c, r));
  }
  Canvas = &canvas;
  Fire(OnDrawCell, this, c, r, rc, state);
  Canvas = nullptr;
}

// ---------------------------------------------------------------- kinds

int LarghezzaTitolo(const TStringGrid& g, int colonna) {
  const std::string& titolo = g.Cells(colonna, 0);
  if (titolo.empty()) return 0;
  TCanvas misura;
  misura.Font = g.EffectiveFont();
  // Drawn two or three pixels in from either edge.
  return misura.TextWidth(titolo) + 6;
}

namespace Grids {
const bool kTipi = RegisterControlKinds({
    {"TStringGrid", [](TForm& f) -> TControl* { return f.Create<TStringGrid>(&f); }},
});
}  // namespace Grids
