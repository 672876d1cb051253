// The support data folder: its name, the window's choices, what each choice copies, and a folder
// that cannot be made.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "platform/os/Clock.h"
#include "platform/os/Process.h"
#include "platform/os/QorFile.h"
#include "shell/Qor_PgmForm.h"
#include "shell/qoInvDat.h"
#include "shell/qoInvDatForm.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace {

// Scripts the support-data window and checks two results: the files that land in the dated folder
// and the requests made to the shell. Each test writes its own source files, queues a script for
// TFormInvDat and then calls ApriInvioAssistenza, which runs the script while the window is open.
// The script has to be queued first, because the call returns only when the window has closed. The
// fixed clock makes the folder name known in advance, and Copiati reads the result back from that
// folder. The archive pointers are globals aimed at members of the fixture, so they are cleared
// before it goes away.
class InvDatTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    // Copiati and the tests spell out "InvioDati-5-3-2017", which comes from this date: another
    // day here means changing those literals too.
    SetClock(EncodeDate(2017, 3, 5) + EncodeTime(10, 0, 0, 0));
    // With recording on, the tests can count the requests to open a folder; the list is emptied so
    // that each test sees just its own.
    SetShellOpenRecording(true);
    ClearShellOpenRequests();
    // Numbers the two archives by hand. The tests lean on them: the quotes expected for the
    // clients end in 1 before the extension, and the clients' statements are EstCon1.
    clienti.NUMARCH = 1;
    fornitori.NUMARCH = 2;
    ArchClienti = &clienti;
    ArchFornitori = &fornitori;
    // The window starts on this year, and a copy made for another year has to leave it as it is.
    DocAttivo.AnnoLavoro = 2017;
  }
  // The pointers are cleared because the records die with the fixture: a later test would
  // otherwise find them dangling.
  void TearDown() override {
    ArchClienti = ArchFornitori = nullptr;
    SetShellOpenRecording(false);
    ClearShellOpenRequests();
    ArchiviTest::TearDown();
  }
  // The names in the support folder, sorted, without the copy's date file.
  std::vector<std::string> Copiati() {
    // Nothing is sorted here: the order is the one ListFolder gives. The tests that compare whole
    // vectors need it in byte order, capitals before small letters: "PR16B1.KEY" before
    // "Prog.LOG", and "qoDati.DAT" last.
    std::vector<std::string> v;
    // The date file and the record of the copies are the folder's own, not data copied.
    for (const TFileInfo& f : ListFolder(dir + "InvioDati-5-3-2017", "*", lfFiles))
      if (f.Name != "0-Data.txt" && f.Name != "0-Copie.registro") v.push_back(f.Name);
    return v;
  }
  RecArchivio clienti, fornitori;
};

// One date has a one-digit day and month, the other two-digit ones. The second call also shows
// that the name is made from the clock each time, not kept from the first call.
TEST_F(InvDatTest, TheFolderIsNamedAfterTodayWithoutLeadingZeros) {
  EXPECT_EQ(NomeCartellaInvio(), "InvioDati-5-3-2017");
  SetClock(EncodeDate(2024, 11, 23));
  EXPECT_EQ(NomeCartellaInvio(), "InvioDati-23-11-2024");
}

