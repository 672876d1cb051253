// The functions that change whole folders at once (a backup, a restore, the change of business)
// killed at every file-changing call of a clean run, cut short by a full disk at each size in
// turn, and raced by a second process: afterwards, once the next start has done its recovery, the
// folder holds exactly the state before or the state after, and the user was told.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "archive/qoParMul.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"
#include "archive/qoParUltProgramma.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobal.h"
#include "common/qoRegistraz.h"
#include "common/qolibDate.h"
#include "platform/os/Clock.h"
#include "platform/os/FileCalls.h"
#include "platform/os/JournalHandOn.h"
#include "platform/os/QorFile.h"
#include "shell/qoCopiaCartella.h"
#include "shell/qoCpxPer.h"
#include "shell/qoCpxPerForm.h"
#include "shell/qoSavPer.h"
#include "shell/qoSysAzi.h"
#include "support/Finestre.h"
#include "support/InterruzioneCorrente.h"
#include "support/Processi.h"
#include "support/SupportiFuse.h"
#include "support/TestEnv.h"

namespace {

namespace fs = std::filesystem;
using Albero = std::map<std::string, std::string>;
using qortest::ReadFileBytes;
using qortest::WriteFileBytes;

// Every regular file beneath radice, by its relative name, with its bytes; the program's own
// lock and journal files left out (they are no data).
Albero Leggi(const std::string& radice) {
  Albero a;
  std::error_code e;
  if (!fs::exists(radice, e)) return a;
  for (auto it = fs::recursive_directory_iterator(radice, e); it != fs::recursive_directory_iterator(); ++it) {
    const std::string rel = fs::relative(it->path(), radice).string();
    if (it->is_directory() && rel == "RegInCorso") {
      it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file() || rel == "~CopiaInCorso.blocco" || FileBloccoDati(rel)) continue;
    if (rel.size() > 9 && rel.compare(rel.size() - 9, 9, "_Anag.dat") == 0) continue;  // the activity log
    std::ifstream f(it->path(), std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    a[rel] = ss.str();
  }
  return a;
}

// radice made to hold exactly the files of a (the journals' folder and lock left as they are).
void Poni(const std::string& radice, const Albero& a) {
  std::error_code e;
  for (const auto& voce : fs::directory_iterator(radice, e)) {
    const std::string nome = voce.path().filename().string();
    if (nome == "RegInCorso" || FileBloccoDati(nome) ||
        (nome.size() > 9 && nome.compare(nome.size() - 9, 9, "_Anag.dat") == 0))
      continue;
    fs::remove_all(voce.path(), e);
  }
  for (const auto& [rel, byte] : a) {
    fs::create_directories(fs::path(radice + rel).parent_path(), e);
    WriteFileBytes(radice + rel, byte);
  }
}

std::string Descrivi(const Albero& a) {
  std::string s;
  for (const auto& [n, b] : a) s += n + "=" + b.substr(0, 20) + "; ";
  return s;
}

std::vector<std::string> Messaggi() {
  std::vector<std::string> t;
  for (const auto& r : ModalDriver::ShownOf("TFormDomand")) t.push_back(r.Text);
  return t;
}

bool Mostrato(const std::string& parte) {
  for (const std::string& m : Messaggi())
    if (m.find(parte) != std::string::npos) return true;
  return false;
}

// Kills a run of corpo at each of its file-changing calls in turn, from a folder put back to
// prima each time; after each, recupera() (the next start) and the folder radice must hold prima
// or dopo. altro(nuovo) checks what goes with the state found. The rounds and how many ended old
// and new.
struct Conteggio {
  int giri = 0, vecchi = 0, nuovi = 0;
};
Conteggio UccidiOvunque(const std::string& radice, const Albero& prima, const Albero& dopo,
                        const std::function<int()>& corpo, const std::function<void()>& recupera,
                        const std::function<void(bool nuovo)>& altro = nullptr) {
  Conteggio c;
  for (int n = 1; n < 2000; ++n) {
    Poni(radice, prima);
    ModalDriver::Reset();
    if (!qortest::UccidiAllaChiamata(corpo, n)) break;
    ++c.giri;
    ModalDriver::Reset();
    recupera();
    const Albero ora = Leggi(radice);
    const bool nuovo = ora == dopo;
    EXPECT_TRUE(nuovo || ora == prima) << "killed at call " << n << ": " << Descrivi(ora);
    ++(nuovo ? c.nuovi : c.vecchi);
    if (altro) altro(nuovo);
    if (::testing::Test::HasFailure()) break;
  }
  ModalDriver::Reset();
  Poni(radice, prima);
  return c;
}

// An operation run as a posting on the data folder, killed at each call: the next start undoes
// a posting cut short and names it (descrizione) in what it tells.
void UccidiRegistrazione(const std::string& dati, const std::string& descrizione, const std::function<int()>& corpo) {
  const Albero prima = Leggi(dati);
  ASSERT_EQ(qortest::EsitoInFiglio(corpo), 0);
  const Albero dopo = Leggi(dati);
  ASSERT_NE(dopo, prima);
  int annullate = 0;
  const Conteggio c = UccidiOvunque(dati, prima, dopo, corpo, [&] {
    if (RecuperaRegistrazioniInterrotte() > 0) {
      ++annullate;
      EXPECT_TRUE(Mostrato(descrizione)) << "an undone posting not told";
    }
  });
  if (c.giri == 0) GTEST_SKIP() << "no traced children here";
  EXPECT_GT(c.giri, 20);
  EXPECT_GT(c.vecchi, 10);
  EXPECT_GT(c.nuovi, 0);
  EXPECT_GT(annullate, 0);
}

// The same operation on a disk that fills at each of limiti in turn: esito (in the child) gives 0
// when it was made, 1 when it failed and said so (anything else is a fault); then, after the next
// start, the folder holds the new state or the old one accordingly. How many failed.
int DiscoPieno(const std::string& dati, std::initializer_list<int64_t> limiti, const std::function<int()>& corpo,
               const std::function<int()>& esito,
               const std::function<void()>& recupera = [] { RecuperaRegistrazioniInterrotte(); }) {
  const Albero prima = Leggi(dati);
  EXPECT_EQ(qortest::EsitoInFiglio(corpo), 0);
  const Albero dopo = Leggi(dati);
  int falliti = 0;
  for (const int64_t limite : limiti) {
    SCOPED_TRACE(limite);
    Poni(dati, prima);
    const int e = qortest::EsitoInFiglio([&] {
      qortest::LimitaDimensioneFile(limite);
      ModalDriver::Reset();
      return esito();
    });
    EXPECT_TRUE(e == 0 || e == 1) << e;
    if (e != 0 && e != 1) break;
    falliti += e;
    ModalDriver::Reset();
    recupera();
    EXPECT_EQ(Leggi(dati), e == 0 ? dopo : prima);
  }
  return falliti;
}

class CopieTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    SetClock(EncodeDate(2026, 5, 4) + EncodeTime(9, 0, 0, 0));
    AggiornaDataOggi();
    oggi = CompattaData(4, 5, 2026);
    salva = dir + "Salva1/";
  }
  void TearDown() override {
    ModalDriver::Reset();
    ArchiviTest::TearDown();
  }
  // The periodic backup due into folder 1 only, every file copied.
  void SoloCartellaUno() {
    ParametriSys.SalvataggioOk = true;
    ParametriSys.ConfermaSalvataggioOk = false;
    ParametriSys.OttimizzaSalvataggioOk = false;
    ParametriSys.SalvaFotoOk = true;
    ParametriSys.SalvaCartella1Ok = true;
    ParametriSys.SalvaCartella2Ok = ParametriSys.SalvaCartella3Ok = false;
    ParametriSys.SalvaOgniGiorni = 1;
    Cartelle.CartellaSalva1 = ".Salva1";
    UltSalva.SalvaUltimo1 = 0;
    // Only the data folder is copied (the program folder holds the logs the test itself writes).
    Cartelle.CartellaPrimaNota = Cartelle.CartellaDocDigitali = Cartelle.CartellaServer;
  }
  // Data of a few sizes, so that a full disk stops each copy in turn; and an older backup.
  void DatiEVecchioSalvataggio() {
    WriteFileBytes(dati + "CLIENTI.A1R", std::string(700, 'c'));
    WriteFileBytes(dati + "CLIENTI.A1K", "struttura nuova");
    WriteFileBytes(dati + "FT26A1.TST", std::string(150, 't'));
    ForceDirectories(dati + "Dati/d3");
    WriteFileBytes(dati + "Dati/d3/F12.jpg", std::string(300, 'j'));
    ForceDirectories(salva);
    WriteFileBytes(salva + "CLIENTI.A1R", "vecchi clienti");
    WriteFileBytes(salva + "CLIENTI.A1K", "vecchia struttura");
    WriteFileBytes(salva + "Vecchio.DAT", "solo nel salvataggio");
    WriteFileBytes(salva + "0-Data.txt", " >>> Ultimo salvataggio >>> 01/05/2026 08:00:00\r\n");
  }
  int oggi = 0;
  std::string salva;
};

