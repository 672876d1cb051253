// The main window's life: the start-up trace, the single copy, the branding, the data-folder
// check, the lock record of workstation 1, the timed and periodic backups and the close.
#include <filesystem>

#include "archive/qoDatPwo.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoglDoc.h"
#include "common/qoColori.h"
#include "common/qoParFile.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "common/qolibPath.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/os/SingleInstance.h"
#include "shell/Qor_Pgm.h"
#include "shell/Qor_PgmForm.h"
#include "shell/qoPgmServizi.h"
#include "shell/qoSavPer.h"
#include "shell/qoinizia.h"
#include "support/Processi.h"
#include "support/SlotInfoMu.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

using qortest::Rispondi;

namespace Qor_Pgm_test {

const std::string kRisorse = std::string(QOR_TEST_DATA_DIR) + "/../../resources/";

// Fixture for the tests that need a program folder. SetUp fixes the clock at 4 May 2026, 09:00,
// which is why the tests compare backup dates with CompattaData(4, 5, 2026). The program keeps its
// state in globals, so a test that starts it twice must itself undo what the first start left
// behind.
class PgmTest : public qortest::QorTest {
 protected:
  void SetUp() override {
    QorTest::SetUp();
    Avvio.CartellaRisorse = kRisorse;
    // Tests store lambdas here that capture their own locals by reference. Emptying the hooks
    // before each test keeps a later start from calling one whose locals are gone.
    ServiziAvvio = {};
    SetClock(EncodeDate(2026, 5, 4) + EncodeTime(9, 0, 0, 0));
  }
  void TearDown() override {
    // The single-copy guard does not end with the form that took it. It is released here, and
    // tests that start the program twice also release it between the two starts, otherwise the
    // second start would count as a second copy.
    LiberaDescrittoriArchivi();
    RilasciaCopiaUnica();
    Application->ExeName.clear();
    QorTest::TearDown();
  }
  // Returns the labels of the trace without date and time, so that expected lists do not depend on
  // the clock. The cut is at the first " - " and p + 3 skips those three characters. A line
  // without the separator is left out of the result.
  std::vector<std::string> Traccia() {
    std::vector<std::string> etichette;
    for (const std::string& riga : qortest::ReadLines(dir + "D_Avvio.txt")) {
      // date, time, " - ", label
      const size_t p = riga.find(" - ");
      if (p != std::string::npos) etichette.push_back(riga.substr(p + 3));
    }
    return etichette;
  }
};

// Drives a whole run by hand: FormCreate, Show and the click that closes. The inner block destroys
// the form before the files are examined.
TEST_F(PgmTest, TheStartUpTraceHoldsEveryStepInOrderAndTheCloseSavesTheRun) {
  qortest::WriteFileBytes(dir + "D_Avvio.txt", "vecchia traccia\r\n");
  {
    TForm1 f;
    f.FormCreate(&f);
    f.Show();
    EXPECT_EQ(f.PageControl1.ActivePage, &f.TabSheet2);  // "Vendite" by default
    f.BitBtn1.Click();
  }
  // The IniziaDatiProgr and IniziaDatiGlobali labels fall inside FormCreate, between
  // "Create-IniziaDatiProgr" and "Create-Fine", and the activation follows the end of Show. The
  // whole list is compared, so an added, dropped or moved trace step must be reflected here.
  const std::vector<std::string> atteso = {
      "Create-Inizio", "Create-IniziaDatiProgr", "IniziaDatiProgr", "IniziaDatiGlobali-Inizio",
      "IniziaDatiGlobali-dopo Load", "IniziaDatiGlobali-IniziaArchivio", "IniziaDatiGlobali-Load2",
      "IniziaDatiGlobali-Fine", "Create-Fine", "Show-Inizio", "Show-dopo Controlla Accesso",
      "Show-dopo Controlla Dati", "Show-Fine", "Activate-Inizio", "Activate-Fine", "Close-Inizio", "Close-Fine"};
  EXPECT_EQ(Traccia(), atteso);
  // The close of a first run: the marker, the settings files, the access log's last line.
  EXPECT_EQ(qortest::ReadFileBytes(dir + "D_Install.txt").substr(0, 2), "T:");
  for (const char* file : {"qoultima.dat", "qoSys.dat", "Archivi/qouMulti.dat", "Form1.pos"})
    EXPECT_TRUE(FileExists(dir + file)) << file;
  const std::string log = qortest::ReadFileBytes(dir + "Archivi/QorLog.dat");
  std::string data;
  LeggiDataProgramma(data);
  // "QOR8-" is the product's short name followed by its version, the same "QOR" and "8" that the
  // branding test expects for qorvane.
  EXPECT_NE(log.find("Fine:  " + LeggiNomeUtenteLog() + " QOR8-" + data), std::string::npos) << log;
  // The first start skipped the integrity check and says so for the next one.
  EXPECT_TRUE(UltPgm.IntegritaAvviata);
  // A first start backs up into folder 1.
  EXPECT_TRUE(FileExists(dir + "Salva1/0-Data.txt"));
  EXPECT_TRUE(FileExists(dir + "Salva1/CLIENTI.A1K"));
  EXPECT_EQ(UltSalva.SalvaUltimo1, CompattaData(4, 5, 2026));
}

TEST_F(PgmTest, ASecondStartIsNoFirstRunAndRunsTheIntegrityCheck) {
  // Starts at -1, a value the hook is not expected to pass, so the 0 checked at the end proves
  // that the hook was called and with which mode.
  int controlli = -1;
  for (int avvio = 0; avvio < 2; ++avvio) {
    // Wipes the state held in memory, so the second pass can learn from the files in dir alone
    // that the program has run before. The folder, the resources and the hook are set again after
    // the wipe.
    AzzeraStatoProgramma();
    ImpostaCartellaProgramma(dir);
    Avvio.CartellaRisorse = kRisorse;
    ServiziAvvio.ControllaIntegritaArchivi = [&](int modo) { controlli = modo; };
    TForm1 f;
    f.FormCreate(&f);
    f.Show();
    // The first pass finds an empty folder and gets 2; the second finds what the first close wrote
    // and gets 1.
    EXPECT_EQ(Rete.StatoInstallazione, avvio == 0 ? 2 : 1);
    f.Close();
    RilasciaCopiaUnica();
  }
  EXPECT_EQ(controlli, 0);
}

// Older due-date registers take the current format at the first run of an installation only;
// later starts read them as they are.
TEST_F(PgmTest, DueDateRegistersAreConvertedAtTheFirstRunOnly) {
  const std::string registro = dir + "Archivi/GSCA0001.DAT";
  const std::string vecchio = "333\r\n5\r\n3\r\n2025\r\n10\r\nAffitto\r\nANNUALE\r\nP\r\n";
  ForceDirectories(dir + "Archivi");
  qortest::WriteFileBytes(dir + "Archivi/GSCACODS.DAT", "1\r\nClienti\r\n");
  for (int avvio = 0; avvio < 2; ++avvio) {
    SCOPED_TRACE(avvio);
    // The old register is put back before each pass, so the second start also meets the old format
    // and its leaving the file alone means something.
    qortest::WriteFileBytes(registro, vecchio);
    AzzeraStatoProgramma();
    ImpostaCartellaProgramma(dir);
    Avvio.CartellaRisorse = kRisorse;
    TForm1 f;
    f.FormCreate(&f);
    // The program's data are ready, the main window not yet shown: nothing converted.
    EXPECT_EQ(qortest::ReadFileBytes(registro), vecchio);
    // The conversion belongs to Show, not to FormCreate. On the first pass the register's first
    // line goes from 333 to 311; on the second the file stays identical byte for byte.
    f.Show();
    if (avvio == 0)
      EXPECT_EQ(qortest::ReadLines(registro)[0], "311");
    else
      EXPECT_EQ(qortest::ReadFileBytes(registro), vecchio);
    f.Close();
    RilasciaCopiaUnica();
  }
}

TEST_F(PgmTest, ASecondCopyOfTheProgramFolderEndsTouchingOnlyTheTrace) {
  // Stands in for the copy already running: it holds the lock on the path the program itself will
  // try, so FormCreate fails to take it and sets UscitaRete.
  TSingleInstance prima;
  ASSERT_TRUE(prima.Acquire(PercorsoCopiaUnica()));
  ASSERT_TRUE(prima.Held());
  {
    TForm1 f;
    f.FormCreate(&f);
    EXPECT_TRUE(Rete.UscitaRete);
    f.Show();
    EXPECT_FALSE(f.Visible);
  }
  auto messaggi = ModalDriver::ShownOf("TFormDomand");
  ASSERT_EQ(messaggi.size(), 1u);
  EXPECT_EQ(messaggi[0].Text, "Esiste già una copia in esecuzione");
  // No "Create-Fine", "Show-Fine" or "Close-Fine": creation stops at the guard, Show goes straight
  // to the close, and the close returns before its saving steps.
  EXPECT_EQ(Traccia(), (std::vector<std::string>{"Create-Inizio", "Show-Inizio", "Close-Inizio"}));
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(dir)) files.push_back(e.path().filename().string());
  // A directory iterator gives its entries in no fixed order, so they are sorted before the
  // comparison.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"D_Avvio.txt", "qorvane.lck"}));
  // Another program folder is another guard.
  TSingleInstance altra;
  const std::string altrove = qortest::NewTempDir("altro");
  // Taken while prima still holds its own lock, which shows that the guard depends on the path and
  // not on the program.
  EXPECT_TRUE(altra.Acquire(altrove + "qorvane.lck"));
}

