#include "platform/ui/Forms.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>

#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

// ---------------------------------------------------------------- TForm

TForm::TForm(const std::string& className) : TWinControl(nullptr), className_(className) {
  Visible = false;
  ParentColor = false;
  ParentFont = false;
  Color = clBtnFace;
  TabStop = false;
  Width = 400;
  Height = 300;
}

TForm::~TForm() {
  auto& v = Application->shown_;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  if (Application->MainForm == this) Application->MainForm = nullptr;
}

int TForm::FrameWidth() const { return BorderStyle == bsNone ? 0 : 16; }

int TForm::FrameHeight() const {
  int h = BorderStyle == bsNone ? 0 : 39;
  if (Menu) h += 20;
  return h;
}

int TForm::ClientWidth() const { return std::max(0, Width - FrameWidth()); }
int TForm::ClientHeight() const { return std::max(0, Height - FrameHeight()); }

void TForm::SetClientSize(int w, int h) { SetBounds(Left, Top, w + FrameWidth(), h + FrameHeight()); }

void TForm::PlaceOnShow() {
  TForm* ref = nullptr;
  switch (Position) {
    case poMainFormCenter:
    case poOwnerFormCenter:
      ref = Application->MainForm != this ? Application->MainForm : nullptr;
      if (ref && ref->Visible) {
        Left = ref->Left + (ref->Width - Width) / 2;
        Top = ref->Top + (ref->Height - Height) / 2;
        break;
      }
      [[fallthrough]];
    case poScreenCenter:
    case poDesktopCenter:
      Left = (Screen->Width - Width) / 2;
      Top = (Screen->Height - Height) / 2;
      break;
    default:
      break;
  }
}

TFormPlacementHooks& FormPlacementHooks() {
  static TFormPlacementHooks h;
  return h;
}

static bool UsesPlacementStore(const TForm& f) {
  return f.RememberPlacement && !f.Name.empty() && (f.BorderStyle == bsSizeable || f.BorderStyle == bsSizeToolWin);
}

void TForm::DoShow() {
  // The layout's baseline is the designed size, before the form is moved or resized for showing.
  Realign();
  PlaceOnShow();
  if (UsesPlacementStore(*this) && FormPlacementHooks().OnShowing) Fire(FormPlacementHooks().OnShowing, *this);
  OpeningBounds = BoundsRect();
  Realign();
  Visible = true;
  closeAccepted_ = false;
  auto& v = Application->shown_;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  v.push_back(this);
  Fire(OnShow, this);
  // A form that OnShow closed again is not activated.
  if (Visible) Fire(OnActivate, this);
  // Typing starts in the first field, unless the form chose its control: a key typed at once
  // must never press a button (the first blank of a name would confirm the window).
  if (Visible && (!ActiveControl || !ActiveControl->CanFocus()))
    if (TWinControl* c = FirstEntryField(*this)) c->SetFocus();
}

bool IsEntryField(const TWinControl& c) {
  if (dynamic_cast<const TButton*>(&c) || dynamic_cast<const TToolBar*>(&c) || dynamic_cast<const TStatusBar*>(&c) ||
      dynamic_cast<const TProgressBar*>(&c) || dynamic_cast<const THeaderControl*>(&c) ||
      dynamic_cast<const TOutlookBar*>(&c) || dynamic_cast<const TWebBrowser*>(&c))
    return false;
  if (auto* e = dynamic_cast<const TEdit*>(&c)) return !e->ReadOnly;
  if (auto* m = dynamic_cast<const TMemo*>(&c)) return !m->ReadOnly;
  // A container is a field only when nothing inside it takes the focus in its place.
  return c.TabList().empty();
}

TWinControl* FirstEntryField(const TWinControl& root) {
  // A field to write or choose in comes before the option boxes: the "Note di aiuto" box of a
  // button bar laid out first is not where typing starts.
  auto option = [](const TWinControl* c) {
    return dynamic_cast<const TCheckBox*>(c) || dynamic_cast<const TRadioButton*>(c) ||
           dynamic_cast<const TRadioGroup*>(c);
  };
  const std::vector<TWinControl*> list = root.TabOrderList();
  for (const bool options : {false, true})
    for (TWinControl* c : list)
      if (c->TabStop && c->CanFocus() && IsEntryField(*c) && option(c) == options) return c;
  return nullptr;
}