// ------------------------------------------------------------------ backup

TEST_F(CopieTest, ABackupKilledAnywhereLeavesTheOldBackupOrTheWholeNewOneAndTheNextStartSaysSo) {
  SoloCartellaUno();
  DatiEVecchioSalvataggio();
  const Albero prima = Leggi(salva);
  auto corpo = [this] {
    return EseguiSalvataggio() == EsitoSalvataggio::Eseguito && UltSalva.SalvaUltimo1 == oggi ? 0 : 1;
  };
  ASSERT_EQ(qortest::EsitoInFiglio(corpo), 0);
  const Albero dopo = Leggi(salva);
  ASSERT_EQ(dopo.at("CLIENTI.A1R"), std::string(700, 'c'));
  EXPECT_EQ(dopo.at("Dati/d3/F12.jpg"), std::string(300, 'j'));
  EXPECT_EQ(dopo.at("Vecchio.DAT"), "solo nel salvataggio");  // what the backup does not name stays
  EXPECT_EQ(dopo.at("0-Data.txt").substr(0, 28), " >>> Ultimo salvataggio >>> ");
  EXPECT_NE(dopo.at("0-Data.txt"), prima.at("0-Data.txt"));
  EXPECT_EQ(dopo.count("~CopiaInCorso/elenco.txt"), 0u);

  int detti = 0;
  const Conteggio c = UccidiOvunque(
      salva, prima, dopo, corpo,
      [&] {
        // The start of the program puts back a backup cut short in a settings' folder.
        RecuperaSalvataggiInterrotti();
        if (Mostrato("la cartella è stata riportata alla copia precedente completa")) ++detti;
      },
      [&](bool) { EXPECT_FALSE(DirectoryExists(salva + "~CopiaInCorso")); });
  if (c.giri == 0) GTEST_SKIP() << "no traced children here";
  EXPECT_GT(c.giri, 20);
  EXPECT_GT(c.vecchi, 10);
  EXPECT_GT(c.nuovi, 0);
  EXPECT_GT(detti, 0) << "a switch cut short was put back without a word";
}

TEST_F(CopieTest, ABackupCutByAPowerCutLeavesTheOldBackupOrTheWholeNewOne) {
  SoloCartellaUno();
  DatiEVecchioSalvataggio();
  const Albero prima = Leggi(salva);
  ASSERT_EQ(qortest::EsitoInFiglio([] { return EseguiSalvataggio() == EsitoSalvataggio::Eseguito ? 0 : 1; }), 0);
  const Albero dopo = Leggi(salva);
  Poni(salva, prima);
  // The states are put back file by file into the folders that stand: the work folder's are made
  // again after each recovery has removed them.
  auto cartelle = [this] {
    for (const char* c : {"~CopiaInCorso/nuovi/Dati/d3", "~CopiaInCorso/vecchi/Dati/d3", "Dati/d3"})
      ForceDirectories(salva + c);
  };
  cartelle();
  int vecchi = 0, nuovi = 0;
  const int forzate = qortest::ProvaInterruzioni(
      salva, [] { ASSERT_EQ(EseguiSalvataggio(), EsitoSalvataggio::Eseguito); },
      [&](bool ritornata, size_t) {
        ModalDriver::Reset();
        RecuperaCopiaInterrotta(salva);
        const Albero ora = Leggi(salva);
        const bool nuovo = ora == dopo;
        EXPECT_TRUE(nuovo || ora == prima) << Descrivi(ora);
        if (ritornata) EXPECT_TRUE(nuovo) << "the backup had returned";
        ++(nuovo ? nuovi : vecchi);
        cartelle();
      },
      80);
  // The copy counts only at its last calls: few cuts fall after them.
  EXPECT_GE(vecchi, 20);
  EXPECT_GE(nuovi, 3);
  std::printf("[ forced writes ] backup of 4 files: %d\n", forzate);
}

TEST_F(CopieTest, ABackupOnAFullDiskKeepsTheOldBackupAndItsDayAndNamesTheFile) {
  SoloCartellaUno();
  DatiEVecchioSalvataggio();
  const int falliti = DiscoPieno(
      salva, {0, 10, 40, 100, 140, 200, 290, 320, 500, 690, 710, 4096},
      [] { return EseguiSalvataggio() == EsitoSalvataggio::Eseguito ? 0 : 1; },
      [this] {
        const EsitoSalvataggio e = EseguiSalvataggio();
        if (e == EsitoSalvataggio::Eseguito) return UltSalva.SalvaUltimo1 == oggi ? 0 : 3;
        if (e != EsitoSalvataggio::CopiaNonRiuscita || UltSalva.SalvaUltimo1 != 0) return 4;
        // The message names what could not be written, and no other says the backup was made.
        for (const char* f : {"CLIENTI.A1R", "CLIENTI.A1K", "FT26A1.TST", "F12.jpg", "0-Data.txt", "~CopiaInCorso"})
          if (Mostrato(f) && Mostrato("La cartella conserva la copia precedente")) return 1;
        return 2;
      },
      // The process that failed cleaned up after itself: nothing is left to put back.
      [this] { EXPECT_EQ(RecuperaCopiaInterrotta(salva), EsitoRecuperoCopia::Niente); });
  EXPECT_GE(falliti, 5);
}

TEST_F(CopieTest, ABackupIntoAFolderAnotherProcessIsCopyingIntoIsRefused) {
  SoloCartellaUno();
  DatiEVecchioSalvataggio();
  const Albero prima = Leggi(salva);
  TCopiaInCartella altra(salva);
  ASSERT_TRUE(altra.Apri());
  const int esito = qortest::EsitoInFiglio([] {
    ModalDriver::Reset();
    const EsitoSalvataggio e = EseguiSalvataggio();
    return e == EsitoSalvataggio::CopiaNonRiuscita && UltSalva.SalvaUltimo1 == 0 && Mostrato("è in corso un'altra copia")
               ? 0
               : 1;
  });
  EXPECT_EQ(esito, 0);
  // Nor is a live copy taken for one cut short.
  EXPECT_EQ(qortest::EsitoInFiglio([this] {
              return RecuperaCopiaInterrotta(salva) == EsitoRecuperoCopia::Occupata ? 0 : 1;
            }),
            0);
  EXPECT_TRUE(DirectoryExists(salva + "~CopiaInCorso"));
  EXPECT_TRUE(altra.Completa(TestoDataSalvataggio()));
  EXPECT_EQ(Leggi(salva).at("CLIENTI.A1R"), prima.at("CLIENTI.A1R"));
}

