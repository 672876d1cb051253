// Quick change of a grid column: the dialog's checks and what each operation does to the cells.
#include "common/qoModCol.h"

#include <gtest/gtest.h>

#include "common/qoDomandForm.h"
#include "common/qoModColForm.h"
#include "platform/ui/Grids.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace qoModCol_test {

using ModColTest = qortest::QorTest;

// A grid with a heading and the values of one column (column 1) from row 1.
struct Griglia {
  // Declared before g, which is built with its address: members are destroyed in reverse order, so
  // the grid goes before its form.
  TForm form{"TFormProva"};
  TStringGrid g{&form};
  explicit Griglia(std::vector<std::string> valori, const char* intestazione = "Prezzo") {
    g.ColCount = 3;
    // One row more than the values, for the heading in row 0: three values give RowCount 4 and
    // data rows 1 to 3.
    g.RowCount = static_cast<int>(valori.size()) + 1;
    g.Cells(1, 0) = intestazione;
    for (size_t i = 0; i < valori.size(); ++i) g.Cells(1, static_cast<int>(i) + 1) = valori[i];
    // The current cell picks the column to change, and its text is what the dialog offers as the
    // old value.
    g.Col = 1;
    g.Row = 1;
  }
  std::vector<std::string> Colonna() const {
    std::vector<std::string> v;
    for (int r = 1; r < g.RowCount; ++r) v.push_back(g.Cells(1, r));
    return v;
  }
};

// Sets the script before the call, because the dialog runs inside ModificaColonnaGriglia and is
// answered from there. The last data row, RowCount - 1, is passed as the end of the range. testo
// holds the columns handled as text: without column 1 in it, the cells are read as numbers.
bool Modifica(Griglia& gr, int codice, std::function<void(TFormModCol&)> fai, std::set<int> testo = {}) {
  qortest::Script<TFormModCol>([fai](TFormModCol& f) { fai(f); });
  return ModificaColonnaGriglia(gr.g, codice, gr.g.RowCount - 1, testo);
}

// The error boxes shown, without their "Errore: " heading.
std::vector<std::string> Messaggi() {
  std::vector<std::string> v;
  // rfind from position 0 matches only at the start of the text, and 8 is the length of "Errore:
  // ". Boxes without that heading are kept whole.
  for (const auto& r : ModalDriver::ShownOf("TFormDomand")) v.push_back(r.Text.rfind("Errore: ", 0) == 0 ? r.Text.substr(8) : r.Text);
  return v;
}

TEST_F(ModColTest, PercentAddsToNumbersAndLeavesBlanksBlank) {
  Griglia gr({"100,00", "", "20,00"});
  EXPECT_TRUE(Modifica(gr, 12, [](TFormModCol& f) {
    EXPECT_EQ(f.GroupBox1.Caption, "Modifica della colonna -> Prezzo ");
    EXPECT_TRUE(f.RadioButton2.Checked);
    EXPECT_EQ(f.ComboBox_Operazione.ItemIndex, 2);
    EXPECT_FALSE(f.Edit_Vecchio.Visible);
    EXPECT_TRUE(f.Edit_Numero.Visible);
    // Operation 0 adds the percentage: 100,00 plus 10% is 110,00 and 20,00 becomes 22,00.
    f.ComboBox_Operazione.Select(0);
    f.Edit_Numero.Text = "10";
    f.BitBtn1.Click();
  }));
  EXPECT_EQ(gr.Colonna(), (std::vector<std::string>{"110,00", "", "22,00"}));
  // "-" with 5: the blank stays blank.
  EXPECT_TRUE(Modifica(gr, 12, [](TFormModCol& f) {
    EXPECT_EQ(f.ComboBox_Operazione.ItemIndex, 0);  // remembered
    EXPECT_EQ(f.Edit_Numero.Text(), "10");
    // Operation 4 subtracts from what the first run left: 110,00 - 5 is 105,00 and 22,00 - 5 is
    // 17,00.
    f.ComboBox_Operazione.Select(4);
    f.Edit_Numero.Text = "5";
    f.BitBtn1.Click();
  }));
  EXPECT_EQ(gr.Colonna(), (std::vector<std::string>{"105,00", "", "17,00"}));
  EXPECT_TRUE(Messaggi().empty());
}

