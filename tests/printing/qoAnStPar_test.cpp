/*
 * Tests two modal windows of text printing: the one that asks for the print parameters and the one
 * that previews the paged text. The parameter tests queue a script that plays the user, open the
 * window through its public function, then compare the caller's selection string and the global
 * print settings with what was entered. The preview tests load a generated text of numbered lines,
 * so lost, repeated or misplaced lines show up by number. Printing runs headless into a temporary
 * folder, and the resulting PDF is read back with pdfinfo and pdftotext, which must be installed.
 */
#include "printing/qoAnStPar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/qoImpost.h"
#include "common/qoServStampa.h"
#include "platform/gfx/Printers.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Grids.h"
#include "printing/qoAnStParForm.h"
#include "printing/qoAntSt3.h"
#include "printing/qoAntSt3Form.h"
#include "support/Finestre.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace qoAnStPar_test {

// Supplies a five-column grid whose first row holds the titles that become the entries of the
// column list. GoogleTest builds a new fixture for each test, so the grid starts afresh, but the
// print settings are globals and keep what an earlier test stored.
class ParametriTestoTest : public qortest::QorTest {
 protected:
  void SetUp() override {
    QorTest::SetUp();
    g.ColCount = 5;
    g.RowCount = 2;
    // The blanks around "Codice" are deliberate: the first test expects the list entry without
    // them.
    g.SetRowCells(0, {" Codice ", "Nome", "Città", "Saldo", "Note"});
  }
  TStringGrid g;
};

// The selection string has one letter per column, S for ticked and N for not, and wins over the
// range where it has a letter. With "SSN" and range 1 to 3, columns 0 to 2 follow the text, column
// 3 is past it but within the range so it is ticked, and column 4 is outside both: "SSNSN".
TEST_F(ParametriTestoTest, ColumnsTickFromTheSelectionThenFromTheRange) {
  struct Caso {
    std::string selezione;
    int prima, ultima;
    std::string spunte;
  } casi[] = {
      {"SSN", 1, 3, "SSNSN"},  // past the text, the columns within the range
      {"", 0, 4, "SSSSS"},
      {"NNNNN", 0, 4, "NNNNN"},
      {"S", 2, 2, "SNSNN"},
  };
  for (const Caso& c : casi) {
    // A new form for each case keeps the ticks of one case out of the next.
    TFormAnStParametri f;
    f.Prepara(g, c.prima, c.ultima, c.selezione, true);
    EXPECT_EQ(f.CheckListBox_Colonne.Items[0], "Codice");  // titles trimmed
    std::string spunte;
    for (int i = 0; i < 5; ++i) spunte += f.CheckListBox_Colonne.Checked(i) ? 'S' : 'N';
    EXPECT_EQ(spunte, c.spunte) << c.selezione;
  }
}

TEST_F(ParametriTestoTest, OkStoresSaneSettingsAndTheSelection) {
  // Zero extra lines makes the window open with the division off, which is why the line count is
  // hidden at first and becomes 1 once the box is ticked.
  StampaTesto.RigheAggiuntiveTesto = 0;
  std::string selezione = "SNS";
  // The script must be queued before the window is opened, because the opening call returns only
  // after the window has closed.
  qortest::Script<TFormAnStParametri>([](TFormAnStParametri& f) {
    EXPECT_FALSE(f.Edit_Righe.Visible);
    f.CheckBox_Dividi.Checked = true;  // with 0 extra lines: 1
    EXPECT_EQ(f.Edit_Righe.Text, "1");
    EXPECT_TRUE(f.Edit_Righe.Visible);
    EXPECT_TRUE(f.CheckBox_Tronca.Visible);
    // Hiding the division group does not discard its value: the single extra line is still
    // expected in the settings after OK.
    f.CheckBox_PiuRighe.Checked = true;
    EXPECT_FALSE(f.GroupBox_Dividi.Visible);
    // Values that are too small are replaced rather than refused, so OK still closes the window;
    // the line spacing of 2 is acceptable and is stored as typed.
    f.Edit_Larghezza.Text = "5";  // becomes 210
    f.Edit_Carattere.Text = "2";  // becomes 9
    f.Edit_Interlinea.Text = "2";
    // Clearing all the ticks first makes the outcome independent of the initial "SNS": ticking
    // column 3 alone gives "NNNSN".
    f.Button_Nessuno.Click();
    f.CheckListBox_Colonne.Checked(3) = true;
    f.BitBtn_Ok.Click();
  });
  ASSERT_TRUE(ChiediParametriTestoFinestra(g, 0, 4, selezione, true));
  EXPECT_EQ(selezione, "NNNSN");
  EXPECT_EQ(StampaTesto.LarghezzaFoglioVert, 210);
  EXPECT_EQ(DimensioneCarattereTesto, 9);
  EXPECT_EQ(StampaTesto.InterlineaTesto, 2);
  EXPECT_EQ(StampaTesto.RigheAggiuntiveTesto, 1);
  EXPECT_TRUE(StampaTesto.DatiSuPiuRigheOk);
  // Unticked, "OK" stores no extra lines.
  qortest::Script<TFormAnStParametri>([](TFormAnStParametri& f) {
    f.CheckBox_Dividi.Checked = false;
    f.BitBtn_Ok.Click();
  });
  ASSERT_TRUE(ChiediParametriTestoFinestra(g, 0, 4, selezione, true));
  EXPECT_EQ(StampaTesto.RigheAggiuntiveTesto, 0);
}

