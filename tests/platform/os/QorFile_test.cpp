#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/os/QorFile.h"
#include "support/TestEnv.h"

namespace {

using qortest::NewTempDir;
using qortest::ReadFileBytes;
using qortest::WriteFileBytes;

class QorFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    IOResult();  // nothing pending from elsewhere
    dir = NewTempDir("file");
  }
  std::string dir;
};

TEST_F(QorFileTest, OpenResults) {
  TQorFile f;
  EXPECT_FALSE(f.OpenRead(dir + "missing.dat"));
  EXPECT_EQ(f.LastError(), ioFileNotFound);
  EXPECT_EQ(IOResult(), ioFileNotFound);
  EXPECT_EQ(IOResult(), 0);  // cleared when read

  EXPECT_FALSE(f.OpenRead(dir + "nofolder/x.dat"));
  EXPECT_EQ(IOResult(), ioPathNotFound);
  EXPECT_FALSE(f.Create(dir + "nofolder/x.dat"));
  EXPECT_EQ(IOResult(), ioPathNotFound);
  WriteFileBytes(dir + "plain", "x");
  EXPECT_FALSE(f.OpenRead(dir + "plain/x.dat"));  // a file on the way is no folder
  EXPECT_EQ(IOResult(), ioPathNotFound);

  EXPECT_FALSE(f.OpenRead(dir));  // a folder is no file
  EXPECT_EQ(IOResult(), ioAccessDenied);
  EXPECT_FALSE(f.OpenRead(""));
  EXPECT_EQ(IOResult(), ioFileNotFound);

  if (geteuid() != 0) {
    WriteFileBytes(dir + "locked.dat", "abc");
    chmod((dir + "locked.dat").c_str(), 0);
    EXPECT_FALSE(f.OpenRead(dir + "locked.dat"));
    EXPECT_EQ(IOResult(), ioAccessDenied);
  }
  EXPECT_FALSE(f.Read(nullptr, 0));
  EXPECT_EQ(IOResult(), ioFileNotOpen);
}

TEST_F(QorFileTest, EachOperationStartsCleanButAFilesFirstFailureWaitsForItsCheck) {
  // An opening, or a call by name, drops whatever an earlier operation left unchecked.
  TQorFile f;
  EXPECT_FALSE(f.OpenRead(dir + "a/missing"));
  EXPECT_FALSE(f.OpenRead(dir + "missing"));
  EXPECT_EQ(IOResult(), ioFileNotFound) << "the last open's own result";
  EXPECT_FALSE(f.OpenRead(dir + "a/missing"));
  EXPECT_TRUE(f.Create(dir + "ok.dat"));
  EXPECT_EQ(f.LastError(), 0);
  EXPECT_EQ(IOResult(), 0);
  EXPECT_FALSE(DeleteFile(dir + "missing"));
  EXPECT_TRUE(CreateDir(dir + "d"));
  EXPECT_EQ(IOResult(), 0);

  // Within one open file the first failure stays through the later operations and the close.
  TQorFile pieno;
  ASSERT_TRUE(pieno.OpenReadWrite("/dev/full"));
  EXPECT_FALSE(pieno.WriteBytes("abc", 3));
  EXPECT_TRUE(pieno.Seek(0));
  EXPECT_TRUE(pieno.Close());
  EXPECT_EQ(IOResult(), ioDiskFull);
  // ... but an operation of another file drops it.
  ASSERT_TRUE(pieno.OpenReadWrite("/dev/full"));
  EXPECT_FALSE(pieno.WriteBytes("abc", 3));
  EXPECT_TRUE(f.Seek(0));
  EXPECT_EQ(IOResult(), 0);
  // A failure thrown is not left pending as well.
  EXPECT_THROW(pieno.CheckedWrite("x"), EInOutError);
  EXPECT_EQ(IOResult(), 0);
  pieno.Close();

  // A file that ends leaves its failure for the check right after, and to nobody after that.
  {
    TQorTextFile t;
    ASSERT_TRUE(t.OpenRead(dir + "ok.dat"));
    EXPECT_FALSE(t.WriteLine("x"));
  }
  EXPECT_EQ(IOResult(), ioNotOpenForOutput);
  {
    TQorTextFile t;
    ASSERT_TRUE(t.OpenRead(dir + "ok.dat"));
    EXPECT_FALSE(t.WriteLine("x"));
  }
  TQorTextFile nuovo;  // likely at the same address
  std::string riga;
  ASSERT_TRUE(nuovo.OpenRead(dir + "ok.dat"));
  EXPECT_FALSE(nuovo.ReadLine(riga));
  EXPECT_EQ(IOResult(), 0);
}

