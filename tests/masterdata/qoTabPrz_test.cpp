// Price tables by quantity: the price of a quantity, the table files, the computation without a
// window and the window itself.
#include <filesystem>

#include "archive/qoParSys.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobal.h"
#include "masterdata/qoTabPrz.h"
#include "masterdata/qoTabPrzForm.h"
#include "platform/os/QorFile.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace {

// The base setup runs first and the resets after it, because the price table state and
// ParametriSys are globals that would otherwise carry one case's values into the next.
class TabPrzTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    AzzeraStatoTabPrz();
    ParametriSys.FormatoQuantita = 14;
    ParametriSys.FormatoPrezzi = 12;
  }
};

// Column 0 holds the labels, row 0 the thresholds and row 1 the prices, all as text: 5 from 1, 4
// from 10, 3 from 100.
RecTabellaPrezzi TabellaTre() {
  RecTabellaPrezzi t = TabellaPrezziVuota(4);
  const char* q[] = {"1", "10", "100"};
  const char* p[] = {"5", "4", "3"};
  for (int c = 1; c <= 3; ++c) {
    t.ImpostaCella(c, 0, q[c - 1]);
    t.ImpostaCella(c, 1, p[c - 1]);
  }
  return t;
}

// Looks for the text in every window shown since the last ModalDriver::Reset, whatever its type,
// so a case that loops must reset between rounds.
bool ErroreMostrato(const std::string& parte) {
  for (auto& r : ModalDriver::Shown())
    if (r.Text.find(parte) != std::string::npos) return true;
  return false;
}

TEST_F(TabPrzTest, APriceAppliesFromItsThresholdUpToTheNext) {
  const RecTabellaPrezzi t = TabellaTre();
  // Thresholds are inclusive: 9.99 still costs 5 and 10 already costs 4. A quantity below the
  // first threshold (0.5) takes the first price, one beyond the last (250) keeps the last.
  const std::pair<double, double> casi[] = {{0.5, 5}, {1, 5}, {9.99, 5}, {10, 4}, {99, 4}, {100, 3}, {250, 3}};
  for (auto [q, p] : casi) EXPECT_DOUBLE_EQ(CalcolaPrezzoTabella(t, q), p) << q;
  // An empty price reads 0; a table of the labels alone has no price.
  RecTabellaPrezzi vuota = TabellaPrezziVuota(2);
  EXPECT_DOUBLE_EQ(CalcolaPrezzoTabella(vuota, 3), 0);
}

TEST_F(TabPrzTest, CreatingByQuantityGivesTheLabelsTheStepsAndTheLast) {
  const RecTabellaPrezzi t = CreaTabellaQuantita("0", "100", "10");
  // One label column, ten steps from 0 to 90 and the closing 100: 1 + 10 + 1 = 12.
  ASSERT_EQ(t.Colonne, 12);
  EXPECT_EQ(t.Righe, 2);
  EXPECT_EQ(t.Cella(0, 0), "Quantità");
  EXPECT_EQ(t.Cella(0, 1), "Prezzo");
  for (int c = 1; c <= 10; ++c) EXPECT_DOUBLE_EQ(std::stod(t.Cella(c, 0)), (c - 1) * 10.0) << c;
  EXPECT_EQ(t.Cella(11, 0), "100");
  // A step of 0 or a reversed span gives the two columns alone.
  EXPECT_EQ(CreaTabellaQuantita("0", "100", "0").Colonne, 2);
  EXPECT_EQ(CreaTabellaQuantita("50", "10", "5").Colonne, 2);
}

