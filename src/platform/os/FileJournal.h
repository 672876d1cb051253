#pragma once
// A set of file changes that stays whole: either all of it is kept (Commit) or none of it
// (Rollback, or the next process that finds the journal of a dead one).
//
// While a journal is active in this process, the file layer (QorFile.h) records in it how each
// file was before it changes it, and makes the change only once that record is written:
//   N path          the file did not exist: undone by deleting it
//   S path size     the file's size before its first change in place: undone by cutting it there
//   B path off data bytes about to be overwritten in place (only those below the size above)
//   K path name     the whole file, kept under a second name beside the journal (a hard link when
//                   it is about to be replaced or deleted, a copy when it is about to be emptied
//                   in place): undone by putting that file back
// Each record carries its length and a CRC; a record cut short by a kill was never acted on and is
// ignored. Undoing runs newest first and can run again after a kill half way. The journal file is
// held under an fcntl lock by its process, so a journal whose lock is free belongs to a process
// that died. Files written aside (TFileAside) count only when put in place.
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

// A journal whose process died (its lock is free), found in folder.
struct TLeftJournal {
  std::string Path;         // Windows-1252, as the callers name files
  std::string Description;  // as given to Begin
};
std::vector<TLeftJournal> FindLeftJournals(const std::string& folder);
// Undoes a left journal as Rollback does; files gets the files it put back (Windows-1252). False,
// with the journal kept, when its lock is held (its process lives) or a change could not be undone.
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
