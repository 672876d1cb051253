// Mirrors of page controls, tab sheets, tree views, progress and status bars, tool bars, spin
// edits and date pickers.
#include <QApplication>
#include <QDateTimeEdit>
#include <QIcon>
#include <QPixmap>
#include <QPainter>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>
#include <qdrawutil.h>

#include <climits>
#include <cmath>

#include "platform/qt/QtInternal.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace qtb {

namespace {

// ---------------------------------------------------------------- pages

class QoPageFrame : public QWidget {
 public:
  explicit QoPageFrame(QWidget* parent) : QWidget(parent) {}
  // The height kept for the tab strip, with the frame drawn below it. PageControlMirror::SyncKind
  // writes it, and uses the same 24 when the control gives no height of its own.
  int tabHeight = 24;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QStyleOptionTabWidgetFrame opt;
    opt.initFrom(this);
    // The height stops at zero when the control is lower than its tabs: 20 pixels with tabs of 24
    // would otherwise give a frame of -4.
    opt.rect = QRect(0, tabHeight, width(), std::max(0, height() - tabHeight));
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &opt, &p, this);
  }
};

// Only the visible pages become tabs, so a tab's number and a page's index can differ: with pages
// A, B (hidden) and C, tab 1 is C, whose PageIndex is 2. tabs_ holds the sheet behind each tab and
// links the two numberings; captions_ runs beside it, entry by entry.
class PageControlMirror : public Mirror {
 public:
  PageControlMirror(Backend& b, TPageControl& pc) : Mirror(b, pc), pc_(pc) {}
  QWidget* Build(QWidget* parent) override {
    q_ = new QoPageFrame(parent);
    bar_ = new QTabBar(q_);
    bar_->setDrawBase(false);
    bar_->setExpanding(false);
    bar_->setUsesScrollButtons(true);
    // The keyboard given to the page control goes to its tabs, which show it with their focus
    // frame and change page with the arrows.
    bar_->setFocusPolicy(Qt::StrongFocus);
    q_->setFocusProxy(bar_);
    Attach(bar_);
    // QTabBar also reports -1 when its last tab goes, hence the range test. The lambda keeps the
    // sheet and not the tab number, and reads PageIndex when it runs, so the index is the one the
    // page has at that moment.
    QObject::connect(bar_, &QTabBar::currentChanged, Ctx(), [this](int tab) {
      if (!Live() || tab < 0 || tab >= static_cast<int>(tabs_.size())) return;
      TPageControl* pc = &pc_;
      TTabSheet* sheet = tabs_[tab];
      Act([pc, sheet] { pc->SelectPage(sheet->PageIndex()); });
    });
    return q_;
  }
  void SyncKind() override {
    // Removing, adding and selecting tabs make the bar emit currentChanged. With its signals
    // blocked, what is copied from the control does not come back as a choice of page.
    QSignalBlocker block(bar_);
    std::vector<TTabSheet*> tabs;
    std::vector<std::string> captions;
    for (int i = 0; i < pc_.PageCount(); ++i)
      if (pc_.Pages(i)->TabVisible) {
        tabs.push_back(pc_.Pages(i));
        captions.push_back(pc_.Pages(i)->Caption);
      }
    // Any change in the visible pages, their order or their captions rebuilds all the tabs. tabs_
    // has to match the bar tab for tab, because the currentChanged handler indexes it with the
    // tab's number.
    if (tabs != tabs_ || captions != captions_) {
      tabs_ = tabs;
      captions_ = captions;
      while (bar_->count() > 0) bar_->removeTab(bar_->count() - 1);
      for (const std::string& c : captions_) bar_->addTab(ToQ(c));
    }
    // This follows the rebuild, since removing and adding tabs moves the current one. An active
    // page that is hidden, or no active page, is not found in tabs_ and gives -1.
    auto it = std::find(tabs_.begin(), tabs_.end(), pc_.ActivePage());
    int cur = it == tabs_.end() ? -1 : static_cast<int>(it - tabs_.begin());
    if (bar_->currentIndex() != cur) bar_->setCurrentIndex(cur);
    int th = pc_.TabHeight > 0 ? pc_.TabHeight : 24;
    q_->tabHeight = th;
    QRect g(0, 0, pc_.Width, th);
    if (bar_->geometry() != g) bar_->setGeometry(g);
    // Tabs of a fixed width when the control asks for one: a style sheet's tab is drawn at the
    // width it names, so that width is the one asked (less would cut the captions).
    if (tabWidth_ != pc_.TabWidth) {
      tabWidth_ = pc_.TabWidth;
      // The selected tab's caption in the highlight colour while the tabs hold the keyboard.
      const QString fuoco = QStringLiteral("QTabBar::tab:selected:focus { color: palette(highlight); }");
      bar_->setStyleSheet(tabWidth_ > 0 ? QStringLiteral("QTabBar::tab { width: %1px; } ").arg(tabWidth_) + fuoco : fuoco);
    }
    // Keeps the tabs above the frame's other children wherever they overlap.
    bar_->raise();
  }