TEST_F(PgmTest, TheBrandingFollowsTheProgramFilesName) {
  struct Caso {
    const char* file;
    const char* sigla;
    const char* versione;
    const char* titolo;
    // A TColor holds blue, green and red from the high byte down: 0xF0FBFF is red FF, green FB,
    // blue F0.
    TColor sfondo;
  } casi[] = {{"/opt/qor/qorvane", "QOR", "8", "Qorvane", 0xF1EBEB},
              {"/opt/x/tarvolia", "TARVO", "5", "Tarvolia", 0xF0FBFF},
              {"/opt/x/MioTarVo.bin", "TARVO", "5", "Tarvolia", 0xF0FBFF}};
  // "tarvolia" and "MioTarVo.bin" both give Tarvolia: the name has to contain "tarvo", whatever
  // its case and whatever surrounds it. The colours are reset before each case so that none
  // carries over from the previous one.
  for (const Caso& c : casi) {
    AzzeraColoriFinestre();
    ImpostaMarchio(c.file);
    EXPECT_EQ(Prodotto.SiglaProdotto, c.sigla) << c.file;
    EXPECT_EQ(Prodotto.VersioneProdotto, c.versione);
    EXPECT_EQ(Prodotto.TitoloProdotto, c.titolo);
    EXPECT_EQ(ColoriFinestre.ColoreSfondo, c.sfondo);
  }
  // These checks see the state left by the last case, a Tarvolia name.
  EXPECT_FALSE(Prodotto.ProdottoPrincipale);
  EXPECT_EQ(ColoriFinestre.ColoreElenchi, clInfoBk);
  EXPECT_EQ(ColoriFinestre.ColoreEvidenzia2, 0xD1E3FCu);
}

