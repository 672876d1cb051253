// The string grid's mirror: the layer paints the cells (its default look, or the form's
// OnDrawCell) on a bitmap through the canvas; the widget shows it, scrolls, selects and edits.
#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOptionFocusRect>

#include <functional>

#include "platform/gfx/Canvas.h"
#include "platform/qt/QtInternal.h"
#include "platform/ui/Grids.h"

namespace qtb {

namespace {

class GridMirror;

// The widget forwards its events to the mirror and holds no grid state. Its m_ becomes null when
// the mirror is destroyed first, which is why the handlers test it.
class QoGrid : public QAbstractScrollArea {
 public:
  QoGrid(QWidget* parent, GridMirror* m) : QAbstractScrollArea(parent), m_(m) {}
  GridMirror* m_;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  // The base class would repaint the whole viewport at each scroll. Here a scroll changes TopRow
  // or LeftCol, which changes the signature, and that asks for the paint.
  void scrollContentsBy(int, int) override {}
};

// The layer's grid holds position, selection and texts; the mirror turns user input into calls on
// it and repaints when Signature changes. Handlers run by Act or by a focus change may free the
// grid and this mirror, so code that goes on afterwards first compares MirrorOf with itself,
// through local copies of the pointers.
class GridMirror : public Mirror {
 public:
  GridMirror(Backend& b, TStringGrid& g) : Mirror(b, g), g_(g) {}
  ~GridMirror() override {
    if (q_) q_->m_ = nullptr;
  }

  QWidget* Build(QWidget* parent) override {
    q_ = new QoGrid(parent, this);
    q_->setFocusPolicy(Qt::StrongFocus);
    // Paint covers the whole viewport with its bitmap, so filling the background first would only
    // add flicker.
    q_->viewport()->setAutoFillBackground(false);
    Attach(q_->viewport());
    editor_ = new QLineEdit(q_->viewport());
    editor_->setFrame(false);
    editor_->hide();
    Attach(editor_);
    // textEdited fires for the user's changes and not for setText, so text put there by the mirror
    // does not return as an edit. Each keystroke goes straight to the cell.
    QObject::connect(editor_, &QLineEdit::textEdited, Ctx(), [this](const QString& t) {
      if (!Live()) return;
      TStringGrid* g = &g_;
      int c = editCol_, r = editRow_;
      std::string s = FromQ(t);
      Act([g, c, r, s] { g->EditCell(c, r, s); });
    });
    QObject::connect(editor_, &QLineEdit::editingFinished, Ctx(), [this] {
      // The signal comes both on Enter and on losing the focus. Only the loss closes the editor
      // here; Enter is handled in KeyDownLeft.
      if (Live() && !editor_->hasFocus()) CloseEditor();
    });
    QObject::connect(q_->verticalScrollBar(), &QScrollBar::valueChanged, Ctx(), [this](int v) {
      if (!Live() || updatingBars_) return;
      TStringGrid* g = &g_;
      Act([g, v] {
        // The bar counts from the first scrolling row: with one fixed row, value 4 means TopRow 5.
        // If the grid is already there, OnTopLeftChanged does not fire.
        int top = g->FixedRows + v;
        if (top == g->TopRow) return;
        g->TopRow = top;
        Fire(g->OnTopLeftChanged, g);
      });
    });
    QObject::connect(q_->horizontalScrollBar(), &QScrollBar::valueChanged, Ctx(), [this](int v) {
      if (!Live() || updatingBars_) return;
      TStringGrid* g = &g_;
      Act([g, v] {
        int left = g->FixedCols + v;
        if (left == g->LeftCol) return;
        g->LeftCol = left;
        Fire(g->OnTopLeftChanged, g);
      });
    });
    return q_;
  }
  QPalette::ColorRole BackgroundRole() const override { return QPalette::Base; }
  bool OwnMouse() const override { return true; }
  void Refresh() override {
    // Forgetting the signature makes the next sync repaint as well. This is the way to show
    // changes the signature cannot see, such as other data an OnDrawCell handler draws from.
    shown_ = 0;
    if (q_) q_->viewport()->update();
  }

