// The common part of every mirror, and the form's window.
#include <QApplication>
#include <QKeyEvent>
#include <QCloseEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <algorithm>

#include "platform/qt/QtInternal.h"
#include "platform/ui/StdCtrls.h"

namespace qtb {

// ---------------------------------------------------------------- Mirror

Mirror::Mirror(Backend& b, TControl& c)
    : backend(b), control(c), winControl(dynamic_cast<TWinControl*>(&c)), context_(std::make_unique<QObject>()) {}

Mirror::~Mirror() = default;

void Mirror::Attach(QWidget* part) { backend.Attach(part, this); }

void Mirror::Act(const std::function<void()>& f) { backend.UserAction(f); }

bool Mirror::Live() const { return !backend.Syncing(); }

QRect Mirror::TargetGeometry() const {
  return QRect(control.Left, control.Top, std::max(0, control.Width), std::max(0, control.Height));
}

void Mirror::Refresh() {}

void Mirror::Sync() {
  QWidget* w = widget;
  if (!w) return;
  if (!IsWindow()) {
    QRect g = TargetGeometry();
    if (w->geometry() != g) w->setGeometry(g);
    if (w->isHidden() == control.Visible) w->setVisible(control.Visible);
  }
  if (!enabledSet_ || enabled_ != control.Enabled) {
    enabled_ = control.Enabled;
    enabledSet_ = true;
    w->setEnabled(enabled_);
  }
  if (winControl && w->focusPolicy() != Qt::NoFocus && (!tabStopSet_ || tabStop_ != winControl->TabStop)) {
    tabStop_ = winControl->TabStop;
    tabStopSet_ = true;
    w->setFocusPolicy(tabStop_ ? Qt::StrongFocus : Qt::ClickFocus);
  }
  const std::string& hint = control.ShowHint ? control.Hint : std::string();
  if (!hintSet_ || hint != hint_) {
    hint_ = hint;
    hintSet_ = true;
    w->setToolTip(HintText(hint_));
  }
  if (!cursorSet_ || cursor_ != control.Cursor) {
    cursor_ = control.Cursor;
    cursorSet_ = true;
    bool isDefault = false;
    Qt::CursorShape shape = CursorShapeOf(cursor_, &isDefault);
    if (isDefault)
      w->unsetCursor();
    else
      w->setCursor(shape);
  }
  const TFont& font = control.EffectiveFont();
  if (!fontSet_ || !(font == font_)) {
    font_ = font;
    fontSet_ = true;
    w->setFont(ToQFont(font_));
  }
  TColor bg = control.EffectiveColor(), fg = font.Color;
  if (!colorSet_ || bg != color_ || fg != textColor_) {
    color_ = bg;
    textColor_ = fg;
    colorSet_ = true;
    QPalette p = w->palette();
    QColor b = ToQColor(bg), t = ToQColor(fg);
    QPalette::ColorRole role = BackgroundRole();
    if (role != QPalette::NoRole && b.isValid()) p.setColor(role, b);
    if (t.isValid())
      for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
        for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) p.setColor(g, r, t);
    w->setPalette(p);
  }
  bool tracking = static_cast<bool>(control.OnMouseMove);
  if (tracking != mouseTracking_) {
    mouseTracking_ = tracking;
    w->setMouseTracking(tracking);
  }
  SyncKind();
}

bool Mirror::KeyDownLeft(uint16_t key, TShiftState shift) { return winControl && DialogKey(*winControl, key, shift); }

bool Mirror::KeyPressLeft(char ch, char typed) { return ch != typed; }

// ---------------------------------------------------------------- the form's window

class QoFormWindow : public QWidget {
 public:
  explicit QoFormWindow(FormMirror* m) : QWidget(nullptr), m_(m) {}
  FormMirror* m_;

 protected:
  void closeEvent(QCloseEvent* e) override {
    // The form decides (OnCloseQuery, OnClose); the layer hides the window when it closes.
    e->ignore();
    if (m_) m_->CloseBox();
  }
  void keyPressEvent(QKeyEvent* e) override {
    // Alt+F4 that no control took (no focus, no window manager to take it first): the close box.
    if (m_ && e->key() == Qt::Key_F4 && e->modifiers() == Qt::AltModifier) {
      m_->CloseBox();
      return;
    }
    QWidget::keyPressEvent(e);
  }
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    if (m_) m_->UserResized();
  }
  void moveEvent(QMoveEvent* e) override {
    QWidget::moveEvent(e);
    if (m_) m_->UserMoved();
  }
  void changeEvent(QEvent* e) override {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange && m_) m_->WindowStateChanged();
    if (e->type() == QEvent::ActivationChange && m_ && isActiveWindow()) m_->Activated();
  }
  void paintEvent(QPaintEvent* e) override {
    QWidget::paintEvent(e);
    if (m_) m_->Painted();
  }
};

