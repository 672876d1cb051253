// The program folder: setting it, names joined to it, and the way back to the folder found at
// start-up.
#include <gtest/gtest.h>

#include "common/qoCartProg.h"
#include "platform/os/QorFile.h"
#include "support/TestEnv.h"

using qortest::QorTest;

namespace {
class CartellaProgrammaTest : public QorTest {};
}  // namespace

TEST_F(CartellaProgrammaTest, ProgramFolderIsTheCurrentFolder) {
  const std::string prima = GetCurrentDir();
  const std::string altra = qortest::NewTempDir("altra");
  ImpostaCartellaProgramma(altra.substr(0, altra.size() - 1));  // without the final "/"
  EXPECT_EQ(CartelleProgramma.CartellaProgramma, altra);
  EXPECT_EQ(CartelleProgramma.CartellaIniziale, prima);
  EXPECT_EQ(GetCurrentDir() + "/", altra);
  SetCurrentDir("/");
  CambiaCartellaProgramma();
  EXPECT_EQ(GetCurrentDir() + "/", altra);

  // The reset goes back to the folder found at start-up and forgets both folders.
  AzzeraCartelleProgramma();
  EXPECT_EQ(GetCurrentDir(), prima);
  EXPECT_EQ(CartelleProgramma.CartellaProgramma, "");
  EXPECT_EQ(CartelleProgramma.CartellaIniziale, "");
  SetCurrentDir("/");
  CambiaCartellaProgramma();  // no program folder: the current folder stays
  EXPECT_EQ(GetCurrentDir(), "/");
  SetCurrentDir(prima);
}

TEST_F(CartellaProgrammaTest, NamesInsideTheProgramFolder) {
  struct Caso {
    const char *cartella, *nome, *atteso;
  } casi[] = {
      {"/prog/", "a.txt", "/prog/a.txt"},
      {"/prog", "a.txt", "/prog/a.txt"},  // a folder set by hand without its "/"
      {"/prog/", "Help\\Indice.rtf", "/prog/Help/Indice.rtf"},
      {"/prog/", "", "/prog/"},
      {"", "Dati\\x.dat", "Dati/x.dat"},  // no program folder: the name alone
  };
  for (const auto& c : casi) {
    CartelleProgramma.CartellaProgramma = c.cartella;
    EXPECT_EQ(PercorsoProgramma(c.nome), c.atteso) << c.cartella << " " << c.nome;
  }
  EXPECT_EQ(NormalizzaSeparatoriPercorso("C:\\Dati\\d5\\"), "C:/Dati/d5/");
  EXPECT_EQ(ConBarraFinale("/d"), "/d/");
  EXPECT_EQ(ConBarraFinale("/d/"), "/d/");
  EXPECT_EQ(ConBarraFinale(""), "/");
}

TEST_F(CartellaProgrammaTest, WorkFilesOfTheProgramFolderDifferingOnlyByCaseAreTwoFiles) {
  // The counter sale's suspended lines and the moves between warehouses' ones.
  ASSERT_TRUE(WriteWholeFile(PercorsoProgramma("AppUscSm.tmp"), "banco"));
  ASSERT_TRUE(WriteWholeFile(PercorsoProgramma("AppUscSM.tmp"), "spostamento"));
  EXPECT_EQ(qortest::ReadFileBytes(dir + "AppUscSm.tmp"), "banco");
  EXPECT_EQ(qortest::ReadFileBytes(dir + "AppUscSM.tmp"), "spostamento");
  ASSERT_TRUE(DeleteFile(PercorsoProgramma("AppUscSM.tmp")));
  EXPECT_TRUE(FileExists(PercorsoProgramma("AppUscSm.tmp")));
  EXPECT_FALSE(FileExists(PercorsoProgramma("AppUscSM.tmp")));
}
