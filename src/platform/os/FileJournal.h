#pragma once
// A set of file changes that stays whole across a kill, a full disk and a power cut: either all of
// it is kept (Commit) or none of it (Rollback, or the next process that finds the journal of a
// dead one).
//
// While a journal is active in this process, the file layer (QorFile.h) leaves the files on the
// disk alone and keeps the changes aside (FileChangeSet.h), where this process's reads see
// them. Commit writes how the disk stands now for exactly what changes, as records:
//   N path          the file did not exist: undone by deleting it
//   S path size     the file's size before its change in place: undone by cutting it there
//   B path off data bytes about to be overwritten in place (only those below the size above)
//   K path name     the whole file, kept under a second name beside the journal (a hard link, as
//                   it is about to be replaced or deleted): undone by putting that file back
//   P path ...      what the file holds once the commit has changed it (cambi::TImpronta): not
//                   undone, but checked first
// then forces the journal and its folder (2 forced writes, whatever the number of records), changes
// the files (each file changed forced once, each folder whose names changed forced once), and
// removes the journal, forcing its folder once more before it returns. So a power cut at any
// moment leaves the old files (no journal needed, or a journal that puts back bytes that are
// already there) or a forced journal that puts everything back, and a commit that returned is
// never undone. An undo puts the files back only when each holds what the posting could have left
// (as before, as after, or between them as a kill or a power cut leaves it: each piece old or new,
// bytes past the sizes the commit passed through not yet on the disk); otherwise it stops before
// putting anything back and the journal stays, marked, so that no change made after the posting
// stopped is ever taken back. Each record carries its length and a CRC; a record cut short was never acted on and
// is ignored. Paths are recorded as a working folder's number and a path beneath it. Undoing runs
// newest first, is forced before its journal goes, and can run again after a kill half way. The
// header names the writer's host, its installation and boot, its pid, and the named locks its run
// holds (SetJournalLocks); journals of the previous version ("QFJ2", without P records or lock
// names) are read and undone as they were written. The journal file is held
// under an fcntl lock by its process, so a journal of this host whose lock is free belongs to a
// process that died (one of another host cannot be told so safely: shares may keep locks to one
// host).
//
// What is not recorded: changes made under a TJournalPause (counters handed out to every station,
// lock lists, logs: other processes change them meanwhile, and undoing would take their work back;
// they go to the disk at once, and files so written in place are forced before the next commit's
// records), folders made, and file dates.
#include <cstdint>
#include <string>
#include <vector>

class TFileJournal {
 public:
  TFileJournal() = default;
  ~TFileJournal();  // an active journal is rolled back
  TFileJournal(const TFileJournal&) = delete;
  TFileJournal& operator=(const TFileJournal&) = delete;

  // Makes the journal, a new file in folder (which must exist), locks it and writes description
  // into it; from here on the file layer of this process records into it. One journal at a time per
  // process (false, EBUSY, when another is active). False with LastErrno() when it cannot be made.
  bool Begin(const std::string& folder, const std::string& description);
  // The changes stay: the journal and its kept files go.
  bool Commit();
  // Every recorded change undone, newest first; then the journal goes. False when a change could
  // not be undone: the journal then stays for the next process (its lock is freed).
  bool Rollback();
  bool Active() const { return fd_ >= 0; }
  // A change was refused (its record could not be written) or a write failed since Begin.
  bool Failed() const { return failed_; }
  bool Empty() const { return records_ == 0; }  // nothing recorded so far
  int Records() const { return records_; }
  // The files recorded (as the system names them), first change first.
  const std::vector<std::string>& Files() const { return files_; }
  int LastErrno() const { return lastError_; }  // the system's errno of the last failure
  const std::string& Path() const { return path_; }

  // A savepoint of the active journal and its change set (FileChangeSet.h), one at a time:
  // RollbackToSavepoint forgets every change since, and a write of them that failed, keeping those
  // before it; ReleaseSavepoint keeps them. False when none can be taken (not active, or one is).
  bool Savepoint();
  void RollbackToSavepoint();
  void ReleaseSavepoint();

 private:
  friend struct FileJournalImpl;
  int fd_ = -1;
  bool failed_ = false;
  int records_ = 0;
  int kept_ = 0;  // names of kept files handed out
  int lastError_ = 0;
  std::string path_;  // as the system takes it
  std::vector<std::string> files_;
  struct Punto {
    bool active = false;
    bool failed = false;
    int records = 0, lastError = 0;
    size_t files = 0;
  } savepoint_;
};

// Changes made while one lives, in this thread, are not recorded.
class TJournalPause {
 public:
  TJournalPause();
  ~TJournalPause();
  TJournalPause(const TJournalPause&) = delete;
  TJournalPause& operator=(const TJournalPause&) = delete;
};

