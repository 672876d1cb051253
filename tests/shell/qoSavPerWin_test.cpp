// The window "Salvataggi Dati" and the manual backup it runs.
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoParUltProgramma.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "shell/qoSavPer.h"
#include "shell/qoSavPerForm.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace {

// Tests the backup window and the manual backup behind it, with today fixed at 4 May 2026. Some
// tests script TFormSavPer and open it with ApriSalvataggiDati; others call
// EseguiSalvataggioManuale directly and check its outcome. Both ways end in message boxes, so
// Accetta must queue the answers before the backup starts, and Messaggi reads the texts
// afterwards. The dates in UltSalva are shared state: a test sets the ones it depends on before
// running a backup.
class SavPerTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    // The clock is set before AggiornaDataOggi, so that the program's idea of today and the member
    // "oggi" are the same day.
    SetClock(EncodeDate(2026, 5, 4) + EncodeTime(9, 0, 0, 0));
    AggiornaDataOggi();
    oggi = CompattaData(4, 5, 2026);
    // The one data file of these tests; its content is looked for again in the backup folder.
    qortest::WriteFileBytes(dati + "Clienti.A1R", "clienti");
    ASSERT_TRUE(SalvaParametriSys());
  }
  // The texts add up over the whole test, in the order shown, so a second backup in the same test
  // finds those of the first before its own.
  static std::vector<std::string> Messaggi() {
    std::vector<std::string> t;
    for (const auto& r : ModalDriver::ShownOf("TFormDomand")) t.push_back(r.Text);
    return t;
  }
  // Answers OK to the next "volte" messages; a backup that shows two boxes needs Accetta(2).
  static void Accetta(int volte = 1) {
    ModalDriver::Script("TFormDomand", [](TForm& f) { f.ModalResult = mrOk; }, volte);
  }
  int oggi = 0;
};

TEST_F(SavPerTest, TheWindowStartsOnFolderOneWithoutTheDateCheckAndShowsTheLastDates) {
  UltSalva.SalvaUltimo1 = CompattaData(2, 5, 2026);
  // Date 0 means never saved, and the label is then expected empty rather than showing a date.
  UltSalva.SalvaUltimo3 = 0;
  qortest::Script<TFormSavPer>([](TFormSavPer& f) {
    EXPECT_FALSE(f.CheckBox14.Checked);
    EXPECT_EQ(f.Edit11.Text(), ".Salva1");
    EXPECT_EQ(f.LabelData[0].Caption, FormattaDataCompatta(CompattaData(2, 5, 2026)));
    EXPECT_EQ(f.LabelData[2].Caption, "");
    ASSERT_EQ(f.RadioGroup1.Items.Count(), 3);
    EXPECT_EQ(f.RadioGroup1.Items[1], "Salvataggio QOR");
    EXPECT_EQ(f.RadioGroup1.Items[2], "Salvataggio QOR " + TimbroDataOggi());
    // The arrays start at 0 while the folders start at 1: element 0 is ".Salva1". Just the chosen
    // folder has its selection button visible.
    EXPECT_TRUE(f.RadioButtonCart[0].Checked);
    EXPECT_TRUE(f.BitBtnSel[0].Visible);
    EXPECT_FALSE(f.BitBtnSel[1].Visible);
    EXPECT_TRUE(f.BitBtn_Salva.Enabled);
    f.RadioButtonCart[2].Checked = true;
    EXPECT_FALSE(f.BitBtnSel[0].Visible);
    EXPECT_TRUE(f.BitBtnSel[2].Visible);
    f.BitBtn_Chiudi.Click();
  });
  // Set after the script is queued but before the window opens, so the script already sees it: the
  // date check box must start off even with this option on.
  ParametriSys.OttimizzaSalvataggioOk = true;
  ApriSalvataggiDati();
  EXPECT_EQ(ModalDriver::ShownOf("TFormSavPer").size(), 1u);
}

