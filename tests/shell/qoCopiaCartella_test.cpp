// The switch list of a copy into a folder as the earlier versions read it, and the date check of
// the backups as media keep file times.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "archive/qoParSys.h"
#include "archive/qoglFatt.h"
#include "common/qoGlobal.h"
#include "platform/os/FileCalls.h"
#include "platform/os/QorFile.h"
#include "shell/qoCpxPerForm.h"
#include "shell/qoCpxPer.h"
#include "shell/qoCopiaCartella.h"
#include "shell/qoSavPer.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace {

using qortest::ReadFileBytes;
using qortest::WriteFileBytes;

const std::string kFixtureElenco = std::string(QOR_TEST_DATA_DIR) + "/shell/";

class ElencoCopiaTest : public qortest::ArchiviTest {};

// Each list with the header it must get: the earlier versions' one ("1", names as they are)
// whenever no name holds a newline; a "%" or an accent alone does not change it.
struct CasoElenco {
  const char* nome;
  std::vector<std::pair<bool, std::string>> voci;
  std::string atteso;
};

TEST_F(ElencoCopiaTest, AListIsWrittenInTheEarlierVersionsFormatWheneverEveryNameCanBe) {
  const CasoElenco casi[] = {
      {"plain", {{true, "CLIENTI.A1R"}, {false, "Dati/d3/F12.jpg"}},
       "QorCopiaInCartella 1\nE\tCLIENTI.A1R\nN\tDati/d3/F12.jpg\nFINE\n"},
      {"percent", {{true, "Sconto 10%.DAT"}}, "QorCopiaInCartella 1\nE\tSconto 10%.DAT\nFINE\n"},
      {"accented (UTF-8 on the disk)",
       {{true, "Listino per\xC3\xB2.pdf"}, {false, "\xE2\x82\xAC.DAT"}},
       "QorCopiaInCartella 1\nE\tListino per\xC3\xB2.pdf\nN\t\xE2\x82\xAC.DAT\nFINE\n"},
      {"tab and carriage return (no line broken)", {{true, "a\tb\r.DAT"}},
       "QorCopiaInCartella 1\nE\ta\tb\r.DAT\nFINE\n"},
      {"newline", {{true, "a\nb.DAT"}}, "QorCopiaInCartella 2\nE\ta%0Ab.DAT\nFINE\n"},
      {"newline beside a percent", {{false, "x%.DAT"}, {true, "a\nb.DAT"}},
       "QorCopiaInCartella 2\nN\tx%25.DAT\nE\ta%0Ab.DAT\nFINE\n"},
  };
  for (const CasoElenco& c : casi) EXPECT_EQ(ElencoScambio(c.voci), c.atteso) << c.nome;
}

TEST_F(ElencoCopiaTest, TheSameNamesGiveTheListTheEarlierVersionWrote) {
  EXPECT_EQ(ElencoScambio({{true, "CLIENTI.A1R"}, {true, "Sconto 10%.DAT"}, {false, "DocPdf/Nota 5.txt"},
                           {true, "0-Data.txt"}}),
            ReadFileBytes(kFixtureElenco + "elenco-versione-precedente.txt"));
}

// A switch of the earlier version cut short after its old files went aside and two copies took
// their names: the list it left puts the folder back to its earlier copy.
TEST_F(ElencoCopiaTest, ASwitchCutShortByTheEarlierVersionIsPutBack) {
  const std::string salva = dir + "Salva/";
  const std::string lavoro = salva + "~CopiaInCorso/";
  ForceDirectories(lavoro + "vecchi");
  ForceDirectories(lavoro + "nuovi/DocPdf");
  ForceDirectories(salva + "DocPdf");
  WriteFileBytes(lavoro + "elenco.txt", ReadFileBytes(kFixtureElenco + "elenco-versione-precedente.txt"));
  WriteFileBytes(lavoro + "vecchi/CLIENTI.A1R", "clienti vecchi");
  WriteFileBytes(lavoro + "vecchi/Sconto 10%.DAT", "sconto vecchio");
  WriteFileBytes(lavoro + "vecchi/0-Data.txt", "data vecchia");
  WriteFileBytes(salva + "CLIENTI.A1R", "clienti nuovi");
  WriteFileBytes(salva + "Sconto 10%.DAT", "sconto nuovo");
  WriteFileBytes(salva + "DocPdf/Nota 5.txt", "nota nuova");
  EXPECT_EQ(RecuperaCopiaInterrotta(salva), EsitoRecuperoCopia::Ripristinata);
  EXPECT_EQ(ReadFileBytes(salva + "CLIENTI.A1R"), "clienti vecchi");
  EXPECT_EQ(ReadFileBytes(salva + "Sconto 10%.DAT"), "sconto vecchio");
  EXPECT_EQ(ReadFileBytes(salva + "0-Data.txt"), "data vecchia");
  EXPECT_FALSE(FileExists(salva + "DocPdf/Nota 5.txt"));
  EXPECT_FALSE(DirectoryExists(lavoro));
  ModalDriver::Reset();
}