 private:
  TPageControl& pc_;
  QoPageFrame* q_ = nullptr;
  QTabBar* bar_ = nullptr;
  int tabWidth_ = 0;
  std::vector<TTabSheet*> tabs_;
  std::vector<std::string> captions_;
};

// A plain area with the control's colour (tab sheets, tool bars).
class AreaMirror : public Mirror {
 public:
  // The line flag ends up in QoPanel's bottomLine: true for tool bars, false for tab sheets.
  AreaMirror(Backend& b, TControl& c, bool line) : Mirror(b, c), line_(line) {}
  QWidget* Build(QWidget* parent) override {
    auto* p = new QoPanel(parent);
    // A child widget does not fill itself with its palette's background unless told to; without
    // this the parent's would show through.
    p->setAutoFillBackground(true);
    p->bottomLine = line_;
    return p;
  }
  QPalette::ColorRole BackgroundRole() const override { return QPalette::Window; }
  bool ClicksFromMouse() const override { return true; }

 private:
  bool line_;
};

class SheetMirror : public AreaMirror {
 public:
  SheetMirror(Backend& b, TTabSheet& s) : AreaMirror(b, s, false) {}
};

class ToolBarMirror : public AreaMirror {
 public:
  ToolBarMirror(Backend& b, TToolBar& t) : AreaMirror(b, t, true) {}
};

// ---------------------------------------------------------------- tree

