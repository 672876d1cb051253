// Mirrors of the up-down arrows, of the combo box with pictures and of the scroll bar.
#include <QComboBox>
#include <QScrollBar>
#include <QSlider>
#include <QIcon>
#include <QPixmap>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/gfx/Graphics.h"
#include "platform/qt/QtInternal.h"
#include "platform/ui/ComCtrlsEx.h"

namespace qtb {

namespace {

// Two arrow buttons sharing the control's area (up over down, or left beside right).
class UpDownMirror : public Mirror {
 public:
  UpDownMirror(Backend& b, TUpDown& u) : Mirror(b, u), u_(u) {}
  QWidget* Build(QWidget* parent) override {
    w_ = new QWidget(parent);
    next_ = new QToolButton(w_);
    prev_ = new QToolButton(w_);
    // While an arrow is held, auto-repeat fires pressed and released again and again, so the
    // control keeps stepping. Without focus of their own the arrows leave the keyboard where it
    // was.
    for (QToolButton* t : {next_.data(), prev_.data()}) {
      t->setAutoRepeat(true);
      t->setFocusPolicy(Qt::NoFocus);
      Attach(t);
    }
    Wire(next_, btNext);
    Wire(prev_, btPrev);
    // No layout has been applied yet; the first SyncKind places the buttons.
    orientation_ = -1;
    return w_;
  }
  bool OwnMouse() const override { return true; }
  void SyncKind() override {
    int o = u_.Orientation;
    QSize size(u_.Width, u_.Height);
    // Arrows and places are worked out again only when the orientation or the size changes.
    if (o != orientation_ || size != size_) {
      orientation_ = o;
      size_ = size;
      if (o == udVertical) {
        next_->setArrowType(Qt::UpArrow);
        prev_->setArrowType(Qt::DownArrow);
        // The second button takes the remainder, so an odd size leaves no gap: a height of 25 is
        // split into 12 and 13.
        int h = u_.Height / 2;
        next_->setGeometry(0, 0, u_.Width, h);
        prev_->setGeometry(0, h, u_.Width, u_.Height - h);
      } else {
        next_->setArrowType(Qt::RightArrow);
        prev_->setArrowType(Qt::LeftArrow);
        int w = u_.Width / 2;
        // Side by side the order is reversed: prev_ comes first, on the left, while in the
        // vertical layout next_ is on top.
        prev_->setGeometry(0, 0, w, u_.Height);
        next_->setGeometry(w, 0, u_.Width - w, u_.Height);
      }
    }
  }

 private:
  // A press becomes a Step in the button's direction and a release becomes the control's MouseUp.
  // The arrows are separate widgets, so the point is made up in the control's coordinates: half
  // its width, and a quarter or three quarters of its height. At 40 high that is 10 for next and
  // 30 for prev.
  void Wire(QToolButton* t, TUDBtnType which) {
    QObject::connect(t, &QToolButton::pressed, Ctx(), [this, which] {
      if (!Live()) return;
      TUpDown* u = &u_;
      Act([u, which] { u->Step(which); });
    });
    QObject::connect(t, &QToolButton::released, Ctx(), [this, which] {
      if (!Live()) return;
      TUpDown* u = &u_;
      int y = which == btNext ? u_.Height / 4 : u_.Height * 3 / 4;
      Act([u, y] { u->MouseUp(mbLeft, 0, u->Width / 2, y); });
    });
  }
  TUpDown& u_;
  // Qt's parents own these widgets; a QPointer turns null when its widget is deleted.
  QPointer<QWidget> w_;
  QPointer<QToolButton> next_, prev_;
  int orientation_ = -1;
  QSize size_;
};

// A drop-down list of texts, each item with its picture as the icon.
class ComboBoxExMirror : public Mirror {
 public:
  ComboBoxExMirror(Backend& b, TComboBoxEx& c) : Mirror(b, c), c_(c) {}
  QWidget* Build(QWidget* parent) override {
    q_ = new QComboBox(parent);
    // activated fires only for a choice made by the user, not for setCurrentIndex, so there is no
    // comparison with ItemIndex here.
    QObject::connect(q_, &QComboBox::activated, Ctx(), [this](int i) {
      if (!Live()) return;
      TComboBoxEx* c = &c_;
      Act([c, i] { c->Select(i); });
    });
    return q_;
  }
  QPalette::ColorRole BackgroundRole() const override { return QPalette::Base; }
  void SyncKind() override {
    QSignalBlocker block(q_);
    std::vector<std::string> items;
    // The address of each picture's pixels stands for the picture, with null for none or an empty
    // one. The addresses are only compared with those of the last call, to see whether the list
    // must be built again.
    std::vector<const void*> bits;
    for (int i = 0; i < c_.Items.Count(); ++i) {
      items.push_back(c_.Items[i]);
      auto p = c_.ItemPicture(i);
      bits.push_back(p && !p->Empty() ? p->Bitmap().Bits() : nullptr);
    }
    QSize icon(c_.ImageWidth, c_.ImageHeight);
    if (items != items_ || bits != bits_ || icon != icon_) {
      items_ = items;
      bits_ = bits;
      icon_ = icon;
      q_->clear();
      QSize largest(0, 0);
      for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        auto p = c_.ItemPicture(i);
        QIcon ic;
        if (p && !p->Empty()) {
          QPixmap px = QPixmap::fromImage(ImageOf(p->Bitmap()));
          // With a width or height of zero the picture keeps its own size.
          if (icon.width() > 0 && icon.height() > 0)
            px = px.scaled(icon, Qt::KeepAspectRatio, Qt::SmoothTransformation);
          // Takes the larger width and the larger height separately. With an area of 32 by 32, a
          // picture of 64 by 16 becomes 32 by 8 and one of 10 by 40 becomes 8 by 32, so the icon
          // size is 32 by 32.
          largest = largest.expandedTo(px.size());
          ic = QIcon(px);
        }
        q_->addItem(ic, ToQ(items[i]));
      }
      if (!largest.isEmpty()) q_->setIconSize(largest);
    }
    // Comes after the rebuild, because clear() drops the current item and the first addItem
    // selects item 0. An ItemIndex of -1 shows none.
    if (q_->currentIndex() != c_.ItemIndex) q_->setCurrentIndex(c_.ItemIndex);
  }

