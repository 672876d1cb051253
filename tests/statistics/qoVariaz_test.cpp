// The variation table and its grid: lay-out, average, comparison year, quarters, progressive and
// yearly variations, markup from sums, cell colours, the year checks and options.
#include "statistics/qoVariaz.h"

#include <gtest/gtest.h>

#include "archive/qoParSys.h"
#include "common/qolibNum.h"
#include "platform/ui/Grids.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace {

// The tests fill the global TabelleVariazione through AccumulaVariazione, lay it out in the grid g
// with the options in o, and compare the cells as formatted text. The years passed while
// accumulating must be those of AnnoDa and AnnoA, since both decide which row a year takes.
// CompilaGrigliaVariazione returns the number of year columns, with the average counted in, and
// AspettoCellaVariazione needs that number to choose its colours. The last tests check the year
// limits, the options and the period text without the grid.
class Variazione : public qortest::QorTest {
 protected:
  void SetUp() override {
    QorTest::SetUp();
    OpzioniNumeri.ArrotondamentoAttivo = false;
    o.Codice = 1;
    o.TitoloTotale = "Totale Imponibile";
  }
  std::vector<std::string> Riga(int r) const {
    std::vector<std::string> v;
    for (int c = 0; c < g.ColCount; ++c) v.push_back(g.Cells(c, r));
    return v;
  }
  std::vector<std::string> Colonna(int c) const {
    std::vector<std::string> v;
    for (int r = 0; r < g.RowCount; ++r) v.push_back(g.Cells(c, r));
    return v;
  }
  // The 1 is the same format code that SetUp puts in o.Codice; if one changes the other must
  // follow, or the amount cells no longer match.
  static std::string F(double x) { return FormattaNumero(1, true, x); }
  static std::string P(double x) { return FormattaNumero(ParametriSys.FormatoPercentualiNeg, true, x) + " %"; }
  TStringGrid g{nullptr};
  OpzioniGrigliaVariazione o;
};

TEST_F(Variazione, OneYearHasTwoColumnsDrawnRed) {
  o.AnnoDa = o.AnnoA = 2024;
  AccumulaVariazione(2024, 3, 2024, 2024, 100);
  const int n = CompilaGrigliaVariazione(g, o);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(g.ColCount, 2);
  // Row 0 is the heading, rows 1 to 12 the months and row 14 the total. Row 13 stands between them
  // and holds the yearly variation when that is asked for.
  EXPECT_EQ(g.RowCount, 15);
  EXPECT_EQ(Colonna(0)[0], "Mese");
  EXPECT_EQ(Colonna(0)[1], "Gennaio");
  EXPECT_EQ(Colonna(0)[12], "Dicembre");
  EXPECT_EQ(Colonna(0)[14], "Totale Imponibile");
  EXPECT_EQ(Colonna(1)[0], "2024");
  EXPECT_EQ(Colonna(1)[3], F(100));
  // A month without sales shows an empty cell and not a zero.
  EXPECT_EQ(Colonna(1)[1], "");
  EXPECT_EQ(Colonna(1)[14], F(100));
  EXPECT_EQ(AspettoCellaVariazione(g, 1, 3, n, 0xE8FFFF).Carattere, clRed);
}