  void SyncKind() override {
    // The editor belongs to one cell: it closes when the current cell moves elsewhere or editing
    // is switched off.
    if (editing_ && (!(g_.Options & goEditing) || g_.Col != editCol_ || g_.Row != editRow_)) CloseEditor();
    // Scrolling to the current cell waits until the grid is on screen: a viewport not laid out yet
    // would scroll a window's grid away from its first rows and columns for good.
    if ((g_.Row != lastRow_ || g_.Col != lastCol_) && q_->isVisible()) {
      lastRow_ = g_.Row;
      lastCol_ = g_.Col;
      EnsureVisible(false);
    }
    UpdateScrollBars();
    if (editing_) {
      // The open editor follows its cell when the grid scrolls or a column is resized.
      TRect rc = g_.CellRect(editCol_, editRow_);
      QRect want(rc.Left, rc.Top, rc.Width(), rc.Height());
      if (editor_->geometry() != want) editor_->setGeometry(want);
      std::string text = g_.Cells(editCol_, editRow_);
      // The text is set only if it differs, because setText moves the caret to the end, and after
      // the user's own typing the two already agree.
      if (FromQ(editor_->text()) != text) {
        QSignalBlocker block(editor_);
        editor_->setText(ToQ(text));
      }
    }
    size_t h = Signature();
    if (h != shown_) {
      shown_ = h;
      q_->viewport()->update();
    }
  }

  // ------------------------------------------------------------ geometry

  int ViewW() const { return q_->viewport()->width(); }
  int ViewH() const { return q_->viewport()->height(); }

  // The largest first scrolling row (column) that still shows the last one whole.
  int MaxTop(bool rows) const {
    int count = rows ? g_.RowCount() : g_.ColCount();
    int fixed = rows ? g_.FixedRows : g_.FixedCols;
    // Each row or column takes one pixel more than its size, for the line drawn after it.
    auto size = [&](int i) { return (rows ? g_.RowHeights(i) : g_.ColWidths(i)) + 1; };
    int avail = rows ? ViewH() : ViewW();
    for (int i = 0; i < fixed; ++i) avail -= size(i);
    // Counts back from the last row while whole rows still fit. With 100 rows of 19 pixels, one of
    // them fixed, and a view of 200, 180 remain for 9 rows of 20, so the result is 91. A last row
    // taller than the view gives its own index.
    int t = count - 1, used = size(t);
    while (t - 1 >= fixed && used + size(t - 1) <= avail) used += size(--t);
    return std::max(fixed, std::min(t, count - 1));
  }

  // Counts the rows or columns that fit whole from the current first one. It is at least 1, so
  // Page Up and Page Down still move when a single row is taller than the view.
  int VisibleCount(bool rows) const {
    int first = rows ? g_.TopRow : g_.LeftCol;
    int count = rows ? g_.RowCount() : g_.ColCount();
    int fixed = rows ? g_.FixedRows : g_.FixedCols;
    int avail = rows ? ViewH() : ViewW();
    for (int i = 0; i < fixed; ++i) avail -= (rows ? g_.RowHeights(i) : g_.ColWidths(i)) + 1;
    int n = 0;
    for (int i = first; i < count; ++i) {
      avail -= (rows ? g_.RowHeights(i) : g_.ColWidths(i)) + 1;
      if (avail < 0) break;
      ++n;
    }
    return std::max(1, n);
  }

  void UpdateScrollBars() {
    if (!q_) return;
    // Not blocked: the scroll area must hear of the ranges to show or hide its bars.
    updatingBars_ = true;
    int vmax = MaxTop(true) - g_.FixedRows, hmax = MaxTop(false) - g_.FixedCols;
    q_->verticalScrollBar()->setRange(0, std::max(0, vmax));
    q_->verticalScrollBar()->setPageStep(VisibleCount(true));
    q_->verticalScrollBar()->setValue(g_.TopRow - g_.FixedRows);
    q_->horizontalScrollBar()->setRange(0, std::max(0, hmax));
    q_->horizontalScrollBar()->setPageStep(VisibleCount(false));
    q_->horizontalScrollBar()->setValue(g_.LeftCol - g_.FixedCols);
    updatingBars_ = false;
  }

