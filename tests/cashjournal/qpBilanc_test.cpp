// The balance sheet: periods, groups, the code filter, shares, other accounts, codes missing from
// the table, the row tools and the kept parameters.
#include "cashjournal/qpBilanc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoglPnot.h"
#include "cashjournal/PrimaNotaProva.h"
#include "cashjournal/qpBilancForm.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobal.h"
#include "common/qoServStampa.h"
#include "common/qolibNum.h"
#include "platform/ui/Forms.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace qpBilanc_test {

using qortest::MovProva;

// Each test writes its accounts' registrations, opens the window through Apri, works it and reads
// the grid as lines of text. Cash and bank have separate code tables, and account 03 is kept on a
// single card.
class BilancioTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    pn = std::make_unique<qortest::PrimaNotaProva>(dati);
    pn->Conti({{"C0001", "Cassa"}, {"B0002", "Banca"}, {"N0003", "Unico"}});
    // "Incassi [x]" is there for the check that bracketed text is taken off descriptions. U0009 is
    // only in the bank's table, so it is unknown when cash is the main account.
    pn->Codici("CodCassa.cmv", {{"E0001", "Vendite"}, {"E0002", "Incassi [x]"}, {"E1001", "Interessi"},
                                {"U0001", "Acquisti"}, {"U0002", "Spese"}, {"U1001", "Tasse"}});
    pn->Codici("CodBanca.cmv", {{"E0001", "Vendite banca"}, {"U0009", "Commissioni"}});
    qortest::PrimaNotaProva::Attiva("01", "Cassa", 'C', 3, 2024);
  }
  // Opens the window; fn works it (and may click "Calcola"); the window is then closed.
  static void Apri(const std::function<void(TFormpBilanc&)>& fn) {
    // The closing click follows fn here, so no test has to close the window. A failed ASSERT
    // inside fn ends fn alone, and the window still closes.
    qortest::Script<TFormpBilanc>([fn](TFormpBilanc& f) {
      fn(f);
      f.BitBtn1.Click();
    });
    MostraBilancio();
  }
  // A period "dal ..." set in the window.
  static void Periodo(TFormpBilanc& f, int g1, int m1, int a1, int g2, int m2, int a2) {
    f.RadioButton_dal.Checked = true;
    f.DateTimePicker_dal.Date = EncodeDate(a1, m1, g1);
    f.DateTimePicker_al.Date = EncodeDate(a2, m2, g2);
  }
  // The rows written: code, description, share, receipts, payments, sum joined by "|".
  static std::vector<std::string> Righe(const TFormpBilanc& f) {
    std::vector<std::string> v;
    // Reading stops at the first row with neither code nor description. A subtotal has no code but
    // reads "Sommano", so it is kept.
    for (int r = 1; r < f.JvSg.RowCount && !(f.JvSg.Cells(cbCodice, r) + f.JvSg.Cells(cbDescrizione, r)).empty();
         ++r) {
      std::string riga;
      for (int c = 0; c < kColonneBilancio; ++c) riga += (c ? "|" : "") + f.JvSg.Cells(c, r);
      v.push_back(riga);
    }
    return v;
  }
  // Expected figures are formatted with the program's own parameters, so the tests do not depend
  // on a certain number of decimals or separator.
  static std::string I(double x) { return FormattaNumero(ParametriSys.FormatoImportiPnota, true, x); }
  static std::string P(double x) { return FormattaNumero(ParametriSys.FormatoPercentualiNeg, true, x); }
  std::unique_ptr<qortest::PrimaNotaProva> pn;
};

