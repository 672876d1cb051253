// The journal of a set of file changes: every kind of change the file layer makes is put back by a
// rollback, kept by a commit, and put back by another process after the writer is killed at any of
// its writes or stopped by a full disk.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <random>
#include <string>

#include "platform/os/FileCalls.h"
#include "platform/os/FileCase.h"
#include "platform/os/FileJournal.h"
#include "platform/os/QorFile.h"
#include "support/InterruzioneCorrente.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace filejournal_test {

using Cartella = std::map<std::string, std::string>;  // file name -> bytes

class FileJournalTest : public ::testing::Test {
 protected:
  std::string d, g;  // the data folder and the journals' folder, both ending with "/"
  void SetUp() override {
    d = qortest::NewTempDir("fj");
    g = d + "giornali/";
    ASSERT_TRUE(ForceDirectories(g));
    qortest::WriteFileBytes(d + "record.dat", std::string(4096, 'r'));
    qortest::WriteFileBytes(d + "testo.txt", "riga 1\r\nriga 2\r\n");
    qortest::WriteFileBytes(d + "intero.txt", "vecchio intero");
    qortest::WriteFileBytes(d + "via.txt", "da cancellare");
    qortest::WriteFileBytes(d + "sposta.txt", "da rinominare");
    qortest::WriteFileBytes(d + "svuota.txt", std::string(300, 's'));
  }
  // The folder as this process sees it through the file layer (an open posting's changes included).
  Cartella Leggi() {
    Cartella c;
    for (const TFileInfo& f : ListFolder(d, "*", lfFiles)) {
      TQorFile r;
      std::string b(static_cast<size_t>(std::max<int64_t>(f.Size, 0)), '\0');
      if (r.OpenRead(d + f.Name) && r.SizeBytes() == f.Size && (b.empty() || r.ReadBytes(b.data(), f.Size)))
        c[f.Name] = b;
      else
        c[f.Name] = "<illeggibile>";
    }
    return c;
  }
  // The folder as the changes leave it (seen inside a journal, then rolled back).
  Cartella Dopo() {
    TFileJournal j;
    Cartella c;
    if (j.Begin(g, "prova") && Cambia()) c = Leggi();
    j.Rollback();
    return c;
  }
  // Every file of the data folder and the journals' folder made again as at the start.
  void Daccapo() {
    for (const TFileInfo& f : ListFolder(d, "*", lfFiles)) DeleteFile(d + f.Name);
    for (const TFileInfo& f : ListFolder(g, "*", lfFiles)) DeleteFile(g + f.Name);
    SetUp();
  }
  // Every kind of change, in the order a posting makes them; false at the first that fails.
  bool Cambia() {
    TQorFile f;
    if (!f.OpenReadWrite(d + "record.dat", 64)) return false;
    std::string rec(64, 'X');
    if (!f.WriteAt(3, rec.data()) || !f.WriteAt(10, rec.data()) || !f.WriteAt(3, rec.data())) return false;
    if (!f.WriteAt(64, rec.data()) || !f.WriteAt(65, rec.data())) return false;  // appended past the end
    f.Close();
    TQorTextFile t;
    if (!t.OpenAppend(d + "testo.txt") || !t.WriteLine("riga 3") || !t.Close()) return false;
    if (!WriteWholeFile(d + "intero.txt", "nuovo intero, più lungo del vecchio")) return false;
    if (!WriteWholeFile(d + "nuovo.txt", "un file che prima non c'era")) return false;
    if (!DeleteFile(d + "via.txt")) return false;
    if (!RenameFile(d + "sposta.txt", d + "spostato.txt")) return false;
    TQorFile c;
    if (!c.Create(d + "svuota.txt") || !c.Write("corto", 5)) return false;
    c.Close();
    TQorFile r;
    if (!r.OpenReadWrite(d + "record.dat") || !r.Seek(1000) || !r.Truncate()) return false;  // cut short
    return true;
  }
};

