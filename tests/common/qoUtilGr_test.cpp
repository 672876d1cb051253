/*
 * Checks the helpers for grids, combo boxes, opened files and folders, and help notes by calling
 * them and reading back the control, the recorded dialogs or the opener's arguments. Much of the
 * input is global state: grid settings and the help note record are set before the call that reads
 * them. Dialogs run through ModalDriver, so a test scripts the answer before the call that shows
 * the dialog and counts the dialogs afterwards. Files and folders are opened either in recording
 * mode, which only lists the requests, or through a small xdg-open script placed first on PATH.
 */
#include "common/qoUtilGr.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/qoCartProg.h"
#include "common/qoColori.h"
#include "common/qoDomandForm.h"
#include "common/qoImpost.h"
#include "common/qoMessagg.h"
#include "common/qolibPath.h"
#include "platform/os/Process.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

using qortest::QorTest;

class UtilGrTest : public QorTest {
 protected:
  void TearDown() override {
    LiberaFinestraAttesa();  // the sort's progress window goes with the test
    QorTest::TearDown();
  }
};

// The cases sit on both sides of the limits: heights 15 and 50 with steps 1 and 19 are accepted,
// while 14 and 51 with steps 0 and 20 fall back to height 24 and Tahoma 8. Each rejected case
// breaks both limits at once, so it does not show which setting alone causes the fallback.
TEST_F(UtilGrTest, GridLookTakesOnlySaneSettings) {
  struct Caso {
    int altezza, passo;
    int attesaAltezza, attesaFont;
    std::string attesoNome;
  };
  for (const Caso& c : {Caso{14, 0, 24, 8, "Tahoma"}, Caso{51, 20, 24, 8, "Tahoma"}, Caso{15, 1, 15, 9, "Arial"},
                        Caso{50, 19, 50, 27, "Arial"}}) {
    SCOPED_TRACE(c.altezza);
    OpzioniGriglie.AltezzaRigheGriglie = c.altezza;
    OpzioniGriglie.PassoFontGriglie = c.passo;
    TStringGrid g;
    ImpostaAspettoGriglia(g);
    EXPECT_EQ(g.DefaultRowHeight, c.attesaAltezza);
    EXPECT_EQ(g.Font.Size, c.attesaFont);
    EXPECT_EQ(g.Font.Name, c.attesoNome);
    EXPECT_EQ(g.FixedColor, ColoriFinestre.ColoreFisso);
    // The size computed on its own must agree with the one the grid was given.
    EXPECT_EQ(CalcolaDimensioneFontGriglia(), c.attesaFont);
    std::string nome;
    // Tahoma is only the proposed name: with accepted settings the answer is Arial, and the
    // proposal survives only in the fallback cases.
    ScegliNomeFontGriglia("Tahoma", nome);
    EXPECT_EQ(nome, c.attesoNome);
  }
}