// A moved data folder: "No" twice and a cancelled working-folder window end the program without
// writing any settings file, and say so: the folder, that its archives are not there, and what to
// do at the next start.
TEST_F(PgmTest, AMissingClientsArchiveAsksAndGivingUpWritesNoSettings) {
  Cartelle.CartellaServer = "altrove";
  ASSERT_TRUE(SalvaCartelleLavoro());
  const std::string cartelle = qortest::ReadFileBytes(dir + "3Dir_Sys.dat");
  int finestre = 0;
  // The hook counts the call and leaves CartellaServer as it was, which to the caller is a
  // cancelled window.
  ServiziAvvio.ApriCartellaLavoro = [&](const std::string&) { ++finestre; };
  // The first No refuses to change the path, the second refuses the default folder. The error that
  // follows is a plain message and takes no answer from this list.
  Rispondi({false, false});
  {
    TForm1 f;
    f.FormCreate(&f);
    EXPECT_TRUE(Rete.UscitaRete);
    f.Show();
  }
  auto domande = ModalDriver::ShownOf("TFormDomand");
  ASSERT_EQ(domande.size(), 3u);
  EXPECT_EQ(domande[0].Text, "Percorso \"altrove\" non trovato. Vuoi modificare il percorso");
  EXPECT_EQ(domande[1].Text, "Percorso di Default \".Archivi\"");
  EXPECT_EQ(domande[2].Caption, "Errore");
  EXPECT_EQ(domande[2].Text, "Errore: La cartella dei dati \"" + dir +
                                 "altrove\" non contiene gli archivi del programma: il programma termina. Al "
                                 "prossimo avvio collegare l'unità o la condivisione di rete che contiene i dati, "
                                 "oppure scegliere un'altra cartella, oppure scegliere la cartella predefinita e "
                                 "ripristinarvi una copia dei dati (Utilità, \"Importa e Ripristina Archivi\").");
  EXPECT_EQ(finestre, 1);
  for (const char* file : {"qoultima.dat", "qoSys.dat", "Archivi/qouMulti.dat", "D_Install.txt", "Form1.pos"})
    EXPECT_FALSE(FileExists(dir + file)) << file;
  // The working-folders file existed before the start, so it is compared byte for byte instead of
  // being checked for absence.
  EXPECT_EQ(qortest::ReadFileBytes(dir + "3Dir_Sys.dat"), cartelle);
  EXPECT_EQ(Traccia().back(), "Close-Inizio");
}

