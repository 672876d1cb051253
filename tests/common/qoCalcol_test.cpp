// The desk, date and interest calculators.
#include "common/qoCalcol.h"

#include <gtest/gtest.h>

#include "common/qoCalcIn.h"
#include "common/qoCalcInForm.h"
#include "common/qoCalcolForm.h"
#include "common/qoCartProg.h"
#include "common/qoDomandForm.h"
#include "common/qoImpost.h"
#include "common/qocalcdt.h"
#include "common/qocalcdtForm.h"
#include "common/qolibDate.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace {

using CalcTest = qortest::QorTest;

// Queues the script, then opens the calculator on expression e, with riporta choosing report mode.
// The call returns only once the window is closed, so fai has to close it.
std::string Calcolatrice(const std::string& e, bool riporta, std::function<void(TFormCalc&)> fai) {
  qortest::Script<TFormCalc>([fai](TFormCalc& f) { fai(f); });
  return MostraCalcolatrice(e, riporta);
}

TEST_F(CalcTest, ReportModeComputesAtOpeningAndReportsTheFormattedResult) {
  // The result is there without pressing equals, since report mode computes the passed expression
  // while opening.
  EXPECT_EQ(Calcolatrice("12,5*2", true, [](TFormCalc& f) {
              EXPECT_EQ(f.Edit2.Text, "25") << "two decimals when there are any";
              EXPECT_TRUE(f.BitBtn2.Visible);
              EXPECT_FALSE(f.Memo1.Visible) << "no roll line for the opening computation";
              f.BitBtn2.Click();
            }),
            "25");
  // Without report mode the expression comes back and "Riporta" is hidden.
  EXPECT_EQ(Calcolatrice("3+4", false, [](TFormCalc& f) {
              EXPECT_FALSE(f.BitBtn2.Visible);
              EXPECT_EQ(f.ComboBox1.Text, "");
              f.BitBtn3.Click();
            }),
            "3+4");
}

TEST_F(CalcTest, ReportAfterAnErrorAsksFirst) {
  // The question's script is queued before the calculator opens. The unclosed bracket in 2*(3
  // makes the report button ask for confirmation, and the answer here is No.
  qortest::Script<TFormDomand>([](TFormDomand& f) {
    EXPECT_NE(f.RecordText().find("Errore formula: "), std::string::npos);
    EXPECT_NE(f.RecordText().find(" Confermi uscita"), std::string::npos);
    f.Button2_no.Click();
  });
  // Starts as true, so the test also fails if the calculator script never runs.
  bool chiusa = true;
  qortest::Script<TFormCalc>([&](TFormCalc& c) {
    c.BitBtn2.Click();
    // A modal form stays open as long as ModalResult is mrNone, so this is read right after the
    // click and before BitBtn3 closes the window.
    chiusa = c.ModalResult != mrNone;
    c.BitBtn3.Click();
  });
  EXPECT_EQ(MostraCalcolatrice("2*(3", true), "2*(3");
  EXPECT_FALSE(chiusa) << "No keeps the calculator open";
}

TEST_F(CalcTest, ValuesAppendAfterAnOperatorAndReplaceOtherwise) {
  Calcolatrice("", false, [](TFormCalc& f) {
    // After an operator or an opening bracket the value is appended. Its thousands dot is removed
    // and the decimal comma kept, so 1.234,5 after 5+ gives 5+1234,5.
    for (const char* e : {"(", "*", "+", "-", "/", "[", "^", "{"}) {
      f.ComboBox1.Text = std::string("5") + e;
      f.InserisciValore("1.234,5");
      EXPECT_EQ(f.ComboBox1.Text, std::string("5") + e + "1234,5") << e;
    }
    // The text ends in a digit, so the new value replaces the whole expression instead of turning
    // 5+2 into 5+21000.
    f.ComboBox1.Text = "5+2";
    f.InserisciValore("1.000");
    EXPECT_EQ(f.ComboBox1.Text, "1000");
    f.ComboBox1.Text = "";
    f.InserisciValore("7");
    EXPECT_EQ(f.ComboBox1.Text, "7");
    f.BitBtn3.Click();
  });
}