TEST_F(FileJournalTest, RollbackPutsBackEveryKindOfChangeAndCommitKeepsThem) {
  const Cartella prima = Leggi();
  {
    TFileJournal j;
    ASSERT_TRUE(j.Begin(g, "prova"));
    ASSERT_TRUE(Cambia());
    EXPECT_FALSE(j.Failed());
    EXPECT_NE(Leggi(), prima);
    ASSERT_TRUE(j.Rollback());
  }
  EXPECT_EQ(Leggi(), prima);
  EXPECT_TRUE(ListFolder(g, "*").empty()) << "journal and kept files gone";

  TFileJournal j;
  ASSERT_TRUE(j.Begin(g, "prova"));
  ASSERT_TRUE(Cambia());
  const Cartella dopo = Leggi();
  ASSERT_TRUE(j.Commit());
  EXPECT_EQ(Leggi(), dopo);
  EXPECT_TRUE(ListFolder(g, "*").empty());
  EXPECT_TRUE(FindLeftJournals(g).empty());
}

// Appends inside one journal land one after the other, to a file the journal made as to one that
// was on the disk (a posting that writes several rows of one card).
TEST_F(FileJournalTest, AppendsInOneJournalFollowEachOther) {
  for (const char* nome : {"nuovo.txt", "testo.txt"}) {
    SCOPED_TRACE(nome);
    Daccapo();
    const std::string prima = qortest::ReadFileBytes(d + nome);
    TFileJournal j;
    ASSERT_TRUE(j.Begin(g, "prova"));
    for (const char* riga : {"a", "b", "c"}) {
      TQorTextFile t;
      if (!t.OpenAppend(d + nome)) ASSERT_TRUE(t.Create(d + nome));
      ASSERT_TRUE(t.WriteLine(riga));
      ASSERT_TRUE(t.Close());
    }
    EXPECT_EQ(Leggi()[nome], prima + "a\r\nb\r\nc\r\n");
    ASSERT_TRUE(j.Commit());
    EXPECT_EQ(qortest::ReadFileBytes(d + nome), prima + "a\r\nb\r\nc\r\n");
  }
}

TEST_F(FileJournalTest, ChangesUnderAPauseAreNotUndone) {
  TFileJournal j;
  ASSERT_TRUE(j.Begin(g, "prova"));
  {
    TJournalPause fuori;
    ASSERT_TRUE(WriteWholeFile(d + "contatore.dat", "1001"));
  }
  ASSERT_TRUE(WriteWholeFile(d + "intero.txt", "cambiato"));
  ASSERT_TRUE(j.Rollback());
  EXPECT_EQ(qortest::ReadFileBytes(d + "contatore.dat"), "1001");
  EXPECT_EQ(qortest::ReadFileBytes(d + "intero.txt"), "vecchio intero");
}

// Killed at each of its writes (its journal's own included), the writer leaves a journal whose
// lock is free; another process undoing it finds the folder exactly as before. A writer that
// committed leaves everything as after.
TEST_F(FileJournalTest, AWriterKilledAtEachWriteIsUndoneWholeByTheNextProcess) {
  const Cartella prima = Leggi();
  const Cartella dopo = Dopo();
  ASSERT_NE(dopo, prima);
  int uccisi = 0;
  for (int n = 1; n < 400; ++n) {
    SCOPED_TRACE(n);
    const bool ucciso = qortest::UccidiAllaChiamata(
        [&] {
          TFileJournal j;
          if (!j.Begin(g, "prova " + std::to_string(n))) return 1;
          if (!Cambia()) return 2;
          return j.Commit() ? 0 : 3;
        },
        n);
    if (!ucciso) {
      EXPECT_EQ(Leggi(), dopo);
      break;
    }
    ++uccisi;
    const std::vector<TLeftJournal> rimasti = FindLeftJournals(g);
    if (!rimasti.empty()) {
      ASSERT_EQ(rimasti.size(), 1u);
      // Empty only when killed at the journal's first write, its header.
      EXPECT_TRUE(rimasti[0].Description == "prova " + std::to_string(n) || (n == 1 && rimasti[0].Description.empty()))
          << rimasti[0].Description;
      // Undone in another process, as another station or the next start does it.
      EXPECT_EQ(qortest::EsitoInFiglio([&] { return RollBackLeftJournal(rimasti[0].Path) ? 0 : 1; }), 0);
      EXPECT_EQ(Leggi(), prima);
    } else {
      // No journal: killed before it was made, or after the commit removed it.
      const Cartella c = Leggi();
      EXPECT_TRUE(c == prima || c == dopo);
    }
    EXPECT_TRUE(FindLeftJournals(g).empty());
    Daccapo();  // each round from the start again
  }
  EXPECT_GT(uccisi, 20);
}

