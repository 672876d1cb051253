#pragma once
// The entry points through which the rest of the program inserts, changes, views or deletes
// master-data elements: each checks the user's right, chooses the elements, takes the record lock,
// sets the mode of the element entry window and shows it, one element after another.
//
// Record locks are named locks (BloccaFileArchivio, label "Anagrafica"): "RecArc" + the kind digit
// of the archive (clients 1, suppliers 2, items 3, the fourth and user archives 4) + a number.
// Insertion locks number 0, so one station at a time inserts into an archive; modify and delete
// lock the element's internal code; view takes no lock, nor does an element whose code is 0.
//
// The preset queue (values a caller puts into the next new element) is the archive layer's:
// AzzeraCampiPreimpostati, PreimpostaCampo, PreimpostaCampoIndice in archive/qoServAnag.h.
#include <cstdint>
#include <string>

#include "archive/qoglArch.h"
#include "common/qoServizi.h"

// Mode codes of the entry points.
enum : int {
  ModoElemInserisci = -1,
  ModoElemModifica = 0,
  ModoElemVisualizza = 1,
  ModoElemCancella = 2,
  ModoElemLotto = 3,  // modify the previous production batch of an item (ModificaElementi only)
};

// More chosen elements than this are deleted in bulk: the record file stays open with its
// exclusive lock for the whole pass, and no log line per element is written.
constexpr int SogliaCancellazioneMassa = 600;

// "RecArc" + kind digit + number.
std::string NomeBloccoElemento(const RecArchivio* archivio, int32_t numero);
// The help page of a mode (-1 to 2) and archive kind.
std::string PaginaGuidaElemento(int modo, Tarchivio tipo);

// Inserts a new element (several with "Inserisci in successione"). The main window passes
// (archive, false, true, false, false); silent insertion saves at once without showing the window.
// Afterwards the new element is the last of the archive's list.
void InserisciElemento(RecArchivio* archivio, bool applicaPreimpostati, bool consentiSuccessione, bool usaTestoPreparato,
                       bool silenzioso);
// Chooses elements with the search window and opens them one by one (mode 0 to 3).
void ModificaElementi(RecArchivio* archivio, int modo);
// Opens one given element (mode 0 to 2); true when the user confirmed (saved, Ok or deleted).
// False at once for a missing element or a refused right.
bool ApriElemento(RecArchivio* archivio, ELEM* elem, int modo, bool mostraEC);

// The window's mode: exactly one of its four flags, and its entry row and value reset.
void ImpostaModoFinestra(int modo);
// The pages, the help page of the mode, "cancella tutti" unchecked, the mode.
void ImpostaModoElementi(int modo);
// Opens the window's current element; modify and delete take the element's record lock first.
// False when the lock was refused and nothing opened.
bool ApriElementoBloccato(int modo, bool mostraEC);
void ApriFinestraElemento(bool mostraEC);

// The element's account statement, read-only, for the window's "E/C" button and "Estratto Conto"
// item (F11). Registered by the statement window; unset, they answer that the function is not
// available.
extern Servizio<void(RecArchivio* archivio, ELEM* elem)> MostraEstrattoContoElemento;
