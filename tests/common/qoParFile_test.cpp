/*
 * Checks how settings files are read, saved and copied, comparing the bytes left on disk. A read
 * falls back on the "Old" copy when the file is missing. A save is a pair of calls,
 * ApriParametriScrittura and then ChiudiParametriScrittura, which is told whether the writes went
 * well and gives the final result. Child processes that are cut short, killed or run side by side
 * show that a reader finds one whole version or the other. The folder, first-run and copy settings
 * are global, so the fixture resets them around each test.
 */
#include "common/qoParFile.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <random>

#include "common/qoGlobal.h"
#include "common/qolibrer.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace {

using qortest::ReadFileBytes;
using qortest::WriteFileBytes;

class ParFileTest : public qortest::QorTest {
 protected:
  void SetUp() override {
    QorTest::SetUp();
    // Done before and after each test, since tests write to Rete, Cartelle and OpzioniComuni,
    // which outlive the fixture.
    AzzeraStatoGlobale();
  }
  void TearDown() override {
    AzzeraStatoGlobale();
    QorTest::TearDown();
  }
  // Puts "|" after each line, so the number of lines shows too: "1\r\n2\r\n" gives "1|2|". It
  // closes the file so that the caller can open the same object again.
  static std::string Leggi(TQorTextFile& f) {
    std::string r, riga;
    while (f.ReadLine(riga)) r += riga + "|";
    f.Close();
    return r;
  }
  static int Conta(const std::string& testo, const std::string& cosa) {
    int n = 0;
    // Moves on by one character, not by the length of the match, so overlapping matches would
    // count as well.
    for (size_t p = testo.find(cosa); p != std::string::npos; p = testo.find(cosa, p + 1)) ++n;
    return n;
  }
  // When the opening fails there is nothing to close. Otherwise the line is written while the
  // arguments are evaluated, before the closing call runs with its result.
  static bool Salva(const std::string& percorso, bool copie, const std::string& riga) {
    TQorTextFile f;
    if (!ApriParametriScrittura(f, copie, percorso)) return false;
    return ChiudiParametriScrittura(f, f.WriteLine(riga), percorso);
  }
};

TEST_F(ParFileTest, OpensTheFileOrItsOldCopy) {
  const std::string p = dir + "qoSys.dat";
  TQorTextFile f;
  bool trovato = false;
  WriteFileBytes(p, "1\r\n2\r\n");
  WriteFileBytes(dir + "qoSys.Old", "vecchio\r\n");
  ASSERT_TRUE(ApriParametriLettura(f, trovato, p, true));
  EXPECT_TRUE(trovato);
  EXPECT_EQ(Leggi(f), "1|2|");

  // With only the "Old" copy left the call still succeeds, and trovato at false tells the caller
  // that it is reading the spare copy.
  DeleteFile(p);
  ASSERT_TRUE(ApriParametriLettura(f, trovato, p, true));
  EXPECT_FALSE(trovato);
  EXPECT_EQ(Leggi(f), "vecchio|");
  // Four failed attempts on the file, each leaving its debug line.
  EXPECT_EQ(Conta(ReadFileBytes(dir + "ErrDebug.dat"), "@ read " + p + " Errore IO "), 4);
  EXPECT_TRUE(ModalDriver::Shown().empty());
}

TEST_F(ParFileTest, MissingFileWarnsOnlyWhenNotAFirstRun) {
  const std::string p = dir + "qoSys.dat";
  TQorTextFile f;
  // Starts at true so that the check below proves the call itself sets it to false.
  bool trovato = true;
  struct Caso {
    int stato;
    // The warning needs both state 1 and avvisa: states 2 and 0 stay silent even when a warning is
    // asked for.
    bool avvisa, messaggio;
  } casi[] = {{1, true, true}, {2, true, false}, {1, false, false}, {0, true, false}};
  for (auto c : casi) {
    ModalDriver::Reset();
    Rete.StatoInstallazione = c.stato;
    EXPECT_FALSE(ApriParametriLettura(f, trovato, p, c.avvisa));
    EXPECT_FALSE(trovato);
    EXPECT_FALSE(f.IsOpen());
    ASSERT_EQ(ModalDriver::Shown().size(), c.messaggio ? 1u : 0u) << c.stato << c.avvisa;
    if (c.messaggio) {
      EXPECT_EQ(ModalDriver::Shown()[0].Text, "Attenzione! File parametri \"qoSys\" non trovato");
    }
  }
  const std::string debug = ReadFileBytes(dir + "ErrDebug.dat");
  // Four attempts on the "Old" copy in each of the four cases make 16 lines.
  EXPECT_EQ(Conta(debug, "@ read " + dir + "qoSys.Old Errore IO  = 2"), 4 * 4);
}