// ------------------------------------------------------------------ restore

class RipristinoTest : public CopieTest {
 protected:
  void SetUp() override {
    CopieTest::SetUp();
    clienti.NUMARCH = 1;
    fornitori.NUMARCH = 2;
    ArchClienti = &clienti;
    ArchFornitori = &fornitori;
    DocAttivo.AnnoLavoro = 2026;
  }
  void TearDown() override {
    ArchClienti = ArchFornitori = nullptr;
    CopieTest::TearDown();
  }
  // "Importa e Ripristina Archivi" of every file of the folder, answered and scripted: 0 when it
  // restored.
  static int Ripristina(const std::string& da) {
    qortest::Rispondi(true);
    qortest::Script<TFormCpxPer>([da](TFormCpxPer& f) {
      f.Edit_DirPrec.Text = da;
      f.CheckBox_Tutti.Checked = true;
      f.BitBtn_Copia.Click();
    });
    return RipristinaArchiviSalvati() ? 0 : 1;
  }
  RecArchivio clienti, fornitori;
};

TEST_F(RipristinoTest, ABackupDamagedDataAndARestoreGiveBackExactlyWhatWasBackedUp) {
  SoloCartellaUno();
  ParametriSys.SalvaFotoOk = true;
  WriteFileBytes(dati + "CLIENTI.A1R", std::string(700, 'c'));
  WriteFileBytes(dati + "CLIENTI.A1K", "struttura");
  WriteFileBytes(dati + "FT26A1.TST", "fatture");
  ForceDirectories(dati + "Dati/d3");
  WriteFileBytes(dati + "Dati/d3/F12.jpg", "foto");
  Albero salvati = Leggi(dati);
  ASSERT_EQ(EseguiSalvataggio(), EsitoSalvataggio::Eseguito);
  // Damage: a file overwritten, one removed, a photo lost.
  WriteFileBytes(dati + "CLIENTI.A1R", "rovinato");
  DeleteFile(dati + "FT26A1.TST");
  DeleteFile(dati + "Dati/d3/F12.jpg");
  EXPECT_EQ(Ripristina(salva), 0);
  const Albero ora = Leggi(dati);
  for (const auto& [n, b] : salvati) EXPECT_EQ(ora.count(n) ? ora.at(n) : "<manca>", b) << n;
}

TEST_F(RipristinoTest, ARestoreKilledAnywhereLeavesTheOldDataOrAllTheRestoredAndTheNextStartSaysSo) {
  WriteFileBytes(dati + "CLIENTI.A1R", "vecchi clienti");
  WriteFileBytes(dati + "CLIENTI.A1K", "vecchia struttura");
  // A document file the backup lacks: the restore of every archive moves it into its way back.
  WriteFileBytes(dati + "FT26A1.TST", "fatture non salvate");
  const std::string da = dir + "Copia/";
  ForceDirectories(da);
  WriteFileBytes(da + "CLIENTI.A1R", std::string(600, 'n'));
  WriteFileBytes(da + "CLIENTI.A1K", "nuova struttura");
  WriteFileBytes(da + "CLIENTI.NCD", "nomi");
  WriteFileBytes(da + "0-Data.txt", " >>> Ultimo salvataggio >>> 01/05/2026 08:00:00\r\n");
  UccidiRegistrazione(dati, "Ripristino degli archivi", [&] { return Ripristina(da); });
  // The ways back of the kill points' restores gone, one more restore: the file is in its way back.
  std::error_code e;
  for (const TFileInfo& v : ListFolder(dir, "Archivi-PrimaDelRipristino-*", lfFolders)) fs::remove_all(dir + v.Name, e);
  ModalDriver::Reset();
  ASSERT_EQ(Ripristina(da), 0);
  EXPECT_FALSE(FileExists(dati + "FT26A1.TST"));
  const std::vector<TFileInfo> vie = ListFolder(dir, "Archivi-PrimaDelRipristino-*", lfFolders);
  ASSERT_EQ(vie.size(), 1u);
  EXPECT_EQ(ReadFileBytes(dir + vie[0].Name + "/FT26A1.TST"), "fatture non salvate");
  EXPECT_TRUE(Mostrato("compresi 1 file dei dati che la cartella ripristinata non conteneva"));
}

TEST_F(RipristinoTest, ARestoreCutByAPowerCutLeavesTheOldDataOrAllTheRestored) {
  WriteFileBytes(dati + "CLIENTI.A1R", "vecchi clienti");
  WriteFileBytes(dati + "CLIENTI.A1K", "vecchia struttura");
  const std::string da = dir + "Copia/";
  ForceDirectories(da);
  WriteFileBytes(da + "CLIENTI.A1R", std::string(600, 'n'));
  WriteFileBytes(da + "CLIENTI.A1K", "nuova struttura");
  WriteFileBytes(da + "CLIENTI.NCD", "nomi");
  const Albero prima = Leggi(dati);
  ASSERT_EQ(qortest::EsitoInFiglio([&] { return Ripristina(da); }), 0);
  const Albero dopo = Leggi(dati);
  Poni(dati, prima);
  // The 2 files it replaces copied aside together (their file system forced once); then the
  // posting: its journal and folder, each restored file, the data folder, the journal's removal
  // (and its folder once more); then its way back: the folder made beside the data folder, the
  // note naming the files it keeps (the note and the journals' folder), the folder they move into,
  // the folder's name and the note's removal.
  qortest::ProvaVecchioONuovo<Albero>(
      dati, "restore of 3 files", 15, [&] { ASSERT_EQ(Ripristina(da), 0); }, [&] { return Leggi(dati); },
      prima, dopo);
}

// "Ripristina tutti gli archivi" leaves the data folder as the backup holds it: each file of the
// program's stored data that the backup lacks (made after it) goes into the way back with the files
// it replaces; a user's own file and a print layout made after the backup stay. The message counts
// the files moved for that reason. Each row: a file of the data folder made after the backup, and
// whether the restore moves it.
struct FileDopo {
  const char* nome;
  bool spostato;
};

void ControllaRipristinoIntero(const std::string& dir, const std::string& dati, const std::string& da,
                               const Albero& salvato, const std::vector<FileDopo>& dopo, int spostati) {
  for (const FileDopo& f : dopo) WriteFileBytes(dati + f.nome, std::string("dopo: ") + f.nome);
  const Albero settimana = Leggi(dati);
  ModalDriver::Reset();
  qortest::Rispondi(true);
  qortest::Script<TFormCpxPer>([da](TFormCpxPer& f) {
    f.Edit_DirPrec.Text = da;
    f.CheckBox_Tutti.Checked = true;
    f.BitBtn_Copia.Click();
  });
  ASSERT_TRUE(RipristinaArchiviSalvati());
  Albero atteso = salvato;
  for (const FileDopo& f : dopo)
    if (!f.spostato) atteso[f.nome] = std::string("dopo: ") + f.nome;
  EXPECT_EQ(Leggi(dati), atteso) << Descrivi(Leggi(dati));
  const std::vector<TFileInfo> vie = ListFolder(dir, "Archivi-PrimaDelRipristino-*", lfFolders);
  ASSERT_EQ(vie.size(), 1u);
  const std::string via = dir + vie[0].Name + "/";
  for (const FileDopo& f : dopo) EXPECT_EQ(FileExists(via + f.nome), f.spostato) << f.nome;
  EXPECT_TRUE(Mostrato("compresi " + std::to_string(spostati) + " file dei dati che la cartella ripristinata non conteneva"))
      << (Messaggi().empty() ? "" : Messaggi().back());
  // The way back copied over the restored data gives back the data as they were before it.
  for (const auto& [n, b] : Leggi(via)) WriteFileBytes(dati + n, b);
  EXPECT_EQ(Leggi(dati), settimana) << Descrivi(Leggi(dati));
  std::error_code e;
  fs::remove_all(via, e);
}

