#pragma once
// The statement batch: over the clients or suppliers chosen in a search, the statements are
// printed as text pages, shown one after the other, summarised in one table, cleared of movements
// or turned into PDF files, each narrowed and filtered first (qoEstConSel.h). The same unit writes
// the statement figures ("Dati E/C") into the master records of the chosen elements.
//
// Deleting takes each statement under its record lock "RecEsC" + kind digit + internal code, as
// the statement window does: a statement another station has open is skipped, the others go on,
// and the skipped ones are listed at the end. Each statement is written back by SalvaEC, whose
// last write switches from the old chain to the new one, so a stop or a full disk half-way leaves
// every statement either as it was or as the deletion left it.
//
// Saved configurations (extension "~09", in the program folder): one value a line, booleans as 1
// or 0 and dates as whole days from 30 December 1899: "Tutti" of the series, the redistribution,
// "riporta saldo precedente", open items, several statements a page, the series ticks as one line
// of "S"/"N", the from and to dates, the texts of the four edits (lower balance, higher balance,
// description, allowance), the three date buttons "intero", "alla data odierna", "da data", the
// balance condition, the side, the operations mode, "fino alla data" and its date; then 60 empty
// lines and the marker line.
#include <string>
#include <vector>

#include "archive/qoglArch.h"
#include "receivables/qoEstConSel.h"

class TFormStEstC;

constexpr const char* kEstensioneConfigEC = "~09";

enum { opStampaEC = 0, opVisualizzaEC = 1, opRiepilogoEC = 2, opCancellaEC = 3, opPdfEC = 4 };

// What lives for the program run, and the outcome of the last batch.
struct RecStatoStEstC {
  bool DateIniziate = false;
  double Data1 = 0, Data2 = 0, Data3 = 0;  // the three date pickers
  int Modo = 0;                            // the operations mode item
  // The last batch.
  int Emessi = 0;                       // statements output
  int Cancellati = 0;                   // movements removed and written
  std::vector<std::string> Saltati;     // elements passed over (in use elsewhere, unreadable, not saved)
};
extern RecStatoStEstC StatoStEstC;

void ApriStampaEstrattoConto(int operazione, RecArchivio* archivio);
void ElaboraEstrattiConto(TFormStEstC& f);
void PreparaStampaEC(TFormStEstC& f);
void ListaBollettariEC(TFormStEstC& f);
void VisibilitaStampaEC(TFormStEstC& f);
void VisibilitaSaldoStampaEC(TFormStEstC& f, bool aggiusta);
// The amounts of the three edits into the preferences, the tolerance, the check boxes; false when
// a number was bad (reported; it counts as zero).
bool LeggiOpzioniStampaEC(TFormStEstC& f);
// The window's choices as the selection reads them.
RecSceltaEC LeggiSceltaEC(const TFormStEstC& f);
double TolleranzaSaldoEC();

bool SalvaConfigurazioneEC(const TFormStEstC& f, const std::string& file);
bool CaricaConfigurazioneEC(TFormStEstC& f, const std::string& file);

void AggiornaDatiEC(RecArchivio* archivio);
bool ControllaCampoDatiEC(const RecArchivio* archivio);
