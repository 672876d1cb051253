#pragma once
// Forms, the application object, the screen, the backend that shows forms, and the modal driver
// that works modal forms in tests.
#include "platform/ui/Controls.h"

class TMainMenu;
class TCommonDialog;
class TPopupMenu;

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TBorderIconBits : uint8_t { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
using TBorderIcons = uint8_t;
enum TPosition { poDesigned, poDefault, poScreenCenter, poDesktopCenter, poMainFormCenter, poOwnerFormCenter };
enum TFormStyle { fsNormal, fsStayOnTop, fsMDIChild, fsMDIForm };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TCloseAction { caNone, caHide, caFree, caMinimize };

class TForm : public TWinControl {
 public:
  // The class name is what the modal driver matches scripts on ("TFormDomand").
  explicit TForm(const std::string& className);
  ~TForm() override;
  const std::string& ClassName() const { return className_; }

  TFormBorderStyle BorderStyle = bsSizeable;
  TBorderIcons BorderIcons = biSystemMenu | biMinimize | biMaximize;
  TPosition Position = poDesigned;
  TFormStyle FormStyle = fsNormal;
  TWindowState WindowState = wsNormal;
  bool KeyPreview = false;
  // Resizable forms with a Name remember their place through the placement hooks; a form that
  // places itself turns this off.
  bool RememberPlacement = true;
  // The place the form was given when shown (the placement store tells from it whether it moved).
  TRect OpeningBounds;
  TMainMenu* Menu = nullptr;
  TWinControl* ActiveControl = nullptr;
  TModalResult ModalResult = mrNone;
  std::string HelpFile;

  // Width/Height include the frame; the client area excludes frame and menu bar.
  int ClientWidth() const override;
  int ClientHeight() const override;
  void SetClientSize(int w, int h);
  void SetClientWidth(int w) { SetClientSize(w, ClientHeight()); }
  void SetClientHeight(int h) { SetClientSize(ClientWidth(), h); }
  int FrameWidth() const;   // frame width left + right
  int FrameHeight() const;  // caption + frame top + bottom + menu

  TNotifyEvent OnShow, OnHide, OnActivate, OnDeactivate, OnPaint;
  std::function<void(TObject* Sender, TCloseAction& Action)> OnClose;
  std::function<void(TObject* Sender, bool& CanClose)> OnCloseQuery;

  // The window was painted (the backend after each repaint of its client area; tests call it).
  void Paint() { Fire(OnPaint, this); }
  // Files dragged from the desktop and let go on the window (the backend takes them only while
  // the form has OnDropFiles; tests call DropFiles).
  std::function<void(TObject* Sender, const std::vector<std::string>& files)> OnDropFiles;
  void DropFiles(const std::vector<std::string>& files) {
    if (OnDropFiles && !files.empty()) OnDropFiles(this, files);
  }

  TModalResult ShowModal();
  void Show();   // modeless
  void Hide();
  // As the close box: OnCloseQuery, OnClose; a modal form ends with mrCancel, a modeless one hides.
  void Close();
  bool Modal() const { return modal_; }
  bool Showing() const { return Visible; }

  // Runs OnCloseQuery; false when it refuses.
  bool CloseQuery();
  // Asked by the backend once a modal result is set: true when the form may end (OnCloseQuery
  // agreed, now or already in Close); otherwise the modal result is taken back.
  bool ModalEndAllowed();
  // The text the modal driver records for this form: the visible labels' captions.
  virtual std::string RecordText() const;
  // Places the form by its Position each time it is shown (centred forms follow the main form).
  void PlaceOnShow();

 private:
  void DoShow();
  void DoHide();
  std::string className_;
  bool modal_ = false;
  bool closeAccepted_ = false;
};

// A control the user types or chooses in: not a button, a bar or a text that cannot be changed.
bool IsEntryField(const TWinControl& c);
// The first entry field in tab order that can take the focus now; null when there is none.
TWinControl* FirstEntryField(const TWinControl& root);
// What the dialog manager did with a key the control's handlers left: Alt+F4 closes the form as
// its close box does; Enter on a button presses it; Enter in a one-line field goes to the next field, and from the last field presses the
// default button; Esc presses the cancel button, or closes a modal form without one. True when
// the key was used.
bool DialogKey(TWinControl& c, uint16_t key, TShiftState shift);

// Where the program keeps windows' places between runs: installed at start-up (and by tests).
// OnShowing runs when a form is shown, after its designed placement; OnClosed when it has closed.
struct TFormPlacementHooks {
  std::function<void(TForm&)> OnShowing;
  std::function<void(TForm&)> OnClosed;
};
TFormPlacementHooks& FormPlacementHooks();

class TApplication : public TComponent {
 public:
  std::string Title;
  std::string ExeName;
  TForm* MainForm = nullptr;
  bool Terminated = false;
  std::string HelpFile;
  // Shows an exception that escaped an event handler (the error box); set by the program.
  std::function<void(const std::string& message)> OnException;
  // Asks a yes/no question in the program's question box (true for yes); set by the program.
  std::function<bool(const std::string& question)> OnQuestion;
  TNotifyEvent OnIdle;
  // The hint of the control the mouse points at (empty when it shows none) and that control;
  // OnHint runs each time the mouse comes onto another control, as the old application's hint
  // event (the settings windows load their help notes from it).
  std::string Hint;
  TControl* HintControl = nullptr;
  TNotifyEvent OnHint;
  // What a user does: points at a control (the backend calls it when the mouse enters one).
  void ActivateHint(TControl* c);

  void HandleException(std::exception_ptr e);
  void Run();  // shows the main form and runs the loop until it closes
  void ProcessMessages();
  void Terminate();
  // The forms that are shown now, most recent last.
  const std::vector<TForm*>& ShownForms() const { return shown_; }

 private:
  friend class TForm;
  std::vector<TForm*> shown_;
};
extern TApplication* Application;

class TScreen {
 public:
  int Width = 1024, Height = 768;
  TCursor Cursor = crDefault;
  void SetCursor(TCursor c);
  TForm* ActiveForm() const;
};
extern TScreen* Screen;

// What shows forms: headless (tests and the default) or Qt.
class TUiBackend {
 public:
  virtual ~TUiBackend() = default;
  virtual bool IsHeadless() const = 0;
  // Returns when the form's ModalResult is set and CloseQuery allowed it.
  virtual void RunModal(TForm& f) = 0;
  virtual void ShowForm(TForm& f) = 0;
  virtual void HideForm(TForm& f) = 0;
  virtual void RunMainLoop(TForm& main) = 0;
  virtual bool ExecuteDialog(TCommonDialog& d) = 0;
  virtual void ProcessMessages() {}
  virtual void QuitMainLoop() {}
  // Handlers changed properties outside an event: refresh what is shown.
  virtual void Changed(TControl&) {}
  virtual void Repaint(TControl&) {}
  virtual void ControlDestroyed(TControl&) {}
  virtual void CursorChanged() {}
  virtual void Popup(TPopupMenu&, int, int) {}
  virtual void Beep() {}
};
TUiBackend& UiBackend();
// Installs a backend (the program installs Qt's); nullptr restores the headless one.
void SetUiBackend(TUiBackend* b);

// Scripts what modal forms and dialogs do in tests, and records what was shown.
namespace ModalDriver {
using FormScript = std::function<void(TForm&)>;
using DialogScript = std::function<bool(TCommonDialog&)>;

// The next `times` modal showings of forms of the class run the script (times < 0: every showing).
// The script works the form (sets texts, clicks buttons); if it leaves no modal result the form
// is closed as by its close box.
void Script(const std::string& formClass, FormScript fn, int times = 1);
void ScriptDialog(const std::string& dialogClass, DialogScript fn, int times = 1);

struct Record {
  std::string FormClass;
  std::string Caption;
  std::string Text;
  bool Scripted = false;
  TModalResult Result = mrNone;
};
const std::vector<Record>& Shown();
// Records of one form class.
std::vector<Record> ShownOf(const std::string& formClass);
// Forgets scripts and records.
void Reset();
// Scripts not used up (a test may check that everything it expected was shown).
int PendingScripts();

// Used by the headless backend.
FormScript TakeScript(const std::string& formClass);
DialogScript TakeDialogScript(const std::string& dialogClass);
void AddRecord(Record r);
}  // namespace ModalDriver