TEST_F(ParametriTestoTest, ChoosingTheNextKindClosesAsCancelButKeepsIt) {
  // Starting from false proves that the true checked later comes from the choice made in the
  // window.
  StampaTesto.StampaTabellareOk = false;
  StampaTesto.InterlineaTesto = 1;
  std::string selezione = "SSSSS";
  qortest::Script<TFormAnStParametri>([](TFormAnStParametri& f) {
    EXPECT_TRUE(f.RadioGroup_Prossima.Visible);
    // This edit exists to be thrown away: the spacing must still be 1 afterwards, since the window
    // closes as cancelled.
    f.Edit_Interlinea.Text = "3";
    // Changing the index is enough to close the window, so the script clicks no button. The
    // function returns false, and the caller has to look at StampaTabellareOk to tell this from a
    // plain cancel.
    f.RadioGroup_Prossima.ItemIndex = 1;  // "Tabellare"
  });
  EXPECT_FALSE(ChiediParametriTestoFinestra(g, 0, 4, selezione, true));
  EXPECT_TRUE(StampaTesto.StampaTabellareOk);
  EXPECT_EQ(StampaTesto.InterlineaTesto, 1);  // nothing else stored
  EXPECT_EQ(selezione, "SSSSS");
  // Without the kind the group is hidden.
  qortest::Script<TFormAnStParametri>([](TFormAnStParametri& f) {
    EXPECT_FALSE(f.RadioGroup_Prossima.Visible);
    f.BitBtn_Annulla.Click();
  });
  EXPECT_FALSE(ChiediParametriTestoFinestra(g, 0, 4, selezione, false));
}

// Sets up one headless test printer and a temporary output folder, and resets the printer again at
// the end. The printing test counts jobs from zero, so it relies on that reset.
class AnteprimaTestoTest : public qortest::QorTest {
 protected:
  void SetUp() override {
    QorTest::SetUp();
    stampe = qortest::NewTempDir("anteprima");
    ResetPrinter();
    SetPrintHeadless(true);
    SetPrintFolder(stampe);
    SetPrintersForTest({"Ufficio"}, 0);
  }
  void TearDown() override {
    ResetPrinter();
    QorTest::TearDown();
  }
  // A text file of n numbered lines.
  std::string File(int n) {
    std::string t;
    for (int i = 1; i <= n; ++i) t += "Riga numero " + std::to_string(i) + "\r\n";
    // The content is plain text despite the extension, and the base name matters because the
    // window caption is expected to show it. The name is fixed, so a test should ask for one file
    // at a time.
    const std::string nome = dir + "Anteprima.rtf";
    qortest::WriteFileBytes(nome, t);
    return nome;
  }
  std::string stampe;
};

TEST_F(AnteprimaTestoTest, PagesBetweenMarginsAndScaleModes) {
  TFormAnteprimaSt3 f;
  f.CaricaTestoAnteprima(File(200));
  EXPECT_EQ(f.Caption, "Anteprima di stampa - Anteprima.rtf");
  // Half an inch at least on every side.
  EXPECT_GE(f.Pagine.MarginLeft, TPrinter::kDotsPerInch / 2);
  EXPECT_GE(f.Pagine.MarginTop, TPrinter::kDotsPerInch / 2);
  const int pagine = f.Pagine.PageCount();
  EXPECT_GT(pagine, 1);
  EXPECT_EQ(f.Label_Pagine.Caption, "Pag. " + std::to_string(pagine));
  EXPECT_EQ(f.Pagine.PageLines(0)[0], "Riga numero 1");
  // Every line once, in order, across the pages.
  int n = 0;
  // The counter runs on across pages, so a skipped or doubled line breaks the match from that
  // point on. The total checked afterwards catches lines missing at the end, which the loop alone
  // would not notice.
  for (int p = 0; p < pagine; ++p)
    for (const std::string& l : f.Pagine.PageLines(p)) EXPECT_EQ(l, "Riga numero " + std::to_string(++n));
  EXPECT_EQ(n, 200);
  // Scale modes: the zoom shows only in "Zoom", columns and rows only in "Più pagine".
  f.PageControl1.ActivePage = &f.TabSheet_Anteprima;
  struct Caso {
    int modo;
    bool zoom, colonne;
  } casi[] = {{psmFullPage, false, false}, {psmPageWidth, false, false}, {psmZoom, true, false},
              {psmMultiPage, false, true}};
  for (const Caso& c : casi) {
    f.ComboBox_Scala.Select(c.modo);
    EXPECT_EQ(f.Edit_Zoom.Visible, c.zoom) << c.modo;
    EXPECT_EQ(f.Edit_Colonne.Visible, c.colonne) << c.modo;
  }
  f.Edit_Colonne.Text = "2";
  // The mode is selected again after the column count is typed, and the view is read only then.
  // With two columns the first two pages stand side by side: same Y, larger X for the second.
  f.ComboBox_Scala.Select(psmMultiPage);
  EXPECT_EQ(f.Vista.Columns, 2);
  const TPoint p0 = f.Pagine.PagePlace(f.Vista, 0), p1 = f.Pagine.PagePlace(f.Vista, 1);
  EXPECT_EQ(p0.Y, p1.Y);
  EXPECT_GT(p1.X, p0.X);
  // The text tab hides the view controls.
  f.PageControl1.ActivePage = &f.TabSheet_Testo;
  f.ComboBox_Scala.Select(psmZoom);
  EXPECT_FALSE(f.ComboBox_Scala.Visible);
  EXPECT_FALSE(f.Edit_Zoom.Visible);
}

