// The rich-text viewer: loading, the missing file, the buttons asked, zoom, saving, the manual in
// the word processor, and the enlarged help note.
#include "common/qoVisMan.h"

#include <gtest/gtest.h>

#include "common/qoGlobal.h"
#include "common/qoUtilGr.h"
#include "common/qoVisAgg.h"
#include "common/qoVisManForm.h"
#include "common/qoVisAggForm.h"
#include "common/qoVisMesForm.h"
#include "platform/gfx/Printers.h"
#include "platform/os/Process.h"
#include "platform/os/QorFile.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace {

// Checks the rich-text viewer opened by MostraTestoRtf and MostraNotaAiuto, using scripts that
// press its buttons while the modal call is running. The fixture writes a small RTF file, records
// what would go to the desktop's opener instead of running it, and prints headless into a
// temporary folder. Results come back through shared state: Visualizzatori.TestoRtfSalvato for a
// save, ShellOpenRequests for the manual, PrintJobs for printing and the error boxes collected by
// Errori. Scripts and dialog answers must be queued before the call that uses them.
class VisManTest : public qortest::QorTest {
 protected:
  void SetUp() override {
    QorTest::SetUp();
    SetShellOpenRecording(true);
    ClearShellOpenRequests();
    ResetPrinter();
    SetPrintFolder(qortest::NewTempDir("stampe"));
    SetPrintHeadless(true);
    rtf = dir + "qoAggior.rtf";
    // The escape \'e0 stands for the single byte 0xE0, which the tests expect back as "\xE0", not
    // as UTF-8. The group in braces makes only "versione" bold, so the line loads as two runs.
    qortest::WriteFileBytes(rtf, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Novit\\'e0 della {\\b versione}\\par}");
  }
  void TearDown() override {
    SetShellOpenRecording(false);
    ClearShellOpenRequests();
    ResetPrinter();
    QorTest::TearDown();
  }
  std::vector<std::string> Errori() {
    std::vector<std::string> v;
    for (const auto& r : ModalDriver::ShownOf("TFormDomand")) v.push_back(r.Text);
    return v;
  }
  std::string rtf;
};

// Gives scripts queued by class name their typed window; a window of another type throws
// std::bad_cast here.
TFormVisMan& Man(TForm& f) { return dynamic_cast<TFormVisMan&>(f); }

TEST_F(VisManTest, ShowsTheFileWithTheButtonsAsked) {
  struct Caso {
    std::string caption;
    bool stampa, word, modificabile;
    std::string attesa;
  };
  // The three flags after the caption are the print button, the word processor button and the
  // editable mode. The last also decides the save button and is the opposite of ReadOnly.
  const Caso casi[] = {
      {"Ultimi aggiornamenti", true, false, false, "Ultimi aggiornamenti"},
      {"", false, true, true, "Manuale programma"},  // a blank caption keeps the window's
      {"   ", true, true, false, "Manuale programma"},
  };
  for (const Caso& c : casi) {
    qortest::Script<TFormVisMan>([&c](TFormVisMan& f) {
      EXPECT_EQ(f.Caption, c.attesa);
      EXPECT_EQ(f.NuovoRichEdit.Lines.ToVector(), std::vector<std::string>{"Novit\xE0 della versione"});
      // Run 0 is the plain text before the bold group, run 1 is "versione": the formatting was
      // loaded along with the characters.
      EXPECT_TRUE(f.NuovoRichEdit.Paragraphs()[0][1].Font.Bold());
      EXPECT_EQ(f.BitBtn2.Visible, c.stampa);
      EXPECT_EQ(f.BitBtn3.Visible, c.word);
      EXPECT_EQ(f.Button_sav.Visible, c.modificabile);
      EXPECT_EQ(f.NuovoRichEdit.ReadOnly, !c.modificabile);
      EXPECT_EQ(f.ActiveControl, &f.NuovoRichEdit);
    });
    MostraTestoRtf(c.caption, rtf, c.stampa, c.word, c.modificabile);
  }
  EXPECT_TRUE(Errori().empty());
}

TEST_F(VisManTest, AMissingFileIsReportedAndTheWindowStillShows) {
  ModalDriver::Script("TFormVisMan", [](TForm& form) {
    // The placeholder text does not depend on the caption or the file asked for; the path appears
    // only in the error box.
    EXPECT_EQ(Man(form).NuovoRichEdit.Lines.ToVector(), std::vector<std::string>{"Manuale Programma non trovato."});
  });
  MostraTestoRtf("Help campo: Codice", dir + "Help/Codice.rtf", true, false, true);
  EXPECT_EQ(Errori(), std::vector<std::string>{"Errore: " + dir + "Help/Codice.rtf non trovato"});
  EXPECT_EQ(ModalDriver::ShownOf("TFormVisMan").size(), 1u);
}

TEST_F(VisManTest, ZoomOutStopsAtFortyZoomInHasNoLimit) {
  qortest::Script<TFormVisMan>([](TFormVisMan& f) {
    std::vector<int> visti;
    for (int i = 0; i < 5; ++i) {
      f.Button_Ridc.Click();
      visti.push_back(f.NuovoRichEdit.Zoom);
    }
    // The zoom moves by 20 from 100: 80, 60, 40, and then further clicks leave it at 40.
    EXPECT_EQ(visti, (std::vector<int>{80, 60, 40, 40, 40}));
    for (int i = 0; i < 10; ++i) f.Button_Ingr.Click();
    // Ten steps of 20 up from 40 give 240, well past the starting 100.
    EXPECT_EQ(f.NuovoRichEdit.Zoom, 240);
  });
  MostraTestoRtf("", rtf, true, false, false);
}

TEST_F(VisManTest, SaveWritesTheTextBackAndTellsTheCaller) {
  qortest::Script<TFormVisMan>([](TFormVisMan& f) {
    f.NuovoRichEdit.Lines.Add("Aggiunta");
    f.Button_sav.Click();
  });
  MostraTestoRtf("Help", rtf, true, false, true);
  EXPECT_TRUE(Visualizzatori.TestoRtfSalvato);
  // The saved file is read back by a second control on a bare form, so the check sees what is on
  // the disk and not what the viewer still holds in memory.
  TForm base("TFormProva");
  TRichEdit letto{&base};
  letto.LoadFromFile(rtf);
  EXPECT_EQ(letto.Lines.ToVector(), (std::vector<std::string>{"Novit\xE0 della versione", "Aggiunta"}));
  // A later viewing starts with the flag down; closing leaves it down.
  ModalDriver::Script("TFormVisMan", [](TForm& form) { Man(form).BitBtn1.Click(); });
  // The flag is still up from the save above. The call itself must lower it, or this viewing,
  // closed without saving, would be taken for a save.
  MostraTestoRtf("Help", rtf, true, false, true);
  EXPECT_FALSE(Visualizzatori.TestoRtfSalvato);
}

TEST_F(VisManTest, ASaveThatFailsIsReportedAndKeepsTheWindow) {
  // The file's folder is missing: the error box, no flag, the window stays open.
  const std::string manca = dir + "manca/nota.rtf";
  qortest::Script<TFormVisMan>([](TFormVisMan& f) {
    f.NuovoRichEdit.Lines.Add("testo");
    f.Button_sav.Click();
    // With no modal result the window is still running after the failed save, so the typed text is
    // not lost and the user has to close it with BitBtn1.
    EXPECT_EQ(f.ModalResult, mrNone);
    f.BitBtn1.Click();
  });
  MostraTestoRtf("Help", manca, false, false, true);
  EXPECT_FALSE(Visualizzatori.TestoRtfSalvato);
  EXPECT_EQ(Errori().size(), 2u);  // the missing file, then the failed save
}

TEST_F(VisManTest, WordClosesAndOpensTheProgramsManual) {
  ModalDriver::Script("TFormVisMan", [](TForm& form) {
    Man(form).BitBtn3.Click();
    // A modal result other than mrNone ends the window: once the manual has been handed to the
    // opener, the viewer goes away.
    EXPECT_NE(form.ModalResult, mrNone);
  });
  MostraTestoRtf("", rtf, false, true, false);
  // The file opened is the program's manual, not the RTF file on show in the viewer.
  EXPECT_EQ(ShellOpenRequests(), std::vector<std::string>{dir + "Manuale.rtf"});
  ClearShellOpenRequests();
  // Without a word processor the user is told, with the file, and the manual stays on screen.
  SetShellOpenAnswer(3);
  ModalDriver::Script("TFormVisMan", [](TForm& form) {
    Man(form).BitBtn3.Click();
    EXPECT_EQ(form.ModalResult, mrNone);
    Man(form).BitBtn1.Click();
  });
  MostraTestoRtf("", rtf, false, true, false);
  EXPECT_EQ(Errori(), std::vector<std::string>{"Errore: Impossibile aprire il manuale: su questo computer non è "
                                               "installato un programma di videoscrittura.\nIl file è:\n" +
                                               dir + "Manuale.rtf"});
  ClearShellOpenRequests();
  Prodotto.ProdottoPrincipale = false;
  // With the other branding the manual has a file name of its own in the same folder.
  EXPECT_EQ(PercorsoManualeRtf(), dir + "ManualeT.rtf");
}

TEST_F(VisManTest, PrintAsksTheDialogAndTitlesTheJobByTheCaption) {
  // The first click meets the refusal and the second the consent, so two clicks must leave one
  // job.
  ModalDriver::ScriptDialog("TPrintDialog", [](TCommonDialog&) { return false; });
  ModalDriver::ScriptDialog("TPrintDialog", [](TCommonDialog&) { return true; });
  ModalDriver::Script("TFormVisMan", [](TForm& form) {
    Man(form).BitBtn2.Click();
    Man(form).BitBtn2.Click();
  });
  MostraTestoRtf("Ultimi aggiornamenti", rtf, true, false, false);
  ASSERT_EQ(PrintJobs().size(), 1u);
  EXPECT_EQ(PrintJobs()[0].Title, "Ultimi aggiornamenti");
}

TEST_F(VisManTest, TheHelpNoteOpensEnlargedAndEditableWhenOneIsLoaded) {
  // No note has been loaded yet, so the call returns without a window. Once FileNotaAiuto holds a
  // path, the same call opens that file.
  MostraNotaAiuto();
  EXPECT_TRUE(ModalDriver::ShownOf("TFormVisMan").empty());
  NotaAiuto.FileNotaAiuto = rtf;
  qortest::Script<TFormVisMan>([](TFormVisMan& f) {
    EXPECT_EQ(f.Caption, "Help");
    EXPECT_TRUE(f.BitBtn2.Visible);
    EXPECT_FALSE(f.BitBtn3.Visible);
    EXPECT_TRUE(f.Button_sav.Visible);
    EXPECT_FALSE(f.NuovoRichEdit.ReadOnly);
  });
  MostraNotaAiuto();
}

// The buttons of the three viewers lie inside their bar, "Chiudi" at its right edge, also after a
// resize.
TEST_F(VisManTest, TheViewersButtonsStayInsideTheirBar) {
  // The windows are built directly and not shown, since only their layout is measured.
  TFormAgg agg;
  TFormVisMan man;
  TFormVisMes mes;
  struct Caso {
    TForm* form;
    TPanel* barra;
    TBitBtn* chiudi;
  };
  for (const Caso& c : {Caso{&agg, &agg.Panel1, &agg.BitBtn1}, Caso{&man, &man.Panel1, &man.BitBtn1},
                        Caso{&mes, &mes.Panel1, &mes.BitBtn1}}) {
    // Width 0 stands for the size the window is designed with; 900 is the resized case.
    for (int larghezza : {0, 900}) {
      if (larghezza) {
        c.form->SetClientSize(larghezza, 500);
        // The new client size is laid out explicitly before measuring, so the bar and its buttons
        // are checked at their new places.
        c.form->Realign();
      }
      EXPECT_EQ(c.barra->Width, c.form->ClientWidth()) << c.form->ClassName();
      // "Chiudi" keeps a margin of 8 from the right edge: in a bar 900 wide its right side is at
      // 892.
      EXPECT_EQ(c.chiudi->Left + c.chiudi->Width, c.barra->Width - 8) << c.form->ClassName();
      for (TControl* b : c.barra->Controls())
        EXPECT_LE(b->Left + b->Width, c.barra->Width) << c.form->ClassName() << " " << b->Caption;
    }
  }
}

}  // namespace
