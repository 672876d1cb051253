#pragma once
// Files and folders with the I/O result numbers of the old platform.
// Paths are Windows-1252 text with "/" as separator; they reach the OS as UTF-8.
#include <sys/stat.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/os/Clock.h"

// I/O result numbers that callers test and logs carry.
enum : int {
  ioOk = 0,
  ioFileNotFound = 2,
  ioPathNotFound = 3,
  ioTooManyOpenFiles = 4,
  ioAccessDenied = 5,
  ioInvalidHandle = 6,
  ioNotSameDevice = 17,
  ioSharingViolation = 32,
  ioLockViolation = 33,
  ioFileExists = 80,
  ioInvalidParameter = 87,
  ioReadPastEnd = 100,
  ioDiskFull = 101,
  ioFileNotOpen = 103,
  ioNotOpenForInput = 104,
  ioNotOpenForOutput = 105,
  ioDirNotEmpty = 145,
  ioAlreadyExists = 183,
  ioNameTooLong = 206,
  // A file of the shared data folder refused (SetSharedFolderSource): not a regular file (a FIFO,
  // a device, a socket), or reached through a symbolic link (in its name or a folder on its way).
  ioNotRegularFile = 222,
  ioThroughLink = 1921,
  // Anything else: 1000 + the system's errno.
  ioErrnoBase = 1000,
};

// The I/O result number of a system errno; writing tells whether EIO came from a write (101) or a read (100).
int IoErrorFromErrno(int err, bool writing = false);

// The pending I/O result of this thread, cleared when read (the old platform's IOResult).
// Every operation starts by dropping what an earlier one left pending, so nobody clears it by hand
// before an operation to be checked; a failure sets it. Only the first failure of one open file
// stays while more operations of that file follow (the check after the writes and the close sees
// it); opening a file and the calls by name always start afresh. A failure thrown as EInOutError
// is not left pending.
int IOResult();
// Sets the pending result by hand (tests, and code that detects its own failures); 0 clears it.
void SetIOResult(int code);

class EInOutError : public std::runtime_error {
 public:
  explicit EInOutError(int code);
  int ErrorCode;
};

// The data folder shared with other stations, as callers name files (Windows-1252), asked of
// source at every open by name (nullptr, or an empty answer: none). Anyone who can write that folder
// may have planted a link or a FIFO in a file's place, so a file opened or created beneath it is
// reached without following a symbolic link (neither its own name nor a folder between it and the
// shared folder; the shared folder itself may be one), must be a regular file, and is opened so that
// a FIFO or a device never blocks: otherwise the open fails with ioThroughLink or ioNotRegularFile
// and nothing is opened, created or written. A copy onto a file there replaces a link in the
// target's place instead of the file it points at. Files elsewhere (the program folder) are opened
// as the system finds them. Gives the source set before.
using TSharedFolderSource = std::string (*)();
TSharedFolderSource SetSharedFolderSource(TSharedFolderSource source);
// Files refused so in this thread: how many so far, and the last one (Windows-1252, as named).
struct TRefusedFile {
  std::string Path;
  int Code = 0;  // ioThroughLink or ioNotRegularFile
};
uint64_t RefusedFileCount();
TRefusedFile LastRefusedFile();
// What a refused file is, in the user's words ("è un collegamento simbolico ...").
std::string RefusedFileReason(int code);

// Another folder whose contents anyone may have written (a backup folder on a stick or a network
// share): while the object lives, files this thread opens beneath it are opened as those of the
// shared folder are (no link followed on the way or in the file's place, only regular files, a
// FIFO never waited on; refused with ioThroughLink or ioNotRegularFile). The folder itself may be a
// link: it is opened once, here (or fd, a descriptor of it the caller holds, is taken), and every
// call of this layer on a name beneath it (open, read, create, write aside and put in place,
// removal, folders made, listing, the forced writes) walks from that descriptor one folder at a
// time without following a link, down to the folder of the file it acts on, and acts through that
// folder's descriptor; a name is never handed to a posting's change set nor resolved by the system
// again. A posting never changes these folders: inside one, their files are read from the disk.
class TUntrustedFolder {
 public:
  explicit TUntrustedFolder(const std::string& folder, int fd = -1);
  ~TUntrustedFolder();
  TUntrustedFolder(const TUntrustedFolder&) = delete;
  TUntrustedFolder& operator=(const TUntrustedFolder&) = delete;

 private:
  std::string folder_;
  int fd_ = -1;
};
// The folder rel names beneath the open folder root ("" for root itself), reached without following
// a link at any step and never above root: a descriptor (O_CLOEXEC), or -1 with errno (ELOOP or
// EXDEV for a link or a way out).
int OpenFolderBeneath(int root, const std::string& rel);