TEST_F(CalcTest, MemoryKeys) {
  Calcolatrice("", false, [](TFormCalc& f) {
    EXPECT_FALSE(f.SpeedButton4.Enabled);
    EXPECT_FALSE(f.SpeedButton5.Enabled);
    f.ComboBox1.Text = "10";
    f.TastoUguale.Click();
    // Each press adds the current result to the memory: 10 and 10 give 20.
    f.SpeedButton2.Click();
    f.SpeedButton2.Click();
    EXPECT_DOUBLE_EQ(f.Memoria, 20);
    EXPECT_TRUE(f.SpeedButton5.Enabled);
    // The recalled memory follows the same rule as an inserted value, so after the plus sign it is
    // appended.
    f.ComboBox1.Text = "3+";
    f.SpeedButton5.Click();
    EXPECT_EQ(f.ComboBox1.Text, "3+20");
    // Clearing the memory disables both the clear and the recall key, as at opening.
    f.SpeedButton4.Click();
    EXPECT_FALSE(f.SpeedButton4.Enabled);
    EXPECT_FALSE(f.SpeedButton5.Enabled);
    f.BitBtn3.Click();
  });
}

TEST_F(CalcTest, RollIsWrittenOnlyWhenSomethingChanged) {
  const std::string rotolo = PercorsoProgramma("RotoloCalcolatrice.txt");
  Calcolatrice("", false, [](TFormCalc& f) { f.BitBtn3.Click(); });
  EXPECT_FALSE(FileExists(rotolo)) << "nothing computed, nothing written";
  // Two presses of equals give two roll lines in the file but one entry in the list of
  // expressions.
  Calcolatrice("", false, [](TFormCalc& f) {
    f.ComboBox1.Text = "2+2";
    f.TastoUguale.Click();
    f.TastoUguale.Click();
    EXPECT_EQ(f.ComboBox1.Items.Count(), 1) << "an expression is listed once";
    EXPECT_TRUE(f.Memo1.Visible);
    f.BitBtn3.Click();
  });
  TStringList l;
  ASSERT_TRUE(l.LoadFromFile(rotolo));
  ASSERT_EQ(l.Count(), 2);
  EXPECT_EQ(l[0], "2+2=4");
  // An opening without changes leaves the file as it was, byte for byte and untouched.
  qortest::WriteFileBytes(rotolo, "a=1\r\n");
  Calcolatrice("", false, [](TFormCalc& f) {
    // The roll is loaded from the file at opening, so the line written above is already there.
    EXPECT_EQ(f.Memo1.Lines.Count(), 1);
    f.BitBtn3.Click();
  });
  // Comparing bytes also catches a rewrite that changes nothing but the line end.
  EXPECT_EQ(qortest::ReadFileBytes(rotolo), "a=1\r\n");
  // An error gives its roll line too.
  ModalDriver::Script("TFormDomand", [](TForm& f) { f.Close(); });
  Calcolatrice("", false, [](TFormCalc& f) {
    // The missing bracket opens a message, which the script queued above closes. Without it the
    // test could not get past the click on equals.
    f.ComboBox1.Text = "2*(3";
    f.TastoUguale.Click();
    EXPECT_EQ(f.Memo1.Lines[f.Memo1.Lines.Count() - 1].rfind(">>> Errore >>> ", 0), 0u);
    f.BitBtn3.Click();
  });
}

TEST_F(CalcTest, DecimalsChoicesAndPreferences) {
  // Position in the decimals list against rounding code: the first is whole units, then one, two,
  // three, four and six digits.
  const int attesi[] = {1, 21, 10, 13, 16, 25};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(CodiceDecimaliCalcolatrice(i), attesi[i]);
  // Set before opening because the window reads its choices from UltCalc. Position 2 means two
  // decimals, so 10/4 shows as 2,50.
  UltCalc.CalcDecimali = 2;
  UltCalc.CalcScientificaOk = true;
  Calcolatrice("", false, [](TFormCalc& f) {
    EXPECT_TRUE(f.CheckBox2.Checked);
    EXPECT_TRUE(f.TastoCalcola.Visible);
    f.ComboBox1.Text = "10/4";
    f.TastoUguale.Click();
    EXPECT_EQ(f.Edit2.Text, "2,50");
    // Clearing the box formats the result again without a new press of equals, and 2,5 rounds up
    // to 3.
    f.CheckBox2.Checked = false;
    EXPECT_EQ(f.Edit2.Text, "3") << "no decimals without the box";
    EXPECT_FALSE(f.ComboBox_dec.Visible);
    f.CheckBox1.Checked = false;
    EXPECT_FALSE(f.TastoCalcola.Visible);
    f.BitBtn3.Click();
  });
  // The choices are written back when the window closes, and a cleared decimals box is stored as
  // position 0.
  EXPECT_EQ(UltCalc.CalcDecimali, 0);
  EXPECT_FALSE(UltCalc.CalcScientificaOk);
}

