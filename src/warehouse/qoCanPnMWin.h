#pragma once
// The journal delete and rewrite window (TFormCanPnM, qoCanPnMForm.h): created at start and kept
// for the whole run. In delete mode it deletes the whole file of a year, the warehouse journal or
// the current-quantity file; in rewrite mode it rewrites the current-quantity file and then the
// journal of the year with its options (RiscriviFilePnotaMag, qoCanPnM.h).
#include <cstdint>

#include "platform/os/Clock.h"

class TFormCanPnM;

// Kept for the whole run: mode and file of the last opening, the year and the two dates.
struct RecStatoCanPnM {
  bool Riscrittura = true;
  bool Quantita = false;
  bool Iniziato = false;  // first use done: year, dates and the kind list set
  int Anno = 0;
  TDateTime Data1 = 0, Data2 = 0;
  int64_t Eliminate = 0;  // registrations deleted by the last rewrite from the window
  bool Trovato = false;
};
extern RecStatoCanPnM StatoCanPnM;

TFormCanPnM& FinestraCanPnM();
void CreaFinestraCanPnM();
void LiberaFinestraCanPnM();

// modo 1 rewrite, 0 delete; file 1 current-quantity file, 0 journal.
void ApriCancellaPnotaMag(int modo, int file);
void InizializzaCanPnM();
void ImpostaFinestraCanPnM();
void DescriviCanPnM();
// Sets the year and clears the conditions, the code replacement, the analysis data and lire.
void AzzeraOpzioniCanPnM(int anno);
// After "Confermi la cancellazione ...": the year's file goes ("Cancellazione effettuata").
bool CancellaFilePnotaMag();
// Both files of the year with the window's options, the progress bar shown; "Riscrittura
// terminata" with the count of deleted registrations when there are any.
bool EseguiRiscritturaPnotaMag();
// Compacts a year's journal: rewrite mode, AzzeraOpzioniCanPnM, then the rewrite of the journal.
bool RiscriviPnotaMagAnno(int anno);