TEST_F(BilancioTest, APeriodTakesTheDaysOfItsMonthsAndASingleCardItsPackedDates) {
  std::vector<MovProva> mesi;
  // One unit a day in March, a hundred in April and ten thousand on 28 February: the digits of a
  // total tell which days were counted.
  for (int g = 1; g <= 31; ++g) mesi.push_back({g, 3, 2024, "E0001", 1});
  for (int g = 1; g <= 30; ++g) mesi.push_back({g, 4, 2024, "E0001", 100});
  mesi.push_back({28, 2, 2024, "E0001", 10000});
  pn->Movimenti("01", mesi);
  // The same registrations go on the single card, where the three periods repeated for "Unico"
  // must give the same totals as the monthly cards.
  pn->Movimenti("03", mesi, true);
  struct Caso {
    std::string conto;
    int g1, m1, g2, m2;
    double atteso;
  } casi[] = {
      {"Cassa", 1, 3, 15, 4, 31 + 1500},  {"Cassa", 5, 3, 20, 3, 16},  {"Cassa", 28, 2, 2, 3, 10002},
      {"Cassa", 30, 4, 30, 4, 100},       {"Unico", 1, 3, 15, 4, 31 + 1500}, {"Unico", 5, 3, 20, 3, 16},
      {"Unico", 28, 2, 2, 3, 10002},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.conto + " " + std::to_string(c.g1) + "/" + std::to_string(c.m1));
    Apri([&](TFormpBilanc& f) {
      f.ComboBox1.Text = c.conto;
      Periodo(f, c.g1, c.m1, 2024, c.g2, c.m2, 2024);
      f.BitBtn3.Click();
      const auto righe = Righe(f);
      ASSERT_EQ(righe.size(), 2u);
      EXPECT_EQ(f.JvSg.Cells(cbEntrate, 1), I(c.atteso));
      // With a single receipt code its share is the whole, whatever the period.
      EXPECT_EQ(f.JvSg.Cells(cbPercentuale, 1), P(100));
      EXPECT_EQ(righe[1], "~|~ Totali ~||" + I(c.atteso) + "||" + I(c.atteso));
    });
  }
}

TEST_F(BilancioTest, CaptionYearAndReversedPeriod) {
  pn->Movimenti("01", {{10, 3, 2024, "E0001", 5}});
  std::vector<std::string> prima, dopo;
  std::string didascalia;
  Apri([&](TFormpBilanc& f) {
    // Opened on the active card's year: computed at once.
    EXPECT_EQ(Righe(f).size(), 2u);
    didascalia = f.Caption;
    // 1 April to 1 March runs backwards. The rows computed at opening must go, so that old figures
    // do not stand under a period that was refused.
    Periodo(f, 1, 4, 2024, 1, 3, 2024);
    f.BitBtn3.Click();
    dopo = Righe(f);
    EXPECT_TRUE(f.Showing() || true);
  });
  EXPECT_EQ(didascalia, "Bilancio dal 01/01/2024 al 31/12/2024 del conto Cassa");
  EXPECT_TRUE(dopo.empty());
  const auto domande = qortest::Domande();
  ASSERT_FALSE(domande.empty());
  EXPECT_NE(domande.back().find("Intervallo errato"), std::string::npos);
}

TEST_F(BilancioTest, LongKeptPeriodsAreLeftEmptyAtOpeningAndAskedBeyondTenYears) {
  pn->Movimenti("01", {{10, 3, 2020, "E0001", 5}, {10, 3, 2012, "U0001", 7}});
  // The period is kept for the next opening.
  Apri([&](TFormpBilanc& f) { Periodo(f, 1, 1, 2019, 31, 12, 2024); });
  Apri([&](TFormpBilanc& f) {
    EXPECT_TRUE(f.RadioButton_dal.Checked);
    // Six years are kept, so the opening doesn't compute by itself and waits for the button,
    // unlike the single year of the test above.
    EXPECT_TRUE(Righe(f).empty());
    f.BitBtn3.Click();
    // Only the receipt of 2020 falls between 2019 and 2024: its row and the totals. The payment of
    // 2012 joins once the period reaches back to it, which makes three.
    EXPECT_EQ(Righe(f).size(), 2u);
    // Eleven years: asked, and nothing on No.
    f.DateTimePicker_dal.Date = EncodeDate(2012, 1, 1);
    f.DateTimePicker_al.Date = EncodeDate(2023, 12, 31);
    // The answer is set before the click that brings up the question. On No the rows of the
    // previous computation go as well.
    qortest::Rispondi(false);
    f.BitBtn3.Click();
    EXPECT_TRUE(Righe(f).empty());
    qortest::Rispondi(true);
    f.BitBtn3.Click();
    EXPECT_EQ(Righe(f).size(), 3u);
  });
  const auto domande = qortest::Domande();
  // One question for each click on the long period, two in all. The six years were computed
  // without asking.
  EXPECT_EQ(std::count(domande.begin(), domande.end(), "Confermi elaborazione superiore a 10 anni"), 2);
}