TEST_F(RipristinoTest, ARestoreOfEveryArchiveMovesTheDataFilesTheBackupLacksIntoTheWayBack) {
  const std::string da = dir + "Lunedi/";
  ForceDirectories(da);
  const Albero lunedi = {{"ARTICOLI.A1K", "struttura articoli"}, {"ARTICOLI.A1R", "990 pezzi, 10 movimenti"},
                         {"ARTICOLI.DAT", "opzioni articoli"},   {"CLIENTI.A1K", "struttura clienti"},
                         {"CLIENTI.A1R", "clienti di lunedi"},   {"DT26A1.TST", "DdT 1-10"},
                         {"DT26A1.NID", "10"},                   {"PnotaMag.a26", "10 movimenti"},
                         {"M0300001.26", "marzo"},               {"SLD00001.26", "saldi: aprile 0,00"}};
  for (const auto& [n, b] : lunedi) WriteFileBytes(da + n, b);
  Poni(dati, lunedi);
  // The week: what Monday had, changed, and the files it made.
  for (const auto& [n, b] : lunedi) WriteFileBytes(dati + n, b + " e la settimana");
  const std::vector<FileDopo> dopo = {
      {"MAGAZZ2.A1K", true},    {"MAGAZZ2.A1R", true},      {"MAGAZZ2.NCD", true},  // an archive
      {"MAGAZZ2.DAT", true},    {"MAGAZZ2_m.Dat", true},    {"MAGAZZ2.Sk0", true},
      {"FT26A1.TST", true},     {"FT26A1.KEY", true},       {"FT26A1.DTT", true},   // a new kind
      {"FT26A1.NID", true},     {"DT26B1.TST", true},       {"DT27A1.TST", true},   // series, year
      {"EstCon1.ECS", true},    {"M0400001.26", true},      {"SLD00001.27", true},  // statement, cash
      {"Msc00002.Unc", true},   {"PnotaMag.a27", true},     {"PnotaMag.q27", true}, // journal
      {"GSCA0002.DAT", true},                                                       // due dates
      {"Listino per\xC3\xB2.pdf", false}, {"Fattura.mdl", false}, {"IVA.tab", false},
      {"LISTINO.DAT", false},  // a ".DAT" of no archive
      {"FT26A1.html", false},  // an extension no copy takes
  };
  ControllaRipristinoIntero(dir, dati, da, lunedi, dopo, 19);
}

// A December backup restored in January: the new year's files go into the way back.
TEST_F(RipristinoTest, ARestoreAcrossTheYearsTurnLeavesNoFileOfTheNewYear) {
  const std::string da = dir + "Dicembre/";
  ForceDirectories(da);
  const Albero dicembre = {{"ARTICOLI.A1K", "struttura"},     {"ARTICOLI.A1R", "dicembre"},
                           {"FT25A1.TST", "fatture 2025"},    {"FT25A1.NID", "212"},
                           {"PnotaMag.a25", "movimenti 2025"}, {"M1200001.25", "cassa dicembre"},
                           {"SLD00001.25", "saldi 2025"}};
  for (const auto& [n, b] : dicembre) WriteFileBytes(da + n, b);
  Poni(dati, dicembre);
  const std::vector<FileDopo> gennaio = {{"FT26A1.TST", true},   {"FT26A1.NID", true},  {"DT26A1.TST", true},
                                         {"PnotaMag.a26", true}, {"PnotaMag.q26", true}, {"M0100001.26", true},
                                         {"SLD00001.26", true},  {"GSCA0001.DAT", true}};
  ControllaRipristinoIntero(dir, dati, da, dicembre, gennaio, 8);
}

// ------------------------------------------------------------------ the restore's way back

// A restore of 4 files, 3 of which it replaces, from a data folder of its own beneath base, so that
// the way back beside it lies in the same tree as the data (a power cut is built over both); a
// document file the backup lacks goes into the way back with them.
class ViaDiRitornoTest : public RipristinoTest {
 protected:
  void SetUp() override {
    RipristinoTest::SetUp();
    base = dir + "Base/";
    dati = base + "Archivi/";
    ForceDirectories(dati);
    Cartelle.CartellaServer = Cartelle.CartellaArchivi = dati;
    WriteFileBytes(dati + "CLIENTI.A1R", "vecchi clienti");
    WriteFileBytes(dati + "CLIENTI.A1K", "vecchia struttura");
    WriteFileBytes(dati + "Listino per\xC3\xB2.pdf", "vecchio listino");
    WriteFileBytes(dati + "FT26A1.TST", "fatture non salvate");  // the backup does not hold it
    da = dir + "Copia/";
    ForceDirectories(da);
    WriteFileBytes(da + "CLIENTI.A1R", std::string(600, 'n'));
    WriteFileBytes(da + "CLIENTI.A1K", "nuova struttura");
    WriteFileBytes(da + "Listino per\xC3\xB2.pdf", "nuovo listino");
    WriteFileBytes(da + "CLIENTI.NCD", "nomi");
    sostituiti = {{"CLIENTI.A1R", "vecchi clienti"},
                  {"CLIENTI.A1K", "vecchia struttura"},
                  {"Listino per\xC3\xB2.pdf", "vecchio listino"},
                  {"FT26A1.TST", "fatture non salvate"}};
  }
  // The folders beside the data folder that a restore made.
  std::vector<std::string> Vie() const {
    std::vector<std::string> v;
    std::error_code e;
    for (const auto& voce : fs::directory_iterator(base, e)) {
      const std::string n = voce.path().filename().string();
      if (n.rfind("Archivi-PrimaDelRipristino-", 0) == 0) v.push_back(n);
    }
    return v;
  }
  void TogliVie() const {
    std::error_code e;
    for (const std::string& v : Vie()) fs::remove_all(base + v, e);
  }
  // After the next start: where the data are restored, one folder under the name that says it is
  // whole holds every replaced file as it was; where they are not, no way back holds anything. No
  // note is left for a later start (a kept file of a journal that never reached the disk is an
  // orphan the next posting removes).
  void ControllaVia(bool nuovo) {
    const std::vector<std::string> vie = Vie();
    if (nuovo) {
      ASSERT_EQ(vie.size(), 1u);
      EXPECT_EQ(vie[0].find(".incompleta"), std::string::npos) << vie[0];
      EXPECT_EQ(Leggi(base + vie[0] + "/"), sostituiti) << Descrivi(Leggi(base + vie[0] + "/"));
    } else {
      for (const std::string& v : vie) EXPECT_TRUE(Leggi(base + v + "/").empty()) << v;
    }
    EXPECT_TRUE(ListFolder(dati + "RegInCorso/", "*.consegna", lfFiles).empty());
    TogliVie();
  }
  std::string base, da;
  Albero sostituiti;
};

