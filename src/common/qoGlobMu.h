#pragma once
// Locks between workstations that share one data folder. In single-user use nothing here touches
// a file, except CreaRecMultiUt.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/os/FileJournal.h"

//
// Lock file "InfoMu.dat" in CartellaServer: 411 little-endian 32-bit records; record 0 a header,
// records 1 to 410 slots. A slot guarding a file family holds 0 (free), 1 (read lock) or 10000
// (write lock); a slot this version takes holds a value of the run that took it instead, 2 to
// 9999 for reading and above 10000 for writing, so every station reads it as before. A slot is
// taken only when free. Each read-test-write runs under an fcntl lock of the
// file, so that two stations never take one slot together.

std::string PercorsoInfoMu();
std::string PercorsoFileBloccati();  // "MultiNf.Dat" in CartellaArchivi

// Takes the slot for reading (lettura) or writing. CAREFUL: the result is true when the lock was
// NOT taken ("still locked by someone else"); false when it is held (and always in single-user
// use). A caller that gets true abandons its operation and does not release.
// Workstation 1 may go on with a busy slot ("Sbloccare l'Archivio"): the result is then false but
// the slot is not written; the station remembers the override, and the matching release leaves
// the slot's value alone (it belongs to its holder), posting only the change notices of a write.
// Inside a posting the slot gets this run's own value, recorded in the posting's journal before it
// is written (and taken off after its release, which frees it only while it holds that value), so
// that the undo of the posting frees it should the process die (RilasciaSlotDiFermo). A busy slot
// (outside a posting) first has the dead postings of this computer undone (RecuperaRegistrazioniMorte).
// Outside a posting too the slot gets this run's own value, which the run's file in "MultiNf.Corse"
// names: a slot found busy is first freed of the values of runs that died (killed, or switched off,
// at any station, holding it in a window or in the instant between a posting's commit and its
// release), and so is every slot at any station's start (RilasciaBlocchiDiCorseMorte).
bool BloccaArchivio(int slot, bool lettura);
// What the postings' unit (which uses this one) tells the locks: whether this process is inside a
// posting, and the undo of the dead postings of this computer (true when it undid one). Set once
// when that unit is loaded; unset, there is no posting to know of.
struct RecRegistrazioniPerBlocchi {
  bool (*InCorso)() = nullptr;
  bool (*RecuperaMorte)() = nullptr;
  // The holders and slot values the headers of the pending (not running) postings' journals name:
  // the locks of a run that died inside its posting wait for that posting's undo, which puts its
  // files back before anyone reads them, and hands the locks back itself.
  void (*BlocchiInSospeso)(std::vector<std::string>& titolari, std::vector<int32_t>& valori) = nullptr;
};
RecRegistrazioniPerBlocchi& RegistrazioniPerBlocchi();
// Releases the slot; notifica posts change notices to the other stations when a write lock is
// released, azzeraAvviso clears this station's own notice of the slot. True when the lock file
// could not be reached.
bool SbloccaArchivio(int slot, bool notifica, bool azzeraAvviso);
// Keeps a slot this station holds for writing until the open posting ends: a posting's changes
// reach the files only at its commit, so another station writing the same files in between would
// build on files without them, and the commit would write over what it saved. While kept, taking
// the slot again succeeds and releasing it does nothing (the release's notices are sent at the
// end). Called only inside a posting (TRegistrazione), whose end releases it; in single-user use
// it does nothing.
void TieniArchivioFinoAFineRegistrazione(int slot);
// Takes the slot for writing and keeps it until the open posting ends (as BloccaArchivio, then
// TieniArchivioFinoAFineRegistrazione), storing this run's own write value (10000 or more, as every
// station reads a write lock), which the posting's journal records: the undo of a posting whose
// process died frees the slot while it still holds that value (RilasciaSlotDiFermo). A slot
// workstation 1 goes on with by override is kept but not recorded. The result as BloccaArchivio.
bool BloccaArchivioFinoAFineRegistrazione(int slot);
// Releases the slots kept for the posting; its end (commit or undo) calls it.
void LasciaArchiviTenuti();
// Forgets the overrides of workstation 1 and the slots kept (AzzeraStatoProgramma calls it).
void AzzeraSlotForzati();
// True once after another station posted a change notice for the slot (the notice is cleared).
bool ControllaModificaArchivio(int slot);
// The session check, at most every 300 seconds: true when another running copy holds this
// station's number. The caller passes NuovaSessioneOk.
bool ControllaSessioneUtente(bool& nuovaSessione);
// The worker: op 0 take, 1 release, 2 test-and-clear notice, 3 session check. The result is true
// for "not done" (as BloccaArchivio).
bool GestFileMultiUt(int slot, int operazione, bool valore, bool& flag);
// Debug line "@05 ContrMaxRecMultiUt" for a slot beyond the file; true when it is.
bool ContrMaxRecMultiUt(int slot);
void UtentiCollegati(bool azzera, std::string& lista);
std::string LeggiUtentiCollegati();
void ScollegaUtente();
void AvvisaUtentiCollegati();
bool CreaRecMultiUt();
// Station 1's start in network use: the lock file and the named-lock list keep the locks a run of
// this version accounts for (a live run: its file names the slot's value, or the holder of the
// name; a run that died inside a posting still pending, whose undo hands them back) and lose every
// other (the plain values of any station, values and holders no run's file names, every name once
// the list was changed by anything but this program). Session slots are cleared, change notices
// kept. A lock file missing, short or that cannot be read is made anew (CreaRecMultiUt). False when
// the lock file could not be made or written: the start stops.
bool RinnovaBlocchiPrimaPostazione();
void ControllaDataInfoMu();
bool PrimoAvvioDelGiorno();
bool ControllaSoloServer();
void ChiediUscitaRete();

