// The information window: the file of the Help folder by branding, the missing file, its links and
// its place.
#include "common/qoVisMes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/HelpHtml.h"
#include "common/qoGlobal.h"
#include "common/qoVdMulti.h"
#include "common/qoVisMesForm.h"
#include "platform/os/Process.h"
#include "platform/os/QorFile.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace {

// Checks the information window and the document paths that depend on the branding, held in the
// global Prodotto.ProdottoPrincipale. Informazioni writes a small RTF file into the Help folder,
// MostraFileInformazioni opens it or reports it missing, and a queued script presses the window's
// controls while it is open. Pages are recorded by the desktop's opener instead of being opened.
// The window's place depends on the global Screen size and on a stored position file, so the
// fixture sets the screen before a test and puts it back afterwards.
class VisMesTest : public qortest::QorTest {
 protected:
  void SetUp() override {
    QorTest::SetUp();
    SetShellOpenRecording(true);
    ClearShellOpenRequests();
    mkdir((dir + "Help").c_str(), 0755);
    Screen->Width = 1024;
    Screen->Height = 768;
  }
  void TearDown() override {
    SetShellOpenRecording(false);
    ClearShellOpenRequests();
    Screen->Width = 1024;
    Screen->Height = 768;
    QorTest::TearDown();
  }
  void Informazioni(const std::string& nome) {
    qortest::WriteFileBytes(dir + "Help/" + nome,
                            "{\\rtf1\\ansi Assistenza: 0123 456789\\par Sito: www.qorvane.it\\par}");
  }
  std::vector<std::string> Errori() {
    std::vector<std::string> v;
    for (const auto& r : ModalDriver::ShownOf("TFormDomand")) v.push_back(r.Text);
    return v;
  }
};

// For scripts queued by class name; it throws std::bad_cast if the window is not the information
// window.
TFormVisMes& Mes(TForm& f) { return dynamic_cast<TFormVisMes&>(f); }

TEST_F(VisMesTest, ProductDocumentsFollowTheBranding) {
  EXPECT_EQ(PercorsoFileInformazioni(), dir + "Help/InfoQ_Asst.rtf");
  EXPECT_EQ(CreaPercorsoCaratteristiche(), dir + "Help/CaratteristicheQor.pdf");
  EXPECT_EQ(CreaPercorsoManualePdf(), dir + "Help/Manuale.pdf");
  Prodotto.ProdottoPrincipale = false;
  EXPECT_EQ(PercorsoFileInformazioni(), dir + "Help/InfoT_Asst.rtf");
  EXPECT_EQ(CreaPercorsoCaratteristiche(), dir + "Help/CaratteristicheTarvo.pdf");
  EXPECT_EQ(CreaPercorsoManualePdf(), dir + "Help/ManualeT.pdf");
}

TEST_F(VisMesTest, AMissingFileShowsTheErrorAndNoWindow) {
  // The argument is the message for a missing file. When it is empty, the message is built from
  // the full path, as the second box shows.
  MostraFileInformazioni("File \"Assistenza Telefonica\" non trovato");
  MostraFileInformazioni("");
  EXPECT_TRUE(ModalDriver::ShownOf("TFormVisMes").empty());
  EXPECT_EQ(Errori(), (std::vector<std::string>{"Errore: File \"Assistenza Telefonica\" non trovato",
                                                "Errore: " + dir + "Help/InfoQ_Asst.rtf non trovato"}));
  // The sibling branding's file is not the own one.
  Informazioni("InfoQ_Asst.rtf");
  Prodotto.ProdottoPrincipale = false;
  // Only the file of the other branding exists now. It must not be used as a substitute.
  MostraFileInformazioni("");
  EXPECT_TRUE(ModalDriver::ShownOf("TFormVisMes").empty());
}

