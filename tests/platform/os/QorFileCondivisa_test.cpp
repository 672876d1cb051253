// The shared data folder may hold, in a file's place, a symbolic link (to a file outside, to
// nothing, or a folder on the way) or a FIFO planted by anyone who can write it. The file layer
// opens nothing there through a link, never blocks on a FIFO, and writes nothing outside; a data
// folder that is itself a link, and links elsewhere (a station's own program folder), still work.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/os/FileJournal.h"
#include "platform/os/QorFile.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace qorfilecondivisa_test {

std::string g_condivisa;
std::string Condivisa() { return g_condivisa; }

class QorFileCondivisaTest : public ::testing::Test {
 protected:
  std::string t, dati, fuori;
  TSharedFolderSource prima_ = nullptr;
  void SetUp() override {
    t = qortest::NewTempDir("condivisa");
    dati = t + "dati/";
    fuori = t + "fuori/";
    ASSERT_TRUE(ForceDirectories(dati + "Dati"));
    ASSERT_TRUE(ForceDirectories(fuori));
    qortest::WriteFileBytes(fuori + "segreto", "segreto");
    g_condivisa = t + "dati";
    prima_ = SetSharedFolderSource(&Condivisa);
  }
  void TearDown() override { SetSharedFolderSource(prima_); }

  // What lies outside the data folder: names, kinds and bytes.
  std::string Fuori() const {
    std::string s;
    for (const TFileInfo& f : ListFolder(fuori, "*", lfAll)) s += f.Name + "=" + qortest::ReadFileBytes(fuori + f.Name) + ";";
    return s;
  }
};

// Every way of opening a file by name, each as a call that says whether it opened (and wrote).
struct Apertura {
  const char* nome;
  std::function<bool(const std::string&)> apri;
};
const std::vector<Apertura>& Aperture() {
  static const std::vector<Apertura> a = {
      {"TQorFile::OpenRead", [](const std::string& p) { TQorFile f; return f.OpenRead(p); }},
      {"TQorFile::OpenReadWrite",
       [](const std::string& p) {
         TQorFile f;
         return f.OpenReadWrite(p) && f.WriteBytes("scritto", 7);
       }},
      {"TQorFile::Create",
       [](const std::string& p) {
         TQorFile f;
         return f.Create(p) && f.WriteBytes("scritto", 7);
       }},
      {"TQorFile::OpenAppend",
       [](const std::string& p) {
         TQorFile f;
         return f.OpenAppend(p) && f.WriteBytes("scritto", 7);
       }},
      {"TQorTextFile::OpenRead",
       [](const std::string& p) {
         TQorTextFile f;
         std::string r;
         return f.OpenRead(p) && (f.ReadLine(r), true);
       }},
      {"TQorTextFile::Create",
       [](const std::string& p) {
         TQorTextFile f;
         return f.Create(p) && f.WriteLine("scritto") && f.Close();
       }},
      {"TQorTextFile::OpenAppend",
       [](const std::string& p) {
         TQorTextFile f;
         return f.OpenAppend(p) && f.WriteLine("scritto") && f.Close();
       }},
  };
  return a;
}