  // Scrolls so that the current cell shows whole; the handlers hear of it when asked.
  void EnsureVisible(bool fire) {
    int top = g_.TopRow, left = g_.LeftCol;
    if (g_.Row >= g_.FixedRows) {
      if (g_.Row < g_.TopRow) g_.TopRow = g_.Row;
      while (g_.TopRow < g_.Row && g_.CellRect(g_.Col, g_.Row).Bottom > ViewH()) ++g_.TopRow;
      // TopRow is capped at MaxTop, so that no empty space is left under the last row.
      g_.TopRow = std::min(g_.TopRow, std::max(g_.FixedRows, MaxTop(true)));
      if (g_.Row < g_.TopRow) g_.TopRow = g_.Row;
    }
    // With whole rows selected the current column does not matter, and the view is not moved
    // sideways.
    if (g_.Col >= g_.FixedCols && !(g_.Options & goRowSelect)) {
      if (g_.Col < g_.LeftCol) g_.LeftCol = g_.Col;
      while (g_.LeftCol < g_.Col && g_.CellRect(g_.Col, g_.Row).Right > ViewW()) ++g_.LeftCol;
    }
    if (fire && (top != g_.TopRow || left != g_.LeftCol)) Fire(g_.OnTopLeftChanged, &g_);
  }

  // What the visible part shows; a change asks for a paint.
  size_t Signature() const {
    size_t h = 0;
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    std::hash<std::string> hs;
    for (int v : {g_.ColCount(), g_.RowCount(), g_.FixedCols, g_.FixedRows, g_.TopRow, g_.LeftCol, g_.Col(), g_.Row(),
                  g_.Selection.Left, g_.Selection.Top, g_.Selection.Right, g_.Selection.Bottom, ViewW(), ViewH(),
                  static_cast<int>(g_.Options), g_.DefaultDrawing ? 1 : 0, g_.Focused() ? 1 : 0})
      mix(static_cast<size_t>(v));
    // Colours and font are the effective ones, so a change inherited from elsewhere also counts.
    mix(g_.EffectiveColor());
    mix(g_.FixedColor);
    const TFont& f = g_.EffectiveFont();
    mix(hs(f.Name));
    mix(static_cast<size_t>(f.Size * 64 + f.Style));
    mix(f.Color);
    ForVisible([&](int c, int r, const TRect& rc) {
      mix(static_cast<size_t>(rc.Left * 131 + rc.Top * 7 + rc.Right * 3 + rc.Bottom));
      mix(hs(g_.Cells(c, r)));
    });
    return h;
  }

  template <class F>
  void ForVisible(F&& f) const {
    const int w = ViewW(), h = ViewH();
    std::vector<int> rows, cols;
    for (int r = 0; r < g_.FixedRows && r < g_.RowCount(); ++r) rows.push_back(r);
    for (int r = std::max(g_.TopRow, g_.FixedRows); r < g_.RowCount(); ++r) {
      // To measure a row any column on screen will do: the first fixed one if there is one,
      // otherwise the first scrolled one. The columns below are measured the same way.
      TRect rc = g_.CellRect(g_.FixedCols > 0 ? 0 : g_.LeftCol, r);
      if (rc.Top >= h || rc.Height() <= 0) break;
      rows.push_back(r);
    }
    for (int c = 0; c < g_.FixedCols && c < g_.ColCount(); ++c) cols.push_back(c);
    for (int c = std::max(g_.LeftCol, g_.FixedCols); c < g_.ColCount(); ++c) {
      TRect rc = g_.CellRect(c, g_.FixedRows > 0 ? 0 : g_.TopRow);
      if (rc.Left >= w || rc.Width() <= 0) break;
      cols.push_back(c);
    }
    for (int r : rows)
      for (int c : cols) {
        TRect rc = g_.CellRect(c, r);
        if (rc.Width() <= 0 || rc.Height() <= 0) continue;
        f(c, r, rc);
      }
  }

  // ------------------------------------------------------------ painting