FormMirror::FormMirror(Backend& b, TForm& form) : Mirror(b, form), f(form) {}

FormMirror::~FormMirror() {
  if (win_) win_->m_ = nullptr;
}

QWidget* FormMirror::Window() const { return win_.data(); }

QWidget* FormMirror::Build(QWidget*) {
  win_ = new QoFormWindow(this);
  client_ = new QWidget(win_);
  Attach(client_);
  menu_ = std::make_unique<MenuBarMirror>(backend, win_);
  left_ = top_ = INT_MIN;
  titleSet_ = false;
  flags_ = Qt::WindowFlags();
  active_ = nullptr;
  tabOrder_.clear();
  return win_;
}

QWidget* FormMirror::Host() { return client_; }

static Qt::WindowFlags FlagsOf(const TForm& f) {
  Qt::WindowFlags fl = Qt::Window;
  switch (f.BorderStyle) {
    case bsNone: fl |= Qt::FramelessWindowHint; break;
    case bsDialog: fl = Qt::Dialog; break;
    case bsToolWindow:
    case bsSizeToolWin: fl = Qt::Tool; break;
    default: break;
  }
  if (f.BorderStyle != bsNone) {
    fl |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (f.BorderIcons & biSystemMenu) fl |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (f.BorderStyle != bsDialog && f.BorderStyle != bsToolWindow && f.BorderStyle != bsSizeToolWin) {
      if (f.BorderIcons & biMinimize) fl |= Qt::WindowMinimizeButtonHint;
      if ((f.BorderIcons & biMaximize) && f.BorderStyle == bsSizeable) fl |= Qt::WindowMaximizeButtonHint;
    }
  }
  if (f.FormStyle == fsStayOnTop) fl |= Qt::WindowStaysOnTopHint;
  return fl;
}

static bool FixedSize(const TForm& f) { return f.BorderStyle != bsSizeable && f.BorderStyle != bsSizeToolWin; }

void FormMirror::PlaceClient() {
  if (!win_ || !client_) return;
  int mbh = 0;
  if (QWidget* bar = menu_ ? menu_->Bar() : nullptr; bar && !bar->isHidden()) {
    mbh = bar->sizeHint().height();
    bar->setGeometry(0, 0, win_->width(), mbh);
  }
  client_->setGeometry(0, mbh, win_->width(), std::max(0, win_->height() - mbh));
}

void FormMirror::SyncKind() {
  if (!win_) return;
  // Files from the desktop only for a form that takes them.
  if (win_->acceptDrops() != static_cast<bool>(f.OnDropFiles)) win_->setAcceptDrops(static_cast<bool>(f.OnDropFiles));
  if (title_ != f.Caption || !titleSet_) {
    title_ = f.Caption;
    titleSet_ = true;
    win_->setWindowTitle(ToQ(title_));
  }
  Qt::WindowFlags fl = FlagsOf(f);
  if (fl != flags_) {
    bool shown = win_->isVisible();
    flags_ = fl;
    win_->setWindowFlags(fl);
    if (shown) win_->show();
  }
  int mbh = menu_ ? menu_->Sync(f.Menu) : 0;
  const int cw = f.ClientWidth(), ch = f.ClientHeight();
  const bool maximized = win_->isMaximized() || win_->isFullScreen();
  if (!maximized) {
    QSize want(cw, ch + mbh);
    if (FixedSize(f)) {
      if (win_->minimumSize() != want || win_->maximumSize() != want) win_->setFixedSize(want);
    } else {
      if (win_->maximumSize() != QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)) {
        win_->setMinimumSize(0, 0);
        win_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
      }
      if (win_->size() != want) win_->resize(want);
    }
  }
  PlaceClient();
  if (f.Left != left_ || f.Top != top_) {
    left_ = f.Left;
    top_ = f.Top;
    win_->move(left_, top_);
  }
  if (win_->isVisible() && f.WindowState != state_) {
    state_ = f.WindowState;
    if (state_ == wsMaximized)
      win_->showMaximized();
    else if (state_ == wsMinimized)
      win_->showMinimized();
    else
      win_->showNormal();
  }
}