// A typed or untyped binary file: fixed-size records addressed by number (record size 1 for bytes).
// Every method returns true on success; on failure it sets LastError() and the pending IOResult().
// The Checked variants throw EInOutError instead of returning false.
class TQorFile {
 public:
  TQorFile() = default;
  ~TQorFile();
  TQorFile(const TQorFile&) = delete;
  TQorFile& operator=(const TQorFile&) = delete;
  TQorFile(TQorFile&& other) noexcept;
  TQorFile& operator=(TQorFile&& other) noexcept;

  bool OpenRead(const std::string& path, int recordSize = 1);       // existing file, read only
  bool OpenReadWrite(const std::string& path, int recordSize = 1);  // existing file, read and write
  bool Create(const std::string& path, int recordSize = 1);         // created or emptied, read and write
  bool OpenAppend(const std::string& path, int recordSize = 1);     // created when missing, positioned at the end
  bool Close();
  bool IsOpen() const { return fd_ >= 0; }

  int RecordSize() const { return recSize_; }
  const std::string& Path() const { return path_; }
  int LastError() const { return lastError_; }
  int Handle() const { return fd_; }  // the descriptor, for record locks

  // Position and size in records. Seeking past the end is allowed; reading there fails with 100.
  bool Seek(int64_t record);
  int64_t Position() const { return recSize_ > 0 ? pos_ / recSize_ : 0; }
  bool Eof() const;
  int64_t Size() const;       // whole records, -1 when not open
  int64_t SizeBytes() const;  // -1 when not open
  // SizeBytes, st being what fstat has just told of the file's descriptor (no second call).
  int64_t SizeBytesDa(const struct stat& st) const;
  // The file is among those the open posting has changed (its bytes come from the posting's
  // change set): asks the system at most once per descriptor and epoch of the set.
  bool NelleModifiche() const { return SizeNelleModifiche() >= 0; }

  // count records at the current position, which moves on. A short read fails with 100
  // and leaves the position where it was.
  bool Read(void* buf, int64_t count = 1);
  bool Write(const void* buf, int64_t count = 1);
  // The same at record n (the position ends after the records moved).
  bool ReadAt(int64_t record, void* buf, int64_t count = 1);
  bool WriteAt(int64_t record, const void* buf, int64_t count = 1);
  // Bytes at the current position, whatever the record size.
  bool ReadBytes(void* buf, int64_t bytes);
  bool WriteBytes(const void* buf, int64_t bytes);
  // Reads up to count records; gives how many whole records were read (0 at the end), -1 on an error.
  int64_t ReadSome(void* buf, int64_t count);

  bool Truncate();  // cuts the file at the current position
  bool Flush();     // hands the written data to the disk

  void CheckedRead(void* buf, int64_t count = 1);
  void CheckedWrite(const void* buf, int64_t count = 1);
  void CheckedReadAt(int64_t record, void* buf, int64_t count = 1);
  void CheckedWriteAt(int64_t record, const void* buf, int64_t count = 1);
  void CheckedSeek(int64_t record);

 private:
  bool Open(const std::string& path, int recordSize, int flags, bool append);
  bool Fail(int code);
  bool Ok();
  [[noreturn]] void Throw();
  bool ReadRaw(void* buf, int64_t bytes);
  bool WriteRaw(const void* buf, int64_t bytes);
  void SegnaFuori();
  int64_t SizeNelleModifiche() const;  // the posting's size of a file it changed, else -1

  int fd_ = -1;
  bool fuoriSegnato_ = false;  // told the journal it was written outside a posting
  int recSize_ = 1;
  int64_t pos_ = 0;  // bytes
  int lastError_ = 0;
  std::string path_;
};

// The whole of an open file mapped read-only, its pages taken from the system's cache in one call:
// a pass that reads every record of a large file and writes most of them elsewhere then copies
// the file once instead of three times. The view stays valid after the file is closed or renamed.
class TFileView {
 public:
  TFileView() = default;
  ~TFileView();
  TFileView(const TFileView&) = delete;
  TFileView& operator=(const TFileView&) = delete;

  bool Map(const TQorFile& file);  // false when the system refuses: the caller reads instead
  const char* Data() const { return static_cast<const char*>(data_); }
  int64_t Bytes() const { return bytes_; }

 private:
  void* data_ = nullptr;
  int64_t bytes_ = 0;
};

// A file written aside and put in the place of its target at the end, so that the target is never
// left half-written: a new file in the target's folder under a name of its own, made exclusively
// and never through a link (mode 0600 while it is written), so that stations saving one shared file
// at once never write into each other's file and a reader always finds one whole file, the old or
// the new. Commit hands the data to the disk before the rename, so a crash cannot leave the new
// name on an empty file. Without Commit it is removed.
// Failures return false with the pending IOResult() and LastError() set.
class TFileAside {
 public:
  TFileAside() = default;
  ~TFileAside();
  TFileAside(const TFileAside&) = delete;
  TFileAside& operator=(const TFileAside&) = delete;

