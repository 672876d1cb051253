#pragma once
// Postings: the one road by which a change that writes more than one file (a card and its month's
// balances, a movement and its counter entry, a collection with its cash journal and statement,
// a transfer's invoice and the marks on its sources, stock and flags of a printed delivery note,
// production loads and unloads) stays whole.
//
//   {
//     TRegistrazione reg("Incasso del documento N. 5");
//     if (!reg.Attiva()) return;           // told why; nothing written
//     ... reread what must still be posted, under the lock; post it ...
//     reg.Conferma();                      // all of it stays, or all of it is undone and told
//   }                                      // left without Conferma: undone
//
// While one lives, the files the program changes (through platform/os QorFile) change only in
// this process's memory; Conferma writes and forces a journal of how they were, then changes and
// forces them, and returns once the journal's removal is on the disk (FileJournal.h). So a posting
// cut by a kill, a full disk or a power cut is whole or absent: undone at once when the process
// lives, else by the next start or the next posting of any station, and the user is told what was
// undone, by its description; a posting that returned is never undone. A posting started inside another joins it: only the
// outermost commits, and an inner one left unconfirmed makes the whole fail.
//
// Stations: postings of all stations on one data folder run one at a time, under an OS lock of
// "Registrazioni.lck" in CartellaServer; the journals live in its folder "RegInCorso". So the
// check that something is still to be posted, made inside the posting, sees what any other
// station posted, and an undo never takes back another station's work. Files shared outside
// postings (counters, lock lists, logs) change under a TJournalPause and are never undone.
#include <string>

class TRegistrazione {
 public:
  explicit TRegistrazione(const std::string& descrizione);
  ~TRegistrazione();
  TRegistrazione(const TRegistrazione&) = delete;
  TRegistrazione& operator=(const TRegistrazione&) = delete;

  // False when the posting could not start (the lock was not had in time, the journal could not be
  // made): the user has been told and the caller writes nothing.
  bool Attiva() const { return attiva_; }
  // True: everything written stays. False: a write failed (full disk) and everything written
  // since the start was undone, and the user told so.
  bool Conferma();
  // Undoes everything written since the start (told only when something had been written).
  void Annulla();

 private:
  void Chiudi(bool conferma);
  std::string descrizione_;
  bool attiva_ = false;
  bool esterna_ = false;  // the outermost, which owns the journal and the lock
  int inizio_ = 0;        // records of the journal when this one started
  bool chiusa_ = false;
  bool confermata_ = false;  // the outermost's commit reached the disk
};

// A part of the open posting kept or dropped alone (a savepoint): dropped, what it wrote is
// forgotten and what the posting wrote before it stays for the commit. A run that commits several
// independent groups in one posting (fewer forced writes) drops a group that failed and keeps the
// others, each group whole or absent.
//
//   TRegistrazione reg("...");
//   for (each group) {
//     TParteRegistrazione parte;
//     if (!parte.Attiva()) ...;
//     ... the group's writes ...; ok ? parte.Tieni() : parte.Scarta();
//   }
//   reg.Conferma();   // every group kept, or none
class TParteRegistrazione {
 public:
  TParteRegistrazione();   // not Attiva outside a posting, or inside another part
  ~TParteRegistrazione();  // left without Tieni: dropped
  TParteRegistrazione(const TParteRegistrazione&) = delete;
  TParteRegistrazione& operator=(const TParteRegistrazione&) = delete;
  bool Attiva() const { return attiva_; }
  // Keeps what the part wrote; false when one of its writes failed (or an inner posting was left
  // unconfirmed): it is dropped then, and the posting stays as it was before the part.
  bool Tieni();
  void Scarta();

 private:
  bool attiva_ = false;
  bool chiusa_ = false;
  bool internaFallita_ = false;
};

// While one lives no posting of any station commits, so that what a backup or an export reads of
// the data folders is a state the books were in:
//
//   TSospendiRegistrazioni ferme("Salvataggio non eseguito");
//   if (!ferme.Attiva()) return;   // told why; nothing copied
//   ... list and read the files ...; ferme.Riprendi();   // or at the end of its life
//
// It waits for a posting under way (as long as a posting waits for another) and first undoes the
// postings of stations that died half way, as a posting does; a posting it cannot undo refuses
// the copy (the copy of a half-written state would take the place of a whole one). Other
// stations' postings wait for it up to AttesaRegistrazioni.Salvataggio, their progress window
// saying "Salvataggio in corso sulla postazione N", then give up saying so; other backups share
// it. It is a record lock on "Registrazioni.lck", so it goes with a process that dies. Refused
// inside a posting of this process; nested ones are one. A posting of this process while it lives
// is refused at once (waiting for itself would never end).
class TSospendiRegistrazioni {
 public:
  // esito heads the message of a refusal ("Salvataggio non eseguito").
  explicit TSospendiRegistrazioni(const std::string& esito);
  ~TSospendiRegistrazioni();
  TSospendiRegistrazioni(const TSospendiRegistrazioni&) = delete;
  TSospendiRegistrazioni& operator=(const TSospendiRegistrazioni&) = delete;
  bool Attiva() const { return attiva_; }
  // Lets postings go on: every file to copy has been read.
  void Riprendi();