namespace qoUtilGr_test {
// Cells takes column, then row. The three texts holding "ros" differ in case, and "Carosello" has
// it in the middle, so finding them all needs a search that ignores case and looks inside the
// text.
void Riempi(TStringGrid& g) {
  g.ColCount = 2;
  g.RowCount = 8;
  g.FixedRows = 1;
  g.FixedCols = 0;
  g.Cells(0, 5) = "ROSSI";
  g.Cells(1, 2) = "ROSA";
  g.Cells(1, 6) = "Carosello";
}

TEST_F(UtilGrTest, QuickSearchScansColumnsBeforeRows) {
  TStringGrid g;
  Riempi(g);
  TComboBox combo;
  combo.Text = "ros";
  int col = -1;
  // The third and fourth arguments are the row and column to start from, and the column found
  // comes back in col. Row 5 of column 0 wins over row 2 of column 1 because a column is finished
  // before the next one begins.
  ASSERT_TRUE(CercaRapidaGriglia(1, 0, 1, 0, col, g, combo));
  EXPECT_EQ(col, 0);
  EXPECT_EQ(g.Row(), 5);
  EXPECT_EQ(g.Col(), 0);
  // Going on after the last hit of column 0: the next column from the first data row.
  ASSERT_TRUE(CercaRapidaGriglia(1, 0, 6, col, col, g, combo));
  EXPECT_EQ(col, 1);
  EXPECT_EQ(g.Row(), 2);
  // Starting at row 3 passes over "ROSA" in row 2, so the next hit is "Carosello" in row 6.
  ASSERT_TRUE(CercaRapidaGriglia(1, 0, 3, col, col, g, combo));
  EXPECT_EQ(g.Row(), 6);
  EXPECT_EQ(combo.Color, clWindow);
  // Nothing further: light red, the column kept.
  EXPECT_FALSE(CercaRapidaGriglia(1, 0, 7, col, col, g, combo));
  EXPECT_EQ(col, 1);
  EXPECT_EQ(combo.Color, ColoreRicercaFallita);
  // An empty text finds nothing and resets the colour.
  combo.Text = "";
  EXPECT_FALSE(CercaRapidaGriglia(1, 0, 1, 0, col, g, combo));
  EXPECT_EQ(combo.Color, clWindow);
}

TEST_F(UtilGrTest, QuickSearchTrimsOnlyForTheStandardGrid) {
  TStringGrid g;
  Riempi(g);
  TComboBox combo;
  combo.Text = "rossi ";
  int col = -1;
  // Without its trailing blank the text matches "ROSSI"; the other search keeps the blank, and no
  // cell contains "rossi" followed by one.
  EXPECT_TRUE(CercaRapidaGriglia(1, 0, 1, 0, col, g, combo));
  EXPECT_FALSE(CercaRapidaJvGriglia(1, 0, 1, 0, col, g, combo));
}

// Reads from row 1, as row 0 is the heading and takes no part in the sort.
std::vector<std::string> Colonna(const TStringGrid& g, int c) {
  std::vector<std::string> v;
  for (int r = 1; r < g.RowCount; ++r) v.push_back(g.Cells(c, r));
  return v;
}
// Column 1 gets the original index of each row, "r0", "r1" and so on. After a sort it shows
// whether whole rows moved together and whether equal keys kept their order.
void Carica(TStringGrid& g, const std::vector<std::string>& valori) {
  g.ColCount = 2;
  g.RowCount = static_cast<int>(valori.size()) + 1;
  for (size_t i = 0; i < valori.size(); ++i) {
    g.Cells(0, static_cast<int>(i) + 1) = valori[i];
    g.Cells(1, static_cast<int>(i) + 1) = "r" + std::to_string(i);  // the rest of the row follows
  }
}

TEST_F(UtilGrTest, SortByNumbersTextsAndDates) {
  using V = std::vector<std::string>;
  struct Caso {
    V valori;
    int ordine, numerico, data;
    V attesi, altra;
  };
  // As texts "10" comes before "2"; as numbers it comes last. With the numeric argument at 2 the
  // content decides, so order 2 gives 10, 3, 2 but a, b, c. The date cases come out by calendar:
  // 15/01/2020 precedes 01/02/2020, although text order would reverse them.
  const Caso casi[] = {
      {{"3", "10", "2"}, 1, 1, 0, {"2", "3", "10"}, {"r2", "r0", "r1"}},
      {{"3", "10", "2"}, 1, 0, 0, {"10", "2", "3"}, {"r1", "r2", "r0"}},
      {{"3", "10", "2"}, 2, 2, 0, {"10", "3", "2"}, {"r1", "r0", "r2"}},  // order 2 on numbers: descending
      {{"b", "c", "a"}, 2, 2, 0, {"a", "b", "c"}, {"r2", "r0", "r1"}},     // order 2 on texts: ascending
      {{"b", "c", "a"}, 3, 0, 0, {"c", "b", "a"}, {"r1", "r0", "r2"}},
      {{"01/02/2020", "15/01/2020"}, 1, 0, 1, {"15/01/2020", "01/02/2020"}, {"r1", "r0"}},
      {{"01/02/2020", "15/01/2020", "03/03/2019"}, 1, 0, 2, {"03/03/2019", "15/01/2020", "01/02/2020"},
       {"r2", "r1", "r0"}},
      {{"x", "x", "a"}, 1, 0, 0, {"a", "x", "x"}, {"r2", "r0", "r1"}},  // equal rows keep their order
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.valori[0] + " order " + std::to_string(c.ordine));
    TStringGrid g;
    Carica(g, c.valori);
    OrdinaGriglia(g, 0, 1, g.RowCount - 1, c.ordine, c.numerico, c.data);
    EXPECT_EQ(Colonna(g, 0), c.attesi);
    EXPECT_EQ(Colonna(g, 1), c.altra);
  }
}