  // Beneath the shared folder or an untrusted one (outside a posting) the file is made in the
  // target's folder reached without links, and that folder's descriptor serves every later step
  // (the rename into place, the removal, the forced folder): the path is not walked again.
  bool Create(const std::string& target);
  bool IsOpen() const { return fd_ >= 0; }
  int Handle() const { return fd_; }
  int Folder() const { return dir_; }  // the target folder's descriptor, -1 when it goes by path
  bool Write(const void* data, size_t bytes);  // all of them, at the end
  // The next bytes of the open file in (from the offset this file has reached) copied by the
  // kernel, with no pass through this process; outside a posting only. The bytes copied (fewer
  // when in ends before them), -1 on failure.
  int64_t CopyFrom(int in, int64_t bytes);
  // Gives the file mode (less the umask, as any new file), closes it and puts it in the target's
  // place. Without replace an existing target stays and the call fails (80). Not lasting: neither
  // the data nor the rename is forced to the disk (a kill still leaves the old or the whole new
  // file; a power cut may leave the old one or an empty one), for files whose loss costs only a
  // proposal the program makes again.
  bool Commit(int mode = 0666, bool replace = true, bool lasting = true);
  // Commit in two steps, for many files forced to the disk together between them: Close gives the
  // mode and closes the file aside (forcing its data when lasting), PutInPlace renames it into the
  // target's place without forcing the folder.
  bool Close(int mode = 0666, bool lasting = true);
  bool PutInPlace(bool replace = true);
  void Discard();
  int LastError() const { return lastError_; }

 private:
  bool Fail(int code);

  static constexpr int64_t kHandOver = 1 << 18;  // bytes written before the disk is asked to take them

  int fd_ = -1;
  int dir_ = -1;  // the target's folder, reached without links (see Create)
  int lastError_ = 0;
  int64_t written_ = 0, handed_ = 0;  // bytes written, and of those already handed to the disk
  std::string target_, tmp_;  // as the system takes them
  std::string nomeTarget_, nomeTmp_;  // their names in dir_
};

// A text file read or written line by line, byte for byte (Windows-1252 passes through).
// Lines end with CR LF when written; reading takes LF alone too and strips the CR before it.
class TQorTextFile {
 public:
  TQorTextFile() = default;
  ~TQorTextFile();
  TQorTextFile(const TQorTextFile&) = delete;
  TQorTextFile& operator=(const TQorTextFile&) = delete;

  bool OpenRead(const std::string& path);
  bool Create(const std::string& path);      // created or emptied
  bool OpenAppend(const std::string& path);  // existing file only (2 when missing)
  // Written aside (TFileAside): the lines go to a new file of their own beside path, which Commit
  // puts in path's place; Close or the destructor without Commit leave path as it was.
  bool CreateAside(const std::string& path);
  bool Commit();  // false, with path as it was, when anything failed
  bool Close();   // writes what is buffered; false when that fails (an aside file is discarded)
  bool IsOpen() const { return fd_ >= 0; }
  int LastError() const { return lastError_; }

  // Next line into line; false at the end of the file (LastError 0) or on an error.
  bool ReadLine(std::string& line);
  // The same as a view into the file's buffer, valid until the next read or the close (a reader
  // that keeps each line makes its one copy, blank lines none).
  bool ReadLineView(std::string_view& line);
  bool Eof();
  bool WriteLine(const std::string& line);  // the line and CR LF
  bool Write(const std::string& text);      // as it is
  bool Flush();

 private:
  bool OpenAs(const std::string& path, int flags, bool writing);
  bool Fail(int code);
  bool Fill();

  TFileAside aside_;
  bool asideFallito_ = false;  // a write to the aside file failed: Commit refuses it
  int fd_ = -1;
  bool writing_ = false;
  int lastError_ = 0;
  std::string buf_;
  size_t bufPos_ = 0;
  bool atEnd_ = false;
  std::string path_;
};

// The state of an open file as this process sees it: inside a posting, a file it changed has the
// posting's size and a time and number of its own (cambi::Versione: only these four fields are
// filled), so that what is kept about the disk's file is not taken for it. False when the
// descriptor cannot be asked.
bool StatoFileAperto(const TQorFile& f, struct stat& st);

// Changes whenever a descriptor opened earlier may no longer reach the file its name gives in this
// process's view: a posting begun or ended, a part of one dropped, a commit, a name the posting
// made, removed or renamed (a file written aside). 0 while no posting records. A file kept open
// from one operation to the next is opened again when it changed.
uint64_t GenerazioneFileAperti();