TEST_F(TabPrzTest, ATableWrittenReadsBackEqual) {
  RecTabellaPrezzi t = TabellaTre();
  t.Titolo[0] = "Viti | bulloni";
  t.Titolo[7] = "1";
  const std::string f = PercorsoTabellaPrezzi(7);
  ASSERT_TRUE(ScriviFileTabellaPrezzi(f, t));
  const auto righe = qortest::ReadLines(f);
  ASSERT_GE(righe.size(), 16u);
  // Titolo[7] comes out as the eighth field; the case sets only that one and the first.
  EXPECT_EQ(righe[0], "Viti   bulloni|500|2500|500|500|3000|500|1|100|10|");
  // The marker has a fixed place, index 13, after the title and twelve empty lines. Rows come
  // next, then columns, then the cells starting with the label of row 0.
  for (int i = 1; i <= 12; ++i) EXPECT_EQ(righe[static_cast<size_t>(i)], "");
  EXPECT_EQ(righe[13], "ScNfilVx9Ukj");
  EXPECT_EQ(righe[14], "2");
  EXPECT_EQ(righe[15], "4");
  EXPECT_EQ(righe[16], "Quantità");
  RecTabellaPrezzi l;
  ASSERT_TRUE(LeggiFileTabellaPrezzi(f, l));
  EXPECT_EQ(l.Righe, t.Righe);
  EXPECT_EQ(l.Colonne, t.Colonne);
  EXPECT_EQ(l.Celle, t.Celle);
  EXPECT_EQ(l.Titolo[0], "Viti   bulloni");
  EXPECT_EQ(l.Titolo[7], "1");
}

TEST_F(TabPrzTest, DamagedFilesAreReportedAndGiveNoTable) {
  const std::string f = PercorsoTabellaPrezzi(3);
  // Well formed up to and including the marker, so the first two cases can fail only on the sizes
  // that follow it.
  const std::string intestazione = "x|\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nScNfilVx9Ukj\r\n";
  const std::string casi[] = {
      intestazione + "2\r\n1000000\r\n",  // a million columns
      intestazione + "due\r\n3\r\n",      // not a number
      "x|\r\n1\r\n2\r\n",                 // no marker
  };
  for (const std::string& c : casi) {
    // Clears the messages of the previous round; all three cases use the same path and would
    // otherwise pass on an earlier error.
    ModalDriver::Reset();
    qortest::WriteFileBytes(f, c);
    RecTabellaPrezzi t;
    EXPECT_FALSE(LeggiFileTabellaPrezzi(f, t));
    EXPECT_TRUE(ErroreMostrato("Dati numerici errati in: " + f));
  }
}

TEST_F(TabPrzTest, ThePriceOfAQuantityWithoutAWindow) {
  ASSERT_TRUE(ScriviFileTabellaPrezzi(PercorsoTabellaPrezzi(5), TabellaTre()));
  for (bool unica : {false, true}) {
    ParametriSys.TabellaPrezziUnicaOk = unica;
    // With 2 as third argument the call only computes: 12 lies between the thresholds 10 and 100,
    // so the price is 4.
    EXPECT_DOUBLE_EQ(ApriTabellaPrezzi(5, "", 2, 12, 0), 4);
    EXPECT_TRUE(TabellaTrovataOk());
    // Number 0: nothing read, no table.
    EXPECT_DOUBLE_EQ(ApriTabellaPrezzi(0, "", 2, 12, 0), 0);
    // The returned 0 alone cannot tell a missing table from a price of 0; this flag can.
    EXPECT_FALSE(TabellaTrovataOk());
    // A missing file is no table whatever the setting: the caller keeps the list price.
    EXPECT_DOUBLE_EQ(ApriTabellaPrezzi(6, "", 2, 12, 0), 0);
    EXPECT_FALSE(TabellaTrovataOk());
  }
  EXPECT_TRUE(ModalDriver::ShownOf("TFormTabPrz").empty());
}