TEST_F(UtilGrTest, SortOutsideTheGridDoesNothingAndLongSortsAsk) {
  TStringGrid g;
  Carica(g, {"3", "1"});
  // Column 2 does not exist in a grid of two columns, and the next call has its last row before
  // its first; both must leave the rows alone.
  OrdinaGriglia(g, 2, 1, 2, 1, 1, 0);
  OrdinaGriglia(g, 0, 1, 0, 1, 1, 0);
  OrdinaGriglia(g, 0, 1, 5, 1, 1, 0);  // beyond the last row
  EXPECT_EQ(Colonna(g, 0), (std::vector<std::string>{"3", "1"}));

  std::vector<std::string> molti;
  // The values are loaded in descending order, so an ascending sort that ran in spite of the
  // refusal would put "1" in the first row.
  for (int i = 1500; i > 0; --i) molti.push_back(std::to_string(i));
  Carica(g, molti);
  // The answer has to be registered before the sort, which shows the question while it runs.
  qortest::Script<TFormDomand>([](TFormDomand& f) { f.Button2_no.Click(); });
  OrdinaGriglia(g, 0, 1, 1500, 1, 1, 0);
  EXPECT_EQ(g.Cells(0, 1), "1500");  // declined: untouched
  // The count covers the whole test, so the short calls above asked nothing.
  EXPECT_EQ(ModalDriver::ShownOf("TFormDomand").size(), 1u);
}

TEST_F(UtilGrTest, ComboListsToAndFromOneText) {
  TComboBox combo;
  // Each "|" closes an item, so the final one does not add an empty third entry.
  CaricaVociCombo(combo, "a|b|");
  ASSERT_EQ(combo.Items.Count(), 2);
  EXPECT_EQ(combo.Items[1], "b");
  std::string t;
  UnisciVociCombo(combo, t);
  EXPECT_EQ(t, "a|b|");
  std::string lungo;
  // Of 120 items the first 100 are kept, v0 to v99. The last being v99 also shows that the earlier
  // "a" and "b" were replaced, not added to.
  for (int i = 0; i < 120; ++i) lungo += "v" + std::to_string(i) + "|";
  CaricaVociCombo(combo, lungo);
  EXPECT_EQ(combo.Items.Count(), 100);
  EXPECT_EQ(combo.Items[99], "v99");
  // The item's own "|" becomes a blank.
  combo.Clear();
  combo.Items.Add("x|y");
  // The text still holds "a|b|" from before, and the result shows that it is overwritten.
  UnisciVociCombo(combo, t);
  EXPECT_EQ(t, "x y|");

  // An entry differing only in case counts as already present and a blank one is refused, so three
  // attempts leave one item.
  combo.Clear();
  combo.Text = "Rossi";
  AggiungiVoceCombo(combo);
  combo.Text = "ROSSI";
  AggiungiVoceCombo(combo);
  combo.Text = "  ";
  AggiungiVoceCombo(combo);
  EXPECT_EQ(combo.Items.Count(), 1);
}