TEST_F(QorFileTest, AnAsideTextFileWithAFailedWriteIsNeverPutInPlace) {
  const std::string p = dir + "impostazioni.dat";
  WriteFileBytes(p, "vecchio\r\n");
  TQorTextFile t;
  ASSERT_TRUE(t.CreateAside(p));
  ASSERT_TRUE(t.WriteLine("nuovo"));
  EXPECT_EQ(ReadFileBytes(p), "vecchio\r\n") << "nothing shows before Commit";
  EXPECT_EQ(ListFolder(dir, "impostazioni.dat.*").size(), 1u);
  ASSERT_TRUE(t.Commit());
  EXPECT_EQ(ReadFileBytes(p), "nuovo\r\n");
  EXPECT_TRUE(ListFolder(dir, "impostazioni.dat.*").empty());

  // Closed without Commit: the target stays and nothing is left beside it.
  ASSERT_TRUE(t.CreateAside(p));
  ASSERT_TRUE(t.WriteLine("perso"));
  EXPECT_TRUE(t.Close());
  EXPECT_EQ(ReadFileBytes(p), "nuovo\r\n");
  EXPECT_TRUE(ListFolder(dir, "impostazioni.dat.*").empty());

  // A write that failed, even unchecked, keeps the file from its place.
  ASSERT_TRUE(t.CreateAside(p));
  std::string grande(70 * 1024, 'x');
  {
    // A line past the buffer's chunk goes out at once; the disk is full after 100 bytes for a moment.
    rlimit prima{};
    getrlimit(RLIMIT_FSIZE, &prima);
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limite{100, prima.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limite);
    const bool scritto = t.WriteLine(grande);
    setrlimit(RLIMIT_FSIZE, &prima);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_FALSE(scritto);
  }
  EXPECT_TRUE(t.WriteLine("dopo"));
  EXPECT_FALSE(t.Commit());
  EXPECT_EQ(IOResult(), ioDiskFull);
  EXPECT_EQ(ReadFileBytes(p), "nuovo\r\n");
  EXPECT_TRUE(ListFolder(dir, "impostazioni.dat.*").empty());
}

TEST_F(QorFileTest, TypedRecords) {
  std::string path = dir + "rec.dat";
  TQorFile f;
  ASSERT_TRUE(f.Create(path, 4));
  EXPECT_EQ(f.RecordSize(), 4);
  EXPECT_TRUE(f.Write("AAAABBBBCCCC", 3));
  EXPECT_EQ(f.Position(), 3);
  EXPECT_EQ(f.Size(), 3);
  EXPECT_EQ(f.SizeBytes(), 12);
  EXPECT_TRUE(f.Eof());

  char rec[5] = {};
  EXPECT_TRUE(f.ReadAt(1, rec));
  EXPECT_STREQ(rec, "BBBB");
  EXPECT_EQ(f.Position(), 2);

  // Writing past the end fills the gap with zeros.
  EXPECT_TRUE(f.WriteAt(5, "FFFF"));
  EXPECT_EQ(f.Size(), 6);
  EXPECT_TRUE(f.ReadAt(4, rec));
  EXPECT_EQ(std::string(rec, 4), std::string(4, '\0'));

  // Reading past the end: 100, and the position stays.
  char two[8];
  ASSERT_TRUE(f.Seek(5));
  EXPECT_FALSE(f.Read(two, 2));
  EXPECT_EQ(f.LastError(), ioReadPastEnd);
  EXPECT_EQ(IOResult(), ioReadPastEnd);
  EXPECT_EQ(f.Position(), 5);
  EXPECT_EQ(f.ReadSome(two, 2), 1);  // what there is
  EXPECT_EQ(f.Position(), 6);
  EXPECT_EQ(f.ReadSome(two, 2), 0);
  EXPECT_FALSE(f.Seek(-1));
  EXPECT_EQ(IOResult(), ioInvalidParameter);

  ASSERT_TRUE(f.Seek(2));
  EXPECT_TRUE(f.Truncate());
  EXPECT_EQ(f.Size(), 2);
  EXPECT_TRUE(f.Flush());
  EXPECT_TRUE(f.Close());
  EXPECT_EQ(ReadFileBytes(path), "AAAABBBB");
  EXPECT_FALSE(f.Close());

  // A partial last record does not count as a record.
  WriteFileBytes(path, "AAAABB");
  ASSERT_TRUE(f.OpenRead(path, 4));
  EXPECT_EQ(f.Size(), 1);
  EXPECT_EQ(f.SizeBytes(), 6);
  EXPECT_FALSE(f.WriteAt(0, "XXXX"));  // opened for reading only
  EXPECT_NE(IOResult(), 0);
  EXPECT_FALSE(f.OpenRead(path, 0));
  EXPECT_EQ(IOResult(), ioInvalidParameter);
}