  void Paint() {
    QWidget* vp = q_->viewport();
    const int w = vp->width(), h = vp->height();
    if (w <= 0 || h <= 0) return;
    bmp_.SetSize(w, h);
    TCanvas& c = bmp_.Canvas();
    c.ClearClip();
    c.Brush.Style = bsSolid;
    c.Brush.Color = g_.EffectiveColor();
    c.FillRect(Rect(0, 0, w, h));
    std::vector<std::pair<std::pair<int, int>, TRect>> cells;
    // The counter marks that a paint is running while OnDrawCell handlers are called. The catch
    // below makes sure it is lowered again after an exception, which must not travel through Qt's
    // event handling either.
    ++backend.painting_;
    try {
      ForVisible([&](int col, int row, const TRect& rc) {
        // The cells are recorded because the lines are drawn later, over the finished bitmap. A
        // cell whose handler throws is already in the list and still gets its lines.
        cells.push_back({{col, row}, rc});
        // Clipping keeps a handler from drawing over the neighbouring cells.
        c.SetClipRect(rc);
        g_.PaintCell(c, col, row);
        c.ClearClip();
      });
    } catch (...) {
      c.ClearClip();
    }
    --backend.painting_;
    QPainter p(vp);
    p.drawImage(0, 0, ViewOf(bmp_));
    // Lines between cells, and the raised look of the fixed ones.
    const QColor line = ToQColor(clSilver), fixedLine = ToQColor(clGray);
    const QColor light = ToQColor(clBtnHighlight), shadow = ToQColor(clBtnShadow);
    for (auto& [cr, rc] : cells) {
      bool fixed = cr.first < g_.FixedCols || cr.second < g_.FixedRows;
      bool v = fixed ? (g_.Options & goFixedVertLine) : (g_.Options & goVertLine);
      bool hz = fixed ? (g_.Options & goFixedHorzLine) : (g_.Options & goHorzLine);
      p.setPen(fixed ? fixedLine : line);
      // The lines lie at rc.Right and rc.Bottom, in the extra pixel counted for each size, and so
      // do not cover the cell's content.
      if (v) p.drawLine(rc.Right, rc.Top, rc.Right, rc.Bottom);
      if (hz) p.drawLine(rc.Left, rc.Bottom, rc.Right, rc.Bottom);
      // The raised edge belongs to the default look; a form that draws its own cells gets only the
      // lines.
      if (fixed && g_.DefaultDrawing) {
        p.setPen(light);
        p.drawLine(rc.Left, rc.Top, rc.Right - 1, rc.Top);
        p.drawLine(rc.Left, rc.Top, rc.Left, rc.Bottom - 1);
        p.setPen(shadow);
        p.drawLine(rc.Right - 1, rc.Top, rc.Right - 1, rc.Bottom - 1);
        p.drawLine(rc.Left, rc.Bottom - 1, rc.Right - 1, rc.Bottom - 1);
      }
    }
    // The focus frame marks a single cell, so it is left out when whole rows are selected, and
    // while the editor covers the cell.
    if (g_.DefaultDrawing && q_->hasFocus() && !(g_.Options & goRowSelect) && !editing_) {
      TRect rc = g_.CellRect(g_.Col, g_.Row);
      if (rc.Width() > 0) {
        QStyleOptionFocusRect o;
        o.initFrom(q_);
        o.rect = QRect(rc.Left, rc.Top, rc.Width(), rc.Height());
        q_->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, q_);
      }
    }
  }

  // ------------------------------------------------------------ mouse

  // The cell under a point of the viewport, looking only at the cells on screen.
  bool CellAt(const QPoint& p, int& col, int& row) const {
    bool found = false;
    ForVisible([&](int c, int r, const TRect& rc) {
      if (!found && rc.Contains({p.x(), p.y()})) {
        col = c;
        row = r;
        found = true;
      }
    });
    return found;
  }

