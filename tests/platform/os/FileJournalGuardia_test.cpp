// A station's journals against what else reaches the shared folder: a copy of a
// journal taken during a commit and put back, a program folder copied to a
// second station, a folder swapped for a link while postings commit, a removal
// through a swapped folder, and a large file kept on the disk, not in memory,
// while its posting is open.
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/FileCase.h"
#include "platform/os/FileJournal.h"
#include "platform/os/QorFile.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace filejournal_guardia_test {

// Every entry beneath a folder, recursively: path -> kind, mode and bytes (a
// link's target).
void Fotografia(const std::string& dir, const std::string& rel, std::map<std::string, std::string>& out) {
  DIR* d = opendir((dir + rel).c_str());
  if (!d) return;
  std::vector<std::string> nomi;
  while (dirent* e = readdir(d))
    if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") nomi.emplace_back(e->d_name);
  closedir(d);
  for (const std::string& n : nomi) {
    const std::string p = dir + rel + n;
    struct stat st {};
    if (lstat(p.c_str(), &st) != 0) continue;
    std::string v = std::to_string(st.st_mode) + ":";
    if (S_ISREG(st.st_mode)) v += qortest::ReadFileBytes(p);
    if (S_ISLNK(st.st_mode)) {
      char b[4096];
      const ssize_t l = readlink(p.c_str(), b, sizeof b);
      if (l > 0) v.append(b, static_cast<size_t>(l));
    }
    out[rel + n] = v;
    if (S_ISDIR(st.st_mode)) Fotografia(dir, rel + n + "/", out);
  }
}
std::map<std::string, std::string> Fotografia(const std::string& dir) {
  std::map<std::string, std::string> out;
  Fotografia(dir, "", out);
  return out;
}

std::vector<std::string> Giornali(const std::string& g) {
  std::vector<std::string> out;
  if (DIR* d = opendir(g.c_str())) {
    while (dirent* e = readdir(d))
      if (std::string(e->d_name).rfind("Reg_", 0) == 0) out.emplace_back(e->d_name);
    closedir(d);
  }
  return out;
}

bool UnGiornale(const std::string& g) {
  for (const std::string& n : Giornali(g))
    if (n.size() > 4 && n.compare(n.size() - 4, 4, ".jnl") == 0) return true;
  return false;
}

class GuardiaTest : public ::testing::Test {
 protected:
  std::string d, g, cassa, prog;  // data folder, its journals, the station's
                                  // cash folder and program folder
  void SetUp() override {
    d = qortest::NewTempDir("dati");
    g = d + "RegInCorso/";
    cassa = qortest::NewTempDir("cassa");
    prog = qortest::NewTempDir("prog");
    ASSERT_TRUE(ForceDirectories(g));
  }
  void TearDown() override {
    SetJournalSecondFolder("");
    SetJournalKeyFolder("");
  }
  void Daccapo() {
    for (const std::string& n : Giornali(g)) unlink((g + n).c_str());
    qortest::WriteFileBytes(cassa + "Scheda.txt", "vecchia scheda");
    qortest::WriteFileBytes(d + "Conti.Dat", "0123456789");
  }
  // A posting of this station: its cash card replaced, the accounts changed in
  // place.
  int Registra(const std::string& scheda, const std::string& conti) {
    SetJournalSecondFolder(cassa);
    SetJournalKeyFolder(prog);
    TFileJournal j;
    if (!j.Begin(g, "cassa")) return 1;
    TQorFile c;
    if (!WriteWholeFile(cassa + "Scheda.txt", scheda) || !c.OpenReadWrite(d + "Conti.Dat", 5) ||
        !c.WriteAt(0, conti.data()))
      return 2;
    c.Close();
    return j.Commit() ? 0 : 3;
  }
  // The next start of this station, in a child: 10 when it undid a journal that changed a file.
  int AnnullaLasciati() {
    return qortest::EsitoInFiglio([&] {
      SetJournalSecondFolder(cassa);
      SetJournalKeyFolder(prog);
      for (const TLeftJournal& l : FindLeftJournals(g)) {
        const TUndo u = UndoLeftJournal(l.Path);
        if (u.Result == TUndoResult::Undone && !u.Files.empty()) return 10;
      }
      return 0;
    });
  }
};

