// The folders a posting may write in are the folder settings as the rest of the program means them:
// a relative cash-journal folder (".Archivi") is the program folder's, whatever the process's current
// folder; a file outside every folder of the posting is told for what it is, never as a full disk.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/qoGlobal.h"
#include "common/qoRegistraz.h"
#include "common/qolibPath.h"
#include "platform/os/QorFile.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace qoregistrazcartelle_test {

class CartellePostingTest : public qortest::ArchiviTest {
 protected:
  std::string condivisa, altrove, prima;
  void SetUp() override {
    ArchiviTest::SetUp();
    // The data folder on a share; the program folder's "Archivi" keeps the cash journal.
    condivisa = qortest::NewTempDir("condivisa");
    Cartelle.CartellaServer = Cartelle.CartellaArchivi = condivisa;
    altrove = qortest::NewTempDir("altrove");
    prima = std::filesystem::current_path();
    ASSERT_EQ(chdir(altrove.c_str()), 0);
  }
  void TearDown() override {
    EXPECT_EQ(chdir(prima.c_str()), 0);
    ArchiviTest::TearDown();
  }
  // Writes the files in one posting; true when it was confirmed. What it showed goes to detto.
  static bool Registra(const std::vector<std::string>& files, std::string& detto) {
    ModalDriver::Reset();
    bool ok = false;
    {
      TRegistrazione reg("vendita al banco");
      if (!reg.Attiva()) return false;
      bool scritti = true;
      for (const std::string& f : files) scritti = WriteWholeFile(f, "nuovo") && scritti;
      ok = scritti && reg.Conferma();
    }
    for (const std::string& d : qortest::Domande()) detto += d + "\n";
    return ok;
  }
};

TEST_F(CartellePostingTest, EachCashJournalSettingMeansTheFolderTheRestOfTheProgramMeans) {
  struct Caso {
    std::string impostazione;  // "Cartella prima nota" as typed
    std::string cartella;      // where the cash card goes
  } casi[] = {
      {".Archivi", dati},
      {"", dir},
      {dati, dati},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE("\"" + c.impostazione + "\"");
    Cartelle.CartellaPrimaNota = c.impostazione;
    const std::string scheda = UnisciPercorso(RisolviCartellaImpostata(c.impostazione), "C01_0525.Pnt");
    ASSERT_EQ(scheda, c.cartella + "C01_0525.Pnt");
    std::string detto;
    EXPECT_TRUE(Registra({condivisa + "Giacenze.dat", scheda}, detto)) << detto;
    EXPECT_EQ(detto, "");
    EXPECT_EQ(qortest::ReadFileBytes(scheda), "nuovo");
    EXPECT_EQ(qortest::ReadFileBytes(condivisa + "Giacenze.dat"), "nuovo");
    std::remove(scheda.c_str());
    // Nothing of the program's is made where the process happened to start.
    EXPECT_FALSE(std::filesystem::exists(altrove + ".Archivi"));
  }
}

TEST_F(CartellePostingTest, AFileOutsideThePostingsFoldersIsNotToldAsAFullDisk) {
  Cartelle.CartellaPrimaNota = ".Archivi";
  const std::string fuori = qortest::NewTempDir("fuori") + "scheda.Pnt";
  qortest::WriteFileBytes(condivisa + "Giacenze.dat", "prima");
  std::string detto;
  EXPECT_FALSE(Registra({condivisa + "Giacenze.dat", fuori}, detto));
  EXPECT_NE(detto.find("fuori dalle cartelle dei dati"), std::string::npos) << detto;
  EXPECT_EQ(detto.find("disco pieno"), std::string::npos) << detto;
  EXPECT_EQ(qortest::ReadFileBytes(condivisa + "Giacenze.dat"), "prima") << "the posting is undone whole";
}

}  // namespace qoregistrazcartelle_test