// A disk that fills at any size: the change whose record cannot be written is refused, the
// journal says so, and the rollback puts everything back. Under a file size limit even rewriting
// bytes past the limit is refused: the journal then stays, and the next process undoes it.
TEST_F(FileJournalTest, AFullDiskRefusesTheChangeAndTheRollbackPutsAllBack) {
  const Cartella prima = Leggi();
  int rifiutati = 0;
  for (int64_t limite = 0; limite <= 9000; limite += 250) {
    SCOPED_TRACE(limite);
    const int esito = qortest::EsitoInFiglio([&] {
      qortest::LimitaDimensioneFile(limite);
      TFileJournal j;
      if (!j.Begin(g, "prova")) return 1;
      const bool fatto = Cambia();
      if (fatto && !j.Failed()) return j.Commit() ? 0 : 3;
      return j.Rollback() ? 2 : 4;
    });
    // 3: the commit could not write its records or its files and put back what it had changed.
    ASSERT_TRUE(esito == 0 || esito == 1 || esito == 2 || esito == 3 || esito == 4) << esito;
    if (esito == 4) {
      const std::vector<TLeftJournal> rimasti = FindLeftJournals(g);
      ASSERT_EQ(rimasti.size(), 1u);
      EXPECT_TRUE(RollBackLeftJournal(rimasti[0].Path));
    }
    if (esito != 0) {
      EXPECT_EQ(Leggi(), prima);
      ++rifiutati;
    }
    EXPECT_TRUE(FindLeftJournals(g).empty());
    for (const TFileInfo& f : ListFolder(d, "*", lfFiles)) DeleteFile(d + f.Name);
    SetUp();
  }
  EXPECT_GT(rifiutati, 3);
}

// Until the commit the disk keeps the old files (the posting's own reads see the new ones); the
// commit's forced writes do not grow with the number of changes.
TEST_F(FileJournalTest, ChangesReachTheDiskOnlyAtTheCommitWithFewForcedWrites) {
  const Cartella prima = Leggi();
  const auto sulDisco = [&] {
    Cartella c;
    for (const auto& [nome, byte] : qortest::FotografaDisco(d).Contenuto(d))
      if (nome.find('/') == std::string::npos) c[nome] = byte;
    return c;
  };
  TFileJournal j;
  ASSERT_TRUE(j.Begin(g, "prova"));
  ASSERT_TRUE(Cambia());
  TQorFile f;
  ASSERT_TRUE(f.OpenReadWrite(d + "record.dat", 64));
  std::string rec(64, 'Y');
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(f.WriteAt(i * 2, rec.data()));  // many changes of one file
  f.Close();
  const Cartella vista = Leggi();
  EXPECT_NE(vista, prima);
  EXPECT_EQ(sulDisco(), prima);
  const uint64_t forzatePrima = filecalls::Forzature();
  ASSERT_TRUE(j.Commit());
  const uint64_t forzate = filecalls::Forzature() - forzatePrima;
  EXPECT_EQ(sulDisco(), vista);
  // Journal and its folder, 5 files changed or made (each forced once; the renamed one is only
  // renamed), one folder whose names changed, the journal's removal.
  EXPECT_LE(forzate, 3u + 5u + 1u);
}