TEST_F(QorFileTest, OpenModes) {
  std::string path = dir + "modes.dat";
  TQorFile f;
  EXPECT_FALSE(f.OpenReadWrite(path));  // must exist
  EXPECT_EQ(IOResult(), ioFileNotFound);
  ASSERT_TRUE(f.OpenAppend(path, 2));  // made when missing
  EXPECT_TRUE(f.Write("ab"));
  ASSERT_TRUE(f.OpenAppend(path, 2));  // reopening closes the first
  EXPECT_EQ(f.Position(), 1);
  EXPECT_TRUE(f.Write("cd"));
  ASSERT_TRUE(f.OpenReadWrite(path, 1));
  EXPECT_EQ(f.Position(), 0);
  EXPECT_TRUE(f.WriteBytes("X", 1));
  char b[3] = {};
  EXPECT_TRUE(f.ReadBytes(b, 2));
  EXPECT_STREQ(b, "bc");
  f.Close();
  EXPECT_EQ(ReadFileBytes(path), "Xbcd");
  ASSERT_TRUE(f.Create(path));
  EXPECT_EQ(f.SizeBytes(), 0);

  TQorFile moved = std::move(f);
  EXPECT_FALSE(f.IsOpen());
  EXPECT_TRUE(moved.IsOpen());
  EXPECT_TRUE(moved.Write("z"));
}

TEST_F(QorFileTest, CheckedVariantsThrow) {
  std::string path = dir + "chk.dat";
  WriteFileBytes(path, "12345678");
  TQorFile f;
  ASSERT_TRUE(f.OpenReadWrite(path, 4));
  char rec[4];
  EXPECT_NO_THROW(f.CheckedReadAt(1, rec));
  EXPECT_NO_THROW(f.CheckedWriteAt(2, "9999"));
  try {
    f.CheckedRead(rec);
    FAIL() << "no exception";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.ErrorCode, ioReadPastEnd);
    EXPECT_STREQ(e.what(), "I/O error 100");
  }
  f.Close();
  EXPECT_THROW(f.CheckedWrite("1234"), EInOutError);
  EXPECT_THROW(f.CheckedSeek(0), EInOutError);
  IOResult();
}

TEST_F(QorFileTest, DiskFullIsReportedNotSwallowed) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  TQorFile f;
  ASSERT_TRUE(f.OpenReadWrite("/dev/full"));
  EXPECT_FALSE(f.WriteBytes("abc", 3));
  EXPECT_EQ(IOResult(), ioDiskFull);
  EXPECT_THROW(f.CheckedWrite("x"), EInOutError);
  f.Close();
  IOResult();

  // Text is buffered: the failure shows when the buffer goes out, at the latest on Close.
  TQorTextFile t;
  ASSERT_TRUE(t.Create("/dev/full"));
  EXPECT_TRUE(t.WriteLine("riga"));
  EXPECT_FALSE(t.Close());
  EXPECT_EQ(t.LastError(), ioDiskFull);
  EXPECT_EQ(IOResult(), ioDiskFull);
}

TEST(QorFileErrors, ErrnoNumbers) {
  EXPECT_EQ(IoErrorFromErrno(ENOENT), ioFileNotFound);
  EXPECT_EQ(IoErrorFromErrno(ENOTDIR), ioPathNotFound);
  EXPECT_EQ(IoErrorFromErrno(EACCES), ioAccessDenied);
  EXPECT_EQ(IoErrorFromErrno(EROFS), ioAccessDenied);
  EXPECT_EQ(IoErrorFromErrno(ETXTBSY), ioSharingViolation);
  EXPECT_EQ(IoErrorFromErrno(ENOSPC), ioDiskFull);
  EXPECT_EQ(IoErrorFromErrno(EIO, false), ioReadPastEnd);
  EXPECT_EQ(IoErrorFromErrno(EIO, true), ioDiskFull);
  EXPECT_EQ(IoErrorFromErrno(ECONNRESET), 1000 + ECONNRESET);
  SetIOResult(7);
  EXPECT_EQ(IOResult(), 7);
  EXPECT_EQ(IOResult(), 0);
}