class TreeViewMirror : public Mirror {
 public:
  TreeViewMirror(Backend& b, TTreeView& t) : Mirror(b, t), t_(t) {}
  QWidget* Build(QWidget* parent) override {
    q_ = new QTreeWidget(parent);
    q_->setHeaderHidden(true);
    q_->setColumnCount(1);
    Attach(q_->viewport());
    // The current item can become null, and NodeOf then gives null, so losing the selection is
    // passed on as Select(nullptr). A node that is already Selected is not sent again.
    QObject::connect(q_, &QTreeWidget::currentItemChanged, Ctx(), [this](QTreeWidgetItem* cur, QTreeWidgetItem*) {
      if (!Live()) return;
      TTreeNode* n = NodeOf(cur);
      if (n == t_.Selected) return;
      TTreeView* t = &t_;
      Act([t, n] { t->Select(n); });
    });
    // Expansion is forwarded only when the node's own flag disagrees, so a state that came from
    // the node is not sent back to it. The collapse handler below keeps the same rule.
    QObject::connect(q_, &QTreeWidget::itemExpanded, Ctx(), [this](QTreeWidgetItem* it) {
      if (!Live()) return;
      if (TTreeNode* n = NodeOf(it); n && !n->Expanded) Act([n] { n->Expand(false); });
    });
    QObject::connect(q_, &QTreeWidget::itemCollapsed, Ctx(), [this](QTreeWidgetItem* it) {
      if (!Live()) return;
      if (TTreeNode* n = NodeOf(it); n && n->Expanded) Act([n] { n->Collapse(false); });
    });
    // A caption typed in place goes to the tree as the user's edit (OnEdited may change it).
    QObject::connect(q_, &QTreeWidget::itemChanged, Ctx(), [this](QTreeWidgetItem* it, int) {
      if (!Live()) return;
      TTreeNode* n = NodeOf(it);
      if (!n) return;
      // itemChanged also fires for changes other than text, so the caption is compared in the
      // layer's own encoding and an equal one is dropped. The text is copied into the lambda,
      // which then no longer needs the item.
      const std::string testo = FromQ(it->text(0));
      if (testo == n->Text) return;
      TTreeView* t = &t_;
      Act([t, n, testo] { t->EditText(n, testo); });
    });
    return q_;
  }
  QPalette::ColorRole BackgroundRole() const override { return QPalette::Base; }
  void SyncKind() override {
    // Everything below writes to the items, and each write could fire itemChanged, itemExpanded or
    // currentItemChanged. The block keeps these from being taken for the user's edits.
    QSignalBlocker block(q_);
    std::vector<TTreeNode*> nodes = t_.Items.AllNodes();
    std::vector<std::pair<TTreeNode*, TTreeNode*>> shape;
    shape.reserve(nodes.size());
    // The shape is the list of nodes in order, each with its parent. Adding, removing, moving or
    // reparenting a node changes it and rebuilds the tree; a new caption or expansion does not,
    // and is handled item by item further down.
    for (TTreeNode* n : nodes) shape.emplace_back(n, n->Parent());
    if (shape != shape_) {
      shape_ = shape;
      q_->clear();
      items_.clear();
      for (TTreeNode* n : nodes) {
        // The parent's item must already be in items_, or at() throws: AllNodes has to list a
        // parent before its children.
        QTreeWidgetItem* it = n->Parent() ? new QTreeWidgetItem(items_.at(n->Parent())) : new QTreeWidgetItem(q_);
        // The item carries its node's address as a plain number, which NodeOf reads back and
        // checks before use.
        it->setData(0, Qt::UserRole, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(n)));
        items_[n] = it;
      }
      // A placeholder that differs from the captions, so that the loop below writes the text of
      // each new item. texts_ runs parallel to nodes by index; its length can change only here,
      // because another number of nodes is also another shape.
      texts_.assign(nodes.size(), std::string("\x01"));
    }
    for (size_t i = 0; i < nodes.size(); ++i) {
      TTreeNode* n = nodes[i];
      QTreeWidgetItem* it = items_[n];
      if (texts_[i] != n->Text) {
        texts_[i] = n->Text;
        it->setText(0, ToQ(n->Text));
      }
      if (it->isExpanded() != n->Expanded) it->setExpanded(n->Expanded);
      // Only the editable flag follows ReadOnly; the item's other flags stay as they are.
      const Qt::ItemFlags flags = t_.ReadOnly ? (it->flags() & ~Qt::ItemIsEditable) : (it->flags() | Qt::ItemIsEditable);
      if (flags != it->flags()) it->setFlags(flags);
    }
    // The count test keeps a Selected node without an item from being added to items_ with a null
    // item by operator[]. In that case, as with no selection, the current item is cleared.
    QTreeWidgetItem* sel = t_.Selected && items_.count(t_.Selected) ? items_[t_.Selected] : nullptr;
    if (q_->currentItem() != sel) q_->setCurrentItem(sel);
    if (q_->rootIsDecorated() != t_.ShowRoot) q_->setRootIsDecorated(t_.ShowRoot);
    if (q_->itemsExpandable() != t_.ShowButtons) q_->setItemsExpandable(t_.ShowButtons);
  }

 private:
  // Turns an item back into its node, or null. The stored address is only compared with those in
  // shape_ and not followed, so one that is no longer listed does no harm. The search is linear in
  // the number of nodes.
  TTreeNode* NodeOf(QTreeWidgetItem* it) const {
    if (!it) return nullptr;
    auto* n = reinterpret_cast<TTreeNode*>(it->data(0, Qt::UserRole).value<quintptr>());
    // Only nodes that the tree still holds (the shape is the last one shown).
    for (auto& [node, parent] : shape_)
      if (node == n) return n;
    return nullptr;
  }
  TTreeView& t_;
  QTreeWidget* q_ = nullptr;
  std::vector<std::pair<TTreeNode*, TTreeNode*>> shape_;
  std::map<TTreeNode*, QTreeWidgetItem*> items_;
  std::vector<std::string> texts_;
};

// ---------------------------------------------------------------- bars

