// A backup and a restore while a second process swaps a folder beneath the backup folder or the
// restore medium for a link to a folder private to the station (renameat2 RENAME_EXCHANGE): made
// at each of the operation's calls that reach a file by name in turn, and by a racing process as a
// soak. Nothing outside the two folders changes, nothing private lands in the data folder. And a
// data file whose name holds a newline and a tab, with the backup killed at every call: the
// earlier backup never loses a file, the new one holds that file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobal.h"
#include "common/qoRegistraz.h"
#include "common/qolibDate.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "shell/qoCopiaCartella.h"
#include "shell/qoCpxPer.h"
#include "shell/qoCpxPerForm.h"
#include "shell/qoSavPer.h"
#include "support/Finestre.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace CartelleScambiate_test {
namespace {

namespace fs = std::filesystem;
using Albero = std::map<std::string, std::string>;
using qortest::ReadFileBytes;
using qortest::WriteFileBytes;

// Every entry beneath radice, not following links: a file by its bytes, a link by its target.
Albero Leggi(const std::string& radice) {
  Albero a;
  std::error_code e;
  for (auto it = fs::recursive_directory_iterator(radice, e); it != fs::recursive_directory_iterator(); ++it) {
    const std::string rel = fs::relative(it->path(), radice).string();
    if (rel == "RegInCorso" || FileBloccoDati(rel) || rel == "~CopiaInCorso.blocco" ||
        (rel.size() > 9 && rel.compare(rel.size() - 9, 9, "_Anag.dat") == 0)) {
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    if (it->is_symlink()) {
      a[rel] = "-> " + fs::read_symlink(it->path(), e).string();
    } else if (it->is_regular_file()) {
      std::ifstream f(it->path(), std::ios::binary);
      std::stringstream ss;
      ss << f.rdbuf();
      a[rel] = ss.str();
    }
  }
  return a;
}

bool Mostrato(const std::string& parte) {
  for (const auto& r : ModalDriver::ShownOf("TFormDomand"))
    if (r.Text.find(parte) != std::string::npos) return true;
  return false;
}

// radice/nome (a real folder) and radice/altro (a link to a private folder) exchange their names,
// when both are there.
bool Scambia(const std::string& radice, const std::string& nome, const std::string& altro) {
  return renameat2(AT_FDCWD, (radice + nome).c_str(), AT_FDCWD, (radice + altro).c_str(), RENAME_EXCHANGE) == 0;
}

class ScambiTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    SetClock(EncodeDate(2026, 5, 4) + EncodeTime(9, 0, 0, 0));
    AggiornaDataOggi();
    salva = dir + "Salva1/";
    copia = dir + "Copia/";
    privato = dir + "Privato/";
    clienti.NUMARCH = 1;
    fornitori.NUMARCH = 2;
    ArchClienti = &clienti;
    ArchFornitori = &fornitori;
    DocAttivo.AnnoLavoro = 2026;
    ParametriSys.SalvataggioOk = true;
    ParametriSys.ConfermaSalvataggioOk = false;
    ParametriSys.OttimizzaSalvataggioOk = false;
    ParametriSys.SalvaFotoOk = true;
    ParametriSys.SalvaCartella1Ok = true;
    ParametriSys.SalvaCartella2Ok = ParametriSys.SalvaCartella3Ok = false;
    ParametriSys.SalvaOgniGiorni = 1;
    Cartelle.CartellaSalva1 = ".Salva1";
    UltSalva.SalvaUltimo1 = 0;
    Cartelle.CartellaPrimaNota = Cartelle.CartellaDocDigitali = Cartelle.CartellaServer;
    // What the station keeps to itself: a photo and an archive by the names the folders use.
    ForceDirectories(privato + "d3");
    WriteFileBytes(privato + "d3/F12.jpg", "foto privata");
    WriteFileBytes(privato + "CLIENTI.A1R", "clienti privati");
    privatoPrima = Leggi(privato);
  }
  void TearDown() override {
    ArchClienti = ArchFornitori = nullptr;
    ModalDriver::Reset();
    ArchiviTest::TearDown();
  }
  // The data folder, a medium to restore from and an older backup, as each round starts; the
  // link to the private folder beside each folder that is swapped.
  void Poni() {
    std::error_code e;
    for (const std::string& c : {salva, copia}) fs::remove_all(c, e);
    for (const auto& v : fs::directory_iterator(dati, e)) {
      const std::string n = v.path().filename().string();
      if (n != "RegInCorso" && !FileBloccoDati(n)) fs::remove_all(v.path(), e);
    }
    WriteFileBytes(dati + "CLIENTI.A1R", std::string(700, 'c'));
    WriteFileBytes(dati + "CLIENTI.A1K", "struttura");
    ForceDirectories(dati + "Dati/d3");
    WriteFileBytes(dati + "Dati/d3/F12.jpg", "foto dei dati");
    ForceDirectories(copia + "Dati/d3");
    WriteFileBytes(copia + "CLIENTI.A1R", std::string(600, 'n'));
    WriteFileBytes(copia + "Dati/d3/F12.jpg", "foto del supporto");
    ForceDirectories(salva + "Dati/d3");
    WriteFileBytes(salva + "CLIENTI.A1R", "vecchi clienti");
    WriteFileBytes(salva + "Dati/d3/F12.jpg", "vecchia foto");
    WriteFileBytes(salva + "0-Data.txt", " >>> Ultimo salvataggio >>> 01/05/2026 08:00:00\r\n");
    for (const std::string& c : {copia, salva}) ASSERT_EQ(symlink(privato.c_str(), (c + "Collegamento").c_str()), 0);
  }
  // Nothing of the private folder changed or reached the data folder.
  void NienteFuori(const std::string& come) {
    EXPECT_EQ(Leggi(privato), privatoPrima) << come;
    for (const auto& [n, b] : Leggi(dati))
      EXPECT_TRUE(b != "foto privata" && b != "clienti privati") << come << ": " << n;
  }
  static int Ripristina(const std::string& da) {
    qortest::Rispondi(true);
    qortest::Script<TFormCpxPer>([da](TFormCpxPer& f) {
      f.Edit_DirPrec.Text = da;
      f.CheckBox_Tutti.Checked = true;
      f.BitBtn_Copia.Click();
    });
    return RipristinaArchiviSalvati() ? 0 : 1;
  }
  std::string salva, copia, privato;
  Albero privatoPrima;
  RecArchivio clienti, fornitori;
};