TEST_F(QorFileTest, TextLines) {
  std::string path = dir + "t.txt";
  // CR LF, LF alone, an empty line, a CR inside a line, Windows-1252 bytes, no line end at the end.
  WriteFileBytes(path, "uno\r\ndue\n\ntre\rquattro\r\ngi\xE0 \x80\nultima");
  TQorTextFile t;
  ASSERT_TRUE(t.OpenRead(path));
  std::vector<std::string> lines;
  std::string line;
  while (t.ReadLine(line)) lines.push_back(line);
  EXPECT_EQ(t.LastError(), 0);
  EXPECT_TRUE(t.Eof());
  EXPECT_EQ(lines, (std::vector<std::string>{"uno", "due", "", "tre\rquattro", "gi\xE0 \x80", "ultima"}));
  EXPECT_FALSE(t.WriteLine("x"));
  EXPECT_EQ(IOResult(), ioNotOpenForOutput);
  t.Close();

  WriteFileBytes(path, "a\r\n");
  ASSERT_TRUE(t.OpenRead(path));
  EXPECT_FALSE(t.Eof());
  EXPECT_TRUE(t.ReadLine(line));
  EXPECT_EQ(line, "a");
  EXPECT_TRUE(t.Eof());
  EXPECT_FALSE(t.ReadLine(line));
  t.Close();

  WriteFileBytes(path, "");
  ASSERT_TRUE(t.OpenRead(path));
  EXPECT_TRUE(t.Eof());
  EXPECT_FALSE(t.ReadLine(line));
  t.Close();

  EXPECT_FALSE(t.OpenRead(dir + "none.txt"));
  EXPECT_EQ(IOResult(), ioFileNotFound);
}

TEST_F(QorFileTest, TextLinesAcrossBufferChunks) {
  std::string path = dir + "long.txt";
  std::string a(70000, 'a'), b(65535, 'b');
  WriteFileBytes(path, a + "\r\n" + b + "\r\n" + "c\n");
  TQorTextFile t;
  ASSERT_TRUE(t.OpenRead(path));
  std::string line;
  ASSERT_TRUE(t.ReadLine(line));
  EXPECT_EQ(line, a);
  ASSERT_TRUE(t.ReadLine(line));
  EXPECT_EQ(line, b);
  ASSERT_TRUE(t.ReadLine(line));
  EXPECT_EQ(line, "c");
  EXPECT_FALSE(t.ReadLine(line));
}

TEST_F(QorFileTest, TextWriteAndAppend) {
  std::string path = dir + "w.txt";
  TQorTextFile t;
  EXPECT_FALSE(t.OpenAppend(path));  // appending needs the file
  EXPECT_EQ(IOResult(), ioFileNotFound);
  ASSERT_TRUE(t.Create(path));
  EXPECT_TRUE(t.WriteLine("Esiste già"));
  EXPECT_TRUE(t.Write("senza fine"));
  std::string dummy;
  EXPECT_FALSE(t.ReadLine(dummy));
  EXPECT_EQ(IOResult(), ioNotOpenForInput);
  EXPECT_TRUE(t.Close());
  EXPECT_EQ(ReadFileBytes(path), "Esiste gi\xE0\r\nsenza fine");

  ASSERT_TRUE(t.OpenAppend(path));
  EXPECT_TRUE(t.WriteLine(""));
  EXPECT_TRUE(t.WriteLine("dopo"));
  EXPECT_TRUE(t.Close());
  EXPECT_EQ(ReadFileBytes(path), "Esiste gi\xE0\r\nsenza fine\r\ndopo\r\n");

  // A big text goes out whole, and the destructor writes what is left.
  {
    TQorTextFile big;
    ASSERT_TRUE(big.Create(path));
    for (int i = 0; i < 20000; ++i) big.WriteLine("riga " + std::to_string(i));
  }
  TQorTextFile r;
  ASSERT_TRUE(r.OpenRead(path));
  std::string line;
  int n = 0;
  while (r.ReadLine(line)) ASSERT_EQ(line, "riga " + std::to_string(n++));
  EXPECT_EQ(n, 20000);
}