class ProgressBarMirror : public Mirror {
 public:
  ProgressBarMirror(Backend& b, TProgressBar& p) : Mirror(b, p), p_(p) {}
  QWidget* Build(QWidget* parent) override {
    q_ = new QProgressBar(parent);
    q_->setTextVisible(false);
    return q_;
  }
  bool ClicksFromMouse() const override { return true; }
  void SyncKind() override {
    // Limits given the wrong way round are swapped, which std::clamp needs: Min 100 and Max 0
    // become 0 to 100, and Position 150 shows as 100. The range is set before the value, because
    // QProgressBar ignores a value outside its range.
    int lo = std::min(p_.Min, p_.Max), hi = std::max(p_.Min, p_.Max);
    if (q_->minimum() != lo || q_->maximum() != hi) q_->setRange(lo, hi);
    int v = std::clamp(p_.Position, lo, hi);
    if (q_->value() != v) q_->setValue(v);
    if (bar_ != p_.BarColor) {
      bar_ = p_.BarColor;
      QPalette pal = q_->palette();
      QColor c = ToQColor(bar_);
      // clNone and clDefault come out of ToQColor as an invalid colour. The application's
      // highlight takes their place, which also undoes a colour set earlier.
      if (!c.isValid()) c = QApplication::palette().color(QPalette::Highlight);
      pal.setColor(QPalette::Highlight, c);
      q_->setPalette(pal);
    }
  }

 private:
  TProgressBar& p_;
  QProgressBar* q_ = nullptr;
  // Starts at clDefault, so a bar that was never given a colour keeps the palette it was built
  // with.
  TColor bar_ = clDefault;
};

// Draws the panels itself from plain public fields. Writing to them does not repaint, so whoever
// changes them must call update(), as StatusBarMirror does.
class QoStatusBar : public QWidget {
 public:
  explicit QoStatusBar(QWidget* parent) : QWidget(parent) {}
  std::vector<TStatusPanel> panels;
  bool simple = false;
  QString simpleText;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    // Draws one sunken cell, with its text centred vertically and kept 3 pixels from each side.
    auto cell = [&](QRect r, const QString& text, TAlignment a) {
      qDrawShadePanel(&p, r, palette(), true, 1);
      Qt::Alignment al = a == taRightJustify ? Qt::AlignRight : a == taCenter ? Qt::AlignHCenter : Qt::AlignLeft;
      p.setPen(palette().color(QPalette::WindowText));
      p.drawText(r.adjusted(3, 0, -3, 0), static_cast<int>(al | Qt::AlignVCenter), text);
    };
    QRect all = rect().adjusted(0, 2, 0, 0);
    // In simple mode one cell spans the whole bar with simpleText; with no panels the same cell is
    // drawn empty.
    if (simple || panels.empty()) {
      cell(all, simple ? simpleText : QString(), taLeftJustify);
      return;
    }
    int x = 0;
    for (size_t i = 0; i < panels.size(); ++i) {
      bool last = i + 1 == panels.size();
      // The last panel takes what is left and its own Width is not used. In a bar 300 wide, panels
      // of 100, 80 and 50 start at 0, 100 and 180, and the last gets 120. Each cell is drawn 2
      // pixels narrower, which leaves the gap between them.
      int w = last ? std::max(0, width() - x) : panels[i].Width;
      cell(QRect(x, all.top(), w - 2, all.height()), ToQ(panels[i].Text), panels[i].Alignment);
      x += w;
    }
  }
};

class StatusBarMirror : public Mirror {
 public:
  StatusBarMirror(Backend& b, TStatusBar& s) : Mirror(b, s), s_(s) {}
  QWidget* Build(QWidget* parent) override {
    q_ = new QoStatusBar(parent);
    q_->setAutoFillBackground(true);
    return q_;
  }
  QPalette::ColorRole BackgroundRole() const override { return QPalette::Window; }
  bool ClicksFromMouse() const override { return true; }
  void SyncKind() override {
    // Compares everything shown, to spare a repaint when nothing changed. The number of panels is
    // part of the first test, so the loop below indexes both lists only when they are equally
    // long.
    bool same = q_->simple == s_.SimplePanel && FromQ(q_->simpleText) == s_.SimpleText &&
                q_->panels.size() == s_.Panels.size();
    for (size_t i = 0; same && i < s_.Panels.size(); ++i)
      same = q_->panels[i].Text == s_.Panels[i].Text && q_->panels[i].Width == s_.Panels[i].Width &&
             q_->panels[i].Alignment == s_.Panels[i].Alignment;
    if (same) return;
    q_->simple = s_.SimplePanel;
    q_->simpleText = ToQ(s_.SimpleText);
    q_->panels = s_.Panels;
    q_->update();
  }

 private:
  TStatusBar& s_;
  QoStatusBar* q_ = nullptr;
};

class QoToolButton : public QToolButton {
 public:
  explicit QoToolButton(QWidget* parent) : QToolButton(parent) {}
  bool separator = false;