TEST_F(SavPerTest, FolderTwoWithTheSubFolderIsCopiedWhateverItsIntervalAndTheSettingsStay) {
  UltSalva.SalvaUltimo2 = oggi;  // not due for another 15 days
  // Copies taken before the run: the choice of folder and sub-folder holds for this one backup and
  // must not leak into the stored settings.
  const RecParametriSys primaSys = ParametriSys;
  const RecCartelle primeCartelle = Cartelle;
  Accetta();
  qortest::Script<TFormSavPer>([](TFormSavPer& f) {
    f.RadioButtonCart[1].Checked = true;
    // Item 1 is "Salvataggio QOR" without a date, hence the fixed sub-folder name in the paths
    // below.
    f.RadioGroup1.ItemIndex = 1;
    f.BitBtn_Salva.Click();
  });
  ApriSalvataggiDati();
  EXPECT_EQ(qortest::ReadFileBytes(dir + "Salva2/Salvataggio QOR/Clienti.A1R"), "clienti");
  EXPECT_TRUE(FileExists(dir + "Salva2/Salvataggio QOR/0-Data.txt"));
  EXPECT_EQ(ParametriSys, primaSys);
  EXPECT_EQ(Cartelle.CartellaSalva1, primeCartelle.CartellaSalva1);
  EXPECT_EQ(Cartelle.CartellaSalva2, primeCartelle.CartellaSalva2);
  EXPECT_EQ(Cartelle.CartellaSalva3, primeCartelle.CartellaSalva3);
  EXPECT_EQ(Messaggi(), std::vector<std::string>{"Salvataggio Dati terminato"});
}

TEST_F(SavPerTest, OnlyTheSettingsOwnFolderTakesTodaysDate) {
  struct Caso {
    const char* percorso;
    const char* sotto;
    bool datata;
  };
  const Caso casi[] = {{".Salva1", "", true},
                       {".Salva1", "Salvataggio QOR", false},
                       {".Chiavetta", "", false}};
  for (const Caso& c : casi) {
    // Put back to 1 April for each case; otherwise the first one, which moves it to today, would
    // decide what the others find.
    UltSalva.SalvaUltimo1 = CompattaData(1, 4, 2026);
    Accetta();
    EXPECT_EQ(EseguiSalvataggioManuale(1, c.percorso, false, c.sotto), EsitoSalvataggio::Eseguito) << c.percorso;
    // The date moves only when the path is the settings' own and there is no sub-folder; the other
    // two cases are carried out too, but still show 1 April.
    EXPECT_EQ(UltSalva.SalvaUltimo1, c.datata ? oggi : CompattaData(1, 4, 2026)) << c.percorso << " " << c.sotto;
  }
  EXPECT_TRUE(FileExists(dir + "Chiavetta/Clienti.A1R"));
}

TEST_F(SavPerTest, ABackupThatSavesNothingSaysWhy) {
  // The settings' folder was last saved on a later day (the clock moved back).
  UltSalva.SalvaUltimo1 = CompattaData(10, 5, 2026);
  Accetta();
  // The last save, 10 May, is later than today, 4 May: the backup counts as not due, no folder is
  // made and the stored date stays.
  EXPECT_EQ(EseguiSalvataggioManuale(1, ".Salva1", false, ""), EsitoSalvataggio::NonDovuto);
  EXPECT_FALSE(DirectoryExists(dir + "Salva1"));
  ASSERT_EQ(Messaggi().size(), 1u);
  EXPECT_NE(Messaggi()[0].find("Nessun dato salvato"), std::string::npos) << Messaggi()[0];
  EXPECT_NE(Messaggi()[0].find(FormattaDataCompatta(CompattaData(10, 5, 2026))), std::string::npos);
  EXPECT_EQ(UltSalva.SalvaUltimo1, CompattaData(10, 5, 2026));

  // A folder that cannot be made.
  qortest::WriteFileBytes(dir + "bloccata", "un file");
  // Two boxes this time. With the one from the first half Messaggi holds three texts, and the
  // reason is the last, at index 2.
  Accetta(2);
  EXPECT_EQ(EseguiSalvataggioManuale(2, ".bloccata/sotto", false, ""), EsitoSalvataggio::CartellaNonCreata);
  ASSERT_EQ(Messaggi().size(), 3u);
  EXPECT_NE(Messaggi()[2].find("Nessun dato salvato: impossibile creare la cartella"), std::string::npos)
      << Messaggi()[2];
}

}  // namespace