// A power cut at any moment of a posting: the crash states built from the recorded file calls,
// after the next start's undo, hold the folder as before or as after, never a mix, never a temporary
// file, and as after once the commit had returned.
TEST_F(FileJournalTest, APowerCutLeavesThePostingWholeOrAbsent) {
  const Cartella prima = Leggi();
  const qortest::TDisco foto = qortest::FotografaDisco(d);
  std::vector<filecalls::TChiamata> chiamate;
  size_t ritorno = 0;
  filecalls::Registra(&chiamate);
  {
    TFileJournal j;
    ASSERT_TRUE(j.Begin(g, "prova"));
    ASSERT_TRUE(Cambia());
    ASSERT_TRUE(j.Commit());
    ritorno = chiamate.size();
  }
  filecalls::Registra(nullptr);
  const Cartella dopo = Leggi();
  ASSERT_NE(dopo, prima);
  for (const auto modello : {qortest::ModelloCrash::Ordinato, qortest::ModelloCrash::QualsiasiOrdine}) {
    int rotti = 0, tornati = 0;
    for (const qortest::TStatoCrash& st : qortest::StatiDopoInterruzione(foto, chiamate, modello, 220, 125)) {
      qortest::RipristinaDisco(d, st.disco);
      for (const TLeftJournal& l : FindLeftJournals(g)) { const TUndo u = UndoLeftJournal(l.Path); EXPECT_EQ(u.Result, TUndoResult::Undone) << u.Reason; }
      {
        // The next posting clears what a cut left of a finished one.
        TFileJournal prossima;
        ASSERT_TRUE(prossima.Begin(g, "dopo"));
        prossima.Rollback();
      }
      const Cartella c = Leggi();
      if (c != prima && c != dopo) ++rotti;
      if (st.punto >= ritorno && c != dopo) ++tornati;
      EXPECT_TRUE(ListFolder(g, "*", lfFiles).empty()) << "punto " << st.punto;
    }
    EXPECT_EQ(rotti, 0) << "modello " << static_cast<int>(modello);
    EXPECT_EQ(tornati, 0) << "modello " << static_cast<int>(modello);
  }
}