// The whole files the active journal's commit replaces or removes in the data folder itself (not
// beneath it) are kept for its undo; with this asked, once the commit is done they are handed on
// instead of being removed: before the journal goes, a note (JournalHandOn.h) naming them, with the
// text `note` (what the caller calls their place), is forced beside it, and they stay there for
// the caller to move (MoveJournalHandOn) and the note to go (DropJournalHandOn). After a kill or a
// power cut the note is found again (LeftJournalHandOns), and until it goes no posting removes them
// as orphans: for a restore, whose replaced files are its way back, they are never copied again nor
// lost. Called while a journal is active; forgotten at its end. JournalKeptHandedOn gives the names
// in the data folder the last commit handed on (none when the note could not be written: they
// were then removed as usual).
void HandOnJournalKeptFiles(const std::string& note);
const std::vector<std::string>& JournalKeptHandedOn();

// The named locks (of the data folder's lock list) this process holds, and a token that tells its
// run from any other: written in the header of its journals (at most 256 names of 255 bytes), so
// that the undo of a posting whose process died can hand them back (TUndo::Locks).
void SetJournalLocks(const std::string& holder, const std::vector<std::string>& names);
// A slot of the data folder's lock file that this process holds until its posting ends, and the
// value it wrote there, which tells its hold from any other's.
struct TJournalSlot {
  int Slot = 0;
  int32_t Value = 0;
};
// The slots this process holds (SetJournalSlots): written in the header with the named locks (as
// entries no lock name can be: a reader of an earlier version passes over them), so that the undo
// of a posting whose process died can hand them back (TUndo::Slots).
void SetJournalSlots(const std::vector<TJournalSlot>& slots);

// The folder, beside the journals' folder's parent (the data folder), whose files postings may
// change: the cash-journal folder, which may lie elsewhere. Every record names its file by one of
// these two folders and a path beneath it; a change to a file outside both is refused (EXDEV).
// Each process names its own second folder; a journal is undone against the reader's.
void SetJournalSecondFolder(const std::string& folder);
// The folder of this station's own program (never shared): a random key kept there (made on first
// use, mode 0600) seals the journals this process writes. Only a journal sealed with it may act on
// files of the second folder, which lies outside the data folder; any other (planted in the shared
// folder, another station's) acts on the data folder alone. An earlier version's journal sealed with
// the same key (the station before an upgrade) is this station's. The key file also names the
// station (a random number) and the folder it was made for: a copy of the folder makes a station of
// its own, a renamed folder keeps its station, and so does the folder at its own path when it comes
// back with another inode number (restored, or mounted again from a FAT or exFAT disk); journals name
// the station that wrote them; another station's, also of another program folder of this computer
// or of a computer cloned from this one, waits for the user.
void SetJournalKeyFolder(const std::string& folder);
// A start has looked at the journals left: this boot joins the station's boots (only once the
// station has a posting counter), so that from now on a clone's journal is told from its own.
void NoteJournalStationStarted();
// Where this computer's boot id is read ("": the system's own). Tests stand a file for it to play a
// computer cloned from this one (the same host name and machine id, another boot).
void SetJournalBootIdFile(const std::string& path);
// Tests stand a share that caches file attributes: each kept copy an undo looks at is first seen with
// extra names more than it has, as a cache may still give the count from before the commit replaced
// its file (0: off).
void SetJournalCachedLinks(int extra);
// The file beside the key where the station counts its postings: the last number handed out and
// the last whose commit ended (a sealed journal numbered at or below it is of a posting that
// returned, and is never undone).
std::string JournalCounterFile(const std::string& keyFolder);
// The journals' folder is a plain folder (not a link, not a file); reason (when given) says why not.
bool JournalFolderSound(const std::string& folder, std::string* reason = nullptr);

