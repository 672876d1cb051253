// Deleting and choosing customised archives, importing settings files.
#include "archive/qoArcFileOp.h"

#include <gtest/gtest.h>

#include "archive/qoArcCar.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcStr.h"
#include "archive/qoParSys.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "common/qoScNfilForm.h"
#include "common/qolibPath.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"
#include "support/ArchivioProva.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

using qortest::Rispondi;

namespace {

// Fixture for tests that answer dialogs by script: the answers are queued before the call under
// test, and the texts shown are read back afterwards.
class ArcFileOpTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    // These tests pick files anywhere, as the standard open dialog lets the user do.
    OpzioniDialoghi.DialoghiFileWindowsOk = true;
  }
  // Writes a loadable archive with one 10-character field and the given number of records, plus an
  // empty _m.Dat in dir, outside the data folder, so that a deletion can be checked in both
  // places. A failed ASSERT here leaves only this helper, not the calling test.
  void CreaArchivio(const std::string& nome, int elementi) {
    qortest::ArchivioProva a(nome, APersonale78, {{"Nome", 10, 0, false, 0}});
    a.CodiceRecord(2).NumeroArchivio(9);
    for (int i = 0; i < elementi; ++i) a.Testo(nome + std::to_string(i));
    ASSERT_TRUE(a.Scrivi());
    qortest::WriteFileBytes(dir + nome + "_m.Dat", "");
  }
  // Makes the archive the open fourth one. The name goes both into the global state and into the
  // record, and the tests check that the two stay in step.
  void ApriQuarto(const std::string& nome) {
    ArchPersonale = new RecArchivio;
    ArchPersonale->TipoArc7 = APersonale78;
    ArchPersonale->NOME_ARCH7 = StatoArchivi.NomeArchPersonale = nome;
    ASSERT_TRUE(CaricaArchivio(ArchPersonale, nome, false, true));
  }
  // The next open dialog picks this file (empty: cancelled).
  void Scegli(const std::string& file) {
    // The file name is captured by value because the script runs after Scegli has returned, when a
    // temporary string passed by the caller no longer exists.
    ModalDriver::ScriptDialog("TOpenDialog", [file](TCommonDialog& d) {
      static_cast<TOpenDialog&>(d).FileName = file;
      return !file.empty();
    });
  }
  // Returns questions as well as errors, in the order shown since the test began, so expected
  // lists must count the confirmations too.
  std::vector<std::string> Messaggi() {
    std::vector<std::string> v;
    for (const auto& r : ModalDriver::ShownOf("TFormDomand")) v.push_back(r.Text);
    return v;
  }
};

using V = std::vector<std::string>;

TEST_F(ArcFileOpTest, FixedArchivesOtherFoldersAndMissingArchivesAreRefused) {
  CreaArchivio("CLIENTI", 1);
  std::string altrove = qortest::NewTempDir("altrove");
  qortest::WriteFileBytes(altrove + "RUBRICA.A1K", "0\r\n");
  Scegli(dati + "CLIENTI.A1K");
  EXPECT_FALSE(CancellaArchivio());
  Scegli(altrove + "RUBRICA.A1K");
  EXPECT_FALSE(CancellaArchivio());
  // Only this attempt needs an answer: the fixed archive and the wrong folder are refused before
  // any question, while a missing archive is noticed after the confirmation. The four attempts
  // therefore give four messages, two from this one and none from the cancelled dialog.
  Rispondi(true);
  EXPECT_FALSE(CancellaArchivioScelto(dati + "nessuno.a1k"));
  Scegli("");
  EXPECT_FALSE(CancellaArchivio());
  const std::string cartella = RisolviCartella(Cartelle.CartellaArchivi);
  EXPECT_EQ(Messaggi(), (V{"Errore: Non è possibile selezionare l'archivio Clienti",
                           "Errore: L'archivio deve essere nella cartella: \"" + cartella + "\"",
                           "Confermi cancellazione archivio \"nessuno\"", "Errore: Archivio non trovato [NESSUNO]"}));
  EXPECT_TRUE(FileExists(dati + "CLIENTI.A1K"));
}

TEST_F(ArcFileOpTest, DeletingRemovesEveryFileOfTheArchiveAndTheOpenFourthAsksForAnother) {
  CreaArchivio("RUBRICA", 2);
  CreaArchivio("FORNITI", 3);
  ApriQuarto("RUBRICA");
  Scegli(dati + "rubrica.A1K");
  Rispondi(true);
  // Must be queued before the call, since CancellaArchivio itself opens the second dialog once the
  // open fourth archive is gone.
  Scegli(dati + "FORNITI.A1K");  // the choice that follows at once
  EXPECT_TRUE(CancellaArchivio());
  for (const char* est : {".A1K", ".A1R"}) EXPECT_FALSE(FileExists(dati + std::string("RUBRICA") + est)) << est;
  EXPECT_FALSE(FileExists(dir + "RUBRICA_m.Dat"));
  EXPECT_TRUE(FileExists(dati + "FORNITI.A1K"));
  EXPECT_EQ(StatoArchivi.NomeArchPersonale, "FORNITI");
  // The counts differ on purpose: 3 records can only come from FORNITI, as RUBRICA had 2.
  EXPECT_EQ(ArchPersonale->NUM_EL_ARCH, 3);
  auto m = Messaggi();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[1], "Cancellazione archivio \"RUBRICA\" effettuata");
  // Declining the question deletes nothing.
  Scegli(dati + "FORNITI.A1K");
  Rispondi(false);
  EXPECT_FALSE(CancellaArchivio());
  EXPECT_TRUE(FileExists(dati + "FORNITI.A1K"));
}

