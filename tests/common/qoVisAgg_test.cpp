// The text viewer: reading, the read-only and editable modes, saving with single blanks, printing
// line by line, and the history files.
#include "common/qoVisAgg.h"

#include <gtest/gtest.h>

#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "common/qoVisAggForm.h"
#include "platform/gfx/Printers.h"
#include "platform/os/QorFile.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace {

// Runs the text viewer through its entry calls MostraFileTesto and MostraStorico, with no user
// present. A test first queues a script for the window, or an answer for the print dialog, and
// then makes the call, which plays the script while the window is open. What the window leaves
// behind is checked after the call returns: the bytes of the file, Visualizzatori.TestoAggOk, the
// recorded print jobs and the message boxes gathered by Errori. The fixture prints headless into a
// temporary folder.
class VisAggTest : public qortest::ArchiviTest {
 protected:
  // The folder and the headless mode are set after the reset. The print test repeats the three
  // calls in this order for each size, so that each size starts with no jobs.
  void SetUp() override {
    ArchiviTest::SetUp();
    ResetPrinter();
    SetPrintFolder(qortest::NewTempDir("stampe"));
    SetPrintHeadless(true);
  }
  void TearDown() override {
    ResetPrinter();
    ArchiviTest::TearDown();
  }
  std::vector<std::string> Errori() {
    std::vector<std::string> v;
    for (const auto& r : ModalDriver::ShownOf("TFormDomand")) v.push_back(r.Text);
    return v;
  }
};

// A script queued by class name receives a plain TForm. The cast to a reference throws
// std::bad_cast when the window is of another type, instead of letting the script read the wrong
// controls.
TFormAgg& Agg(TForm& f) { return dynamic_cast<TFormAgg&>(f); }

TEST_F(VisAggTest, ReadOnlyShowsTheLinesAndTheButtonsAsked) {
  const std::string file = dati + "Errori.txt";
  // Three line ends in one file: CR LF, a lone LF, and none after the last line. "Seconda" ends at
  // the lone LF, so the CR LF that follows makes an empty third line.
  qortest::WriteFileBytes(file, "Prima  riga\r\nSeconda\n\r\nQuarta");
  qortest::Script<TFormAgg>([](TFormAgg& f) {
    EXPECT_EQ(f.Caption, "Controllo archivi");
    EXPECT_EQ(f.Memo1.Lines.ToVector(), (std::vector<std::string>{"Prima  riga", "Seconda", "", "Quarta"}));
    EXPECT_TRUE(f.Memo1.ReadOnly);
    EXPECT_FALSE(f.BitBtn2.Visible);  // "OK" only when editable
    EXPECT_FALSE(f.BitBtn4.Visible);  // no print button asked
    EXPECT_EQ(f.ActiveControl, &f.Memo1);
    // Without both bars: the vertical one with word wrap, in the fixed-pitch font.
    EXPECT_EQ(f.Memo1.ScrollBars, ssVertical);
    EXPECT_TRUE(f.Memo1.WordWrap);
    EXPECT_EQ(f.Memo1.Font.Name, "Courier New");
    f.BitBtn1.Click();
  });
  MostraFileTesto("Controllo archivi", file, false, false, true, false);
  EXPECT_FALSE(Visualizzatori.TestoAggOk);
  // The mixed line ends and the double blank are still there: a read-only viewing does not write
  // the file back.
  EXPECT_EQ(qortest::ReadFileBytes(file), "Prima  riga\r\nSeconda\n\r\nQuarta");
}

TEST_F(VisAggTest, AMissingFileShowsTheCaptionAsItsOnlyLine) {
  qortest::Script<TFormAgg>([](TFormAgg& f) {
    EXPECT_EQ(f.Memo1.Lines.ToVector(), std::vector<std::string>{"Storico \"Saldi\""});
    // Both bars: no wrap; the window's own font.
    EXPECT_EQ(f.Memo1.ScrollBars, ssBoth);
    EXPECT_FALSE(f.Memo1.WordWrap);
    EXPECT_EQ(f.Memo1.Font, f.BitBtn1.EffectiveFont());
  });
  MostraFileTesto("Storico \"Saldi\"", dati + "manca.log", false, true, false, true);
  EXPECT_TRUE(Errori().empty());
}

TEST_F(VisAggTest, OkSavesEveryLineWithItsRunsOfBlanksMadeSingle) {
  const std::string file = dati + "Note.txt";
  qortest::WriteFileBytes(file, "vecchio\r\n");
  qortest::Script<TFormAgg>([](TFormAgg& f) {
    EXPECT_FALSE(f.Memo1.ReadOnly);
    EXPECT_TRUE(f.BitBtn2.Visible);
    f.Memo1.Lines.Clear();
    // One sample for each place a run of blanks can stand: inside a line, twice in one line, at
    // the start and at the end, plus an empty line.
    for (const char* r : {"due  blank", "tre   blank e  due", "  iniziali", "", "fine   "}) f.Memo1.Lines.Add(r);
    f.BitBtn2.Click();
  });
  MostraFileTesto("Note", file, true, true, true, false);
  EXPECT_TRUE(Visualizzatori.TestoAggOk);
  // Runs shrink to one blank but are not trimmed away: two leading blanks leave one, and the three
  // after "fine" leave one. The empty line stays as a bare CR LF, the last line is ended too, and
  // the old content is replaced, not appended to.
  EXPECT_EQ(qortest::ReadFileBytes(file), "due blank\r\ntre blank e due\r\n iniziali\r\n\r\nfine \r\n");
}