// A process reading the share copies the journal (and its kept copies) while
// the station commits; put back once the posting returned, it passes the seal
// but is of a posting that ended: nothing is undone, neither in the station's
// own cash folder nor in the data folder, and the copy is set aside.
TEST_F(GuardiaTest, AJournalCopiedDuringACommitAndPutBackIsNotUndone) {
  // The copier catches the records while they stay on the disk, from their forced write to the
  // journal's removal: that time as a real disk gives it.
  qortest::ForzatureVere(true);
  struct Dopo {
    ~Dopo() { qortest::ForzatureVere(false); }
  } dopo;
  Daccapo();
  const std::string copie = qortest::NewTempDir("copie");
  int piene = 0;  // copies holding the posting's records (an undo of them would take it back)
  // Rounds go on until ten copies caught the records: on a loaded machine the copier may miss them
  // in most rounds.
  for (int giro = 0; piene < 10 && giro < 400; ++giro) {
    SCOPED_TRACE(giro);
    for (const TFileInfo& f : ListFolder(copie, "*", lfFiles)) unlink((copie + f.Name).c_str());
    const std::string scheda = "scheda " + std::to_string(giro), conti = "C" + std::to_string(1000 + giro);
    int fine[2];
    ASSERT_EQ(pipe(fine), 0);
    // The copier: takes every journal file it sees, the latest bytes of each.
    const pid_t copiatore = qortest::AvviaFiglio([&] {
      close(fine[1]);
      fcntl(fine[0], F_SETFL, O_NONBLOCK);
      char c;
      while (read(fine[0], &c, 1) < 0) {
        for (const std::string& n : Giornali(g)) {
          const std::string byte = qortest::ReadFileBytes(g + n);
          if (n.find(".jnl") == std::string::npos || byte.empty()) continue;
          const std::string gia = qortest::ReadFileBytes(copie + n);
          if (byte.size() >= gia.size()) qortest::WriteFileBytes(copie + n, byte);
        }
      }
      return 0;
    });
    close(fine[0]);
    EXPECT_EQ(qortest::EsitoInFiglio([&] { return Registra(scheda, conti); }), 0);
    (void)!write(fine[1], "x", 1);
    close(fine[1]);
    EXPECT_EQ(qortest::EsitoFiglio(copiatore), 0);
    ASSERT_TRUE(Giornali(g).empty());
    // Put back, as it was copied.
    // Full: the journal with its records, beside the kept copy they name.
    bool giornale = false, tenuta = false;
    for (const TFileInfo& f : ListFolder(copie, "*", lfFiles)) {
      const std::string byte = qortest::ReadFileBytes(copie + f.Name);
      qortest::WriteFileBytes(g + f.Name, byte);
      if (f.Name.size() > 4 && f.Name.compare(f.Name.size() - 4, 4, ".jnl") == 0 && byte.size() > 400) giornale = true;
      if (f.Name.size() > 6 && f.Name.compare(f.Name.size() - 6, 6, ".jnl.1") == 0) tenuta = true;
    }
    piene += giornale && tenuta;
    EXPECT_EQ(AnnullaLasciati(), 0);
    EXPECT_EQ(qortest::ReadFileBytes(cassa + "Scheda.txt"), scheda);
    EXPECT_EQ(qortest::ReadFileBytes(d + "Conti.Dat").substr(0, 5), conti);
    for (const std::string& n : Giornali(g)) unlink((g + n).c_str());
  }
  // Copies catch the records (they stay on the disk from their forced write to the journal's
  // removal).
  EXPECT_GE(piene, 10);
}