  // Returns the column whose right edge is within 3 pixels of a point in the fixed rows, or -1.
  // With an edge at 150, x from 147 to 153 gives that column.
  int SizingColumnAt(const QPoint& p) const {
    if (!(g_.Options & goColSizing)) return -1;
    int c, r;
    // The second try, 3 pixels to the left, catches a point just beyond the last column, where
    // there is no cell.
    if (!CellAt(p, c, r) && !CellAt(p - QPoint(3, 0), c, r)) return -1;
    if (r >= g_.FixedRows) return -1;
    // The edge may be taken from either side, so the column before the one under the pointer is
    // tried too.
    for (int cc : {c - 1, c}) {
      if (cc < 0) continue;
      TRect rc = g_.CellRect(cc, r);
      if (rc.Width() > 0 && std::abs(p.x() - rc.Right) <= 3) return cc;
    }
    return -1;
  }

  void Press(QMouseEvent* e) {
    if (!Live()) return;
    TStringGrid* g = &g_;
    Backend* be = &backend;
    GridMirror* self = this;
    // Taking the focus runs the OnExit / OnEnter handlers, which may free the grid.
    q_->setFocus(Qt::MouseFocusReason);
    // If the focus handlers freed the grid, this mirror may be gone as well: the test uses only
    // local variables, and no member may be read before it.
    if (be->MirrorOf(g) != self) return;
    QPoint p = e->position().toPoint();
    sizing_ = e->button() == Qt::LeftButton ? SizingColumnAt(p) : -1;
    // A press that starts resizing ends here, and the grid gets no MouseDown for it; Release
    // leaves out the MouseUp in the same way.
    if (sizing_ >= 0) return;
    // A fixed cell of a movable column (row) starts dragging it.
    movingCol_ = movingRow_ = -1;
    int fc = -1, fr = -1;
    if (e->button() == Qt::LeftButton && CellAt(p, fc, fr)) {
      // The two conditions exclude each other: a column is dragged by a fixed row, a row by a
      // fixed column. The corner cells, fixed both ways, move nothing and go on as an ordinary
      // press.
      if (fr < g_.FixedRows && fc >= g_.FixedCols && (g_.Options & goColMoving)) movingCol_ = fc;
      if (fc < g_.FixedCols && fr >= g_.FixedRows && (g_.Options & goRowMoving)) movingRow_ = fr;
      if (movingCol_ >= 0 || movingRow_ >= 0) return;
    }
    TShiftState shift = ShiftOf(e->modifiers()) | (e->button() == Qt::RightButton ? ssRight : ssLeft);
    TMouseButton b = e->button() == Qt::RightButton ? mbRight : e->button() == Qt::MiddleButton ? mbMiddle : mbLeft;
    int c = -1, r = -1;
    CellAt(p, c, r);
    Act([be, self, g, p, shift, b, c, r] {
      // The grid selects first, then the handlers hear of the button (a handler may free the grid).
      if (b == mbLeft && c >= g->FixedCols && r >= g->FixedRows && g->SelectCell(c, r) && be->MirrorOf(g) == self)
        self->EnsureVisible(true);
      if (be->MirrorOf(g) == self) g->MouseDown(b, shift, p.x(), p.y());
    });
  }

