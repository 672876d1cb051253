// Stations as real processes on a data folder where somebody planted, in the place of the files
// the stations share, a symbolic link (to a file outside, or to nothing) or a FIFO. No start hangs,
// nothing outside the data folder is written or made, and the user is told which file is wrong; a
// data folder that is itself a link works as any other.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "archive/qoArcStr.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoRegistraz.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "shell/qoinizia.h"
#include "support/Finestre.h"
#include "support/Postazioni.h"
#include "support/Processi.h"
#include "support/SlotInfoMu.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace qoiniziacondivisa_test {

class CondivisaTest : public qortest::QorTest {
 protected:
  std::string dati, fuori, esito;
  void SetUp() override {
    QorTest::SetUp();
    Avvio.CartellaRisorse = std::string(QOR_TEST_DATA_DIR) + "/../../resources/";
    std::string errore;
    // The program folder with its shipped data folder, as a first start leaves them.
    ASSERT_TRUE(PreparaCartellaProgramma(dir, Avvio.CartellaRisorse, errore)) << errore;
    dati = dir + "Archivi/";
    fuori = qortest::NewTempDir("fuori");
    esito = qortest::NewTempDir("esito");
    qortest::WriteFileBytes(fuori + "bashrc", "originale");
    // Network use with two stations; this program folder is station 1's.
    qortest::WriteFileBytes(dir + "qoRete.dat", "1\r\n2\r\n");
  }
  void TearDown() override {
    LiberaDescrittoriArchivi();
    AzzeraStatoGlobale();
    QorTest::TearDown();
  }
  std::string Fuori() const {
    std::string s;
    for (const TFileInfo& f : ListFolder(fuori, "*", lfAll)) s += f.Name + "=" + qortest::ReadFileBytes(fuori + f.Name) + ";";
    return s;
  }
  // corpo in a child station, bounded: its exit code (-1 when it hung and was killed) and what it
  // showed the user.
  int Stazione(const std::function<int()>& corpo, std::string& detto) {
    unlink((esito + "detto").c_str());
    const pid_t figlio = qortest::AvviaFiglio([&] {
      ModalDriver::Reset();
      const int r = corpo();
      std::string s;
      for (const std::string& d : qortest::Domande()) s += d + "\n";
      qortest::WriteFileBytes(esito + "detto", s);
      return r;
    });
    const int r = qortest::EsitiEntro({figlio}, 60000)[0];
    detto = FileExists(esito + "detto") ? qortest::ReadFileBytes(esito + "detto") : "";
    return r;
  }
  // Station 1's start of the program's data: 0 when the program goes on, 1 when it stops.
  static int Avvia() {
    IniziaDatiProgr();
    return Rete.UscitaRete ? 1 : 0;
  }
};

