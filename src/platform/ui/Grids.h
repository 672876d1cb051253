#pragma once
// The string grid: cells, fixed rows and columns, widths, selection, owner drawing.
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

class TStringGrid : public TWinControl {
 public:
  explicit TStringGrid(TWinControl* parent = nullptr);

  int ColCount() const { return colCount_; }
  int RowCount() const { return rowCount_; }
  // Changing the counts keeps the cells that remain and drops the others.
  void SetColCount(int n);
  void SetRowCount(int n);
  int FixedCols = 1, FixedRows = 1;
  int DefaultColWidth = 64, DefaultRowHeight = 24;
  int ColWidths(int c) const;
  void SetColWidths(int c, int w);
  int RowHeights(int r) const;
  void SetRowHeights(int r, int h);

  // Cells outside the grid read as empty; writing outside it throws.
  const std::string& Cells(int c, int r) const;
  void SetCells(int c, int r, const std::string& s);
  std::string& CellRef(int c, int r);
  void ClearCells();
  // All cells of a row or a column.
  std::vector<std::string> Rows(int r) const;
  void SetRow(int r, const std::vector<std::string>& values);

  int Col = 1, Row = 1;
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
  // Paints one cell on the canvas: the default look unless DefaultDrawing is off, then OnDrawCell.
  void PaintCell(TCanvas& canvas, int c, int r);

 protected:
  void DoKeyDown(uint16_t& key, TShiftState shift) override;

 private:
  int colCount_ = 5, rowCount_ = 5;
  std::vector<std::vector<std::string>> cells_;  // [row][col]
  std::vector<int> colWidths_, rowHeights_;
};
