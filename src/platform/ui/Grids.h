#pragma once
// The string grid: cells, fixed rows and columns, widths, selection, owner drawing.
#include <functional>
#include <memory>
#include <unordered_map>

#include "platform/ui/Controls.h"

enum TGridOption : uint32_t {
  goFixedVertLine = 1, goFixedHorzLine = 2, goVertLine = 4, goHorzLine = 8, goRangeSelect = 16,
  goDrawFocusSelected = 32, goRowSizing = 64, goColSizing = 128, goRowMoving = 256, goColMoving = 512,
  goEditing = 1024, goTabs = 2048, goRowSelect = 4096, goAlwaysShowEditor = 8192, goThumbTracking = 16384
};
using TGridOptions = uint32_t;
enum TGridDrawStateBits : uint8_t { gdSelected = 1, gdFocused = 2, gdFixed = 4 };
using TGridDrawState = uint8_t;

struct TGridRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const TGridRect&) const = default;
};

// Every property of the grid reads and is assigned one way, as on the old platform:
//   Grid1.ColCount = 4;  Grid1.Cells(1, 2) = "x";  std::string s = Grid1.Cells(1, 2);
//   Grid1.ColWidths(0) = 80;  Grid1.Row = 3;  (OnSelectCell may refuse it; OnClick follows)
class TStringGrid : public TWinControl {
  void SetColCount(const int& n);
  void SetRowCount(const int& n);
  void SetCol(const int& c);
  void SetRow(const int& r);
  const std::string& GetCell(int c, int r) const;
  std::string GetCellText(int c, int r) const;
  void SetCell(int c, int r, const std::string& s);
  int GetColWidth(int c) const;
  void SetColWidth(int c, const int& w);
  int GetRowHeight(int r) const;
  void SetRowHeight(int r, const int& h);
  bool GetTabStop(int c) const;
  void SetTabStop(int c, const bool& on);

 public:
  using CellProp = TPropRW<std::string, TStringGrid, &TStringGrid::GetCellText, &TStringGrid::SetCell, int, int>;
  using ColWidthProp = TPropRW<int, TStringGrid, &TStringGrid::GetColWidth, &TStringGrid::SetColWidth, int>;
  using RowHeightProp = TPropRW<int, TStringGrid, &TStringGrid::GetRowHeight, &TStringGrid::SetRowHeight, int>;
  using TabStopProp = TPropRW<bool, TStringGrid, &TStringGrid::GetTabStop, &TStringGrid::SetTabStop, int>;

  explicit TStringGrid(TWinControl* parent = nullptr);

  // Changing the counts keeps the cells that remain and drops the others.
  TProp<int, TStringGrid, &TStringGrid::SetColCount> ColCount{this, 5};
  TProp<int, TStringGrid, &TStringGrid::SetRowCount> RowCount{this, 5};
  int FixedCols = 1, FixedRows = 1;
  int DefaultColWidth = 64, DefaultRowHeight = 24;
  ColWidthProp ColWidths(int c) { return ColWidthProp(this, c); }
  int ColWidths(int c) const { return GetColWidth(c); }
  RowHeightProp RowHeights(int r) { return RowHeightProp(this, r); }
  int RowHeights(int r) const { return GetRowHeight(r); }
  // With goTabs, Tab moves to the next cell (Shift+Tab to the one before), wrapping to the next
  // row, and skips the columns whose tab stop is off (all are on at first).
  TabStopProp TabStops(int c) { return TabStopProp(this, c); }
  bool TabStops(int c) const { return GetTabStop(c); }