TEST_F(QorFileCondivisaTest, PlantedLinksAndSpecialFilesAreRefusedNamingTheFileAndNothingOutsideChanges) {
  struct Caso {
    const char* nome;
    std::function<void(const std::string&)> pianta;  // puts the thing at the path
    std::string rel;                                 // the file opened, beneath the data folder
    int esito;                                       // the I/O result of every open
  } casi[] = {
      {"collegamento a un file fuori", [&](const std::string& p) { ASSERT_EQ(symlink((fuori + "segreto").c_str(), p.c_str()), 0); },
       "InfoMu.dat", ioThroughLink},
      {"collegamento che non porta a nulla",
       [&](const std::string& p) { ASSERT_EQ(symlink((fuori + "nuovo").c_str(), p.c_str()), 0); }, "InfoMu.dat",
       ioThroughLink},
      {"collegamento relativo che risale",
       [&](const std::string& p) { ASSERT_EQ(symlink("../fuori/segreto", p.c_str()), 0); }, "MultiNf.Dat",
       ioThroughLink},
      {"cartella sulla via che è un collegamento",
       [&](const std::string&) {
         ASSERT_EQ(rmdir((dati + "Dati").c_str()), 0);
         ASSERT_EQ(symlink(fuori.c_str(), (dati + "Dati").c_str()), 0);
       },
       "Dati/segreto", ioThroughLink},
      {"cartella sulla via che non porta a nulla",
       [&](const std::string&) {
         ASSERT_EQ(rmdir((dati + "Dati").c_str()), 0);
         ASSERT_EQ(symlink((fuori + "manca").c_str(), (dati + "Dati").c_str()), 0);
       },
       "Dati/nuovo", ioThroughLink},
      {"risalita con ..", [](const std::string&) {}, "Dati/../../fuori/segreto", ioThroughLink},
      {"FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0666), 0); }, "CLIENTI.A1K", ioNotRegularFile},
      {"FIFO in una sottocartella", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0666), 0); },
       "Dati/PnotaMag26.a", ioNotRegularFile},
      {"socket",
       [](const std::string& p) {
         const int s = socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un a{};
         a.sun_family = AF_UNIX;
         ASSERT_LT(p.size(), sizeof a.sun_path);
         p.copy(a.sun_path, p.size());
         ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
         close(s);
       },
       "s.dat", ioNotRegularFile},
  };
  for (const Caso& c : casi) {
    for (const bool registrazione : {false, true}) {
      SCOPED_TRACE(std::string(c.nome) + (registrazione ? " / in una registrazione" : ""));
      TearDown();
      SetUp();
      const std::string p = dati + c.rel;
      c.pianta(p);
      if (::testing::Test::HasFatalFailure()) return;
      const std::string primaFuori = Fuori();
      if (registrazione) {
        ASSERT_TRUE(ForceDirectories(dati + "RegInCorso"));
      }
      // Every way of opening in a child, so that an open that blocks on the FIFO is seen, not
      // waited for: 0, or 10 * (the way + 1) + what went wrong.
      const pid_t figlio = qortest::AvviaFiglio([&] {
        for (size_t i = 0; i < Aperture().size(); ++i) {
          TFileJournal g;
          const int k = 10 * static_cast<int>(i + 1);
          if (registrazione && !g.Begin(dati + "RegInCorso", "prova")) return k + 1;
          const uint64_t rifiutati = RefusedFileCount();
          if (Aperture()[i].apri(p)) return k + 2;
          const int r = IOResult();
          if (registrazione && !g.Commit()) return k + 3;
          const TRefusedFile f = LastRefusedFile();
          if (RefusedFileCount() != rifiutati + 1 || f.Code != c.esito || f.Path != p) return k + 4;
          if (r != c.esito) return k + 5;
        }
        return 0;
      });
      const std::vector<int> esiti = qortest::EsitiEntro({figlio}, 20000);
      EXPECT_EQ(esiti[0], 0) << "10 * (modo + 1) + errore; modi: OpenRead, OpenReadWrite, Create, OpenAppend, "
                                "testo OpenRead, Create, OpenAppend";
      EXPECT_EQ(Fuori(), primaFuori);
    }
  }
}

TEST_F(QorFileCondivisaTest, AFifoOpenedByAnotherProcessForWritingIsStillRefusedAtOnce) {
  // With a writer on the other side an open for reading would not block anyway; it is refused
  // all the same, before a byte is read.
  const std::string p = dati + "MultiNf.Dat";
  ASSERT_EQ(mkfifo(p.c_str(), 0666), 0);
  const pid_t scrittore = qortest::AvviaFiglio([&] {
    const int fd = open(p.c_str(), O_WRONLY);
    if (fd < 0) return 1;
    const ssize_t n = write(fd, "INIZIO\r\n", 8);
    sleep(60);  // ended by the test
    return n == 8 ? 0 : 2;
  });
  const pid_t lettore = qortest::AvviaFiglio([&] {
    TQorTextFile f;
    if (f.OpenRead(p)) return 1;
    return IOResult() == ioNotRegularFile ? 0 : 2;
  });
  EXPECT_EQ(qortest::EsitiEntro({lettore}, 20000)[0], 0);
  kill(scrittore, SIGKILL);
  qortest::EsitoFiglio(scrittore);
}