// The same copy made torn, at every call of the posting: the journal's header as a reader caught it
// at one call (before the posting's number was written into it) and the rest of the bytes as it
// caught them at a later one, as a read racing the write of the header with the records gives.
// Put back once the posting returned, no such copy is undone.
TEST_F(GuardiaTest, AJournalCaughtTornByACopyDuringItsWriteIsNotUndone) {
  Daccapo();
  // Each call's look at the journal: its name and bytes ("" where there is none yet).
  std::vector<std::pair<std::string, std::string>> viste;
  for (int n = 1; n < 400; ++n) {
    Daccapo();
    std::pair<std::string, std::string> vista;
    const bool arrivata = qortest::AgisciAllaChiamata([&] { return Registra("scheda", "C2000"); }, n, [&] {
      for (const std::string& nome : Giornali(g))
        if (nome.size() > 4 && nome.compare(nome.size() - 4, 4, ".jnl") == 0)
          vista = {nome, qortest::ReadFileBytes(g + nome)};
    });
    viste.push_back(vista);
    if (!arrivata) break;
  }
  ASSERT_GT(viste.size(), 5u);
  int torn = 0;
  std::set<std::string> fatte;
  for (size_t i = 0; i < viste.size(); ++i) {
    for (size_t j = i + 1; j < viste.size(); ++j) {
      const std::string& prima = viste[i].second;
      const std::string& dopo = viste[j].second;
      if (prima.empty() || dopo.size() <= prima.size() || dopo.compare(0, prima.size(), prima) == 0 ||
          !fatte.insert(prima + dopo.substr(prima.size())).second)
        continue;
      SCOPED_TRACE("testata della chiamata " + std::to_string(i + 1) + ", resto della " + std::to_string(j + 1));
      // The posting returned; then the torn copy is put back.
      Daccapo();
      ASSERT_EQ(qortest::EsitoInFiglio([&] { return Registra("scheda", "C2000"); }), 0);
      ASSERT_TRUE(Giornali(g).empty());
      qortest::WriteFileBytes(g + viste[j].first, prima + dopo.substr(prima.size()));
      ++torn;
      EXPECT_EQ(AnnullaLasciati(), 0);
      EXPECT_EQ(qortest::ReadFileBytes(cassa + "Scheda.txt"), "scheda");
      EXPECT_EQ(qortest::ReadFileBytes(d + "Conti.Dat").substr(0, 5), "C2000");
      for (const std::string& nome : Giornali(g)) unlink((g + nome).c_str());
      if (::testing::Test::HasFailure()) return;
    }
  }
  std::printf("[ copia strappata ] %zu calls, %d torn copies put back\n", viste.size(), torn);
  EXPECT_GT(torn, 0);
}