// A writer killed in its commit once every change had reached the files, then another process
// changing, outside any posting, a file that commit changed; then a third process undoes the
// journal. What was changed after the death is never taken back: nothing is put back, the file is
// named, and the journal stays as an undo that cannot finish (again at the next try). A change to a
// file the posting never touched is no reason to stop.
TEST_F(FileJournalTest, AChangeMadeAfterAWriterDiedIsNeverTakenBack) {
  const Cartella prima = Leggi();
  const Cartella dopo = Dopo();
  ASSERT_NE(dopo, prima);
  const auto uccidi = [&](int n) {
    return qortest::UccidiAllaChiamata(
        [&] {
          TFileJournal j;
          if (!j.Begin(g, "prova")) return 1;
          if (!Cambia()) return 2;
          return j.Commit() ? 0 : 3;
        },
        n);
  };
  // The last write before the journal goes: every change is on the files, the journal is left.
  int punto = 0;
  for (int n = 1; n < 400; ++n) {
    const bool ucciso = uccidi(n);
    if (ucciso && !FindLeftJournals(g).empty() && Leggi() == dopo) punto = n;
    Daccapo();
    if (!ucciso) break;
  }
  ASSERT_GT(punto, 0);

  const auto scriviA = [&](const std::string& nome, int64_t off, const std::string& byte) {
    const int fd = open((d + nome).c_str(), O_WRONLY | O_CLOEXEC);
    const bool ok = fd >= 0 && pwrite(fd, byte.data(), byte.size(), off) == static_cast<ssize_t>(byte.size());
    if (fd >= 0) close(fd);
    return ok;
  };
  struct Caso {
    const char* nome;
    std::function<bool()> cambia;
    const char* file;  // the file named as changed; null: the undo goes on
  } casi[] = {
      {"record riscritto al suo posto", [&] { return scriviA("record.dat", 3 * 64, std::string(64, 'Z')); }, "record.dat"},
      {"record aggiunto in fondo", [&] { return scriviA("record.dat", 1000, std::string(64, 'A')); }, "record.dat"},
      {"un byte che la registrazione non ha scritto, sullo stesso settore",
       [&] { return scriviA("record.dat", 3 * 64 + 70, "!"); }, nullptr},
      {"file salvato di nuovo", [&] { return WriteWholeFile(d + "intero.txt", "salvato da un'altra postazione"); },
       "intero.txt"},
      {"file cancellato e fatto di nuovo", [&] { return WriteWholeFile(d + "via.txt", "di nuovo"); }, "via.txt"},
      {"file nuovo riscritto", [&] { return WriteWholeFile(d + "nuovo.txt", "riscritto"); }, "nuovo.txt"},
      {"file nuovo accorciato", [&] { return scriviA("nuovo.txt", 0, "UN") && truncate((d + "nuovo.txt").c_str(), 2) == 0; },
       "nuovo.txt"},
      {"file svuotato riscritto", [&] { return scriviA("svuota.txt", 0, "lungo"); }, "svuota.txt"},
      {"file che la registrazione non tocca", [&] { return WriteWholeFile(d + "altro.txt", "altro"); }, nullptr},
      {"nessun cambiamento", [] { return true; }, nullptr},
  };
  const std::string esito = qortest::NewTempDir("esito") + "undo";
  const auto annulla = [&](const std::string& path) {
    return qortest::EsitoInFiglio([&] {
      const TUndo u = UndoLeftJournal(path);
      std::string s;
      for (const std::string& f : u.Changed) s += f + "\n";
      qortest::WriteFileBytes(esito, s + u.Reason);
      return static_cast<int>(u.Result);
    });
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    ASSERT_TRUE(uccidi(punto));
    const std::vector<TLeftJournal> rimasti = FindLeftJournals(g);
    ASSERT_EQ(rimasti.size(), 1u);
    ASSERT_EQ(qortest::EsitoInFiglio([&] { return c.cambia() ? 0 : 1; }), 0);
    const Cartella cambiata = Leggi();
    if (c.file) {
      for (int volta = 0; volta < 2; ++volta) {
        EXPECT_EQ(annulla(rimasti[0].Path), static_cast<int>(TUndoResult::Failed));
        const std::string detto = qortest::ReadFileBytes(esito);
        EXPECT_EQ(detto.substr(0, detto.find('\n')), d + c.file) << detto;
        EXPECT_NE(detto.find("cambiato dopo") == std::string::npos ? detto.find("dopo l'interruzione")
                                                                     : detto.find("cambiato dopo"),
                  std::string::npos)
            << detto;
        EXPECT_EQ(Leggi(), cambiata) << "nothing put back";
        const std::vector<TLeftJournal> ancora = FindLeftJournals(g);
        ASSERT_EQ(ancora.size(), 1u);
        EXPECT_EQ(ancora[0].State, TLeftJournalState::Stuck);
      }
    } else {
      EXPECT_EQ(annulla(rimasti[0].Path), static_cast<int>(TUndoResult::Undone)) << qortest::ReadFileBytes(esito);
      Cartella atteso = prima;
      for (const auto& [nome, byte] : cambiata)
        if (!dopo.count(nome)) atteso[nome] = byte;
      if (std::string(c.nome).find("stesso settore") != std::string::npos) {
        // Only the posting's own bytes go back; the byte written since stays.
        atteso["record.dat"][3 * 64 + 70] = '!';
      }
      EXPECT_EQ(Leggi(), atteso);
      EXPECT_TRUE(FindLeftJournals(g).empty());
    }
    Daccapo();
  }
}