TEST_F(VisAggTest, ClosingOrAFileThatCannotBeWrittenSavesNothing) {
  const std::string file = dati + "Note.txt";
  qortest::WriteFileBytes(file, "a  b\r\n");
  // BitBtn1 closes without saving. The double blank in "a  b" would have become single if the text
  // had been written at all.
  ModalDriver::Script("TFormAgg", [](TForm& form) {
    Agg(form).Memo1.Lines.Add("nuova");
    Agg(form).BitBtn1.Click();
  });
  MostraFileTesto("Note", file, true, false, true, false);
  EXPECT_FALSE(Visualizzatori.TestoAggOk);
  EXPECT_EQ(qortest::ReadFileBytes(file), "a  b\r\n");
  // A folder that does not exist: "OK" closes, nothing is written and nothing is said.
  ModalDriver::Script("TFormAgg", [](TForm& form) { Agg(form).BitBtn2.Click(); });
  MostraFileTesto("Note", dati + "manca/Note.txt", true, false, true, false);
  // The flag tells that "OK" was pressed, not that the file reached the disk.
  EXPECT_TRUE(Visualizzatori.TestoAggOk);
  EXPECT_FALSE(FileExists(dati + "manca/Note.txt"));
  EXPECT_TRUE(Errori().empty());
}

TEST_F(VisAggTest, PrintsEveryLineInTheMemosFontAtThePrintSize) {
  const std::string file = dati + "Lungo.txt";
  std::string testo;
  for (int i = 0; i < 150; ++i) testo += "Riga " + std::to_string(i) + "\r\n";
  qortest::WriteFileBytes(file, testo);
  // The print size decides the pages: 150 lines fit on two pages at 9 points, not at 20.
  struct Caso {
    int dimensione;
    int pagine;
  };
  // Two pages for 150 lines need at least 75 lines on a page; five pages mean between 30 and 37,
  // since four pages of 37 hold only 148.
  for (const Caso& c : {Caso{9, 2}, Caso{20, 5}}) {
    ResetPrinter();
    SetPrintFolder(qortest::NewTempDir("stampe"));
    SetPrintHeadless(true);
    DimensioneCarattereTesto = c.dimensione;
    // The two answers are used in the order queued: the first click on the print button is
    // cancelled, the second goes through.
    ModalDriver::ScriptDialog("TPrintDialog", [](TCommonDialog&) { return false; });
    ModalDriver::ScriptDialog("TPrintDialog", [](TCommonDialog&) { return true; });
    ModalDriver::Script("TFormAgg", [](TForm& form) {
      Agg(form).BitBtn4.Click();  // cancelled: nothing printed
      EXPECT_TRUE(PrintJobs().empty());
      EXPECT_TRUE(Agg(form).BitBtn4.Visible);
      Agg(form).BitBtn4.Click();
      EXPECT_EQ(Screen->Cursor, crDefault);
    });
    MostraFileTesto("Elenco", file, false, true, true, false);
    ASSERT_EQ(PrintJobs().size(), 1u);
    EXPECT_EQ(PrintJobs()[0].Title, "Elenco");
    EXPECT_EQ(PrintJobs()[0].Pages, c.pagine) << c.dimensione;
  }
}

TEST_F(VisAggTest, AFailedPrintIsReportedAndTheCursorComesBack) {
  // No folder for the print jobs: the printer cannot start.
  SetPrintFolder(dati + "Note.txt/");
  // The print folder names this plain file as if it were a directory, so no job can be created in
  // it.
  qortest::WriteFileBytes(dati + "Note.txt", "x\r\n");
  ModalDriver::ScriptDialog("TPrintDialog", [](TCommonDialog&) { return true; });
  ModalDriver::Script("TFormAgg", [](TForm& form) {
    Agg(form).BitBtn4.Click();
    EXPECT_EQ(Screen->Cursor, crDefault);
  });
  MostraFileTesto("Note", dati + "Note.txt", false, true, true, false);
  EXPECT_EQ(Errori().size(), 1u);
  EXPECT_TRUE(PrintJobs().empty());
}

TEST_F(VisAggTest, HistoryFilesComeFromTheArchivesFolder) {
  // A file name of blanks only counts as no history, and no window opens.
  MostraStorico("Saldi", "  ");
  EXPECT_TRUE(ModalDriver::ShownOf("TFormAgg").empty());
  qortest::WriteFileBytes(dati + "SaldiMag.log", "01/02/2024 saldi ricalcolati\r\n");
  qortest::Script<TFormAgg>([](TFormAgg& f) {
    EXPECT_EQ(f.Caption, "Storico \"Saldi di Magazzino\"");
    EXPECT_EQ(f.Memo1.Lines.ToVector(), std::vector<std::string>{"01/02/2024 saldi ricalcolati"});
    EXPECT_TRUE(f.Memo1.ReadOnly);
    EXPECT_TRUE(f.BitBtn4.Visible);
    EXPECT_EQ(f.Memo1.ScrollBars, ssBoth);
  });
  // The caption may come straight from a menu item: the "&" marks are dropped and the rest is
  // quoted after "Storico". The file is given by its bare name and looked for under dati.
  MostraStorico("&Saldi di &Magazzino", "SaldiMag.log");
}

}  // namespace