TEST_F(UtilGrTest, CreatedFileOpenedOrAnnounced) {
  SetShellOpenRecording(true);
  ClearShellOpenRequests();
  OpzioniGriglie.NomeFileCreato = dir + "export.csv";
  MostraFileCreato("");
  EXPECT_TRUE(ModalDriver::ShownOf("TFormDomand").empty());  // no file: nothing
  qortest::WriteFileBytes(dir + "export.csv", "x");
  const std::string atteso = "File " + dir + "export.csv creato";
  // Closing the dialog without choosing to open the file must send no request; the count of one
  // further down would otherwise be two.
  qortest::Script<TFormDomand>([atteso](TFormDomand& f) {
    EXPECT_EQ(f.Label1.Caption, atteso);
    f.Close();
  });
  MostraFileCreato("");
  // With this option on, the file is opened directly, and no dialog answer is scripted for the
  // call.
  OpzioniGriglie.ApriFileCreatiOk = true;
  MostraFileCreato("");
  ASSERT_EQ(ShellOpenRequests().size(), 1u);
  EXPECT_EQ(ShellOpenRequests()[0], dir + "export.csv");
  ForceDirectories(RisolviCartella("./Pdf"));
  EsploraCartella("./Pdf");
  EXPECT_EQ(ShellOpenRequests().size(), 2u);
  EXPECT_NE(ShellOpenRequests()[1].find("Pdf"), std::string::npos);
  // The request must carry the resolved folder, not the relative "./Pdf" that was passed in.
  EXPECT_NE(ShellOpenRequests()[1][0], '.');
  SetShellOpenRecording(false);
}

namespace qoUtilGr_test {
// A desktop (DISPLAY) whose opener is what PATH finds first, for the life of the object: the
// stand-in xdg-open of a test answers.
class DesktopFinto {
 public:
  explicit DesktopFinto(const std::string& path) {
    const char* p = std::getenv("PATH");
    const char* d = std::getenv("DISPLAY");
    path_ = p ? p : "";
    // An unset DISPLAY is kept apart from an empty one, so that the destructor can unset it again
    // instead of leaving an empty value.
    display_ = d ? std::optional<std::string>(d) : std::nullopt;
    setenv("DISPLAY", ":97", 1);
    setenv("PATH", path.c_str(), 1);
    // While recording is on, requests are only listed; it must be off for the script on PATH to be
    // started.
    SetShellOpenRecording(false);
  }
  ~DesktopFinto() {
    setenv("PATH", path_.c_str(), 1);
    if (display_)
      setenv("DISPLAY", display_->c_str(), 1);
    else
      unsetenv("DISPLAY");
    ModalDriver::Reset();
  }

 private:
  std::string path_;
  std::optional<std::string> display_;
};
}  // namespace qoUtilGr_test