// The journal a real commit writes (the header naming its locks, the records of every kind and of
// what each file holds after), mutated at random with the lengths and CRCs made right again half
// the time: read and undone under the sanitizers, it never acts outside the data folder, hangs or
// breaks the reader.
TEST_F(FileJournalTest, MutatedJournalsOfThisVersionNeverActOutsideTheDataFolder) {
  const std::string casa = qortest::NewTempDir("casa");
  qortest::WriteFileBytes(casa + "bashrc", "originale");
  ASSERT_EQ(symlink(casa.c_str(), (d + "casa").c_str()), 0);
  SetJournalLocks("0123456789abcdef", {"RECARC1_5", "SCHEDA_12"});
  std::vector<filecalls::TChiamata> chiamate;
  std::string nome;
  size_t testata = 0;
  {
    TFileJournal j;
    ASSERT_TRUE(j.Begin(g, "prova"));
    nome = j.Path().substr(j.Path().rfind('/') + 1);
    testata = static_cast<size_t>(FileSize(j.Path()));
    ASSERT_TRUE(Cambia());
    filecalls::Registra(&chiamate);
    ASSERT_TRUE(j.Commit());
    filecalls::Registra(nullptr);
  }
  SetJournalLocks("", {});
  std::string base;
  for (const filecalls::TChiamata& c : chiamate)
    if (c.tipo == filecalls::Tipo::Scrive && c.off == 0 && c.dati.size() > base.size() && c.dati.compare(0, 4, "QFJ3") == 0)
      base = c.dati;
  ASSERT_GT(base.size(), testata);
  ASSERT_NE(base.find("RECARC1_5"), std::string::npos) << "the header names the locks";
  const auto scrivi = [&] {
    SetUp();
    qortest::WriteFileBytes(g + nome + ".1", "tenuto");
    qortest::WriteFileBytes(g + nome + ".2", "tenuto");
  };
  const auto fuori = qortest::ReadFileBytes(casa + "bashrc");
  std::mt19937 caso(1262);
  const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int giri = 0;
  for (; giri < 4000 && std::chrono::steady_clock::now() < fine; ++giri) {
    std::string b = base;
    const int quante = 1 + static_cast<int>(caso() % 4);
    for (int i = 0; i < quante; ++i) {
      const size_t p = caso() % b.size();
      switch (caso() % 5) {
        case 0: b[p] = static_cast<char>(caso()); break;
        case 1: b.resize(std::max<size_t>(p, 1)); break;
        case 2: b.insert(p, std::string(1 + caso() % 8, static_cast<char>(caso()))); break;
        case 3: b[p] = static_cast<char>(b[p] ^ (1 << (caso() % 8))); break;
        case 4: b.replace(p, std::min<size_t>(8, b.size() - p), std::string(std::min<size_t>(8, b.size() - p), '\xFF'));
      }
    }
    // Half the time the header's and every record's length and CRC are made right again, so the
    // reader takes them as whole and judges their fields.
    if (caso() % 2 == 0 && b.size() >= testata) {
      const auto crc = [](const std::string& x) {
        return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(x.data()), static_cast<uInt>(x.size())));
      };
      const auto u32 = [](std::string& x, size_t at, uint32_t v) {
        for (int k = 0; k < 4; ++k) x[at + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
      };
      u32(b, testata - 4, crc(b.substr(0, testata - 4)));
      for (size_t p = testata; p + 8 <= b.size();) {
        size_t len = static_cast<unsigned char>(b[p]) | static_cast<size_t>(static_cast<unsigned char>(b[p + 1])) << 8;
        len = std::min(len, b.size() - p - 8);
        u32(b, p, static_cast<uint32_t>(len));
        u32(b, p + 4, crc(b.substr(p + 8, len)));
        p += 8 + len;
      }
    }
    scrivi();
    qortest::WriteFileBytes(g + nome, b);
    FindLeftJournals(g, true);
    UndoLeftJournal(g + nome, true);
    ASSERT_EQ(qortest::ReadFileBytes(casa + "bashrc"), fuori) << "round " << giri;
    ASSERT_TRUE(FileExists(casa + "bashrc"));
    for (const TFileInfo& f : ListFolder(g, "*", lfFiles)) unlink((g + f.Name).c_str());
  }
  EXPECT_GT(giri, 200);
}