TEST_F(ViaDiRitornoTest, ARestoreKilledAnywhereLeavesTheOldDataOrAWholeNamedWayBackAndTheStartNamesIt) {
  const Albero prima = Leggi(dati);
  auto corpo = [this] { return Ripristina(da); };
  ASSERT_EQ(qortest::EsitoInFiglio(corpo), 0);
  const Albero dopo = Leggi(dati);
  ASSERT_NE(dopo, prima);
  ControllaVia(true);
  int detti = 0;
  const Conteggio c = UccidiOvunque(
      dati, prima, dopo, corpo,
      [&] {
        RecuperaRegistrazioniInterrotte();
        // Another station posts before this one starts again: what the restore handed on is not
        // an orphan of its journal.
        qortest::AssestaDisco(dati);
        ConcludiRipristiniInterrotti();
        for (const std::string& m : Messaggi())
          if (m.find("Archivi-PrimaDelRipristino-") != std::string::npos && m.find("per intero") != std::string::npos)
            ++detti;
      },
      [&](bool nuovo) { ControllaVia(nuovo); });
  if (c.giri == 0) GTEST_SKIP() << "no traced children here";
  EXPECT_GT(c.vecchi, 10);
  EXPECT_GT(c.nuovi, 3);
  EXPECT_GT(detti, 0) << "a way back finished at start without a word";
  std::printf("[ kill points ] restore of 4 files, 3 replaced and 1 moved: %d (%d old, %d new, %d ways back finished by the start)\n",
              c.giri, c.vecchi, c.nuovi, detti);
}

// On a share that caches file attributes the kept files are first seen with the name the commit
// took from them: past the cache (a), or after one wait for all of them (b), the restore names its
// way back whole, says nothing of files not kept, and the next start says nothing of an
// interruption.
TEST_F(ViaDiRitornoTest, OnAShareThatCachesAttributesTheWayBackIsNamedWhole) {
  struct Caso {
    const char* nome;
    int primo, oltre;
    int attese;
  };
  const Caso casi[] = {{"one name past the cache", 1, 0, 0}, {"one name after the wait", 1, 1, 1}};
  const Albero prima = Leggi(dati);
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Poni(dati, prima);
    ModalDriver::Reset();
    SetHandOnCachedLinks(c.primo, c.oltre, 0);
    const int attese = HandOnCacheWaits();
    EXPECT_EQ(Ripristina(da), 0);
    SetHandOnCachedLinks(0, 0, 0);
    EXPECT_EQ(HandOnCacheWaits() - attese, c.attese);
    EXPECT_FALSE(Mostrato("non sono stati conservati tutti"));
    const std::vector<std::string> vie = Vie();
    ASSERT_EQ(vie.size(), 1u);
    EXPECT_TRUE(Mostrato("I dati com'erano prima del ripristino sono nella cartella \"" + base + vie[0] + "\""));
    ModalDriver::Reset();
    ConcludiRipristiniInterrotti();
    EXPECT_TRUE(Messaggi().empty()) << Messaggi().front();
    ControllaVia(true);
  }
}

// The same on a real share that caches attributes: the data folder on a bindfs mount (its default
// cache), where CI has FUSE.
TEST_F(ViaDiRitornoTest, OnABindfsMountTheRestoreNamesItsWayBackWholeAndTheStartSaysNothing) {
  qortest::Bindfs b;
  if (!b.Monta(dir + "Fuse/")) GTEST_SKIP() << "no bindfs mount here (FUSE, bindfs)";
  const Albero prima = Leggi(dati);
  base = b.cartella + "/";
  dati = base + "Archivi/";
  ForceDirectories(dati);
  Cartelle.CartellaServer = Cartelle.CartellaArchivi = dati;
  Poni(dati, prima);
  for (int giro = 0; giro < 3; ++giro) {
    SCOPED_TRACE(giro);
    Poni(dati, prima);
    ModalDriver::Reset();
    EXPECT_EQ(Ripristina(da), 0);
    EXPECT_EQ(ReadFileBytes(dati + "CLIENTI.A1R"), std::string(600, 'n'));
    EXPECT_FALSE(Mostrato("non sono stati conservati tutti"));
    const std::vector<std::string> vie = Vie();
    ASSERT_EQ(vie.size(), 1u);
    EXPECT_TRUE(Mostrato("I dati com'erano prima del ripristino sono nella cartella \"" + base + vie[0] + "\""))
        << (Messaggi().empty() ? "" : Messaggi().back());
    ModalDriver::Reset();
    ConcludiRipristiniInterrotti();
    EXPECT_TRUE(Messaggi().empty()) << Messaggi().front();
    ControllaVia(true);
  }
}

// Killed (as by a power cut) once "Copia Dati terminata" was shown and before "Uscire e rientrare
// ...", which names the way back: the next start names it.
TEST_F(ViaDiRitornoTest, ARestoreKilledBeforeItsLastWordLeavesTheWayBackForTheNextStartToName) {
  const int esito = qortest::EsitoInFiglio([this] {
    qortest::Script<TFormDomand>(
        [](TFormDomand& d) {
          const std::string testo = d.Label1.Caption;
          if (testo.find("Copia Dati terminata") != std::string::npos) _exit(7);
          if (testo.find("Continuo") != std::string::npos) d.Button1_si.Click();
          else d.Close();
        },
        -1);
    return Ripristina(da);
  });
  ASSERT_EQ(esito, 7);
  EXPECT_EQ(ReadFileBytes(dati + "CLIENTI.A1R"), std::string(600, 'n'));
  ModalDriver::Reset();
  RecuperaRegistrazioniInterrotte();
  ConcludiRipristiniInterrotti();
  const std::vector<std::string> vie = Vie();
  ASSERT_EQ(vie.size(), 1u);
  EXPECT_TRUE(Mostrato("conservati per intero nella cartella \"" + base + vie[0] + "\""))
      << (Messaggi().empty() ? "nothing said" : Messaggi().back());
  ControllaVia(true);
  // Told once: the start after says nothing more.
  ModalDriver::Reset();
  ConcludiRipristiniInterrotti();
  EXPECT_TRUE(Messaggi().empty());
}

TEST_F(ViaDiRitornoTest, ARestoreCutByAPowerCutLeavesTheOldDataOrAWholeNamedWayBack) {
  const Albero prima = Leggi(dati);
  ASSERT_EQ(qortest::EsitoInFiglio([this] { return Ripristina(da); }), 0);
  const Albero dopo = Leggi(dati);
  ControllaVia(true);
  Poni(dati, prima);
  qortest::AssestaDisco(dati);
  int vecchi = 0, nuovi = 0;
  const int forzate = qortest::ProvaInterruzioni(
      base, [this] { ASSERT_EQ(Ripristina(da), 0); },
      [&](bool ritornata, size_t) {
        qortest::ProssimoAvvio();
        ConcludiRipristiniInterrotti();
        const Albero ora = Leggi(dati);
        const bool nuovo = ora == dopo;
        EXPECT_TRUE(nuovo || ora == prima) << Descrivi(ora);
        if (ritornata) EXPECT_TRUE(nuovo);
        ++(nuovo ? nuovi : vecchi);
        ControllaVia(nuovo);
      },
      120);
  EXPECT_GE(vecchi, 10);
  EXPECT_GE(nuovi, 10);
  std::printf("[ power cuts ] restore of 4 files, 3 replaced and 1 moved: %d old, %d new, %d forced writes\n", vecchi, nuovi,
              forzate);
}

