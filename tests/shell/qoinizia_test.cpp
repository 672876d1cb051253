#include <cstdlib>

#include "common/qoGlobal.h"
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
  setenv("XDG_DATA_HOME", "/srv/dati", 1);
  EXPECT_EQ(CartellaProgrammaPredefinita(), "/srv/dati/qorvane/");
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "/home/anna", 1);
  EXPECT_EQ(CartellaProgrammaPredefinita(), "/home/anna/.local/share/qorvane/");
  if (!prima.empty()) setenv("XDG_DATA_HOME", prima.c_str(), 1);
}

class AvvioTest : public qortest::QorTest {};

TEST_F(AvvioTest, FirstStartReadsDefaultsAndMakesTheDataFolder) {
  CaricaImpostazioniAvvio();
  EXPECT_EQ(CartellaServer, ".Archivi");
  EXPECT_TRUE(DirectoryExists(dir + "Archivi"));
  EXPECT_TRUE(ModalDriver::Shown().empty());  // a first run warns about no missing file
  SalvaImpostazioniChiusura();
  EXPECT_TRUE(FileExists(dir + "qoultima.dat"));
}