 protected:
  void paintEvent(QPaintEvent* e) override {
    if (!separator) {
      QToolButton::paintEvent(e);
      return;
    }
    QPainter p(this);
    // A groove made of a dark line with a light one on its right: a separator 8 wide has them at 3
    // and 4.
    int x = width() / 2;
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(x - 1, 2, x - 1, height() - 3);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(x, 2, x, height() - 3);
  }
};

class ToolButtonMirror : public Mirror {
 public:
  ToolButtonMirror(Backend& b, TToolButton& t) : Mirror(b, t), t_(t) {}
  QWidget* Build(QWidget* parent) override {
    q_ = new QoToolButton(parent);
    // A click on the button leaves the keyboard where it was.
    q_->setFocusPolicy(Qt::NoFocus);
    q_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QObject::connect(q_, &QToolButton::clicked, Ctx(), [this] {
      if (!Live() || q_->separator) return;
      TToolButton* t = &t_;
      Act([t] { t->Click(); });
    });
    return q_;
  }
  bool DoubleClicks() const override { return false; }
  void SyncKind() override {
    // Both styles are shown as the same groove, without caption or picture, and the click handler
    // ignores them.
    bool sep = t_.Style == tbsSeparator || t_.Style == tbsDivider;
    if (sep != q_->separator) {
      q_->separator = sep;
      q_->update();
    }
    QString cap = sep ? QString() : PlainCaption(t_.Caption);
    if (q_->text() != cap) q_->setText(cap);
    // Null when the button's parent is not a tool bar. It then has no image list to draw from and
    // is shown flat.
    auto* bar = dynamic_cast<TToolBar*>(t_.Parent());
    // A picture from the bar's image list above the caption; the caption alone otherwise.
    const TBitmap* img = bar && bar->Images && !sep ? bar->Images->Image(t_.ImageIndex) : nullptr;
    // Pictures are told apart by the bitmap's address, so the icon is built again only when the
    // list gives another bitmap. The button style changes along with it, since the caption goes
    // below a picture.
    if (img != icon_) {
      icon_ = img;
      q_->setIcon(img ? QIcon(QPixmap::fromImage(ImageOf(*img))) : QIcon());
      if (img) q_->setIconSize(QSize(img->Width(), img->Height()));
      q_->setToolButtonStyle(img ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextOnly);
    }
    bool flat = !bar || bar->Flat;
    if (q_->autoRaise() != flat) q_->setAutoRaise(flat);
    bool checkable = t_.Style == tbsCheck;
    // This comes before setChecked, which Qt ignores on a button that is not checkable.
    if (q_->isCheckable() != checkable) q_->setCheckable(checkable);
    // Qt toggles a checkable button by itself on a click; here it goes back to whatever Down says.
    if (checkable && q_->isChecked() != t_.Down) {
      QSignalBlocker block(q_);
      q_->setChecked(t_.Down);
    }
  }

 private:
  TToolButton& t_;
  QoToolButton* q_ = nullptr;
  const TBitmap* icon_ = nullptr;
};

// ---------------------------------------------------------------- spin edit, date picker

class SpinEditMirror : public Mirror {
 public:
  SpinEditMirror(Backend& b, TSpinEdit& s) : Mirror(b, s), s_(s) {}
  QWidget* Build(QWidget* parent) override {
    q_ = new QSpinBox(parent);
    // Each change while typing is reported: typing 12 gives 1 and then 12.
    q_->setKeyboardTracking(true);
    QObject::connect(q_, &QSpinBox::valueChanged, Ctx(), [this](int v) {
      if (!Live() || v == s_.Value) return;
      TSpinEdit* s = &s_;
      Act([s, v] { s->Value = v; });
    });
    return q_;
  }
  QPalette::ColorRole BackgroundRole() const override { return QPalette::Base; }
  void SyncKind() override {
    // setRange can move the value into the new limits and setValue changes it; neither should
    // reach the control as if typed.
    QSignalBlocker block(q_);
    // Both limits at zero mean no limit, so the whole range of int is allowed. Limits of 0 and 10,
    // or 10 and 0, both give 0 to 10. The range is set before the value, which the spin box would
    // otherwise force into the old limits.
    int lo = INT_MIN, hi = INT_MAX;
    if (s_.MinValue != 0 || s_.MaxValue != 0) {
      lo = std::min(s_.MinValue, s_.MaxValue);
      hi = std::max(s_.MinValue, s_.MaxValue);
    }
    if (q_->minimum() != lo || q_->maximum() != hi) q_->setRange(lo, hi);
    if (q_->singleStep() != s_.Increment) q_->setSingleStep(s_.Increment);
    if (q_->isReadOnly() != s_.ReadOnly) q_->setReadOnly(s_.ReadOnly);
    if (q_->value() != s_.Value) q_->setValue(s_.Value);
  }