// A folder the desktop cannot show is told with its path, never dropped silently: a missing folder,
// no xdg-open on the path, or an xdg-open that fails.
TEST_F(UtilGrTest, AFolderThatCannotBeShownIsToldWithItsPath) {
  const std::string bin = dir + "bin/", cartella = dir + "Scambio";
  ForceDirectories(bin);
  // PATH holds only this folder, so with no script written there no xdg-open can be found, even if
  // the computer has one. For the same reason the slow script calls sleep by its full path.
  const qoUtilGr_test::DesktopFinto desktop(bin);  // the stand-in xdg-open on PATH answers
  // The script's exit code selects the message: 0 shows the folder, 3 means no file manager, 4
  // means it did not open the folder. The case that sleeps 2.6 seconds must still get the message
  // for 3, so a late failure may not be taken for success.
  struct Caso {
    const char* xdgOpen;  // the script, or none
    bool cartella;
    std::string errore;  // "" when the folder is shown
  } casi[] = {
      {"#!/bin/sh\nexit 0\n", true, ""},
      {"#!/bin/sh\nexit 0\n", false, "Errore: Impossibile aprire la cartella \"" + cartella + "\": la cartella non esiste"},
      {nullptr, true,
       "Errore: Impossibile aprire la cartella: manca il programma \"xdg-open\" del desktop (pacchetto xdg-utils).\n"
       "La cartella è:\n" + cartella},
      // A desktop without a file manager.
      {"#!/bin/sh\nexit 3\n", true,
       "Errore: Impossibile aprire la cartella: su questo computer non è installato un programma di gestione dei "
       "file.\nLa cartella è:\n" + cartella},
      // The same, answered after seconds, as xdg-open does on a bare system.
      {"#!/bin/sh\n/bin/sleep 2.6\nexit 3\n", true,
       "Errore: Impossibile aprire la cartella: su questo computer non è installato un programma di gestione dei "
       "file.\nLa cartella è:\n" + cartella},
      {"#!/bin/sh\nexit 4\n", true,
       "Errore: Impossibile aprire la cartella: il programma di gestione dei file non l'ha aperta.\nLa cartella è:\n" +
           cartella},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.errore);
    ModalDriver::Reset();
    // The script of the previous case must go first, or the case without one would still find it.
    DeleteFile(bin + "xdg-open");
    if (c.xdgOpen) {
      qortest::WriteFileBytes(bin + "xdg-open", c.xdgOpen);
      // A newly written file is not executable, and the opener has to be run as a program.
      std::filesystem::permissions(bin + "xdg-open", std::filesystem::perms::owner_all);
    }
    // The folder is set up anew for each case, since the one before may have removed it. The
    // removal works because the folder is empty.
    if (c.cartella)
      ForceDirectories(cartella);
    else
      std::filesystem::remove(cartella);
    EsploraCartella(cartella);
    const auto shown = ModalDriver::ShownOf("TFormDomand");
    if (c.errore.empty()) {
      EXPECT_TRUE(shown.empty());
    } else {
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0].Text, c.errore);
    }
  }
}