TEST_F(ParFileTest, SavingKeepsSpareCopiesOnlyWhenAsked) {
  const std::string p = dir + "qoultima.dat";
  ASSERT_TRUE(Salva(p, true, "primo"));
  EXPECT_FALSE(FileExists(dir + "qoultima.Old")) << "nothing to copy yet";
  ASSERT_TRUE(Salva(p, true, "secondo"));
  // Each save first copies what it is about to replace: the second keeps "primo" as "Old", and the
  // third puts "secondo" over it.
  ASSERT_TRUE(Salva(p, true, "terzo"));
  EXPECT_EQ(ReadFileBytes(p), "terzo\r\n");
  EXPECT_EQ(ReadFileBytes(dir + "qoultima.Old"), "secondo\r\n");
  const auto copie = ListFolder(dir, "qoultima.Sv*", lfFiles);
  // Two of the saves had something to copy, but both may use the same final digit, from 0 to 8, so
  // one or two files can be left.
  ASSERT_GE(copie.size(), 1u);
  ASSERT_LE(copie.size(), 2u);
  for (const auto& c : copie) {
    ASSERT_EQ(c.Name.size(), std::string("qoultima.Sv0").size());
    EXPECT_GE(c.Name.back(), '0');
    EXPECT_LE(c.Name.back(), '8');
    const std::string testo = ReadFileBytes(dir + c.Name);
    EXPECT_TRUE(testo == "primo\r\n" || testo == "secondo\r\n") << testo;
  }

  // A file read from its "Old" copy is saved without copies.
  ASSERT_TRUE(Salva(p, false, "quarto"));
  EXPECT_EQ(ReadFileBytes(dir + "qoultima.Old"), "secondo\r\n");
  EXPECT_EQ(ListFolder(dir, "qoultima.Sv*", lfFiles).size(), copie.size());

  TQorTextFile f;
  // The folder does not exist, so the opening fails after four logged attempts, and no box is
  // shown.
  EXPECT_FALSE(ApriParametriScrittura(f, true, dir + "manca/qoultima.dat"));
  EXPECT_EQ(Conta(ReadFileBytes(dir + "ErrDebug.dat"), "@ read " + dir + "manca/qoultima.dat Errore IO "), 4);
  EXPECT_TRUE(ModalDriver::Shown().empty());
}

TEST_F(ParFileTest, ASaveCutShortLeavesTheFileAsItWas) {
  const std::string p = dir + "qoSys.dat";
  WriteFileBytes(p, "vecchio\r\n");
  // A process whose files may not grow beyond 100 bytes: the disk is full half-way.
  std::fflush(nullptr);
  // Output buffers are flushed before the fork, or the child could write the same pending text a
  // second time. The child leaves by _exit, so it never runs the parent's teardown or exit
  // handlers.
  const pid_t figlio = fork();
  if (figlio == 0) {
    qortest::LimitaDimensioneFile(100);
    TQorTextFile f;
    if (!ApriParametriScrittura(f, false, p)) _exit(1);
    bool ok = true;
    // 50 lines of 40 characters plus the line end come to 2100 bytes, well over the limit of 100.
    // WriteLine stands before ok in the condition, so writing goes on after a failure and one
    // failure is enough to keep ok false.
    for (int i = 0; i < 50; ++i) ok = f.WriteLine(std::string(40, 'x')) && ok;
    // The exit code is 0 when the save reports its failure, 2 when it claims success and 1 when
    // the file could not be opened.
    _exit(ChiudiParametriScrittura(f, ok, p) ? 2 : 0);
  }
  int stato = -1;
  ASSERT_EQ(waitpid(figlio, &stato, 0), figlio);
  ASSERT_TRUE(WIFEXITED(stato));
  EXPECT_EQ(WEXITSTATUS(stato), 0) << "the save reports its failure";
  EXPECT_EQ(ReadFileBytes(p), "vecchio\r\n");
  EXPECT_TRUE(ListFolder(dir, "qoSys.dat.*").empty()) << "nothing left beside it";
  EXPECT_EQ(Conta(ReadFileBytes(dir + "ErrDebug.dat"), "@ write " + p + " Errore IO "), 1);

  // A complete save replaces it and leaves nothing beside it.
  ASSERT_TRUE(Salva(p, false, "nuovo"));
  EXPECT_EQ(ReadFileBytes(p), "nuovo\r\n");
  EXPECT_TRUE(ListFolder(dir, "qoSys.dat.*").empty());
}


