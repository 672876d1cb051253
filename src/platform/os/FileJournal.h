#pragma once
// A set of file changes that stays whole across a kill, a full disk and a power cut: either all of
// it is kept (Commit) or none of it (Rollback, or the next process that finds the journal of a
// dead one).
//
// While a journal is active in this process, the file layer (QorFile.h) leaves the files on the
// disk alone and keeps the changes in memory (FileChangeSet.h), where this process's reads see
// them. Commit writes how the disk stands now for exactly what changes, as records:
//   N path          the file did not exist: undone by deleting it
//   S path size     the file's size before its change in place: undone by cutting it there
//   B path off data bytes about to be overwritten in place (only those below the size above)
//   K path name     the whole file, kept under a second name beside the journal (a hard link, as
//                   it is about to be replaced or deleted): undone by putting that file back
// then forces the journal and its folder (2 forced writes, whatever the number of records), changes
// the files (each file changed forced once, each folder whose names changed forced once), and
// removes the journal, forcing its folder once more before it returns. So a power cut at any
// moment leaves the old files (no journal needed, or a journal that puts back bytes that are
// already there) or a forced journal that puts everything back, and a commit that returned is
// never undone. Each record carries its length and a CRC; a record cut short was never acted on and
// is ignored. Undoing runs newest first, is forced before its journal goes, and can run again
// after a kill half way. The journal file is held under an fcntl lock by its process, so a journal
// whose lock is free belongs to a process that died.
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

// A journal whose process died (its lock is free), found in folder.
struct TLeftJournal {
  std::string Path;         // Windows-1252, as the callers name files
  std::string Description;  // as given to Begin
};
std::vector<TLeftJournal> FindLeftJournals(const std::string& folder);
// Undoes a left journal as Rollback does; files gets the files it put back (Windows-1252). False,
// with the journal kept, when its lock is held (its process lives) or a change could not be undone.
bool RollBackLeftJournal(const std::string& path, std::vector<std::string>* files = nullptr);

// The file layer's side.
namespace filejournal {
// True while a journal records this thread's changes: the file layer then goes through the
// change set (FileChangeSet.h) instead of the disk.
bool Recording();
// The change set tells the journal of each change (path: the file, empty when already told).
void Cambiato(const std::string& path);
// A file written in place outside the change set, to be forced before the next commit's records.
void WrittenOutside(int fd);
// Its writer forced it itself: nothing left to force for it.
void ForcedOutside(int fd);
void WriteFailed();  // a write of the active journal's process failed
}  // namespace filejournal