namespace {
TButton* FindDialogButton(TWinControl& w, bool wantDefault) {
  for (TControl* c : w.Controls()) {
    if (!c->Visible || !c->Enabled) continue;
    if (auto* b = dynamic_cast<TButton*>(c); b && (wantDefault ? b->Default : b->Cancel)) return b;
    if (auto* wc = dynamic_cast<TWinControl*>(c))
      if (TButton* b = FindDialogButton(*wc, wantDefault)) return b;
  }
  return nullptr;
}

// The controls in which Enter means "next field": those of one line of text or one choice.
bool OneLineField(const TWinControl& c) {
  return dynamic_cast<const TEdit*>(&c) || dynamic_cast<const TComboBox*>(&c) ||
         dynamic_cast<const TSpinEdit*>(&c) || dynamic_cast<const TDateTimePicker*>(&c) ||
         dynamic_cast<const TCheckBox*>(&c) || dynamic_cast<const TRadioButton*>(&c);
}

// The entry field after c in tab order, without going round: null when c is the last one.
TWinControl* NextEntryField(const TForm& f, const TWinControl& c) {
  const std::vector<TWinControl*> list = f.TabOrderList();
  auto it = std::find(list.begin(), list.end(), &c);
  if (it == list.end()) return nullptr;
  for (++it; it != list.end(); ++it)
    if ((*it)->TabStop && (*it)->CanFocus() && IsEntryField(**it)) return *it;
  return nullptr;
}
}  // namespace

bool DialogKey(TWinControl& c, uint16_t key, TShiftState shift) {
  // Alt+F4 is the close box's key, also where no window manager takes it: the form is asked as
  // the close box and the main window's exit button ask it.
  if (key == VK_F4 && (shift & (ssAlt | ssCtrl | ssShift)) == ssAlt) {
    if (TForm* f = c.ParentForm()) {
      f->Close();
      return true;
    }
    return false;
  }
  if (shift & (ssCtrl | ssAlt)) return false;
  if (key != VK_RETURN && key != VK_ESCAPE) return false;
  TForm* f = c.ParentForm();
  if (!f) return false;
  if (key == VK_RETURN) {
    if (auto* b = dynamic_cast<TButton*>(&c)) {
      b->Click();
      return true;
    }
    if (OneLineField(c) && !(shift & ssShift)) {
      if (TWinControl* n = NextEntryField(*f, c)) {
        n->SetFocus();
        return true;
      }
      if (TButton* b = FindDialogButton(*f, true)) {
        b->Click();
        return true;
      }
      // No button confirms by Enter: round to the first field, never to a button.
      if (TWinControl* n = FirstEntryField(*f); n && n != &c) n->SetFocus();
      return true;
    }
  }
  if (TButton* b = FindDialogButton(*f, key == VK_RETURN)) {
    b->Click();
    return true;
  }
  // Esc closes a modal window that has no cancel button (message boxes, previews) as its close
  // box does: the form is asked first, so a window with changes still asks about them. Not from a
  // grid where lines are typed: Esc there belongs to its cells (the one being typed in is given
  // back), and a document's lines are left by their window's own buttons or its close box.
  const auto* griglia = dynamic_cast<const TStringGrid*>(&c);
  if (key == VK_ESCAPE && griglia && (griglia->Options & goEditing)) return false;
  if (key == VK_ESCAPE && f->Modal()) {
    f->Close();
    return true;
  }
  return false;
}

void TForm::DoHide() {
  if (UsesPlacementStore(*this) && FormPlacementHooks().OnClosed) Fire(FormPlacementHooks().OnClosed, *this);
  Visible = false;
  auto& v = Application->shown_;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  Fire(OnHide, this);
}