// Station B set up by copying station A's program folder (the same key): B,
// killed in its commit, leaves a journal that A may be told to undo; A puts
// back the data folder and touches none of its own folders, naming B's files
// there as left.
TEST_F(GuardiaTest, AProgramFolderCopiedToASecondStationNeverLetsItsJournalsActOnTheFirstsFolders) {
  const std::string cassaB = qortest::NewTempDir("cassaB"), progB = qortest::NewTempDir("progB");
  Daccapo();
  // A posts once, so that its key and counter exist; then its program folder is
  // copied for B.
  ASSERT_EQ(qortest::EsitoInFiglio([&] { return Registra("scheda di A", "AAAAA"); }), 0);
  for (const char* f : {"qoChiaveReg.dat", "qoContaReg.dat"})
    qortest::WriteFileBytes(progB + f, qortest::ReadFileBytes(prog + f));
  const auto registraB = [&] {
    // Another computer: its own host name.
    if (unshare(CLONE_NEWUTS) != 0 || sethostname("cassa-2", 7) != 0) return 50;
    SetJournalSecondFolder(cassaB);
    SetJournalKeyFolder(progB);
    TFileJournal j;
    if (!j.Begin(g, "cassa B")) return 1;
    TQorFile c;
    if (!WriteWholeFile(cassaB + "Scheda.txt", "scheda di B") || !c.OpenReadWrite(d + "Conti.Dat", 5) ||
        !c.WriteAt(0, "BBBBB"))
      return 2;
    c.Close();
    return j.Commit() ? 0 : 3;
  };
  if (qortest::EsitoInFiglio(registraB) == 50) GTEST_SKIP() << "no host names of its own here";
  // The last call at which a kill leaves B's journal with every change made.
  const auto daccapoB = [&] {
    for (const std::string& n : Giornali(g)) unlink((g + n).c_str());
    qortest::WriteFileBytes(cassaB + "Scheda.txt", "vecchia di B");
    qortest::WriteFileBytes(cassa + "Scheda.txt", "scheda di A");
    qortest::WriteFileBytes(d + "Conti.Dat", "AAAAA56789");
  };
  int punto = 0;
  for (int n = 1; n < 200; ++n) {
    daccapoB();
    const bool ucciso = qortest::UccidiAllaChiamata(registraB, n);
    if (ucciso && UnGiornale(g) && qortest::ReadFileBytes(cassaB + "Scheda.txt") == "scheda di B" &&
        qortest::ReadFileBytes(d + "Conti.Dat") == "BBBBB56789")
      punto = n;
    if (!ucciso) break;
  }
  ASSERT_GT(punto, 0);
  struct Caso {
    const char* nome;
    std::string contenutoA;  // what A's own cash card holds when B's journal is
                             // undone at A
  } casi[] = {{"la scheda di A come B l'ha scritta nella sua", "scheda di B"}, {"la scheda di A sua", "scheda di A"}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    daccapoB();
    ASSERT_TRUE(qortest::UccidiAllaChiamata(registraB, punto));
    qortest::WriteFileBytes(cassa + "Scheda.txt", c.contenutoA);
    const std::string esito = qortest::NewTempDir("esito") + "fuori";
    const int r = qortest::EsitoInFiglio([&] {
      SetJournalSecondFolder(cassa);
      SetJournalKeyFolder(prog);
      const std::vector<TLeftJournal> l = FindLeftJournals(g);
      if (l.size() != 1 || l[0].State != TLeftJournalState::OtherStation) return 20;
      if (UndoLeftJournal(l[0].Path).Result != TUndoResult::OtherStation) return 21;
      const TUndo u = UndoLeftJournal(l[0].Path, true);  // the user: B is closed
      std::string s;
      for (const std::string& f : u.Outside) s += f + "\n";
      qortest::WriteFileBytes(esito, s);
      return static_cast<int>(u.Result);
    });
    EXPECT_EQ(r, static_cast<int>(TUndoResult::Undone));
    EXPECT_EQ(qortest::ReadFileBytes(d + "Conti.Dat"), "AAAAA56789") << "the data folder is put back";
    EXPECT_EQ(qortest::ReadFileBytes(cassa + "Scheda.txt"), c.contenutoA) << "A's own folder untouched";
    EXPECT_EQ(qortest::ReadFileBytes(cassaB + "Scheda.txt"), "scheda di B");
    EXPECT_NE(qortest::ReadFileBytes(esito).find("Scheda.txt"), std::string::npos);
    EXPECT_TRUE(Giornali(g).empty());
  }
}

