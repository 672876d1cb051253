#pragma once
// The frame of the program's dialogs: what every dialog has around its own controls. A form holds
// one TCorniceDialogo and ties it, before laying out its table, to its button bar (the panel along
// the bottom with the gradient behind) and to the bar's standard buttons:
//   - on each show the window takes the window colours (background, gradient, bar), then runs the
//     window's own show handler, kept in OnShow;
//   - "OK" ends the window with mrOk (Enter clicks it), "Annulla" with mrCancel (Esc clicks it),
//     "?" opens the help page PaginaGuida (the help's index when empty); a handler the window's
//     table gives replaces the default one;
//   - the window's place between runs, when Collega asks (PostoCornice): read from the ".pos" file
//     of the window's Name on each show, before the window's own show handler, and saved there on
//     hiding when the window moved or changed size. Without it, the form layer keeps the place of a
//     named resizable window.
// The settings windows' help-note panel is TNoteAiuto: its Collega gives the panel its look.
// Example: src/printing/qoScAllineam.cpp.
#include <string>

#include "platform/gfx/GfxTypes.h"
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

// How the frame keeps the window's place (in the file of the window's Name).
enum class PostoCornice {
  Nessuno,     // not by the frame
  Conservato,  // size and place as stored, when stored
  NonMinore,   // as stored, never smaller than the designed size
  SoloPosto,   // the designed size at the stored place, kept on the screen
  Centrato,    // as stored; with nothing stored, the designed size (within the screen) centred on
               // the default place
};

class TCorniceDialogo {
 public:

  TCorniceDialogo() = default;
  TCorniceDialogo(const TCorniceDialogo&) = delete;
  TCorniceDialogo& operator=(const TCorniceDialogo&) = delete;

  // Lays the bar along the bottom with the gradient filling it, gives the buttons their kinds
  // and default handlers, and takes the form's OnShow and OnHide.
  void Collega(TForm& finestra, TPanel& barra, TGradient& sfondo, BottoniCornice bottoni = {},
               PostoCornice posto = PostoCornice::Nessuno);
  // A window with no button bar: its kept place, and the window colours unless colori is false.
  void Collega(TForm& finestra, PostoCornice posto, bool colori = true);

  TNotifyEvent OnShow;      // the window's own show handler, after the colours and the place
  TNotifyEvent OnHide;      // the window's own hide handler, after the place is saved
  std::string PaginaGuida;  // what "?" opens

 private:
  void Prendi(TForm& finestra, PostoCornice posto, bool colori);
  void LeggiPosto();
  void SalvaPosto() const;

  TForm* finestra_ = nullptr;
  TPanel* barra_ = nullptr;
  TGradient* sfondo_ = nullptr;
  PostoCornice posto_ = PostoCornice::Nessuno;
  TRect apertura_;  // the place given at showing: the window is saved only when it moved from it
};
