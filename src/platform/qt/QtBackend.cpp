// The Qt backend: shows forms as windows, runs the loops, drives the timers and hands what the
// user does to the controls.
#include "platform/qt/QtBackend.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QStyleFactory>
#include <QThread>
#include <QTimer>
#include <QLocale>
#include <QTranslator>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/os/Beep.h"
#include "platform/os/Clock.h"
#include "platform/os/Encoding.h"
#include "platform/qt/QtInternal.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace qtb {

namespace {
Backend* g_active = nullptr;

void QtBeep() { QApplication::beep(); }

// The classic colour scheme the forms were designed with, so that widgets that keep their default
// colours look as the layer's system colours say.
QPalette ClassicPalette(QPalette p) {
  auto set = [&](QPalette::ColorRole role, TColor c) {
    p.setColor(QPalette::Active, role, ToQColor(c));
    p.setColor(QPalette::Inactive, role, ToQColor(c));
  };
  auto setAll = [&](QPalette::ColorRole role, TColor c) { p.setColor(role, ToQColor(c)); };
  setAll(QPalette::Window, clBtnFace);
  setAll(QPalette::Button, clBtnFace);
  setAll(QPalette::Base, clWindow);
  setAll(QPalette::AlternateBase, clBtnFace);
  set(QPalette::WindowText, clWindowText);
  set(QPalette::Text, clWindowText);
  set(QPalette::ButtonText, clBtnText);
  setAll(QPalette::Highlight, clHighlight);
  setAll(QPalette::HighlightedText, clHighlightText);
  setAll(QPalette::ToolTipBase, clInfoBk);
  setAll(QPalette::ToolTipText, clInfoText);
  return p;
}

// Whether o is the form's window itself or lies in its client area (not the menu bar).
bool InClientArea(Mirror* m, QObject* o) {
  if (!m->IsWindow()) return true;
  QWidget* host = m->Host();
  return o == m->widget || (host && (o == host || host->isAncestorOf(static_cast<QWidget*>(o))));
}

bool IsStrictAncestor(QObject* a, QObject* b) {
  if (!a || !b || a == b) return false;
  for (QObject* p = b->parent(); p; p = p->parent())
    if (p == a) return true;
  return false;
}

TMouseButton ButtonOf(Qt::MouseButton b) {
  switch (b) {
    case Qt::RightButton: return mbRight;
    case Qt::MiddleButton: return mbMiddle;
    default: return mbLeft;
  }
}

TShiftState MouseShift(const QMouseEvent* e) {
  TShiftState s = ShiftOf(e->modifiers());
  Qt::MouseButtons b = e->buttons() | e->button();
  if (b & Qt::LeftButton) s |= ssLeft;
  if (b & Qt::RightButton) s |= ssRight;
  if (b & Qt::MiddleButton) s |= ssMiddle;
  return s;
}
}  // namespace

Backend* ActiveBackend() { return g_active; }

QWidget* WidgetOf(const TControl& c) {
  if (!g_active) return nullptr;
  Mirror* m = g_active->MirrorOf(&c);
  return m ? m->widget.data() : nullptr;
}

QWidget* WindowOf(const TForm& f) {
  if (!g_active) return nullptr;
  FormMirror* m = g_active->FormMirrorOf(f);
  return m ? m->Window() : nullptr;
}

// ---------------------------------------------------------------- life

