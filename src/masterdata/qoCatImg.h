#pragma once
// The window "Visualizza Foto": a picture shown at its own size or fitted to the window, toggled by
// "Ingrandisci/Riduci"; a click closes it. The fit mode lasts for the run.
#include <string>

// The photo window on a file, for a user who may at least read the master data.
void MostraFoto(const std::string& nomeFile);
// The item of that exact code becomes the items archive's PElemtr (none when unknown) and, when
// found, its photo is shown. True when the item was found.
bool MostraFotoArticolo(const std::string& codice);

struct StatoFotoVisualizzata {
  std::string NomeFile;     // the file the window shows
  bool AdattataOk = false;  // fitted to the window (else at the picture's own size)
};
extern StatoFotoVisualizzata FotoVisualizzata;
void AzzeraStatoCatImg();