TModalResult TForm::ShowModal() {
  if (modal_ || Visible) throw std::logic_error("Impossibile rendere modale una finestra visibile");
  ModalResult = mrNone;
  modal_ = true;
  DoShow();
  TCloseAction action = caHide;
  do {
    try {
      UiBackend().RunModal(*this);
    } catch (...) {
      modal_ = false;
      DoHide();
      throw;
    }
    action = caHide;
    Fire(OnClose, this, action);
    // OnClose may keep the form open; headless nobody could close it again, so it closes.
    if (action == caNone && !UiBackend().IsHeadless()) {
      ModalResult = mrNone;
      closeAccepted_ = false;
    }
  } while (ModalResult == mrNone);
  DoHide();
  modal_ = false;
  return ModalResult;
}

void TForm::Show() {
  if (Visible) return;
  DoShow();
  // OnShow may have closed the form again (a start that ends at once): nothing to show then.
  if (Visible) UiBackend().ShowForm(*this);
}

void TForm::Hide() {
  if (!Visible) return;
  if (modal_) {
    if (ModalResult == mrNone) ModalResult = mrCancel;
    return;
  }
  DoHide();
  UiBackend().HideForm(*this);
}

bool TForm::CloseQuery() {
  bool can = true;
  Fire(OnCloseQuery, this, can);
  return can;
}

void TForm::Close() {
  if (!CloseQuery()) return;
  if (modal_) {
    closeAccepted_ = true;
    if (ModalResult == mrNone) ModalResult = mrCancel;
    return;
  }
  TCloseAction action = caHide;
  Fire(OnClose, this, action);
  if (action == caNone) return;
  Hide();
  if (Application->MainForm == this) Application->Terminate();
}

bool TForm::ModalEndAllowed() {
  if (ModalResult == mrNone) return false;
  if (closeAccepted_) return true;
  if (CloseQuery()) {
    closeAccepted_ = true;
    return true;
  }
  ModalResult = mrNone;
  return false;
}

static void CollectLabels(const TWinControl& w, std::string& out) {
  for (TControl* c : w.Controls()) {
    if (!c->Visible) continue;
    if (auto* l = dynamic_cast<TLabel*>(c); l && !l->Caption.empty()) {
      if (!out.empty()) out += " | ";
      out += l->Caption;
    }
    if (auto* wc = dynamic_cast<TWinControl*>(c)) CollectLabels(*wc, out);
  }
}

std::string TForm::RecordText() const {
  std::string s;
  CollectLabels(*this, s);
  return s;
}

// ---------------------------------------------------------------- TApplication, TScreen

namespace Forms {

// An object made at start and never destroyed. The application, the screen and the headless
// backend are told of every form's and control's end; windows kept in statics of other units may
// go at exit after this unit's statics (their order across units is not fixed), and must still
// find them whole.
template <class T>
union Perenne {
  T oggetto;
  Perenne() : oggetto() {}
  ~Perenne() {}
};

Perenne<TApplication> g_application;
Perenne<TScreen> g_screen;

}  // namespace Forms

TApplication* Application = &Forms::g_application.oggetto;
TScreen* Screen = &Forms::g_screen.oggetto;

void TApplication::HandleException(std::exception_ptr e) {
  std::string msg;
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    msg = ex.what();
  } catch (...) {
    msg = "Eccezione sconosciuta";
  }
  if (OnException) {
    try {
      OnException(msg);
      return;
    } catch (...) {
      // The error box itself failed: fall through to the plain report.
    }
  }
  std::fprintf(stderr, "%s\n", msg.c_str());
}

void TApplication::Run() {
  Terminated = false;
  if (MainForm) UiBackend().RunMainLoop(*MainForm);
}

void TApplication::ProcessMessages() { UiBackend().ProcessMessages(); }

void TApplication::ActivateHint(TControl* c) {
  if (c == HintControl) return;
  HintControl = c;
  Hint = c && c->ShowHint ? c->Hint : std::string();
  Fire(OnHint, this);
}