// Writes a whole file aside and puts it in path's place: a failure leaves the old file whole.
bool WriteWholeFile(const std::string& path, const std::string& bytes);

// Folders and files by name.
bool FileExists(const std::string& path);       // a file, not a folder
bool DirectoryExists(const std::string& path);  // a folder
// The mutating calls set the pending IOResult() when they fail.
bool CreateDir(const std::string& path);         // parent must exist
bool ForceDirectories(const std::string& path);  // with every missing parent; true when the folder exists after
bool DeleteFile(const std::string& path);
bool RenameFile(const std::string& oldPath, const std::string& newPath);  // fails (183) when newPath exists
// A second name for a file (a hard link; a copy where the file system has none): the file stays
// where it is, so a backup made this way leaves no moment without the original. Fails (183) when
// newPath exists.
bool LinkOrCopyFile(const std::string& existing, const std::string& newPath);
// Copies the bytes and the date; without overwrite an existing target fails (80). Copying a file onto
// itself fails (32) and leaves it whole.
bool CopyFile(const std::string& source, const std::string& target, bool overwrite = true);
// Copies each source onto its target with its date (an existing target replaced, or with replace
// false left as it is and reported 80), and forces them to the disk together: every copy is written
// aside, then the data of the file system is forced once, then the copies take their names, then
// each folder they went into is forced once. A crash leaves each target its old file (or none) or
// the whole copy, never a name on missing blocks. The I/O result of each copy (0 copied), in order;
// the first failure is also left pending.
std::vector<int> CopyFilesTogether(const std::vector<std::pair<std::string, std::string>>& copies, bool replace);
// The sources whose targets do not exist yet, copied together; false when one could not be.
bool CopyMissingFiles(const std::vector<std::pair<std::string, std::string>>& copies);
// How many times the program forced data or a folder to the disk since it started.
int64_t ForcedWriteCount();
int64_t FileSize(const std::string& path);  // -1 when missing
// Last change of a file or folder in local time; false when missing.
bool FileAge(const std::string& path, TDateTime& when);
bool FileSetDate(const std::string& path, TDateTime when);
// What tells whether a file changed between two looks at it: equal stamps, the same file as far
// as the system tells (its device, number, size and times; inside a posting, for a file the
// posting changed, the posting's own count of its changes). False when missing.
struct TFileStamp {
  uint64_t dev = 0, ino = 0;
  int64_t size = -1, mtimeNs = 0, ctimeNs = 0;
  bool operator==(const TFileStamp&) const = default;
};
bool FileStamp(const std::string& path, TFileStamp& stamp);
// The clock the system stamps files with (nanoseconds since 1970), read before a stamp is taken:
// any change of the file after that moment gets a time no older than it.
int64_t FileStampClock();
// Whether a file time taken from the moment `moment` (FileStampClock) on tells any later change of
// the file: older than that moment by more than the step the medium keeps times in, taken from the
// time itself (no fraction: whole seconds, or FAT's two; a fraction of whole 10 ms, exFAT's; and so
// down to the nanosecond). A time within the step may stay as it is through a change.
bool StampSettled(int64_t timeNs, int64_t momentNs);

struct TFileInfo {
  std::string Name;  // no folder
  bool IsDir = false;
  int64_t Size = 0;
  TDateTime Time = 0;
};
enum : int { lfFiles = 1, lfFolders = 2, lfAll = 3 };
// Entries of a folder whose names match mask ("*" any run, "?" one character, "*.*" everything),
// sorted by name without case; "." and ".." are never listed. A folder beneath an untrusted one
// (TUntrustedFolder) reached through a link lists nothing and counts as a refused file
// (RefusedFileCount, LastRefusedFile).
std::vector<TFileInfo> ListFolder(const std::string& folder, const std::string& mask = "*", int kinds = lfAll,
                                  bool ignoreCase = true);
bool MatchesMask(const std::string& name, const std::string& mask, bool ignoreCase = true);

int64_t DiskFree(const std::string& path);  // bytes free for this user on that disk, -1 when unknown

std::string GetCurrentDir();  // without the trailing "/"
bool SetCurrentDir(const std::string& path);

// Names, with "/" as the only separator.
std::string ExtractFilePath(const std::string& path);  // up to and with the last "/"
std::string ExtractFileName(const std::string& path);  // after the last "/"
std::string ExtractFileExt(const std::string& path);   // from the last "." of the name, "" when none
std::string ChangeFileExt(const std::string& path, const std::string& ext);
std::string IncludeTrailingPathDelimiter(const std::string& path);
// An absolute path from the current folder, with "." and ".." resolved by name.
std::string ExpandFileName(const std::string& path);
