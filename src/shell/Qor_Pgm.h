#pragma once
// The main window's life: creation, first showing, activations, the timed backup and the close
// (the window's class is in Qor_PgmForm.h), the single-copy guard and the duplicate-station check.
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
