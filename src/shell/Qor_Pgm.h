#pragma once
// The main window's life: creation, first showing, activations, the timed backup and the close
// (the window's class is in Qor_PgmForm.h), the single-copy guard and the duplicate-station check.
#include "common/qoServizi.h"
#include <string>

// The guard's lock file in the program folder: one running copy per program folder.
std::string PercorsoCopiaUnica();
// Takes the guard for the whole run; false when another copy of this program folder holds it.
// A guard that cannot tell (no lock file can be made) lets the start go on.
bool PrendiCopiaUnica();
// Gives the guard back (tests).
void RilasciaCopiaUnica();

// The branding follows the program file's name: "TARVO" in it (any case) gives the sibling
// branding with its colours; otherwise the own one.
void ImpostaMarchio(const std::string& fileProgramma);

// Multi-user use: another running copy took this station's number. The user is asked to change
// it; when the clash stays, the main window closes.
void ControllaPostazioneDuplicata();

// The "&Dati Sistema" command arms the timed backup again: on SalvaAdOra alone, whatever the time.
void RiarmaSalvataggioOrario();

// What the main window shows follows the stored settings, read where they are kept and never
// copied: the icon pages and the side bar (preferences, below), the kept choices of buttons
// (UltPgm.IconeMenu1 to IconeMenu3: pages, side bar, transfer items), the production commands,
// the price tables by quantity (system settings) and the statement-registration button (the
// registration window's preference). The icon pages are preferences line 461; the side bar is
// line 448, kept inverted (the line's value on hides the bar).
bool MenuOrizzontale();
bool MenuVerticale();
void ImpostaMenuOrizzontale(bool mostra);
void ImpostaMenuVerticale(bool mostra);

// Routines of later units the main window calls.
#include <functional>
struct RecServiziPrincipale {
  Servizio<void(const std::string& file, const std::string& caption)> MostraTestoRtf{"MostraTestoRtf"};
};
extern RecServiziPrincipale ServiziPrincipale;

// A side-bar heading of an archive: the long caption in capitals, spaced out up to 14 characters.
std::string TitoloBarraArchivio(const std::string& lungo);

// Fills the start-up's hooks with this program's windows and refreshes.
void RegistraServiziAvvio();
