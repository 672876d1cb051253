// Savepoints of a journal's change set: the changes made after one are forgotten alone, whatever
// their kind and whatever the files went through before it, and the commit then writes exactly
// what was kept.
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include <map>
#include <string>

#include "platform/os/FileChangeSet.h"
#include "platform/os/FileJournal.h"
#include "platform/os/QorFile.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace filejournalpunto_test {

using Cartella = std::map<std::string, std::string>;  // file name -> bytes

class FileJournalPuntoTest : public ::testing::Test {
 protected:
  std::string d, g;
  void SetUp() override {
    d = qortest::NewTempDir("fjp");
    g = d + "giornali/";
    ASSERT_TRUE(ForceDirectories(g));
    qortest::WriteFileBytes(d + "record.dat", std::string(640, 'r'));
    qortest::WriteFileBytes(d + "testo.txt", "riga 1\r\n");
    qortest::WriteFileBytes(d + "intero.txt", "vecchio intero");
    qortest::WriteFileBytes(d + "via.txt", "da cancellare");
    qortest::WriteFileBytes(d + "sposta.txt", "da rinominare");
  }
  // The folder through the file layer (an open posting's changes included), or raw from the disk.
  Cartella Leggi(bool disco = false) {
    Cartella c;
    if (disco) {
      for (const auto& e : std::filesystem::directory_iterator(d))
        if (e.is_regular_file()) c[e.path().filename().string()] = qortest::ReadFileBytes(e.path().string());
      return c;
    }
    for (const TFileInfo& f : ListFolder(d, "*", lfFiles)) {
      TQorFile r;
      std::string b(static_cast<size_t>(std::max<int64_t>(f.Size, 0)), '\0');
      c[f.Name] = r.OpenRead(d + f.Name) && (b.empty() || r.ReadBytes(b.data(), f.Size)) ? b : "<illeggibile>";
    }
    return c;
  }
  static bool Scrivi(const std::string& path, int64_t rec, char c, int64_t dim = 64) {
    TQorFile f;
    const std::string b(static_cast<size_t>(dim), c);
    return f.OpenReadWrite(path, static_cast<int>(dim)) && f.WriteAt(rec, b.data());
  }
  // A group before the savepoint: files the next one changes again.
  bool Primo() {
    return Scrivi(d + "record.dat", 3, 'A') && Scrivi(d + "record.dat", 70, 'B') &&  // one appended
           WriteWholeFile(d + "intero.txt", "primo") && WriteWholeFile(d + "nuovo1.txt", "fatto dal primo");
  }
  // Every kind of change, on files the first group changed and on others.
  bool Secondo() {
    if (!Scrivi(d + "record.dat", 3, 'X') || !Scrivi(d + "record.dat", 90, 'Y')) return false;
    TQorFile r;
    if (!r.OpenReadWrite(d + "record.dat") || !r.Seek(100) || !r.Truncate()) return false;  // cut short
    r.Close();
    if (!Scrivi(d + "record.dat", 1, 'Z')) return false;
    TQorTextFile t;
    if (!t.OpenAppend(d + "testo.txt") || !t.WriteLine("riga 2") || !t.Close()) return false;
    if (!WriteWholeFile(d + "intero.txt", "secondo, più lungo del primo")) return false;
    if (!WriteWholeFile(d + "nuovo1.txt", "riscritto dal secondo")) return false;
    if (!WriteWholeFile(d + "nuovo2.txt", "fatto dal secondo")) return false;
    if (!DeleteFile(d + "via.txt")) return false;
    return RenameFile(d + "sposta.txt", d + "spostato.txt");
  }
};

