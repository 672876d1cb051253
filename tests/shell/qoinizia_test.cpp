#include <cstdlib>
#include <filesystem>

#include "common/qoDomandForm.h"

#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "platform/os/Clock.h"
#include "platform/ui/Forms.h"
#include "platform/os/QorFile.h"
#include "shell/qoinizia.h"
#include "support/TestEnv.h"

TEST(ProgramFolder, MadeOnFirstStartWithTheShippedFilesLaidInOnlyWhenMissing) {
  std::string risorse = qortest::NewTempDir("res");
  ForceDirectories(risorse + "Manuale");
  qortest::WriteFileBytes(risorse + "Manuale/IndiceHelp.txt", "indice");
  qortest::WriteFileBytes(risorse + "layout.Pdp", "spedito");
  std::string prog = qortest::NewTempDir("home") + "nuova/qorvane/";
  std::string errore;
  ASSERT_TRUE(PreparaCartellaProgramma(prog, risorse, errore)) << errore;
  EXPECT_TRUE(DirectoryExists(prog + "Archivi"));
  EXPECT_EQ(qortest::ReadFileBytes(prog + "Manuale/IndiceHelp.txt"), "indice");
  // A file the user changed is never overwritten by the shipped one.
  qortest::WriteFileBytes(prog + "layout.Pdp", "modificato");
  ASSERT_TRUE(PreparaCartellaProgramma(prog, risorse, errore));
  EXPECT_EQ(qortest::ReadFileBytes(prog + "layout.Pdp"), "modificato");
  // A folder that cannot be made is reported.
  qortest::WriteFileBytes(prog + "file", "x");
  EXPECT_FALSE(PreparaCartellaProgramma(prog + "file/sotto", risorse, errore));
  EXPECT_NE(errore.find("Impossibile creare la cartella del programma"), std::string::npos);
}

TEST(ProgramFolder, DefaultUnderTheUsersDataFolder) {
  std::string prima = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  std::string casa = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("XDG_DATA_HOME", "/srv/dati", 1);
  EXPECT_EQ(CartellaProgrammaPredefinita(), "/srv/dati/qorvane/");
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "/home/anna", 1);
  EXPECT_EQ(CartellaProgrammaPredefinita(), "/home/anna/.local/share/qorvane/");
  if (!prima.empty()) setenv("XDG_DATA_HOME", prima.c_str(), 1);
  if (!casa.empty()) setenv("HOME", casa.c_str(), 1);
}

class AvvioTest : public qortest::QorTest {
 protected:
  void TearDown() override {
    AzzeraStatoGlobale();
    QorTest::TearDown();
  }
};

TEST_F(AvvioTest, FirstStartReadsDefaultsWritesTheSettingsAndMakesTheDataFolder) {
  SetClock(EncodeDate(2026, 5, 4));
  CaricaImpostazioniAvvio();
  EXPECT_EQ(GiornoOggi, 4);
  EXPECT_EQ(MeseOggi, 5);
  EXPECT_EQ(AnnoOggi, 2026);
  EXPECT_EQ(StatoInstallazione, 2);
  EXPECT_FALSE(MultiUtenteOk);
  EXPECT_EQ(CartellaServer, ".Archivi");
  EXPECT_TRUE(DirectoryExists(dir + "Archivi"));
  EXPECT_TRUE(ModalDriver::Shown().empty());  // a first run warns about no missing file
  for (const char* f : {"qoultima.dat", "qoSys.dat", "Archivi/qouMulti.dat"}) EXPECT_TRUE(FileExists(dir + f)) << f;
  EXPECT_FALSE(FileExists(dir + "Archivi/InfoMu.dat"));  // single-user use touches no lock file
  SalvaImpostazioniChiusura();
  EXPECT_TRUE(FileExists(dir + "D_Install.txt"));
}

TEST_F(AvvioTest, NetworkInstallationAndWorkstationOneRecreatesTheLockFile) {
  struct Caso {
    const char* testo;
    bool rete;
    int postazioni;
  } casi[] = {{"1\r\n3\r\n", true, 3}, {"0\r\n5\r\n", false, 5}, {"1\r\n40\r\n", true, 10}, {"1\r\n", true, 1}};
  for (auto c : casi) {
    qortest::WriteFileBytes(dir + "qoRete.dat", c.testo);
    CaricaImpostazioniRete();
    EXPECT_EQ(MultiUtenteOk, c.rete) << c.testo;
    EXPECT_EQ(NumeroPostazioni, c.postazioni) << c.testo;
  }
  qortest::WriteFileBytes(dir + "qoRete.dat", "1\r\n2\r\n");
  CaricaImpostazioniAvvio();
  EXPECT_TRUE(MultiUtenteOk);
  EXPECT_TRUE(PrimaPostazioneOk);
  EXPECT_FALSE(UscitaRete);
  EXPECT_EQ(qortest::ReadFileBytes(PercorsoInfoMu()).size(), 411u * 4);
}

TEST_F(AvvioTest, ADamagedNetworkInstallationIsAskedAboutAndNoStopsTheProgram) {
  // A file that is there but says nothing usable: the station must not run without locks on a
  // shared folder unless the user says so.
  const std::string domanda =
      "Il file delle impostazioni di rete \"qoRete.dat\" è danneggiato o illeggibile: il programma lavorerà come "
      "postazione singola, senza i blocchi della rete. Continuare";
  auto rispondi = [](bool si) {
    ModalDriver::Script("TFormDomand", [si](TForm& f) {
      auto& d = dynamic_cast<TFormDomand&>(f);
      (si ? d.Button1_si : d.Button2_no).Click();
    });
  };
  const char* danneggiati[] = {"", "\r\n3\r\n", "rete\r\n3\r\n", "\x01\x02\x03\xff"};
  for (const char* testo : danneggiati) {
    SCOPED_TRACE(testo);
    qortest::WriteFileBytes(dir + "qoRete.dat", testo);
    ModalDriver::Reset();
    rispondi(true);
    EXPECT_TRUE(CaricaImpostazioniRete());
    EXPECT_FALSE(MultiUtenteOk);
    EXPECT_EQ(NumeroPostazioni, 1);
    ASSERT_EQ(ModalDriver::ShownOf("TFormDomand").size(), 1u);
    EXPECT_EQ(ModalDriver::ShownOf("TFormDomand")[0].Text, domanda);
  }
  // A folder in its place cannot be read: the same question.
  DeleteFile(dir + "qoRete.dat");
  ASSERT_TRUE(CreateDir(dir + "qoRete.dat"));
  ModalDriver::Reset();
  rispondi(true);
  EXPECT_TRUE(CaricaImpostazioniRete());
  EXPECT_EQ(ModalDriver::ShownOf("TFormDomand").size(), 1u);

  // No stops the start before anything else is read or written.
  ModalDriver::Reset();
  rispondi(false);
  EXPECT_FALSE(CaricaImpostazioniAvvio());
  EXPECT_FALSE(MultiUtenteOk);
  for (const char* f : {"qoultima.dat", "qoSys.dat", "Archivi/qouMulti.dat"}) EXPECT_FALSE(FileExists(dir + f)) << f;

  // A missing file is a single station, without a word.
  std::filesystem::remove(dir + "qoRete.dat");
  ModalDriver::Reset();
  EXPECT_TRUE(CaricaImpostazioniRete());
  EXPECT_FALSE(MultiUtenteOk);
  EXPECT_TRUE(ModalDriver::Shown().empty());
}