TEST_F(PgmTest, TheDefaultFolderAnswerStartsOnTheShippedArchives) {
  Cartelle.CartellaServer = "altrove";
  ASSERT_TRUE(SalvaCartelleLavoro());
  // No to changing the path, Yes to the default folder.
  Rispondi({false, true});
  IniziaDatiProgr();
  EXPECT_FALSE(Rete.UscitaRete);
  EXPECT_EQ(Cartelle.CartellaServer, ".Archivi");
  // The digital documents folder moves together with the data folder. The leading dot stands for
  // the program folder, and the stored form uses a backslash whatever the system's own separator.
  EXPECT_EQ(Cartelle.CartellaDocDigitali, ".Archivi\\DocPdf");
  EXPECT_FALSE(DirectoryExists(dir + "altrove"));
}

// Random bytes in the working-folders file make no folder of control characters: the name is no
// path, so the data folder counts as missing and the user is asked.
TEST_F(PgmTest, ADamagedWorkingFoldersFileIsTreatedAsAMissingFolder) {
  // The 14 counts the bytes of the literal. The text after \x05 must not begin with a hexadecimal
  // digit, or the escape would swallow it.
  qortest::WriteFileBytes(dir + "3Dir_Sys.dat", std::string("\x01\x9f\x05garb\x02\r\n\x07\x08\r\n", 14));
  Rispondi({false, true});
  IniziaDatiProgr();
  EXPECT_FALSE(Rete.UscitaRete);
  EXPECT_EQ(Cartelle.CartellaServer, ".Archivi");
  auto domande = ModalDriver::ShownOf("TFormDomand");
  ASSERT_GE(domande.size(), 1u);
  EXPECT_EQ(domande[0].Text.substr(0, 10), "Percorso \"");
  // The characters are read as unsigned so that bytes from 128 up, such as those of accented
  // names, do not turn negative and fail the comparison with 32.
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
    for (unsigned char c : e.path().filename().string()) EXPECT_GE(c, 32) << e.path();
}

TEST_F(PgmTest, WorkstationOneEndsWhenTheLockRecordCannotBeMade) {
  qortest::WriteFileBytes(dir + "qoRete.dat", "1\r\n2\r\n");
  // The lock file's place is taken by a folder: every attempt fails.
  ForceDirectories(dir + "Archivi/InfoMu.dat");
  IniziaDatiProgr();
  EXPECT_TRUE(Rete.UscitaRete);
  auto errori = ModalDriver::ShownOf("TFormDomand");
  int aperture = 0;
  // Adds 1 for each message about opening a file and 0 for others, so further messages do not
  // disturb the count of three attempts.
  for (const auto& r : errori) aperture += r.Text.find("Apertura file ") != std::string::npos;
  EXPECT_EQ(aperture, 3);
  EXPECT_EQ(ArchClienti->PE, nullptr);  // nothing loaded
}

