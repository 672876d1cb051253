// The switch list of a copy into a folder as the earlier versions read it, and the date check of
// the backups as media keep file times.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/qoGlobal.h"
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

}  // namespace