 private:
  TComboBoxEx& c_;
  QPointer<QComboBox> q_;
  std::vector<std::string> items_;
  std::vector<const void*> bits_;
  QSize icon_;
};

// A scroll bar: the control's range and position onto the widget, and what the user does (arrows,
// page, thumb) back as the control's own scroll, which fires OnChange there.
class ScrollBarMirror : public Mirror {
 public:
  ScrollBarMirror(Backend& b, TScrollBar& s) : Mirror(b, s), s_(s) {}
  QWidget* Build(QWidget* parent) override {
    q_ = new QScrollBar(parent);
    QObject::connect(q_, &QScrollBar::valueChanged, Ctx(), [this](int v) {
      // syncing_ silences just this handler, while a QSignalBlocker would also silence the
      // widget's other listeners. The last test drops a value the control already has.
      if (!Live() || syncing_ || v == s_.Position) return;
      TScrollBar* s = &s_;
      Act([s, v] { s->Scroll(scPosition, v); });
    });
    return q_;
  }
  bool OwnMouse() const override { return true; }
  void SyncKind() override {
    syncing_ = true;
    q_->setOrientation(s_.Kind == sbVertical ? Qt::Vertical : Qt::Horizontal);
    // A Max below Min gives a range of one value: 10 and 5 become 10 to 10. A change of range can
    // move the value and fire valueChanged, so syncing_ is already set by now.
    q_->setRange(s_.Min, std::max<int>(s_.Min, s_.Max));
    // Steps are at least 1, so the arrows and page clicks still move when the control gives zero.
    q_->setSingleStep(std::max(1, s_.SmallChange));
    q_->setPageStep(std::max(1, s_.LargeChange));
    q_->setTracking(true);
    if (q_->value() != s_.Position) q_->setValue(s_.Position);
    syncing_ = false;
  }

 private:
  TScrollBar& s_;
  QPointer<QScrollBar> q_;
  bool syncing_ = false;
};

// A track bar: a horizontal slider with marks; a move of the thumb is the control's own scroll.
class TrackBarMirror : public Mirror {
 public:
  TrackBarMirror(Backend& b, TTrackBar& t) : Mirror(b, t), t_(t) {}
  QWidget* Build(QWidget* parent) override {
    q_ = new QSlider(Qt::Horizontal, parent);
    QObject::connect(q_, &QSlider::valueChanged, Ctx(), [this](int v) {
      if (!Live() || syncing_ || v == t_.Position) return;
      TTrackBar* t = &t_;
      Act([t, v] { t->Scroll(scPosition, v); });
    });
    return q_;
  }
  bool OwnMouse() const override { return true; }
  void SyncKind() override {
    syncing_ = true;
    q_->setOrientation(t_.Kind == sbVertical ? Qt::Vertical : Qt::Horizontal);
    // Range before value, as for the scroll bar, since the slider keeps its value within its
    // limits.
    q_->setRange(t_.Min, std::max<int>(t_.Min, t_.Max));
    q_->setTickPosition(QSlider::TicksBelow);
    // An interval of zero would let Qt choose the spacing of the marks; here it becomes one mark
    // per unit.
    q_->setTickInterval(std::max(1, t_.Frequency));
    q_->setPageStep(std::max(1, t_.LargeChange));
    if (q_->value() != t_.Position) q_->setValue(t_.Position);
    syncing_ = false;
  }

 private:
  TTrackBar& t_;
  QPointer<QSlider> q_;
  bool syncing_ = false;
};

}  // namespace

// The only access from outside to the mirrors above, which are in an unnamed namespace.
void RegisterComCtrlExMirrors(MirrorRegistry& r) {
  r.Add<TTrackBar, TrackBarMirror>();
  r.Add<TUpDown, UpDownMirror>();
  r.Add<TComboBoxEx, ComboBoxExMirror>();
  r.Add<TScrollBar, ScrollBarMirror>();
}

}  // namespace qtb