TEST_F(TabPrzTest, SelectingSavesTheTableAndGivesItsNumber) {
  ParametriSys.TabellaPrezziUnicaOk = false;
  // The script is queued before the call that opens the window, since that call returns only once
  // the window is closed.
  qortest::Script<TFormTabPrz>([](TFormTabPrz& w) {
    EXPECT_EQ(w.Caption, "Tabella Prezzi x Quantità dell'articolo : Viti");
    EXPECT_TRUE(w.Button_Seleziona.Visible);
    EXPECT_FALSE(w.Button_Salva.Visible);
    EXPECT_FALSE(w.TabSheet2_Mis.TabVisible);
    // The missing table shows the default one, 0 to 100 by 10.
    EXPECT_EQ(w.JvSg_TabPrz.ColCount, 12);
    EXPECT_EQ(w.Edit_Annot.Text, "Viti");
    w.Button_Modifica.Click();
    EXPECT_TRUE(w.Button_Salva.Visible);
    EXPECT_FALSE(w.Button_Modifica.Visible);
    w.Edit_QtaDa.Text = "1";
    w.Edit_QtaA.Text = "3";
    w.Edit_QtaInc.Text = "1";
    w.Button_CreaQta.Click();
    // From 1 to 3 by 1 gives the steps 1 and 2 plus the closing 3, beside the label column.
    EXPECT_EQ(w.JvSg_TabPrz.ColCount, 4);  // the labels, 1, 2, 3
    w.JvSg_TabPrz.Cells(1, 1) = "2,5";
    w.JvSg_TabPrz.Col = 2;
    w.JvSg_TabPrz.Row = 1;
    // Return moves on to column 3, and the blanks around the price do no harm: quantity 2 is
    // priced 2 further down. The price of column 3 stays empty.
    w.JvSg_TabPrz.Cells(2, 1) = " 2 ";
    uint16_t k = VK_RETURN;
    w.JvSg_TabPrz.KeyDown(k);
    EXPECT_EQ(w.JvSg_TabPrz.Col, 3);
    w.SpinEdit1.Value = 1234567;
    w.Button_Seleziona.Click();
    // mrNone means the window is still open, so the same script can correct the number and select
    // again.
    EXPECT_EQ(w.ModalResult, mrNone);  // refused: would overwrite table 999999
    w.SpinEdit1.Value = 42;
    w.Button_Seleziona.Click();
  });
  // With 1 as third argument the result is the number of the chosen table, 42, not a price and not
  // the 9 it was opened with.
  EXPECT_DOUBLE_EQ(ApriTabellaPrezzi(9, "Viti", 1, 0, 0), 42);
  EXPECT_TRUE(ErroreMostrato("999999"));
  EXPECT_FALSE(FileExists(PercorsoTabellaPrezzi(999999)));
  // Computed from the file the selection saved: 1.5 falls in the column of 1, typed "2,5" with a
  // decimal comma, and 2 reaches the next column.
  EXPECT_DOUBLE_EQ(ApriTabellaPrezzi(42, "", 2, 1.5, 0), 2.5);
  EXPECT_DOUBLE_EQ(ApriTabellaPrezzi(42, "", 2, 2, 0), 2);
  // Neither 9, the table opened, nor 42, the one chosen, is left as the last table, while the
  // deletion case, which passes 0 as third argument, does leave its number.
  EXPECT_EQ(TabPrz.UltimaTabellaPrezzi, 1);
}

TEST_F(TabPrzTest, AFailedSaveNamesTheFile) {
  // Neither folder level exists, so the table file cannot be written there.
  Cartelle.CartellaArchivi = dir + "manca/ancora";
  ParametriSys.TabellaPrezziUnicaOk = true;
  qortest::Script<TFormTabPrz>([](TFormTabPrz& w) {
    EXPECT_FALSE(w.SpinEdit1.Visible);
    w.Button_Modifica.Click();
    w.Button_Salva.Click();
    // The failed save leaves the window open; it has to be closed by hand, and the call then gives
    // 0 because no table was chosen.
    EXPECT_EQ(w.ModalResult, mrNone);
    w.Button_Chiudi.Click();
  });
  EXPECT_DOUBLE_EQ(ApriTabellaPrezzi(3, "", 1, 0, 0), 0);
  EXPECT_TRUE(ErroreMostrato(PercorsoTabellaPrezzi(3)));
}

TEST_F(TabPrzTest, DeletingAskedAndConfirmed) {
  ParametriSys.TabellaPrezziUnicaOk = false;
  ASSERT_TRUE(ScriviFileTabellaPrezzi(PercorsoTabellaPrezzi(8), TabellaTre()));
  // Scripts are matched by window class, so the answer to the question can be queued before the
  // window that raises it.
  qortest::Script<TFormDomand>([](TFormDomand& f) { f.Button1_si.Click(); });
  qortest::Script<TFormTabPrz>([](TFormTabPrz& w) {
    // Four columns show that the stored table was read; a missing one would show the default
    // twelve.
    EXPECT_EQ(w.JvSg_TabPrz.ColCount, 4);
    EXPECT_EQ(w.JvSg_TabPrz.Cells(2, 1), "4");
    w.Button_Modifica.Click();
    w.Button_CancTab.Click();
  });
  ApriTabellaPrezzi(8, "", 0, 0, 0);
  EXPECT_FALSE(FileExists(PercorsoTabellaPrezzi(8)));
  // The number stays recorded although its file is now gone.
  EXPECT_EQ(TabPrz.UltimaTabellaPrezzi, 8);
}

}  // namespace