// Media that refuse what ext4 allows, through the file layer's seam as they refuse it: FAT and
// FUSE drivers no permission change (ENOSYS, EPERM, EOPNOTSUPP), bindfs and exfat-fuse the
// no-replace rename flag (EINVAL), exFAT hard links (EPERM). A backup onto such a medium, a second
// one over it and a restore keep every byte, and the restore's way back is named whole.
TEST_F(ViaDiRitornoTest, BackupsAndRestoresWorkOnMediaThatRefuseWhatExt4Allows) {
  struct Caso {
    const char* nome;
    filecalls::TRifiuti rifiuti;
  };
  const Caso casi[] = {
      {"fchmod ENOSYS (fusefat)", {ENOSYS, 0, 0}},
      {"fchmod EPERM (vfat)", {EPERM, 0, 0}},
      {"fchmod EOPNOTSUPP", {EOPNOTSUPP, 0, 0}},
      {"no RENAME_NOREPLACE (bindfs)", {0, EINVAL, 0}},
      {"no hard links (exFAT)", {0, 0, EPERM}},
      {"exfat-fuse: all three", {ENOSYS, EINVAL, EPERM}},
  };
  SoloCartellaUno();
  Cartelle.CartellaPrimaNota = Cartelle.CartellaDocDigitali = Cartelle.CartellaServer = dati;
  const Albero prima = Leggi(dati);
  const std::string chiavetta = dir + "Chiavetta/";
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Poni(dati, prima);
    std::error_code e;
    fs::remove_all(chiavetta, e);
    filecalls::Rifiuta(c.rifiuti);
    ModalDriver::Reset();
    EXPECT_EQ(EseguiSalvataggioManuale(1, chiavetta, false, ""), EsitoSalvataggio::Eseguito);
    EXPECT_EQ(Leggi(chiavetta).at("CLIENTI.A1R"), "vecchi clienti");
    WriteFileBytes(dati + "CLIENTI.A1R", "clienti cambiati");
    EXPECT_EQ(EseguiSalvataggioManuale(1, chiavetta, true, ""), EsitoSalvataggio::Eseguito);
    Albero copia = Leggi(chiavetta);
    copia.erase("0-Data.txt");
    copia.erase("0-Copie.registro");  // the folder's record of its copies
    Albero attesi = Leggi(dati);
    for (const char* n : {"qoSys.dat", "qoultima.dat"}) copia.erase(n);
    EXPECT_EQ(copia, attesi) << Descrivi(copia);
    Poni(dati, prima);
    ModalDriver::Reset();
    EXPECT_EQ(Ripristina(da), 0);
    const Albero ora = Leggi(dati);
    EXPECT_EQ(ora.at("CLIENTI.A1R"), std::string(600, 'n'));
    EXPECT_EQ(ora.at("Listino per\xC3\xB2.pdf"), "nuovo listino");
    EXPECT_FALSE(Mostrato("non sono stati conservati tutti"));
    filecalls::Rifiuta({});
    ControllaVia(true);
    if (HasFailure()) break;
  }
  filecalls::Rifiuta({});
}

TEST_F(RipristinoTest, ARestoreOnAFullDiskLeavesTheDataAsTheyWereAndSaysSo) {
  WriteFileBytes(dati + "CLIENTI.A1R", "vecchi clienti");
  WriteFileBytes(dati + "CLIENTI.A1K", "vecchia struttura");
  const std::string da = dir + "Copia/";
  ForceDirectories(da);
  WriteFileBytes(da + "CLIENTI.A1R", std::string(600, 'n'));
  WriteFileBytes(da + "CLIENTI.A1K", "nuova struttura");
  WriteFileBytes(da + "CLIENTI.NCD", std::string(200, 'd'));
  const int falliti = DiscoPieno(dati, {0, 10, 20, 100, 199, 250, 599, 700, 1 << 20}, [&] { return Ripristina(da); }, [&] {
    if (Ripristina(da) == 0) return Mostrato("Uscire e rientrare") ? 0 : 3;
    return Mostrato("rimasti invariati") || Mostrato("annullata per intero") ? 1 : 2;
  });
  EXPECT_GE(falliti, 3);
}

TEST_F(RipristinoTest, ARestoreFromABackupCutShortReadsTheLastCompleteOne) {
  SoloCartellaUno();
  DatiEVecchioSalvataggio();
  const Albero vecchio = Leggi(salva);
  // A backup killed right after its first switch of a name.
  int n = 1;
  for (; n < 2000; ++n) {
    Poni(salva, vecchio);
    if (!qortest::UccidiAllaChiamata([] { return EseguiSalvataggio() == EsitoSalvataggio::Eseguito ? 0 : 1; }, n))
      GTEST_SKIP() << "no traced children here";
    if (FileExists(salva + "~CopiaInCorso/vecchi/CLIENTI.A1K")) break;
  }
  ASSERT_NE(Leggi(salva), vecchio);  // a mix on the disk
  ModalDriver::Reset();
  WriteFileBytes(dati + "CLIENTI.A1R", "attuali");
  EXPECT_EQ(Ripristina(salva), 0);
  EXPECT_EQ(ReadFileBytes(dati + "CLIENTI.A1R"), "vecchi clienti");
  EXPECT_EQ(ReadFileBytes(dati + "CLIENTI.A1K"), "vecchia struttura");
  EXPECT_EQ(Leggi(salva), vecchio);
}

TEST_F(RipristinoTest, AnExportKilledAnywhereLeavesTheOldExportOrTheWholeNewOne) {
  WriteFileBytes(dati + "CLIENTI.A1K", "struttura nuova");
  WriteFileBytes(dati + "CLIENTI.A1R", std::string(400, 'c'));
  const std::string palmare = dir + "Palmare/";
  ForceDirectories(palmare);
  WriteFileBytes(palmare + "CLIENTI.A1K", "struttura vecchia");
  WriteFileBytes(palmare + "CLIENTI.A1R", "record vecchi");
  WriteFileBytes(palmare + "0-Data.txt", " >>> Ultimo salvataggio >>> 01/05/2026 08:00:00\r\n");
  const Albero prima = Leggi(palmare);
  auto corpo = [&] {
    qortest::Script<TFormCpxPer>([&](TFormCpxPer& f) {
      f.Edit_DirPrec.Text = palmare;
      f.CheckBox_Ottimizza.Checked = false;
      f.CheckBox_Clienti.Checked = true;
      f.BitBtn_Copia.Click();
    });
    ApriCopiaDatiPalmare();
    return Mostrato("Copia Dati terminata") ? 0 : 1;
  };
  ASSERT_EQ(qortest::EsitoInFiglio(corpo), 0);
  const Albero dopo = Leggi(palmare);
  ASSERT_EQ(dopo.at("CLIENTI.A1R"), std::string(400, 'c'));
  const Conteggio c = UccidiOvunque(palmare, prima, dopo, corpo, [&] { RecuperaCopiaInterrotta(palmare); });
  if (c.giri == 0) GTEST_SKIP() << "no traced children here";
  EXPECT_GT(c.vecchi, 10);
  EXPECT_GT(c.nuovi, 0);
}

TEST_F(RipristinoTest, ARestoreFromAFolderAnotherProcessIsCopyingIntoIsRefused) {
  SoloCartellaUno();
  DatiEVecchioSalvataggio();
  const Albero prima = Leggi(dati);
  TCopiaInCartella altra(salva);
  ASSERT_TRUE(altra.Apri());
  EXPECT_EQ(qortest::EsitoInFiglio([this] {
              ModalDriver::Reset();
              return Ripristina(salva) == 1 && Mostrato("è in corso una copia dei dati") ? 0 : 1;
            }),
            0);
  EXPECT_EQ(Leggi(dati), prima);
}