// What reaches the desktop's opener, as a stand-in xdg-open records its arguments: a file or folder
// goes from "/" whatever its name ("-x", "--help"), a page as its address; an address the opener
// would take for one of its options is not handed on, and is told as a page not opened.
TEST_F(UtilGrTest, NothingReachesTheOpenerAsAnOption) {
  const std::string bin = dir + "bin/", argomenti = dir + "argomenti.txt";
  const std::string prog = CartelleProgramma.CartellaProgramma;
  ASSERT_FALSE(prog.empty());
  ASSERT_EQ(prog[0], '/');
  ForceDirectories(bin);
  // The script writes one argument per line, so a path with a blank stays on one line if it was
  // passed whole and would give two if it was split. It appends, so the file must be removed
  // before each case.
  qortest::WriteFileBytes(
      bin + "xdg-open", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + argomenti + "'; done\nexit 0\n");
  std::filesystem::permissions(bin + "xdg-open", std::filesystem::perms::owner_all);
  ForceDirectories(prog + "Pdf");
  ForceDirectories(prog + "--help");
  qortest::WriteFileBytes(prog + "Pdf/-x", "x");
  qortest::WriteFileBytes(prog + "-x", "x");
  qortest::WriteFileBytes(prog + "Pdf/Fattura 1.pdf", "%PDF");
  // The folder of the script comes first, so it is chosen before any xdg-open in the system
  // folders.
  const qoUtilGr_test::DesktopFinto desktop(bin + ":/usr/bin:/bin");
  struct Caso {
    const char* nome;
    std::function<void()> apri;
    std::string passato;  // what the opener got, or "" when it was not started
    std::string errore;   // what the user was told, or ""
  } casi[] = {
      {"file \"-x\", relative", [] { ApriFileShell("Pdf/-x"); }, prog + "Pdf/-x", ""},
      {"file \"-x\" of the program folder", [] { ApriFileShell("-x"); }, prog + "-x", ""},
      {"file, absolute", [&] { ApriFileShell(prog + "Pdf/Fattura 1.pdf"); }, prog + "Pdf/Fattura 1.pdf", ""},
      {"file, relative with a blank", [] { ApriFileShell("Pdf/Fattura 1.pdf"); }, prog + "Pdf/Fattura 1.pdf", ""},
      // The program folder is the current folder.
      {"folder \"--help\", as a record's folder field may hold it", [] { EsploraCartella("--help"); }, prog + "--help",
       ""},
      {"folder of the program folder", [] { EsploraCartella(".Pdf"); }, prog + "Pdf", ""},
      {"page \"--help\"", [] { EXPECT_FALSE(ApriPaginaWeb("--help", "la pagina")); }, "",
       "Errore: Impossibile aprire la pagina: l'indirizzo non è valido.\nL'indirizzo è:\n--help"},
      {"page \"-x\"", [] { EXPECT_FALSE(ApriPaginaWeb("-x", "la pagina degli aggiornamenti")); }, "",
       "Errore: Impossibile aprire la pagina degli aggiornamenti: l'indirizzo non è valido.\nL'indirizzo è:\n-x"},
      {"page", [] { EXPECT_TRUE(ApriPaginaWeb("https://www.qorvane.it/-x", "la pagina")); },
       "https://www.qorvane.it/-x", ""},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    ModalDriver::Reset();
    std::filesystem::remove(argomenti);
    c.apri();
    // No file means that the script recorded nothing, which is what the refused addresses expect.
    const std::vector<std::string> passati =
        FileExists(argomenti) ? qortest::ReadLines(argomenti) : std::vector<std::string>{};
    for (const std::string& a : passati) EXPECT_NE(a[0], '-') << a;
    if (c.passato.empty()) {
      EXPECT_TRUE(passati.empty());
    } else {
      ASSERT_EQ(passati.size(), 1u);
      EXPECT_EQ(passati[0], c.passato);
    }
    const auto shown = ModalDriver::ShownOf("TFormDomand");
    if (c.errore.empty()) {
      // The text is read only when the check fails, and then the list has at least one entry, so
      // indexing it is valid.
      EXPECT_TRUE(shown.empty()) << shown[0].Text;
    } else {
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0].Text, c.errore);
    }
  }
}

TEST_F(UtilGrTest, HelpNoteLoadedOncePerPage) {
  ForceDirectories(dir + "Help");
  TRichEdit a;
  a.Lines.Add("nota");
  // The file name is the form's name followed by the page in two digits: page 3 of TFormX gives
  // TFormX03.rtf.
  a.SaveToFile(dir + "Help/TFormX03.rtf");
  TRichEdit e;
  // This matches no page requested here, so the first call has to load the file.
  NotaAiuto.PaginaNotaAiuto = -1;
  CaricaNotaAiuto(e, true, "TFormX", 3);
  ASSERT_EQ(e.Lines.Count(), 1);
  EXPECT_EQ(e.Lines[0], "nota");
  EXPECT_EQ(NotaAiuto.FileNotaAiuto, dir + "Help/TFormX03.rtf");
  // The extra line is a marker: a reload would bring the count back to 1.
  e.Lines.Add("tocco");
  CaricaNotaAiuto(e, true, "TFormX", 3);  // same page: not loaded again
  EXPECT_EQ(e.Lines.Count(), 2);
  CaricaNotaAiuto(e, true, "TFormX", 4);  // no such file
  EXPECT_EQ(e.Lines.Count(), 0);
  EXPECT_EQ(NotaAiuto.FileNotaAiuto, "");
  // With notes switched off, the control and the stored file name are both cleared, even though
  // the file for page 3 exists.
  OpzioniGriglie.NoteAiutoOk = false;
  NotaAiuto.PaginaNotaAiuto = -3;
  e.Lines.Add("x");
  CaricaNotaAiuto(e, true, "TFormX", 3);
  EXPECT_EQ(e.Lines.Count(), 0);
  EXPECT_EQ(NotaAiuto.FileNotaAiuto, "");
}

}  // namespace qoUtilGr_test