TEST_F(CalcTest, DateAndInterestButtonsOpenTheirWindows) {
  // Both inner windows are opened by clicks in the calculator's script, so their scripts are
  // queued before the calculator opens.
  qortest::Script<TFormCalcDate>([](TFormCalcDate& d) {
    EXPECT_FALSE(d.BitBtn2.Visible) << "plain mode";
    EXPECT_EQ(d.Height, 420);
    d.BitBtn1n.Click();
  });
  // The capital arrives from the calculator's expression. One year at 10 per cent turns 100 into
  // 110,00.
  qortest::Script<TFormCalcIn>([](TFormCalcIn& c) {
    EXPECT_EQ(c.Edit1_Cap.Text, "100");
    c.Edit2_Int.Text = "10";
    c.DateTimePicker1.Date = EncodeDate(2020, 1, 1);
    c.DateTimePicker2.Date = EncodeDate(2021, 1, 1);
    c.Button36.Click();
    c.JvXPButton1.Click();
  });
  EXPECT_EQ(Calcolatrice("100", true, [](TFormCalc& f) {
              f.JvXPButton1.Click();
              f.JvXPButton4.Click();
            }),
            "110,00")
      << "the interest calculator's report closes the calculator with its total";
  // A count of zero proves that each queued window did open, since otherwise its expectations
  // would have been skipped.
  EXPECT_EQ(ModalDriver::PendingScripts(), 0);
}

// ------------------------------------------------------------------ interest

TEST_F(CalcTest, InterestComputation) {
  int giorni = 0;
  double anni = 0;
  // Compound interest over three whole years: 10000 x 1.05 x 1.05 x 1.05 = 11576.25. The simple
  // form below adds 500 a year and gives 11500.
  EXPECT_DOUBLE_EQ(CalcolaInteressi(10000, 5, 1, 1, 2020, 1, 1, 2023, true, giorni, anni), 11576.25);
  EXPECT_DOUBLE_EQ(anni, 3);
  EXPECT_DOUBLE_EQ(CalcolaInteressi(10000, 5, 1, 1, 2020, 1, 1, 2023, false, giorni, anni), 11500);
  // A part of a year earns simple interest on 365 days even in compound mode: 500 x 182 / 365 =
  // 249.315, rounded to 249.32.
  EXPECT_DOUBLE_EQ(CalcolaInteressi(10000, 5, 1, 1, 2020, 1, 7, 2020, true, giorni, anni), 10249.32);
  EXPECT_EQ(giorni, 182);
  // A whole year counts as one although 2020 has 366 days, so the interest is exactly 500.
  EXPECT_DOUBLE_EQ(CalcolaInteressi(10000, 5, 1, 1, 2020, 1, 1, 2021, true, giorni, anni), 10500);
  // With the end before the start the interest is negative.
  EXPECT_LT(CalcolaInteressi(10000, 5, 1, 1, 2022, 1, 1, 2020, false, giorni, anni), 10000);
  EXPECT_DOUBLE_EQ(CalcolaInteressi(10000, 5, 2, 1, 2022, 1, 1, 2020, false, giorni, anni), 10000);
}

