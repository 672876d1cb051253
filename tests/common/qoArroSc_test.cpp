// Descriptions of format codes and the dialog that builds them.
#include "common/qoArroSc.h"

#include <gtest/gtest.h>

#include "common/qoArroScForm.h"
#include "common/qolibNum.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace {

using ArroScTest = qortest::QorTest;

TEST_F(ArroScTest, Descriptions) {
  // A negative code rounds to its own amount, so -5 reads as "di 5". Codes without a meaning, such
  // as 29 and 30, give an empty text rather than an error.
  const struct {
    int codice;
    const char* testo;
  } casi[] = {{12, "Decimale/due cifre/sempre"},      {21, "Decimale/una cifra/se serve"},
              {22, "Decimale/una cifra/sempre"},      {23, "Decimale/tre cifre/minimo due"},
              {28, "Decimale/sei cifre/minimo due"},  {25, "Decimale/sei cifre/se diverse da zero"},
              {6, "Intero/Decine,00"},                {0, "Intero/Senza punti migliaia"},
              {-5, "Intero/di 5"},                    {29, ""},
              {30, ""},                               {1, "Intero/Unità"}};
  for (const auto& c : casi) EXPECT_EQ(DescriviArrotondamento(c.codice), c.testo) << c.codice;
  EXPECT_EQ(DescriviArrotondamento(-1000), "Intero/di 1 000");
}

// Opens the dialog on a code, lets the script work it, and returns ChiediArrotondamento's result.
int Apri(int codice, std::function<void(TFormArroSc&)> fai) {
  // The callback is captured by value, so a script left queued because no dialog opened does not
  // refer to a parameter that is gone.
  qortest::Script<TFormArroSc>([fai](TFormArroSc& f) { fai(f); });
  return ChiediArrotondamento("Prezzi", codice);
}

TEST_F(ArroScTest, OpeningShowsTheCodesChoicesAndOkGivesThemBack) {
  EXPECT_EQ(Apri(6, [](TFormArroSc& f) {
              EXPECT_EQ(f.Caption, "Arrotondamento: Prezzi");
              EXPECT_EQ(f.PageControl1.ActivePage(), &f.TabSheet1);
              EXPECT_EQ(f.RadioGroup1.ItemIndex, 2);  // Decine
              EXPECT_EQ(f.RadioGroup2.ItemIndex, 1);  // ,00
              EXPECT_FALSE(f.Edit1.Visible);
              EXPECT_EQ(f.Edit_Risultato.Text(), "1 260,00");
              f.BitBtn1.Click();
            }),
            6);
  // Changing the digits refills the display list and drops the earlier choice, so "minimo due"
  // does not carry over. The third entry for two digits is "sempre", which makes code 12.
  EXPECT_EQ(Apri(23, [](TFormArroSc& f) {
              EXPECT_EQ(f.PageControl1.ActivePage(), &f.TabSheet2);
              EXPECT_EQ(f.RadioGroup3.ItemIndex, 2);
              EXPECT_EQ(f.RadioGroup4.Items[f.RadioGroup4.ItemIndex], "minimo due");
              f.RadioGroup3.ItemIndex = 1;  // "due": three display entries, none chosen
              EXPECT_EQ(f.RadioGroup4.Items.Count(), 3);
              EXPECT_EQ(f.RadioGroup4.ItemIndex, -1);
              f.RadioGroup4.ItemIndex = 2;
              f.BitBtn1.Click();
            }),
            12);
  // A negative code opens on the sixth choice with its amount shown as a positive number. The sign
  // comes back on OK: 1 000 gives -1000.
  EXPECT_EQ(Apri(-1000, [](TFormArroSc& f) {
              EXPECT_EQ(f.RadioGroup1.ItemIndex, 5);
              EXPECT_TRUE(f.Edit1.Visible);
              EXPECT_EQ(f.Edit1.Text(), "1 000");
              EXPECT_FALSE(f.RadioGroup2.Visible);
              f.BitBtn1.Click();
            }),
            -1000);
  // The amount is formatted with the current thousands option. The returned code does not matter
  // here, so the dialog is just closed.
  OpzioniNumeri.MigliaiaConSpazio = false;
  Apri(-1000, [](TFormArroSc& f) {
    EXPECT_EQ(f.Edit1.Text(), "1.000");
    f.Close();
  });
}

