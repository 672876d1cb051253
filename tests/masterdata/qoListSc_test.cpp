// The price-list and discount-band choice: the two modes' captions and widths, the values given
// back, and the notes kept only when confirmed.
#include "archive/qoParUltVendite.h"
#include "masterdata/qoListSc.h"
#include "masterdata/qoListScForm.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace {

// Checks the window behind ScegliListino, which picks a price list or, with the last argument at
// 1, a discount band. Each case scripts the window first, then makes the call that opens it: the
// script looks at the controls, changes them and closes with Ok or Annulla. The number and the
// update flag go in and come back through the first two arguments, while the notes live in the
// global UltDocumenti.
class ListScTest : public qortest::QorTest {};

TEST_F(ListScTest, TheTwoModesShowTheirChoices) {
  struct Caso {
    uint8_t fasce;
    const char *caption, *gruppo, *sei, *sette;
    int larghezza;
    bool dieci;
  };
  const Caso casi[] = {{0, "Scelta Listino da Applicare", " Listino ", "Nessuno", "Costo Ultimo", 153, false},
                       {1, "Scelta fascia di sconto da Applicare", " Fascia di sconto ", "6°", "7°", 33, true}};
  for (const Caso& c : casi) {
    qortest::Script<TFormListSc>([&](TFormListSc& w) {
      EXPECT_EQ(w.Caption, c.caption);
      EXPECT_EQ(w.GroupBox1.Caption, c.gruppo);
      EXPECT_EQ(w.RadioButton6.Caption, c.sei);
      EXPECT_EQ(w.RadioButton7.Caption, c.sette);
      EXPECT_EQ(w.RadioButton6.Width, c.larghezza);
      EXPECT_EQ(w.RadioButton7.Width, c.larghezza);
      EXPECT_EQ(w.RadioButton10.Visible, c.dieci);
      EXPECT_EQ(w.RadioButton11.Visible, c.dieci);
      EXPECT_EQ(w.Edit6.Visible, c.dieci);
      EXPECT_TRUE(w.Edit5.Visible);
      EXPECT_TRUE(w.RadioButton3.Checked);
      EXPECT_FALSE(w.CheckBox1.Visible);
      w.Button_Annulla.Click();
    });
    // With the flag at 0 the update box is hidden, and 3 on entry is what checks the third button.
    uint8_t agg = 0;
    int listino = 3;
    EXPECT_FALSE(ScegliListino(agg, listino, c.fasce));
  }
}

TEST_F(ListScTest, ConfirmedChoicesAndCancel) {
  UltDocumenti.ListScNomi[1] = "Rivenditori";
  // Cancel: false, the choice and the notes as they were, the update box not taken.
  qortest::Script<TFormListSc>([](TFormListSc& w) {
    EXPECT_EQ(w.Edit2.Text, "Rivenditori");
    EXPECT_TRUE(w.CheckBox1.Visible);
    w.CheckBox1.Checked = true;
    w.Edit2.Text = "Grossisti";
    w.RadioButton5.Checked = true;
    w.Button_Annulla.Click();
  });
  // With 1 on entry the update box is shown. Cancelling gives back 0 even though the script ticked
  // it.
  uint8_t agg = 1;
  int listino = 2;
  EXPECT_FALSE(ScegliListino(agg, listino, 0));
  EXPECT_EQ(listino, 2);
  EXPECT_EQ(agg, 0);
  EXPECT_EQ(UltDocumenti.ListScNomi[1], "Rivenditori");

  // Confirmed: the checked button, the notes kept, the update box as ticked.
  struct Caso {
    int entrata;
    // A pointer to member lets each case name the button to press; null presses none.
    TRadioButton TFormListSc::*bottone;
    bool spunta;
    int uscita;
  };
  const Caso casi[] = {{2, &TFormListSc::RadioButton7, true, 7},
                       {1, &TFormListSc::RadioButton11, false, -1},
                       {44, nullptr, false, 1}};  // nothing checked gives 1
  for (const Caso& c : casi) {
    qortest::Script<TFormListSc>([&](TFormListSc& w) {
      if (c.bottone) (w.*c.bottone).Checked = true;
      w.CheckBox1.Checked = c.spunta;
      w.Edit2.Text = "Grossisti";
      w.Button_Ok.Click();
    });
    // The call overwrites both variables, so each case must set them again.
    agg = 1;
    listino = c.entrata;
    EXPECT_TRUE(ScegliListino(agg, listino, 1));
    EXPECT_EQ(listino, c.uscita);
    EXPECT_EQ(agg, c.spunta ? 1 : 0);
    EXPECT_EQ(UltDocumenti.ListScNomi[1], "Grossisti");
  }
}

}  // namespace