Backend::Backend(int& argc, char** argv) {
  if (!QApplication::instance()) app_ = std::make_unique<QApplication>(argc, argv);
  // One look everywhere, which follows the palette (the forms' colours) faithfully.
  if (QStyle* s = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(s);
  QApplication::setPalette(ClassicPalette(QApplication::palette()));
  TFont base;
  QApplication::setFont(ToQFont(base));
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setApplicationName(QStringLiteral("Qorvane"));
  // Qt's own texts (the file, folder, colour and font dialogs, the edit menus of the widgets) in
  // Italian, whatever the language of the session.
  // Dates and month names in Qt's own dialogs ("15 dic 2026", not "15 Dec 2026").
  QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
  translator_ = std::make_unique<QTranslator>();
  if (translator_->load(QStringLiteral("qtbase_it"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(translator_.get());
  else
    std::fprintf(stderr, "Qorvane: traduzioni italiane di Qt non trovate in %s (pacchetto qt6-translations-l10n)\n",
                 qPrintable(QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
  qApp->installEventFilter(this);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* o, QWidget* n) { FocusChanged(o, n); });

  if (QScreen* s = QGuiApplication::primaryScreen()) {
    Screen->Width = s->geometry().width();
    Screen->Height = s->geometry().height();
  }
  if (const char* d = std::getenv("QOR_SCREENSHOT_DIR"); d && *d) {
    shotDir_ = QString::fromLocal8Bit(d);
    QDir().mkpath(shotDir_);
  }
  SetBeepHook(&QtBeep);

  // The driver sleeps until the next enabled timer is due, and for good while none is. Handlers
  // and code switch timers on and off as plain fields: each pass of any event loop looks again.
  timerDriver_ = new QTimer(this);
  timerDriver_->setSingleShot(true);
  connect(timerDriver_, &QTimer::timeout, this, [this] { DriveTimers(); });
  if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance()) {
    connect(d, &QAbstractEventDispatcher::aboutToBlock, this, [this] { ArmTimers(); });
    connect(d, &QAbstractEventDispatcher::awake, this, [this] { ArmTimers(); });
  }
  g_active = this;
}

Backend::~Backend() {
  if (g_active == this) g_active = nullptr;
  SetBeepHook(nullptr);
  if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance()) disconnect(d, nullptr, this, nullptr);
  timerDriver_->stop();
  qApp->removeEventFilter(this);
  disconnect(qApp, nullptr, this, nullptr);
  if (overrideCursor_) QApplication::restoreOverrideCursor();
  if (translator_) QCoreApplication::removeTranslator(translator_.get());
  ++syncing_;
  // Windows go with their widgets; what is left of the mirrors holds no widget of its own.
  std::vector<QPointer<QWidget>> windows;
  for (auto& [c, m] : mirrors_)
    if (m->widget && !m->widget->parentWidget()) windows.emplace_back(m->widget);
  parts_.clear();
  mirrors_.clear();
  for (auto& w : windows) delete w.data();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  app_.reset();
}

// ---------------------------------------------------------------- mirrors

Mirror* Backend::MirrorOf(const TControl* c) const {
  auto it = mirrors_.find(c);
  return it == mirrors_.end() ? nullptr : it->second.get();
}

FormMirror* Backend::FormMirrorOf(const TForm& f) const { return static_cast<FormMirror*>(MirrorOf(&f)); }

Mirror* Backend::MirrorAt(QObject* o) const {
  while (o) {
    auto it = parts_.find(o);
    if (it != parts_.end()) return it->second;
    if (o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) return nullptr;
    o = o->parent();
  }
  return nullptr;
}

void Backend::Attach(QWidget* part, Mirror* m) {
  parts_[part] = m;
  connect(part, &QObject::destroyed, this, [this, part] {
    auto it = parts_.find(part);
    if (it != parts_.end()) parts_.erase(it);
  });
}

Mirror* Backend::Ensure(TControl& c, QWidget* host, TForm* form) {
  Mirror* m = MirrorOf(&c);
  if (!m) {
    auto up = Mirrors().Create(*this, c);
    m = up.get();
    mirrors_[&c] = std::move(up);
  }
  m->form = form;
  if (!m->widget) {
    QWidget* w = m->Build(host);
    m->widget = w;
    Attach(w, m);
    if (!m->IsWindow()) w->hide();
    m->order.clear();
  } else if (!m->IsWindow() && m->widget->parentWidget() != host) {
    m->widget->setParent(host);
  }
  return m;
}

FormMirror* Backend::EnsureForm(TForm& f) { return static_cast<FormMirror*>(Ensure(f, nullptr, &f)); }

void Backend::SyncTree(TWinControl& parent, Mirror& pm, TForm* form) {
  QWidget* host = pm.Host();
  if (!host) return;
  for (TControl* c : parent.Controls()) {
    Mirror* m = Ensure(*c, host, form);
    m->stamp = stamp_;
    m->Sync();
    if (m->winControl) SyncTree(*m->winControl, *m, form);
  }
  // The layer's order of children is the stacking order, last on top.
  if (pm.order != parent.Controls()) {
    pm.order = parent.Controls();
    for (TControl* c : pm.order)
      if (Mirror* m = MirrorOf(c); m && m->widget) m->widget->raise();
  }
}

void Backend::SyncForm(TForm& f) {
  ++syncing_;
  try {
    ++stamp_;
    FormMirror* fm = EnsureForm(f);
    fm->stamp = stamp_;
    fm->Sync();
    SyncTree(f, *fm, &f);
    fm->FinishSync();
    // Controls that left the form (taken off their parent) are no longer shown.
    for (auto& [c, m] : mirrors_)
      if (m->form == &f && m->stamp != stamp_ && m->widget && !m->IsWindow() && !m->widget->isHidden())
        m->widget->hide();
  } catch (const std::exception& e) {
    // Not an error box: the pass runs after every event, a box would bring the next failure.
    std::fprintf(stderr, "Qorvane: finestra %s non aggiornata: %s\n", f.ClassName().c_str(), e.what());
  } catch (...) {
    std::fprintf(stderr, "Qorvane: finestra %s non aggiornata\n", f.ClassName().c_str());
  }
  --syncing_;
}

void Backend::SyncAll() {
  if (syncing_) return;
  std::vector<TForm*> forms;
  for (auto& [c, m] : mirrors_)
    if (m->IsWindow()) forms.push_back(&static_cast<FormMirror*>(m.get())->f);
  for (TForm* f : forms) {
    FormMirror* fm = FormMirrorOf(*f);
    if (!fm) continue;
    if (f->Visible) {
      SyncForm(*f);
    } else if (fm->Window() && fm->Window()->isVisible() && !f->Modal()) {
      fm->HideWindow();
    }
  }
}

void Backend::ScheduleSync() {
  if (syncScheduled_) return;
  syncScheduled_ = true;
  QTimer::singleShot(0, this, [this] {
    syncScheduled_ = false;
    SyncAll();
  });
}

void Backend::UserAction(const std::function<void()>& f) {
  ++userDepth_;
  try {
    f();
  } catch (...) {
    // The layer's Fire catches what handlers throw; this is for the layer's own failures.
    try {
      Application->HandleException(std::current_exception());
    } catch (...) {
    }
  }
  --userDepth_;
  SyncAll();
}

void Backend::Forget(Mirror* m) {
  for (auto it = parts_.begin(); it != parts_.end();)
    if (it->second == m)
      it = parts_.erase(it);
    else
      ++it;
  if (pressed_ == m) pressed_ = nullptr;
  if (QWidget* w = m->widget) {
    // Widgets of controls that live on keep their own life when this one goes.
    if (QWidget* host = m->Host())
      for (QObject* o : host->children())
        if (auto it = parts_.find(o); it != parts_.end() && it->second != m && it->second->widget == o) {
          auto* cw = static_cast<QWidget*>(o);
          cw->hide();
          cw->setParent(nullptr);
        }
    w->hide();
    w->deleteLater();
  }
}

void Backend::ControlDestroyed(TControl& c) {
  auto it = mirrors_.find(&c);
  if (it == mirrors_.end()) return;
  ++syncing_;  // focus moving off the vanishing widget must not reach other controls now
  std::unique_ptr<Mirror> m = std::move(it->second);
  mirrors_.erase(it);
  m->Disconnect();
  Forget(m.get());
  m.reset();
  --syncing_;
}

// ---------------------------------------------------------------- showing

void Backend::ShowForm(TForm& f) {
  SyncForm(f);
  if (FormMirror* fm = FormMirrorOf(f)) fm->ShowWindow(false);
  SyncForm(f);
}

void Backend::HideForm(TForm& f) {
  if (FormMirror* fm = FormMirrorOf(f)) fm->HideWindow();
}

void Backend::RunModal(TForm& f) {
  SyncForm(f);
  FormMirror* fm = FormMirrorOf(f);
  if (!fm) return;
  fm->ShowWindow(true);
  SyncForm(f);
  for (;;) {
    if (Application->Terminated && f.ModalResult == mrNone) f.ModalResult = mrCancel;
    if (f.ModalResult != mrNone) {
      bool done = false;
      UserAction([&] { done = f.ModalEndAllowed(); });
      if (done || Application->Terminated) break;
    }
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
  }
  if ((fm = FormMirrorOf(f))) fm->HideWindow();
}

void Backend::RunMainLoop(TForm& main) {
  main.Show();
  if (Application->Terminated) return;
  QApplication::exec();
}

void Backend::QuitMainLoop() { QCoreApplication::quit(); }

void Backend::ProcessMessages() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  SyncAll();
}

void Backend::Changed(TControl& c) {
  if (syncing_ || userDepth_ > 0) return;  // the pass after the event brings it in step
  if (MirrorOf(&c)) {
    ScheduleSync();
  } else if (TForm* f = c.ParentForm(); f && f->Visible && MirrorOf(f)) {
    ScheduleSync();  // a control made after its form was shown
  }
}

void Backend::WaitExposed(QWidget* window) {
  QWindow* h = window->windowHandle();
  if (!h || h->isExposed()) return;
  // A window shown during a long operation must appear without returning to the loop: let the
  // display map and expose it, without user input or timers.
  holdTimers_ = true;
  QElapsedTimer t;
  t.start();
  while (!h->isExposed() && t.elapsed() < 2000) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!h->isExposed()) QThread::msleep(5);
  }
  holdTimers_ = false;
}