// ------------------------------------------------------------------ the date check

class DataCopiaTest : public qortest::ArchiviTest {
 protected:
  static void Tempo(const std::string& path, int64_t ns) {
    const timespec t[2] = {{ns / 1000000000, ns % 1000000000}, {ns / 1000000000, ns % 1000000000}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), t, 0), 0);
  }
  // Until the file's change time lies behind the clock the backup reads: a file changed within
  // the clock's current tick can still change unseen, so a backup rightly keeps no record of it,
  // and a test that means a file "unchanged since its copy" must not run inside that tick.
  static void Assestato(const std::string& path) {
    TFileStamp s;
    ASSERT_TRUE(FileStamp(path, s));
    for (int i = 0; i < 10000 && !(StampSettled(s.mtimeNs, FileStampClock()) && StampSettled(s.ctimeNs, FileStampClock()));
         ++i)
      usleep(200);
    ASSERT_TRUE(StampSettled(s.ctimeNs, FileStampClock()));
  }
};

// The source written at 10:00:01.345678912 (seconds since the epoch below); its copy as each
// medium keeps it, and copies of other days.
TEST_F(DataCopiaTest, ACopyIsTheSameWhenItsSizeIsAndItsTimeIsTheSourcesCutToTheMediumsResolution) {
  constexpr int64_t kSorgente = int64_t(1777888801) * 1000000000 + 345678912;
  struct Caso {
    const char* nome;
    int64_t tempoCopia;
    std::string byteCopia;
    bool uguale;
  };
  const std::string b = "dieci byte";
  const Caso casi[] = {
      {"ext4: the very time", kSorgente, b, true},
      {"NTFS: 100 ns", kSorgente - 12, b, true},
      {"exFAT: 10 ms", kSorgente - 5678912, b, true},
      {"exFAT: a second", kSorgente - 345678912, b, true},
      {"FAT: two seconds, rounded down", kSorgente - 1345678912, b, true},
      {"another size", kSorgente, b + "!", false},
      {"one second older, not a cut of the source's time", kSorgente - 1000000000, b, false},
      {"newer (a copy of a later day)", kSorgente + 86400LL * 1000000000, b, false},
      {"older (the restore put an older file back in the data)", kSorgente - 86400LL * 1000000000, b, false},
      {"a millisecond newer", kSorgente + 1000000, b, false},
      // A change of the same size within the medium's step: size and time as before, other bytes.
      {"other bytes of the same size, the very time", kSorgente, "dieci BYTE", false},
      {"other bytes of the same size, the time cut to 10 ms", kSorgente - 5678912, "DIECI byte", false},
      {"other bytes of the same size, the time cut to a second", kSorgente - 345678912, "dieci bytE", false},
      {"other bytes of the same size, the time cut to 2 s", kSorgente - 1345678912, "Dieci byte", false},
  };
  const std::string origine = dati + "ARTICOLI.A1R", copia = dir + "ARTICOLI.A1R";
  WriteFileBytes(origine, b);
  Tempo(origine, kSorgente);
  for (const Caso& c : casi) {
    WriteFileBytes(copia, c.byteCopia);
    Tempo(copia, c.tempoCopia);
    EXPECT_EQ(CopiaInvariata(origine, copia), c.uguale) << c.nome;
  }
  // A link in the copy's place is no copy, even to the source itself.
  DeleteFile(copia);
  ASSERT_EQ(symlink(origine.c_str(), copia.c_str()), 0);
  EXPECT_FALSE(CopiaInvariata(origine, copia));
  DeleteFile(copia);
  EXPECT_FALSE(CopiaInvariata(origine, copia));
}

