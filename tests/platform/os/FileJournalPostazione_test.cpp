// The station a program folder is: its key file names the folder and the station, so that a copy
// of the folder becomes a station of its own and a renamed folder stays the one it was; and the
// journals' headers name the station so that an earlier version takes them for another station's.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/os/FileJournal.h"
#include "platform/os/QorFile.h"
#include "support/GiornaleProva.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace filejournal_postazione_test {

namespace fs = std::filesystem;

std::string Senza(const std::string& cartella) { return cartella.substr(0, cartella.size() - 1); }

// The key and the station's number as the key file holds them ("" when it holds none).
struct Postazione {
  std::string chiave, numero;
};
Postazione Leggi(const std::string& programma) {
  const std::string b = qortest::ReadFileBytes(programma + "qoChiaveReg.dat");
  return {b.substr(0, 32), b.size() > 52 ? b.substr(36, 16) : std::string()};
}

// The station of a program folder, made or read by a process of its own (a process keeps the one it
// read first).
void Carica(const std::string& programma) {
  ASSERT_EQ(qortest::EsitoInFiglio([&] {
              SetJournalKeyFolder(programma);
              return 0;
            }),
            0);
}

// Copied, renamed, numbered anew at its path, reached through a link, of an earlier version,
// damaged: which keep their station and which make a new one (a new key, a new number, the posting counter begun anew).
TEST(PostazioneTest, ACopiedFolderMakesANewStationAndARenamedOneKeepsItsOwn) {
  struct Caso {
    const char* nome;
    // From the first station's folder a (made, with a counter) to the folder that starts (returned).
    std::function<std::string(const std::string& a, const std::string& base)> fai;
    bool stessa;  // the same station: the same key and number
  } casi[] = {
      {"riavviata", [](const std::string& a, const std::string&) { return a; }, true},
      {"raggiunta attraverso un collegamento",
       [](const std::string& a, const std::string& base) {
         fs::create_directory_symlink(Senza(a), base + "Collegamento");
         return base + "Collegamento/";
       },
       true},
      {"rinominata",
       [](const std::string& a, const std::string& base) {
         fs::rename(Senza(a), base + "Nuova");
         return base + "Nuova/";
       },
       true},
      {"copiata, la prima al suo posto",
       [](const std::string& a, const std::string& base) {
         fs::copy(Senza(a), base + "Copia", fs::copy_options::recursive);
         return base + "Copia/";
       },
       false},
      {"copiata, la prima tolta poi",
       [](const std::string& a, const std::string& base) {
         fs::copy(Senza(a), base + "Copia", fs::copy_options::recursive);
         fs::remove_all(a);
         return base + "Copia/";
       },
       false},
      // At the path its key names it is the station, whatever its inode: a FAT or exFAT disk
      // mounted again numbers it anew, and so does a restore in place.
      {"rinominata, e una copia al suo vecchio posto",
       [](const std::string& a, const std::string& base) {
         fs::rename(Senza(a), base + "Nuova");
         fs::copy(base + "Nuova", Senza(a), fs::copy_options::recursive);
         return a;
       },
       true},
      {"numerata di nuovo al suo posto",
       [](const std::string& a, const std::string& base) {
         fs::copy(Senza(a), base + "Salvata", fs::copy_options::recursive);
         fs::remove_all(a);
         fs::copy(base + "Salvata", Senza(a), fs::copy_options::recursive);
         fs::remove_all(base + "Salvata");
         return a;
       },
       true},
      {"chiave di una versione precedente",
       [](const std::string& a, const std::string&) {
         qortest::WriteFileBytes(a + "qoChiaveReg.dat", qortest::ReadFileBytes(a + "qoChiaveReg.dat").substr(0, 32));
         return a;
       },
       true},
      {"chiave danneggiata",
       [](const std::string& a, const std::string&) {
         std::string b = qortest::ReadFileBytes(a + "qoChiaveReg.dat");
         b[40] = static_cast<char>(b[40] ^ 1);
         qortest::WriteFileBytes(a + "qoChiaveReg.dat", b);
         return a;
       },
       false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    const std::string base = qortest::NewTempDir("postazione"), a = base + "Prima/";
    ASSERT_TRUE(ForceDirectories(a));
    Carica(a);
    qortest::WriteFileBytes(a + "qoContaReg.dat", std::string(16, '\7'));
    const Postazione prima = Leggi(a);
    ASSERT_EQ(prima.chiave.size(), 32u);
    ASSERT_EQ(prima.numero.size(), 16u);
    const std::string b = c.fai(a, base);
    Carica(b);
    const Postazione dopo = Leggi(b);
    struct stat st{};
    ASSERT_EQ(stat((b + "qoChiaveReg.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(dopo.numero.size(), 16u) << "an earlier version's key is given a number";
    if (c.stessa) {
      EXPECT_EQ(dopo.chiave, prima.chiave);
      if (c.nome != std::string("chiave di una versione precedente")) EXPECT_EQ(dopo.numero, prima.numero);
      EXPECT_TRUE(FileExists(b + "qoContaReg.dat")) << "its postings counted on";
    } else {
      EXPECT_NE(dopo.chiave, prima.chiave);
      EXPECT_NE(dopo.numero, prima.numero);
      EXPECT_FALSE(FileExists(b + "qoContaReg.dat")) << "the first station's counter is not its own";
    }
    // Once settled, a start changes nothing.
    const std::string byte = qortest::ReadFileBytes(b + "qoChiaveReg.dat");
    Carica(b);
    EXPECT_EQ(qortest::ReadFileBytes(b + "qoChiaveReg.dat"), byte);
    if (FileExists(a + "qoChiaveReg.dat") && Senza(a) != Senza(b) && !c.stessa) {
      SCOPED_TRACE("the first folder");
      Carica(a);
      EXPECT_EQ(Leggi(a).chiave, prima.chiave) << "the folder copied from keeps its station";
    }
  }
}

// A journal of a station that names its program folder: another folder of this computer takes it
// for another station's (named with that folder) and waits for the user's word; the station itself
// for its own; and an earlier version, which compares the machine's field whole, never for its own.
TEST(PostazioneTest, AJournalNamesItsStationAndAnotherFolderOfThisComputerAsksFirst) {
  const std::string d = qortest::NewTempDir("dati"), g = d + "RegInCorso/";
  const std::string a = qortest::NewTempDir("progA"), b = qortest::NewTempDir("progB");
  ASSERT_TRUE(ForceDirectories(g));
  qortest::WriteFileBytes(d + "Conti.Dat", "0123456789");
  const auto registra = [&] {
    SetJournalKeyFolder(b);
    TFileJournal j;
    if (!j.Begin(g, "di B") || !WriteWholeFile(d + "Conti.Dat", "cambiato")) return 1;
    _exit(0);  // dies with its journal pending (its changes never reached the disk)
  };
  ASSERT_EQ(qortest::EsitoInFiglio(registra), 0);
  const std::vector<std::string> nomi = [&] {
    std::vector<std::string> v;
    for (const TFileInfo& f : ListFolder(g, "Reg_*.jnl", lfFiles)) v.push_back(g + f.Name);
    return v;
  }();
  ASSERT_EQ(nomi.size(), 1u);
  // The header as an earlier version reads it: description, host, machine.
  const std::string byte = qortest::ReadFileBytes(nomi[0]);
  size_t p = 4;
  std::string campi[3];
  for (std::string& c : campi) {
    const uint32_t n = static_cast<unsigned char>(byte[p]) | static_cast<unsigned char>(byte[p + 1]) << 8 |
                       static_cast<unsigned char>(byte[p + 2]) << 16 | static_cast<uint32_t>(static_cast<unsigned char>(byte[p + 3])) << 24;
    c = byte.substr(p + 4, n);
    p += 4 + n;
  }
  EXPECT_EQ(campi[1], qortest::HostQui());
  EXPECT_NE(campi[2], qortest::MacchinaQui()) << "an earlier version takes it for another station's";
  EXPECT_EQ(campi[2].rfind(qortest::MacchinaQui() + "\n", 0), 0u);

  struct Caso {
    const char* nome;
    std::string programma;
    TLeftJournalState stato;
    bool nominata;  // named with its program folder
  } casi[] = {
      {"un'altra cartella di questo computer", a, TLeftJournalState::OtherStation, true},
      {"senza cartella del programma", "", TLeftJournalState::OtherStation, true},
      {"la stessa postazione", b, TLeftJournalState::Dead, false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    const std::string esito = qortest::NewTempDir("esito") + "stazione";
    const int r = qortest::EsitoInFiglio([&] {
      SetJournalKeyFolder(c.programma);
      const std::vector<TLeftJournal> l = FindLeftJournals(g);
      if (l.size() != 1) return 10;
      qortest::WriteFileBytes(esito, l[0].Station);
      if (l[0].State != c.stato) return 11;
      return c.stato == TLeftJournalState::OtherStation && UndoLeftJournal(l[0].Path).Result != TUndoResult::OtherStation
                 ? 12
                 : 0;
    });
    EXPECT_EQ(r, 0);
    const std::string stazione = qortest::ReadFileBytes(esito);
    EXPECT_EQ(stazione.rfind(qortest::HostQui(), 0), 0u) << stazione;
    EXPECT_EQ(stazione.find(Senza(b)) != std::string::npos, c.nominata) << stazione;
    EXPECT_EQ(qortest::ReadFileBytes(d + "Conti.Dat"), "0123456789") << "nothing undone without the word";
  }
}

}  // namespace filejournal_postazione_test