TEST_F(InvDatTest, TheChoicesEnableTheButtonShowTheYearAndHideTheGroup) {
  qortest::Script<TFormInvDat>([](TFormInvDat& f) {
    EXPECT_EQ(f.BitBtn1.Caption, "Crea Cartella :  InvioDati-5-3-2017");
    EXPECT_EQ(f.SpinEdit1.Value, 2017);
    EXPECT_FALSE(f.BitBtn1.Enabled);
    EXPECT_FALSE(f.SpinEdit1.Visible);
    // The warehouse choice does not depend on a year, so it enables the button while the year box
    // stays hidden.
    f.CheckBox_PnMagazzino.Checked = true;
    EXPECT_TRUE(f.BitBtn1.Enabled);
    EXPECT_FALSE(f.SpinEdit1.Visible);
    // A document choice shows the year; at year 0 the button stays off.
    f.Label_VenditaClick(nullptr);
    EXPECT_TRUE(f.CheckBox_Preventivi.Checked);
    EXPECT_TRUE(f.CheckBox_DdtVendita.Checked);
    EXPECT_TRUE(f.CheckBox_FattureVendita.Checked);
    EXPECT_TRUE(f.CheckBox_OrdiniVendita.Checked);
    EXPECT_TRUE(f.SpinEdit1.Visible);
    f.SpinEdit1.Value = 0;
    EXPECT_FALSE(f.BitBtn1.Enabled);
    f.SpinEdit1.Value = 2016;
    EXPECT_TRUE(f.BitBtn1.Enabled);
    // The headings invert their first box and give its state to the others.
    f.CheckBox_Clienti.Checked = true;
    // Clienti was ticked beforehand to tell this rule from a plain inversion of each box: the
    // first click leaves it ticked, and the second turns it off with the rest.
    f.Label_AnagraficaClick(nullptr);
    EXPECT_TRUE(f.CheckBox_Articoli.Checked);
    EXPECT_TRUE(f.CheckBox_Clienti.Checked);
    EXPECT_TRUE(f.CheckBox_Personale.Checked);
    f.Label_AnagraficaClick(nullptr);
    EXPECT_FALSE(f.CheckBox_Clienti.Checked);
    EXPECT_FALSE(f.CheckBox_Fornitori.Checked);
    f.Label_EstrattoContoClick(nullptr);
    EXPECT_TRUE(f.CheckBox_ECFornitori.Checked);
    f.Label_AcquistoClick(nullptr);
    EXPECT_TRUE(f.CheckBox_FattureAcquisto.Checked);
    f.CheckBox_Tutti.Checked = true;
    EXPECT_FALSE(f.GroupBox1.Visible);
    f.BitBtn2.Click();
  });
  // Closing with BitBtn2 must leave no trace: the folder is made by the copy, not by opening the
  // window or ticking boxes.
  EXPECT_FALSE(ApriInvioAssistenza());
  EXPECT_TRUE(ShellOpenRequests().empty());
  EXPECT_FALSE(DirectoryExists(dir + "InvioDati-5-3-2017"));
}

TEST_F(InvDatTest, TheQuotesOfAYearCopyEverySeriesOfTheClientsArchive) {
  // Near misses around the quotes of 2016: PR16A2 ends in another archive's number, PR15A1 is of
  // another year, FT16A1 is another kind of document, and ".A" and ".ABCD" do not have
  // three-character extensions.
  for (const char* n : {"PR16A1.TST", "PR16B1.KEY", "PR16A2.TST", "PR15A1.TST", "FT16A1.TST", "PR16A1.A",
                        "PR16A1.ABCD", "qoDati.DAT", "Errori.LOG", "CLIENTI.A1K"})
    qortest::WriteFileBytes(dati + n, "x");
  // Of these two files in the program folder only the log is expected in the copy.
  qortest::WriteFileBytes(dir + "Note.TXT", "x");
  qortest::WriteFileBytes(dir + "Prog.LOG", "x");
  qortest::Script<TFormInvDat>([](TFormInvDat& f) {
    f.CheckBox_Preventivi.Checked = true;
    f.SpinEdit1.Value = 2016;
    f.BitBtn1.Click();
  });
  EXPECT_TRUE(ApriInvioAssistenza());
  // Both series, A and B, of year 16 and archive 1 are there. The logs of both folders and
  // qoDati.DAT come along although no box asks for them.
  EXPECT_EQ(Copiati(), (std::vector<std::string>{"Errori.LOG", "PR16A1.TST", "PR16B1.KEY", "Prog.LOG", "qoDati.DAT"}));
  // The program folder in the file manager; the document context as it was.
  ASSERT_EQ(ShellOpenRequests().size(), 1u);
  // What opens is the program folder, which contains the new folder, and not the new folder
  // itself.
  EXPECT_EQ(ShellOpenRequests()[0], CartelleProgramma.CartellaProgramma);
  EXPECT_EQ(DocAttivo.AnnoLavoro, 2017);
}

TEST_F(InvDatTest, EveryArchiveCopiesTheDataFilesAndSkipsOddExtensions) {
  // Two names fail on the length of their extension, "strano.ABCD" with four characters and
  // "senza.Z" with one. "Gestione.EXE" has three and is left out all the same, while "Vecchio.BAK"
  // and the odd-looking "FT24A1.TS_" are taken.
  for (const char* n : {"CLIENTI.A1K", "ARTICOLI.A1R", "FT24A1.TST", "FT24A1.TS_", "EstCon1.DAT", "Etichetta.ETC",
                        "strano.ABCD", "senza.Z", "Vecchio.BAK", "Gestione.EXE"})
    qortest::WriteFileBytes(dati + n, "x");
  qortest::Script<TFormInvDat>([](TFormInvDat& f) {
    f.CheckBox_Tutti.Checked = true;
    f.BitBtn1.Click();
  });
  EXPECT_TRUE(ApriInvioAssistenza());
  EXPECT_EQ(Copiati(), (std::vector<std::string>{"ARTICOLI.A1R", "CLIENTI.A1K", "EstCon1.DAT", "Etichetta.ETC",
                                                 "FT24A1.TST", "FT24A1.TS_", "Vecchio.BAK"}));
}