// A file written at T (the start of an even second, an hour before the backups run) and backed up,
// then rewritten with other bytes of the same size at T + d, and backed up again into the same
// folder with the date check on, the copies stored with their times cut to each medium's step:
// the folder's copy holds the new bytes. Nothing changed: the second backup copies nothing. After
// a restore of an older backup (its older times back in the data folder), a backup into a folder
// holding newer copies copies them; a copy edited by hand in the folder is replaced.
TEST_F(DataCopiaTest, TheDateCheckLeavesOutOnlyAFileUnchangedSinceItsCopyOnEveryMedium) {
  const std::string salva = dir + "Salva/", vecchio = dir + "Vecchio/";
  Cartelle.CartellaServer = Cartelle.CartellaPrimaNota = Cartelle.CartellaDocDigitali = dati;
  ParametriSys.SalvaFotoOk = false;
  const int64_t kT = (static_cast<int64_t>(time(nullptr)) - 3600) / 2 * 2 * 1000000000;
  const std::string v1 = "articoli: 990 pezzi, 11 movimenti", v2 = "articoli: 940 pezzi, 13 movimenti",
                    fisso = "listino mai cambiato";
  const std::string articoli = dati + "ARTICOLI.A1R", listino = dati + "LISTINO.DAT";
  auto inode = [](const std::string& p) {
    struct stat st{};
    return stat(p.c_str(), &st) == 0 ? st.st_ino : ino_t(0);
  };
  auto salvataggio = [](const std::string& cartella) {
    ModalDriver::Reset();
    return EseguiSalvataggioManuale(1, cartella, true, "") == EsitoSalvataggio::Eseguito;
  };
  auto inizio = [&] {
    std::error_code e;
    std::filesystem::remove_all(salva, e);
    std::filesystem::remove_all(vecchio, e);
    WriteFileBytes(articoli, v1);
    Tempo(articoli, kT);
    WriteFileBytes(listino, fisso);
    Tempo(listino, kT);
    Assestato(articoli);
    Assestato(listino);
  };
  struct Passo {
    const char* supporto;
    int64_t ns;
  };
  const Passo passi[] = {{"ext4, 1 ns", 1},
                         {"NTFS, 100 ns", 100},
                         {"exFAT (kernel), 10 ms", 10000000},
                         {"exfat-fuse, 1 s", 1000000000},
                         {"FAT, 2 s", 2000000000}};
  struct Cambio {
    const char* nome;
    int64_t dopo;  // after T, in ns
  };
  const Cambio cambi[] = {{"T + 5 ms", 5000000},
                          {"T + 50 ms", 50000000},
                          {"T + 0.5 s", 500000000},
                          {"T + 1 s", 1000000000},
                          {"T + 1.9 s", 1900000000}};
  ASSERT_EQ(v1.size(), v2.size());
  for (const Passo& p : passi) {
    SCOPED_TRACE(p.supporto);
    filecalls::PassoTempi(p.ns);
    for (const Cambio& c : cambi) {
      SCOPED_TRACE(c.nome);
      inizio();
      ASSERT_TRUE(salvataggio(salva));
      ASSERT_EQ(ReadFileBytes(salva + "ARTICOLI.A1R"), v1);
      const ino_t prima = inode(salva + "LISTINO.DAT");
      WriteFileBytes(articoli, v2);
      Tempo(articoli, kT + c.dopo);
      ASSERT_TRUE(salvataggio(salva));
      EXPECT_EQ(ReadFileBytes(salva + "ARTICOLI.A1R"), v2);
      EXPECT_EQ(inode(salva + "LISTINO.DAT"), prima) << "a file not changed was copied again";
    }
    {
      SCOPED_TRACE("nothing changed");
      inizio();
      ASSERT_TRUE(salvataggio(salva));
      const ino_t a = inode(salva + "ARTICOLI.A1R"), l = inode(salva + "LISTINO.DAT");
      ASSERT_TRUE(salvataggio(salva));
      EXPECT_EQ(inode(salva + "ARTICOLI.A1R"), a);
      EXPECT_EQ(inode(salva + "LISTINO.DAT"), l);
      EXPECT_EQ(ReadFileBytes(salva + "ARTICOLI.A1R"), v1);
      // Nor is the record a file of the data: a restore of every file does not take it.
      EXPECT_TRUE(FileExists(salva + "0-Copie.registro"));
      EXPECT_TRUE(EstensioneEsclusa("0-Copie.registro"));
    }
    {
      SCOPED_TRACE("an older backup restored, then a backup into a folder holding newer copies");
      inizio();
      ASSERT_TRUE(salvataggio(vecchio));
      WriteFileBytes(articoli, v2);
      Tempo(articoli, kT + 1000000);
      ASSERT_TRUE(salvataggio(salva));
      ASSERT_EQ(ReadFileBytes(salva + "ARTICOLI.A1R"), v2);
      // The restore's own copy puts the older file back with its time as the older backup holds it.
      ASSERT_TRUE(CopyFile(vecchio + "ARTICOLI.A1R", articoli, true));
      ASSERT_TRUE(salvataggio(salva));
      EXPECT_EQ(ReadFileBytes(salva + "ARTICOLI.A1R"), v1);
    }
    {
      SCOPED_TRACE("a copy edited by hand in the folder");
      inizio();
      ASSERT_TRUE(salvataggio(salva));
      WriteFileBytes(salva + "ARTICOLI.A1R", v2);
      ASSERT_TRUE(salvataggio(salva));
      EXPECT_EQ(ReadFileBytes(salva + "ARTICOLI.A1R"), v1);
    }
    if (HasFailure()) break;
  }
  filecalls::PassoTempi(0);
}

