#include "platform/os/FileCase.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "platform/os/QorFile.h"
#include "support/TestEnv.h"

TEST(FileCase, DataFilesFoundWhateverTheirLetterCase) {
  const std::string d = qortest::NewTempDir("case");
  qortest::WriteFileBytes(d + "CLIENTI.A1R", "abc");
  ForceDirectories(d + "DATI/D5");
  qortest::WriteFileBytes(d + "DATI/D5/F001.JPG", "x");
  TQorFile f;
  ASSERT_TRUE(f.OpenRead(d + "Clienti.a1r"));
  f.Close();
  EXPECT_TRUE(FileExists(d + "Dati/d5/f001.jpg"));
  // A save replaces the one file there, never a second beside it.
  ASSERT_TRUE(WriteWholeFile(d + "clienti.A1R", "nuovo"));
  EXPECT_EQ(ListFolder(d, "*.a1r").size(), 1u);
  EXPECT_EQ(qortest::ReadFileBytes(d + "CLIENTI.A1R"), "nuovo");
  TQorTextFile t;
  ASSERT_TRUE(t.Create(d + "Clienti.A1r"));
  t.WriteLine("riga");
  t.Close();
  EXPECT_EQ(ListFolder(d, "*.a1r").size(), 1u);
  ASSERT_TRUE(RenameFile(d + "clienti.a1r", d + "Altro.dat"));
  EXPECT_TRUE(FileExists(d + "Altro.dat"));
  EXPECT_TRUE(DeleteFile(d + "ALTRO.DAT"));
  EXPECT_TRUE(ListFolder(d, "*.dat").empty());
  // A name that exists as spelled is taken as it is; nothing matching keeps the name.
  qortest::WriteFileBytes(d + "a.txt", "1");
  qortest::WriteFileBytes(d + "A.TXT", "2");
  EXPECT_EQ(qortest::ReadFileBytes(d + "a.txt"), "1");
  EXPECT_EQ(ResolveFileCase(d + "nuovo.txt"), d + "nuovo.txt");
}

namespace {

// Sets the folder's modification time (UTIME_NOW for now) and gives it back as the folder has it.
timespec ImpostaModifica(const std::string& d, timespec t) {
  const timespec tempi[2] = {{0, UTIME_OMIT}, t};
  EXPECT_EQ(utimensat(AT_FDCWD, d.c_str(), tempi, 0), 0);
  struct stat st{};
  EXPECT_EQ(stat(d.c_str(), &st), 0);
  return st.st_mtim;
}

}  // namespace

TEST(FileCase, AMissingNameInAnUnchangedFolderDoesNotReadTheFolderAgain) {
  const std::string d = qortest::NewTempDir("casecache");
  qortest::WriteFileBytes(d + "ARTICOLI.A1R", "a");
  // A folder last changed a while ago: its listing is trusted once read.
  ImpostaModifica(d, {time(nullptr) - 30, 5000});
  EXPECT_EQ(ResolveFileCase(d + "articoli.a1r"), d + "ARTICOLI.A1R");
  const unsigned letture = LettureCartelleFileCase();
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(ResolveFileCase(d + "Manca" + std::to_string(i) + ".dat"), d + "Manca" + std::to_string(i) + ".dat");
    EXPECT_EQ(ResolveFileCase(d + "Articoli.A1r"), d + "ARTICOLI.A1R");
  }
  EXPECT_EQ(LettureCartelleFileCase(), letture);
  // A change of the folder is seen at once: the new file is found by any case.
  qortest::WriteFileBytes(d + "Nuovo.DAT", "n");
  EXPECT_EQ(ResolveFileCase(d + "NUOVO.dat"), d + "Nuovo.DAT");
  ASSERT_TRUE(DeleteFile(d + "ARTICOLI.A1R"));
  EXPECT_EQ(ResolveFileCase(d + "articoli.a1r"), d + "articoli.a1r");
}

TEST(FileCase, AFileMadeInTheSameTickAsTheListingIsStillFound) {
  const std::string d = qortest::NewTempDir("casetick");
  qortest::WriteFileBytes(d + "A.DAT", "a");
  // The listing is read in the tick of the folder's last change (a stamp not behind the clock) ...
  const timespec t = ImpostaModifica(d, {time(nullptr) + 1, 5000});
  EXPECT_EQ(ResolveFileCase(d + "manca.dat"), d + "manca.dat");
  // ... and a file made in that same tick leaves the folder's time as it was.
  qortest::WriteFileBytes(d + "MANCA.DAT", "m");
  ImpostaModifica(d, t);
  EXPECT_EQ(ResolveFileCase(d + "manca.dat"), d + "MANCA.DAT");
  // On a file system that keeps whole seconds, a listing is trusted two seconds on only.
  const timespec s = ImpostaModifica(d, {time(nullptr) - 1, 0});
  EXPECT_EQ(ResolveFileCase(d + "altro.dat"), d + "altro.dat");
  qortest::WriteFileBytes(d + "ALTRO.DAT", "a");
  ImpostaModifica(d, s);
  EXPECT_EQ(ResolveFileCase(d + "altro.dat"), d + "ALTRO.DAT");
}