void FormMirror::FinishSync() {
  SyncTabOrder();
  SyncFocus();
}

static void CollectTabOrder(Backend& b, TWinControl& parent, std::vector<TWinControl*>& out) {
  for (TWinControl* w : parent.TabList()) {
    Mirror* m = b.MirrorOf(w);
    if (m && m->widget && m->widget->focusPolicy() != Qt::NoFocus) out.push_back(w);
    CollectTabOrder(b, *w, out);
  }
}

void FormMirror::SyncTabOrder() {
  std::vector<TWinControl*> order;
  CollectTabOrder(backend, f, order);
  if (order == tabOrder_) return;
  tabOrder_ = order;
  for (size_t i = 1; i < order.size(); ++i) {
    QWidget* a = backend.MirrorOf(order[i - 1])->widget;
    QWidget* b = backend.MirrorOf(order[i])->widget;
    QWidget::setTabOrder(a, b);
  }
}

void FormMirror::SyncFocus() {
  if (!win_ || !win_->isVisible()) return;  // tried again once the window is shown
  if (f.ActiveControl == active_) return;
  active_ = f.ActiveControl;
  if (!active_) return;
  Mirror* m = backend.MirrorOf(active_);
  if (!m || !m->widget || !m->widget->isVisible() || !m->widget->isEnabled()) return;
  QWidget* now = QApplication::focusWidget();
  if (now == m->widget || m->widget->isAncestorOf(now)) return;
  m->widget->setFocus(Qt::OtherFocusReason);
}

void FormMirror::ShowWindow(bool modal) {
  if (!win_) return;
  if (win_->isVisible()) win_->hide();
  win_->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
  QWidget* owner = Opener();
  owner_ = dynamic_cast<QoFormWindow*>(owner);
  ownerModal_ = modal;
  if (modal) {
    // A modal form stays above the window it was opened from.
    win_->winId();
    if (owner && owner != win_ && owner->windowHandle() && win_->windowHandle())
      win_->windowHandle()->setTransientParent(owner->windowHandle());
  }
  state_ = f.WindowState;
  if (state_ == wsMaximized)
    win_->showMaximized();
  else if (state_ == wsMinimized)
    win_->showMinimized();
  else
    win_->show();
  if (QGuiApplication::platformName() != QStringLiteral("offscreen")) win_->raise();  // it has no stacking
  win_->activateWindow();
  active_ = nullptr;
  activatedSinceShow_ = false;
  // A window shown again before its deactivation came back from the X server is still Qt's focus
  // window: the activation asked for above then arrives as no change, and the window would never
  // take the keyboard. Its widgets take it now; the X server's focus follows the request.
  if (QGuiApplication::focusWindow() && QGuiApplication::focusWindow() == win_->windowHandle() &&
      QApplication::activeWindow() != win_)
    QApplication::setActiveWindow(win_);
  grabPending_ = !backend.ScreenshotDir().isEmpty();
}

QWidget* FormMirror::Opener() const {
  // Qt's active window, when it is still shown: a window hidden a moment ago stays "active" until
  // its deactivation comes back from the X server, and handing the keyboard back to it would
  // leave it with no window. Then the form shown last before this one, then the main form.
  QWidget* attiva = QApplication::activeWindow();
  if (attiva && attiva != win_ && attiva->isVisible()) return attiva;
  const auto& mostrate = Application->ShownForms();
  for (auto it = mostrate.rbegin(); it != mostrate.rend(); ++it) {
    if (*it == &f) continue;
    QWidget* w = WindowOf(**it);
    if (w && w != win_ && w->isVisible()) return w;
  }
  TForm* principale = Application->MainForm;
  QWidget* w = principale && principale != &f ? WindowOf(*principale) : nullptr;
  return w && w != win_ && w->isVisible() ? w : nullptr;
}

