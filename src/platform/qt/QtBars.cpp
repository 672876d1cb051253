// Mirrors of header controls and side bars: drawn widgets that hand clicks to the layer.
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <qdrawutil.h>

#include "platform/gfx/Canvas.h"
#include "platform/qt/QtInternal.h"
#include "platform/ui/ExtCtrls.h"

namespace qtb {

namespace {

// ---------------------------------------------------------------- header

class QoHeader : public QWidget {
 public:
  QoHeader(QWidget* parent, Mirror& m, THeaderControl& h) : QWidget(parent), m_(m), h_(h) {}
  // The widget's own copy of the control's sections, replaced by SyncKind. Painting and hit
  // testing both read it, so a click is matched against the layout that was drawn.
  std::vector<THeaderSection> sections;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    int x = 0;
    for (const THeaderSection& s : sections) {
      QRect r(x, 0, s.Width, height());
      // A section of zero width draws nothing but still takes an index, so the positions counted
      // in mousePressEvent stay those of the control.
      if (s.Width > 0) {
        qDrawShadePanel(&p, r, palette(), false, 1);
        Qt::Alignment al = s.Alignment == taRightJustify ? Qt::AlignRight
                           : s.Alignment == taCenter     ? Qt::AlignHCenter
                                                         : Qt::AlignLeft;
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(r.adjusted(3, 0, -3, 0), static_cast<int>(al | Qt::AlignVCenter), ToQ(s.Text));
      }
      x += s.Width;
    }
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (!m_.Live() || e->button() != Qt::LeftButton) return;
    int x = 0, i = 0;
    const int px = static_cast<int>(e->position().x());
    for (const THeaderSection& s : sections) {
      // The right edge is exclusive: with widths 100, 0 and 50, a press at x = 100 fails for
      // sections 0 and 1 and gives index 2. A press beyond the last section does nothing.
      if (px >= x && px < x + s.Width) {
        THeaderControl* h = &h_;
        m_.Act([h, i] { h->ClickSection(i); });
        return;
      }
      x += s.Width;
      ++i;
    }
  }

 private:
  Mirror& m_;
  THeaderControl& h_;
};

class HeaderControlMirror : public Mirror {
 public:
  HeaderControlMirror(Backend& b, THeaderControl& h) : Mirror(b, h), h_(h) {}
  QWidget* Build(QWidget* parent) override {
    q_ = new QoHeader(parent, *this, h_);
    // paintEvent draws only the section panels; the strip to their right shows the background Qt
    // fills in here.
    q_->setAutoFillBackground(true);
    return q_;
  }
  QPalette::ColorRole BackgroundRole() const override { return QPalette::Window; }
  // Copies and repaints only when the number, text, width or alignment of the sections differs.
  // Needs Build to have run, since q_ is used unchecked.
  void SyncKind() override {
    // Sizes are compared first, so the loop never indexes past the end of the shorter list.
    bool same = q_->sections.size() == h_.Sections.size();
    for (size_t i = 0; same && i < h_.Sections.size(); ++i)
      same = q_->sections[i].Text == h_.Sections[i].Text && q_->sections[i].Width == h_.Sections[i].Width &&
             q_->sections[i].Alignment == h_.Sections[i].Alignment;
    if (same) return;
    q_->sections = h_.Sections;
    q_->update();
  }

 private:
  THeaderControl& h_;
  QoHeader* q_ = nullptr;
};

// ---------------------------------------------------------------- side bar

class QoOutlookBar : public QWidget {
 public:
  // It can hold the keyboard (a window's resting place, where Enter does nothing), and shows it.
  QoOutlookBar(QWidget* parent, Mirror& m, TOutlookBar& o) : QWidget(parent), m_(m), o_(o) {
    setFocusPolicy(Qt::StrongFocus);
  }
  // Cleared by the mirror's destructor: the widget can outlive the mirror, and paintEvent must
  // then not touch m_ or o_.
  bool alive = true;

