#pragma once
// Inside the Qt backend: the backend object, the mirror of one control on its widget, and the
// conversions between the layer's values (Windows-1252 text, 0x00BBGGRR colours, Windows fonts,
// virtual keys) and Qt's.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QKeySequence>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/gfx/Graphics.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"

class QApplication;
class QContextMenuEvent;
class QDropEvent;
class QInputEvent;
class QKeyEvent;
class QMouseEvent;
class QPaintEvent;
class QTimer;
class QTranslator;
class TTimer;
class TPrinterSetupDialog;

namespace qtb {

// ---------------------------------------------------------------- conversions

QString ToQ(const std::string& cp1252);
std::string FromQ(const QString& s);
// A caption shown as plain text: "&x" loses its accelerator mark, "&&" stands for "&".
QString PlainCaption(const std::string& caption);
// Invalid for clNone and clDefault (the widget keeps its own colour).
QColor ToQColor(TColor c);
TColor FromQColor(const QColor& c);
// Windows names map to installed families; sizes are points at 96 pixels per inch, as the forms
// were laid out.
QFont ToQFont(const TFont& f);
TFont FromQFont(const QFont& q, const TFont& base);
// The short part of a hint ("short|long").
QString HintText(const std::string& hint);
// 0 for keys that have no virtual key code.
uint16_t VirtualKeyOf(int qtKey);
int QtKeyOf(uint16_t vk);
TShiftState ShiftOf(Qt::KeyboardModifiers m);
QKeySequence KeySequenceOf(TShortCut sc);
Qt::CursorShape CursorShapeOf(TCursor c, bool* isDefault);
// "Testo|*.txt|Tutti i file|*.*" -> "Testo (*.txt)", "Tutti i file (*)"
QStringList FileFilters(const std::string& filter);
// A copy of a bitmap's pixels (null for an empty bitmap).
QImage ImageOf(const TBitmap& b);
// The bitmap's pixels seen as an image without a copy: only for drawing them at once, while the
// bitmap stays as it is (a paint event's own bitmap).
QImage ViewOf(const TBitmap& b);
// A bitmap of an image's pixels (empty for a null image).
TBitmap BitmapOf(const QImage& image);
class Backend;

// ---------------------------------------------------------------- mirrors

// One control and the widget that shows it. The layer's properties are pushed to the widget by
// Sync (only what differs); what the user does reaches the layer through the control's own
// user-action methods, inside Backend::UserAction.
class Mirror {
 public:
  Mirror(Backend& b, TControl& c);
  virtual ~Mirror();
  Mirror(const Mirror&) = delete;
  Mirror& operator=(const Mirror&) = delete;

  Backend& backend;
  TControl& control;
  TWinControl* winControl = nullptr;  // the control when it is a windowed one
  QPointer<QWidget> widget;
  unsigned stamp = 0;
  TForm* form = nullptr;  // the form the control lay on when last synced

  // Builds the widget as a child of parent.
  virtual QWidget* Build(QWidget* parent) = 0;
  // Where the children's widgets go.
  virtual QWidget* Host() { return widget; }
  virtual bool IsWindow() const { return false; }
  // The stand-in for kinds without a mirror of their own.
  virtual bool Plain() const { return false; }

  // Common properties (geometry, visibility, state, hint, cursor, font, colours) then the kind's.
  void Sync();
  virtual void SyncKind() {}
  // The widget's rectangle in its parent; the layer's geometry unless the kind adjusts it.
  virtual QRect TargetGeometry() const;
  // Which palette role carries the control's colour (NoRole: the colour is not shown).
  virtual QPalette::ColorRole BackgroundRole() const { return QPalette::NoRole; }
  // Paints again after a Repaint of the layer (drawn controls draw now).
  virtual void Refresh();

  // Mouse: kinds without a click signal of their own take clicks from the mouse.
  virtual bool ClicksFromMouse() const { return false; }
  // The widget handles mouse down / up itself (the grid selects first, then runs the handlers).
  virtual bool OwnMouse() const { return false; }
  virtual bool DoubleClicks() const { return true; }
  // Keys: whether the layer's built-in reaction to a key runs, and what the kind does with a key
  // left by the handlers (true: the key is used up).
  virtual bool BuiltInKeyDown(uint16_t) const { return true; }
  // Whether Tab reaches the control (a grid that moves between its cells) instead of moving the
  // focus.
  virtual bool WantsTab() const { return false; }
  virtual bool KeyDownLeft(uint16_t key, TShiftState shift);
  // A character left by the handlers: false lets the widget take it as typed.
  virtual bool KeyPressLeft(char ch, char typed);
  // Children order (z-order) as last applied.
  std::vector<TControl*> order;

  // Registers a part of the widget (a viewport, an inner editor) as belonging to this control.
  void Attach(QWidget* part);
  // The context of the mirror's signal connections: they end with it (Disconnect, or the mirror).
  QObject* Ctx() { return context_.get(); }
  void Disconnect() { context_.reset(); }
  // Runs a user's action on the layer (see Backend::UserAction).
  void Act(const std::function<void()>& f);
  // Whether the widget may hand input to the layer now (not while the backend writes to it).
  bool Live() const;