TEST(FileCase, WorkFilesOfTheExactFolderKeepTheirNames) {
  const std::string d = qortest::NewTempDir("casetmp");
  const std::string altra = qortest::NewTempDir("casetmpaltra");
  ImpostaCartellaNomiEsatti(d);
  // Two windows' work files that differ only by case stay two files.
  ASSERT_TRUE(WriteWholeFile(d + "AppUscSm.tmp", "banco"));
  ASSERT_TRUE(WriteWholeFile(d + "AppUscSM.tmp", "spostamento"));
  EXPECT_EQ(qortest::ReadFileBytes(d + "AppUscSm.tmp"), "banco");
  EXPECT_EQ(qortest::ReadFileBytes(d + "AppUscSM.tmp"), "spostamento");
  EXPECT_TRUE(DeleteFile(d + "AppUscSM.tmp"));
  EXPECT_FALSE(FileExists(d + "AppUscSM.tmp"));
  EXPECT_EQ(qortest::ReadFileBytes(d + "AppUscSm.tmp"), "banco");
  // Other files of that folder, and work files of any other folder, are found by any case.
  qortest::WriteFileBytes(d + "QOPARSYS.DAT", "p");
  EXPECT_TRUE(FileExists(d + "QoParSys.dat"));
  qortest::WriteFileBytes(altra + "LAVORO.TMP", "l");
  EXPECT_EQ(ResolveFileCase(altra + "Lavoro.tmp"), altra + "LAVORO.TMP");
  ImpostaCartellaNomiEsatti("");
  EXPECT_EQ(ResolveFileCase(d + "appuscsm.TMP"), d + "AppUscSm.tmp");
}

TEST(FileCase, TheProgramsOwnCreatesRenamesAndDeletesKeepTheListing) {
  const std::string d = qortest::NewTempDir("caseproprie");
  qortest::WriteFileBytes(d + "ARTICOLI.A1R", "a");
  ImpostaModifica(d, {time(nullptr) - 30, 5000});
  EXPECT_EQ(ResolveFileCase(d + "articoli.a1r"), d + "ARTICOLI.A1R");
  const unsigned letture = LettureCartelleFileCase();
  // Many new files, each name a miss before it is made: none reads the folder.
  for (int i = 0; i < 40; ++i) {
    const std::string n = "Fattura" + std::to_string(i) + ".Xml";
    ASSERT_TRUE(WriteWholeFile(d + n, "x"));
    TQorFile f;
    ASSERT_TRUE(f.Create(d + "Righe" + std::to_string(i) + ".dat", 1));
    f.Close();
  }
  ASSERT_TRUE(ForceDirectories(d + "Sotto"));
  ASSERT_TRUE(RenameFile(d + "Fattura0.Xml", d + "Spostata.Xml"));
  ASSERT_TRUE(DeleteFile(d + "Fattura1.Xml"));
  EXPECT_EQ(LettureCartelleFileCase(), letture);
  // What the program made is found by any case, what it removed or renamed is not.
  EXPECT_EQ(ResolveFileCase(d + "FATTURA7.XML"), d + "Fattura7.Xml");
  EXPECT_EQ(ResolveFileCase(d + "righe39.DAT"), d + "Righe39.dat");
  EXPECT_EQ(ResolveFileCase(d + "SPOSTATA.xml"), d + "Spostata.Xml");
  EXPECT_EQ(ResolveFileCase(d + "sotto"), d + "Sotto");
  EXPECT_EQ(ResolveFileCase(d + "FATTURA0.XML"), d + "FATTURA0.XML");
  EXPECT_EQ(ResolveFileCase(d + "FATTURA1.XML"), d + "FATTURA1.XML");
  EXPECT_EQ(LettureCartelleFileCase(), letture);
  // A save over an existing file by another case still replaces that one file.
  ASSERT_TRUE(WriteWholeFile(d + "FATTURA2.XML", "nuovo"));
  EXPECT_EQ(qortest::ReadFileBytes(d + "Fattura2.Xml"), "nuovo");
  EXPECT_EQ(ListFolder(d, "fattura2.*").size(), 1u);
  // A file another station makes changes the folder's time: it is found by any case.
  ImpostaModifica(d, {time(nullptr) - 20, 7000});
  qortest::WriteFileBytes(d + "ALTRA.DAT", "s");
  ImpostaModifica(d, {time(nullptr) - 10, 9000});
  EXPECT_EQ(ResolveFileCase(d + "altra.dat"), d + "ALTRA.DAT");
  EXPECT_EQ(LettureCartelleFileCase(), letture + 1);
  // And one it removes is no longer given.
  ASSERT_EQ(unlink((d + "ALTRA.DAT").c_str()), 0);
  ImpostaModifica(d, {time(nullptr) - 5, 9000});
  EXPECT_EQ(ResolveFileCase(d + "altra.dat"), d + "altra.dat");
}

TEST(FileCase, RemovingOneOfTwoNamesThatFoldAlikeLeavesTheOther) {
  const std::string d = qortest::NewTempDir("casedue");
  qortest::WriteFileBytes(d + "a.txt", "1");
  qortest::WriteFileBytes(d + "A.TXT", "2");
  ImpostaModifica(d, {time(nullptr) - 30, 5000});
  EXPECT_EQ(ResolveFileCase(d + "a.Txt"), d + "A.TXT");
  ASSERT_TRUE(DeleteFile(d + "A.TXT"));
  EXPECT_EQ(ResolveFileCase(d + "a.Txt"), d + "a.txt");
}
