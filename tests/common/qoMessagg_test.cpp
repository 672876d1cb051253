/*
 * Drives the single waiting window through its free functions and reads the outcome from the form
 * and the screen cursor. MostraAttesa and ApriFinestraAttesa show it, AggiornaAttesa and
 * AvanzaAttesa move the bar to the percentage of step over total, and an update on a hidden window
 * shows it again. Hiding it, by call, click or close box, puts the default cursor back. The window
 * is shared global state, so the fixture releases it after each test.
 */
#include "common/qoColori.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoMessaggForm.h"
#include "support/TestEnv.h"

class AttesaTest : public qortest::QorTest {
 protected:
  void TearDown() override {
    // Released here so that the next test does not inherit this one's text, bar position or
    // visibility.
    LiberaFinestraAttesa();
    QorTest::TearDown();
  }
  // Dereferences without a check, so a test must open the window first. Closing only hides it, and
  // the form can still be read afterwards.
  TFormMessaggio& F() { return *FinestraAttesa(); }
  int Barra() { return F().ProgressBar1.Position; }
};

TEST_F(AttesaTest, OpensShowsTitleMessageAndBar) {
  MostraAttesa("Caricamento archivi");
  ASSERT_NE(FinestraAttesa(), nullptr);
  EXPECT_TRUE(FinestraAttesaMostrata());
  EXPECT_TRUE(F().Visible);
  EXPECT_FALSE(F().Modal());
  EXPECT_EQ(F().Caption, "Messaggio");
  EXPECT_EQ(F().LabelTitolo.Caption, "Attendere ...");
  EXPECT_EQ(F().LabelMessaggio.Caption, "Caricamento archivi");
  EXPECT_FALSE(F().ProgressBar1.Visible);
  EXPECT_EQ(Screen->Cursor, crHourGlass);
  ApriFinestraAttesa("Controllo", true);
  EXPECT_TRUE(F().ProgressBar1.Visible);
  EXPECT_EQ(F().LabelMessaggio.Caption, "Controllo");
  ChiudiAttesa();
  EXPECT_FALSE(F().Visible);
  EXPECT_EQ(Screen->Cursor, crDefault);
}

TEST_F(AttesaTest, BarPositions) {
  ApriFinestraAttesa("x", true);
  AggiornaAttesa("a", 30, 100);
  EXPECT_EQ(Barra(), 30);
  AvanzaAttesa(50, 200);  // 25 is not greater: the bar never goes back here
  EXPECT_EQ(Barra(), 30);
  AggiornaAttesa("b", 50, 200);
  EXPECT_EQ(Barra(), 25);
  // With a total of 0 there is no percentage to work out: the text changes and the bar stays at
  // 25.
  AggiornaAttesa("solo testo", 99, 0);
  EXPECT_EQ(Barra(), 25);
  EXPECT_EQ(F().LabelMessaggio.Caption, "solo testo");
  AggiornaTestoAttesa("ancora");
  EXPECT_EQ(Barra(), 25);
  // 500 of 200 would be 250%, held at 100; below, -5 of 200 would be -2.5%, held at 0.
  AggiornaAttesa("c", 500, 200);
  EXPECT_EQ(Barra(), 100);
  AggiornaAttesa("d", -5, 200);
  EXPECT_EQ(Barra(), 0);
  AggiornaAttesa("e", 1, 8);  // 12.5 rounds to even
  EXPECT_EQ(Barra(), 12);
  AvanzaAttesa(3, 8);  // 37.5 -> 38
  EXPECT_EQ(Barra(), 38);
}

TEST_F(AttesaTest, FirstUpdateOnAClosedWindowOpensItAndIgnoresTheStep) {
  AggiornaAttesa("Apro", 70, 100);
  EXPECT_TRUE(FinestraAttesaMostrata());
  EXPECT_TRUE(F().ProgressBar1.Visible);
  EXPECT_EQ(Barra(), 0);
  ChiudiAttesa();
  // A total of 0 opens the window without a bar, and the message is empty because AvanzaAttesa
  // takes no text.
  AvanzaAttesa(10, 0);
  EXPECT_TRUE(FinestraAttesaMostrata());
  EXPECT_FALSE(F().ProgressBar1.Visible);
  EXPECT_EQ(F().LabelMessaggio.Caption, "");
}

TEST_F(AttesaTest, NoNestingAndClickHidesUntilTheNextUpdate) {
  MostraAttesa("prima");
  MostraAttesa("seconda");
  EXPECT_EQ(F().LabelMessaggio.Caption, "seconda");
  ChiudiAttesa();
  EXPECT_FALSE(FinestraAttesaMostrata());
  ApriFinestraAttesa("lavoro", true);
  F().LabelMessaggio.Click();
  EXPECT_FALSE(F().Visible);
  EXPECT_EQ(Screen->Cursor, crDefault);
  AggiornaAttesa("lavoro", 10, 20);  // comes back, step ignored
  EXPECT_TRUE(F().Visible);
  // Closing a window that is not shown still restores the cursor.
  ChiudiAttesa();
  Screen->SetCursor(crHourGlass);
  ChiudiAttesa();
  EXPECT_EQ(Screen->Cursor, crDefault);
}

TEST_F(AttesaTest, TheCloseBoxHidesLikeAClick) {
  ApriFinestraAttesa("lavoro", true);
  F().Close();
  EXPECT_FALSE(F().Visible);
  EXPECT_FALSE(FinestraAttesaMostrata());
  EXPECT_EQ(Screen->Cursor, crDefault);
  AggiornaAttesa("lavoro", 5, 10);
  EXPECT_TRUE(F().Visible);
}

TEST_F(AttesaTest, TakesTheWindowColoursWhenShown) {
  ColoriFinestre.ColoreSfondo = 0x123456;
  ColoriFinestre.ColoreBarraAttesa = 0x654321;
  MostraAttesa("x");
  EXPECT_EQ(F().Color, 0x123456u);
  EXPECT_EQ(F().ProgressBar1.BarColor, 0x654321u);
}