TEST_F(QorFileCondivisaTest, RegularFilesALinkedDataFolderAndLinksOutsideTheDataFolderStillWork) {
  qortest::WriteFileBytes(dati + "CLIENTI.A1K", "struttura");
  // The data folder reached through a link of its own.
  ASSERT_EQ(symlink((t + "dati").c_str(), (t + "collegata").c_str()), 0);
  for (const std::string& cartella : {t + "dati", t + "collegata", t + "collegata/", t + "dati//"}) {
    SCOPED_TRACE(cartella);
    g_condivisa = cartella;
    TQorFile f;
    ASSERT_TRUE(f.OpenReadWrite(t + "collegata/CLIENTI.A1K"));
    std::string b(9, '\0');
    ASSERT_TRUE(f.Read(b.data(), 9));
    EXPECT_EQ(b, "struttura");
    ASSERT_TRUE(f.Close());
    TQorTextFile n;
    ASSERT_TRUE(n.Create(t + "collegata/Dati/nuovo.txt"));
    ASSERT_TRUE(n.WriteLine("riga"));
    ASSERT_TRUE(n.Close());
    EXPECT_EQ(qortest::ReadFileBytes(dati + "Dati/nuovo.txt"), "riga\r\n");
    EXPECT_TRUE(WriteWholeFile(t + "dati/Dati/intero.dat", "intero"));
    EXPECT_EQ(qortest::ReadFileBytes(dati + "Dati/intero.dat"), "intero");
  }
  // A link outside the data folder (the program folder's own) is followed as the system finds it.
  const std::string programma = t + "programma/";
  ASSERT_TRUE(ForceDirectories(programma));
  ASSERT_EQ(symlink((fuori + "segreto").c_str(), (programma + "qoSys.dat").c_str()), 0);
  TQorTextFile s;
  std::string riga;
  ASSERT_TRUE(s.OpenRead(programma + "qoSys.dat"));
  ASSERT_TRUE(s.ReadLine(riga));
  EXPECT_EQ(riga, "segreto");
}

TEST_F(QorFileCondivisaTest, ACopyOntoALinkInTheDataFolderReplacesTheLinkNotTheFileItPointsAt) {
  qortest::WriteFileBytes(dati + "MultiNf.Dat", "INIZIO\r\n");
  const std::string programma = t + "programma/";
  ASSERT_TRUE(ForceDirectories(programma));
  struct Caso {
    const char* nome;
    std::string destinazione;
    std::string punta;     // where the link in the target's place points
    bool sostituisceFuori;  // the file it points at gets the copy (outside the data folder only)
  } casi[] = {
      {"collegamento a un file fuori", dati + "MultiNf.Sav", fuori + "segreto", false},
      {"collegamento alla lista stessa", dati + "MultiNf.Sav", dati + "MultiNf.Dat", false},
      {"collegamento che non porta a nulla", dati + "MultiNf.Sav", fuori + "nuovo", false},
      {"collegamento nella cartella del programma", programma + "qoSys.Old", fuori + "segreto", true},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    qortest::WriteFileBytes(fuori + "segreto", "segreto");
    unlink((fuori + "nuovo").c_str());
    unlink(c.destinazione.c_str());
    ASSERT_EQ(symlink(c.punta.c_str(), c.destinazione.c_str()), 0);
    ASSERT_TRUE(CopyFile(dati + "MultiNf.Dat", c.destinazione, true));
    struct stat st{};
    ASSERT_EQ(lstat(c.destinazione.c_str(), &st), 0);
    EXPECT_EQ(S_ISLNK(st.st_mode), c.sostituisceFuori);
    EXPECT_EQ(qortest::ReadFileBytes(c.destinazione), "INIZIO\r\n");
    EXPECT_EQ(qortest::ReadFileBytes(fuori + "segreto"), c.sostituisceFuori ? "INIZIO\r\n" : "segreto");
    EXPECT_FALSE(FileExists(fuori + "nuovo"));
    EXPECT_EQ(qortest::ReadFileBytes(dati + "MultiNf.Dat"), "INIZIO\r\n");
  }
}

}  // namespace qorfilecondivisa_test