TEST_F(Variazione, ColumnsDifferenceAndPercentageAgainstThePreviousYear) {
  o.AnnoDa = 2022, o.AnnoA = 2024;
  struct Caso {
    int mese;
    double base, corrente;
    std::string diff, pct;
  };
  const Caso casi[] = {
      {1, 100, 150, F(50), P(50)},      // growth
      {2, 0, 80, F(80), ""},            // nothing in the base year: percentage blank
      {3, 90, 0, "", ""},               // nothing this year: both blank
      {4, 100, 100, "", ""},            // no change
      {5, 200, 150, F(-50), P(-25)},    // decrease
  };
  for (const Caso& c : casi) {
    // Nothing is accumulated for 2022, yet it keeps its column. The difference is taken from 2023,
    // the year just before the last.
    AccumulaVariazione(2023, c.mese, 2022, 2024, c.base);
    AccumulaVariazione(2024, c.mese, 2022, 2024, c.corrente);
  }
  const int n = CompilaGrigliaVariazione(g, o);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(g.ColCount, 6);
  EXPECT_EQ(Riga(0), (std::vector<std::string>{"Mese", "2022", "2023", "2024", "2024-2023", "Variazione %"}));
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.mese);
    EXPECT_EQ(g.Cells(4, c.mese), c.diff);
    EXPECT_EQ(g.Cells(5, c.mese), c.pct);
  }
  // The total row compares the full sums, 150 + 80 + 0 + 100 + 150 = 480 against 100 + 0 + 90 +
  // 100 + 200 = 490. March's 90 counts here although its own difference cell is blank.
  EXPECT_EQ(g.Cells(4, 14), F(480 - 490));
  // Colours: the current year and variations follow the difference's sign.
  EXPECT_EQ(AspettoCellaVariazione(g, 3, 1, n, 0).Carattere, clNavy);
  // May fell from 200 to 150, so its percentage is red, while January's growth above is navy; a
  // past year stays black. These calls pass 0 as the background because they look at the text
  // colour alone.
  EXPECT_EQ(AspettoCellaVariazione(g, 5, 5, n, 0).Carattere, clRed);
  EXPECT_EQ(AspettoCellaVariazione(g, 2, 1, n, 0).Carattere, clBlack);
  EXPECT_EQ(AspettoCellaVariazione(g, 1, 1, n, 0xE8FFFF).Sfondo, clWhite);
  // Even rows take the tint passed in and odd rows stay white. The total row, though even, has the
  // tint with its brightness changed by -6.
  EXPECT_EQ(AspettoCellaVariazione(g, 1, 2, n, 0xE8FFFF).Sfondo, TColor(0xE8FFFF));
  EXPECT_EQ(AspettoCellaVariazione(g, 1, 14, n, 0xE8FFFF).Sfondo, RegolaLuminosita(0xE8FFFF, -6));
}

TEST_F(Variazione, AverageOfThePreviousYears) {
  o.AnnoDa = 2009, o.AnnoA = 2011, o.Media = true;
  AccumulaVariazione(2009, 1, 2009, 2011, 100);
  AccumulaVariazione(2010, 1, 2009, 2011, 300);
  AccumulaVariazione(2011, 1, 2009, 2011, 250);
  AccumulaVariazione(2010, 2, 2009, 2011, 50);
  const RecTabelleVariazione prima = TabelleVariazione;
  const int n = CompilaGrigliaVariazione(g, o);
  // The average stands as a column of its own before the last year, so three years give four.
  EXPECT_EQ(n, 4);
  EXPECT_EQ(Riga(0), (std::vector<std::string>{"Mese", "2009", "2010", "Media (2009-2010)", "2011", "2011-Media",
                                                "Variazione %"}));
  EXPECT_EQ(g.Cells(3, 1), F(200));
  // February is (0 + 50) / 2 = 25: a year with no sales still counts in the divisor. The last year
  // is kept out of the average.
  EXPECT_EQ(g.Cells(3, 2), F(25));
  EXPECT_EQ(g.Cells(4, 1), F(250));
  EXPECT_EQ(g.Cells(5, 1), F(50));
  EXPECT_EQ(g.Cells(6, 1), P(25));
  // The table is left as read.
  EXPECT_EQ(TabelleVariazione.Valori, prima.Valori);
}

TEST_F(Variazione, ComparisonYearAndVariationRow) {
  o.AnnoDa = 2008, o.AnnoA = 2011, o.Confronto = true, o.AnnoConfronto = 2008, o.RigaVariazioni = true;
  // June gets 100, 200, 300 and 400 for the years 2008 to 2011.
  for (int a = 2008; a <= 2011; ++a) AccumulaVariazione(a, 6, 2008, 2011, 100 * (a - 2007));
  CompilaGrigliaVariazione(g, o);
  EXPECT_EQ(g.Cells(5, 0), "2011-2008");
  // The difference starts from the chosen 2008 and not from 2010: 400 - 100 = 300, which is also
  // 300 % of the base.
  EXPECT_EQ(g.Cells(5, 6), F(300));
  EXPECT_EQ(g.Cells(6, 6), P(300));
  // Each cell says how far the last year stands from that column's year, not how one year moved to
  // the next: 400 against 100 is 300 %, against 200 is 100 %, against 300 is a third. The last
  // year has nothing to be compared with.
  EXPECT_EQ(Riga(13), (std::vector<std::string>{"Variazione %", P(300), P(100), P(100.0 / 3), "", "", ""}));
}