 protected:
  // The text shown on widgets that take "&" accelerators.
  QString MnemonicCaption() const { return ToQ(control.Caption); }

 private:
  TFont font_;
  bool fontSet_ = false;
  TColor color_ = clDefault, textColor_ = clDefault;
  bool colorSet_ = false;
  std::string hint_;
  bool hintSet_ = false;
  TCursor cursor_ = crDefault;
  bool cursorSet_ = false;
  bool enabled_ = true, enabledSet_ = false;
  bool tabStop_ = true, tabStopSet_ = false;
  bool mouseTracking_ = false;
  std::unique_ptr<QObject> context_;
};

class QoFormWindow;

// A form: its top-level window, the client area that holds the children, and the menu bar.
class FormMirror : public Mirror {
 public:
  FormMirror(Backend& b, TForm& f);
  ~FormMirror() override;
  TForm& f;
  QWidget* Build(QWidget* parent) override;
  QWidget* Host() override;
  bool IsWindow() const override { return true; }
  void SyncKind() override;
  QPalette::ColorRole BackgroundRole() const override { return QPalette::Window; }
  bool ClicksFromMouse() const override { return true; }

  void ShowWindow(bool modal);
  void HideWindow();
  QWidget* Window() const;
  // After the children: focus, tab order.
  void FinishSync();
  // The window has painted since it was shown: the screenshot that is due is taken.
  void Painted();
  void GrabIfDue();
  // The user resized or moved the window, or used its close box.
  void UserResized();
  void UserMoved();
  void CloseBox();
  void WindowStateChanged();
  // The window became the active one again (after a dialog, another program): OnActivate.
  void Activated();

 private:
  bool activatedSinceShow_ = false;
  void SyncFocus();
  void SyncTabOrder();
  void PlaceClient();
  QPointer<QoFormWindow> win_;
  // The window a modal form was opened from: it takes the keyboard back when the form closes.
  QPointer<QoFormWindow> owner_;
  QWidget* Opener() const;
  bool ownerModal_ = false;
  QPointer<QWidget> client_;
  std::unique_ptr<class MenuBarMirror> menu_;
  bool grabPending_ = false;
  int left_ = INT_MIN, top_ = INT_MIN;
  Qt::WindowFlags flags_;
  std::string title_;
  bool titleSet_ = false;
  TWinControl* active_ = nullptr;
  std::vector<TWinControl*> tabOrder_;
  TWindowState state_ = wsNormal;
};

// The widget of a control, when the control has been shown by the Qt backend (tests).
QWidget* WidgetOf(const TControl& c);
// The top-level window of a form shown by the Qt backend.
QWidget* WindowOf(const TForm& f);

// ---------------------------------------------------------------- backend

class Backend : public QObject, public TUiBackend {
 public:
  Backend(int& argc, char** argv);
  ~Backend() override;

  // TUiBackend
  bool IsHeadless() const override { return false; }
  void RunModal(TForm& f) override;
  void ShowForm(TForm& f) override;
  void HideForm(TForm& f) override;
  void RunMainLoop(TForm& main) override;
  bool ExecuteDialog(TCommonDialog& d) override;
  void ProcessMessages() override;
  void QuitMainLoop() override;
  void Changed(TControl& c) override;
  void Repaint(TControl& c) override;
  void ControlDestroyed(TControl& c) override;
  void CursorChanged() override;
  void Popup(TPopupMenu& m, int x, int y) override;
  void Beep() override;

  // Runs what a user did on the layer: exceptions go to the application's handler, then every
  // shown form is brought in step with its controls.
  void UserAction(const std::function<void()>& f);
  bool Syncing() const { return syncing_ > 0; }
  // Pushes the layer's state of every shown form (or of one) to the widgets.
  void SyncAll();
  void SyncForm(TForm& f);

  Mirror* MirrorOf(const TControl* c) const;
  // The control a widget (or one of its parts) shows; walks up to the window, never past it.
  Mirror* MirrorAt(QObject* o) const;
  void Attach(QWidget* part, Mirror* m);
  FormMirror* FormMirrorOf(const TForm& f) const;

  // Screenshots of shown forms (QOR_SCREENSHOT_DIR); empty when off.
  const QString& ScreenshotDir() const { return shotDir_; }
  static bool GrabToFile(QWidget* w, const QString& file);
  // Set while drawn controls run their paint handlers (a Repaint then only asks for a paint).
  int painting_ = 0;