void Backend::Repaint(TControl& c) {
  TForm* f = c.ParentForm();
  if (!f || !f->Visible) return;
  FormMirror* fm = FormMirrorOf(*f);
  if (!fm || !fm->Window()) return;
  if (!syncing_) SyncForm(*f);
  QWidget* win = fm->Window();
  if (!win->isVisible()) return;
  Mirror* m = MirrorOf(&c);
  if (!m || !m->widget) return;
  m->Refresh();
  if (painting_ > 0) {
    m->widget->update();
    return;
  }
  WaitExposed(win);
  if ((m = MirrorOf(&c)) && m->widget) m->widget->repaint();
  if ((fm = FormMirrorOf(*f))) fm->GrabIfDue();
}

void Backend::CursorChanged() {
  bool isDefault = false;
  Qt::CursorShape shape = CursorShapeOf(Screen->Cursor, &isDefault);
  if (isDefault) {
    if (overrideCursor_) QApplication::restoreOverrideCursor();
    overrideCursor_ = false;
  } else if (overrideCursor_) {
    QApplication::changeOverrideCursor(QCursor(shape));
  } else {
    QApplication::setOverrideCursor(QCursor(shape));
    overrideCursor_ = true;
  }
}

void Backend::Beep() { QApplication::beep(); }