TEST_F(FileJournalPuntoTest, ASecondGroupDroppedLeavesTheFirstToBeCommittedAlone) {
  const Cartella prima = Leggi();
  TFileJournal j;
  ASSERT_TRUE(j.Begin(g, "prova"));
  ASSERT_TRUE(Primo());
  const Cartella dopoPrimo = Leggi();
  const int record = j.Records();
  const size_t file = j.Files().size();
  // Dropped twice over, with more changes each time: every kind comes back as it was.
  for (int giro = 0; giro < 2; ++giro) {
    SCOPED_TRACE(giro);
    ASSERT_TRUE(j.Savepoint());
    EXPECT_FALSE(j.Savepoint()) << "one at a time";
    ASSERT_TRUE(Secondo());
    EXPECT_NE(Leggi(), dopoPrimo);
    j.RollbackToSavepoint();
    EXPECT_EQ(Leggi(), dopoPrimo);
    EXPECT_EQ(j.Records(), record);
    EXPECT_EQ(j.Files().size(), file);
    EXPECT_EQ(Leggi(true), prima) << "nothing reaches the disk before the commit";
  }
  // A third group kept; the commit writes the first and the third.
  ASSERT_TRUE(j.Savepoint());
  ASSERT_TRUE(Scrivi(d + "record.dat", 5, 'T'));
  ASSERT_TRUE(WriteWholeFile(d + "nuovo3.txt", "fatto dal terzo"));
  j.ReleaseSavepoint();
  const Cartella finale = Leggi();
  EXPECT_EQ(finale.at("record.dat").substr(3 * 64, 64), std::string(64, 'A'));
  EXPECT_EQ(finale.at("record.dat").size(), 71u * 64);
  EXPECT_EQ(finale.count("nuovo2.txt"), 0u);
  EXPECT_EQ(finale.at("via.txt"), "da cancellare");
  ASSERT_TRUE(j.Commit());
  EXPECT_EQ(Leggi(true), finale);
  EXPECT_TRUE(FindLeftJournals(g).empty());
}

// A write of the dropped group that failed (a file grown past what the disk takes) fails nothing
// else: the posting commits the groups before it.
TEST_F(FileJournalPuntoTest, AFailedWriteInADroppedGroupLeavesThePostingSound) {
  const int esito = qortest::EsitoInFiglio([&] {
    TFileJournal j;
    if (!j.Begin(g, "prova") || !Primo()) return 1;
    const Cartella dopoPrimo = Leggi();
    if (!j.Savepoint()) return 2;
    rlimit r{};
    getrlimit(RLIMIT_FSIZE, &r);
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limite{8192, r.rlim_max};  // the soft limit only: lifted again below
    setrlimit(RLIMIT_FSIZE, &limite);
    if (Scrivi(d + "record.dat", 0, 'F', 16384)) return 3;  // refused: past the limit
    if (!j.Failed()) return 4;
    setrlimit(RLIMIT_FSIZE, &r);
    j.RollbackToSavepoint();
    if (j.Failed() || Leggi() != dopoPrimo) return 5;
    if (!j.Commit()) return 6;
    return Leggi(true) == dopoPrimo ? 0 : 7;
  });
  EXPECT_EQ(esito, 0);
}

// A mode given inside a dropped group comes back with it; one given before a savepoint stays
// through it, bytes changed after the savepoint or not; the commit writes the mode kept.
TEST_F(FileJournalPuntoTest, AModeGivenInADroppedGroupComesBack) {
  const std::string p = d + "modo.dat";
  auto modo = [&p] {
    struct stat st{};
    return cambi::Stato(p, &st) == 1 ? static_cast<int>(st.st_mode & 07777) : -1;
  };
  auto dimensione = [&p] {
    struct stat st{};
    return cambi::Stato(p, &st) == 1 ? static_cast<int64_t>(st.st_size) : -1;
  };
  TFileJournal j;
  ASSERT_TRUE(j.Begin(g, "prova"));
  TQorFile f;
  ASSERT_TRUE(f.Create(p, 8));
  ASSERT_TRUE(f.Write("12345678"));
  ASSERT_TRUE(cambi::CambiaModo(f.Handle(), 0644));
  ASSERT_TRUE(j.Savepoint());
  ASSERT_TRUE(cambi::CambiaModo(f.Handle(), 0600));
  ASSERT_TRUE(f.Write("abcdefgh"));
  EXPECT_EQ(modo(), 0600);
  EXPECT_EQ(dimensione(), 16);
  j.RollbackToSavepoint();
  EXPECT_EQ(modo(), 0644);
  EXPECT_EQ(dimensione(), 8);
  ASSERT_TRUE(cambi::CambiaModo(f.Handle(), 0640));
  for (bool scrive : {false, true}) {
    SCOPED_TRACE(scrive);
    ASSERT_TRUE(j.Savepoint());
    if (scrive) ASSERT_TRUE(f.WriteAt(3, "ABCDEFGH"));
    j.RollbackToSavepoint();
    EXPECT_EQ(modo(), 0640);
    EXPECT_EQ(dimensione(), 8);
  }
  f.Close();
  ASSERT_TRUE(j.Commit());
  struct stat st{};
  ASSERT_EQ(stat(p.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(qortest::ReadFileBytes(p), "12345678");
}

}  // namespace filejournalpunto_test