// The slots a writer keeps for its posting go in the header with its named locks, slots first; the
// undo of its journal after it died gives each back with its value. Entries that are neither a
// lock name nor a slot as the writer puts them (planted, or damaged) are neither.
TEST_F(FileJournalTest, TheSlotsADeadWriterKeptComeBackWithTheirValues) {
  const int esito = qortest::EsitoInFiglio([&] {
    SetJournalLocks("0123456789abcdef",
                    {"RECARC1_5", "/70 10000x", "/", "/ 5", "/12345678901 5", "/7 99999999999", "/7 4294967295"});
    SetJournalSlots({{70, 123456}});
    TFileJournal j;
    if (!j.Begin(g, "prova") || !Cambia()) return 1;
    SetJournalSlots({{70, 123456}, {103, 2147483647}});  // a second set kept later in the posting
    _exit(0);
  });
  ASSERT_EQ(esito, 0);
  const std::vector<TLeftJournal> trovati = FindLeftJournals(g);
  ASSERT_EQ(trovati.size(), 1u);
  const TUndo u = UndoLeftJournal(trovati[0].Path);
  EXPECT_EQ(u.Result, TUndoResult::Undone) << u.Reason;
  ASSERT_EQ(u.Slots.size(), 2u);
  EXPECT_EQ(u.Slots[0].Slot, 70);
  EXPECT_EQ(u.Slots[0].Value, 123456);
  EXPECT_EQ(u.Slots[1].Slot, 103);
  EXPECT_EQ(u.Slots[1].Value, 2147483647);
  EXPECT_EQ(u.Locks, std::vector<std::string>{"RECARC1_5"});
  EXPECT_EQ(u.Holder, "0123456789abcdef");
}

TEST_F(FileJournalTest, ALiveWritersJournalIsLeftAlone) {
  int fd[2];
  ASSERT_EQ(pipe(fd), 0);
  int via[2];
  ASSERT_EQ(pipe(via), 0);
  const pid_t figlio = qortest::AvviaFiglio([&] {
    TFileJournal j;
    if (!j.Begin(g, "viva") || !WriteWholeFile(d + "intero.txt", "cambiato")) return 1;
    char c = 'x';
    (void)!write(fd[1], &c, 1);
    (void)!read(via[0], &c, 1);  // waits until the parent has looked
    return j.Commit() ? 0 : 2;
  });
  char c = 0;
  ASSERT_EQ(read(fd[0], &c, 1), 1);
  EXPECT_TRUE(FindLeftJournals(g).empty()) << "its process lives: not left";
  (void)!write(via[1], &c, 1);
  EXPECT_EQ(qortest::EsitoFiglio(figlio), 0);
  EXPECT_EQ(qortest::ReadFileBytes(d + "intero.txt"), "cambiato");
  for (int x : {fd[0], fd[1], via[0], via[1]}) close(x);
}

// Random writes, cuts and reads of a file larger than the commit's pieces, inside a posting: every
// read gives the bytes of a model (the posting's writes over the disk's bytes, zeros in the holes),
// whatever ranges it spans; the commit leaves the model on the disk, a rollback the old bytes.
TEST_F(FileJournalTest, ReadsInsideAPostingSeeItsWritesOverTheDiskAtAnyRange) {
  std::mt19937 caso(125);
  std::string vecchio(2500000, '\0');
  for (char& c : vecchio) c = static_cast<char>('a' + caso() % 26);
  for (const bool conferma : {true, false, true}) {
    qortest::WriteFileBytes(d + "grande.dat", vecchio);
    std::string modello = vecchio;
    TFileJournal j;
    ASSERT_TRUE(j.Begin(g, "prova"));
    TQorFile f;
    ASSERT_TRUE(f.OpenReadWrite(d + "grande.dat"));
    const auto a_caso = [&](size_t n) { return n == 0 ? size_t{0} : static_cast<size_t>(caso() % n); };
    for (int op = 0; op < 400; ++op) {
      const unsigned tipo = caso() % 20;
      if (tipo < 11) {  // a write, mostly small, past the end at times (a hole of zeros)
        const size_t off = a_caso(modello.size() + 5000);
        const size_t n = 1 + (caso() % 8 == 0 ? a_caso(1500000) : a_caso(300));
        std::string b(n, '\0');
        for (char& c : b) c = static_cast<char>('A' + caso() % 26);
        if (off + n > modello.size()) modello.resize(off + n, '\0');
        modello.replace(off, n, b);
        ASSERT_TRUE(f.Seek(static_cast<int64_t>(off)) && f.WriteBytes(b.data(), static_cast<int64_t>(n))) << op;
      } else if (tipo == 11) {  // cut short
        const size_t n = modello.size() - a_caso(modello.size() / 4 + 1);
        modello.resize(n);
        ASSERT_TRUE(f.Seek(static_cast<int64_t>(n)) && f.Truncate()) << op;
      } else {  // a read over any mix of written, old and cleared bytes
        const size_t off = a_caso(modello.size() + 100);
        const size_t n = 1 + (caso() % 4 == 0 ? a_caso(2600000) : a_caso(5000));
        std::string b(n, '#');
        ASSERT_TRUE(f.Seek(static_cast<int64_t>(off))) << op;
        const int64_t letti = f.ReadSome(b.data(), static_cast<int64_t>(n));
        const size_t attesi = off >= modello.size() ? 0 : std::min(n, modello.size() - off);
        ASSERT_EQ(letti, static_cast<int64_t>(attesi)) << op;
        ASSERT_TRUE(b.compare(0, attesi, modello, off, attesi) == 0) << "op " << op << " at " << off << " + " << n;
      }
    }
    f.Close();
    ASSERT_TRUE(conferma ? j.Commit() : j.Rollback());
    ASSERT_TRUE(qortest::ReadFileBytes(d + "grande.dat") == (conferma ? modello : vecchio));
    vecchio = qortest::ReadFileBytes(d + "grande.dat");
  }
}