void Backend::Popup(TPopupMenu& m, int x, int y) { ExecPopup(m.Items, QPoint(x, y)); }

// ---------------------------------------------------------------- timers

void Backend::DriveTimers() {
  if (holdTimers_) return;  // armed again at the loop's next pass
  try {
    for (TTimer* t : ScanTimers(true, nullptr)) {
      // The handler runs from the event queue, not inside this toolkit timer: a handler that runs
      // a loop of its own (a modal form) would otherwise stop every timer until it returns. Until
      // it returns, the same timer does not fire again.
      firing_.insert(t);
      QMetaObject::invokeMethod(this, [this, t] { FireTimer(t); }, Qt::QueuedConnection);
    }
  } catch (...) {
    // Nothing may escape into the toolkit.
  }
}

void Backend::ArmTimers() {
  int64_t next = INT64_MAX;
  try {
    ScanTimers(false, &next);
  } catch (...) {
    // Nothing may escape into the toolkit.
  }
  if (next == INT64_MAX) {
    if (timerDriver_->isActive()) timerDriver_->stop();
    return;
  }
  // Started again only when the moment moved: a restart at every wait would push it off.
  if (timerDriver_->isActive() && armedFor_ == next) return;
  armedFor_ = next;
  timerDriver_->start(static_cast<int>(std::clamp<int64_t>(next - TickCount(), 0, INT_MAX)));
}