// The same rule in the export with "Ottimizzare controllando la data di archiviazione", and in a
// folder a backup of an earlier version left (no record): a change of the same size within the
// medium's 2 s is copied, a file unchanged is left as it was.
TEST_F(DataCopiaTest, TheExportAndAFolderWithoutARecordTellAChangeWithinTheMediumsStep) {
  const std::string altra = dir + "Palmare/";
  const int64_t kT = (static_cast<int64_t>(time(nullptr)) - 3600) / 2 * 2 * 1000000000;
  const std::string articoli = dati + "ARTICOLI.A1R", listino = dati + "LISTINO.DAT";
  DocAttivo.AnnoLavoro = 2026;
  filecalls::PassoTempi(2000000000);
  WriteFileBytes(articoli, "stock 990");
  Tempo(articoli, kT);
  WriteFileBytes(listino, "listino");
  Tempo(listino, kT);
  auto esporta = [&] {
    ModalDriver::Reset();
    qortest::Script<TFormCpxPer>([&](TFormCpxPer& f) {
      f.Edit_DirPrec.Text = altra;
      f.CheckBox_Ottimizza.Checked = true;
      f.CheckBox_EsportaTutti.Checked = true;
      f.BitBtn_Copia.Click();
    });
    ApriCopiaDatiPalmare();
  };
  auto inode = [](const std::string& p) {
    struct stat st{};
    return stat(p.c_str(), &st) == 0 ? st.st_ino : ino_t(0);
  };
  esporta();
  ASSERT_EQ(ReadFileBytes(altra + "ARTICOLI.A1R"), "stock 990");
  WriteFileBytes(articoli, "stock 940");
  Tempo(articoli, kT + 1900000000);
  esporta();
  EXPECT_EQ(ReadFileBytes(altra + "ARTICOLI.A1R"), "stock 940");
  // An earlier version's folder: no record; the copies' bytes tell.
  DeleteFile(altra + "0-Copie.registro");
  const ino_t l = inode(altra + "LISTINO.DAT");
  WriteFileBytes(articoli, "stock 800");
  Tempo(articoli, kT + 1950000000);
  esporta();
  EXPECT_EQ(ReadFileBytes(altra + "ARTICOLI.A1R"), "stock 800");
  EXPECT_EQ(inode(altra + "LISTINO.DAT"), l);
  filecalls::PassoTempi(0);
}

}  // namespace