// ------------------------------------------------------------------ accented names

// Names as a file manager makes them on this system (UTF-8 bytes on the disk), with accents, the
// euro sign and spaces: "Listino però.pdf", "Caffè à €.DAT", "Nota più.txt".
const char* const kAccentati[] = {"Listino per\xC3\xB2.pdf", "Caff\xC3\xA8 \xC3\xA0 \xE2\x82\xAC.DAT",
                                  "Nota pi\xC3\xB9.txt"};

// Each accented file written straight on the disk, not through the program's file routines.
void ScriviAccentati(const std::string& cartella, const std::string& testo) {
  for (const char* n : kAccentati) {
    std::ofstream f(cartella + n, std::ios::binary | std::ios::trunc);
    f << testo << n;
  }
}

TEST_F(RipristinoTest, AccentedNamesGoThroughABackupASecondBackupOverItAndARestoreByteForByte) {
  SoloCartellaUno();
  WriteFileBytes(dati + "CLIENTI.A1R", "clienti");
  ScriviAccentati(dati, "primo ");
  ASSERT_EQ(EseguiSalvataggio(), EsitoSalvataggio::Eseguito) << Descrivi(Leggi(salva));
  Albero copia = Leggi(salva);
  for (const char* n : kAccentati) EXPECT_EQ(copia[n], std::string("primo ") + n) << n;
  // A second backup over it, each file changed; and the date check on, so that the files compared
  // are found by the names the disk holds.
  ScriviAccentati(dati, "secondo ");
  UltSalva.SalvaUltimo1 = 0;
  ParametriSys.OttimizzaSalvataggioOk = true;
  ASSERT_EQ(EseguiSalvataggio(), EsitoSalvataggio::Eseguito);
  copia = Leggi(salva);
  for (const char* n : kAccentati) EXPECT_EQ(copia[n], std::string("secondo ") + n) << n;
  EXPECT_FALSE(DirectoryExists(salva + "~CopiaInCorso"));
  const Albero salvati = Leggi(dati);
  // Restored over other data, byte for byte.
  ScriviAccentati(dati, "rovinato ");
  ModalDriver::Reset();
  EXPECT_EQ(Ripristina(salva), 0);
  const Albero ora = Leggi(dati);
  for (const auto& [n, b] : salvati) EXPECT_EQ(ora.count(n) ? ora.at(n) : "<manca>", b) << n;
}

TEST_F(CopieTest, ABackupOfAccentedNamesKilledAnywhereLeavesTheOldBackupOrTheWholeNewOne) {
  SoloCartellaUno();
  ForceDirectories(salva);
  WriteFileBytes(dati + "CLIENTI.A1R", "clienti nuovi");
  ScriviAccentati(dati, "nuovo ");
  WriteFileBytes(salva + "CLIENTI.A1R", "clienti vecchi");
  ScriviAccentati(salva, "vecchio ");
  WriteFileBytes(salva + "0-Data.txt", " >>> Ultimo salvataggio >>> 01/05/2026 08:00:00\r\n");
  const Albero prima = Leggi(salva);
  auto corpo = [] { return EseguiSalvataggio() == EsitoSalvataggio::Eseguito ? 0 : 1; };
  ASSERT_EQ(qortest::EsitoInFiglio(corpo), 0);
  const Albero dopo = Leggi(salva);
  for (const char* n : kAccentati) ASSERT_EQ(dopo.at(n), std::string("nuovo ") + n);
  const Conteggio c = UccidiOvunque(salva, prima, dopo, corpo, [&] { RecuperaSalvataggiInterrotti(); },
                                    [&](bool) { EXPECT_FALSE(DirectoryExists(salva + "~CopiaInCorso")); });
  if (c.giri == 0) GTEST_SKIP() << "no traced children here";
  EXPECT_GT(c.vecchi, 10);
  EXPECT_GT(c.nuovi, 0);
  std::printf("[ kill points ] backup of accented names: %d (%d old, %d new)\n", c.giri, c.vecchi, c.nuovi);
}

// ------------------------------------------------------------------ a backup folder others write

// What anyone who can write a backup folder (a stick, a share) may plant in it, run through the
// start's recovery, a backup into it and a restore from it, each in a process of its own: nothing
// outside the backup folder and the data folder changes, no file reached through a link reaches the
// data folder, nothing waits on a FIFO, and what was refused is named.
struct Piantagione {
  const char* nome;
  std::function<void(const std::string& salva, const std::string& fuori, const std::string& privato)> pianta;
  bool backupRiesce, ripristinoRiesce;
  const char* nominato;  // what the refusals name ("" when nothing is refused)
};

// A list of a switch made of lines of deep paths (each within the 1024 characters a name may
// have), as large as the lists are allowed to be.
std::string ElencoGrande() {
  std::string riga;
  for (int i = 0; i < 100; ++i) riga += "d" + std::to_string(i) + "/";
  std::string t = "QorCopiaInCartella 1\n";
  for (int n = 0; t.size() + riga.size() + 40 < (16u << 20); ++n) t += "N\t" + riga + "F" + std::to_string(n) + ".jpg\n";
  return t + "FINE\n";
}

const Piantagione kPiantagioni[] = {
    {"work folder a link to a folder outside",
     [](const std::string& s, const std::string& f, const std::string&) {
       ASSERT_EQ(symlink(f.c_str(), (s + "~CopiaInCorso").c_str()), 0);
     },
     true, true, ""},
    {"work folder a link to a file outside",
     [](const std::string& s, const std::string&, const std::string& p) {
       ASSERT_EQ(symlink(p.c_str(), (s + "~CopiaInCorso").c_str()), 0);
     },
     true, true, ""},
    {"a list deleting through a folder link",
     [](const std::string& s, const std::string& f, const std::string&) {
       ForceDirectories(s + "~CopiaInCorso/vecchi");
       ASSERT_EQ(symlink(f.c_str(), (s + "Altro").c_str()), 0);
       WriteFileBytes(s + "~CopiaInCorso/elenco.txt", "QorCopiaInCartella 1\nN\tAltro/segreto.txt\nFINE\n");
     },
     true, true, ""},
    {"a list moving an outside file in through the kept folder",
     [](const std::string& s, const std::string& f, const std::string&) {
       ForceDirectories(s + "~CopiaInCorso/vecchi");
       ForceDirectories(s + "Altro");
       ASSERT_EQ(symlink(f.c_str(), (s + "~CopiaInCorso/vecchi/Altro").c_str()), 0);
       WriteFileBytes(s + "~CopiaInCorso/elenco.txt", "QorCopiaInCartella 1\nE\tAltro/segreto.txt\nFINE\n");
     },
     true, true, ""},
    {"a list overwriting an outside file with the folder's bytes",
     [](const std::string& s, const std::string& f, const std::string&) {
       ForceDirectories(s + "~CopiaInCorso/vecchi/Altro");
       WriteFileBytes(s + "~CopiaInCorso/vecchi/Altro/segreto.txt", "scritto dalla cartella");
       ASSERT_EQ(symlink(f.c_str(), (s + "Altro").c_str()), 0);
       WriteFileBytes(s + "~CopiaInCorso/elenco.txt", "QorCopiaInCartella 1\nE\tAltro/segreto.txt\nFINE\n");
     },
     true, true, ""},
    {"the photos' folder a link outside",
     [](const std::string& s, const std::string& f, const std::string&) {
       ASSERT_EQ(symlink(f.c_str(), (s + "Dati").c_str()), 0);
     },
     false, false, "Dati"},
    {"an archive a link to a file private to the station",
     [](const std::string& s, const std::string&, const std::string& p) {
       std::remove((s + "CLIENTI.A1R").c_str());
       ASSERT_EQ(symlink(p.c_str(), (s + "CLIENTI.A1R").c_str()), 0);
     },
     true, false, "CLIENTI.A1R"},
    {"an archive a FIFO",
     [](const std::string& s, const std::string&, const std::string&) {
       std::remove((s + "CLIENTI.A1R").c_str());
       ASSERT_EQ(mkfifo((s + "CLIENTI.A1R").c_str(), 0644), 0);
     },
     true, false, "CLIENTI.A1R"},
    {"a list of 16 MB of deep paths",
     [](const std::string& s, const std::string&, const std::string&) {
       ForceDirectories(s + "~CopiaInCorso/vecchi");
       WriteFileBytes(s + "~CopiaInCorso/elenco.txt", ElencoGrande());
     },
     true, true, ""},
    {"a sparse file larger than the free disk",
     [](const std::string& s, const std::string&, const std::string&) {
       const int fd = open((s + "GRANDE.DAT").c_str(), O_WRONLY | O_CREAT, 0644);
       ASSERT_GE(fd, 0);
       ASSERT_EQ(ftruncate(fd, DiskFree(s) + (int64_t{1} << 30)), 0);
       close(fd);
     },
     true, false, "GRANDE.DAT"},
};