TEST_F(CalcTest, InterestWindowLettersInTheRateAndKeptValues) {
  ModalDriver::Script("TFormDomand", [](TForm& f) {
    EXPECT_NE(f.RecordText().find("Dati numerici errati"), std::string::npos);
    f.Close();
  });
  // Starts as true, so the check below proves that the call itself sets it to false.
  bool riportato = true;
  qortest::Script<TFormCalcIn>([](TFormCalcIn& c) {
    EXPECT_EQ(c.Caption, "Calcolo degli interessi");
    EXPECT_TRUE(c.CheckBox1.Checked);
    EXPECT_EQ(c.Edit2_Int.Text, "5");
    c.DateTimePicker1.Date = EncodeDate(2020, 1, 1);
    c.DateTimePicker2.Date = EncodeDate(2023, 1, 1);
    // Letters in the rate bring up the message and then count as 0, so the total equals the
    // capital while the days and years are still worked out.
    c.Edit2_Int.Text = "abc";
    c.Button36.Click();
    EXPECT_EQ(c.Edit4_TotCap.Text, "10 000,00") << "rate 0";
    // 366 days for 2020 plus 365 for each of the next two years makes 1096.
    EXPECT_EQ(c.Label5_NumGG.Caption, "1096 giorni");
    EXPECT_EQ(c.Label5_NumAA.Caption, "(3 anni)");
    c.Edit2_Int.Text = "5";
    c.Button36.Click();
    EXPECT_EQ(c.Edit4_TotCap.Text, "11 576,25");
    EXPECT_EQ(c.Edit3_TotInt.Text, "1 576,25");
    // Leaving with BitBtn2 reports nothing, so the caller gets its own text back unformatted.
    c.BitBtn2.Click();
  });
  EXPECT_EQ(MostraCalcoloInteressi(riportato, "10000"), "10000");
  EXPECT_FALSE(riportato);
  EXPECT_EQ(ModalDriver::PendingScripts(), 0);
  int a, m, g;
  // The dates are read from the shared CalcoloInteressi, which outlives the window.
  DecodeDate(CalcoloInteressi.DataFine, a, m, g);
  EXPECT_EQ(a, 2023) << "the dates are kept for the run";
}

// ------------------------------------------------------------------ dates

std::string Somma(const char* data, double quanti, int unita) {
  // LeggiData fills 16-bit values while SommaPeriodo changes its date arguments in place as int,
  // hence the copies. The unit is 0 for days, 1 for weeks and 2 for months.
  int16_t g, m, a;
  EXPECT_TRUE(LeggiData(data, g, m, a));
  int gg = g, mm = m, aa = a;
  SommaPeriodo(gg, mm, aa, quanti, unita);
  return FormattaData(gg, mm, aa);
}

TEST_F(CalcTest, DateArithmetic) {
  // Days beyond the end of the month run into the next one: 31 February less 28 days is 3 March,
  // and in the leap year 2024 less 29 it is 2 March.
  EXPECT_EQ(Somma("31/01/2021", 1, 2), "03/03/2021");
  EXPECT_EQ(Somma("31/01/2024", 1, 2), "02/03/2024");
  // The whole month is added first and gives 15/04, then the half month adds 16 days.
  EXPECT_EQ(Somma("15/03/2023", 1.5, 2), "01/05/2023");
  // The sum does not skip the days dropped in October 1582, whereas the weekday lookup below
  // answers -1 for that month.
  EXPECT_EQ(Somma("04/10/1582", 1, 0), "05/10/1582");
  EXPECT_EQ(Somma("15/03/2023", -3, 2), "15/12/2022");
  EXPECT_EQ(Somma("01/03/2023", 2, 1), "15/03/2023");
  // 366 days for 2000 and 365 for 2001. When the second date is earlier the count is negative.
  EXPECT_EQ(GiorniTraDate(1, 1, 2000, 1, 1, 2002), 731);
  EXPECT_EQ(GiorniTraDate(1, 1, 2000, 1, 1, 2001), 366);
  EXPECT_EQ(GiorniTraDate(10, 5, 2020, 1, 5, 2020), -9);
  // Weekdays count from 1 for Monday, so 6 is Saturday.
  EXPECT_EQ(GiornoSettimanaInizioMese(2, 2021), 1);
  EXPECT_EQ(GiornoSettimanaInizioMese(5, 2021), 6);
  EXPECT_EQ(GiornoSettimanaInizioMese(10, 1582), -1);
}

// In the same way as Calcolatrice, queues the script and then opens the date window. With scelta
// the window only picks a day.
std::string CalcolaDate(const std::string& d, bool riporta, bool scelta, std::function<void(TFormCalcDate&)> fai) {
  qortest::Script<TFormCalcDate>([fai](TFormCalcDate& f) { fai(f); });
  return MostraCalcolaDate(d, riporta, scelta);
}