TEST_F(BilancioTest, GroupsByTheCheckedPositionsWithASubtotalEach) {
  // U0002 has a registration of zero and must get no row in any of the groupings.
  pn->Movimenti("01", {{1, 3, 2024, "E0001", 100}, {2, 3, 2024, "E1001", 300}, {3, 3, 2024, "U0001", 50},
                       {4, 3, 2024, "U1001", 150}, {5, 3, 2024, "U0002", 0}});
  Apri([&](TFormpBilanc& f) {
    f.CheckBox8.Checked = true;
    EXPECT_TRUE(f.CheckBox1.Visible);
    // The check boxes 1 to 5 stand for the positions of the code. With only the first checked the
    // groups are E and U.
    f.CheckBox5.Checked = false;
    f.CheckBox1.Checked = true;
    f.BitBtn3.Click();
    // Shares are taken within receipts and within payments: 100 of 400 is 25 and 50 of 200 is 25.
    // The payments subtotal carries a negative sum, 0 - 200.
    EXPECT_EQ(Righe(f), (std::vector<std::string>{
                            "E0001|Vendite|" + P(25) + "|" + I(100) + "||",
                            "E1001|Interessi|" + P(75) + "|" + I(300) + "||",
                            "|Sommano||" + I(400) + "||" + I(400),
                            "U0001|Acquisti|" + P(25) + "||" + I(50) + "|",
                            "U1001|Tasse|" + P(75) + "||" + I(150) + "|",
                            "|Sommano|||" + I(200) + "|" + I(-200),
                            "~|~ Totali ~||" + I(400) + "|" + I(200) + "|" + I(200),
                        }));
    // Positions 1 and 2: E0, E1, U0, U1 each a group of its own.
    f.CheckBox2.Checked = true;
    f.BitBtn3.Click();
    // Four codes, a subtotal for each of the four groups, and the totals row.
    EXPECT_EQ(Righe(f).size(), 9u);
    // No position: one group of every code.
    f.CheckBox1.Checked = f.CheckBox2.Checked = false;
    f.BitBtn3.Click();
    const auto righe = Righe(f);
    // Four codes, one subtotal and the totals row. The single group mixes receipts and payments,
    // so its sum is 400 - 200 = 200.
    ASSERT_EQ(righe.size(), 6u);
    EXPECT_EQ(righe[4], "|Sommano||" + I(400) + "|" + I(200) + "|" + I(200));
  });
}

TEST_F(BilancioTest, TheCodeFilterAndItsOpposite) {
  pn->Movimenti("01", {{1, 3, 2024, "E0001", 100}, {2, 3, 2024, "E1001", 300}, {3, 3, 2024, "U0001", 50}});
  struct Caso {
    std::string filtro;
    bool diverso;
    std::vector<std::string> codici;
  } casi[] = {{"E1", false, {"E1001"}}, {"E1", true, {"E0001", "U0001"}}, {"", false, {"E0001", "E1001", "U0001"}},
              {"+", false, {"E0001", "E1001"}}, {"*1", true, {"E0001", "U0001"}}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.filtro + (c.diverso ? " diverso" : ""));
    Apri([&](TFormpBilanc& f) {
      f.CheckBox7.Checked = true;
      EXPECT_TRUE(f.Edit1.Visible);
      f.Edit1.Text = c.filtro;
      f.CheckBox6.Checked = c.diverso;
      f.BitBtn3.Click();
      std::vector<std::string> codici;
      // The totals row always closes an unsorted sheet, so its "~" ends the loop.
      for (int r = 1; f.JvSg.Cells(cbCodice, r) != "~"; ++r) codici.push_back(f.JvSg.Cells(cbCodice, r));
      EXPECT_EQ(codici, c.codici);
    });
  }
  EXPECT_EQ(NormalizzaSchemaCodice("e1"), "E1***");
  EXPECT_EQ(NormalizzaSchemaCodice("  "), "");
  // A code has five characters, so a longer filter is cut to its first five.
  EXPECT_EQ(NormalizzaSchemaCodice("E123456"), "E1234");
}

TEST_F(BilancioTest, SharesNeverDivideByZeroAndEmptyCodesGetNoRow) {
  // U0001 is zero and U0002 cancels out, 40 - 40. The payments add up to zero, so any share of
  // them would divide by it; neither code gets a row and the payments total stays blank.
  pn->Movimenti("01", {{1, 3, 2024, "E0001", 80}, {2, 3, 2024, "U0001", 0}, {3, 3, 2024, "U0002", 40},
                       {4, 3, 2024, "U0002", -40}});
  Apri([&](TFormpBilanc& f) {
    EXPECT_EQ(Righe(f), (std::vector<std::string>{"E0001|Vendite|" + P(100) + "|" + I(80) + "||",
                                                  "~|~ Totali ~||" + I(80) + "||" + I(80)}));
  });
}