TEST_F(Variazione, QuartersSumTheirMonthsAndCarryTheProgressive) {
  o.AnnoDa = 2023, o.AnnoA = 2024, o.Trimestri = true, o.Progressivo = true;
  // By quarter the sums are 30 and 60 for 2023, then 60 and 30 for 2024, so the second quarter
  // exactly cancels the first.
  const double base[6] = {10, 10, 10, 20, 20, 20}, cur[6] = {20, 20, 20, 10, 10, 10};
  for (int m = 0; m < 6; ++m) {
    AccumulaVariazione(2023, m + 1, 2023, 2024, base[m]);
    AccumulaVariazione(2024, m + 1, 2023, 2024, cur[m]);
  }
  CompilaGrigliaVariazione(g, o);
  // One heading, four quarters, an empty row and the total.
  EXPECT_EQ(g.RowCount, 7);
  EXPECT_EQ(Colonna(0), (std::vector<std::string>{"Trimestre", "1° Trim", "2° Trim", "3° Trim", "4° Trim", "",
                                                  "Totale Imponibile"}));
  EXPECT_EQ(g.Cells(1, 1), F(30));
  EXPECT_EQ(g.Cells(2, 2), F(30));
  EXPECT_EQ(g.Cells(4, 0), "Variazione %  (Prog)");
  const std::string prog0 = FormattaNumero(ParametriSys.FormatoPercentualiNeg, false, 0);
  // In the first quarter both figures are 100, from 60 against 30, because no earlier quarter
  // enters the progressive.
  EXPECT_EQ(g.Cells(4, 1), P(100) + "   (" + FormattaNumero(ParametriSys.FormatoPercentualiNeg, false, 100) + ")");
  // Quarter 2: -50 % on its own, January to June together unchanged.
  EXPECT_EQ(g.Cells(4, 2), P(-50) + "   (" + prog0 + ")");
  // The total row carries no progressive.
  EXPECT_EQ(g.Cells(4, 6), "");
}

TEST_F(Variazione, MarkupFromSummedSalesAndCostsAlsoWhenRelaid) {
  o.AnnoDa = o.AnnoA = 2024, o.Ricarico = true;
  AccumulaVariazione(2024, 1, 2024, 2024, 120, 100);  // 20 %
  AccumulaVariazione(2024, 2, 2024, 2024, 300, 200);  // 50 %
  AccumulaVariazione(2024, 3, 2024, 2024, 50, 0);     // no cost: blank
  CompilaGrigliaVariazione(g, o);
  // The markup is the profit over the cost: (120 - 100) / 100 = 20 %.
  EXPECT_EQ(g.Cells(1, 1), F(20) + " %");
  EXPECT_EQ(g.Cells(1, 2), F(50) + " %");
  EXPECT_EQ(g.Cells(1, 3), "");
  // March has no markup of its own, but its 50 of sales still enters the total: 470 of sales on
  // 300 of costs, about 56.67 %.
  EXPECT_EQ(g.Cells(1, 14), F(Dividi(470 - 300, 300) * 100) + " %");
  o.Trimestri = true;
  CompilaGrigliaVariazione(g, o);
  // The quarter's markup is that of its sums, not 20 + 50.
  EXPECT_EQ(g.Cells(1, 1), F(Dividi(470 - 300, 300) * 100) + " %");
  o.Trimestri = false;
  CompilaGrigliaVariazione(g, o);
  // The same table has now been laid out by month, by quarter and by month again. January must
  // read 20 % once more, so grouping may not leave quarter sums behind in the table.
  EXPECT_EQ(g.Cells(1, 1), F(20) + " %");
  EXPECT_EQ(g.Cells(1, 14), F(Dividi(470 - 300, 300) * 100) + " %");
}

TEST_F(Variazione, AccumulationOutsideTheYearsOrMonthsIsLeftOut) {
  // The return value tells the caller that the amount was not added. These two years lie just
  // outside the two ends of the range.
  EXPECT_FALSE(AccumulaVariazione(2008, 1, 2009, 2011, 1));
  EXPECT_FALSE(AccumulaVariazione(2012, 1, 2009, 2011, 1));
  EXPECT_FALSE(AccumulaVariazione(2010, 0, 2009, 2011, 1));
  EXPECT_FALSE(AccumulaVariazione(2010, 13, 2009, 2011, 1));
  EXPECT_FALSE(AccumulaVariazione(2100, 1, 2000, 2100, 1));  // past the 60 rows
  EXPECT_TRUE(AccumulaVariazione(2011, 12, 2009, 2011, 1));
  DividiTabelleVariazione(true, 4, 3, false);
  // Row 2 is 2011 counted from 2009 and column 11 is December; the 1 added above becomes 1 / 4 =
  // 0.25.
  EXPECT_DOUBLE_EQ(TabelleVariazione.Valori[2][11], 0.25);
  DividiTabelleVariazione(true, 0, 3, false);
  // A divisor of 0 leaves the values alone, so the table cannot fill with infinities.
  EXPECT_DOUBLE_EQ(TabelleVariazione.Valori[2][11], 0.25);
}