TEST_F(ArcFileOpTest, AFailedLoadKeepsThePreviousFourthArchive) {
  CreaArchivio("RUBRICA", 2);
  ApriQuarto("RUBRICA");
  // A structure without its record file does not load.
  CreaArchivio("ROTTO", 1);
  // The structure file stays, so the archive can still be picked and the failure comes only on
  // loading.
  DeleteFile(dati + "ROTTO.A1R");
  Scegli(dati + "ROTTO.A1K");
  EXPECT_FALSE(ApriArchivioContatti());
  EXPECT_EQ(StatoArchivi.NomeArchPersonale, "RUBRICA");
  EXPECT_EQ(ArchPersonale->NOME_ARCH7, "RUBRICA");
  EXPECT_EQ(ArchPersonale->NUM_EL_ARCH, 2);
  // Name, count and list must all be those of RUBRICA: a load that failed halfway would show as
  // the name ROTTO, another count or an empty list.
  EXPECT_NE(ArchPersonale->PE, nullptr);
}

// By default the archives are chosen in the program's named-file dialog, over the archives folder.
TEST_F(ArcFileOpTest, TheNamedFileDialogListsTheArchivesOfTheDataFolder) {
  OpzioniDialoghi.DialoghiFileWindowsOk = false;
  CreaArchivio("RUBRICA", 2);
  CreaArchivio("AGENTI", 4);
  ApriQuarto("RUBRICA");
  qortest::Script<TFormScNfil>([](TFormScNfil& d) {
    EXPECT_EQ(d.Caption, "Archivio da aprire");
    EXPECT_EQ(d.BitBtn_Ok.Caption, "Apri");
    EXPECT_EQ(d.Label_Nome.Caption, "Rubrica");
    // The list is in alphabetical order, not in order of creation, and shows names capitalised,
    // while the archive opened from entry 0 is again named AGENTI in upper case.
    EXPECT_EQ(d.ListBox1.Items.ToVector(), (V{"Agenti", "Rubrica"}));
    d.ListBox1.Select(0);
    d.BitBtn_Ok.Click();
  });
  EXPECT_TRUE(ApriArchivioContatti());
  EXPECT_EQ(StatoArchivi.NomeArchPersonale, "AGENTI");
  EXPECT_EQ(ArchPersonale->NUM_EL_ARCH, 4);
  EXPECT_TRUE(ModalDriver::ShownOf("TOpenDialog").empty());
}

TEST_F(ArcFileOpTest, ImportReadsAnotherCopysSettingsAndAnUnreadableFileChangesNothing) {
  ParametriSys.FormatoPrezzi = 10;
  ASSERT_TRUE(SalvaParametriSys());
  std::string altra = qortest::NewTempDir("altra");
  CopiaFileTesto(PercorsoParametriSys(), altra + "qoSys.Sv3");
  // From here the copy holds 10, while memory and the program's own file hold 14, so the value
  // read later tells which source was used.
  ParametriSys.FormatoPrezzi = 14;
  ASSERT_TRUE(SalvaParametriSys());
  const std::string prima = qortest::ReadFileBytes(PercorsoParametriSys());

  // Unreadable: an error, the settings and the file as they were.
  Rispondi(true);
  Scegli(altra + "manca.dat");
  ImportaParametri(true);
  EXPECT_EQ(ParametriSys.FormatoPrezzi, 14);
  EXPECT_EQ(qortest::ReadFileBytes(PercorsoParametriSys()), prima);
  auto m = Messaggi();
  ASSERT_EQ(m.size(), 2u);
  // The apostrophe in this text is the typographic one; a straight one would not match.
  EXPECT_EQ(m[0], "Confermi l’importazione dei Dati di Sistema");
  // rfind with position 0 tests only the start of the message, leaving out the file path that
  // follows the bracket.
  EXPECT_EQ(m[1].rfind("Errore: Impossibile leggere il file dei parametri [", 0), 0u) << m[1];

  Rispondi(true);
  Scegli(altra + "qoSys.Sv3");
  ImportaParametri(true);
  EXPECT_EQ(ParametriSys.FormatoPrezzi, 10);
  // The import is also saved: the program's own file changes along with the settings in memory.
  EXPECT_NE(qortest::ReadFileBytes(PercorsoParametriSys()), prima);
  EXPECT_EQ(Messaggi().back(), "Importazione effettuata");

  // Declined: no dialog.
  Rispondi(false);
  // The argument false selects the other group of settings, with its own question. That question
  // stays the last message, so declining shows no completion notice.
  ImportaParametri(false);
  EXPECT_EQ(Messaggi().back(), "Confermi l’importazione dei Parametri relativi alla personalizzazione del Programma");
}

}  // namespace