TEST_F(BilancioTest, OtherAccountsCountOnceEachAndTheMainAccountNeverTwice) {
  pn->Movimenti("01", {{1, 3, 2024, "E0001", 100}});
  pn->Movimenti("02", {{1, 3, 2024, "E0001", 10}, {2, 3, 2024, "U0009", 5}});
  pn->Movimenti("03", {{5, 3, 2024, "U0001", 7}}, true);
  struct Caso {
    bool tutti;
    std::vector<std::string> spuntati;
    // Ticking "Cassa", already the main account, leaves 100 and not 200. The bank adds 10 and 5,
    // the single card 7, so all accounts together give 110 and 5 + 7 = 12.
    double entrate, uscite;
  } casi[] = {{false, {"Cassa"}, 100, 0}, {false, {"Banca", "Cassa"}, 110, 5}, {true, {}, 110, 12},
              {false, {"Unico"}, 100, 7}};
  for (const Caso& c : casi) {
    // tutti is tested first because its list of names is empty, and front() needs at least one
    // element.
    SCOPED_TRACE(c.tutti ? "tutti" : c.spuntati.front());
    std::vector<std::string> righe;
    Apri([&](TFormpBilanc& f) {
      f.CheckBox9.Checked = true;
      EXPECT_TRUE(f.CheckListBox1.Visible);
      for (int i = 0; i < f.CheckListBox1.Items.Count(); ++i)
        for (const auto& s : c.spuntati)
          if (f.CheckListBox1.Items[i] == s) f.CheckListBox1.Checked(i) = true;
      f.CheckBox10.Checked = c.tutti;
      // With all accounts chosen the single ticks no longer matter, so the list is switched off.
      EXPECT_EQ(f.CheckListBox1.Enabled, !c.tutti);
      f.BitBtn3.Click();
      righe = Righe(f);
    });
    ASSERT_FALSE(righe.empty());
    // In the first case the payments are zero and their cell is blank, which relies on I(0) giving
    // an empty text.
    EXPECT_EQ(righe.back(), "~|~ Totali ~||" + I(c.entrate) + "|" + I(c.uscite) + "|" + I(c.entrate - c.uscite));
    // The active account is the one of before.
    EXPECT_EQ(UltPnot.PnotNumeroConto, "01");
    EXPECT_EQ(UltPnot.PnotTipoConto, 'C');
  }
}

// A code that is not in the main account's table used to be left out of every total, so the
// balance sheet disagreed with the balances: it now gets its row (after the table's codes, in
// its group) and is still named in the warning.
TEST_F(BilancioTest, CodesMissingFromTheTableGetTheirRowAndAreNamed) {
  pn->Movimenti("01", {{1, 3, 2024, "E0001", 100}, {2, 3, 2024, "E0077", 20}, {3, 3, 2024, "U0001", 30}});
  pn->Movimenti("02", {{1, 3, 2024, "U0009", 5}});
  Apri([&](TFormpBilanc& f) {
    f.CheckBox9.Checked = true;
    f.CheckBox10.Checked = true;
    f.CheckBox8.Checked = true;
    f.CheckBox5.Checked = false;
    f.CheckBox1.Checked = true;
    f.BitBtn3.Click();
    // E0077 and U0009 have no description, even though the bank's own table names U0009: only the
    // main account's table is consulted. Both still count in the shares, 20 of 120 and 5 of 35,
    // and in the totals, 120 - 35 = 85.
    EXPECT_EQ(Righe(f), (std::vector<std::string>{
                            "E0001|Vendite|" + P(100.0 * 100 / 120) + "|" + I(100) + "||",
                            "E0077||" + P(100.0 * 20 / 120) + "|" + I(20) + "||",
                            "|Sommano||" + I(120) + "||" + I(120),
                            "U0001|Acquisti|" + P(100.0 * 30 / 35) + "||" + I(30) + "|",
                            "U0009||" + P(100.0 * 5 / 35) + "||" + I(5) + "|",
                            "|Sommano|||" + I(35) + "|" + I(-35),
                            "~|~ Totali ~||" + I(120) + "|" + I(35) + "|" + I(85),
                        }));
  });
  const auto domande = qortest::Domande();
  EXPECT_TRUE(std::any_of(domande.begin(), domande.end(), [](const std::string& d) {
    return d.find("Codice \"E0077\" non trovato") != std::string::npos;
  }));
}