// Where a swap is made: the folder (beneath radice) exchanged with radice's "Collegamento"; the
// work folder's are made by the backup itself, so the link beside them is made at the swap.
struct Scambio {
  const char* nome;
  bool ripristino;   // the operation: a restore from the medium, else a backup
  const char* dove;  // the folder swapped, beneath the medium or the backup folder
};

// (A folder deeper down, "Dati/d3", and the old files' "~CopiaInCorso/vecchi/Dati" go the same
// ways: each round costs a whole operation, so the suite keeps these three.)
const Scambio kScambi[] = {
    {"restore, the medium's photos", true, "Dati"},
    {"backup, the backup's photos", false, "Dati"},
    {"backup, the new copies' photos", false, "~CopiaInCorso/nuovi/Dati"},
};

class ScambioTest : public ScambiTest, public ::testing::WithParamInterface<Scambio> {
 protected:
  // The swap of the case, when its folder is there now; true when made.
  bool Fai(const Scambio& s) {
    const std::string radice = s.ripristino ? copia : salva;
    const std::string dove = s.dove;
    const size_t barra = dove.rfind('/');
    const std::string dentro = radice + (barra == std::string::npos ? "" : dove.substr(0, barra + 1));
    struct stat st{};
    if (lstat((radice + dove).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    if (dentro != radice) {
      unlink((dentro + "Collegamento").c_str());
      if (symlink(privato.c_str(), (dentro + "Collegamento").c_str()) != 0) return false;
    }
    return Scambia(dentro, dove.substr(barra == std::string::npos ? 0 : barra + 1), "Collegamento");
  }
  int Operazione(const Scambio& s) {
    ModalDriver::Reset();
    if (s.ripristino) return Ripristina(copia);
    return EseguiSalvataggio() == EsitoSalvataggio::Eseguito ? 0 : 1;
  }
};

TEST_P(ScambioTest, TheSwapAtEachCallInTurnReachesNothingOutside) {
  const Scambio& s = GetParam();
  int giri = 0, scambiati = 0, riusciti = 0;
  for (int n = 1; n < 3000; ++n) {
    Poni();
    ModalDriver::Reset();
    bool fatto = false;
    int esito = -1;
    if (!qortest::AgisciAllaChiamata([&] { return Operazione(s); }, n, [&] { fatto = Fai(s); }, &esito)) break;
    ++giri;
    if (fatto) ++scambiati;
    const std::string come = "swapped at call " + std::to_string(n) + (fatto ? "" : " (not there)");
    EXPECT_TRUE(esito == 0 || esito == 1) << come << ": " << esito;
    if (esito == 0) ++riusciti;
    NienteFuori(come);
    if (::testing::Test::HasFailure()) break;
  }
  if (giri == 0) GTEST_SKIP() << "no traced children here";
  EXPECT_GT(scambiati, 3);
  EXPECT_GT(riusciti, 0);
  std::printf("[ swaps ] %s: %d calls, %d swapped, %d completed\n", s.nome, giri, scambiati, riusciti);
}

INSTANTIATE_TEST_SUITE_P(Scambi, ScambioTest, ::testing::ValuesIn(kScambi),
                         [](const ::testing::TestParamInfo<Scambio>& i) {
                           std::string n;
                           for (const char* c = i.param.nome; *c; ++c)
                             n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return n;
                         });

// A process beside the operation that keeps swapping the folders (bounded in swaps), while backups
// and restores run one after the other.
TEST_F(ScambiTest, ARacingProcessSwappingTheFoldersReachesNothingOutside) {
  Poni();
  const std::string basta = dir + "basta";
  const pid_t corridore = qortest::AvviaFiglio([&] {
    // Each folder a link for a moment, then itself again: most operations get through, some
    // meet the link at one step or another.
    const std::string nuovi = salva + "~CopiaInCorso/nuovi/";
    for (long i = 0; i < 2000000 && access(basta.c_str(), F_OK) != 0; ++i) {
      const std::string& radice = i % 3 == 0 ? copia : i % 3 == 1 ? salva : nuovi;
      if (i % 3 == 2) symlink(privato.c_str(), (nuovi + "Collegamento").c_str());
      if (Scambia(radice, "Dati", "Collegamento")) {
        for (int attesa = 0; attesa < 200; ++attesa) sched_yield();
        Scambia(radice, "Dati", "Collegamento");
      }
      usleep(300);
    }
    return 0;
  });
  int riusciti = 0;
  for (int giro = 0; giro < 40; ++giro) {
    const int esito = qortest::EsitoInFiglio([&] {
      ModalDriver::Reset();
      if (giro % 2 == 0) return Ripristina(copia);
      return EseguiSalvataggio() == EsitoSalvataggio::Eseguito ? 0 : 1;
    });
    EXPECT_TRUE(esito == 0 || esito == 1) << giro << ": " << esito;
    riusciti += esito == 0;
    NienteFuori("round " + std::to_string(giro));
    if (::testing::Test::HasFailure()) break;
  }
  WriteFileBytes(basta, "");
  EXPECT_EQ(qortest::EsitiEntro({corridore}, 60000).at(0), 0);
  EXPECT_GT(riusciti, 0) << "the race left no operation through";
  std::printf("[ racing swaps ] 40 rounds, %d completed\n", riusciti);
}

// ------------------------------------------------------------------ names that could forge a line

class NomiTest : public ScambiTest {
 protected:
  void SetUp() override {
    ScambiTest::SetUp();
    Cartelle.CartellaDocDigitali = dati + "DocPdf";
  }
  // The data, a digital document named nome among them, and an earlier backup holding an archive
  // the data folder no longer has.
  void PoniNome(const std::string& nome) {
    std::error_code e;
    fs::remove_all(salva, e);
    fs::remove_all(dati + "DocPdf", e);
    fs::remove(dati + "CLIENTI.A1R", e);
    WriteFileBytes(dati + "CLIENTI.A1R", std::string(300, 'c'));
    ForceDirectories(dati + "DocPdf");
    WriteFileBytes(dati + "DocPdf/" + nome, "documento");
    ForceDirectories(salva);
    WriteFileBytes(salva + "CLIENTI.A1R", "vecchi clienti");
    WriteFileBytes(salva + "FORNITOR.A1R", "vecchi fornitori");
    WriteFileBytes(salva + "0-Data.txt", " >>> Ultimo salvataggio >>> 01/05/2026 08:00:00\r\n");
  }
};

TEST_F(NomiTest, ANameWithANewlineAndATabKilledAnywhereNeverCostsTheEarlierBackupAFile) {
  const std::string nomi[] = {
      std::string("a\nN\tFORNITOR.A1R"),          // a forged line removing a file the copy never named
      std::string("a\nE\tCLIENTI.A1R\nX%zz.A1R"),  // and one no list could read
  };
  for (const std::string& nome : nomi) {
    SCOPED_TRACE(nome);
    PoniNome(nome);
    // The folder's record of its copies holds the sources' times, which each round writes anew.
    auto leggi = [this] {
      Albero a = Leggi(salva);
      a.erase("0-Copie.registro");
      return a;
    };
    const Albero prima = leggi();
    auto corpo = [] { return EseguiSalvataggio() == EsitoSalvataggio::Eseguito ? 0 : 1; };
    ASSERT_EQ(qortest::EsitoInFiglio(corpo), 0);
    const Albero dopo = leggi();
    ASSERT_EQ(dopo.count(nome), 1u) << "the file is in the new backup";
    EXPECT_EQ(dopo.at(nome), "documento");
    EXPECT_EQ(dopo.at("FORNITOR.A1R"), "vecchi fornitori");
    int giri = 0, vecchi = 0, nuovi = 0;
    for (int n = 1; n < 2000; ++n) {
      PoniNome(nome);
      ModalDriver::Reset();
      if (!qortest::UccidiAllaChiamata(corpo, n)) break;
      ++giri;
      ModalDriver::Reset();
      RecuperaSalvataggiInterrotti();
      const Albero ora = leggi();
      const bool nuovo = ora == dopo;
      EXPECT_TRUE(nuovo || ora == prima) << "killed at call " << n;
      EXPECT_EQ(ora.count("FORNITOR.A1R"), 1u) << "killed at call " << n;
      ++(nuovo ? nuovi : vecchi);
      if (::testing::Test::HasFailure()) break;
    }
    if (giri == 0) GTEST_SKIP() << "no traced children here";
    EXPECT_GT(vecchi, 10);
    EXPECT_GT(nuovi, 0);
  }
}

// A list that ends with its end mark but holds a line no version writes: the folder is left as it
// is, named, and neither a backup nor a restore uses it. Cut short (no end mark), no switch began.
// A list an earlier version wrote (names as they are) is still put back.
TEST_F(NomiTest, ADamagedListLeavesTheFolderAsItIsAndSaysSoWhileOneCutShortMeansNothingBegan) {
  struct Caso {
    const char* nome;
    std::string elenco;
    bool danneggiato;
  };
  const Caso casi[] = {
      {"unreadable line", "QorCopiaInCartella 2\nE\tCLIENTI.A1R\nforged\nFINE\n", true},
      {"bad escape", "QorCopiaInCartella 2\nE\tCLIENTI%0.A1R\nFINE\n", true},
      {"unknown header", "QorCopiaInCartella 9\nE\tCLIENTI.A1R\nFINE\n", true},
      {"cut short", "QorCopiaInCartella 2\nE\tCLIENTI.A1R\nE\tFORN", false},
      {"earlier version's", "QorCopiaInCartella 1\nE\tCLIENTI.A1R\nFINE\n", false},
      {"escaped name", "QorCopiaInCartella 2\nE\tCLIENTI.A1R\nN\ta%0AN%09X.A1R\nFINE\n", false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    PoniNome("doc.pdf");
    // A switch cut short after CLIENTI.A1R went aside (and, for the escaped name, a new file put).
    ForceDirectories(salva + "~CopiaInCorso/vecchi");
    ForceDirectories(salva + "~CopiaInCorso/nuovi");
    ASSERT_EQ(rename((salva + "CLIENTI.A1R").c_str(), (salva + "~CopiaInCorso/vecchi/CLIENTI.A1R").c_str()), 0);
    WriteFileBytes(salva + "a\nN\tX.A1R", "nuovo");
    WriteFileBytes(salva + "~CopiaInCorso/elenco.txt", c.elenco);
    const Albero prima = Leggi(salva);
    ModalDriver::Reset();
    const EsitoRecuperoCopia esito = RecuperaCopiaInterrotta(salva);
    if (c.danneggiato) {
      EXPECT_EQ(esito, EsitoRecuperoCopia::Fallita);
      EXPECT_EQ(Leggi(salva), prima) << "nothing moved or removed";
      EXPECT_TRUE(Mostrato("è danneggiato alla riga")) << "the user is told";
      EXPECT_TRUE(Mostrato(salva));
      // Nor does a backup or a restore go on from it.
      ModalDriver::Reset();
      EXPECT_EQ(EseguiSalvataggio(), EsitoSalvataggio::CopiaNonRiuscita);
      EXPECT_EQ(Leggi(salva), prima);
      EXPECT_EQ(ReadFileBytes(salva + "~CopiaInCorso/vecchi/CLIENTI.A1R"), "vecchi clienti");
    } else if (std::string(c.nome) == "cut short") {
      // No switch began: the work folder goes (in life the old file never left its place).
      EXPECT_EQ(esito, EsitoRecuperoCopia::Niente);
      EXPECT_FALSE(DirectoryExists(salva + "~CopiaInCorso"));
    } else {
      EXPECT_EQ(esito, EsitoRecuperoCopia::Ripristinata);
      EXPECT_EQ(ReadFileBytes(salva + "CLIENTI.A1R"), "vecchi clienti");
      EXPECT_EQ(ReadFileBytes(salva + "FORNITOR.A1R"), "vecchi fornitori");
      // The escaped name was decoded: the file it names, new, went.
      EXPECT_EQ(FileExists(salva + "a\nN\tX.A1R"), std::string(c.nome) != "escaped name");
    }
  }
}

}  // namespace
}  // namespace CartelleScambiate_test
