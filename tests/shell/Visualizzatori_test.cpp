// The viewers as the program reaches them: the access log, the update notes and the Help items of
// the main window.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "archive/qoDatPwo.h"
#include "common/qoGlobal.h"
#include "common/qoVdMulti.h"
#include "common/qoVisAggForm.h"
#include "common/qoVisManForm.h"
#include "common/qoVisMes.h"
#include "common/qoVisMesForm.h"
#include "platform/os/Process.h"
#include "shell/Qor_Pgm.h"
#include "shell/Qor_PgmForm.h"
#include "shell/qoPgmServizi.h"
#include "shell/qoVisLogForm.h"
#include "shell/qoinizia.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace {

class VisualizzatoriTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    SetShellOpenRecording(true);
    ClearShellOpenRequests();
    Cartelle.CartellaDocumenti = dati;
  }
  void TearDown() override {
    SetShellOpenRecording(false);
    ClearShellOpenRequests();
    ArchiviTest::TearDown();
  }
  std::vector<std::string> Errori() {
    std::vector<std::string> v;
    for (const auto& r : ModalDriver::ShownOf("TFormDomand")) v.push_back(r.Text);
    return v;
  }
};

TEST_F(VisualizzatoriTest, TheAccessLogOpensInTheLogViewer) {
  VisualizzaLogAccessi();  // nothing registered yet: nothing shown
  EXPECT_TRUE(ModalDriver::ShownOf("TFormAgg").empty());
  RegistraServiziAvvio();
  qortest::WriteFileBytes(CreaNomeLogAccessi(), "01/03/2024 08:00 - [1] Inizio\r\n");
  qortest::Script<TFormVisLog>([](TFormVisLog& f) {
    EXPECT_EQ(f.Caption, "File Accessi");
    EXPECT_EQ(f.StringGrid1_Vis.Cells(1, 1), "01/03/2024 08:00 - [1] Inizio");
    EXPECT_FALSE(f.JvXPButton2.Visible);
  });
  VisualizzaLogAccessi();
  // A log viewer registered before is kept.
  static int propri = 0;
  MostraFileLogHook = [](const std::string&, const std::string&, bool) { ++propri; };
  RegistraServiziAvvio();
  VisualizzaLogAccessi();
  EXPECT_EQ(propri, 1);
  EXPECT_EQ(ModalDriver::ShownOf("TFormVisLog").size(), 1u);
}

TEST_F(VisualizzatoriTest, TheUpdateNotesAndTheHelpItemsOpenTheViewers) {
  RegistraServiziAvvio();
  qortest::WriteFileBytes(dir + "qoAggior.rtf", "{\\rtf1 Novit\\'e0\\par}");
  std::vector<std::string> captions;
  qortest::Script<TFormVisMan>([&captions](TFormVisMan& form) {
    captions.push_back(form.Caption);
    EXPECT_TRUE(form.BitBtn2.Visible);
    EXPECT_TRUE(form.NuovoRichEdit.ReadOnly);
  }, 2);
  ServiziPrincipale.MostraTestoRtf(dir + "qoAggior.rtf", "Ultimi aggiornamenti");
  {
    TForm1 f;
    f.Voce("Help/Elenco Aggiornamenti")->Click();
    // No information file yet: the error, no window.
    f.Voce("Help/Assistenza Telefonica")->Click();
    // No manual and no feature sheet in the Help folder: their items are hidden.
    EXPECT_FALSE(f.ManualeinPDF1->Visible);
    EXPECT_FALSE(f.Caratteristiche1->Visible);
  }
  EXPECT_EQ(captions, (std::vector<std::string>{"Ultimi aggiornamenti", "Aggiornamenti"}));
  EXPECT_EQ(Errori(), std::vector<std::string>{"Errore: File \"Assistenza Telefonica\" non trovato"});
  EXPECT_TRUE(ModalDriver::ShownOf("TFormVisMes").empty());

  mkdir((dir + "Help").c_str(), 0755);
  qortest::WriteFileBytes(CreaPercorsoManualePdf(), "%PDF-");
  qortest::WriteFileBytes(CreaPercorsoCaratteristiche(), "%PDF-");
  qortest::WriteFileBytes(PercorsoFileInformazioni(), "{\\rtf1 Assistenza\\par}");
  TForm1 f;
  EXPECT_TRUE(f.ManualeinPDF1->Visible);
  EXPECT_TRUE(f.Caratteristiche1->Visible);
  f.ManualeinPDF1->Click();
  f.Caratteristiche1->Click();
  EXPECT_EQ(ShellOpenRequests(), (std::vector<std::string>{CreaPercorsoManualePdf(), CreaPercorsoCaratteristiche()}));
  f.Voce("Help/Assistenza Telefonica")->Click();
  EXPECT_EQ(ModalDriver::ShownOf("TFormVisMes").size(), 1u);
}

// A new installation has what the Help items show: the update notes and the assistance file ship
// with the program and are laid into its folder at the first start.
TEST_F(VisualizzatoriTest, ANewInstallationShowsTheUpdateNotesAndTheAssistanceFile) {
  RegistraServiziAvvio();
  std::string errore;
  ASSERT_TRUE(PreparaCartellaProgramma(dir, std::string(QOR_TEST_DATA_DIR) + "/../../resources/", errore)) << errore;
  std::string note, assistenza;
  qortest::Script<TFormVisMan>([&note](TFormVisMan& form) {
    note = form.NuovoRichEdit.Lines.Text();
  });
  qortest::Script<TFormVisMes>([&assistenza](TFormVisMes& form) {
    assistenza = form.NuovoRichEdit.Lines.Text();
  });
  TForm1 f;
  f.Voce("Help/Elenco Aggiornamenti")->Click();
  f.Voce("Help/Assistenza Telefonica")->Click();
  EXPECT_TRUE(Errori().empty());
  EXPECT_NE(note.find("Elenco aggiornamenti"), std::string::npos) << note;
  EXPECT_NE(assistenza.find("Assistenza"), std::string::npos) << assistenza;
}

}  // namespace