 private:
  bool attiva_ = false;
  bool interna_ = false;
};

// Document saves and the copies of the data folder. A document's save writes its lines, its header
// and then its key (its commit) straight to its files, outside any posting: a backup, an export or a
// restore taking the files meanwhile would keep a key and a header without their lines. So a save
// outside a posting holds "SalvataggiDoc.lck" shared from its first write to its last (the set's
// write lock, BloccaDocumentiScrittura, takes it; the document window holds it across its whole
// save, the postings that go with it included), and a copy holds it exclusive at a byte of its own
// (kind and station) from before it looks at the files until they are read or replaced: the saves
// of all stations go on together, so do the copies, never a save beside a copy. A save waits for a
// copy as a posting waits for a backup (up to AttesaRegistrazioni.Salvataggio, its progress window
// naming the station), then gives up saying so; a copy waits for the saves under way up to
// AttesaRegistrazioni.Registrazione. A save inside a posting takes nothing: the posting lock keeps
// the copies out already. Lock order: this hold first, then the set's and the posting's. Record
// locks, so they go with a process that dies. In single-user use nothing is taken.
//
// True when the save may write (the hold is had, or none is needed); false after telling why (a
// copy of another station past the wait, or of this process). tenuto: whether the hold was taken
// (or joined), to be closed by one FinisciSalvataggioDocumento; nested ones are one.
bool IniziaSalvataggioDocumento(bool& tenuto);
void FinisciSalvataggioDocumento();
// The same for a whole road of a save (the document window's, from its first write to its last
// posting).
class TSalvataggioDocumento {
 public:
  TSalvataggioDocumento() : attivo_(IniziaSalvataggioDocumento(tenuto_)) {}
  ~TSalvataggioDocumento() { Finisci(); }
  TSalvataggioDocumento(const TSalvataggioDocumento&) = delete;
  TSalvataggioDocumento& operator=(const TSalvataggioDocumento&) = delete;
  bool Attivo() const { return attivo_; }
  void Finisci() {
    if (tenuto_) FinisciSalvataggioDocumento();
    tenuto_ = false;
  }

 private:
  bool tenuto_ = false;
  bool attivo_;
};
// The copy's side: while one lives no document save of any station writes. ripristino tells the
// other stations' waiting saves what is under way. esito heads the message of a refusal; nested
// ones are one. TSospendiRegistrazioni takes one with its own hold. In single-user use it takes
// nothing, as the saves do not.
class TFermaSalvataggiDocumento {
 public:
  TFermaSalvataggiDocumento(const std::string& esito, bool ripristino);
  ~TFermaSalvataggiDocumento() { Riprendi(); }
  TFermaSalvataggiDocumento(const TFermaSalvataggiDocumento&) = delete;
  TFermaSalvataggiDocumento& operator=(const TFermaSalvataggiDocumento&) = delete;
  bool Attiva() const { return attiva_; }
  void Riprendi();

 private:
  bool attiva_ = false;
  bool contata_ = false;  // counted among this process's holds (network use)
};
std::string PercorsoBloccoSalvataggiDoc();
// Whether the file (by its name) is one of the locks of the data folder above: no data, never
// copied, replaced or moved by a backup or a restore (opening and closing it in a process that
// holds it would let go of the hold).
bool FileBloccoDati(const std::string& nome);

// False, after telling why (headed by esito), when postings cannot be kept still from here: a
// posting of this process is open. A copy asks before it touches its target.
bool SospensionePossibile(const std::string& esito);

// How long a posting waits for the lock (milliseconds): while another posting holds it, and while a
// backup does.
struct RecAttesaRegistrazioni {
  int Registrazione = 60000;
  int Salvataggio = 300000;
};
extern RecAttesaRegistrazioni AttesaRegistrazioni;

// The bytes the open posting keeps in memory for its commit (0 outside one): a run that gathers
// many groups in one posting commits before it grows too large.
int64_t ByteRegistrazioneInCorso();

// True while a posting is open in this process.
bool RegistrazioneInCorso();
// Makes the open posting fail (nothing if none is open): a write it needs was refused (the user
// answered "No" to a busy record). At its end it is undone whole; inside a TParteRegistrazione only
// that part is dropped.
void RegistrazioneNonEseguibile();
// Undoes the postings of stations that died half way (under the posting lock) and tells the user
// what was undone; the number undone. The start of the program calls it; so does every posting.
int RecuperaRegistrazioniInterrotte();
// What a station finding a lock busy does before it asks the user (outside a posting): when a
// posting of this computer whose process died is left, it is undone (under the posting lock), which
// hands back the locks that run held. True when there was one: the lock is worth trying again.
bool RecuperaRegistrazioniMorte();
// A word for the user that the open posting carries with its changes: should the run die after
// the commit and before it tells the user what was saved, the next start of this station tells it
// ("L'importazione ... era stata salvata come ..."), so that nothing is done a second time in the
// belief that it was lost. The caller calls AvvisoDato once it has told the user.
void AvvisoSeInterrotta(const std::string& testo);
void AvvisoDato();
std::string PercorsoAvvisoRegistrazione();  // this station's, in CartellaServer
std::string PercorsoBloccoRegistrazioni();
std::string CartellaRegistrazioniInCorso();