TEST_F(ModColTest, RefusedChoicesLeaveTheGridAndReturnFalse) {
  const struct {
    const char* operazione;
    const char* numero;
    const char* messaggio;
  } casi[] = {{"% applicando la percentuale del", "1x", "Valore % errato"},
              {"", "3", "Operazione non valida"},
              {"x per", "3", "Operazione non valida"},
              {"/  dividendo per il numero", "0", "Divisione per zero"}};
  for (const auto& c : casi) {
    // Forgets the boxes of the previous case, so that Messaggi() holds this case's refusal alone.
    ModalDriver::Reset();
    Griglia gr({"100,00", "3,00"});
    EXPECT_FALSE(Modifica(gr, 12, [&c](TFormModCol& f) {
      // Written as text instead of selected by index, so that the empty and incomplete operations
      // can be tried too.
      f.ComboBox_Operazione.Text = c.operazione;
      f.Edit_Numero.Text = c.numero;
      f.BitBtn1.Click();
    })) << c.messaggio;
    EXPECT_EQ(gr.Colonna(), (std::vector<std::string>{"100,00", "3,00"}));
    EXPECT_EQ(Messaggi(), std::vector<std::string>{c.messaggio});
  }
}

TEST_F(ModColTest, AZeroMultiplierAsksFirst) {
  for (int bottone : {1, 0}) {  // 1: "Si"
    ModalDriver::Reset();
    Griglia gr({"100,00"});
    // Set before Modifica because the question comes up inside BitBtn1.Click(), while the column
    // dialog is still open.
    qortest::Script<TFormDomand>([bottone](TFormDomand& d) {
      EXPECT_EQ(d.Label1.Caption, "Attenzione: moltiplicatore uguale a zero. Confermi variazione prezzi");
      (bottone ? d.Button1_si : d.Button2_no).Click();
    });
    const bool fatto = Modifica(gr, 12, [](TFormModCol& f) {
      f.ComboBox_Operazione.Select(2);
      f.Edit_Numero.Text = "0";
      f.BitBtn1.Click();
    });
    EXPECT_EQ(fatto, bottone == 1);
    // After "Si", 100,00 times 0 gives zero, which is written as a blank cell and not as "0,00".
    // After "No" the cell keeps its value.
    EXPECT_EQ(gr.Colonna()[0], bottone ? "" : "100,00");
  }
}

TEST_F(ModColTest, ProgressiveNumbersCountFromTheFirstRowOfTheRange) {
  Griglia gr({"cell", "cell", "cell", "cell", "cell"}, "Codice");
  EXPECT_TRUE(Modifica(
      gr, 0,
      [](TFormModCol& f) {
        EXPECT_TRUE(f.RadioButton1.Checked);
        EXPECT_FALSE(f.RadioButton2.Visible);
        EXPECT_EQ(f.Edit_ARiga.Text(), "5");
        f.RadioButton6.Checked = true;
        EXPECT_TRUE(f.Edit_Separatore.Visible);
        // Counting starts at the first row of the range, not of the grid: row 2 takes 1, padded to
        // three digits as "001", and row 4 takes 1 + 2 * 1 = 3, so "cell-003". Rows 1 and 5 are
        // outside the range and stay as they were.
        f.Edit_DaRiga.Text = "2";
        f.Edit_ARiga.Text = "4";
        f.Edit_Inizio.Text = "1";
        f.Edit_Incremento.Text = "1";
        f.Edit_Lunghezza.Text = "3";
        f.Edit_Separatore.Text = "-";
        f.BitBtn1.Click();
      },
      {1}));
  EXPECT_EQ(gr.Colonna(), (std::vector<std::string>{"cell", "cell-001", "cell-002", "cell-003", "cell"}));
}

TEST_F(ModColTest, RangeIsKeptWithinTheDataRows) {
  Griglia gr({"a", "b", "c"}, "Codice");
  EXPECT_TRUE(Modifica(
      gr, 0,
      [](TFormModCol& f) {
        f.RadioButton4.Checked = true;
        f.Edit_Prefisso.Text = "X";
        // Limits outside the data are brought in, not refused: 0 becomes row 1, just below the
        // heading, and 9 becomes row 3.
        f.Edit_DaRiga.Text = "0";
        f.Edit_ARiga.Text = "9";
        f.BitBtn1.Click();
      },
      {1}));
  EXPECT_EQ(gr.Colonna(), (std::vector<std::string>{"Xa", "Xb", "Xc"}));
}