TEST_F(VisMesTest, TheWindowOffersPrintZoomAndTheMakersPages) {
  Informazioni("InfoQ_Asst.rtf");
  int corsi = 0;
  ApriVideoCorsi = [&corsi] { ++corsi; };
  qortest::Script<TFormVisMes>([](TFormVisMes& f) {
    EXPECT_NE(f.Caption, "Informazioni");
    EXPECT_EQ(f.NuovoRichEdit.Lines[0], "Assistenza: 0123 456789");
    EXPECT_TRUE(f.NuovoRichEdit.ReadOnly);
    EXPECT_TRUE(f.BitBtn2.Visible);
    EXPECT_TRUE(f.Label2_Video.Visible);
    EXPECT_EQ(f.Label1.Caption, "Informazioni su:");
    EXPECT_EQ(f.ActiveControl, &f.NuovoRichEdit);
    f.Button_Ridc.Click();
    f.Button_Ridc.Click();
    f.Button_Ridc.Click();
    f.Button_Ridc.Click();
    // The fourth click changes nothing: 80, 60, 40, and 40 again.
    EXPECT_EQ(f.NuovoRichEdit.Zoom, 40);
    f.Label4_Agg.Click();
    f.Label2_Video.Click();
    // A click on the link in the text: the address, with a scheme for the desktop's opener.
    EXPECT_TRUE(f.NuovoRichEdit.ClickAt(1, 8));
    EXPECT_FALSE(f.NuovoRichEdit.ClickAt(0, 3));
  });
  MostraFileInformazioni("");
  EXPECT_EQ(corsi, 1);
  // The opener got the updates page first and then the link in the text. The video courses are
  // missing from the list because they go through their hook and not through the opener.
  EXPECT_EQ(ShellOpenRequests(),
            (std::vector<std::string>{"https://www.qorvane.it/aggiornamenti", "http://www.qorvane.it"}));
}

TEST_F(VisMesTest, TheSiblingBrandingHidesTheVideoCourses) {
  Informazioni("InfoT_Asst.rtf");
  Prodotto.ProdottoPrincipale = false;
  ModalDriver::Script("TFormVisMes", [](TForm& form) {
    EXPECT_FALSE(Mes(form).Label2_Video.Visible);
    Mes(form).Label4_Agg.Click();
  });
  MostraFileInformazioni("");
  EXPECT_EQ(ShellOpenRequests(), std::vector<std::string>{IndirizzoAggiornamenti()});
  // The sibling branding has an updates page of its own.
  EXPECT_NE(IndirizzoAggiornamenti(), "https://www.qorvane.it/aggiornamenti");
  // On a desktop without a browser the page is told with its address, and the window stays.
  SetShellOpenAnswer(3);
  ModalDriver::Script("TFormVisMes", [](TForm& form) {
    Mes(form).Label4_Agg.Click();
    EXPECT_EQ(form.ModalResult, mrNone);
  });
  MostraFileInformazioni("");
  EXPECT_EQ(Errori(), std::vector<std::string>{"Errore: Impossibile aprire la pagina degli aggiornamenti: su questo "
                                               "computer non è installato un browser.\nL'indirizzo è:\n" +
                                               IndirizzoAggiornamenti()});
}

TEST_F(VisMesTest, WithoutAStoredPlaceItKeepsItsSizeCentredAndWithinTheScreen) {
  Informazioni("InfoQ_Asst.rtf");
  struct Caso {
    int schermoL, schermoA;
  };
  for (const Caso& c : {Caso{1024, 768}, Caso{500, 400}}) {
    Screen->Width = c.schermoL;
    Screen->Height = c.schermoA;
    ModalDriver::Script("TFormVisMes", [&c](TForm& form) {
      // A second, untouched window supplies the designed size, so the test needs no fixed measures
      // and follows a change of the design.
      TFormVisMes progetto;  // the designed size
      int w = 0, h = 0, t = 0, l = 0;
      // False means that no place is stored, yet w, h, t and l are still filled: they give the
      // area in which the window is centred.
      EXPECT_FALSE(LeggiPosizioneFinestra("FormVisMes", w, h, t, l));
      // The size is the designed one, cut to the screen where the screen is smaller. A design
      // wider than 500 would be cut to 500 in the second case.
      const int pw = std::min<int>(progetto.Width, c.schermoL), ph = std::min<int>(progetto.Height, c.schermoA);
      EXPECT_EQ(form.Width, pw);
      EXPECT_EQ(form.Height, ph);
      // Half of the free width goes on each side: a window 600 wide in an area 1024 wide starting
      // at 0 would sit at 212.
      EXPECT_EQ(form.Left, l + (w - pw) / 2);
      EXPECT_EQ(form.Top, t + (h - ph) / 2);
    });
    MostraFileInformazioni("");
  }
  // Not moved: nothing stored. Moved: the place is kept and used next time.
  EXPECT_FALSE(FileExists(PercorsoFilePosizione("FormVisMes")));
  // The full screen is needed again: the bounds set below reach 740 across and 530 down, which the
  // 500 by 400 screen could not hold.
  Screen->Width = 1024;
  Screen->Height = 768;
  ModalDriver::Script("TFormVisMes", [](TForm& form) { form.SetBounds(40, 30, 700, 500); });
  MostraFileInformazioni("");
  ModalDriver::Script("TFormVisMes", [](TForm& form) {
    // Checked before the script moves anything, so these bounds can only come from the stored
    // place.
    EXPECT_EQ(form.BoundsRect(), Bounds(40, 30, 700, 500));
  });
  MostraFileInformazioni("");
}

}  // namespace