TEST_F(Variazione, YearChecks) {
  // 1950 to 2011 is 62 years with both ends counted, over the limit of 60, so it is refused.
  EXPECT_FALSE(ControllaAnniVariazione(1950, 2011));
  // The replies are used in order by the two calls on 1970, whose 42 years need a confirmation:
  // first no, then yes.
  qortest::Rispondi({false, true});
  EXPECT_FALSE(ControllaAnniVariazione(1970, 2011));
  EXPECT_TRUE(ControllaAnniVariazione(1970, 2011));
  EXPECT_TRUE(ControllaAnniVariazione(1982, 2011));  // 30 years: no question
  EXPECT_FALSE(ControllaAnniVariazione(2012, 2011));
  EXPECT_TRUE(ControllaAnniVariazione(2011, 2011));
  const std::vector<std::string> d = qortest::Domande();
  // The refusal, the question asked twice and the wrong interval make four. The ranges of 30 years
  // and of one year pass without a message.
  ASSERT_EQ(d.size(), 4u);
  EXPECT_NE(d[0].find("E' possibile analizzare max 60 anni"), std::string::npos);
  EXPECT_NE(d[1].find("Confermi elaborazione superiore a 30 anni"), std::string::npos);
  EXPECT_NE(d[3].find("Intervallo errato"), std::string::npos);
}

TEST_F(Variazione, YearOptions) {
  struct Caso {
    int da, a;
    bool media, confronto;
    int annoConfronto;
    bool mediaDopo, mediaVis, confrontoDopo, confrontoVis, rigaVis;
    int annoDopo;
  };
  // The average needs at least two years before the last, as 2009-2011 has and 2010-2011 has not.
  // Average and comparison exclude each other: the one that is on hides the other. The comparison
  // year is held between the first year and the one before the last, so 2005 becomes 2008 and 2011
  // becomes 2010.
  const Caso casi[] = {
      {2009, 2011, true, false, 2010, true, true, false, false, true, 2010},
      {2010, 2011, true, false, 2010, false, false, false, false, false, 2010},  // too short for the average
      {1952, 2011, true, false, 2000, false, true, false, true, true, 2000},      // 60 years: average off
      {2008, 2011, false, true, 2005, false, false, true, true, true, 2008},     // comparison year raised
      {2008, 2011, false, true, 2011, false, false, true, true, true, 2010},     // lowered below the last
      {2008, 2011, true, true, 2009, false, false, true, true, true, 2009},      // comparison wins
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.da);
    // This o hides the fixture's grid options of the same name, and a new one for each case keeps
    // the flags changed by the call from reaching the next.
    OpzioniAnniVariazione o{.AnnoDa = c.da, .AnnoA = c.a, .Media = c.media, .Confronto = c.confronto,
                            .AnnoConfronto = c.annoConfronto};
    AggiornaOpzioniAnni(o);
    EXPECT_EQ(o.Media, c.mediaDopo);
    EXPECT_EQ(o.MediaVisibile, c.mediaVis);
    EXPECT_EQ(o.Confronto, c.confrontoDopo);
    EXPECT_EQ(o.ConfrontoVisibile, c.confrontoVis);
    EXPECT_EQ(o.RigaVisibile, c.rigaVis);
    EXPECT_EQ(o.AnnoConfronto, c.annoDopo);
  }
}

TEST_F(Variazione, PeriodText) {
  // Without the per-year flag the day and month arguments are ignored and whole years are shown.
  EXPECT_EQ(TestoPeriodoVariazione(2009, 2011, false, 15, 3, 10, 4), "dal 01/01/2009 al 31/12/2011");
  // With the flag, the start day goes with the first year and the end day with the last, both
  // padded to two digits.
  EXPECT_EQ(TestoPeriodoVariazione(2009, 2011, true, 15, 3, 1, 4), "dal 15/03/2009 al 01/04/2011");
}

}  // namespace