// Named locks in "MultiNf.Dat": one name a line, the file-name part upper-cased.
// True when the name is now locked by this station (always in single-user use).
bool BloccaFileArchivio(const std::string& nome, const std::string& etichetta);
void SbloccaFileArchivio(const std::string& nome);
// True when this run holds the named lock now (taken and not yet released; never in single-user
// use): a routine its caller already guards goes on without taking it again.
bool FileBloccatoQui(const std::string& nome);
// Forgets the named locks this run holds (AzzeraStatoProgramma calls it).
void AzzeraNomiPresi();
// A posting about to write a master-data record (stock, balances) whose named lock is `nome`. An
// earlier version's item or client window writes back the whole record it read, undoing what was
// posted meanwhile: a name held by a holder this version did not record (the holders' file names
// no run for it, or the list was changed by anything but this program) is waited for as a busy
// record, and from then on in this run such postings list the record's name for their length
// (released as the posting ends), so that no such window opens on it in between. A name this run
// holds, or one this version recorded, is passed over. `slot` is the lock-file slot the posting
// holds on the record's archive: let go while it waits (the holder's save needs it) and taken
// again after; primaDiAttendere runs just before. atteso: it waited (the record may have been
// saved meanwhile). False after "No", or a list that could not be reached: the posting must not
// write the record.
bool AttendiNomeAltraVersione(const std::string& nome, const std::string& etichetta, int slot,
                              const std::function<void()>& primaDiAttendere, bool& atteso);
void AzzeraFileBloccati();
// The names of the list that the run titolare (the token a posting's journal recorded) held when
// it died: each released (liberati) when it is still that run's own for sure (the list as this
// program left it, the name not taken again since), else left listed (rimasti). Names no longer
// listed are in neither.
void RilasciaBlocchiDiFermo(const std::string& titolare, const std::vector<std::string>& nomi,
                            std::vector<std::string>& liberati, std::vector<std::string>& rimasti);
// Takes off the list the names of runs that died (killed, or switched off, at any station), and frees
// the slots of "InfoMu.dat" that hold their values: each run holds a lock on a file of its own
// beside the list while it lives, which names its slot values. A name whose run cannot be told (of
// an earlier version, or the list changed by one since) stays, and so does a slot holding the plain
// value of any station. Every start calls it; a station that finds a name or a slot busy does the
// same first.
void RilasciaBlocchiDiCorseMorte();
// Hands back the slots a posting's journal records for its run (TUndo::Slots) after it died:
// each freed (liberati) while it still holds the value that run wrote, else left alone (cleared
// since, and free or another station's now). Those the lock file could not be read or written
// for stay held (rimasti). Both by their names (NomeSlotArchivio).
void RilasciaSlotDiFermo(const std::vector<TJournalSlot>& slot, std::vector<std::string>& liberati,
                         std::vector<std::string>& rimasti);
// What a slot guards, for the user: "Fatture (bollettario A)", "Clienti"...
std::string NomeSlotArchivio(int slot);
// True when the name was free and is now listed; aperto tells whether the list could be read.
bool PrendiFileBloccato(bool& aperto, const std::string& nome);
void AggiungiFileBloccato(const std::string& nome);