// A default installation keeps its data folder as ".Archivi", under the program folder: the
// support folder holds its files all the same, the statements' records beside their keys, and
// never the station's journal key of the program folder.
TEST_F(InvDatTest, ADefaultInstallationCopiesItsDataFolderButNotTheStationKey) {
  Cartelle.CartellaServer = Cartelle.CartellaArchivi = ".Archivi";
  // Shows that ".Archivi" stands for "Archivi/" under the program folder; if dati were elsewhere,
  // the files written below would prove nothing.
  ASSERT_EQ(dati, dir + "Archivi/");
  for (const char* n : {"CLIENTI.A1K", "CLIENTI.A1R", "EstCon1.KEY", "EstCon1.ARC", "EstCon2.ARC", "FT17A1.TST",
                        "qoDati.DAT"})
    qortest::WriteFileBytes(dati + n, "x");
  // The key must exist for its absence from the copy to mean anything; one already left by the
  // set-up is not overwritten.
  if (!FileExists(dir + "qoChiaveReg.dat")) qortest::WriteFileBytes(dir + "qoChiaveReg.dat", std::string(32, 'k'));
  // Same folder and same extension as the key, but expected in the copy, so a missing key cannot
  // be put down to the whole folder or to ".dat" being skipped.
  qortest::WriteFileBytes(dir + "qoSys.dat", "x");
  struct Caso {
    const char* nome;
    std::function<void(TFormInvDat&)> scegli;
    std::vector<std::string> attesi;  // of the data folder and qoSys.dat of the program folder
  } casi[] = {
      {"Copia tutti", [](TFormInvDat& f) { f.CheckBox_Tutti.Checked = true; },
       {"CLIENTI.A1K", "CLIENTI.A1R", "EstCon1.ARC", "EstCon1.KEY", "EstCon2.ARC", "FT17A1.TST", "qoDati.DAT",
        "qoSys.dat"}},
      {"clients' statements", [](TFormInvDat& f) { f.CheckBox_ECClienti.Checked = true; },
       {"EstCon1.ARC", "EstCon1.KEY", "qoDati.DAT", "qoSys.dat"}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // Without this the files of the first case would still be there and hide what the second one
    // fails to copy.
    std::filesystem::remove_all(dir + "InvioDati-5-3-2017");
    // Capturing the case by reference is fine, because the script runs inside ApriInvioAssistenza,
    // in the same turn of the loop.
    qortest::Script<TFormInvDat>([&](TFormInvDat& f) {
      c.scegli(f);
      f.BitBtn1.Click();
    });
    EXPECT_TRUE(ApriInvioAssistenza());
    const std::vector<std::string> copiati = Copiati();
    for (const std::string& n : c.attesi)
      EXPECT_NE(std::find(copiati.begin(), copiati.end(), n), copiati.end()) << n;
    EXPECT_EQ(std::find(copiati.begin(), copiati.end(), "qoChiaveReg.dat"), copiati.end());
    // The length of the list tells the cases apart: 8 names for "Copia tutti" give 1, the 4 names
    // of the statements give 0. A fifth name added to the shorter list would flip the expected
    // count.
    EXPECT_EQ(std::count(copiati.begin(), copiati.end(), "CLIENTI.A1R"), c.attesi.size() > 4 ? 1 : 0);
  }
}

TEST_F(InvDatTest, AFolderThatCannotBeMadeIsReportedAndNothingOpens) {
  // A plain file already bearing the folder's name keeps the directory from being created.
  qortest::WriteFileBytes(dir + "InvioDati-5-3-2017", "un file al posto della cartella");
  qortest::Script<TFormInvDat>([](TFormInvDat& f) {
    f.CheckBox_Altri.Checked = true;
    f.BitBtn1.Click();
  });
  EXPECT_FALSE(ApriInvioAssistenza());
  const auto errori = ModalDriver::ShownOf("TFormDomand");
  // One message, which names the folder; the call then returns false, so the caller knows that no
  // copy was made.
  ASSERT_EQ(errori.size(), 1u);
  EXPECT_NE(errori[0].Text.find("InvioDati-5-3-2017"), std::string::npos);
  EXPECT_TRUE(ShellOpenRequests().empty());
}

// Goes through the menu item instead of ApriInvioAssistenza, so it is the link between the two
// that is tested.
TEST_F(InvDatTest, TheHelpMenuOpensTheWindow) {
  TForm1 f;
  f.Voce("Help/Invio Dati in Assistenza")->Click();
  EXPECT_EQ(ModalDriver::ShownOf("TFormInvDat").size(), 1u);
}

}  // namespace
