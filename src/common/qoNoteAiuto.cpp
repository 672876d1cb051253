/*
 * Turns the control in use into a note number and loads that note into the panel. Collega must
 * come first: it stores pointers to the window, its controls and the caller's preference, none of
 * them owned, so they must stay alive while the handlers can run. Entering a control or a change
 * of the application's hint then leads through NotaDi or NumeroDaSuggerimento to CaricaNota.
 */
#include "common/qoNoteAiuto.h"

#include <exception>

#include "common/qoCartProg.h"
#include "common/qoUtilGr.h"
#include "common/qoVisMan.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace {

// Every windowed control under w, depth first.
template <class F>
void PerOgniControllo(TWinControl& w, F&& f) {
  // The callback gets every child, windowed or not, so it must do its own filtering.
  for (TControl* c : w.Controls()) {
    f(*c);
    if (auto* wc = dynamic_cast<TWinControl*>(c)) PerOgniControllo(*wc, f);
  }
}

}  // namespace

// Each object puts back the handler it found, so several of them must be destroyed in the reverse
// order of their Collega calls.
TNoteAiuto::~TNoteAiuto() {
  if (collegato_ && Application) Application->OnHint = vecchioOnHint_;
}

void TNoteAiuto::Collega(TForm& finestra, const std::string& nomeNote, TRichEdit& nota, TControl& pannello,
                         TCheckBox& casella, bool& mostra) {
  finestra_ = &finestra;
  nome_ = nomeNote;
  nota_ = &nota;
  pannello_ = &pannello;
  casella_ = &casella;
  mostra_ = &mostra;
  if (auto* p = dynamic_cast<TPanel*>(&pannello)) p->BevelOuter = bvLowered;
  if (&pannello != &nota) nota.Align = alClient;
  nota.ReadOnly = true;
  nota.Color = clInfoBk;
  casella.Caption = "Note di aiuto";
  nota.OnDblClick = Evento(this, &TNoteAiuto::NotaDblClick);
  // The handler is detached while the box takes the stored preference, so that setting it cannot
  // run CasellaClick as if the user had clicked.
  casella.OnClick = nullptr;
  casella.Checked = mostra;
  casella.OnClick = Evento(this, &TNoteAiuto::CasellaClick);
  pannello.Visible = mostra;
  PerOgniControllo(finestra, [this](TControl& c) {
    auto* wc = dynamic_cast<TWinControl*>(&c);
    if (!wc || c.Tag <= 0 || wc->OnEnter) return;
    wc->OnEnter = [this, wc](TObject*) { CaricaNota(NotaDi(wc)); };
  });
  // The window shows a note of its own from the start.
  NotaAiuto.PaginaNotaAiuto = -1;
  // Only the first call takes the hint over; a second would save this object's own handler as the
  // old one, and Suggerimento would call itself without end.
  if (!collegato_ && Application) {
    vecchioOnHint_ = Application->OnHint;
    Application->OnHint = Evento(this, &TNoteAiuto::Suggerimento);
    collegato_ = true;
  }
}

std::string TNoteAiuto::PercorsoNota(int n) const {
  // Numbers below 10 get a leading zero: 7 gives "07", 12 stays "12".
  return PercorsoProgramma("Help/" + nome_ + (n >= 0 && n < 10 ? "0" : "") + std::to_string(n) + ".rtf");
}

std::string TNoteAiuto::PrimaRigaNota(int n) const {
  const std::string percorso = PercorsoNota(n);
  if (n < 1 || !FileExists(percorso)) return {};
  TRichEdit e;
  try {
    e.LoadFromFile(percorso);
  } catch (const std::exception&) {
    return {};
  }
  for (int i = 0; i < e.Lines.Count(); ++i)
    if (!e.Lines[i].empty()) return e.Lines[i];
  return {};
}

void TNoteAiuto::ImpostaSuggerimenti(std::initializer_list<TControl*> controlli) {
  for (TControl* c : controlli) {
    const int n = static_cast<int>(c->Tag);
    if (n < 1) continue;
    c->Hint = PrimaRigaNota(n) + " §" + std::to_string(n);
    c->ShowHint = true;
  }
}

int TNoteAiuto::NumeroDaSuggerimento(const std::string& hint) {
  // The last "§" is searched, so one inside the note's own first line does no harm: "Art. §3 §12"
  // gives 12.
  const size_t p = hint.rfind("§");
  if (p == std::string::npos) return 0;
  int n = 0;
  for (size_t i = p + std::string("§").size(); i < hint.size() && hint[i] >= '0' && hint[i] <= '9'; ++i)
    n = n * 10 + (hint[i] - '0');
  return n;
}

int TNoteAiuto::NotaDi(const TControl* c) const {
  // Climbs from the control to its parents and stops before the window, whose own Tag is not used:
  // an untagged edit on a panel with Tag 5 gives 5.
  for (; c && c != finestra_; c = c->Parent())
    if (c->Tag > 0) return static_cast<int>(c->Tag);
  return 0;
}

void TNoteAiuto::CaricaNota(int n) {
  if (!nota_ || n < 1) return;
  CaricaNotaAiuto(*nota_, casella_->Checked, nome_, n);
}

void TNoteAiuto::Suggerimento(TObject* sender) {
  // The earlier handler runs first, so whatever it did with hints goes on working.
  if (vecchioOnHint_) vecchioOnHint_(sender);
  if (!finestra_ || !Application) return;
  int n = NumeroDaSuggerimento(Application->Hint);
  // A control of this window without a numbered hint: its Tag.
  const TControl* c = Application->HintControl;
  if (n == 0 && c && c->ParentForm() == finestra_) n = NotaDi(c);
  CaricaNota(n);
}

void TNoteAiuto::CasellaClick(TObject*) {
  *mostra_ = casella_->Checked;
  pannello_->Visible = *mostra_;
  pannello_->Changed();
  if (finestra_) finestra_->Realign();
  // Shown again, the panel loads the next note afresh.
  NotaAiuto.PaginaNotaAiuto = -1;
}

void TNoteAiuto::NotaDblClick(TObject*) { MostraNotaAiuto(); }