TEST_F(AnteprimaTestoTest, EditsReachThePreviewNotTheFile) {
  // Three lines keep the text on one page even with the added one, so the last line of page 0 is
  // the last line of the whole text.
  const std::string nome = File(3);
  const std::string prima = qortest::ReadFileBytes(nome);
  TFormAnteprimaSt3 f;
  f.CaricaTestoAnteprima(nome);
  f.PageControl1.ActivePage = &f.TabSheet_Testo;
  f.Editor.Lines.Add("Aggiunta a mano");
  // Going back to the preview tab comes before the check because the pages are expected to show
  // the edited text from then on.
  f.PageControl1.ActivePage = &f.TabSheet_Anteprima;
  EXPECT_EQ(f.Pagine.PageLines(0).back(), "Aggiunta a mano");
  EXPECT_EQ(qortest::ReadFileBytes(nome), prima);
}

TEST_F(AnteprimaTestoTest, APageRangePrintsThosePages) {
  TFormAnteprimaSt3 f;
  f.CaricaTestoAnteprima(File(300));
  const int pagine = f.Pagine.PageCount();
  ASSERT_GE(pagine, 3);
  const std::string pdf = stampe + "pagine.pdf";
  int massimo = 0;
  // The handler stands in for the user: it records the limits offered, picks the range and returns
  // true to confirm. The output file is set here, before printing starts, so that the PDF lands at
  // a known path.
  ModalDriver::ScriptDialog("TPrintDialog", [&](TCommonDialog& d) {
    auto& p = dynamic_cast<TPrintDialog&>(d);
    massimo = p.MaxPage;
    EXPECT_EQ(p.FromPage, 0);  // all pages at first
    p.FromPage = 2;
    p.ToPage = 3;
    Printer().OutputFile = pdf;
    return true;
  });
  f.Button_StampaClick(nullptr);
  EXPECT_EQ(massimo, pagine);
  ASSERT_EQ(PrintJobs().size(), 1u);
  // The range includes both ends, so 2 to 3 makes two pages.
  EXPECT_EQ(PrintJobs()[0].Pages, 2);
  const std::string info = qortest::UscitaComando("pdfinfo '" + pdf + "'");
  EXPECT_NE(info.find("Pages:"), std::string::npos) << info;
  // The 6 skips the length of "Pages:", and stoi ignores the blanks before the number.
  EXPECT_EQ(std::stoi(info.substr(info.find("Pages:") + 6)), 2) << info;
  const std::string testo = qortest::UscitaComando("pdftotext '" + pdf + "' -");
  EXPECT_EQ(testo.find("Riga numero 1\n"), std::string::npos);
  // PageLines counts from 0, so index 1 is page 2, the first one printed.
  EXPECT_NE(testo.find(f.Pagine.PageLines(1)[0]), std::string::npos) << testo.substr(0, 200);
  // A cancelled dialog prints nothing.
  f.Button_StampaClick(nullptr);
  EXPECT_EQ(PrintJobs().size(), 1u);
}

TEST_F(AnteprimaTestoTest, TheTextPreviewOffersThePagedView) {
  // Registration fills the two callable hooks, which are checked before one of them is called
  // below.
  RegistraServiziTesto();
  EXPECT_TRUE(static_cast<bool>(MostraAnteprimaTesto));
  EXPECT_TRUE(static_cast<bool>(ChiediParametriTesto));
  // The expectations inside the script run only if the window opens; this flag makes the test fail
  // when it never does.
  bool visto = false;
  const std::string nome = File(5);
  qortest::Script<TFormAnteprimaSt3>([&](TFormAnteprimaSt3& f) {
    visto = true;
    EXPECT_FALSE(f.Button_Imposta.Visible);
    EXPECT_EQ(f.PageControl1.ActivePage, &f.TabSheet_Anteprima);
    EXPECT_EQ(f.ComboBox_Scala.ItemIndex, psmPageWidth);
    f.Button_Esci.Click();
  });
  MostraAnteprimaTesto(nome);
  EXPECT_TRUE(visto);
}

}  // namespace qoAnStPar_test
