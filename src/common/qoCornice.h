#pragma once
// The frame of the program's dialogs: what every dialog has around its own controls. A form holds
// one TCorniceDialogo and ties it, before laying out its table, to its button bar (the panel along
// the bottom with the gradient behind) and to the bar's standard buttons:
//   - on each show the window takes the window colours (background, gradient, bar), then runs the
//     window's own show handler, kept in OnShow;
//   - "OK" ends the window with mrOk (Enter clicks it), "Annulla" with mrCancel (Esc clicks it),
//     "?" opens the help page PaginaGuida (the help's index when empty); a handler the window's
//     table gives replaces the default one;
//   - the window's place is kept between runs by the form layer for every named resizable window:
//     the frame adds nothing there.
// The settings windows' help-note panel is TNoteAiuto: its Collega gives the panel its look.
// Example: src/printing/qoScAllineam.cpp.
#include <string>

#include "platform/ui/Classes.h"

class TButton;
class TForm;
class TGradient;
class TPanel;

// The standard buttons of a bar (any may be missing).
struct BottoniCornice {
  TButton* Ok = nullptr;
  TButton* Annulla = nullptr;
  TButton* Aiuto = nullptr;
  // The buttons take the kinds (and so the pictures) of their roles; false for the windows whose
  // buttons are plain text ("Chiudi" with no picture): a kind then comes from the table.
  bool Simboli = true;
};

class TCorniceDialogo {
 public:

  TCorniceDialogo() = default;
  TCorniceDialogo(const TCorniceDialogo&) = delete;
  TCorniceDialogo& operator=(const TCorniceDialogo&) = delete;

  // Lays the bar along the bottom with the gradient filling it, gives the buttons their kinds
  // and default handlers, and takes the form's OnShow.
  void Collega(TForm& finestra, TPanel& barra, TGradient& sfondo, BottoniCornice bottoni = {});

  TNotifyEvent OnShow;      // the window's own show handler, after the colours
  std::string PaginaGuida;  // what "?" opens

 private:
  TForm* finestra_ = nullptr;
  TPanel* barra_ = nullptr;
  TGradient* sfondo_ = nullptr;
};