 private:
  TSpinEdit& s_;
  QSpinBox* q_ = nullptr;
};

// Day zero of the layer's dates. A TDateTime counts days from here, and its fraction is the time
// of day.
const QDate kEpoch(1899, 12, 30);

// Splits the number into whole days and milliseconds: 2.25 is two days after kEpoch, at 06:00. A
// fraction just below 1 can round up to the full 86400000, which addMSecs would wrap round to
// midnight of the same day, so it is held at the last millisecond.
QDateTime ToQDateTime(TDateTime v) {
  double days = std::floor(v);
  qint64 ms = static_cast<qint64>(std::nearbyint((v - days) * 86400000.0));
  if (ms >= 86400000) ms = 86399999;
  return QDateTime(kEpoch.addDays(static_cast<qint64>(days)), QTime(0, 0).addMSecs(static_cast<int>(ms)));
}

TDateTime FromQDate(const QDate& d) { return static_cast<double>(kEpoch.daysTo(d)); }

// The time as a fraction of a day: 06:00 is 21600000 of 86400000 milliseconds, or 0.25.
TDateTime FromQTime(const QTime& t) { return QTime(0, 0).msecsTo(t) / 86400000.0; }

class DatePickerMirror : public Mirror {
 public:
  DatePickerMirror(Backend& b, TDateTimePicker& d) : Mirror(b, d), d_(d) {}
  QWidget* Build(QWidget* parent) override {
    q_ = new QDateTimeEdit(parent);
    // Qt's own minimum is in the eighteenth century, and the widget would force earlier dates up
    // to it.
    q_->setMinimumDate(QDate(100, 1, 1));
    QObject::connect(q_, &QDateTimeEdit::dateTimeChanged, Ctx(), [this](const QDateTime& dt) {
      if (!Live()) return;
      // The part that the picker does not show keeps its value.
      double whole = std::floor(d_.Date);
      // With 100.25 in the control, picking the next day in a date picker gives 101.25, and
      // picking 12:00 in a time picker gives 100.5.
      TDateTime v = d_.Kind == dtkDate ? FromQDate(dt.date()) + (d_.Date - whole) : whole + FromQTime(dt.time());
      if (v == d_.Date) return;
      TDateTimePicker* d = &d_;
      Act([d, v] { d->Pick(v); });
    });
    kind_ = -1;
    return q_;
  }
  QPalette::ColorRole BackgroundRole() const override { return QPalette::Base; }
  void SyncKind() override {
    QSignalBlocker block(q_);
    // The display format is set only when the kind changes; -1 stands for none set yet, so the
    // first call sets it.
    if (kind_ != d_.Kind) {
      kind_ = d_.Kind;
      if (d_.Kind == dtkDate) {
        q_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        q_->setCalendarPopup(true);
      } else {
        q_->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        q_->setCalendarPopup(false);
      }
    }
    QDateTime want = ToQDateTime(d_.Date);
    // A date picker shows days, a time picker seconds.
    bool differs = d_.Kind == dtkDate
                       ? q_->date() != want.date()
                       : q_->time().msecsSinceStartOfDay() / 1000 != want.time().msecsSinceStartOfDay() / 1000;
    if (differs) q_->setDateTime(want);
  }

 private:
  TDateTimePicker& d_;
  QDateTimeEdit* q_ = nullptr;
  int kind_ = -1;
};

}  // namespace

// Pairs each control class with its mirror. The mirrors are in an unnamed namespace, so other
// source files reach them only through this registration.
void RegisterComCtrlMirrors(MirrorRegistry& r) {
  r.Add<TPageControl, PageControlMirror>();
  r.Add<TTabSheet, SheetMirror>();
  r.Add<TTreeView, TreeViewMirror>();
  r.Add<TProgressBar, ProgressBarMirror>();
  r.Add<TStatusBar, StatusBarMirror>();
  r.Add<TToolBar, ToolBarMirror>();
  r.Add<TToolButton, ToolButtonMirror>();
  r.Add<TSpinEdit, SpinEditMirror>();
  r.Add<TDateTimePicker, DatePickerMirror>();
}

}  // namespace qtb