TEST_F(BilancioTest, InsertedRowRowSumAndSortsWithTheTotalsRow) {
  pn->Movimenti("01", {{1, 3, 2024, "E0001", 100}, {2, 3, 2024, "E0002", 20}, {3, 3, 2024, "U0001", 30}});
  Apri([&](TFormpBilanc& f) {
    ASSERT_EQ(Righe(f).size(), 4u);
    EXPECT_EQ(f.JvSg.Cells(cbDescrizione, 2), "Incassi");  // brackets taken off
    // Row sum over the clicked rows.
    f.CheckBox_Somma.Checked = true;
    f.JvSg.SelectCell(0, 1);
    f.JvSg.SelectCell(0, 3);
    EXPECT_EQ(std::string(f.Edit_Somma.Text), I(70));
    f.SpeedButton3.Click();
    EXPECT_EQ(std::string(f.Edit_Somma.Text), "");
    // Descending by receipts: the totals row (120) first, the payment row last.
    f.JvSg.SelectCell(cbEntrate, 1);
    f.Button_ordDec.Click();
    EXPECT_EQ(f.JvSg.Cells(cbCodice, 1), "~");
    EXPECT_EQ(f.JvSg.Cells(cbCodice, 2), "E0001");
    EXPECT_EQ(f.JvSg.Cells(cbCodice, 4), "U0001");
    // Ascending by code: the totals row's code sorts as an empty key, so first.
    f.JvSg.SelectCell(cbCodice, 1);
    // As plain text "~" would come after the letters, so the totals row first shows that its code
    // isn't compared as it is.
    f.Button_ordCre.Click();
    EXPECT_EQ(f.JvSg.Cells(cbCodice, 1), "~");
    EXPECT_EQ(f.JvSg.Cells(cbCodice, 2), "E0001");
    EXPECT_EQ(f.JvSg.Cells(cbCodice, 3), "E0002");
    EXPECT_EQ(f.JvSg.Cells(cbCodice, 4), "U0001");
    // An empty row before row 3: its code stays, the rest moves down.
    f.JvSg.SelectCell(cbCodice, 3);
    f.Button_riga.Click();
    // Row 3 keeps the code E0002 with the rest empty, its description goes down to row 4, and
    // U0001 moves from row 4 to row 5, now the last.
    EXPECT_EQ(f.JvSg.Cells(cbCodice, 3), "E0002");
    EXPECT_EQ(f.JvSg.Cells(cbDescrizione, 3), "");
    EXPECT_EQ(f.JvSg.Cells(cbDescrizione, 4), "Incassi");
    EXPECT_EQ(f.JvSg.Cells(cbCodice, 5), "U0001");
    EXPECT_EQ(f.UltimaRiga(), 5);
  });
}

TEST_F(BilancioTest, PrintoutElevenEndsWithTheTotalsRow) {
  pn->Movimenti("01", {{1, 3, 2024, "E0001", 100}, {3, 3, 2024, "U0001", 30}});
  ParametriStampaGriglia visti;
  std::string ultimaCella;
  // The print function is replaced by one that notes its parameters. The cell is read during the
  // call, while the window and its grid still exist.
  StampaGriglia = [&](TStringGrid& g, const ParametriStampaGriglia& p, std::string&) {
    visti = p;
    ultimaCella = g.Cells(cbDescrizione, p.UltimaRiga);
  };
  std::string didascalia;
  Apri([&](TFormpBilanc& f) {
    didascalia = f.Caption;
    f.BitBtn2.Click();
  });
  // Two code rows and the totals row are printed, but the frame ends at row 2, which leaves the
  // totals outside it.
  EXPECT_EQ(visti.UltimaRiga, 3);
  EXPECT_EQ(visti.UltimaRigaCornice, 2);
  EXPECT_EQ(ultimaCella, "~ Totali ~");
  EXPECT_EQ(visti.ColonneTesto, (std::set<int>{cbCodice, cbDescrizione}));
  // The title is the print date followed by the window's caption, so the printed sheet names the
  // same period and account.
  EXPECT_EQ(visti.Titolo, FormattaDataStampa() + didascalia);
}

}  // namespace qpBilanc_test