TEST_F(PgmTest, TheTimedBackupRunsOnceAfterItsHourWhenArmedBeforeIt) {
  ParametriSys.SalvaOraOk = true;
  ParametriSys.SalvaAvvioOk = false;
  struct Caso {
    int ora, minuti;
    bool armato;
  } casi[] = {{13, 0, true}, {13, 30, true}, {13, 31, false}};
  // The limit is 13:30 inclusive: a start at 13:30 still arms the timer, one at 13:31 does not.
  for (const Caso& c : casi) {
    SetClock(EncodeDate(2026, 5, 4) + EncodeTime(c.ora, c.minuti, 0, 0));
    TForm1 f;
    f.ArmaSalvataggioOrario(true);
    EXPECT_EQ(f.TimerSalvataggioArmato, c.armato) << c.ora << ":" << c.minuti;
    EXPECT_EQ(f.Timer1.Enabled, c.armato);
  }
  // Started 13:00: the ticks before 13:30 do nothing, the first from 13:30 backs up, once.
  SetClock(EncodeDate(2026, 5, 4) + EncodeTime(13, 0, 0, 0));
  ForceDirectories(dir + "Archivi");
  qortest::WriteFileBytes(dir + "Archivi/Clienti.A1R", "");
  UltSalva.SalvaUltimo1 = 0;
  TForm1 f;
  f.ArmaSalvataggioOrario(true);
  // A tick comes before each five-minute step, so passo n ticks at 13:00 plus 5n minutes. Passo 5
  // is 13:25, still without a backup; passo 6 is 13:30 and makes it; the remaining ticks run to
  // 13:55.
  for (int passo = 0; passo < 12; ++passo) {
    f.Timer1.Tick();
    if (passo == 5) {
      EXPECT_FALSE(FileExists(dir + "Salva1/0-Data.txt"));
    }
    // Times are in days, and a day has 1440 minutes.
    AdvanceClock(5.0 / 1440);
  }
  EXPECT_TRUE(FileExists(dir + "Salva1/0-Data.txt"));
  EXPECT_FALSE(f.Timer1.Enabled);
  EXPECT_EQ(UltSalva.SalvaUltimo1, CompattaData(4, 5, 2026));
  // "&Dati Sistema" arms on SalvaAdOra alone, past the hour too.
  RiarmaSalvataggioOrario();
  // Twelve steps of five minutes have brought the clock to 14:00, so ArmaSalvataggioOrario's 13:30
  // limit would refuse here, while the re-arming does not look at the hour.
  EXPECT_TRUE(f.TimerSalvataggioArmato);
  ParametriSys.SalvaOraOk = false;
  RiarmaSalvataggioOrario();
  EXPECT_FALSE(f.TimerSalvataggioArmato);
}

TEST_F(PgmTest, TheFirstPageFollowsTheSettingOrTheLastClose) {
  TForm1 f;
  struct Caso {
    int menu, pagina, barra;
    TTabSheet* attesa;
    int barraAttesa;
  } casi[] = {{0, 6, 3, &f.TabSheet6, 3}, {5, 2, 0, &f.TabSheet5, 4}, {0, 9, 20, &f.TabSheet1, 1},
              {0, 4, -1, &f.TabSheet4, 1}};
  // A menu setting other than 0 wins over the last close: 5 opens TabSheet5 with bar page 4,
  // although page 2 and bar 0 were saved. With 0 the saved values count, and each falls back
  // separately: page 9 becomes TabSheet1, while bars 20 and -1 become 1 even when the saved page,
  // 4, is valid.
  for (const Caso& c : casi) {
    ParametriSys.MenuIconeIniziale = c.menu;
    UltPgm.PaginaAttiva = c.pagina;
    UltPgm.PaginaBarraAttiva = c.barra;
    f.ScegliPaginaIniziale();
    EXPECT_EQ(f.PageControl1.ActivePage, c.attesa) << c.menu << " " << c.pagina;
    EXPECT_EQ(f.PaginaBarraMostrata, c.barraAttesa);
    EXPECT_EQ(f.JvOutlookBar1.ActivePageIndex, c.barraAttesa);
  }
}

// The marker file asks for a one-time step. The first start has no hook to open the window, so the
// marker must survive; the second has one, opens it once and deletes the marker.
TEST_F(PgmTest, AOneTimeStepWhoseWindowIsMissingKeepsItsMarker) {
  qortest::WriteFileBytes(dir + "DatiUtente.txt", "x");
  {
    TForm1 f;
    f.FormCreate(&f);
    f.Show();
    f.Close();
  }
  EXPECT_TRUE(FileExists(dir + "DatiUtente.txt"));
  int aperture = 0;
  // The comparison is evaluated before the addition, so a call with arguments other than 1 and 0
  // adds nothing.
  ServiziAvvio.ApriDatiAttivita = [&](int a, int b) { aperture += a == 1 && b == 0; };
  RilasciaCopiaUnica();
  {
    TForm1 f;
    f.FormCreate(&f);
    f.Show();
    f.Close();
  }
  EXPECT_EQ(aperture, 1);
  EXPECT_FALSE(FileExists(dir + "DatiUtente.txt"));
}