std::vector<TTimer*> Backend::ScanTimers(bool collectDue, int64_t* nextDue) {
  const int64_t now = TickCount();
  const std::vector<TTimer*>& all = TTimer::All();
  for (auto it = timers_.begin(); it != timers_.end();)
    if (std::find(all.begin(), all.end(), it->first) == all.end())
      it = timers_.erase(it);
    else
      ++it;
  std::vector<TTimer*> due;
  int64_t next = INT64_MAX;
  for (TTimer* t : all) {
    TimerState& s = timers_[t];
    // Switching a timer on, or changing its interval, starts the interval again.
    if ((t->Enabled && !s.enabled) || t->Interval != s.interval) t->LastFired = now;
    s.enabled = t->Enabled;
    s.interval = t->Interval;
    if (!t->Enabled || t->Interval <= 0 || firing_.count(t)) continue;
    const int64_t at = t->LastFired + t->Interval;
    if (collectDue && at <= now)
      due.push_back(t);
    else
      next = std::min(next, at);
  }
  if (nextDue) *nextDue = next;
  return due;
}

bool Backend::TimersArmed() const { return timerDriver_ && timerDriver_->isActive(); }

void Backend::FireTimer(TTimer* t) {
  if (holdTimers_) {
    // Not while a window is being brought on screen in the middle of a long operation.
    QTimer::singleShot(10, this, [this, t] { FireTimer(t); });
    return;
  }
  const auto& live = TTimer::All();
  if (std::find(live.begin(), live.end(), t) == live.end()) {
    firing_.erase(t);
    return;
  }
  if (t->Enabled) UserAction([t] { t->Tick(); });
  firing_.erase(t);
}

// ---------------------------------------------------------------- input

bool Backend::eventFilter(QObject* o, QEvent* e) {
  try {
    switch (e->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        return o->isWidgetType() && HandleKey(o, static_cast<QKeyEvent*>(e));
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
        return o->isWidgetType() && HandleMouse(o, static_cast<QMouseEvent*>(e));
      case QEvent::ContextMenu:
        return o->isWidgetType() && HandleContextMenu(o, static_cast<QContextMenuEvent*>(e));
      case QEvent::Enter:
        if (o->isWidgetType()) HandleEnter(o);
        return false;
      case QEvent::FocusIn:
        focusReason_ = static_cast<QFocusEvent*>(e)->reason();
        return false;
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop:
        return o->isWidgetType() && HandleDrop(o, static_cast<QDropEvent*>(e));
      default:
        return false;
    }
  } catch (...) {
    // Nothing may escape into the toolkit.
    return false;
  }
}

bool Backend::Travelling(QObject* o, const QInputEvent* e, int what) {
  if (e == lastEvent_ && static_cast<int>(e->type()) == lastType_ && e->timestamp() == lastTime_ &&
      what == lastWhat_ && IsStrictAncestor(o, lastReceiver_))
    return true;
  lastEvent_ = e;
  lastType_ = static_cast<int>(e->type());
  lastTime_ = e->timestamp();
  lastWhat_ = what;
  lastReceiver_ = o;
  return false;
}