void TApplication::Terminate() {
  Terminated = true;
  UiBackend().QuitMainLoop();
}

void TScreen::SetCursor(TCursor c) {
  Cursor = c;
  UiBackend().CursorChanged();
}

TForm* TScreen::ActiveForm() const {
  auto& v = Application->ShownForms();
  return v.empty() ? nullptr : v.back();
}

// ---------------------------------------------------------------- modal driver

namespace ModalDriver {
namespace {
template <class F>
struct Entry {
  F fn;
  int times;
};
std::map<std::string, std::deque<Entry<FormScript>>> g_forms;
std::map<std::string, std::deque<Entry<DialogScript>>> g_dialogs;
std::vector<Record> g_records;

template <class F>
F Take(std::map<std::string, std::deque<Entry<F>>>& m, const std::string& cls) {
  auto it = m.find(cls);
  if (it == m.end() || it->second.empty()) return nullptr;
  Entry<F>& e = it->second.front();
  F fn = e.fn;
  if (e.times > 0 && --e.times == 0) it->second.pop_front();
  return fn;
}
}  // namespace

void Script(const std::string& formClass, FormScript fn, int times) { g_forms[formClass].push_back({std::move(fn), times}); }
void ScriptDialog(const std::string& dialogClass, DialogScript fn, int times) {
  g_dialogs[dialogClass].push_back({std::move(fn), times});
}
const std::vector<Record>& Shown() { return g_records; }
std::vector<Record> ShownOf(const std::string& formClass) {
  std::vector<Record> r;
  for (auto& x : g_records)
    if (x.FormClass == formClass) r.push_back(x);
  return r;
}
void Reset() {
  g_forms.clear();
  g_dialogs.clear();
  g_records.clear();
}
int PendingScripts() {
  int n = 0;
  for (auto& [k, v] : g_forms)
    for (auto& e : v) n += e.times > 0 ? 1 : 0;
  for (auto& [k, v] : g_dialogs)
    for (auto& e : v) n += e.times > 0 ? 1 : 0;
  return n;
}
FormScript TakeScript(const std::string& formClass) { return Take(g_forms, formClass); }
DialogScript TakeDialogScript(const std::string& dialogClass) { return Take(g_dialogs, dialogClass); }
void AddRecord(Record r) { g_records.push_back(std::move(r)); }
}  // namespace ModalDriver

// ---------------------------------------------------------------- headless backend

namespace {
class THeadlessBackend : public TUiBackend {
 public:
  bool IsHeadless() const override { return true; }

  void RunModal(TForm& f) override {
    ModalDriver::Record rec{f.ClassName(), f.Caption, f.RecordText(), false, mrNone};
    if (auto script = ModalDriver::TakeScript(f.ClassName())) {
      rec.Scripted = true;
      script(f);
    }
    // What the script left open is closed as by the close box; a refusal cannot wait here.
    if (!f.ModalEndAllowed()) f.Close();
    if (f.ModalResult == mrNone) f.ModalResult = mrCancel;
    rec.Result = f.ModalResult;
    ModalDriver::AddRecord(rec);
  }
  void ShowForm(TForm&) override {}
  void HideForm(TForm&) override {}
  void RunMainLoop(TForm& main) override { main.Show(); }
  bool ExecuteDialog(TCommonDialog& d) override {
    ModalDriver::Record rec{d.ClassName(), d.Title, "", false, mrCancel};
    bool ok = false;
    if (auto script = ModalDriver::TakeDialogScript(d.ClassName())) {
      rec.Scripted = true;
      ok = script(d);
    }
    rec.Result = ok ? mrOk : mrCancel;
    ModalDriver::AddRecord(rec);
    return ok;
  }
};

Forms::Perenne<THeadlessBackend> g_headless;
TUiBackend* g_backend = &g_headless.oggetto;
}  // namespace

TUiBackend& UiBackend() { return *g_backend; }
void SetUiBackend(TUiBackend* b) { g_backend = b ? b : &g_headless.oggetto; }