TEST_F(PgmTest, TheStockValuationOf2013RunsOnceWithoutTheSearch) {
  SetClock(EncodeDate(2013, 2, 1) + EncodeTime(9, 0, 0, 0));
  qortest::WriteFileBytes(dir + "D_Install.txt", "T:01/01/2013\r\n");  // not a first run
  int valutazioni = 0;
  // Starts true, so the false checked later can come only from the hook, which reads the setting
  // while the valuation runs. The setting must be true again afterwards.
  bool ricerca = true;
  ServiziAvvio.ApriInventarioMagazzino = [&](int a, int b, int c, int d) {
    EXPECT_EQ((std::vector<int>{a, b, c, d}), (std::vector<int>{1, 0, 1, 0}));
    ricerca = ParametriSys.RicercaArticoliMagOk;
    ++valutazioni;
    return true;
  };
  TForm1 f;
  f.FormCreate(&f);
  // Set after FormCreate, which loads the program's data, and before Show, which runs the
  // valuation.
  ParametriSys.RicercaArticoliMagOk = true;
  ArchArticoli->NUM_EL_ARCH = 4;
  f.Show();
  f.Hide();
  // Showing the window a second time must not repeat the valuation.
  f.Show();
  EXPECT_EQ(valutazioni, 1);
  EXPECT_FALSE(ricerca);
  EXPECT_TRUE(ParametriSys.RicercaArticoliMagOk);
  f.Close();
}

// ---------------------------------------------------------------------------------------------
// The periodic backup

TEST_F(PgmTest, TheMostOverdueFolderIsChosenTiesToTheHigher) {
  // The key is not a count of days: between months it jumps further than the calendar. From 30 May
  // to 1 June two days pass but the key grows by 6, so an interval of 3 is already exceeded.
  const int oggi = CompattaData(4, 5, 2026);
  // The choice reads today's date from DataOggi, which is filled by hand because no start-up runs
  // in this test.
  DataOggi.GiornoOggi = 4;
  DataOggi.MeseOggi = 5;
  DataOggi.AnnoOggi = 2026;
  ParametriSys.SalvaOgniGiorni = 3;
  ParametriSys.Cartella3MensileVal1 = 15;
  ParametriSys.Cartella3MensileVal2 = 30;
  struct Caso {
    int d1, d2, d3, scelta;
  } casi[] = {{2, 5, -10, 2}, {4, 4, 4, 3}, {3, 3, -1, 2}, {0, -1, -1, 1}, {-1, -2, -3, 0}, {1, 0, 1, 3}};
  for (const Caso& c : casi) {
    // Each d is how far a folder is past its interval of 3, 15 or 30. For {2, 5, -10} the last
    // dates are today minus 5, 20 and 20, so folder 2 is the most overdue. An overdue of 0 already
    // counts as due, negative values do not, and 0 is returned when no folder is due.
    UltSalva.SalvaUltimo1 = oggi - 3 - c.d1;
    UltSalva.SalvaUltimo2 = oggi - 15 - c.d2;
    UltSalva.SalvaUltimo3 = oggi - 30 - c.d3;
    EXPECT_EQ(ScegliCartellaSalvataggio(), c.scelta) << c.d1 << " " << c.d2 << " " << c.d3;
  }
  // A folder switched off or without a path never takes part.
  UltSalva.SalvaUltimo1 = UltSalva.SalvaUltimo2 = UltSalva.SalvaUltimo3 = 0;
  ParametriSys.SalvaCartella3Ok = false;
  Cartelle.CartellaSalva2 = "";
  EXPECT_EQ(ScegliCartellaSalvataggio(), 1);
  // From the 30th to the 1st of the next month the key moves by 6.
  EXPECT_EQ(CompattaData(1, 6, 2026) - CompattaData(30, 5, 2026), 6);
}