// While stations commit, another process swaps a sub-folder of the data folder
// for a link to a folder outside as soon as a commit's journal appears, and
// back once it goes: no commit, undo or removal reaches outside. Each posting
// either commits whole or stays to be undone, and those left alone commit.
TEST_F(GuardiaTest, AFolderSwappedForALinkDuringCommitsLeadsNothingOutside) {
  const std::string sotto = d + "Archivi", fuori = qortest::NewTempDir("fuori");
  ASSERT_TRUE(ForceDirectories(sotto));
  for (const char* f : {"Conti.Dat", "Vecchio.Dat"}) {
    qortest::WriteFileBytes(sotto + "/" + f, "dentro");
    qortest::WriteFileBytes(fuori + f, "fuori, da non toccare");
  }
  const auto prima = Fotografia(fuori);
  int fine[2];
  ASSERT_EQ(pipe(fine), 0);
  // The link beside the folder, exchanged with it in one step each way (never a moment without
  // the folder's name).
  const std::string collegamento = d + "Archivi.collegamento";
  ASSERT_EQ(symlink(fuori.c_str(), collegamento.c_str()), 0);
  const auto scambia = [&] {
    return renameat2(AT_FDCWD, sotto.c_str(), AT_FDCWD, collegamento.c_str(), RENAME_EXCHANGE) == 0;
  };
  // Written by the swapper at its first swap: the postings go on until then, however the two
  // processes are scheduled.
  const std::string scambiato1 = qortest::NewTempDir("scambi") + "scambiato";
  const pid_t scambiatore = qortest::AvviaFiglio([&] {
    close(fine[1]);
    fcntl(fine[0], F_SETFL, O_NONBLOCK);
    char c;
    bool scambiato = false;
    int scambi = 0;
    // Every other posting is left alone: those commit.
    std::string visto;
    int visti = 0;
    while (read(fine[0], &c, 1) < 0) {
      bool giornale = false;
      for (const std::string& n : Giornali(g))
        if (n.size() > 4 && n.compare(n.size() - 4, 4, ".jnl") == 0) {
          giornale = true;
          if (n != visto) ++visti;
          visto = n;
        }
      if (giornale && !scambiato && visti % 2 == 0) {
        if (scambia()) {
          scambiato = true;
          if (++scambi == 1) qortest::WriteFileBytes(scambiato1, "x");
        }
      } else if (!giornale && scambiato) {
        if (scambia()) scambiato = false;
      }
    }
    if (scambiato) scambia();
    return scambi > 0 ? 0 : 7;
  });
  close(fine[0]);
  // The postings whose commit returned true, one a line.
  const std::string fatte = qortest::NewTempDir("fatte") + "fatte";
  const int esito = qortest::EsitoInFiglio([&] {
    SetJournalSecondFolder("");
    std::string conferme;
    for (int i = 0; i < 200 || (i < 20000 && !FileExists(scambiato1)); ++i) {
      {
        TFileJournal j;
        if (!j.Begin(g, "scambio")) continue;
        TQorFile c;
        // In place, a new file, a removal, a file replaced.
        if (c.OpenReadWrite(sotto + "/Conti.Dat", 5)) {
          const std::string v = "post" + std::to_string(i % 10);
          c.WriteAt(0, v.data());
        }
        c.Close();
        WriteWholeFile(sotto + "/Nuovo" + std::to_string(i) + ".Dat", "nuovo");
        DeleteFile(sotto + "/Vecchio.Dat");
        WriteWholeFile(sotto + "/Vecchio.Dat", "rifatto");
        if (j.Commit()) conferme += std::to_string(i) + "\r\n";
      }
      // Left journals undone as the next posting of a station does; one that cannot finish (its
      // folder is a link now) removed, as the user would, so that the swapper swaps back.
      for (const TLeftJournal& l : FindLeftJournals(g)) UndoLeftJournal(l.Path);
      for (const std::string& n : Giornali(g)) unlink((g + n).c_str());
    }
    qortest::WriteFileBytes(fatte, conferme);
    return 0;
  });
  (void)!write(fine[1], "x", 1);
  close(fine[1]);
  EXPECT_EQ(qortest::EsitoFiglio(scambiatore), 0) << "the swapper swapped at least once";
  EXPECT_EQ(esito, 0);
  EXPECT_EQ(Fotografia(fuori), prima) << "nothing outside the data folder changed, made or removed";
  // A posting whose commit returned is whole in the data folder, the swap notwithstanding.
  const std::vector<std::string> confermate = qortest::SplitLines(qortest::ReadFileBytes(fatte));
  EXPECT_GE(confermate.size(), 20u) << "postings commit while the folder is swapped back and forth";
  for (const std::string& i : confermate) {
    EXPECT_EQ(qortest::ReadFileBytes(sotto + "/Nuovo" + i + ".Dat"), "nuovo") << i;
    EXPECT_FALSE(FileExists(fuori + "Nuovo" + i + ".Dat")) << i;
  }
  if (!confermate.empty()) EXPECT_EQ(qortest::ReadFileBytes(sotto + "/Vecchio.Dat"), "rifatto");
}