  // A popup menu shown at a screen point; the chosen item is clicked.
  void ExecPopup(TMenuItem& items, const QPoint& at);
  // Whether the timers' driver is waiting to fire (only while some TTimer is enabled).
  bool TimersArmed() const;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  friend class Mirror;
  Mirror* Ensure(TControl& c, QWidget* host, TForm* form);
  FormMirror* EnsureForm(TForm& f);
  void SyncTree(TWinControl& parent, Mirror& pm, TForm* form);
  void ScheduleSync();
  void DriveTimers();
  void ArmTimers();
  // Brings the bookkeeping in step with the timers; gives the ones due (when asked) and the tick
  // count at which the next one falls due (INT64_MAX: no enabled timer).
  std::vector<TTimer*> ScanTimers(bool collectDue, int64_t* nextDue);
  void FireTimer(TTimer* t);
  void WaitExposed(QWidget* window);
  bool HandleKey(QObject* o, QKeyEvent* e);
  bool HandleMouse(QObject* o, QMouseEvent* e);
  bool HandleContextMenu(QObject* o, QContextMenuEvent* e);
  void HandleEnter(QObject* o);
  bool HandleDrop(QObject* o, QDropEvent* e);
  void FocusChanged(QWidget* old, QWidget* now);
  void Forget(Mirror* m);

  std::unique_ptr<QApplication> app_;
  std::unique_ptr<QTranslator> translator_;
  std::unordered_map<const TControl*, std::unique_ptr<Mirror>> mirrors_;
  std::unordered_map<const QObject*, Mirror*> parts_;
  int syncing_ = 0;
  int userDepth_ = 0;
  bool syncScheduled_ = false;
  unsigned stamp_ = 0;
  QTimer* timerDriver_ = nullptr;
  int64_t armedFor_ = 0;
  struct TimerState {
    bool enabled = false;
    int interval = 0;
  };
  std::map<TTimer*, TimerState> timers_;
  std::set<TTimer*> firing_;
  bool holdTimers_ = false;
  bool overrideCursor_ = false;
  QString shotDir_;
  // Key and mouse events travel up to parents when a widget ignores them: each is handed to the
  // layer once, for the widget it was meant for. The platform builds every event in the same
  // place, so the address alone does not tell a travelling event from the next one (a key typed
  // after Enter moved the focus from a cell's editor up to its grid): what it carries must match.
  bool Travelling(QObject* o, const QInputEvent* e, int what);
  const void* lastEvent_ = nullptr;
  int lastType_ = 0, lastWhat_ = 0;
  quint64 lastTime_ = 0;
  QPointer<QObject> lastReceiver_;
  Mirror* pressed_ = nullptr;
  // Why the last widget took the focus: the layer hears whether a click brought it there.
  Qt::FocusReason focusReason_ = Qt::OtherFocusReason;
};

Backend* ActiveBackend();

// An area with the old platform's bevels and a caption (panels, tab sheets, tool bars).
class QoPanel : public QWidget {
 public:
  explicit QoPanel(QWidget* parent) : QWidget(parent) {}
  int outer = 0, inner = 0;  // TPanelBevel: none, lowered, raised, space
  int bevelWidth = 1, borderWidth = 0;
  QString caption;
  Qt::Alignment align = Qt::AlignCenter;
  bool bottomLine = false;

 protected:
  void paintEvent(QPaintEvent* e) override;
};

// Which mirror each kind of control gets: a table from the control's class to a maker. A control
// of a class the table lacks (a program's own subclass) takes the mirror of the nearest class the
// table has; one of no known class shows as a plain area, which the backend's test forbids for
// every kind the layer has.
class MirrorRegistry {
 public:
  using Maker = std::unique_ptr<Mirror> (*)(Backend&, TControl&);
  using Match = bool (*)(const TControl&);
  // Register kinds derived before their bases (TCheckListBox before TListBox).
  template <class Control, class M>
  void Add() {
    entries_.push_back({typeid(Control),
                        [](const TControl& c) { return dynamic_cast<const Control*>(&c) != nullptr; },
                        [](Backend& b, TControl& c) -> std::unique_ptr<Mirror> {
                          return std::make_unique<M>(b, static_cast<Control&>(c));
                        }});
  }
  std::unique_ptr<Mirror> Create(Backend& b, TControl& c) const;

 private:
  struct Entry {
    std::type_index type;
    Match match;
    Maker make;
  };
  std::vector<Entry> entries_;
};
// The kinds of each unit of the layer.
void RegisterStdCtrlMirrors(MirrorRegistry& r);
void RegisterComCtrlMirrors(MirrorRegistry& r);
void RegisterGridMirrors(MirrorRegistry& r);
void RegisterExtCtrlMirrors(MirrorRegistry& r);
void RegisterBarMirrors(MirrorRegistry& r);
bool RunPrinterSetupDialog(TPrinterSetupDialog& d);
void RegisterComCtrlExMirrors(MirrorRegistry& r);
void RegisterChartMirrors(MirrorRegistry& r);
// The table with every kind of the layer.
const MirrorRegistry& Mirrors();
// Whether the control is shown by the plain area that stands for a kind without a mirror.
bool ShownAsPlainArea(const TControl& c);

// The menu bar of a form, rebuilt when the items change and updated in place otherwise.
class MenuBarMirror {
 public:
  MenuBarMirror(Backend& b, QWidget* window);
  ~MenuBarMirror();
  // Height of the bar (0 without a menu).
  int Sync(TMainMenu* menu);
  QWidget* Bar() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace qtb