TEST_F(PgmTest, OnlyDataFilesAreCopiedAndAnUnchangedCopyIsNotRedone) {
  // Case does not matter, and names with no extension are excluded too. So are the long forms html
  // and jpeg, although jpg is copied.
  for (const char* nome : {"a.EXE", "b.dll", "c.hlp", "d.RTF", "e.inf", "f.db", "g.cap", "noext", "h.x", "i.html", "j.jpeg"})
    EXPECT_TRUE(EstensioneEsclusa(nome)) << nome;
  for (const char* nome : {"Clienti.A1R", "qoSys.dat", "x.tab", "l.Pdp", "f1.jpg", "PnotaMag.03"})
    EXPECT_FALSE(EstensioneEsclusa(nome)) << nome;
  const std::string src = dir + "src/", dst = dir + "dst/";
  ForceDirectories(src);
  qortest::WriteFileBytes(src + "Clienti.A1R", "dati");
  qortest::WriteFileBytes(src + "Setup.exe", "no");
  ASSERT_TRUE(CopiaCartella(src, dst, "", false));
  EXPECT_TRUE(FileExists(dst + "Clienti.A1R"));
  EXPECT_FALSE(FileExists(dst + "Setup.exe"));
  // 28 is the length of the fixed heading; what follows it is not compared.
  EXPECT_EQ(qortest::ReadFileBytes(dst + "0-Data.txt").substr(0, 28), " >>> Ultimo salvataggio >>> ");
  TDateTime t1 = 0, t2 = 0;
  ASSERT_TRUE(FileAge(src + "Clienti.A1R", t1));
  ASSERT_TRUE(FileAge(dst + "Clienti.A1R", t2));
  // One second, expressed in days.
  EXPECT_NEAR(t1, t2, 1.0 / 86400);  // the copy keeps the last-write time
  // The same bytes, time and size: not copied again.
  ParametriSys.OttimizzaSalvataggioOk = true;
  EXPECT_FALSE(CopiaFileAggiornato(dst, src + "Clienti.A1R", t1));
  // Other bytes of the same size under the same time (a change within the medium's step): copied.
  qortest::WriteFileBytes(dst + "Clienti.A1R", "copi");
  // "copi" has the same length as "dati", and this call gives it the same time, so a comparison of
  // size and time alone would skip the file. The contents have to be read.
  FileSetDate(dst + "Clienti.A1R", t1);
  EXPECT_TRUE(CopiaFileAggiornato(dst, src + "Clienti.A1R", t1));
  EXPECT_EQ(qortest::ReadFileBytes(dst + "Clienti.A1R"), "dati");
  qortest::WriteFileBytes(dst + "Clienti.A1R", "copi");
  // This time the copy keeps the time of its own writing, and the source must still replace it.
  CopiaCartellaCompleta(src, dst, "", false);
  EXPECT_EQ(qortest::ReadFileBytes(dst + "Clienti.A1R"), "dati");
}

TEST_F(PgmTest, ThePeriodicBackupKeepsCollidingFilesApartAndNamesItsMonthlyFolder) {
  DataOggi.GiornoOggi = 4;
  DataOggi.MeseOggi = 5;
  DataOggi.AnnoOggi = 2026;
  ForceDirectories(dir + "Archivi/DocPdf");
  qortest::WriteFileBytes(dir + "Archivi/Note.txt", "dati");
  qortest::WriteFileBytes(dir + "Archivi/DocPdf/Note.txt", "digitale");
  qortest::WriteFileBytes(dir + "Archivi/DocPdf/FT1.pdf", "pdf");
  qortest::WriteFileBytes(dir + "qoSys.dat", "sys");
  // Folders 1 and 2 carry today's date and are not due, which leaves folder 3 as the one to be
  // chosen.
  UltSalva.SalvaUltimo1 = UltSalva.SalvaUltimo2 = CompattaData(4, 5, 2026);
  UltSalva.SalvaUltimo3 = 0;
  EseguiSalvataggioPeriodico();
  // Folder 3 gets the short month name appended, so backups of different months go to different
  // folders.
  const std::string t = dir + "Salva3-" + NomeMeseBreve(5) + "/";
  EXPECT_EQ(qortest::ReadFileBytes(t + "Note.txt"), "dati");
  // Documents normally land beside the data files, as FT1.pdf does. This one shares its name with
  // a data file, so it goes into a DocPdf subfolder and neither overwrites the other.
  EXPECT_EQ(qortest::ReadFileBytes(t + "DocPdf/Note.txt"), "digitale");
  EXPECT_EQ(qortest::ReadFileBytes(t + "FT1.pdf"), "pdf");
  EXPECT_EQ(qortest::ReadFileBytes(t + "qoSys.dat"), "sys");
  EXPECT_EQ(UltSalva.SalvaUltimo3, CompattaData(4, 5, 2026));
}

TEST_F(PgmTest, ABackupFolderThatCannotBeMadeIsReportedAndKeepsItsDate) {
  DataOggi.GiornoOggi = 4;
  DataOggi.MeseOggi = 5;
  DataOggi.AnnoOggi = 2026;
  ForceDirectories(dir + "Archivi");
  qortest::WriteFileBytes(dir + "Archivi/Clienti.A1R", "x");
  qortest::WriteFileBytes(dir + "bloccata", "un file");
  // "bloccata" is a plain file, so no folder can be made beneath it. In the message the leading
  // dot has become the program folder and the backslash a slash.
  Cartelle.CartellaSalva1 = ".bloccata\\sotto";
  UltSalva.SalvaUltimo1 = 0;
  UltSalva.SalvaUltimo2 = UltSalva.SalvaUltimo3 = CompattaData(4, 5, 2026);
  EseguiSalvataggioPeriodico();
  // The date stays at 0, so the folder remains due and the next periodic backup tries it again.
  EXPECT_EQ(UltSalva.SalvaUltimo1, 0);
  auto errori = ModalDriver::ShownOf("TFormDomand");
  ASSERT_EQ(errori.size(), 1u);
  EXPECT_NE(errori[0].Text.find("Impossibile creare la cartella di salvataggio \"" + dir + "bloccata/sotto/\""),
            std::string::npos)
      << errori[0].Text;
}

