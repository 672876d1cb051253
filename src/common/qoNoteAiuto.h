#pragma once
// The help-note panel of the settings windows (system settings, company data, document and
// archive parameters, list prices): a read-only rich edit at the window's edge shows the note of
// the control in use. Every control carries the number of its note in its Tag; pointing at a
// control, entering it or showing a page loads that note (CaricaNotaAiuto: "Help/" + the window's
// name + two-digit number + ".rtf"; the same note is not loaded twice in a row). Controls named
// for it get as hint the first line of their note followed by " §" and the number, and while
// such a window exists the application's hint loads the note whose number follows the "§". The
// panel's check box shows or hides the panel and is kept in a preference of the caller; a double
// click on the note opens it enlarged (MostraNotaAiuto).
#include <initializer_list>
#include <string>

#include "platform/ui/Classes.h"

class TCheckBox;
class TControl;
class TForm;
class TRichEdit;
class TWinControl;

class TNoteAiuto {
 public:
  TNoteAiuto() = default;
  TNoteAiuto(const TNoteAiuto&) = delete;
  TNoteAiuto& operator=(const TNoteAiuto&) = delete;
  // Gives the application's hint back to whoever had it.
  ~TNoteAiuto();

  // Ties the panel to its window: nomeNote names the notes' files, pannello is what the box shows
  // or hides (the note editor or a panel holding it), mostra the kept preference. The panel gets
  // its look here (a lowered panel, the note read-only on the hint colour filling it, the box
  // "Note di aiuto"), so a window's table gives only their places. Every windowed
  // control of the form with a Tag and no OnEnter of its own loads its note when entered; the
  // application's hint is taken over.
  void Collega(TForm& finestra, const std::string& nomeNote, TRichEdit& nota, TControl& pannello, TCheckBox& casella,
               bool& mostra);
  // Hints "first line of the note §number" for the controls given (their Tag is the number).
  void ImpostaSuggerimenti(std::initializer_list<TControl*> controlli);
  // Loads note n (nothing when it is the one shown, or n < 1).
  void CaricaNota(int n);
  // The note of a control: its own Tag or, when 0, the nearest parent's on the window; 0 none.
  int NotaDi(const TControl* c) const;
  // The number after the "§" of a hint; 0 when none.
  static int NumeroDaSuggerimento(const std::string& hint);
  // The first line of note n; empty when there is no note.
  std::string PrimaRigaNota(int n) const;
  std::string PercorsoNota(int n) const;

 private:
  void Suggerimento(TObject*);
  void CasellaClick(TObject*);
  void NotaDblClick(TObject*);
  TForm* finestra_ = nullptr;
  TRichEdit* nota_ = nullptr;
  TControl* pannello_ = nullptr;
  TCheckBox* casella_ = nullptr;
  bool* mostra_ = nullptr;
  std::string nome_;
  TNotifyEvent vecchioOnHint_;
  bool collegato_ = false;
};