class CartellaOstileTest : public RipristinoTest, public ::testing::WithParamInterface<Piantagione> {};

TEST_P(CartellaOstileTest, NothingOutsideTheBackupFolderIsTouchedAndNoLinkIsFollowed) {
  const Piantagione& caso = GetParam();
  SoloCartellaUno();
  DatiEVecchioSalvataggio();
  const std::string fuori = dir + "Fuori/", privato = dir + "Privato.dat";
  ForceDirectories(fuori + "d3");
  WriteFileBytes(fuori + "segreto.txt", "fuori dalla cartella");
  WriteFileBytes(fuori + "CLIENTI.A1R", "clienti di fuori");
  WriteFileBytes(fuori + "d3/F12.jpg", "foto di fuori");
  WriteFileBytes(privato, "privato della postazione");
  const Albero datiPrima = Leggi(dati), fuoriPrima = Leggi(fuori);
  struct Passo {
    const char* nome;
    std::function<int()> fai;
    bool riesce;
  };
  const Passo passi[] = {
      {"start", [] { RecuperaSalvataggiInterrotti(); return 0; }, true},
      {"backup", [] { return EseguiSalvataggio() == EsitoSalvataggio::Eseguito ? 0 : 1; }, caso.backupRiesce},
      {"restore", [this] { return Ripristina(salva); }, caso.ripristinoRiesce},
  };
  for (const Passo& passo : passi) {
    SCOPED_TRACE(passo.nome);
    // Each step on the folder as planted, the data as they were.
    std::error_code e;
    fs::remove_all(salva, e);
    DatiEVecchioSalvataggio();
    Poni(dati, datiPrima);
    caso.pianta(salva, fuori, privato);
    const auto inizio = std::chrono::steady_clock::now();
    const pid_t figlio = qortest::AvviaFiglio([&] {
      ModalDriver::Reset();
      const int esito = passo.fai();
      if (esito != 0 && *caso.nominato && !Mostrato(caso.nominato)) return 2;  // refused without a name
      if (std::string(caso.nome).find("16 MB") != std::string::npos) {
        rusage uso{};
        getrusage(RUSAGE_SELF, &uso);
        std::printf("[ list of 16 MB ] %s: peak memory %ld MB\n", passo.nome, uso.ru_maxrss / 1024);
        std::fflush(stdout);
      }
      return esito;
    });
    const int esito = qortest::EsitiEntro({figlio}, 120000).at(0);
    const double secondi = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    if (std::string(caso.nome).find("16 MB") != std::string::npos)
      std::printf("[ list of 16 MB ] %s: %.2f s\n", passo.nome, secondi);
    EXPECT_EQ(esito, passo.riesce ? 0 : 1) << "-1: stuck";
    EXPECT_EQ(Leggi(fuori), fuoriPrima);
    EXPECT_EQ(ReadFileBytes(privato), "privato della postazione");
    for (const auto& [n, b] : Leggi(dati))
      EXPECT_TRUE(b != "privato della postazione" && b != "clienti di fuori" && b != "fuori dalla cartella") << n;
    if (!passo.riesce && std::string(passo.nome) == "restore") {
      EXPECT_EQ(Leggi(dati), datiPrima);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Piantagioni, CartellaOstileTest, ::testing::ValuesIn(kPiantagioni),
                         [](const ::testing::TestParamInfo<Piantagione>& i) {
                           std::string n;
                           for (const char* c = i.param.nome; *c; ++c)
                             n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return n;
                         });

// ------------------------------------------------------------------ change of business

class AttivitaTest : public CopieTest {
 protected:
  void SetUp() override {
    CopieTest::SetUp();
    Cartelle.CartellaDocumenti = dati;
    ArchArticoli = new RecArchivio;
    ArchArticoli->NOME_ARCH7 = "Articoli";
    ASSERT_TRUE(SalvaParametriSys());
    const std::string studio = dir + "ArchDef/Studio/";
    ForceDirectories(studio);
    WriteFileBytes(studio + "Articoli.A1R", std::string(500, 's'));
    WriteFileBytes(studio + "Clienti.A1R", std::string(200, 'k'));
    WriteFileBytes(studio + "A_CategoriaArticoli.tab", "categorie");
    WriteFileBytes(dati + "Articoli.A1R", "vecchi articoli");
    WriteFileBytes(dati + "Clienti.A1R", "vecchi clienti");
    WriteFileBytes(dati + "Fornitori.A1R", "fornitori");
  }
  void TearDown() override {
    delete ArchArticoli;
    ArchArticoli = nullptr;
    CopieTest::TearDown();
  }
  // A change to a professional studio: 0 done, with the settings it makes.
  static int Studio() {
    if (!ApplicaAttivita(atRitenuta, "")) return 1;
    return OpzioniComuni.TitoloPreventivi == "F.Proforme" ? 0 : 3;
  }
};

TEST_F(AttivitaTest, AChangeOfBusinessKilledAnywhereLeavesTheOldArchivesOrTheWholeNewSet) {
  UccidiRegistrazione(dati, "Cambio del tipo di Attività", Studio);
}

TEST_F(AttivitaTest, AChangeOfBusinessOnAFullDiskChangesNothingNotEvenTheSettingsInMemory) {
  const int falliti = DiscoPieno(dati, {0, 10, 100, 199, 300, 499, 600, 1 << 20}, Studio, [] {
    const std::string titolo = OpzioniComuni.TitoloPreventivi;
    const int e = Studio();
    if (e != 1) return e;
    // Undone: what it set in memory is back, so the settings saved next tell the old business.
    return OpzioniComuni.TitoloPreventivi == titolo && UltPgm.IconeMenu1 != "NSSNNSNSSNSSSSS" &&
                   Mostrato("Il tipo di Attività non è stato cambiato")
               ? 1
               : 2;
  });
  EXPECT_GE(falliti, 3);
}

}  // namespace