TEST_F(PgmTest, AReadOnlyProgramFolderIsToldOnceAtStart) {
  // Permission bits do not stop root from writing, so the folder would not be read-only for it.
  if (geteuid() == 0) GTEST_SKIP() << "root writes everywhere";
  // A first start while the folder is still writable; the descriptors it opened are released
  // before the write permission is removed.
  IniziaDatiProgr();
  LiberaDescrittoriArchivi();
  std::filesystem::permissions(dir, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
  // Discards the messages of that first start, so the count below covers FormCreate alone.
  ModalDriver::Reset();
  {
    TForm1 f;
    f.FormCreate(&f);
  }
  // Write permission comes back before the checks, because a failing ASSERT leaves the test at
  // once and the clean-up would then meet a read-only folder.
  std::filesystem::permissions(dir, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
  auto avvisi = ModalDriver::ShownOf("TFormDomand");
  ASSERT_EQ(avvisi.size(), 1u);
  EXPECT_NE(avvisi[0].Text.find("non è scrivibile (permesso negato)"), std::string::npos) << avvisi[0].Text;
}

TEST(ProgramFolderErrors, AFolderThatCannotBeMadeSaysWhichAndWhy) {
  const std::string base = qortest::NewTempDir("ro");
  qortest::WriteFileBytes(base + "file", "x");
  std::string errore;
  // The parent is a plain file, so the system refuses the subfolder. The message quotes the path
  // with a closing slash even though it was passed without one.
  EXPECT_FALSE(CreaCartellaMotivata(base + "file/sotto", errore));
  EXPECT_NE(errore.find("Impossibile creare la cartella del programma \"" + base + "file/sotto/\": "),
            std::string::npos)
      << errore;
  EXPECT_NE(errore.find("non è una cartella"), std::string::npos) << errore;
  // The same wording that the read-only folder test looks for inside the start-up message.
  EXPECT_EQ(MotivoErroreSistema(EACCES), "permesso negato");
  EXPECT_EQ(MotivoErroreSistema(EROFS), "disco o cartella di sola lettura");
}

// A station started the ordinary way counts as connected from its start, before it shows any page
// of its own: another station's warning before a restore or an archive sort names it.
TEST_F(PgmTest, AStationStartedTheOrdinaryWayCountsAsConnected) {
  qortest::WriteFileBytes(dir + "qoRete.dat", "1\r\n2\r\n");
  TForm1 f;
  f.FormCreate(&f);
  f.Show();
  ASSERT_TRUE(Rete.MultiUtenteOk);
  EXPECT_EQ(f.PageControl1.ActivePage, &f.TabSheet2);  // "Vendite": no page that checks the session
  // Taking the slot is part of the ordinary start: it must be filled although the page shown does
  // not check the session.
  EXPECT_NE(qortest::LeggiSlotInfoMu(dir + "Archivi/InfoMu.dat", 1), 0) << "station 1's session";
  // The lambda plays station 2 against the lock file left by station 1. It reports through its
  // return value, 0 when the single warning counts one connected user and 1 otherwise, and the
  // check is made outside it.
  const int esito = qortest::EsitoInFiglio([] {
    ModalDriver::Reset();
    Rete.NumPostazione = 2;
    Rete.PrimaPostazioneOk = false;
    AvvisaUtentiCollegati();
    const std::vector<std::string> d = qortest::Domande();
    return d.size() == 1 && d[0] ==
                                "Attenzione! Per questioni di integrità dei dati fare uscire dal programma gli altri "
                                "Utenti (utenti collegati 1)"
               ? 0
               : 1;
  });
  EXPECT_EQ(esito, 0);
  // The close comes after the check, so station 1 is still running while station 2 counts the
  // connected users.
  f.Close();
}

}  // namespace Qor_Pgm_test