// Removing a file of the data folder whose folder was swapped for a link removes nothing outside:
// the removal is refused, naming the file.
TEST_F(GuardiaTest, ARemovalThroughAFolderSwappedForALinkIsRefused) {
  const std::string fuori = qortest::NewTempDir("fuori");
  qortest::WriteFileBytes(fuori + "Errata.xml", "fuori");
  ASSERT_EQ(symlink(fuori.c_str(), (d + "Scambio").c_str()), 0);
  SetSharedFolderSource([] { return std::string(getenv("QOR_TEST_CONDIVISA") ? getenv("QOR_TEST_CONDIVISA") : ""); });
  setenv("QOR_TEST_CONDIVISA", d.c_str(), 1);
  EXPECT_FALSE(DeleteFile(d + "Scambio/Errata.xml"));
  EXPECT_EQ(qortest::ReadFileBytes(fuori + "Errata.xml"), "fuori");
  // A link in a file's place goes as a link.
  ASSERT_EQ(symlink((fuori + "Errata.xml").c_str(), (d + "Link.xml").c_str()), 0);
  EXPECT_TRUE(DeleteFile(d + "Link.xml"));
  EXPECT_EQ(qortest::ReadFileBytes(fuori + "Errata.xml"), "fuori");
  qortest::WriteFileBytes(d + "Vera.xml", "x");
  EXPECT_TRUE(DeleteFile(d + "Vera.xml"));
  EXPECT_FALSE(FileExists(d + "Vera.xml"));
  SetSharedFolderSource(nullptr);
  unsetenv("QOR_TEST_CONDIVISA");
}

// A posting that writes a 1 GB file (a restore) keeps its bytes on the disk
// beside the journal, not in memory: the process stays well under 256 MB, and
// the file is whole after the commit.
TEST_F(GuardiaTest, ALargeFileOfAPostingIsKeptOnTheDiskNotInMemory) {
  const std::string sorgente = qortest::NewTempDir("sorgente") + "Grande.Dat";
  {
    const int fd = open(sorgente.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, int64_t(1) << 30), 0);
    ASSERT_EQ(pwrite(fd, "fine", 4, (int64_t(1) << 30) - 4), 4);
    close(fd);
  }
  const int r = qortest::EsitoInFiglio([&] {
    struct rusage prima {};
    getrusage(RUSAGE_SELF, &prima);
    TFileJournal j;
    if (!j.Begin(g, "ripristino")) return 1;
    if (!CopyFile(sorgente, d + "Grande.Dat")) return 2;
    if (!j.Commit()) return 3;
    struct rusage dopo {};
    getrusage(RUSAGE_SELF, &dopo);
    // Kilobytes: the most the process held at once.
    return dopo.ru_maxrss - prima.ru_maxrss < 256 * 1024 ? 0 : 4;
  });
  EXPECT_EQ(r, 0);
  struct stat st {};
  ASSERT_EQ(stat((d + "Grande.Dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_size, int64_t(1) << 30);
  const int fd = open((d + "Grande.Dat").c_str(), O_RDONLY);
  char b[4] = {};
  EXPECT_EQ(pread(fd, b, 4, (int64_t(1) << 30) - 4), 4);
  close(fd);
  EXPECT_EQ(std::string(b, 4), "fine");
  EXPECT_TRUE(Giornali(g).empty());
  unlink((d + "Grande.Dat").c_str());
  unlink(sorgente.c_str());
}

}  // namespace filejournal_guardia_test