// A rollback in the process whose folder listings are kept: what it puts back is found by any
// case and what it removes is not, even when the folder's time does not move (the undo falls in
// the same tick of the file system's clock as the posting's last change).
TEST_F(FileJournalTest, ARollbackKeepsTheFolderListingTrue) {
  qortest::WriteFileBytes(d + "CLIENTI.A1R", "clienti");
  qortest::WriteFileBytes(d + "ARTICOLI.A1R", "articoli");
  struct stat st{};
  ASSERT_EQ(stat(d.c_str(), &st), 0);
  const timespec vecchia{st.st_mtim.tv_sec - 30, 5000};
  const timespec tempi[2] = {vecchia, vecchia};
  ASSERT_EQ(utimensat(AT_FDCWD, d.c_str(), tempi, 0), 0);
  ASSERT_EQ(ResolveFileCase(d + "clienti.a1r"), d + "CLIENTI.A1R");  // the listing is kept from here
  TFileJournal j;
  ASSERT_TRUE(j.Begin(g, "prova"));
  ASSERT_TRUE(DeleteFile(d + "Clienti.a1r"));
  ASSERT_TRUE(RenameFile(d + "Articoli.a1r", d + "Articoli.old"));
  ASSERT_TRUE(WriteWholeFile(d + "Nuovo.dat", "nuovo"));
  ASSERT_EQ(ResolveFileCase(d + "NUOVO.DAT"), d + "Nuovo.dat");
  ASSERT_EQ(stat(d.c_str(), &st), 0);
  const timespec stesso[2] = {st.st_mtim, st.st_mtim};
  ASSERT_TRUE(j.Rollback());
  ASSERT_EQ(utimensat(AT_FDCWD, d.c_str(), stesso, 0), 0);
  EXPECT_EQ(ResolveFileCase(d + "clienti.a1r"), d + "CLIENTI.A1R");
  EXPECT_EQ(ResolveFileCase(d + "articoli.a1r"), d + "ARTICOLI.A1R");
  EXPECT_EQ(ResolveFileCase(d + "ARTICOLI.OLD"), d + "ARTICOLI.OLD");
  EXPECT_EQ(ResolveFileCase(d + "NUOVO.DAT"), d + "NUOVO.DAT");
  // A save by another case after the undo replaces the one file there, never makes a second.
  ASSERT_TRUE(WriteWholeFile(d + "Clienti.a1r", "salvato"));
  EXPECT_EQ(qortest::ReadFileBytes(d + "CLIENTI.A1R"), "salvato");
  EXPECT_EQ(ListFolder(d, "clienti.*").size(), 1u);
}

}  // namespace filejournal_test
