#pragma once
// Import of document lines from a text file: the three settings of the import (file, ask for it
// every time, layout of the file), the window that changes them, and the choice of the file.
// The reading itself is ImportaRigheDaTesto (archive/qoglRigOp.h), called with the layout kept
// here. The settings live with the preferences (UltDocumenti.ImpDatVal1 to 3) and reach the disk
// when they are saved.
#include <cstdint>
#include <string>

class TOpenDialog;

// Layouts 0 to 4 (the file's fields per line).
constexpr int kNumeroLayoutImportazione = 5;

// The layout kept, within 0 to 4.
int LeggiLayoutImportazione();

// The settings window; OK stores its three controls, "Annulla" leaves them.
void ApriParametriImportazione();

// The file to import: asked through the caller's dialog when ask-every-time is on or no file is
// set, else the stored one. 1 (after a beep) when a name was obtained, 0 with an empty name.
uint8_t ScegliFileImportazione(std::string& nomeFile, TOpenDialog& dialogo);