bool Backend::HandleKey(QObject* o, QKeyEvent* e) {
  // An ignored key travels up to the parents; the layer sees it once, at the focused widget.
  if (Travelling(o, e, e->key())) return false;
  Mirror* m = MirrorAt(o);
  if (!m || !m->winControl || !InClientArea(m, o)) return false;
  TWinControl* wc = m->winControl;
  const uint16_t vk = VirtualKeyOf(e->key());
  const TShiftState shift = ShiftOf(e->modifiers());
  auto alive = [&] { return MirrorOf(wc) == m; };

  if (e->type() == QEvent::KeyRelease) {
    if (vk && !e->isAutoRepeat()) UserAction([&] { wc->KeyUp(vk, shift); });
    return !alive();
  }
  // Moving the focus with Tab stays the toolkit's, as it was the dialog manager's, unless the
  // control takes Tab itself.
  if (vk == VK_TAB && (!m->WantsTab() || (shift & (ssCtrl | ssAlt)))) return false;
  // The kind's own reaction follows the handlers in the same action, before the widgets are
  // brought in step.
  if (vk) {
    bool used = false;
    UserAction([&] {
      uint16_t left = wc->DispatchKeyDown(vk, shift, m->BuiltInKeyDown(vk));
      used = left == 0 || !alive() || m->KeyDownLeft(left, shift);
    });
    if (used || !alive()) return true;
  }
  std::string typed = FromQ(e->text());
  if (typed.size() != 1) return false;
  const char ch = typed[0];
  bool used = false;
  UserAction([&] {
    char left = wc->DispatchKeyPress(ch, false);
    used = left == 0 || !alive() || m->KeyPressLeft(left, ch);
  });
  return used || !alive();
}

bool Backend::HandleMouse(QObject* o, QMouseEvent* e) {
  if (e->type() != QEvent::MouseMove) {
    if (Travelling(o, e, static_cast<int>(e->button()))) return false;
  }
  Mirror* m = MirrorAt(o);
  if (!m || m->OwnMouse()) return false;
  TControl* c = &m->control;
  QWidget* area = m->IsWindow() ? m->Host() : m->widget.data();
  if (!area) return false;
  // The frame's own parts (the menu bar) are not the form's client area.
  if (!InClientArea(m, o) || (m->IsWindow() && o == m->widget.data())) return false;
  const QPoint p = area->mapFromGlobal(e->globalPosition().toPoint());
  const TShiftState shift = MouseShift(e);
  const TMouseButton b = ButtonOf(e->button());
  const bool passive = m->ClicksFromMouse();
  auto alive = [&] { return MirrorOf(c) == m; };

  switch (e->type()) {
    case QEvent::MouseButtonPress:
      pressed_ = m;
      UserAction([&] { c->MouseDown(b, shift, p.x(), p.y()); });
      return passive || !alive();
    case QEvent::MouseButtonRelease: {
      bool click = pressed_ == m && passive && b == mbLeft && area->rect().contains(p);
      pressed_ = nullptr;
      UserAction([&] { c->MouseUp(b, shift, p.x(), p.y()); });
      if (click && alive()) UserAction([&] { c->Click(); });
      return passive || !alive();
    }
    case QEvent::MouseButtonDblClick:
      pressed_ = nullptr;
      if (!m->DoubleClicks()) return false;
      UserAction([&] {
        c->MouseDown(b, shift | ssDouble, p.x(), p.y());
        if (b == mbLeft && alive()) c->DblClick();  // OnMouseDown may have freed the control
      });
      return passive || !alive();
    case QEvent::MouseMove:
      if (c->OnMouseMove && c->Enabled) UserAction([&] { Fire(c->OnMouseMove, c, shift, p.x(), p.y()); });
      return false;
    default:
      return false;
  }
}