TEST_F(QorFileTest, FoldersAndNames) {
  EXPECT_TRUE(DirectoryExists(dir));
  EXPECT_FALSE(FileExists(dir));
  EXPECT_TRUE(ForceDirectories(dir + "a/b/c/"));
  EXPECT_TRUE(DirectoryExists(dir + "a/b/c"));
  EXPECT_TRUE(ForceDirectories(dir + "a/b"));  // already there
  EXPECT_FALSE(ForceDirectories(""));
  IOResult();

  EXPECT_TRUE(CreateDir(dir + "d"));
  EXPECT_FALSE(CreateDir(dir + "d"));
  EXPECT_EQ(IOResult(), ioAlreadyExists);
  EXPECT_FALSE(CreateDir(dir + "x/y/"));
  EXPECT_EQ(IOResult(), ioPathNotFound);

  WriteFileBytes(dir + "f.txt", "12345");
  EXPECT_TRUE(FileExists(dir + "f.txt"));
  EXPECT_FALSE(DirectoryExists(dir + "f.txt"));
  EXPECT_EQ(FileSize(dir + "f.txt"), 5);
  EXPECT_EQ(FileSize(dir + "none"), -1);
  EXPECT_EQ(FileSize(dir), -1);
  EXPECT_GT(DiskFree(dir), 0);
  EXPECT_EQ(DiskFree(dir + "none/"), -1);

  EXPECT_FALSE(DeleteFile(dir + "none"));
  EXPECT_EQ(IOResult(), ioFileNotFound);
  EXPECT_FALSE(DeleteFile(dir + "d"));  // a folder is not deleted as a file
  EXPECT_EQ(IOResult(), ioAccessDenied);
  EXPECT_TRUE(DeleteFile(dir + "f.txt"));
  EXPECT_FALSE(FileExists(dir + "f.txt"));

  // Names in Windows-1252 are UTF-8 on disk and come back as they went.
  std::string name = "perché €.txt";
  TQorFile f;
  ASSERT_TRUE(f.Create(dir + name));
  f.Close();
  EXPECT_TRUE(FileExists(dir + name));
  struct stat st{};
  EXPECT_EQ(stat((dir + "perch\xC3\xA9 \xE2\x82\xAC.txt").c_str(), &st), 0);
  auto list = ListFolder(dir, "perch*");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].Name, name);
}

TEST_F(QorFileTest, RenameNeverReplaces) {
  WriteFileBytes(dir + "a", "A");
  WriteFileBytes(dir + "b", "B");
  EXPECT_FALSE(RenameFile(dir + "a", dir + "b"));
  EXPECT_EQ(IOResult(), ioAlreadyExists);
  EXPECT_EQ(ReadFileBytes(dir + "a"), "A");
  EXPECT_EQ(ReadFileBytes(dir + "b"), "B");
  EXPECT_TRUE(RenameFile(dir + "a", dir + "c"));
  EXPECT_FALSE(FileExists(dir + "a"));
  EXPECT_EQ(ReadFileBytes(dir + "c"), "A");
  EXPECT_FALSE(RenameFile(dir + "a", dir + "d"));
  EXPECT_EQ(IOResult(), ioFileNotFound);
  EXPECT_FALSE(RenameFile(dir + "c", dir + "none/c"));
  EXPECT_EQ(IOResult(), ioPathNotFound);
}

// A backup made as a second name leaves the original where it is, and a file replaced afterwards
// keeps the backup's old contents.
TEST_F(QorFileTest, ASecondNameLeavesTheOriginalInPlace) {
  WriteFileBytes(dir + "anno", "vecchio");
  ASSERT_TRUE(LinkOrCopyFile(dir + "anno", dir + "anno.SAV"));
  EXPECT_EQ(ReadFileBytes(dir + "anno"), "vecchio");
  TFileAside nuovo;
  ASSERT_TRUE(nuovo.Create(dir + "anno"));
  ASSERT_TRUE(nuovo.Write("nuovo", 5));
  ASSERT_TRUE(nuovo.Commit());
  EXPECT_EQ(ReadFileBytes(dir + "anno"), "nuovo");
  EXPECT_EQ(ReadFileBytes(dir + "anno.SAV"), "vecchio");
  EXPECT_FALSE(LinkOrCopyFile(dir + "anno", dir + "anno.SAV"));
  EXPECT_EQ(IOResult(), ioAlreadyExists);
  EXPECT_FALSE(LinkOrCopyFile(dir + "manca", dir + "altro"));
  EXPECT_EQ(IOResult(), ioFileNotFound);
}