  void Move(QMouseEvent* e) {
    QPoint p = e->position().toPoint();
    if (sizing_ >= 0 && (e->buttons() & Qt::LeftButton)) {
      TRect rc = g_.CellRect(sizing_, 0);
      // The width is the distance from the column's left edge to the pointer; dragging past that
      // edge stops at 0.
      int w = std::max(0, p.x() - rc.Left);
      TStringGrid* g = &g_;
      int col = sizing_;
      if (Live()) Act([g, col, w] { g->ColWidths(col) = w; });
      return;
    }
    // With no button held, the cursor shows where a column can be resized.
    q_->viewport()->setCursor(SizingColumnAt(p) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
    if (g_.OnMouseMove && Live()) {
      TStringGrid* g = &g_;
      TShiftState shift = ShiftOf(e->modifiers());
      Act([g, shift, p] { Fire(g->OnMouseMove, g, shift, p.x(), p.y()); });
    }
  }

  void Release(QMouseEvent* e) {
    if (sizing_ >= 0) {
      sizing_ = -1;
      return;
    }
    if (!Live()) return;
    QPoint p = e->position().toPoint();
    if (movingCol_ >= 0 || movingRow_ >= 0) {
      const int daCol = movingCol_, daRiga = movingRow_;
      // The drag is cleared before anything else, so neither a drop outside the cells nor a
      // handler run by the move can leave it pending.
      movingCol_ = movingRow_ = -1;
      int c = -1, r = -1;
      if (!CellAt(p, c, r)) return;
      TStringGrid* g = &g_;
      // A drop on the starting column changes nothing. At most one of the two moves runs, since
      // Press never sets both indexes.
      if (daCol >= 0 && c != daCol) Act([g, daCol, c] { g->MoveColumn(daCol, c); });
      if (daRiga >= 0 && r != daRiga) Act([g, daRiga, r] { g->MoveRow(daRiga, r); });
      return;
    }
    TStringGrid* g = &g_;
    TMouseButton b = e->button() == Qt::RightButton ? mbRight : e->button() == Qt::MiddleButton ? mbMiddle : mbLeft;
    TShiftState shift = ShiftOf(e->modifiers());
    Act([g, b, shift, p] { g->MouseUp(b, shift, p.x(), p.y()); });
  }

  void DoubleClick(QMouseEvent* e) {
    if (!Live() || e->button() != Qt::LeftButton) return;
    TStringGrid* g = &g_;
    Backend* be = &backend;
    Act([g] { g->DblClick(); });
    if (be->MirrorOf(g) != this) return;  // the handler freed the grid (or its form)
    if (g_.Options & goEditing) OpenEditor(nullptr);
  }

  // ------------------------------------------------------------ keys and the cell editor

  bool WantsTab() const override { return (g_.Options & goTabs) != 0; }

  // While a cell is being edited, these keys move the caret inside the text. Up and Down stay with
  // the grid, and changing the row then closes the editor through SyncKind.
  bool BuiltInKeyDown(uint16_t key) const override {
    if (editing_ && (key == VK_LEFT || key == VK_RIGHT || key == VK_HOME || key == VK_END)) return false;
    return true;
  }

  bool KeyDownLeft(uint16_t key, TShiftState shift) override {
    if (editing_) {
      if (key == VK_RETURN) {
        CloseEditor();
        return true;
      }
      if (key == VK_ESCAPE) {
        // Esc gives the cell back its text from before the editing.
        std::string before = editOriginal_;
        int c = editCol_, r = editRow_;
        TStringGrid* g = &g_;
        Backend* be = &backend;
        CloseEditor();  // the focus goes back to the grid: its handlers may run
        // Typing has already gone into the cell, so cancelling means writing the old text back; an
        // unchanged cell is not written again.
        if (be->MirrorOf(g) == this && g->Cells(c, r) != before) g->EditCell(c, r, before);
        return true;
      }
    }
    switch (key) {
      case VK_UP:
      case VK_DOWN:
      case VK_HOME:
      case VK_END:
        if (editing_ && (key == VK_HOME || key == VK_END)) return false;
        // By now the grid has handled the key itself; what remains is to scroll the new cell into
        // view.
        EnsureVisible(true);
        return true;
      case VK_LEFT:
      case VK_RIGHT:
        if (editing_) return false;
        EnsureVisible(true);
        return true;
      case VK_PRIOR:
      case VK_NEXT: {
        int n = VisibleCount(true);
        // Moves by a page of whole rows, held between the first scrolling row and the last one:
        // from row 5 with 9 visible and one fixed row, Page Up gives -4 and so row 1.
        int r = std::clamp(g_.Row + (key == VK_NEXT ? n : -n), g_.FixedRows, g_.RowCount() - 1);
        TStringGrid* g = &g_;
        Backend* be = &backend;
        // The selection's handlers may free the grid.
        if (r != g_.Row && g_.SelectCell(g_.Col, r) && be->MirrorOf(g) == this) EnsureVisible(true);
        return true;
      }
      case VK_F2:
        if (g_.Options & goEditing) {
          OpenEditor(nullptr);
          return true;
        }
        return false;
      default:
        return Mirror::KeyDownLeft(key, shift);
    }
  }

  bool KeyPressLeft(char ch, char typed) override {
    if (editing_) {
      // An unchanged character is left to the line edit. If ch differs from the one typed, it is
      // inserted here in its place and the original is swallowed; below 32, nothing is inserted.
      if (ch == typed) return false;
      if (static_cast<unsigned char>(ch) >= 32) {
        {
          QSignalBlocker block(editor_);
          editor_->insert(ToQ(std::string(1, ch)));
        }
        // The signals were blocked during the insertion, so the cell must be updated by hand.
        g_.EditCell(editCol_, editRow_, FromQ(editor_->text()));
      }
      return true;
    }
    // Typing on a cell of an editable grid starts editing it with that character.
    if ((g_.Options & goEditing) && static_cast<unsigned char>(ch) >= 32) {
      std::string s(1, ch);
      OpenEditor(&s);
      return true;
    }
    return ch != typed;
  }

  // With null the cell's text is kept and selected; otherwise the given text replaces it and goes
  // to the cell at once. Fixed cells are not edited, nor is a grid that cannot take the focus.
  void OpenEditor(const std::string* replace) {
    if (editing_ || g_.Col < g_.FixedCols || g_.Row < g_.FixedRows || !g_.CanFocus()) return;
    editing_ = true;
    editCol_ = g_.Col;
    editRow_ = g_.Row;
    // Kept for Esc, and read before the replacement text reaches the cell.
    editOriginal_ = g_.Cells(editCol_, editRow_);
    TRect rc = g_.CellRect(editCol_, editRow_);
    editor_->setGeometry(rc.Left, rc.Top, rc.Width(), rc.Height());
    editor_->setFont(q_->font());
    {
      QSignalBlocker block(editor_);
      editor_->setText(ToQ(replace ? *replace : editOriginal_));
    }
    editor_->show();
    TStringGrid* g = &g_;
    Backend* be = &backend;
    editor_->setFocus(Qt::OtherFocusReason);  // may run focus handlers that free the grid
    if (be->MirrorOf(g) != this) return;
    if (replace) {
      int c = editCol_, r = editRow_;
      std::string s = *replace;
      Act([g, c, r, s] { g->EditCell(c, r, s); });
    } else {
      editor_->selectAll();
    }
  }

  void CloseEditor() {
    if (!editing_) return;
    // Cleared first: hiding the editor and moving the focus can emit editingFinished, and the
    // nested call must return at once.
    editing_ = false;
    // Asked before hiding, which takes the focus away. The grid gets it back only if the editor
    // had it, so a user who clicked another control stays there.
    bool hadFocus = editor_->hasFocus();
    editor_->hide();
    if (hadFocus) q_->setFocus(Qt::OtherFocusReason);
    shown_ = 0;
    q_->viewport()->update();
  }

 private:
  TStringGrid& g_;
  QoGrid* q_ = nullptr;
  QLineEdit* editor_ = nullptr;
  TBitmap bmp_;
  // The signature last painted; 0 asks for a new paint at the next sync.
  size_t shown_ = 0;
  // The current cell last scrolled to. While the grid is hidden it is not updated, so the
  // scrolling is made up for at a later sync.
  int lastRow_ = -1, lastCol_ = -1;
  // The column being resized, or -1 when none is.
  int sizing_ = -1;
  int movingCol_ = -1, movingRow_ = -1;  // the column (row) dragged by its fixed cell
  bool updatingBars_ = false;
  bool editing_ = false;
  int editCol_ = 0, editRow_ = 0;
  std::string editOriginal_;
};

void QoGrid::paintEvent(QPaintEvent*) {
  if (m_) m_->Paint();
}
void QoGrid::mousePressEvent(QMouseEvent* e) {
  if (m_) m_->Press(e);
}
void QoGrid::mouseMoveEvent(QMouseEvent* e) {
  if (m_) m_->Move(e);
}
void QoGrid::mouseReleaseEvent(QMouseEvent* e) {
  if (m_) m_->Release(e);
}
void QoGrid::mouseDoubleClickEvent(QMouseEvent* e) {
  if (m_) m_->DoubleClick(e);
}
void QoGrid::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  // A new size changes how many rows and columns fit, and with them the ranges and page steps.
  if (m_) m_->UpdateScrollBars();
}

}  // namespace

void RegisterGridMirrors(MirrorRegistry& r) { r.Add<TStringGrid, GridMirror>(); }

}  // namespace qtb