// A settings file's whole text: 200 lines that tell which save wrote them.
std::string Versione(char quale, int righe = 200) {
  std::string t;
  // Each line is the letter, a number from 1000 up and the letter 30 times. The letter shows a mix
  // of two saves, and the number shows a line lost or repeated.
  for (int i = 0; i < righe; ++i) t += std::string(1, quale) + std::to_string(1000 + i) + std::string(30, quale) + "\r\n";
  return t;
}

bool SalvaVersione(const std::string& percorso, char quale) {
  TQorTextFile f;
  if (!ApriParametriScrittura(f, false, percorso)) return false;
  bool ok = true;
  // Must write the same lines as Versione, whose line ends WriteLine adds here: the tests compare
  // the file with that text whole.
  for (int i = 0; i < 200; ++i) ok = f.WriteLine(std::string(1, quale) + std::to_string(1000 + i) + std::string(30, quale)) && ok;
  return ChiudiParametriScrittura(f, ok, percorso);
}

TEST_F(ParFileTest, StationsSavingOneSharedFileNeverShowAReaderATornOrEmptyFile) {
  // Two stations save the shared settings again and again while two others read them: every read
  // finds one save's whole file, and the last save stands whole.
  const std::string p = dir + "qouMulti.dat";
  // The file stands whole before the processes start, so a reader that can't open it has met a
  // real gap.
  ASSERT_TRUE(SalvaVersione(p, 'A'));
  const std::string a = Versione('A'), b = Versione('B');
  ASSERT_EQ(ReadFileBytes(p), a);
  const int salvataggi = 150, letture = 1500;
  // The value returned becomes the child's exit code, here and in lettore, so a failure tells its
  // kind to the parent.
  auto scrittore = [&](char quale) {
    for (int i = 0; i < salvataggi; ++i)
      if (!SalvaVersione(p, quale)) return 1;
    return 0;
  };
  auto lettore = [&] {
    for (int i = 0; i < letture; ++i) {
      TQorTextFile f;
      if (!f.OpenRead(p)) return 2;  // missing for a moment
      std::string t, riga;
      while (f.ReadLine(riga)) t += riga + "\r\n";
      f.Close();
      if (t != a && t != b) return t.empty() ? 3 : 4;  // empty, torn or mixed
    }
    return 0;
  };
  const pid_t figli[] = {qortest::AvviaFiglio([&] { return scrittore('A'); }), qortest::AvviaFiglio([&] { return scrittore('B'); }),
                         qortest::AvviaFiglio(lettore), qortest::AvviaFiglio(lettore)};
  // All four are started before the first is waited for, so that saves and reads overlap.
  for (pid_t f : figli) EXPECT_EQ(qortest::EsitoFiglio(f), 0);
  const std::string fine = ReadFileBytes(p);
  // Either writer may finish last, so both versions are accepted, but not a mixture.
  EXPECT_TRUE(fine == a || fine == b);
  EXPECT_TRUE(ListFolder(dir, "qouMulti.dat.*").empty()) << "every save cleans up after itself";
}

TEST_F(ParFileTest, ASaveKilledAtAnyMomentLeavesTheOldFileOrTheNewOneWhole) {
  const std::string p = dir + "qoSys.dat";
  ASSERT_TRUE(SalvaVersione(p, 'A'));
  // A fixed seed repeats the same delays at each run, though where a kill falls in the save still
  // depends on the system's timing.
  std::mt19937 caso(12345);
  for (int giro = 0; giro < 40; ++giro) {
    const std::string prima = ReadFileBytes(p);
    // An earlier round may have finished its save or not, so the new letter is chosen against what
    // is on disk. Old and new text then always differ.
    const char nuova = prima == Versione('A') ? 'B' : 'A';
    const pid_t figlio = qortest::AvviaFiglio([&] { return SalvaVersione(p, nuova) ? 0 : 1; });
    usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(caso));
    // SIGKILL can't be caught, so the child gets no chance to tidy up. One that has already ended
    // is not yet waited for, so its process number can't have passed to another.
    kill(figlio, SIGKILL);
    qortest::EsitoFiglio(figlio);
    const std::string dopo = ReadFileBytes(p);
    ASSERT_TRUE(dopo == prima || dopo == Versione(nuova)) << "round " << giro << ": " << dopo.size() << " bytes";
  }
}

