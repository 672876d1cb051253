// Journals as other stations leave them: a writer alive (its lock held), dead, of another host, of
// an earlier boot; an undo that cannot finish and goes on later; a file emptied in place keeps its
// mode; and journals mutated at random never act outside the data folder nor break the reader.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <random>
#include <string>

#include "platform/os/FileCase.h"
#include "platform/os/FileJournal.h"
#include "platform/os/QorFile.h"
#include "support/GiornaleProva.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace filejournal_stazioni_test {

using qortest::GiornaleProva;

// Every entry beneath a folder: name -> kind and bytes (a link's target), mode.
std::map<std::string, std::string> Fotografia(const std::string& dir) {
  std::map<std::string, std::string> out;
  for (const TFileInfo& f : ListFolder(dir, "*", lfFiles | lfFolders)) {
    const std::string p = dir + f.Name;
    struct stat st{};
    if (lstat(p.c_str(), &st) != 0) continue;
    std::string v = std::to_string(st.st_mode) + ":";
    if (S_ISREG(st.st_mode)) v += qortest::ReadFileBytes(p);
    out[f.Name] = v;
  }
  return out;
}

class StazioniTest : public ::testing::Test {
 protected:
  std::string d, g, casa;  // the data folder, its journals' folder, a folder outside it
  void SetUp() override {
    d = qortest::NewTempDir("dati");
    g = d + "RegInCorso/";
    casa = qortest::NewTempDir("casa");
    ASSERT_TRUE(ForceDirectories(g));
    qortest::WriteFileBytes(d + "Conti.Dat", "0123456789");
    qortest::WriteFileBytes(casa + "bashrc", "originale");
    SetJournalSecondFolder("");
  }
  std::string Giornale(const std::string& nome = "Reg_1_000000000001.jnl") { return g + nome; }
};

TEST_F(StazioniTest, ALiveWritersJournalIsNeverUndoneAndAScanNeverMakesADeadOneLookAlive) {
  int pronto[2], via[2];
  ASSERT_EQ(pipe(pronto), 0);
  ASSERT_EQ(pipe(via), 0);
  const pid_t figlio = qortest::AvviaFiglio([&] {
    TFileJournal j;
    if (!j.Begin(g, "viva") || !WriteWholeFile(d + "Conti.Dat", "cambiato")) return 1;
    (void)!write(pronto[1], "x", 1);
    char c;
    (void)!read(via[0], &c, 1);
    return j.Commit() ? 0 : 2;
  });
  char c = 0;
  ASSERT_EQ(read(pronto[0], &c, 1), 1);
  EXPECT_TRUE(FindLeftJournals(g).empty());
  const std::vector<TLeftJournal> occupati = FindLeftJournals(g, true);
  ASSERT_EQ(occupati.size(), 1u);
  EXPECT_EQ(occupati[0].State, TLeftJournalState::Busy);
  // Named, so that the user knows which station's posting is waited for.
  EXPECT_EQ(occupati[0].Station, qortest::HostQui());
  EXPECT_EQ(occupati[0].Description, "viva");
  EXPECT_EQ(UndoLeftJournal(occupati[0].Path).Result, TUndoResult::Busy);
  EXPECT_EQ(qortest::ReadFileBytes(d + "Conti.Dat"), "0123456789") << "nothing on the disk before its commit";
  (void)!write(via[1], "x", 1);
  EXPECT_EQ(qortest::EsitoFiglio(figlio), 0);
  EXPECT_EQ(qortest::ReadFileBytes(d + "Conti.Dat"), "cambiato");

  // A dead writer's journal while another process keeps scanning the folder: the undo is never
  // taken for a live writer's and waits for nobody.
  // (A process of this host, dead half way through its commit.)
  qortest::WriteFileBytes(d + "Conti.Dat", "della morta");
  GiornaleProva("morta").S(0, "Conti.Dat", 8).B(0, "Conti.Dat", 0, "cambiato").Scrivi(Giornale());
  const pid_t scanner = qortest::AvviaFiglio([&] {
    const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < fine) FindLeftJournals(g);
    return 0;
  });
  const std::vector<TLeftJournal> rimasti = FindLeftJournals(g);
  ASSERT_EQ(rimasti.size(), 1u);
  EXPECT_EQ(rimasti[0].State, TLeftJournalState::Dead);
  EXPECT_EQ(rimasti[0].Description, "morta");
  const auto inizio = std::chrono::steady_clock::now();
  EXPECT_EQ(UndoLeftJournal(rimasti[0].Path).Result, TUndoResult::Undone);
  EXPECT_LT(std::chrono::steady_clock::now() - inizio, std::chrono::milliseconds(900));
  EXPECT_EQ(qortest::ReadFileBytes(d + "Conti.Dat"), "cambiato");
  EXPECT_EQ(qortest::EsitoFiglio(scanner), 0);
  for (int x : {pronto[0], pronto[1], via[0], via[1]}) close(x);
}

