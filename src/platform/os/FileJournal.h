#pragma once
// A set of file changes that stays whole: either all of it is kept (Commit) or none of it
// (Rollback, or the next process that finds the journal of a dead one).
//
// While a journal is active in this process, the file layer (QorFile.h) records in it how each
// file was before it changes it, and makes the change only once that record is written:
//   N path          the file did not exist: undone by deleting it
//   S path size ino the file's size (and inode) before its first change in place: undone by cutting
//                   it there; a file of this host replaced since (another inode) is left alone
//   B path off data bytes about to be overwritten in place (only those below the size above)
//   K path name     the whole file, kept under a second name beside the journal (a hard link when
//                   it is about to be replaced or deleted, a copy when it is about to be emptied
//                   in place): undone by putting that file back
// Each record carries its length and a CRC; a record cut short by a kill was never acted on and is
// ignored. Paths are recorded as a working folder's number and a path beneath it. Undoing runs
// newest first and can run again after a kill half way. The header names the writer's host, its
// installation and boot, and its pid; the journal file is held under an fcntl lock by its process,
// so a journal of this host whose lock is free belongs to a process that died (one of another host
// cannot be told so safely: shares may keep locks to one host). Files written aside (TFileAside)
// count only when put in place.
//
// What is not recorded: changes made under a TJournalPause (counters handed out to every station,
// lock lists, logs: other processes change them meanwhile, and undoing would take their work back),
// folders made, and file dates. Records are not forced to the disk: the promise is against a
// killed process and a full disk, not a power cut.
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

 private:
  friend struct FileJournalImpl;
  int fd_ = -1;
  bool failed_ = false;
  int records_ = 0;
  int kept_ = 0;  // names of kept files handed out
  int lastError_ = 0;
  std::string path_;  // as the system takes it
  std::vector<std::string> files_;
};

// Changes made while one lives, in this thread, are not recorded.
class TJournalPause {
 public:
  TJournalPause();
  ~TJournalPause();
  TJournalPause(const TJournalPause&) = delete;
  TJournalPause& operator=(const TJournalPause&) = delete;
};

// The folder, beside the journals' folder's parent (the data folder), whose files postings may
// change: the cash-journal folder, which may lie elsewhere. Every record names its file by one of
// these two folders and a path beneath it; a change to a file outside both is refused (EXDEV).
// Each process names its own second folder; a journal is undone against the reader's.
void SetJournalSecondFolder(const std::string& folder);
// The journals' folder is a plain folder (not a link, not a file); reason (when given) says why not.
bool JournalFolderSound(const std::string& folder, std::string* reason = nullptr);

// Journals in the journals' folder are read as hostile input: only regular files with one name and
// at most 64 MB are opened (never a FIFO or a link); a path is resolved beneath its working folder
// without following a link at any step; kept files are only the journal's own; sizes and offsets
// only those a posting records. A journal that breaks a rule is moved aside ("Scartato_...") and
// never acted on.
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
  std::string Station;      // the writer's host name
  TLeftJournalState State = TLeftJournalState::Dead;
  std::string Reason;  // Foreign: what is wrong with it
};
// The journals in folder other than this process's own; those whose lock is held only with busyToo.
// Looks only: no journal's lock is taken, so a look never makes a live posting seem dead to
// another process, nor a dead one live.
std::vector<TLeftJournal> FindLeftJournals(const std::string& folder, bool busyToo = false);

enum class TUndoResult { Undone, Busy, OtherStation, Foreign, Failed };
struct TUndo {
  TUndoResult Result = TUndoResult::Undone;
  // Undone: the files put back; Failed: the files it names; OtherStation: those named.
  std::vector<std::string> Files;
  std::string Reason;  // Failed: the file that could not be put back and why; Foreign: what is wrong
  std::string Description, Station;
};
// Undoes a left journal (to be called under the posting lock). Each change put back reaches the
// disk, then the journal goes and that reaches the disk. One whose writer lives, or of another host
// (unless otherStationAllowed: the user said that station is not running), is left alone. When a
// record cannot be put back the undo stops and marks in the journal what it did: the journal stays
// (Stuck), and a later undo goes on from there, never putting back again what was put back (a change
// made since would be lost). Undone also when there was nothing left to undo.
TUndo UndoLeftJournal(const std::string& path, bool otherStationAllowed = false);
// UndoLeftJournal of this host's journal: true when undone; files gets the files it put back.
bool RollBackLeftJournal(const std::string& path, std::vector<std::string>* files = nullptr);

// The file layer's side: each is called before the change it names and returns false (with
// errno set) when the change must not be made because it could not be recorded. No-ops when no
// journal records in this thread.
namespace filejournal {
bool Recording();
bool BeforeWrite(int fd, int64_t offset, int64_t bytes);  // in place, through an open descriptor
bool BeforeTruncate(int fd, int64_t size);
// Before opening with creation or emptying: what the file was (missing, or its size, or all of it
// when truncates).
bool BeforeOpen(const std::string& osPath, bool truncates);
bool BeforeReplace(const std::string& osPath);  // about to be replaced by a rename, or deleted (if there)
bool BeforeNewName(const std::string& osPath);  // a name about to appear (rename or link target)
void WriteFailed();                             // a write of the active journal's process failed
}  // namespace filejournal