TEST_F(ParFileTest, CopyFileBlockByBlock) {
  std::string dati;
  // The cast keeps the low byte, and since 7 is odd the values run through all 256 bytes, zero and
  // line ends included, before they repeat.
  for (int i = 0; i < 1300; ++i) dati += static_cast<char>(i * 7);
  WriteFileBytes(dir + "a.bin", dati);
  // Longer than the source, so that any old bytes left past 1300 would show.
  WriteFileBytes(dir + "b.bin", std::string(5000, 'x'));
  EXPECT_TRUE(CopiaFile(dir + "a.bin", dir + "b.bin"));
  EXPECT_EQ(ReadFileBytes(dir + "b.bin"), dati) << "the target is emptied first";
  WriteFileBytes(dir + "vuoto", "");
  EXPECT_TRUE(CopiaFile(dir + "vuoto", dir + "c.bin"));
  EXPECT_EQ(FileSize(dir + "c.bin"), 0);

  // One file under two names is left alone.
  EXPECT_FALSE(CopiaFile(dir + "a.bin", Maiuscolo(dir + "a.bin")));
  EXPECT_FALSE(CopiaFile(dir + "a.bin", dir + "./a.bin"));
  EXPECT_FALSE(CopiaFile(dir + "a.bin", "  " + dir + "a.bin"));
  EXPECT_EQ(ReadFileBytes(dir + "a.bin"), dati);
  // Without a source nothing happens.
  EXPECT_FALSE(CopiaFile(dir + "manca", dir + "d.bin"));
  EXPECT_FALSE(FileExists(dir + "d.bin"));
  EXPECT_TRUE(ModalDriver::Shown().empty());

  EXPECT_FALSE(CopiaFile(dir + "a.bin", dir + "manca/d.bin"));
  ASSERT_EQ(ModalDriver::Shown().size(), 1u);
  EXPECT_EQ(ModalDriver::Shown()[0].Text, "Errore: Nell'apertura del file: " + dir + "a.bin");
}

TEST_F(ParFileTest, EmptyFile) {
  WriteFileBytes(dir + "x.txt", "pieno");
  EXPECT_TRUE(CreaFileVuoto(dir + "x.txt"));
  EXPECT_EQ(FileSize(dir + "x.txt"), 0);
  EXPECT_TRUE(CreaFileVuoto(dir + "y.txt"));
  EXPECT_TRUE(FileExists(dir + "y.txt"));
  EXPECT_FALSE(CreaFileVuoto(dir + "manca/y.txt"));
}

TEST_F(ParFileTest, FirstRunMarker) {
  EXPECT_EQ(PercorsoFileInstallazione(), dir + "D_Install.txt");
  // Without the marker the first call answers false and sets the state to 2; the next finds the
  // state already set and answers true.
  EXPECT_FALSE(EsisteFileInstallazione());
  EXPECT_EQ(Rete.StatoInstallazione, 2);
  EXPECT_TRUE(EsisteFileInstallazione()) << "later calls answer true";
  EXPECT_EQ(Rete.StatoInstallazione, 2);

  // 0.75 of a day is 18:00, but only the date goes into the file.
  SetClock(EncodeDate(2024, 2, 5) + 0.75);
  ASSERT_TRUE(ScriviDataFile(PercorsoFileInstallazione()));
  EXPECT_EQ(ReadFileBytes(dir + "D_Install.txt"), "T:05/02/2024\r\n");
  // Back at 0, the state is worked out again from the disk, and the marker now there gives 1.
  Rete.StatoInstallazione = 0;
  EXPECT_TRUE(EsisteFileInstallazione());
  EXPECT_EQ(Rete.StatoInstallazione, 1);
}

TEST_F(ParFileTest, WorkingFoldersFile) {
  // Blanks, tabs and control characters at the ends are dropped on saving. The empty folder still
  // gets its own line, so the folders after it keep their places in the file.
  Cartelle.CartellaServer = " \\\\server\\dati\t";
  Cartelle.CartellaPrimaNota = "/pn";
  Cartelle.CartellaDocDigitali = "";
  Cartelle.CartellaScambio = ".Archivi\\Pdf";
  Cartelle.CartellaRegCassa = "C:\\Reg\x01";
  ASSERT_TRUE(SalvaCartelleLavoro());
  EXPECT_EQ(ReadFileBytes(dir + "3Dir_Sys.dat"), "\\\\server\\dati\r\n/pn\r\n\r\n.Archivi\\Pdf\r\nC:\\Reg\r\n");
  EXPECT_FALSE(FileExists(dir + "3Dir_Sys.Old"));
  // The first save left no "Old" copy with this option off. Once it is on, the next save keeps the
  // former contents there.
  OpzioniComuni.CopieParametriOk = true;
  Cartelle.CartellaPrimaNota = ".Archivi";
  ASSERT_TRUE(SalvaCartelleLavoro());
  EXPECT_EQ(ReadFileBytes(dir + "3Dir_Sys.Old"), "\\\\server\\dati\r\n/pn\r\n\r\n.Archivi\\Pdf\r\nC:\\Reg\r\n");
}

}  // namespace