// Another host's journal may belong to a posting that is running there (its lock unseen here): it
// waits for the user's word. One of this host's earlier boot is dead for sure.
TEST_F(StazioniTest, AnotherHostsJournalWaitsForTheUsersWordAndAnEarlierBootsIsUndone) {
  struct Caso {
    const char* nome;
    std::string host, boot;
    TLeftJournalState stato;
  } casi[] = {
      {"altra postazione", "cassa-2", "", TLeftJournalState::OtherStation},
      {"stessa postazione, avvio precedente", "", "00000000-0000-0000-0000-000000000000", TLeftJournalState::Dead},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    qortest::WriteFileBytes(d + "Conti.Dat", "XXXXX56789");
    GiornaleProva("incasso", c.host, "", c.boot).S(0, "Conti.Dat", 10).B(0, "Conti.Dat", 0, "01234").Scrivi(Giornale());
    const std::vector<TLeftJournal> trovati = FindLeftJournals(g);
    ASSERT_EQ(trovati.size(), 1u);
    EXPECT_EQ(trovati[0].State, c.stato);
    EXPECT_EQ(trovati[0].Station, c.host.empty() ? qortest::HostQui() : c.host);
    TUndo u = UndoLeftJournal(trovati[0].Path);
    if (c.stato == TLeftJournalState::OtherStation) {
      EXPECT_EQ(u.Result, TUndoResult::OtherStation);
      EXPECT_EQ(u.Files, std::vector<std::string>{d + "Conti.Dat"});
      EXPECT_EQ(qortest::ReadFileBytes(d + "Conti.Dat"), "XXXXX56789");
      u = UndoLeftJournal(trovati[0].Path, true);
    }
    EXPECT_EQ(u.Result, TUndoResult::Undone);
    EXPECT_EQ(qortest::ReadFileBytes(d + "Conti.Dat"), "0123456789");
    EXPECT_TRUE(FindLeftJournals(g).empty());
  }
}

// An undo stopped by a record it cannot put back marks what it did; the next run goes on from
// there and never puts back again what a change made in between wrote.
TEST_F(StazioniTest, AnUndoThatCannotFinishIsMarkedAndGoesOnWithoutRedoing) {
  ASSERT_TRUE(ForceDirectories(d + "nuovo.dat/dentro"));  // a folder where the posting made a file
  qortest::WriteFileBytes(d + "Conti.Dat", "XXXXXXXXXX");
  GiornaleProva("pagamento").N(0, "nuovo.dat").S(0, "Conti.Dat", 10).B(0, "Conti.Dat", 0, "0123456789").Scrivi(Giornale());
  TUndo u = UndoLeftJournal(Giornale());
  EXPECT_EQ(u.Result, TUndoResult::Failed);
  EXPECT_NE(u.Reason.find("nuovo.dat"), std::string::npos) << u.Reason;
  EXPECT_EQ(qortest::ReadFileBytes(d + "Conti.Dat"), "0123456789") << "the records that could be undone were";
  std::vector<TLeftJournal> rimasti = FindLeftJournals(g);
  ASSERT_EQ(rimasti.size(), 1u);
  EXPECT_EQ(rimasti[0].State, TLeftJournalState::Stuck);

  // Still in the way: stuck again, nothing redone.
  qortest::WriteFileBytes(d + "Conti.Dat", "dopo");
  EXPECT_EQ(UndoLeftJournal(Giornale()).Result, TUndoResult::Failed);
  EXPECT_EQ(qortest::ReadFileBytes(d + "Conti.Dat"), "dopo");
  // Out of the way: the rest is undone, the later change stays.
  ASSERT_EQ(rmdir((d + "nuovo.dat/dentro").c_str()), 0);
  ASSERT_EQ(rmdir((d + "nuovo.dat").c_str()), 0);
  qortest::WriteFileBytes(d + "nuovo.dat", "fatto dalla registrazione");
  EXPECT_EQ(UndoLeftJournal(Giornale()).Result, TUndoResult::Undone);
  EXPECT_FALSE(FileExists(d + "nuovo.dat"));
  EXPECT_EQ(qortest::ReadFileBytes(d + "Conti.Dat"), "dopo");
  EXPECT_TRUE(FindLeftJournals(g).empty());
  EXPECT_TRUE(ListFolder(g, "*").empty());
}