TEST_F(ArroScTest, MovingToDecimalsMakesOkGiveADecimalCodeAndAnnullaTheStartingOne) {
  // Changing page also ticks CheckBox1, and with nothing else picked OK gives 21, one digit if
  // needed.
  EXPECT_EQ(Apri(1, [](TFormArroSc& f) {
              f.PageControl1.SelectPage(1);
              EXPECT_TRUE(f.CheckBox1.Checked);
              f.BitBtn1.Click();
            }),
            21);
  // The page and the group are both changed before BitBtn2, which shows that the edits are dropped
  // and the starting 12 is returned.
  EXPECT_EQ(Apri(12, [](TFormArroSc& f) {
              f.PageControl1.SelectPage(0);
              EXPECT_FALSE(f.CheckBox1.Checked);
              f.RadioGroup1.ItemIndex = 4;
              f.BitBtn2.Click();
            }),
            12);
  // Closing the window counts as cancelling.
  EXPECT_EQ(Apri(12, [](TFormArroSc& f) { f.Close(); }), 12);
}

// A digits choice and "OK" with no display entry picked gives a code with the digits chosen,
// the same as the first display entry would (before, "tre" gave two decimals and "due" none).
TEST_F(ArroScTest, ADigitsChoiceWithoutADisplayEntryGivesThoseDigits) {
  struct Caso {
    int cifre;
    const char* parola;
    int codice;
    const char* esempio;  // 0,1234 under the code (the example box reads four decimals)
  } casi[] = {{0, "uno", 21, "0,1"},
              {1, "due", 10, "0,12"},
              {2, "tre", 13, "0,123"},
              {3, "quattro", 16, "0,1234"},
              {4, "sei", 25, "0,123400"}};
  // The three starts differ in what the dialog has selected: two digits, six digits, and an
  // integer code. The integer one has to move to the decimals page first.
  for (int partenza : {12, 28, 1}) {
    for (const Caso& c : casi) {
      // Names the start and the digits word in a failure message, since fifteen combinations share
      // the same expectations.
      SCOPED_TRACE(std::to_string(partenza) + " " + c.parola);
      std::string esempio;
      int visualizza = 0;
      EXPECT_EQ(Apri(partenza, [&](TFormArroSc& f) {
                  if (partenza == 1) f.PageControl1.SelectPage(1);
                  // Set before the digits change, so that the result box is worked out from this
                  // number.
                  f.Edit_Esempio.Text = "0,1234";
                  // Another choice first, so that every digits choice is a change.
                  f.RadioGroup3.ItemIndex = c.cifre == 4 ? 0 : 4;
                  f.RadioGroup3.ItemIndex = c.cifre;
                  EXPECT_EQ(f.RadioGroup3.Items[f.RadioGroup3.ItemIndex], c.parola);
                  // Copied out while the dialog is open, because the form is only at hand inside
                  // the callback.
                  visualizza = f.RadioGroup4.ItemIndex;
                  esempio = f.Edit_Risultato.Text();
                  f.BitBtn1.Click();
                }),
                c.codice);
      // -1 confirms that no display entry was picked, so the code came from the digits alone.
      EXPECT_EQ(visualizza, -1);
      EXPECT_EQ(esempio, c.esempio);
      // The dialog's example and the formatting function must agree on the same code. With 25 all
      // six digits appear, so 0,1234 becomes 0,123400.
      EXPECT_EQ(FormattaNumero(c.codice, false, 0.1234), c.esempio);
    }
  }
}

TEST_F(ArroScTest, ABadExampleOrNReportsAndGivesZero) {
  // A wrong example only empties the result box. A wrong amount makes OK return 0, not the
  // starting -5.
  EXPECT_EQ(Apri(-5, [](TFormArroSc& f) {
              f.Edit_Esempio.Text = "abc";
              EXPECT_EQ(f.Edit_Risultato.Text(), "");
              f.Edit1.Text = "x";
              f.BitBtn1.Click();
            }),
            0);
  auto m = ModalDriver::ShownOf("TFormDomand");
  // Stops the test here if no message was shown, because back() on an empty list is undefined.
  ASSERT_FALSE(m.empty());
  EXPECT_EQ(m.back().Text, "Errore: Valore numerico errato (x)");
  Apri(10, [](TFormArroSc& f) {
    f.Edit_Esempio.Text = "zz";
    // A click on the result box computes again and reports the wrong example with a message of its
    // own.
    f.Edit_RisultatoClick(nullptr);
    f.Close();
  });
  EXPECT_EQ(ModalDriver::ShownOf("TFormDomand").back().Text, "Errore: Il numero dell'esempio è errato");
}

}  // namespace
