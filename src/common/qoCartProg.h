#pragma once
// The program folder: where it is, how a name joins it, and the separator turned to "/". Below
// the message box and the error log, which keep their files here; the other folder routines,
// that may warn, are in qolibPath.h.
#include <string>

// The program folder (ending with "/") and the current folder found at start-up.
struct RecCartelleProgramma {
  std::string CartellaProgramma;  // the program folder, ending with "/"
  std::string CartellaIniziale;   // the current folder found at start-up
};
extern RecCartelleProgramma CartelleProgramma;
// Start-up: remembers the current folder in CartellaIniziale, makes folder (with a trailing
// "/") the program folder and the current folder.
void ImpostaCartellaProgramma(const std::string& cartella);
// Back to the state before start-up (tests).
void AzzeraCartelleProgramma();
// Makes the program folder the current folder (nothing when none is set).
void CambiaCartellaProgramma();

// "\" becomes "/".
std::string NormalizzaSeparatoriPercorso(const std::string& percorso);
// The folder with one "/" at its end.
std::string ConBarraFinale(const std::string& cartella);
// A name (which may carry sub-folders stored with "\") inside the program folder; the name
// alone while no program folder is set.
std::string PercorsoProgramma(const std::string& nome);