// Journals in the journals' folder are read as hostile input: only regular files with one name and
// at most 64 MB are opened (never a FIFO or a link), with fewer than 2^20 records; a path is
// resolved beneath its working folder without following a link at any step; kept files are only
// the journal's own, with that one name; sizes and offsets only those a posting records. A journal
// that breaks a rule is moved aside ("Scartato_...") and never acted on. Reading and undoing take
// time in proportion to the journal's size (each file put back forced once).
enum class TLeftJournalState {
  Dead,          // its writer, of this host, died: to be undone
  OtherStation,  // written on another host: undone only on the user's word
  Busy,          // its lock is held: its writer lives (listed only when asked)
  Stuck,         // an undo could not finish: what it put back is marked and never put back again
  Foreign,       // not a journal this program wrote: moved aside when undone
};
struct TLeftJournal {
  std::string Path;         // Windows-1252, as the callers name files
  std::string Description;  // as given to Begin, cut to one bounded line
  std::string Station;      // the writer's host name (and program folder: another station of this host)
  TLeftJournalState State = TLeftJournalState::Dead;
  std::string Reason;  // Foreign: what is wrong with it
  // One of this station's own postings, begun and not ended (its program folder's list names it):
  // always undone whole, whatever else a round read.
  bool Own = false;
  // What its header says of the locks its run held (LookAtLeftJournals): the run's holder token
  // and the slots with their values. Its undo hands them back, so nothing else may meanwhile.
  std::string Holder;
  std::vector<TJournalSlot> Slots;
};
// The journals in folder other than this process's own; those whose lock is held only with busyToo.
// Looks only: no journal's lock is taken, so a look never makes a live posting seem dead to
// another process, nor a dead one live. This station's own pending journals come first, found by
// name whatever the folder holds; then those the folder lists, up to 100,000 entries and 1,000
// journals (sorted); each read whole.
std::vector<TLeftJournal> FindLeftJournals(const std::string& folder, bool busyToo = false);
// The same look by each journal's header alone (its undo reads it, once): Dead, OtherStation, Busy
// (with busyToo), or Foreign when it cannot be opened as a journal; whether it is whole, stuck or
// what its header says is for its undo to tell. Cut: the folder holds more than one look lists
// (Listed entries were read), and what lies past them was not looked at.
struct TLeftLook {
  std::vector<TLeftJournal> Journals;
  bool Cut = false;
  int Listed = 0;
};
TLeftLook LookAtLeftJournals(const std::string& folder, bool busyToo = false);

// Deferred: the journals looked at in this round (since FindLeftJournals or LookAtLeftJournals)
// passed the bytes one round reads (256 MB); this one is left as it is, for a later round. Never
// one of this station's own pending postings.
enum class TUndoResult { Undone, Busy, OtherStation, Foreign, Failed, Deferred };
struct TUndo {
  TUndoResult Result = TUndoResult::Undone;
  // Undone: the files put back; Failed: the files it names; OtherStation: those named. Each once, in
  // the order of the journal's records: the first 1,000 by name, and how many in all.
  std::vector<std::string> Files;
  size_t FilesNamed = 0;
  // Failed: the files changed since the posting stopped (nothing was put back, so that no later
  // change is taken back).
  std::vector<std::string> Changed;
  // Files outside the data folder (of the second folder) the journal names but was not let act on:
  // it was not sealed by this station. The first 1,000, and how many in all.
  std::vector<std::string> Outside;
  size_t OutsideNamed = 0;
  std::string Reason;  // Failed: the file that could not be put back and why; Foreign: what is wrong
  std::string Description, Station;
  // The named locks the writer held when it stopped, and the token of its run (SetJournalLocks).
  std::string Holder;
  std::vector<std::string> Locks;
  // The slots the writer held until its posting's end, with the values it wrote (SetJournalSlots);
  // none in journals of earlier versions.
  std::vector<TJournalSlot> Slots;
};
// Undoes a left journal (to be called under the posting lock). Each change put back reaches the
// disk, then the journal goes and that reaches the disk. One whose writer lives, or of another host
// (unless otherStationAllowed: the user said that station is not running), is left alone. When a
// record cannot be put back the undo stops and marks in the journal what it did: the journal stays
// (Stuck), and a later undo goes on from there, never putting back again what was put back (a change
// made since would be lost). Undone also when there was nothing left to undo.
TUndo UndoLeftJournal(const std::string& path, bool otherStationAllowed = false);
// The memory the undos of a round keep for one another (a journal's bytes and records: tens of MB
// after big journals) is given back; a round of undos ends with it.
void ReleaseLeftJournalMemory();
// UndoLeftJournal of this host's journal: true when undone; files gets the files it put back (the
// first 1,000, as TUndo::Files).
bool RollBackLeftJournal(const std::string& path, std::vector<std::string>* files = nullptr);

// The file layer's side.
namespace filejournal {
// The folder that holds path (a file of the active journal's working folders, as the system names
// it), reached beneath its working folder one folder at a time without following a link; base gets
// its last name. -1 with errno (EXDEV: beneath neither folder; ELOOP or ENOTDIR: a link on the way).
int CartellaSotto(const std::string& path, std::string& base);
// The active journal's folder, held open (-1: none): the change set keeps its bytes there.
int CartellaGiornale();
// True while a journal records this thread's changes: the file layer then goes through the
// change set (FileChangeSet.h) instead of the disk.
bool Recording();
// The change set tells the journal of each change before it makes it (path: the file, empty when
// already told); false (errno EXDEV, the posting failed) for a file no journal can name.
bool Cambiato(const std::string& path);
// A file written in place outside the change set, to be forced before the next commit's records.
void WrittenOutside(int fd);
// Its writer forced it itself: nothing left to force for it.
void ForcedOutside(int fd);
void WriteFailed();  // a write of the active journal's process failed
}  // namespace filejournal