TEST_F(ModColTest, FromToCountsUnreadableCellsAsZeroAndReportsThemOnce) {
  Griglia gr({"0", "abc", "5", "zz"});
  EXPECT_TRUE(Modifica(gr, 0, [](TFormModCol& f) {
    f.RadioButton1.Checked = true;
    // "abc" and "zz" count as 0, so they match the old value and become 1 along with the real "0";
    // 5 does not match and stays. The two unreadable cells give a single message.
    f.Edit_Vecchio.Text = "0";
    f.Edit_Nuovo.Text = "1";
    f.BitBtn1.Click();
  }));
  EXPECT_EQ(gr.Colonna(), (std::vector<std::string>{"1", "1", "5", "1"}));
  EXPECT_EQ(Messaggi(), std::vector<std::string>{"Dati numerici errati in: Modifica rapida dei Dati"});
  ModalDriver::Reset();
  EXPECT_TRUE(Modifica(gr, 0, [](TFormModCol& f) {
    f.RadioButton1.Checked = true;
    // The column is numeric, so a new value that is not a number stops the whole change. The call
    // still returns true here, unlike the refusals of the operations: a caller can't take true to
    // mean that cells changed.
    f.Edit_Nuovo.Text = "nuovo?";
    f.BitBtn1.Click();
  }));
  EXPECT_EQ(Messaggi(), std::vector<std::string>{"Valori da..a errati"});
  EXPECT_EQ(gr.Colonna(), (std::vector<std::string>{"1", "1", "5", "1"}));
}

TEST_F(ModColTest, TextColumnReplaceAndCancel) {
  Griglia gr({" rosso ", "verde", "rosso"}, "Colore");
  EXPECT_TRUE(Modifica(
      gr, 0,
      [](TFormModCol& f) {
        // The old value keeps its blanks in the box, but the comparison ignores them at both ends:
        // " rosso " also replaces "rosso" in row 3.
        EXPECT_EQ(f.Edit_Vecchio.Text(), " rosso ");  // the current cell
        f.Edit_Nuovo.Text = "blu";
        f.BitBtn1.Click();
      },
      {1}));
  EXPECT_EQ(gr.Colonna(), (std::vector<std::string>{"blu", "verde", "blu"}));
  EXPECT_FALSE(Modifica(
      gr, 0,
      [](TFormModCol& f) {
        // The new value of the last run is offered again.
        EXPECT_EQ(f.Edit_Nuovo.Text(), "blu");
        f.Edit_Nuovo.Text = "giallo";
        f.BitBtn2.Click();
      },
      {1}));
  EXPECT_EQ(gr.Colonna(), (std::vector<std::string>{"blu", "verde", "blu"}));
  // Cancelling leaves the cells alone but still remembers what was typed, for the next time the
  // dialog opens.
  EXPECT_EQ(ModificaColonnaRicordata.NuovoValore, "giallo");
}

TEST_F(ModColTest, RoundingAsksTheCodeWithTheColumnHeading) {
  Griglia gr({"12,345", ""});
  // Answers the rounding dialog that Button_Arrotonda opens. Cancelling it keeps the rounding
  // already shown in Edit_Arrotonda, and the change then goes on with that.
  ModalDriver::Script("TFormArroSc", [](TForm& f) {
    EXPECT_EQ(f.Caption, "Arrotondamento: Arrotondamento dati colonna -> Prezzo");
    f.ModalResult = mrCancel;
  });
  EXPECT_TRUE(Modifica(gr, 16, [](TFormModCol& f) {
    f.RadioButton7.Checked = true;
    EXPECT_EQ(f.Edit_Arrotonda.Text(), "Decimale/due cifre/se diverse da zero");
    f.Button_Arrotonda.Click();
    f.BitBtn1.Click();
  }));
  // Two decimals turn 12,345 into 12,35; the blank cell is not turned into a zero.
  EXPECT_EQ(gr.Colonna(), (std::vector<std::string>{"12,35", ""}));
}

}  // namespace qoModCol_test