 protected:
  // The bar draws itself through the layer's canvas (custom drawing included) on a bitmap.
  void paintEvent(QPaintEvent*) override {
    if (!alive || width() <= 0 || height() <= 0) return;
    bmp_.SetSize(width(), height());
    // Raised for the duration of PaintTo. The catch-all below ensures the matching decrement is
    // reached and keeps exceptions out of Qt's event loop; whatever was drawn until then is still
    // shown.
    ++m_.backend.painting_;
    try {
      o_.PaintTo(bmp_.Canvas(), downPage_, downButton_);
    } catch (...) {
    }
    --m_.backend.painting_;
    QPainter p(this);
    p.drawImage(0, 0, ViewOf(bmp_));
    if (hasFocus()) {
      QPen pen(palette().color(QPalette::Highlight), 2, Qt::DotLine);
      p.setPen(pen);
      p.drawRect(rect().adjusted(1, 1, -2, -2));
    }
  }
  void focusInEvent(QFocusEvent* e) override {
    QWidget::focusInEvent(e);
    update();
  }
  void focusOutEvent(QFocusEvent* e) override {
    QWidget::focusOutEvent(e);
    update();
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    const int x = static_cast<int>(e->position().x()), y = static_cast<int>(e->position().y());
    // The arrows of a page that scrolls act at the press, as scroll buttons do.
    for (const auto& [r, passo] : {std::pair{o_.ScrollUpRect(), -1}, std::pair{o_.ScrollDownRect(), 1}})
      if (r.Contains(TPoint{x, y})) {
        if (m_.Live()) o_.ScrollButtons(passo * 3);
        update();
        return;
      }
    // A page button wins over an item button, so at most one of the two indexes is set. The
    // repaint passes them to PaintTo as the pressed ones.
    downPage_ = o_.PageButtonAt(x, y);
    downButton_ = downPage_ < 0 ? o_.ButtonAt(x, y) : -1;
    update();
  }
  void wheelEvent(QWheelEvent* e) override {
    // One wheel notch is 120: turning it up gives 1 and scrolls by -3, as the up arrow does.
    const int passi = e->angleDelta().y() / 120;
    if (passi != 0 && m_.Live()) o_.ScrollButtons(-passi * 3);
    update();
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    const int x = static_cast<int>(e->position().x()), y = static_cast<int>(e->position().y());
    // The pressed state is copied and reset before the Live check, so the pressed look goes away
    // even when the click is not delivered. A click counts only if the release falls on the same
    // button as the press.
    const int page = downPage_, button = downButton_;
    downPage_ = downButton_ = -1;
    update();
    if (!m_.Live()) return;
    TOutlookBar* o = &o_;
    if (page >= 0 && o_.PageButtonAt(x, y) == page)
      m_.Act([o, page] { o->SelectPage(page); });
    else if (button >= 0 && o_.ButtonAt(x, y) == button)
      m_.Act([o, button] { o->ClickButton(button); });
  }

 private:
  Mirror& m_;
  TOutlookBar& o_;
  TBitmap bmp_;
  // -1 means nothing is pressed.
  int downPage_ = -1, downButton_ = -1;
};

class OutlookBarMirror : public Mirror {
 public:
  OutlookBarMirror(Backend& b, TOutlookBar& o) : Mirror(b, o), o_(o) {}
  ~OutlookBarMirror() override {
    if (q_) q_->alive = false;
  }
  QWidget* Build(QWidget* parent) override {
    q_ = new QoOutlookBar(parent, *this, o_);
    return q_;
  }
  bool DoubleClicks() const override { return false; }
  void SyncKind() override { q_->update(); }
  void Refresh() override {
    if (q_) q_->update();
  }

 private:
  TOutlookBar& o_;
  // Becomes null when Qt deletes the widget first, so the destructor and Refresh test it before
  // use.
  QPointer<QoOutlookBar> q_;
};

}  // namespace

void RegisterBarMirrors(MirrorRegistry& r) {
  r.Add<THeaderControl, HeaderControlMirror>();
  r.Add<TOutlookBar, OutlookBarMirror>();
}

}  // namespace qtb