  // Cells outside the grid read as empty; writing outside it throws. A cell read as a copy (the
  // property) of a column given as one text is cut from the text and leaves nothing behind; a
  // reference (the const form) keeps a string of its own for the cell.
  CellProp Cells(int c, int r) { return CellProp(this, c, r); }
  const std::string& Cells(int c, int r) const { return GetCell(c, r); }
  // Column c's cells by row, for a long read without a call per cell: rows at or beyond RowCount
  // or the vector's end read as empty. Null for a column given as one text, or outside the grid.
  const std::vector<std::string>* CelleColonna(int c) const;
  void ClearCells();
  // All cells of a row, read or replaced at once.
  std::vector<std::string> Rows(int r) const;
  void SetRowCells(int r, const std::vector<std::string>& values);
  // The same with the texts moved in: a long list filled row by row copies no text.
  void SetRowCells(int r, std::vector<std::string>&& values);
  // Every cell at once, column by column ([col][row]), moved in: ColCount becomes the number of
  // columns and RowCount the longest one's length (shorter ones read empty below). A long list
  // filled this way costs no copy of its texts.
  void SetAllCells(std::vector<std::vector<std::string>> columns);
  // Column c given as one text and the end of each row's part in it (rows from 0; rows beyond
  // the ends read empty). A long list costs one copy of its text instead of a string per row: a
  // cell becomes a string of its own only when it is read or written (painting reads the rows in
  // view).
  void SetColText(int c, std::string text, std::vector<size_t> ends);
  // Column c made by a function: row r's text (r below rows) is asked of it the first time the
  // cell is read, the rest read empty. A long list of figures is made text only in the rows that
  // are painted, printed or saved.
  void SetColFunction(int c, int rows, std::function<void(int r, std::string& text)> make);
  // Cell (c, r) into a buffer kept by the caller, without making a text or function column's
  // cell a string of its own: for reading a long list once (a file written).
  void ReadCell(int c, int r, std::string& text) const;
  // Rows first..first+n-1 become the rows first+order[0], first+order[1], ... (order a
  // permutation of 0..n-1) in the columns from firstCol on (the others stay): the cells are moved,
  // not copied, and a column given as one text is cut again in the new order, so a sort of a long
  // list costs no copy of its texts and makes no string per cell.
  void MoveRows(int first, const std::vector<int>& order, int firstCol = 0);
  // Grows by one (or more) at every change of the cells or of the counts: a caller that keeps
  // figures drawn from the cells knows they still hold while it is unchanged.
  uint64_t Modifiche() const { return modifiche_; }
  // Exchanges every cell and both counts with another grid (a full list and a filtered view of
  // it, moved back and forth without copying).
  void SwapCells(TStringGrid& other);

  // The current cell. Assigning another one asks OnSelectCell, which may refuse it; then OnClick
  // runs either way, as on the old platform. Outside the grid it throws; a fixed cell is refused.
  TProp<int, TStringGrid, &TStringGrid::SetCol> Col{this, 1};
  TProp<int, TStringGrid, &TStringGrid::SetRow> Row{this, 1};
  // Scroll position: the layer and the backend keep it in view of the current cell.
  int TopRow = 1, LeftCol = 1;
  TGridRect Selection{1, 1, 1, 1};
  TGridOptions Options = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
  bool DefaultDrawing = true;
  TColor FixedColor = clBtnFace;

  // Set while the backend or a test paints cells.
  TCanvas* Canvas = nullptr;
  std::function<void(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State)> OnDrawCell;
  std::function<void(TObject* Sender, int ACol, int ARow, bool& CanSelect)> OnSelectCell;
  std::function<void(TObject* Sender, int ACol, int ARow, const std::string& Value)> OnSetEditText;
  TNotifyEvent OnTopLeftChanged;

  // The cell's rectangle in the grid's client area with no scrolling (fixed cells first, then from
  // TopRow / LeftCol).
  TRect CellRect(int c, int r) const;
  // The cell under a point of the client area; false outside the cells.
  bool MouseToCell(int x, int y, int& c, int& r) const;
  TGridDrawState CellState(int c, int r) const;

  // What a user does: OnSelectCell may refuse; then Col/Row and the selection move and OnClick runs.
  bool SelectCell(int c, int r);
  // A user's edit of a cell (goEditing): the text is stored and OnSetEditText runs.
  void EditCell(int c, int r, const std::string& s);
  // What a user does with goRowMoving / goColMoving: drags a row (a column) by its fixed cell to
  // another place; the rows (columns) between shift by one, its cells and height (width) go with
  // it, and OnRowMoved (OnColumnMoved) follows. Fixed rows and columns never move; false when
  // nothing moved.
  bool MoveRow(int from, int to);
  bool MoveColumn(int from, int to);
  std::function<void(TObject* Sender, int FromIndex, int ToIndex)> OnRowMoved, OnColumnMoved;
  // Paints one cell on the canvas: the default look unless DefaultDrawing is off, then OnDrawCell.
  void PaintCell(TCanvas& canvas, int c, int r);

 protected:
  void DoKeyDown(uint16_t& key, TShiftState shift) override;

 private:
  // Moves the current cell as an assignment of Col or Row does.
  void FocusCell(int c, int r);
  // The cell's string, made from the column's text when the column has one.
  std::string& CellRef(int c, int r) const;
  // A column given as one text (SetColText): its rows read from the text unless made a string.
  struct TextColumn {
    std::string text;
    std::vector<size_t> ends;
    std::function<void(int, std::string&)> make;  // set for a function column, with its rows
    size_t rows = 0;
    std::unordered_map<int, std::string> made;
  };
  mutable std::vector<std::vector<std::string>> cells_;  // [col][row]; empty for a text column
  std::vector<std::unique_ptr<TextColumn>> textCols_;    // per column, null for an ordinary one
  std::vector<int> colWidths_, rowHeights_;
  std::vector<bool> noTabStop_;  // per column, true where the tab stop is off
  uint64_t modifiche_ = 0;
};