TEST_F(QorFileTest, CopyFile) {
  std::string src = dir + "src.bin";
  std::string data;
  for (int i = 0; i < 1300; ++i) data += static_cast<char>(i * 7);
  WriteFileBytes(src, data);
  TDateTime old = EncodeDate(2021, 3, 4) + EncodeTime(5, 6, 7, 0);
  ASSERT_TRUE(FileSetDate(src, old));

  EXPECT_TRUE(CopyFile(src, dir + "dst.bin"));
  EXPECT_EQ(ReadFileBytes(dir + "dst.bin"), data);
  TDateTime copied = 0;
  ASSERT_TRUE(FileAge(dir + "dst.bin", copied));
  EXPECT_NEAR(copied, old, 1.0 / 86400000);

  WriteFileBytes(dir + "other", "keep");
  EXPECT_FALSE(CopyFile(src, dir + "other", false));
  EXPECT_EQ(IOResult(), ioFileExists);
  EXPECT_EQ(ReadFileBytes(dir + "other"), "keep");
  EXPECT_TRUE(CopyFile(src, dir + "other", true));
  EXPECT_EQ(ReadFileBytes(dir + "other"), data);

  // Onto itself, by the same or another spelling: refused, and the file stays whole.
  EXPECT_FALSE(CopyFile(src, src));
  EXPECT_EQ(IOResult(), ioSharingViolation);
  EXPECT_FALSE(CopyFile(src, dir + "./src.bin"));
  EXPECT_EQ(IOResult(), ioSharingViolation);
  EXPECT_EQ(ReadFileBytes(src), data);

  EXPECT_FALSE(CopyFile(dir + "none", dir + "x"));
  EXPECT_EQ(IOResult(), ioFileNotFound);
  EXPECT_FALSE(FileExists(dir + "x"));
  EXPECT_FALSE(CopyFile(src, dir + "none/x"));
  EXPECT_EQ(IOResult(), ioPathNotFound);
}

// Writes past a size fail while it lives (EFBIG, as a full disk): the process's file size limit.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldSignal_ = signal(SIGXFSZ, SIG_IGN);
    rlimit r = old_;
    r.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &r);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, oldSignal_);
  }

 private:
  rlimit old_{};
  sighandler_t oldSignal_;
};

int FilesIn(const std::string& folder) {
  int n = 0;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d)) n += std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0;
    closedir(d);
  }
  return n;
}