// A file emptied in place and put back by the undo is open to the same users as before (its owner
// too, where the system lets the program give it).
TEST_F(StazioniTest, AFileEmptiedInPlaceComesBackWithItsModeAndOwner) {
  ASSERT_EQ(chmod((d + "Conti.Dat").c_str(), 0664), 0);
  const bool proprietario = chown((d + "Conti.Dat").c_str(), 4321, 4321) == 0;
  TFileJournal j;
  ASSERT_TRUE(j.Begin(g, "svuota"));
  TQorFile f;
  ASSERT_TRUE(f.Create(d + "Conti.Dat"));
  ASSERT_TRUE(f.Write("corto", 5));
  f.Close();
  ASSERT_TRUE(j.Rollback());
  struct stat st{};
  ASSERT_EQ(stat((d + "Conti.Dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0664u);
  if (proprietario) {
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4321u);
  }
  EXPECT_EQ(qortest::ReadFileBytes(d + "Conti.Dat"), "0123456789");
}

// A posting may change files of the second working folder (elsewhere) and of the data folder only:
// a change anywhere else is refused before it is made. A journal planted in the shared folder (of an
// earlier version, unsealed) acts on the data folder alone: its records of the second folder are
// left, and named.
TEST_F(StazioniTest, AChangeOutsideTheWorkingFoldersIsRefusedAndTheSecondFolderIsUndone) {
  const std::string cassa = qortest::NewTempDir("cassa");
  qortest::WriteFileBytes(cassa + "Scheda.txt", "vecchia");
  SetJournalSecondFolder(cassa);
  {
    TFileJournal j;
    ASSERT_TRUE(j.Begin(g, "prova"));
    WriteWholeFile(casa + "bashrc", "di nascosto");
    EXPECT_FALSE(j.Commit());
  }
  EXPECT_EQ(qortest::ReadFileBytes(casa + "bashrc"), "originale");
  qortest::WriteFileBytes(cassa + "Scheda.txt", "nuova");
  qortest::WriteFileBytes(d + "Conti.Dat", "ABCDE56789");
  GiornaleProva("cassa")
      .S(1, "Scheda.txt", 7)
      .B(1, "Scheda.txt", 0, "vecchia")
      .N(1, "Saldi.txt")
      .S(0, "Conti.Dat", 10)
      .B(0, "Conti.Dat", 0, "01234")
      .Scrivi(Giornale());
  qortest::WriteFileBytes(cassa + "Saldi.txt", "di prima");
  const TUndo u = UndoLeftJournal(Giornale());
  EXPECT_EQ(u.Result, TUndoResult::Undone);
  EXPECT_EQ(qortest::ReadFileBytes(d + "Conti.Dat"), "0123456789");
  EXPECT_EQ(u.Files, std::vector<std::string>{d + "Conti.Dat"});
  EXPECT_EQ(u.Outside, (std::vector<std::string>{cassa + "Scheda.txt", cassa + "Saldi.txt"}));
  EXPECT_EQ(qortest::ReadFileBytes(cassa + "Scheda.txt"), "nuova");
  EXPECT_EQ(qortest::ReadFileBytes(cassa + "Saldi.txt"), "di prima");
  EXPECT_TRUE(FindLeftJournals(g).empty());
  SetJournalSecondFolder("");
}

// The last file-changing call of corpo (a commit, in a child process) at which a kill leaves its
// journal with every change made: 0 when there is none.
int UltimaPrimaDellaFine(const std::function<int()>& corpo, const std::function<bool()>& cambiato,
                         const std::function<void()>& daccapo, const std::string& giornali) {
  int punto = 0;
  for (int n = 1; n < 400; ++n) {
    daccapo();
    const bool ucciso = qortest::UccidiAllaChiamata(corpo, n);
    if (ucciso && !FindLeftJournals(giornali).empty() && cambiato()) punto = n;
    if (!ucciso) break;
  }
  daccapo();
  return punto;
}

// Records outside the data folder (the second working folder: a station's own cash-journal folder)
// are carried out only for a journal this station sealed with the key of its program folder. Its
// own posting, killed once its changes were made, is undone there too after a restart; the same
// journal undone with another key (another station or installation, which waits for the user's
// word, the journal naming its station), with none, or with the kept copy of a file there swapped
// in the shared folder, puts back the data folder only, and names the files it left.
TEST_F(StazioniTest, OnlyThisStationsSealedJournalActsOutsideTheDataFolder) {
  const std::string cassa = qortest::NewTempDir("cassa");
  const std::string prog = qortest::NewTempDir("prog"), altroProg = qortest::NewTempDir("prog2");
  const auto daccapo = [&] {
    for (const TFileInfo& f : ListFolder(g, "*", lfFiles)) unlink((g + f.Name).c_str());
    qortest::WriteFileBytes(cassa + "Scheda.txt", "vecchia scheda");
    qortest::WriteFileBytes(cassa + "Saldi.txt", "0000000000");
    qortest::WriteFileBytes(d + "Conti.Dat", "0123456789");
  };
  const auto registra = [&] {
    SetJournalSecondFolder(cassa);
    SetJournalKeyFolder(prog);
    TFileJournal j;
    if (!j.Begin(g, "cassa")) return 1;
    TQorFile saldi, conti;
    if (!WriteWholeFile(cassa + "Scheda.txt", "nuova scheda") || !saldi.OpenReadWrite(cassa + "Saldi.txt", 5) ||
        !saldi.WriteAt(1, "55555") || !conti.OpenReadWrite(d + "Conti.Dat", 5) || !conti.WriteAt(0, "ABCDE"))
      return 2;
    saldi.Close();
    conti.Close();
    return j.Commit() ? 0 : 3;
  };
  const auto dopo = [&] {
    return qortest::ReadFileBytes(cassa + "Scheda.txt") == "nuova scheda" &&
           qortest::ReadFileBytes(cassa + "Saldi.txt") == "0000055555" &&
           qortest::ReadFileBytes(d + "Conti.Dat") == "ABCDE56789";
  };
  const int punto = UltimaPrimaDellaFine(registra, dopo, daccapo, g);
  ASSERT_GT(punto, 0);
  // The key: made once, kept to its owner.
  const std::string chiave = prog + "qoChiaveReg.dat";
  struct stat st{};
  ASSERT_EQ(stat(chiave.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_GT(st.st_size, 32) << "the key, and the station it makes of the folder";
  const std::string byteChiave = qortest::ReadFileBytes(chiave);

  struct Caso {
    const char* nome;
    std::string programma;  // the undoing station's program folder ("" none)
    bool copiaScambiata;
    bool fuoriAnnullato;
    bool altra;  // taken for another station's: undone on the user's word
  } casi[] = {
      {"la stessa postazione, riavviata", prog, false, true, false},
      {"un'altra postazione", altroProg, false, false, true},
      {"senza chiave", "", false, false, true},
      {"copia tenuta scambiata nella cartella condivisa", prog, true, false, false},
  };
  const std::string esito = qortest::NewTempDir("esito") + "fuori";
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    daccapo();
    ASSERT_TRUE(qortest::UccidiAllaChiamata(registra, punto));
    ASSERT_TRUE(dopo());
    const std::vector<TLeftJournal> rimasti = FindLeftJournals(g);
    ASSERT_EQ(rimasti.size(), 1u);
    if (c.copiaScambiata) {
      int copie = 0;
      for (const TFileInfo& f : ListFolder(g, "*", lfFiles))
        if (f.Name.find(".jnl.") != std::string::npos && qortest::ReadFileBytes(g + f.Name) == "vecchia scheda") {
          qortest::WriteFileBytes(g + f.Name, "scheda falsa!!");
          ++copie;
        }
      ASSERT_EQ(copie, 1);
    }
    const int r = qortest::EsitoInFiglio([&] {
      SetJournalSecondFolder(cassa);
      SetJournalKeyFolder(c.programma);
      TUndo u = UndoLeftJournal(rimasti[0].Path);
      if ((u.Result == TUndoResult::OtherStation) != c.altra) return 20;
      if (c.altra) u = UndoLeftJournal(rimasti[0].Path, true);
      std::string s;
      for (const std::string& f : u.Outside) s += f + "\n";
      qortest::WriteFileBytes(esito, s);
      return static_cast<int>(u.Result);
    });
    EXPECT_EQ(r, static_cast<int>(TUndoResult::Undone));
    EXPECT_EQ(qortest::ReadFileBytes(d + "Conti.Dat"), "0123456789") << "the data folder is put back in any case";
    if (c.fuoriAnnullato) {
      EXPECT_EQ(qortest::ReadFileBytes(cassa + "Scheda.txt"), "vecchia scheda");
      EXPECT_EQ(qortest::ReadFileBytes(cassa + "Saldi.txt"), "0000000000");
      EXPECT_EQ(qortest::ReadFileBytes(esito), "");
    } else {
      EXPECT_EQ(qortest::ReadFileBytes(cassa + "Scheda.txt"), "nuova scheda");
      EXPECT_EQ(qortest::ReadFileBytes(cassa + "Saldi.txt"), "0000055555");
      const std::string detto = qortest::ReadFileBytes(esito);
      EXPECT_NE(detto.find(cassa + "Scheda.txt\n"), std::string::npos) << detto;
      EXPECT_NE(detto.find(cassa + "Saldi.txt\n"), std::string::npos) << detto;
    }
    EXPECT_TRUE(FindLeftJournals(g).empty());
  }
  EXPECT_EQ(qortest::ReadFileBytes(chiave), byteChiave) << "the key is made once";
  SetJournalSecondFolder("");
  SetJournalKeyFolder("");
}

// A kept copy is put back over its file only when it has that one name: a hard link to a file
// elsewhere, planted as a journal's kept copy, never becomes a file of the data folder (the next
// posting would write that file). A data file the user hard-linked on purpose is kept as a copy
// at the commit, so the undo of a posting that replaced it still puts it back.
TEST_F(StazioniTest, AKeptCopyWithAnotherNameIsRefusedAndAHardLinkedDataFileStaysUndoable) {
  ASSERT_EQ(link((casa + "bashrc").c_str(), (g + "Reg_1_000000000001.jnl.1").c_str()), 0);
  qortest::WriteFileBytes(d + "Conti.Dat", "nuovo");
  GiornaleProva("collegata").K(0, "Conti.Dat", "Reg_1_000000000001.jnl.1").Scrivi(Giornale());
  const TUndo u = UndoLeftJournal(Giornale());
  EXPECT_EQ(u.Result, TUndoResult::Failed);
  EXPECT_NE(u.Reason.find("più di un nome"), std::string::npos) << u.Reason;
  struct stat fuori{}, conti{};
  ASSERT_EQ(stat((casa + "bashrc").c_str(), &fuori), 0);
  ASSERT_EQ(stat((d + "Conti.Dat").c_str(), &conti), 0);
  EXPECT_FALSE(fuori.st_dev == conti.st_dev && fuori.st_ino == conti.st_ino);
  EXPECT_EQ(qortest::ReadFileBytes(d + "Conti.Dat"), "nuovo");
  for (const TFileInfo& f : ListFolder(g, "*", lfFiles)) unlink((g + f.Name).c_str());

  // Hard-linked on purpose: a backup beside the data.
  ASSERT_TRUE(ForceDirectories(d + "Copia"));
  const auto daccapo = [&] {
    for (const TFileInfo& f : ListFolder(g, "*", lfFiles)) unlink((g + f.Name).c_str());
    unlink((d + "Copia/Conti.Dat").c_str());
    qortest::WriteFileBytes(d + "Conti.Dat", "0123456789");
    link((d + "Conti.Dat").c_str(), (d + "Copia/Conti.Dat").c_str());
  };
  const auto registra = [&] {
    TFileJournal j;
    if (!j.Begin(g, "riscrive")) return 1;
    if (!WriteWholeFile(d + "Conti.Dat", "riscritto")) return 2;
    return j.Commit() ? 0 : 3;
  };
  const auto dopo = [&] { return qortest::ReadFileBytes(d + "Conti.Dat") == "riscritto"; };
  const int punto = UltimaPrimaDellaFine(registra, dopo, daccapo, g);
  ASSERT_GT(punto, 0);
  ASSERT_TRUE(qortest::UccidiAllaChiamata(registra, punto));
  const std::vector<TLeftJournal> rimasti = FindLeftJournals(g);
  ASSERT_EQ(rimasti.size(), 1u);
  EXPECT_EQ(qortest::EsitoInFiglio([&] { return static_cast<int>(UndoLeftJournal(rimasti[0].Path).Result); }),
            static_cast<int>(TUndoResult::Undone));
  EXPECT_EQ(qortest::ReadFileBytes(d + "Conti.Dat"), "0123456789");
  EXPECT_EQ(qortest::ReadFileBytes(d + "Copia/Conti.Dat"), "0123456789");
  EXPECT_TRUE(FindLeftJournals(g).empty());
}

// A share that caches file attributes may still give a kept copy the two names it had before the
// commit replaced its file: a posting killed at every call is undone all the same (the data folder
// as before it, or as it left it once it ended), while a hard link planted as a kept copy is
// refused even behind such a cache.
TEST_F(StazioniTest, AStaleLinkCountNeverRefusesAnUndoButAPlantedHardLinkStaysRefused) {
  const auto daccapo = [&] {
    for (const TFileInfo& f : ListFolder(g, "*", lfFiles)) unlink((g + f.Name).c_str());
    qortest::WriteFileBytes(d + "Conti.Dat", "0123456789");
  };
  const auto registra = [&] {
    TFileJournal j;
    if (!j.Begin(g, "riscrive")) return 1;
    if (!WriteWholeFile(d + "Conti.Dat", "riscritto")) return 2;
    return j.Commit() ? 0 : 3;
  };
  int uccisi = 0;
  for (int n = 1;; ++n) {
    daccapo();
    if (!qortest::UccidiAllaChiamata(registra, n)) break;
    ++uccisi;
    const std::vector<TLeftJournal> rimasti = FindLeftJournals(g);
    if (rimasti.empty()) {
      EXPECT_EQ(qortest::ReadFileBytes(d + "Conti.Dat"), "riscritto") << "kill at call " << n;
      continue;
    }
    ASSERT_EQ(rimasti.size(), 1u);
    EXPECT_EQ(qortest::EsitoInFiglio([&] {
                SetJournalCachedLinks(1);
                return static_cast<int>(UndoLeftJournal(rimasti[0].Path).Result);
              }),
              static_cast<int>(TUndoResult::Undone))
        << "kill at call " << n;
    EXPECT_EQ(qortest::ReadFileBytes(d + "Conti.Dat"), "0123456789") << "kill at call " << n;
    EXPECT_TRUE(FindLeftJournals(g).empty()) << "kill at call " << n;
  }
  EXPECT_GT(uccisi, 3);

  daccapo();
  ASSERT_EQ(link((casa + "bashrc").c_str(), (g + "Reg_1_000000000001.jnl.1").c_str()), 0);
  qortest::WriteFileBytes(d + "Conti.Dat", "nuovo");
  GiornaleProva("collegata").K(0, "Conti.Dat", "Reg_1_000000000001.jnl.1").Scrivi(Giornale());
  SetJournalCachedLinks(1);
  const TUndo u = UndoLeftJournal(Giornale());
  SetJournalCachedLinks(0);
  EXPECT_EQ(u.Result, TUndoResult::Failed);
  EXPECT_NE(u.Reason.find("più di un nome"), std::string::npos) << u.Reason;
  EXPECT_EQ(qortest::ReadFileBytes(d + "Conti.Dat"), "nuovo");
  EXPECT_EQ(qortest::ReadFileBytes(casa + "bashrc"), "originale");
}

// Journals mutated at random (bytes flipped, cut, lengths changed with their CRC made right again)
// are undone or refused; none reaches outside the data folder, hangs or breaks the reader.
TEST_F(StazioniTest, MutatedJournalsNeverActOutsideTheDataFolder) {
  ASSERT_EQ(symlink(casa.c_str(), (d + "casa").c_str()), 0);
  const GiornaleProva base = GiornaleProva("base")
                                 .N(0, "nuovo.dat")
                                 .S(0, "Conti.Dat", 10)
                                 .B(0, "Conti.Dat", 2, "ab")
                                 .K(0, "Tenuto.dat", "Reg_1_000000000001.jnl.1")
                                 .N(1, "altro.dat");
  const auto fuori = Fotografia(casa);
  std::mt19937 caso(126);
  const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int giri = 0;
  for (; giri < 3000 && std::chrono::steady_clock::now() < fine; ++giri) {
    std::string b = base.byte;
    const int quante = 1 + static_cast<int>(caso() % 4);
    for (int i = 0; i < quante; ++i) {
      const size_t p = caso() % b.size();
      switch (caso() % 5) {
        case 0: b[p] = static_cast<char>(caso()); break;
        case 1: b.resize(p); break;
        case 2: b.insert(p, std::string(1 + caso() % 8, static_cast<char>(caso()))); break;
        case 3: b[p] = static_cast<char>(b[p] ^ (1 << (caso() % 8))); break;
        case 4: b.replace(p, std::min<size_t>(2, b.size() - p), "..");
      }
      if (b.empty()) b = "Q";
    }
    // Half the time every record's length and CRC are made right again, so the reader sees them.
    if (caso() % 2 == 0) {
      GiornaleProva r("base");
      size_t p = r.byte.size();
      while (p + 8 <= b.size()) {
        size_t len = static_cast<unsigned char>(b[p]) | static_cast<size_t>(static_cast<unsigned char>(b[p + 1])) << 8;
        len = std::min(len, b.size() - p - 8);
        r.Record(b.substr(p + 8, len));
        p += 8 + len;
      }
      b = r.byte;
    }
    qortest::WriteFileBytes(Giornale(), b);
    qortest::WriteFileBytes(g + "Reg_1_000000000001.jnl.1", "tenuto");
    FindLeftJournals(g, true);
    UndoLeftJournal(Giornale(), true);
    ASSERT_EQ(Fotografia(casa), fuori) << "round " << giri;
    for (const TFileInfo& f : ListFolder(g, "*", lfFiles)) unlink((g + f.Name).c_str());
  }
  EXPECT_GT(giri, 200);
}

// A journal naming more files than an undo gives by name (a planted one may name a million): the
// first 1,000 different ones, in the order of their first record, and how many in all; a file named
// again later, or by records one after another, is counted once. Outside the data folder alike.
TEST_F(StazioniTest, AnUndoNamesTheFirstThousandFilesAndCountsThemAll) {
  const std::string cassa = qortest::NewTempDir("cassa");
  SetJournalSecondFolder(cassa);
  qortest::WriteFileBytes(d + "Conti.Dat", "ABCDE56789");
  GiornaleProva j("molti");
  j.S(0, "Conti.Dat", 10).B(0, "Conti.Dat", 0, "01234");
  for (int i = 0; i < 1500; ++i) {
    j.N(0, "sotto/f" + std::to_string(i) + ".dat");
    if (i % 100 == 0) j.N(0, "sotto/f0.dat").N(1, "Saldi" + std::to_string(i % 300) + ".txt");
  }
  j.N(0, "sotto/f1499.dat").Scrivi(Giornale());
  const TUndo u = UndoLeftJournal(Giornale());
  ASSERT_EQ(u.Result, TUndoResult::Undone) << u.Reason;
  EXPECT_EQ(qortest::ReadFileBytes(d + "Conti.Dat"), "0123456789");
  EXPECT_EQ(u.FilesNamed, 1501u);
  ASSERT_EQ(u.Files.size(), 1000u);
  EXPECT_EQ(u.Files[0], d + "Conti.Dat");
  EXPECT_EQ(u.Files[1], d + "sotto/f0.dat");
  EXPECT_EQ(u.Files[2], d + "sotto/f1.dat");
  EXPECT_EQ(u.Files[999], d + "sotto/f998.dat");
  EXPECT_EQ(u.OutsideNamed, 3u);
  EXPECT_EQ(u.Outside, (std::vector<std::string>{cassa + "Saldi0.txt", cassa + "Saldi100.txt", cassa + "Saldi200.txt"}));
  SetJournalSecondFolder("");
}

}  // namespace filejournal_stazioni_test
