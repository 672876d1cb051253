/*
 * Exercises the windows that ask for a string, a year or a link name, and the grid phrase search
 * that asks through the same string window. A script is queued first, then the function under test
 * opens the window; the script runs while it is open, checks the controls and clicks BitBtn1 to
 * confirm or BitBtn2 to cancel. Results come back as return values, through t, or in the shared
 * RicercaFrase, NomiLink and OpzioniLotto.
 */
#include "common/qsLegStr.h"

#include "common/hhLegStr.h"
#include "common/hhLegStrForm.h"
#include "common/qoImpost.h"
#include "common/qsLegStrForm.h"
#include "platform/os/Clock.h"
#include "platform/ui/Grids.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

using qortest::QorTest;

namespace qsLegStr_test {
// The cast is on a reference, so a window of another class throws std::bad_cast instead of giving
// a null pointer.
TFormLeggiStr& Leggi(TForm& f) { return dynamic_cast<TFormLeggiStr&>(f); }
TFormLeggiNomeLink& NomeLink(TForm& f) { return dynamic_cast<TFormLeggiNomeLink&>(f); }
// Queues the answer for the next TFormLeggiStr. The capture is by value because the script runs
// after this function has returned. The text is typed even when ok is false, so a cancel has
// something to discard.
void Rispondi(const std::string& testo, bool ok) {
  ModalDriver::Script("TFormLeggiStr", [=](TForm& f) {
    Leggi(f).LabeledEdit1.Text = testo;
    (ok ? Leggi(f).BitBtn1 : Leggi(f).BitBtn2).Click();
  });
}

class LeggiStrTest : public QorTest {};

TEST_F(LeggiStrTest, ChiediStringaWithAndWithoutTheHiddenFieldMark) {
  std::string t;
  // "[...]" opens ticked over an empty edit, and OK gives "[...]".
  qortest::Script<TFormLeggiStr>([](TFormLeggiStr& d) {
    EXPECT_TRUE(d.CheckBox1.Visible);
    EXPECT_TRUE(d.CheckBox1.Checked);
    EXPECT_EQ(d.LabeledEdit1.Text(), "");
    EXPECT_FALSE(d.SpinEdit2.Visible);
    EXPECT_EQ(d.Caption, "Definizione Nome Campo");
    EXPECT_EQ(d.LabeledEdit1.EditLabel.Caption, "Nome da dare al campo");
    d.BitBtn1.Click();
  });
  ChiediStringa("Definizione Nome Campo", "Nome da dare al campo", "[...]", true, t);
  EXPECT_EQ(t, "[...]");
  // Typing unticks the box; the text typed is given.
  qortest::Script<TFormLeggiStr>([](TFormLeggiStr& d) {
    d.LabeledEdit1.Text = "Colore";
    EXPECT_FALSE(d.CheckBox1.Checked);
    d.BitBtn1.Click();
  });
  ChiediStringa("c", "p", "[...]", true, t);
  EXPECT_EQ(t, "Colore");
  Rispondi("", true);
  ChiediStringa("c", "p", "vecchio", true, t);
  EXPECT_EQ(t, "[...]");
  Rispondi("nuovo", false);
  ChiediStringa("c", "p", "vecchio", true, t);
  // t still held "[...]" from the call before, so "vecchio" shows that cancelling writes the
  // starting text into t rather than leaving t alone.
  EXPECT_EQ(t, "vecchio");
  ChiediStringa("c", "p", "vecchio", false, t);  // unscripted: closed
  EXPECT_EQ(t, "vecchio");
}

TEST_F(LeggiStrTest, ChiediAnnoGivesTheNumberOnlyWhenConfirmed) {
  qortest::Script<TFormLeggiStr>([](TFormLeggiStr& d) {
    EXPECT_FALSE(d.LabeledEdit1.Visible);
    EXPECT_EQ(d.Label2.Caption, "Anno Contabile");
    EXPECT_EQ(d.SpinEdit2.Value(), 2024);
    d.SpinEdit2.Value = 2025;
    d.BitBtn1.Click();
  });
  EXPECT_EQ(ChiediAnno("Anno Contabile su cui si vuole lavorare", "Anno Contabile", 2024), 2025);
  ModalDriver::Script("TFormLeggiStr", [](TForm& f) {
    Leggi(f).SpinEdit2.Value = 2030;
    Leggi(f).BitBtn2.Click();
  });
  // 2030 was typed, yet cancelling returns the 2024 passed in.
  EXPECT_EQ(ChiediAnno("a", "b", 2024), 2024);
}

// Cells hold their own coordinates, such as "r5c2", so no phrase searched for matches until a test
// overwrites a cell. Row 0 is fixed, as the title row.
void Riempi(TStringGrid& g, int righe) {
  g.ColCount = 3;
  g.RowCount = righe;
  g.FixedCols = 0;
  g.FixedRows = 1;
  for (int r = 0; r < righe; ++r)
    for (int c = 0; c < 3; ++c) g.Cells(c, r) = "r" + std::to_string(r) + "c" + std::to_string(c);
}

TEST_F(LeggiStrTest, PhraseSearchFindsCapitalsAnywhereAndGoesOn) {
  TForm f("TFormProva");
  TStringGrid g{&f};
  Riempi(g, 20);
  g.Cells(2, 5) = "Via ROSSINI 3";
  g.Cells(1, 9) = "rossini";
  Rispondi("rossini", true);
  // True asks for the phrase; the search starts at row 1, and 0 as the last argument sets no
  // earlier stopping row.
  CercaFraseGriglia(true, g, 1, 0);
  EXPECT_EQ(RicercaFrase.FraseRicerca, "ROSSINI");
  EXPECT_EQ(g.Row(), 5);
  EXPECT_EQ(g.Col(), 2);
  CercaFraseGriglia(false, g, 1, 0);  // last column: next row
  EXPECT_EQ(g.Row(), 9);
  EXPECT_EQ(g.Col(), 1);
}

TEST_F(LeggiStrTest, PhraseInTheTitleRowSelectsRowOneThenGoesOnFromRowZero) {
  TForm f("TFormProva");
  TStringGrid g{&f};
  Riempi(g, 20);
  g.Cells(0, 0) = "Codice";
  g.Cells(1, 0) = "Descrizione codice";
  Rispondi("codice", true);
  CercaFraseGriglia(true, g, 0, 0);
  EXPECT_TRUE(RicercaFrase.TrovataRigaZero);
  EXPECT_EQ(g.Row(), 1);
  EXPECT_EQ(g.Col(), 0);
  // Row 1 is selected, but the match was in row 0, so the search resumes there at column 1 and
  // finds "Descrizione codice". Resuming from row 1 would miss it, as that row holds only "r1c0"
  // to "r1c2".
  CercaFraseGriglia(false, g, 0, 0);
  EXPECT_EQ(g.Row(), 1);
  EXPECT_EQ(g.Col(), 1);
}

TEST_F(LeggiStrTest, NotFoundSelectsTheRowAfterTheLastSearched) {
  TForm f("TFormProva");
  TStringGrid g{&f};
  Riempi(g, 20);
  g.Cells(1, 15) = "xyz";  // beyond the rows searched
  Rispondi("xyz", true);
  // Rows 1 to 10 are searched, so "xyz" in row 15 is missed and row 11 is selected, with no
  // message box.
  CercaFraseGriglia(true, g, 1, 10);
  EXPECT_EQ(g.Row(), 11);
  EXPECT_EQ(g.Col(), 0);
  EXPECT_EQ(ModalDriver::ShownOf("TFormDomand").size(), 0u);
  // Empty answer searches "[...]"; cancelled keeps the phrase; no phrase finds nothing.
  Rispondi("", true);
  CercaFraseGriglia(true, g, 1, 0);
  EXPECT_EQ(RicercaFrase.FraseRicerca, "[...]");
  // Without this the cancelled window would keep "[...]" as its phrase, and the case of no phrase
  // would not be reached.
  AzzeraRicercaFrase();
  ModalDriver::Script("TFormLeggiStr", [](TForm& f2) { Leggi(f2).BitBtn2.Click(); });
  CercaFraseGriglia(true, g, 1, 0);
  // With no stopping row given, the selection ends on the last of the 20 rows.
  EXPECT_EQ(g.Row(), 19);
}

TEST_F(LeggiStrTest, NameLinkSizesByMode) {
  struct Caso {
    int modo, altezza;
    bool link, codifica, prefisso;
  } casi[] = {{1, 180, true, false, false}, {2, 252, false, true, false}, {3, 180, false, false, true}};
  for (auto c : casi) {
    qortest::Script<TFormLeggiNomeLink>([c](TFormLeggiNomeLink& d) {
      EXPECT_EQ(d.Height, c.altezza) << c.modo;
      EXPECT_EQ(d.LabeledEdit2.Visible, c.link);
      EXPECT_EQ(d.SpeedButton1.Visible, c.link);
      EXPECT_EQ(d.RadioGroup1.Visible, c.codifica);
      EXPECT_EQ(d.CheckBox1.Visible, c.codifica);
      EXPECT_EQ(d.LabeledEdit3.Visible, c.prefisso);
      if (c.modo == 2) {
        EXPECT_EQ(d.RadioGroup1.Top, 68);
        EXPECT_FALSE(d.RadioGroup1.Enabled);
        d.CheckBox1.Checked = true;
        EXPECT_TRUE(d.RadioGroup1.Enabled);
      }
      if (c.modo == 3) {
        // In mode 3 the name edit gives up room on its left to the prefix: a prefix 80 wide would
        // put it at 91, still ending 8 short of the right edge.
        EXPECT_EQ(d.LabeledEdit1.Left, d.LabeledEdit3.Width + 11);
        EXPECT_EQ(d.LabeledEdit1.Left + d.LabeledEdit1.Width, d.ClientWidth() - 8);
        EXPECT_EQ(d.LabeledEdit3.Text(), "Lotto");
      }
      d.BitBtn1.Click();
    });
    EXPECT_TRUE(ChiediNomeLink("nome", "testo", c.modo));
  }
}

TEST_F(LeggiStrTest, NameLinkCancelledKeepsTextsAndTheCodingChosen) {
  SetClock(EncodeDate(2024, 3, 7));
  // Starts at 1 so that the 0 expected after the cancel can only come from the choice made in the
  // window.
  OpzioniLotto.CodificaLotto = 1;
  qortest::Script<TFormLeggiNomeLink>([](TFormLeggiNomeLink& d) {
    EXPECT_EQ(d.LabeledEdit1.Text(), "ART1");  // opening does not make a code
    d.CheckBox1.Checked = true;
    d.RadioGroup1.ItemIndex = 0;
    EXPECT_EQ(d.LabeledEdit1.Text(), "070324");  // gg mm aa of today
    d.BitBtn2.Click();
  });
  EXPECT_FALSE(ChiediNomeLink("ART1", "Lotto", 2));
  // The edit held "070324" when cancelled, but the name passed in is what remains; the coding
  // choice is not rolled back with it.
  EXPECT_EQ(NomiLink.NomeLink, "ART1");
  EXPECT_EQ(NomiLink.TestoLink, "Lotto");
  EXPECT_EQ(OpzioniLotto.CodificaLotto, 0);
  qortest::Script<TFormLeggiNomeLink>([](TFormLeggiNomeLink& d) {
    d.LabeledEdit1.Text = "Guida";
    d.LabeledEdit2.Text = "vendite\\calcolatrice.html";
    uint16_t k = VK_RETURN;
    d.LabeledEdit1.KeyDown(k);  // Enter moves on to the link
    d.BitBtn1.Click();
  });
  EXPECT_TRUE(ChiediNomeLink("x", "y", 1));
  EXPECT_EQ(NomiLink.NomeLink, "Guida");
  EXPECT_EQ(NomiLink.TestoLink, "vendite\\calcolatrice.html");
}

}  // namespace qsLegStr_test