TEST_F(QorFileTest, AFailedCopyOrWriteLeavesTheOldFileWhole) {
  std::string big(200000, 'x');
  WriteFileBytes(dir + "src.bin", big);
  WriteFileBytes(dir + "dst.bin", "vecchio");

  // The source fails to read half way (a file that cannot be read at all, here).
  EXPECT_FALSE(CopyFile("/proc/self/mem", dir + "dst.bin"));
  EXPECT_EQ(IOResult(), ioReadPastEnd);
  EXPECT_EQ(ReadFileBytes(dir + "dst.bin"), "vecchio");
  {
    FileSizeLimit limit(50000);
    // The disk fills up half way, for a copy and for a whole file.
    EXPECT_FALSE(CopyFile(dir + "src.bin", dir + "dst.bin"));
    EXPECT_EQ(IOResult(), ioDiskFull);
    EXPECT_FALSE(WriteWholeFile(dir + "dst.bin", big));
    EXPECT_EQ(IOResult(), ioDiskFull);
  }
  EXPECT_EQ(ReadFileBytes(dir + "dst.bin"), "vecchio");
  EXPECT_EQ(FilesIn(dir), 2);  // nothing left aside

  EXPECT_TRUE(WriteWholeFile(dir + "dst.bin", "nuovo"));
  EXPECT_EQ(ReadFileBytes(dir + "dst.bin"), "nuovo");
  EXPECT_FALSE(WriteWholeFile(dir + "none/x", "a"));
  EXPECT_EQ(IOResult(), ioPathNotFound);

  // A new file gets the usual mode, not the private one it had while it was written.
  EXPECT_TRUE(WriteWholeFile(dir + "mode.txt", "m"));
  mode_t mask = umask(022);
  umask(mask);
  struct stat st{};
  ASSERT_EQ(stat((dir + "mode.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask);

  // Through a link the file it points at is replaced; the link stays a link.
  ASSERT_EQ(symlink((dir + "dst.bin").c_str(), (dir + "link.bin").c_str()), 0);
  EXPECT_TRUE(CopyFile(dir + "src.bin", dir + "link.bin"));
  ASSERT_EQ(lstat((dir + "link.bin").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadFileBytes(dir + "dst.bin"), big);
}

// A file written aside and not forced to the disk is put in place as a forced one is: whole, with
// the usual mode, nothing left beside it, the old file whole when the disk fills.
TEST_F(QorFileTest, AnAsideFileNotForcedIsStillPutInPlaceWhole) {
  WriteFileBytes(dir + "dati.ddx", "vecchio");
  for (bool lasting : {true, false}) {
    SCOPED_TRACE(lasting);
    const std::string prima = ReadFileBytes(dir + "dati.ddx");
    {
      FileSizeLimit limit(1000);
      TFileAside a;
      ASSERT_TRUE(a.Create(dir + "dati.ddx"));
      const std::string grande(5000, 'g');
      EXPECT_FALSE(a.Write(grande.data(), grande.size()) && a.Commit(0666, true, lasting));
    }
    EXPECT_EQ(ReadFileBytes(dir + "dati.ddx"), prima);
    TFileAside a;
    ASSERT_TRUE(a.Create(dir + "dati.ddx"));
    const std::string nuovo = lasting ? "forzato" : "non forzato";
    ASSERT_TRUE(a.Write(nuovo.data(), nuovo.size()));
    ASSERT_TRUE(a.Commit(0666, true, lasting));
    EXPECT_EQ(ReadFileBytes(dir + "dati.ddx"), nuovo);
    EXPECT_EQ(FilesIn(dir), 1) << "nothing left aside";
    mode_t mask = umask(022);
    umask(mask);
    struct stat st{};
    ASSERT_EQ(stat((dir + "dati.ddx").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask);
  }
}

TEST_F(QorFileTest, FileDates) {
  WriteFileBytes(dir + "d.txt", "x");
  TDateTime when = EncodeDate(1999, 12, 31) + EncodeTime(23, 59, 58, 250);
  ASSERT_TRUE(FileSetDate(dir + "d.txt", when));
  TDateTime back = 0;
  ASSERT_TRUE(FileAge(dir + "d.txt", back));
  EXPECT_NEAR(back, when, 1.0 / 86400000);
  EXPECT_FALSE(FileAge(dir + "none", back));
  EXPECT_FALSE(FileSetDate(dir + "none", when));
  EXPECT_EQ(IOResult(), ioFileNotFound);
}

TEST_F(QorFileTest, ListFolderByMask) {
  for (const char* n : {"a.txt", "B.TXT", "c.dat", "d", "ab.txt.bak", "z1.dat"}) WriteFileBytes(dir + n, "");
  CreateDir(dir + "sub");
  CreateDir(dir + ".Archivi");
  auto names = [&](const std::string& mask, int kinds = lfAll, bool ignoreCase = true) {
    std::vector<std::string> r;
    for (const auto& e : ListFolder(dir, mask, kinds, ignoreCase)) r.push_back(e.Name + (e.IsDir ? "/" : ""));
    return r;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(names("*.*"), (V{".Archivi/", "a.txt", "ab.txt.bak", "B.TXT", "c.dat", "d", "sub/", "z1.dat"}));
  EXPECT_EQ(names("*.txt"), (V{"a.txt", "B.TXT"}));
  EXPECT_EQ(names("*.txt", lfAll, false), (V{"a.txt"}));
  EXPECT_EQ(names("?.dat"), (V{"c.dat"}));
  EXPECT_EQ(names("*", lfFolders), (V{".Archivi/", "sub/"}));
  EXPECT_EQ(names("*", lfFiles).size(), 6u);
  EXPECT_TRUE(ListFolder(dir + "none/").empty());

  WriteFileBytes(dir + "c.dat", "1234");
  auto one = ListFolder(dir, "c.dat");
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].Size, 4);
  EXPECT_GT(one[0].Time, EncodeDate(2020, 1, 1));
}

TEST(QorFileMask, Matching) {
  struct Case {
    const char* name;
    const char* mask;
    bool ignoreCase;
    bool match;
  } cases[] = {
      {"abc", "a*c", true, true},        {"ac", "a*c", true, true},         {"abcd", "a*c", true, false},
      {"a.b.c", "*.c", true, true},      {"abc", "???", true, true},        {"ab", "???", true, false},
      {"GSCA0001.DAT", "gsca????.dat", true, true},
      {"GSCA0001.DAT", "gsca????.dat", false, false},
      {"noext", "*.*", true, true},      {"anything", "", true, true},      {"aXbXc", "a*b*c", true, true},
      {"aXbX", "a*b*c", true, false},    {"CAFÉ.txt", "café.*", true, true}, {"CAFÉ.txt", "café.*", false, false},
      {"ŠKODA", "škoda", true, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MatchesMask(c.name, c.mask, c.ignoreCase), c.match) << c.name << " ~ " << c.mask;
}

TEST(QorFileNames, PathParts) {
  struct Case {
    const char* path;
    const char* dir;
    const char* name;
    const char* ext;
  } cases[] = {
      {"/prog/Dati/CLIENTI.A1R", "/prog/Dati/", "CLIENTI.A1R", ".A1R"},
      {"CLIENTI.A1R", "", "CLIENTI.A1R", ".A1R"},
      {"/prog/Dati/", "/prog/Dati/", "", ""},
      {"/prog/a.b/noext", "/prog/a.b/", "noext", ""},
      {"archivio.tar.gz", "", "archivio.tar.gz", ".gz"},
      {"/prog/.Archivi", "/prog/", ".Archivi", ".Archivi"},
      {"nome.", "", "nome.", "."},
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ExtractFilePath(c.path), c.dir);
    EXPECT_EQ(ExtractFileName(c.path), c.name);
    EXPECT_EQ(ExtractFileExt(c.path), c.ext);
  }
  EXPECT_EQ(ChangeFileExt("/p/qoSys.dat", ".Old"), "/p/qoSys.Old");
  EXPECT_EQ(ChangeFileExt("/p/qoSys", ".Old"), "/p/qoSys.Old");
  EXPECT_EQ(ChangeFileExt("/p.q/qoSys", ".Sv3"), "/p.q/qoSys.Sv3");
  EXPECT_EQ(ChangeFileExt("a.b.c", ""), "a.b");
  EXPECT_EQ(IncludeTrailingPathDelimiter("/prog"), "/prog/");
  EXPECT_EQ(IncludeTrailingPathDelimiter("/prog/"), "/prog/");
  EXPECT_EQ(IncludeTrailingPathDelimiter(""), "/");
}

TEST(QorFileNames, ExpandAndCurrentFolder) {
  EXPECT_EQ(ExpandFileName("/a/./b/../c/"), "/a/c/");
  EXPECT_EQ(ExpandFileName("//a//b"), "/a/b");
  EXPECT_EQ(ExpandFileName("/.."), "/");
  EXPECT_EQ(ExpandFileName("/a/b/.."), "/a");
  EXPECT_EQ(ExpandFileName(""), "");

  std::string before = GetCurrentDir();
  std::string dir = NewTempDir("cwd");
  ASSERT_TRUE(SetCurrentDir(dir));
  char real[4096];
  ASSERT_TRUE(realpath(dir.c_str(), real));
  EXPECT_EQ(GetCurrentDir(), std::string(real));
  EXPECT_EQ(ExpandFileName("x/../y.txt"), std::string(real) + "/y.txt");
  EXPECT_FALSE(SetCurrentDir(dir + "none"));
  EXPECT_EQ(IOResult(), ioPathNotFound);
  EXPECT_EQ(GetCurrentDir(), std::string(real));
  ASSERT_TRUE(SetCurrentDir(before));
}

}  // namespace

namespace {

// The view shows the file as it was when mapped, also after it is closed and renamed aside (the
// journal rewrite reads the old file through it while the new one takes its name).
TEST_F(QorFileTest, AViewShowsTheWholeFileAfterCloseAndRename) {
  const std::string bytes = std::string("abc\0def", 7) + std::string(10000, 'x');
  WriteFileBytes(dir + "v.dat", bytes);
  TQorFile f;
  ASSERT_TRUE(f.OpenRead(dir + "v.dat", 7));
  TFileView v;
  ASSERT_TRUE(v.Map(f));
  f.Close();
  ASSERT_EQ(std::rename((dir + "v.dat").c_str(), (dir + "v.SAV").c_str()), 0);
  WriteFileBytes(dir + "v.dat", "new");
  ASSERT_EQ(v.Bytes(), static_cast<int64_t>(bytes.size()));
  EXPECT_EQ(std::string(v.Data(), static_cast<size_t>(v.Bytes())), bytes);

  WriteFileBytes(dir + "vuoto.dat", "");
  ASSERT_TRUE(f.OpenRead(dir + "vuoto.dat"));
  EXPECT_TRUE(v.Map(f));  // an empty file is an empty view
  EXPECT_EQ(v.Bytes(), 0);
  f.Close();
  EXPECT_FALSE(v.Map(f));  // not open
}

}  // namespace