bool Backend::HandleDrop(QObject* o, QDropEvent* e) {
  // Files let go anywhere on a form that takes them go to the form, not to the control under the
  // mouse (a text control would paste their names).
  const QMimeData* dati = e->mimeData();
  if (!dati || !dati->hasUrls()) return false;
  std::vector<std::string> files;
  for (const QUrl& u : dati->urls())
    if (u.isLocalFile()) files.push_back(FromQ(u.toLocalFile()));
  if (files.empty()) return false;
  Mirror* m = MirrorAt(o);
  TControl* c = m ? &m->control : nullptr;
  while (c && !dynamic_cast<TForm*>(c)) c = c->Parent();
  auto* form = static_cast<TForm*>(c);
  if (!form || !form->OnDropFiles) return false;
  e->acceptProposedAction();
  if (e->type() == QEvent::Drop) UserAction([&] { form->DropFiles(files); });
  return true;
}

void Backend::HandleEnter(QObject* o) {
  // The mouse came onto a control: the application's hint follows it.
  Mirror* m = MirrorAt(o);
  if (!m || m->IsWindow() || !Application) return;
  TControl* c = &m->control;
  if (c == Application->HintControl) return;
  UserAction([&] { Application->ActivateHint(c); });
}

bool Backend::HandleContextMenu(QObject* o, QContextMenuEvent* e) {
  if (Travelling(o, e, static_cast<int>(e->reason()))) return true;
  Mirror* m = MirrorAt(o);
  if (!m) return false;
  if (!InClientArea(m, o)) return false;
  // A control without a menu of its own shows its parent's.
  TControl* c = &m->control;
  while (c && !c->PopupMenu) c = c->Parent();
  if (!c || !c->Enabled) return false;
  TPopupMenu* menu = c->PopupMenu;
  QPoint at = e->globalPos();
  TControl* target = &m->control;
  UserAction([&] {
    menu->PopupComponent = target;
    menu->Popup(at.x(), at.y());
  });
  return true;
}

void Backend::FocusChanged(QWidget*, QWidget* now) {
  if (syncing_ || !now) return;
  Mirror* m = MirrorAt(now);
  if (!m || !m->winControl || m->IsWindow()) return;
  TWinControl* wc = m->winControl;
  if (wc->Focused()) return;
  const bool clic = focusReason_ == Qt::MouseFocusReason;
  UserAction([wc, clic] { clic ? wc->SetFocusByMouse() : wc->SetFocus(); });
}

// ---------------------------------------------------------------- screenshots

bool Backend::GrabToFile(QWidget* w, const QString& file) {
  if (!w) return false;
  QPixmap p = w->grab();
  return !p.isNull() && p.save(file, "PNG");
}

}  // namespace qtb

std::unique_ptr<TUiBackend> CreaBackendQt(int& argc, char** argv) { return std::make_unique<qtb::Backend>(argc, argv); }

bool SalvaImmagineFinestra(const TForm& f, const std::string& nomeFile) {
  QWidget* w = qtb::WindowOf(f);
  if (!w || !w->isVisible()) return false;
  return qtb::Backend::GrabToFile(w, QString::fromStdString(Cp1252ToUtf8(nomeFile)));
}

bool SalvaSchermoFinestra(const TForm& f, const std::string& nomeFile) {
  QWidget* w = qtb::WindowOf(f);
  if (!w || !w->isVisible()) return false;
  QScreen* s = w->screen();
  if (!s) return false;
  // Read back from the display: what the user sees there, not a new rendering of the widgets.
  QRect g = w->geometry();
  QRect sg = s->geometry();
  QPixmap p = s->grabWindow(0, g.x() - sg.x(), g.y() - sg.y(), g.width(), g.height());
  return !p.isNull() && p.save(QString::fromStdString(Cp1252ToUtf8(nomeFile)), "PNG");
}

void ChiudiFinestraDalSistema(const TForm& f) {
  if (QWidget* w = qtb::WindowOf(f)) w->close();
}