void FormMirror::HideWindow() {
  grabPending_ = false;
  // A modal window always hands the keyboard back (its own activation may still be on its way
  // from the X server); another window only when it had it (a progress window closing behind a
  // dialog takes nothing from the dialog).
  const QWidget* attiva = QApplication::activeWindow();
  const bool aveva = win_ && (ownerModal_ || attiva == win_ || attiva == nullptr);
  if (win_) win_->hide();
  // The window it was opened from takes the keyboard back, in the control that had it: a window
  // manager may leave the focus with no window, and what is typed next would be lost.
  QPointer<QoFormWindow> owner = owner_;
  owner_ = nullptr;
  // An opener closed meanwhile passes the keyboard on to the window shown under it.
  if (aveva && (!owner || !owner->isVisible())) owner = dynamic_cast<QoFormWindow*>(Opener());
  if (!aveva || !owner || !owner->isVisible() || !owner->m_) return;
  FormMirror* om = owner->m_;
  om->active_ = nullptr;
  om->SyncFocus();
  owner->activateWindow();
}

void FormMirror::Painted() {
  // The program hears of every repaint (the main window keeps its geometry current from it).
  f.Paint();
  if (!grabPending_) return;
  QTimer::singleShot(0, Ctx(), [this] { GrabIfDue(); });
}

void FormMirror::GrabIfDue() {
  if (!grabPending_ || !win_ || !win_->isVisible()) return;
  grabPending_ = false;
  QString file = backend.ScreenshotDir() + QStringLiteral("/") + ToQ(f.ClassName()) + QStringLiteral(".png");
  Backend::GrabToFile(win_, file);
}

void FormMirror::UserResized() {
  PlaceClient();
  if (!Live() || !win_ || !win_->isVisible() || !client_) return;
  const int cw = client_->width(), ch = client_->height();
  if (cw == f.ClientWidth() && ch == f.ClientHeight()) return;
  TForm* form = &f;
  Act([form, cw, ch] { form->SetBounds(form->Left, form->Top, cw + form->FrameWidth(), ch + form->FrameHeight()); });
}

void FormMirror::UserMoved() {
  if (!Live() || !win_ || !win_->isVisible()) return;
  // Where the window stands is the form's; no event of the form follows a move.
  f.Left = left_ = win_->x();
  f.Top = top_ = win_->y();
}

void FormMirror::CloseBox() {
  TForm* form = &f;
  Act([form] { form->Close(); });
}

void FormMirror::Activated() {
  // Showing the form already ran OnActivate: the window's first activation after it is the same.
  if (activatedSinceShow_ == false) {
    activatedSinceShow_ = true;
    return;
  }
  TForm* form = &f;
  Act([form] { Fire(form->OnActivate, form); });
}

void FormMirror::WindowStateChanged() {
  if (!win_) return;
  TWindowState s = win_->isMinimized() ? wsMinimized : win_->isMaximized() ? wsMaximized : wsNormal;
  state_ = s;
  f.WindowState = s;
}

// ---------------------------------------------------------------- kinds

namespace {
// A control kind without a widget of its own shows as a plain area (its children still show).
class PlainMirror : public Mirror {
 public:
  using Mirror::Mirror;
  QWidget* Build(QWidget* parent) override { return new QWidget(parent); }
  bool ClicksFromMouse() const override { return true; }
  bool Plain() const override { return true; }
};
}  // namespace

std::unique_ptr<Mirror> MirrorRegistry::Create(Backend& b, TControl& c) const {
  const std::type_index t(typeid(c));
  for (const Entry& e : entries_)
    if (e.type == t) return e.make(b, c);
  for (const Entry& e : entries_)
    if (e.match(c)) return e.make(b, c);
  return std::make_unique<PlainMirror>(b, c);
}

const MirrorRegistry& Mirrors() {
  static const MirrorRegistry r = [] {
    MirrorRegistry m;
    m.Add<TForm, FormMirror>();
    RegisterGridMirrors(m);
    RegisterExtCtrlMirrors(m);
    RegisterBarMirrors(m);
    RegisterComCtrlExMirrors(m);
    RegisterChartMirrors(m);
    RegisterComCtrlMirrors(m);
    RegisterStdCtrlMirrors(m);
    return m;
  }();
  return r;
}

bool ShownAsPlainArea(const TControl& c) {
  Backend* b = ActiveBackend();
  Mirror* m = b ? b->MirrorOf(&c) : nullptr;
  return !m || m->Plain();
}

}  // namespace qtb