TEST_F(CondivisaTest, AStartNeverHangsNorWritesOutsideTheDataFolderAndNamesThePlantedFile) {
  struct Caso {
    const char* nome;
    std::function<void()> pianta;
    int esito;           // of the start: 0 goes on, 1 stops
    const char* nomina;  // the file the user is told of ("" when the start simply replaces it)
  } casi[] = {
      {"InfoMu.dat collegamento a un file fuori",
       [&] { ASSERT_EQ(symlink((fuori + "bashrc").c_str(), (dati + "InfoMu.dat").c_str()), 0); }, 1, "InfoMu.dat"},
      {"InfoMu.dat collegamento che non porta a nulla",
       [&] { ASSERT_EQ(symlink((fuori + "nuovo").c_str(), (dati + "InfoMu.dat").c_str()), 0); }, 1, "InfoMu.dat"},
      {"InfoMu.dat FIFO", [&] { ASSERT_EQ(mkfifo((dati + "InfoMu.dat").c_str(), 0666), 0); }, 1, "InfoMu.dat"},
      // Station 1 writes the list anew at its start: a new file takes the planted one's place.
      {"MultiNf.Dat collegamento a un file fuori",
       [&] { ASSERT_EQ(symlink((fuori + "bashrc").c_str(), (dati + "MultiNf.Dat").c_str()), 0); }, 0, ""},
      {"MultiNf.Dat FIFO", [&] { ASSERT_EQ(mkfifo((dati + "MultiNf.Dat").c_str(), 0666), 0); }, 0, ""},
      {"CLIENTI.A1K FIFO",
       [&] {
         ASSERT_EQ(unlink((dati + "CLIENTI.A1K").c_str()), 0);
         ASSERT_EQ(mkfifo((dati + "CLIENTI.A1K").c_str(), 0666), 0);
       },
       -2, "CLIENTI.A1K"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    TearDown();
    SetUp();
    c.pianta();
    if (HasFatalFailure()) return;
    std::string detto;
    const int r = Stazione(&CondivisaTest::Avvia, detto);
    EXPECT_NE(r, -1) << "la partenza non è terminata";
    if (c.esito >= 0) {
      EXPECT_EQ(r, c.esito) << detto;
    }
    EXPECT_EQ(Fuori(), "bashrc=originale;");
    if (*c.nomina) {
      EXPECT_NE(detto.find(std::string(c.nomina) + "\" della cartella dei dati"), std::string::npos) << detto;
    } else {
      struct stat st{};
      ASSERT_EQ(lstat((dati + "MultiNf.Dat").c_str(), &st), 0);
      EXPECT_TRUE(S_ISREG(st.st_mode));
      EXPECT_EQ(qortest::ReadFileBytes(dati + "MultiNf.Dat"), "INIZIO\r\n");
    }
  }
}

TEST_F(CondivisaTest, ADataFolderThatIsItselfALinkWorksAsAnyOther) {
  const std::string reale = qortest::NewTempDir("reale") + "Archivi";
  ASSERT_EQ(rename((dir + "Archivi").c_str(), reale.c_str()), 0);
  ASSERT_EQ(symlink(reale.c_str(), (dir + "Archivi").c_str()), 0);
  std::string detto;
  ASSERT_EQ(Stazione(&CondivisaTest::Avvia, detto), 0) << detto;
  EXPECT_EQ(qortest::ReadFileBytes(reale + "/InfoMu.dat").size(), 411u * 4);
  EXPECT_EQ(qortest::ReadFileBytes(reale + "/MultiNf.Dat"), "INIZIO\r\n");
  EXPECT_EQ(detto.find("della cartella dei dati"), std::string::npos) << detto;
}

// The named-lock list and its previous copy between two stations: a planted link never takes the
// list's lines outside, and a FIFO in the list's place never holds up the next start's undo of a
// dead station's posting, which reads the list to hand its locks back.
TEST_F(CondivisaTest, NamedLocksNeverReachOutsideNorWaitOnAFifo) {
  std::string detto;
  ASSERT_EQ(Stazione(&CondivisaTest::Avvia, detto), 0) << detto;
  const auto stazione2 = [] {
    Rete.MultiUtenteOk = true;
    Rete.NumeroPostazioni = 2;
    Rete.NumPostazione = 2;
    Rete.PrimaPostazioneOk = false;
    Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaPrimaNota = ".Archivi";
  };
  // "MultiNf.Sav" as a link: a release copies the list onto the link's place, not its target.
  ASSERT_EQ(symlink((fuori + "bashrc").c_str(), (dati + "MultiNf.Sav").c_str()), 0);
  ASSERT_EQ(Stazione(
                [&] {
                  stazione2();
                  if (!BloccaFileArchivio("RecArc1_5", "Clienti")) return 1;
                  SbloccaFileArchivio("RecArc1_5");
                  return 0;
                },
                detto),
            0)
      << detto;
  EXPECT_EQ(Fuori(), "bashrc=originale;");
  struct stat st{};
  ASSERT_EQ(lstat((dati + "MultiNf.Sav").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));

  // Station 2 dies inside a posting holding a named lock; the list then becomes a FIFO.
  const std::string conti = FileExists(dati + "Conti.Dat") ? qortest::ReadFileBytes(dati + "Conti.Dat") : "<nessuno>";
  ASSERT_EQ(qortest::EsitoInFiglio([&] {
              stazione2();
              if (!BloccaFileArchivio("RecArc1_7", "Clienti")) return 1;
              TRegistrazione reg("scheda del mese");
              if (!reg.Attiva() || !WriteWholeFile(dati + "Conti.Dat", "0123456789")) return 2;
              kill(getpid(), SIGKILL);
              return 3;
            }),
            128 + SIGKILL);
  ASSERT_EQ(unlink((dati + "MultiNf.Dat").c_str()), 0);
  ASSERT_EQ(mkfifo((dati + "MultiNf.Dat").c_str(), 0666), 0);
  const int r = Stazione(
      [&] {
        stazione2();
        qortest::Rispondi(false, -1);  // "Rete non disponibile, riprovare": No
        RecuperaRegistrazioniInterrotte();
        return 0;
      },
      detto);
  EXPECT_EQ(r, 0) << "l'annullamento non è terminato: " << detto;
  EXPECT_NE(detto.find("MultiNf.Dat\" della cartella dei dati"), std::string::npos) << detto;
  EXPECT_EQ(Fuori(), "bashrc=originale;");
  EXPECT_EQ(FileExists(dati + "Conti.Dat") ? qortest::ReadFileBytes(dati + "Conti.Dat") : "<nessuno>", conti)
      << "la registrazione interrotta è annullata";
}

// Station 1 starts again (a power cut of its computer) while station 2 has a client open in a
// window and station 3 is inside a posting holding the invoices: both keep what they hold, and a
// third station is still kept out; what a station that died held, and an earlier version's plain
// value, are freed by that start.
TEST_F(CondivisaTest, StationOnesStartLeavesTheLocksOfTheStationsStillWorking) {
  qortest::WriteFileBytes(dir + "qoRete.dat", "1\r\n3\r\n");
  std::string detto;
  ASSERT_EQ(Stazione(&CondivisaTest::Avvia, detto), 0) << detto;
  const auto stazione = [](int n) {
    Rete.MultiUtenteOk = true;
    Rete.NumeroPostazioni = 3;
    Rete.NumPostazione = n;
    Rete.PrimaPostazioneOk = false;
    Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaPrimaNota = ".Archivi";
    SetSleepHook([](int ms) { usleep(static_cast<useconds_t>(ms)); });  // the retry waits, shorter
  };
  constexpr int kFatture = 70, kDistinta = 57, kEstratti = 54;
  qortest::TTenuto finestra(
      2,
      [&] {
        stazione(2);
        return BloccaFileArchivio("RecArc1_7", "Anagrafica");
      },
      [] { SbloccaFileArchivio("RecArc1_7"); });
  ASSERT_TRUE(finestra.Preso());
  TRegistrazione* reg = nullptr;
  qortest::TTenuto registrazione(
      3,
      [&] {
        stazione(3);
        reg = new TRegistrazione("fattura");
        return reg->Attiva() && !BloccaArchivioFinoAFineRegistrazione(kFatture) &&
               WriteWholeFile(dati + "Conti.Dat", "fattura 7");
      },
      [&] {
        reg->Conferma();
        delete reg;
      });
  ASSERT_TRUE(registrazione.Preso());
  ASSERT_EQ(qortest::EsitoInFiglio([&] {
              stazione(2);
              return !BloccaArchivio(kDistinta, false) && BloccaFileArchivio("RecArc1_9", "Anagrafica") ? 0 : 1;
            }),
            0);  // a station that ends holding both, as a killed one
  qortest::ScriviSlotInfoMu(dati + "InfoMu.dat", kEstratti, 10000);  // an earlier version's station
  const int32_t fatture = qortest::LeggiSlotInfoMu(dati + "InfoMu.dat", kFatture);
  ASSERT_GT(fatture, 10000);

  ASSERT_EQ(Stazione(&CondivisaTest::Avvia, detto), 0) << detto;
  EXPECT_EQ(detto, "");
  EXPECT_EQ(qortest::LeggiSlotInfoMu(dati + "InfoMu.dat", kFatture), fatture);
  EXPECT_EQ(qortest::LeggiSlotInfoMu(dati + "InfoMu.dat", kDistinta), 0);
  EXPECT_EQ(qortest::LeggiSlotInfoMu(dati + "InfoMu.dat", kEstratti), 0);
  EXPECT_EQ(qortest::ReadLines(dati + "MultiNf.Dat"), (std::vector<std::string>{"INIZIO", "RECARC1_7"}));
  // A third station still finds both busy.
  ASSERT_EQ(Stazione(
                [&] {
                  stazione(3);
                  qortest::Rispondi(false, 2);
                  return !BloccaFileArchivio("RecArc1_7", "Anagrafica") && BloccaArchivio(kFatture, false) ? 0 : 1;
                },
                detto),
            0)
      << detto;
  // The posting and the window end whole.
  EXPECT_EQ(registrazione.Lascia(), 0);
  EXPECT_EQ(finestra.Lascia(), 0);
  EXPECT_EQ(qortest::ReadFileBytes(dati + "Conti.Dat"), "fattura 7");
  EXPECT_EQ(qortest::LeggiSlotInfoMu(dati + "InfoMu.dat", kFatture), 0);
  EXPECT_EQ(qortest::ReadLines(dati + "MultiNf.Dat"), std::vector<std::string>{"INIZIO"});
}

}  // namespace qoiniziacondivisa_test