TEST_F(CalcTest, DateWindow) {
  EXPECT_EQ(CalcolaDate("01/02/2021", true, false, [](TFormCalcDate& f) {
              EXPECT_EQ(f.Caption, "Calcola date");
              // Column 0 holds the day names, so each row is a weekday and each further column a
              // week.
              EXPECT_EQ(f.StringGrid1.Cells(1, 0), "1") << "February 2021 starts on Monday";
              EXPECT_EQ(f.StringGrid1.Cells(0, 6), "Dom");
              EXPECT_EQ(f.Panel1.Caption, NomeMese(2));
              EXPECT_EQ(f.Edit2.Text, "6");
              EXPECT_EQ(f.BitBtn2.Caption, "Calcola e riporta");
              // Picking the first unit sets the quantity to 1. That unit is the month, so
              // 31/01/2021 runs over to 03/03/2021.
              f.RadioGroup3.ItemIndex = 0;
              EXPECT_EQ(f.Edit2.Text, "1");
              f.Edit1.Text = "31/01/2021";
              f.BitBtn2.Click();
            }),
            "03/03/2021");
  EXPECT_EQ(CalcolaDate("01/01/2020", true, false, [](TFormCalcDate& f) {
              f.RadioGroup1.ItemIndex = 1;
              EXPECT_EQ(f.Button1n.Caption, "Calcola N° Mesi");
              EXPECT_FALSE(f.RadioGroup3.Visible);
              f.Edit2.Text = "15/03/2020";
              f.Button1n.Click();
              // Two whole months reach 01/03, and the 14 days left over the 31 of March give 0.45.
              // Counted in days it is 31 + 29 + 14 = 74.
              EXPECT_EQ(f.Edit3.Text, "2,45") << std::string(f.Edit1.Text) << " " << std::string(f.Edit2.Text);
              f.RadioGroup2.ItemIndex = 0;
              f.Button1n.Click();
              EXPECT_EQ(f.Edit3.Text, "74");
              f.BitBtn1n.Click();
            }),
            "01/01/2020");
  // Pick only: a click on a day and "Riporta data" give back Panel3.
  EXPECT_EQ(CalcolaDate("10/05/2021", false, true, [](TFormCalcDate& f) {
              EXPECT_EQ(f.Height, 270);
              EXPECT_FALSE(f.Edit1.Visible);
              EXPECT_EQ(f.BitBtn2.Caption, "Riporta data");
              // The first column holds only Saturday 1 and Sunday 2 May, so Monday 10 May is in
              // column 3, row 0, and the next row is Tuesday 11.
              EXPECT_EQ(f.StringGrid1.Cells(1, 5), "1") << "May 2021 starts on Saturday";
              f.StringGrid1.Col = 3;
              f.StringGrid1.Row = 0;
              EXPECT_EQ(f.Panel3.Caption, "10/05/2021");
              f.StringGrid1.Row = 1;
              f.BitBtn2.Click();
            }),
            "11/05/2021");
  EXPECT_EQ(CalcolaDate("10/05/2021", false, true, [](TFormCalcDate& f) { f.BitBtn1n.Click(); }), "10/05/2021");
  // October 1582 is refused; the month up-down wraps into the year before.
  ModalDriver::Script("TFormDomand", [](TForm& d) {
    EXPECT_NE(d.RecordText().find("Periodo indefinito"), std::string::npos);
    d.Close();
  });
  CalcolaDate("15/10/1582", false, false, [](TFormCalcDate& f) {
    // Moves away from the refused month. Setting the text alone is followed by DisegnaDaData,
    // which redraws the calendar for the new date.
    f.Edit1.Text = "01/01/2021";
    f.DisegnaDaData();
    f.UpDown2.Position = 0;
    // The handler is called directly, as releasing the mouse would do. Month 0 becomes December
    // and takes the year from 2021 back to 2020.
    f.UpDownMouseUp(&f.UpDown2, mbLeft, 0, 0, 0);
    EXPECT_EQ(f.UpDown2.Position, 12);
    EXPECT_EQ(f.UpDown1.Position, 2020);
    f.BitBtn1n.Click();
  });
  EXPECT_EQ(ModalDriver::PendingScripts(), 0);
}

}  // namespace
