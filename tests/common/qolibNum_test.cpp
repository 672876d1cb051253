// Format codes, rounding, zero tests, integer formatters and limits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/qolibNum.h"
#include "common/qolibrer.h"

namespace {

// Checks number formatting, rounding, tolerances, integer text helpers and clamping by comparing
// their results with literal tables or with each other. The formatter, rounder and text reader all
// depend on the global OpzioniNumeri, so the fixture resets it around each test and a test sets
// the separator or rounding switch before the calls it affects. Small tables fix single results
// first. Later tests then cross the codes with awkward values and require shown text, rounded
// value and read-back value to agree. The last tests cover the integer helpers, mostly at their
// boundaries.
class FormatoTest : public ::testing::Test {
 protected:
  // Tests that set no option rely on this reset: it leaves the space as thousands mark and
  // rounding switched on, which the first ArrotondaNumero checks need.
  void SetUp() override { AzzeraOpzioniLibrer(); }
  // Tests leave the options changed when they end, so this second reset stops a "." separator or
  // disabled rounding from leaking into whatever runs next in the same process.
  void TearDown() override { AzzeraOpzioniLibrer(); }
};

// One row of a formatting table: code, input and exact text. The rows run with the empty-if-zero
// flag off, so a zero has to show as text here.
struct CasoFormato {
  int codice;
  double x;
  const char* atteso;
};

// Every code on 1234.5 and on 2, with "." between thousands.
TEST_F(FormatoTest, CodiciConPuntoMigliaia) {
  // The default mark is a space, so the dotted texts below need this set before the first call.
  OpzioniNumeri.MigliaiaConSpazio = false;
  // Pairing 1234.5 with 2 separates codes that otherwise look alike: 10 and 12 both give
  // "1.234,50", but on 2 the first drops the zero decimals and the second keeps ",00". A negative
  // code rounds to multiples of its absolute value: 1234.5 / 50 = 24.69, which rounds to 25 and
  // gives 1250. Codes 9, 19, 29 and 1000 show a whole number.
  const CasoFormato casi[] = {
      {0, 1234.5, "1235"},          {0, 2, "2"},
      {1, 1234.5, "1.235"},         {1, 2, "2"},
      {2, 1234.5, "1.230"},         {2, 2, "0"},
      {3, 1234.5, "1.200"},         {3, 2, "0"},
      {4, 1234.5, "1.000"},         {4, 2, "0"},
      {5, 1234.5, "1.235,00"},      {5, 2, "2,00"},
      {6, 1234.5, "1.230,00"},      {6, 2, "0,00"},
      {7, 1234.5, "1.200,00"},      {7, 2, "0,00"},
      {8, 1234.5, "1.000,00"},      {8, 2, "0,00"},
      {9, 1234.5, "1.235"},         {19, 2, "2"},
      {10, 1234.5, "1.234,50"},     {10, 2, "2"},
      {11, 1234.5, "1.234,5"},      {11, 2, "2"},
      {12, 1234.5, "1.234,50"},     {12, 2, "2,00"},
      {13, 1234.5, "1.234,500"},    {13, 2, "2"},
      {14, 1234.5, "1.234,5"},      {14, 2, "2"},
      {15, 1234.5, "1.234,500"},    {15, 2, "2,000"},
      {16, 1234.5, "1.234,5000"},   {16, 2, "2"},
      {17, 1234.5, "1.234,5"},      {17, 2, "2"},
      {18, 1234.5, "1.234,5000"},   {18, 2, "2,0000"},
      {20, 1234.5, "1.234:30"},     {20, 2, "02:00"},
      {21, 1234.5, "1.234,5"},      {21, 2, "2"},
      {22, 1234.5, "1.234,5"},      {22, 2, "2,0"},
      {23, 1234.5, "1.234,50"},     {23, 2, "2,00"},
      {24, 1234.5, "1.234,50"},     {24, 2, "2,00"},
      {25, 1234.5, "1.234,500000"}, {25, 2, "2"},
      {26, 1234.5, "1.234,5"},      {26, 2, "2"},
      {27, 1234.5, "1.234,500000"}, {27, 2, "2,000000"},
      {28, 1234.5, "1.234,50"},     {28, 2, "2,00"},
      {29, 1234.5, "1.235"},        {1000, 2, "2"},
      {-50, 1234.5, "1.250"},       {-50, 2, "0"},
  };
  for (const auto& c : casi) {
    EXPECT_EQ(FormattaNumero(c.codice, false, c.x), c.atteso) << "codice " << c.codice << " x " << c.x;
  }
}

TEST_F(FormatoTest, CasiParticolari) {
  OpzioniNumeri.MigliaiaConSpazio = false;
  // Code 20 turns the fraction into minutes. For 1.5 that is 0.5 * 60 = 30, while 9.999 is so
  // close to the next hour that it becomes "10:00". Code 23 trims zeros from three decimals but
  // keeps at least two, hence "2,50" beside "2,125"; code 14 may trim down to one, hence "2,5".
  const CasoFormato casi[] = {
      {12, -1234.5, "-1.234,50"},
      {10, 1234, "1.234"},
      {12, 0, "0,00"},
      {10, 1.999, "2"},  // the fraction rounds away and the whole part rounds up
      {12, 1.994, "1,99"},
      {12, 1.995, "2,00"},
      {12, 1.05, "1,05"},
      {12, -0.5, "-0,50"},
      {0, -0.4, "0"},  // shows as 0: no sign
      {12, -0.001, "0,00"},
      {12, -1e-17, "0,00"},
      {20, -0.001, "00:00"},
      {5, -0.3, "0,00"},
      {12, -0.005, "-0,01"},  // half a cent away from zero, as 0.005 gives 0,01
      {1, 123.995, "124"},
      {20, 1.5, "01:30"},
      {20, 12.25, "12:15"},
      {20, 0, "00:00"},
      {20, 9.999, "10:00"},
      {20, -1.5, "-01:30"},
      {20, 1.99499, "01:59"},  // never ":60"
      {12, 1.99499, "1,99"},   // never ",100"
      {23, 2.5, "2,50"},
      {23, 2.125, "2,125"},
      {23, 2, "2,00"},
      {14, 2.5, "2,5"},
      {14, 2.05, "2,05"},
      {-50, 1234, "1.250"},
      {2, 1234, "1.230"},
      {3, 1250, "1.300"},
      {-1000, 1499, "1.000"},
      {1, 1234567.891, "1.234.568"},
      {0, 1234567.891, "1234568"},
      {1, 999, "999"},
      {1, 1000, "1.000"},
      {1, 999.5, "1.000"},
      {1, 1e15, "1.000.000.000.000.000"},
  };
  for (const auto& c : casi) {
    // The message carries code and input because the rows share this one line, and the compared
    // texts alone would not tell which row failed.
    EXPECT_EQ(FormattaNumero(c.codice, false, c.x), c.atteso) << "codice " << c.codice << " x " << c.x;
  }
}

TEST_F(FormatoTest, SpazioComeSeparatoreDelleMigliaia) {
  EXPECT_TRUE(OpzioniNumeri.MigliaiaConSpazio);  // the default
  // Changing the thousands mark leaves the decimal comma and the hours colon as they are.
  EXPECT_EQ(FormattaNumero(12, false, 1234.5), "1 234,50");
  EXPECT_EQ(FormattaNumero(1, false, 1234567), "1 234 567");
  EXPECT_EQ(FormattaNumero(20, false, 1234.5), "1 234:30");
  // Code 0 does not group, so the separator option has no effect on it.
  EXPECT_EQ(FormattaNumero(0, false, 1234567), "1234567");
}

TEST_F(FormatoTest, VuotoSeZero) {
  // Two separate tests can empty the text. A value below one millionth in size gives "" whatever
  // its decimals, and a larger one is emptied if its finished digits are exactly "0".
  EXPECT_EQ(FormattaNumero(12, true, 0), "");
  EXPECT_EQ(FormattaNumero(12, true, 0.0000005), "");
  EXPECT_EQ(FormattaNumero(12, true, -0.0000009), "");
  EXPECT_EQ(FormattaNumero(1, true, 0.3), "");   // shows as "0"
  // Codes 5 to 8 append ",00" to a whole number, so the "0" must be cleared before the suffix goes
  // on; otherwise 0.3 would show as "0,00".
  EXPECT_EQ(FormattaNumero(5, true, 0.3), "");   // no ",00" on an empty result
  EXPECT_EQ(FormattaNumero(1, true, -0.3), "");
  EXPECT_EQ(FormattaNumero(12, true, 0.001), "0,00");  // not "0": kept
  // Hours follow the same rule: zero gives an empty text instead of the "00:00" shown with the
  // flag off.
  EXPECT_EQ(FormattaNumero(20, true, 0), "");
  EXPECT_EQ(FormattaNumero(12, true, 0.5), "0,50");
}

// The whole-number shortcut writes what the general format writes, with either separator.
TEST_F(FormatoTest, InteroVuotoComeIlFormatoGenerale) {
  for (bool spazio : {true, false}) {
    OpzioniNumeri.MigliaiaConSpazio = spazio;
    // The values sit on both sides of each change in digit count or grouping, such as 999 and
    // 1000, and include inner zero groups such as 1001 and 200000, where a shortcut could lose
    // padding zeros.
    for (int n : {0, 1, 9, 10, 99, 100, 999, 1000, 1001, 9999, 12345, 99999, 100000, 123456, 999999, 1000000,
                  200000, 1234567, 2147483647, -1, -1000, -2147483647})
      EXPECT_EQ(FormattaInteroVuoto(n), FormattaNumero(1, true, n)) << n << " spazio " << spazio;
  }
}

// Long numbers lose their separators; a number still too long becomes "Errore...".
TEST_F(FormatoTest, NumeriLunghi) {
  OpzioniNumeri.MigliaiaConSpazio = false;
  // The limit is 24 characters. This number has 21 digits and would need 6 separators, 27 in all,
  // so it is written without them.
  EXPECT_EQ(FormattaNumero(1, false, 1e20), "100000000000000000000");
  EXPECT_EQ(FormattaNumero(12, false, 1e18), "1000000000000000000,00");
  // The sign is added after the length is measured: 19 digits and ",00" make 22 characters, and
  // the minus brings the final text to 23.
  EXPECT_EQ(FormattaNumero(12, false, -1e18), "-1000000000000000000,00");
  // A power of two is held exactly by a double, so this value has a definite run of 24 digits, the
  // longest whole part that still fits.
  EXPECT_EQ(FormattaNumero(0, false, std::ldexp(1.0, 79)).size(), 24u);  // 24 digits still fit
  EXPECT_EQ(FormattaNumero(0, false, 1e25), "Errore...");
  EXPECT_EQ(FormattaNumero(1, false, 1e25), "Errore...");
  // The error text gets neither a minus sign nor the ",00" that code 5 normally appends.
  EXPECT_EQ(FormattaNumero(5, false, -1e25), "Errore...");
  EXPECT_EQ(FormattaNumero(12, false, INFINITY), "Errore...");
  EXPECT_EQ(FormattaNumero(12, false, NAN), "Errore...");
  // Finite, but beyond any double once scaled to its decimals.
  EXPECT_EQ(FormattaNumero(26, false, 1.7976931348623157e308), "Errore...");
  // Dividing by 1000 keeps the value finite, but multiplying back returns it to the edge of the
  // double range. Whether that gives infinity or a number of 309 digits, the result is the error
  // text.
  EXPECT_EQ(FormattaNumero(-1000, false, -1.7976931348623157e308), "Errore...");
}

TEST_F(FormatoTest, RoundDellaPiattaforma) {
  // Ties go to the even neighbour here, so 2.5 gives 2 and 3.5 gives 4. ArrotondaIntero, tested
  // next, sends 2.5 to 3, so the two cannot be swapped.
  const std::pair<double, int64_t> casi[] = {
      {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {2.4, 2}, {2.6, 3}, {-0.4, 0}, {1e10 + 0.5, 10000000000},
  };
  for (auto [x, atteso] : casi) EXPECT_EQ(Round(x), atteso) << x;
  // Values outside the 64-bit range stop at its ends and NaN becomes 0, where a plain cast would
  // be undefined behaviour.
  EXPECT_EQ(Round(1e300), INT64_MAX);
  EXPECT_EQ(Round(-1e300), INT64_MIN);
  EXPECT_EQ(Round(NAN), 0);
}

TEST_F(FormatoTest, ArrotondaIntero) {
  // Ties go upward, so -2.5 gives -2. A fraction just short of a half also counts as one: 0.499995
  // gives 1 but 0.49998 gives 0. Beyond the 32-bit range 3000000000.5 stays at 3000000000, so the
  // tie rule differs there.
  const std::pair<double, double> casi[] = {
      {2.5, 3},   {-2.5, -2},  {3.5, 4},  {1.5, 2},       {0.5, 1}, {-0.5, 0}, {0.499995, 1},
      {0.49998, 0}, {-1.6, -2}, {2.4, 2}, {3000000000.3, 3000000000}, {3000000000.5, 3000000000},
      {-3000000000.3, -3000000000}, {-3000000000.7, -3000000001}, {2147483647.4, 2147483647},
  };
  for (auto [x, atteso] : casi) EXPECT_EQ(ArrotondaIntero(x), atteso) << x;
}

TEST_F(FormatoTest, ArrotondaNumero) {
  struct Caso {
    int codice;
    double x, atteso;
  } casi[] = {
      {12, 1.005, 1.01}, {0, 2.5, 3},      {1, 7.6, 8},         {5, 7.4, 7},      {2, 1234, 1230},
      {6, 1235, 1240},   {3, 1250, 1300},  {4, 1499, 1000},     {8, 1500, 2000},  {21, 1.25, 1.3},
      {10, 1.234, 1.23}, {20, 1.555, 1.56}, {13, 1.0005, 1.001}, {24, 1.23456, 1.2346},
      {28, 1.2345675, 1.234568}, {-50, 1234, 1250}, {-50, 1224, 1200}, {9, 1234.56, 1234.56},
      {19, 1.5, 1.5},    {29, 1.5, 1.5},   {-3, 10, 9},
  };
  for (const auto& c : casi) EXPECT_DOUBLE_EQ(ArrotondaNumero(c.codice, c.x), c.atteso) << c.codice << " " << c.x;

  // With the switch off the input comes back unrounded, also for a negative code that would
  // otherwise give 1250.
  OpzioniNumeri.ArrotondamentoAttivo = false;
  EXPECT_DOUBLE_EQ(ArrotondaNumero(12, 1.005), 1.005);
  EXPECT_DOUBLE_EQ(ArrotondaNumero(-50, 1234), 1234);
}

// A negative tie rounds away from zero like its positive mirror: a credit note reversing an
// invoice gives the same amount with the sign changed, stored and shown.
TEST_F(FormatoTest, ArrotondaNumeroNegativiSpecchioDeiPositivi) {
  OpzioniNumeri.MigliaiaConSpazio = false;
  struct Caso {
    int codice;
    double x, atteso;
    // Text for the positive input; the expected text for its negative is built from it by putting
    // a minus in front.
    const char* mostrato;
  } casi[] = {
      {0, 1890.5, 1891, "1891"},    {1, 2.5, 3, "3"},          {5, 0.5, 1, "1,00"},
      {12, 1.005, 1.01, "1,01"},    {12, 2.675, 2.68, "2,68"}, {10, 0.125, 0.13, "0,13"},
      {21, 1.25, 1.3, "1,3"},       {13, 1.0005, 1.001, "1,001"}, {2, 1235, 1240, "1.240"},
      {3, 1250, 1300, "1.300"},     {4, 1500, 2000, "2.000"},  {-50, 25, 50, "50"},
      {-50, 1225, 1250, "1.250"},   {12, 0.004, 0, "0,00"},    {0, 0.4, 0, "0"},
  };
  for (const auto& c : casi) {
    EXPECT_DOUBLE_EQ(ArrotondaNumero(c.codice, c.x), c.atteso) << c.codice << " " << c.x;
    // ArrotondaIntero alone would send -2.5 to -2, so ArrotondaNumero has to round the size and
    // then restore the sign. A zero result passes even as negative zero, since the two compare
    // equal.
    EXPECT_DOUBLE_EQ(ArrotondaNumero(c.codice, -c.x), -c.atteso) << c.codice << " " << -c.x;
    EXPECT_EQ(FormattaNumero(c.codice, false, c.x), c.mostrato) << c.codice << " " << c.x;
    // A result that rounds to zero is shown without a sign, so -0.004 with code 12 must give
    // "0,00".
    const std::string negativo = c.atteso == 0 ? c.mostrato : std::string("-") + c.mostrato;
    EXPECT_EQ(FormattaNumero(c.codice, false, -c.x), negativo) << c.codice << " " << -c.x;
  }
}

TEST_F(FormatoTest, ArrotondaFormatta) {
  double x = 1.005;
  // The variable is passed by reference and receives the rounded value, so afterwards the caller
  // holds the same amount the text shows.
  EXPECT_EQ(ArrotondaFormatta(x, 12, false), "1,01");
  EXPECT_DOUBLE_EQ(x, 1.01);
  x = 0.001;
  // Rounding comes before the empty test: 0.001 becomes 0 and gives "". FormattaNumero with the
  // same code, flag and input tests the raw value and gives "0,00".
  EXPECT_EQ(ArrotondaFormatta(x, 12, true), "");
  EXPECT_EQ(x, 0);
}

// The rounding of the shown whole part does not depend on the option.
TEST_F(FormatoTest, FormatoIndipendenteDallOpzione) {
  OpzioniNumeri.ArrotondamentoAttivo = false;
  OpzioniNumeri.MigliaiaConSpazio = false;
  EXPECT_EQ(FormattaNumero(2, false, 1234), "1.230");
  EXPECT_EQ(FormattaNumero(12, false, 1.994), "1,99");
}

// What is shown is what ArrotondaNumero stores: the digits come from the rounded value, never
// from binary arithmetic on the fraction, with the option on or off and for the codes that
// ArrotondaNumero leaves alone (shown as whole numbers rounded the same way).
TEST_F(FormatoTest, MostraLeCifreDelValoreArrotondato) {
  OpzioniNumeri.MigliaiaConSpazio = false;
  // In binary 1.005 * 100 falls just under 100.5, and the tolerance near a half still carries it
  // to 101, shown as "1,01". By contrast 45.4849926 scales to 4548.49926, too far from the half,
  // and stays "45,48". Carries reach the whole part: 999.995 scales to 99999.5, rounds to 100000
  // and shows "1.000,00".
  const CasoFormato casi[] = {
      {0, 3.5, "4"},         {1, 3.5, "4"},          {5, 3.5, "4,00"},      {9, 3.5, "4"},
      {19, 2.5, "3"},        {29, 3.5, "4"},         {1000, 1234.5, "1.235"},
      {0, -2.5, "-3"},       {0, -3.5, "-4"},        {0, 0.499995, "1"},    {1, 2147483648.5, "2.147.483.648"},
      {12, 1.005, "1,01"},   {12, 45.4849926, "45,48"}, {12, 0.285, "0,29"}, {12, 2.675, "2,68"},
      {10, 1.005, "1,01"},   {11, 1.005, "1,01"},    {20, 1.005, "01:00"},  {12, -1.005, "-1,01"},
      {12, 1234567.005, "1.234.567,01"},             {12, 25000000.5, "25.000.000,50"},
      {21, 2.25, "2,3"},     {22, 0.05, "0,1"},      {22, 0.04, "0,0"},
      {13, 1.0005, "1,001"}, {14, 1.0005, "1,001"},  {15, 2.0004, "2,000"},  {23, 1.2345, "1,235"},
      {16, 1.00005, "1,0001"}, {17, 1.00005, "1,0001"}, {18, 0.99995, "1,0000"}, {24, 1.23455, "1,2346"},
      {25, 1.0000005, "1,000001"}, {26, 1.0000005, "1,000001"}, {27, 1.2345675, "1,234568"},
      {28, 1.2, "1,20"},
      {2, 15, "20"},         {6, 14.9, "10,00"},     {3, 1249.9, "1.200"},  {4, 1500, "2.000"},
      {8, 499.9, "0,00"},    {-50, 1224, "1.200"},   {-3, 10, "9"},         {-50, -25, "-50"},
      {10, 9.999, "10"},     {12, 999.995, "1.000,00"},
  };
  for (bool attivo : {true, false}) {
    OpzioniNumeri.ArrotondamentoAttivo = attivo;
    for (const auto& c : casi) {
      EXPECT_EQ(FormattaNumero(c.codice, false, c.x), c.atteso)
          << "codice " << c.codice << " x " << c.x << " arrotondamento " << attivo;
    }
  }
}

// Across every code and a spread of values that binary fractions get wrong, the shown text reads
// back as exactly ArrotondaNumero's value (with rounding on; the codes it leaves alone as code 0).
TEST_F(FormatoTest, IlTestoMostratoRileggeIlValoreArrotondato) {
  OpzioniNumeri.MigliaiaConSpazio = false;
  const double valori[] = {0,        0.005,     0.015,      0.285,    1.005,     1.115,   2.675,
                           8.345,    45.4849926, 1.0005,    1.00005,  1.0000005, 0.05,    0.45,
                           3.5,      12.5,      1234.5,     1234.5675, 99.995,   999999.995, 0.125,
                           7.0625,   1e-7,      123456789.123456, 4.35,  5.015,     10.075,  1.45};
  std::vector<int> codici = {-50, -3, -1, 1000};
  // Code 20 is left out because its text holds hours and minutes, which strtod could not read back
  // as the value.
  for (int c = 0; c <= 29; ++c)
    if (c != 20) codici.push_back(c);
  for (int codice : codici) {
    // ArrotondaNumero returns its input unchanged for these codes while the formatter shows a
    // whole number, so code 0 supplies the matching expectation.
    const int regola = (codice == 9 || codice == 19 || codice > 28) ? 0 : codice;
    for (double v : valori) {
      for (double x : {v, -v}) {
        // The inner loop ends with the switch off, so it must be turned on again for each input
        // before the expected value is computed.
        OpzioniNumeri.ArrotondamentoAttivo = true;
        const double arrotondato = ArrotondaNumero(regola, x);
        for (bool attivo : {true, false}) {
          OpzioniNumeri.ArrotondamentoAttivo = attivo;
          std::string t = FormattaNumero(codice, false, x);
          // Thousands dots must go before the comma becomes a dot: "1.234,57" turns into "1234,57"
          // and then "1234.57". In the other order the decimal mark would be erased too.
          std::erase(t, '.');
          for (char& ch : t)
            if (ch == ',') ch = '.';
          // The comparison is exact, with no tolerance, so the shown digits must parse to the very
          // double that ArrotondaNumero returns.
          EXPECT_EQ(std::strtod(t.c_str(), nullptr), arrotondato)
              << "codice " << codice << " x " << x << " mostrato " << FormattaNumero(codice, false, x);
        }
      }
    }
  }
}

// The value that comes with the text is the one reading the text gives, bit for bit, whatever the
// code, the separators and the rounding switch; a text that is no number gives NaN.
TEST_F(FormatoTest, IlValoreLettoEQuelloCheRileggeIlTesto) {
  // The large values probe the limits: 9.9e17 and 2.5e18 lie on either side of 10^18, and 1e21 has
  // 22 digits, which fit alone but not with ",00" after them.
  const double valori[] = {0,     0.005,  0.015, 0.285,   1.005,      1.115,  2.675,      45.4849926,
                           1.0005, 1e-7,  3.5,   12.5,    1234.5675,  99.995, 999999.995, 123456789.123456,
                           7e12,  1.5e17, 9.9e17, 2.5e18, 1e21};
  std::vector<int> codici = {-50, -3, -1, 1000};
  for (int c = 0; c <= 29; ++c)
    if (c != 20) codici.push_back(c);
  for (bool spazio : {false, true})
    for (bool attivo : {true, false})
      for (int codice : codici)
        for (double v : valori)
          for (double x : {v, -v})
            for (bool vuoto : {false, true}) {
              OpzioniNumeri.MigliaiaConSpazio = spazio;
              OpzioniNumeri.ArrotondamentoAttivo = attivo;
              double letto = -1;
              const std::string t = FormattaNumeroLetto(codice, vuoto, x, letto);
              EXPECT_EQ(t, FormattaNumero(codice, vuoto, x));
              bool errore = false;
              // An empty text stands for zero and is not passed to the reader, so the value
              // returned beside it must be 0.
              const double riletto = TestoVuoto(t) ? 0 : LeggiNumero(t, codice, errore);
              // If the reader reports an error, the returned value must be NaN. If it reads the
              // text but the value is NaN, the code must be negative. Otherwise the two numbers
              // must match exactly.
              if (errore)
                EXPECT_TRUE(std::isnan(letto)) << t;
              else if (std::isnan(letto))
                EXPECT_LT(codice, 0) << "only those are left to the reader";
              else
                EXPECT_EQ(letto, riletto) << "codice " << codice << " x " << x << " testo " << t;
            }
  // The loops finish with the space separator and rounding off, so both options are set again for
  // the fixed examples below.
  OpzioniNumeri.MigliaiaConSpazio = false;
  OpzioniNumeri.ArrotondamentoAttivo = true;
  double letto = 0;
  EXPECT_EQ(FormattaNumeroLetto(20, false, 1.5, letto), "01:30");
  EXPECT_TRUE(std::isnan(letto)) << "hours are read another way";
  EXPECT_EQ(FormattaNumeroLetto(10, false, std::nan(""), letto), "Errore...");
  EXPECT_TRUE(std::isnan(letto));
  // This number has 31 digits, so the text is the error message even though the input is finite,
  // and no value comes with it.
  EXPECT_EQ(FormattaNumeroLetto(10, false, 1e30, letto), "Errore...");
  EXPECT_TRUE(std::isnan(letto));
  // Grouping up to the longest text written in one go, and past it.
  EXPECT_EQ(FormattaNumero(1, false, 1e17), "100.000.000.000.000.000");
  // 14 digits, 4 separators and ",50" make 21 characters, so the grouping stays.
  EXPECT_EQ(FormattaNumero(12, false, 12345678901234.5), "12.345.678.901.234,50");
  EXPECT_EQ(FormattaNumero(10, false, -0.5), "-0,50");
  // The value scales to 0.5 and rounds to 1, which needs leading zeros to fill four decimals and
  // the whole part.
  EXPECT_EQ(FormattaNumero(24, false, 0.00005), "0,0001");
  EXPECT_EQ(FormattaNumero(1, false, 1e20), "100000000000000000000");
  OpzioniNumeri.MigliaiaConSpazio = true;
  EXPECT_EQ(FormattaNumero(10, false, 1234567.891), "1 234 567,89");
  OpzioniNumeri.MigliaiaConSpazio = false;
}

TEST_F(FormatoTest, Tolleranza) {
  // The tolerance is four tenths of the code's rounding step, so it stays below half a step: 4 for
  // tens, 0.004 for two decimals. Codes 9, 19, 29 and -50 give 0, which makes DifferiscePiuDi an
  // exact comparison.
  const std::pair<int, double> casi[] = {
      {0, 0.4},     {1, 0.4},     {5, 0.4},      {2, 4},         {6, 4},         {3, 40},       {7, 40},
      {4, 400},     {8, 400},     {21, 0.04},    {22, 0.04},     {10, 0.004},    {20, 0.004},   {12, 0.004},
      {13, 0.0004}, {23, 0.0004}, {16, 0.00004}, {24, 0.00004},  {25, 0.0000004}, {28, 0.0000004},
      {9, 0},       {19, 0},      {29, 0},       {-50, 0},
  };
  for (auto [codice, atteso] : casi) EXPECT_DOUBLE_EQ(CalcolaTolleranza(codice), atteso) << codice;
  EXPECT_TRUE(DifferiscePiuDi(1.0, 1.005, 0.004));
  EXPECT_FALSE(DifferiscePiuDi(1.0, 1.003, 0.004));
  // Equal values do not differ even with a zero tolerance, because the difference must exceed it.
  EXPECT_FALSE(DifferiscePiuDi(2, 2, 0));
}

TEST_F(FormatoTest, ZeroDivisioniParteDecimale) {
  EXPECT_TRUE(NumeroZero(0.0000009));
  EXPECT_TRUE(NumeroZero(-0.0000009));
  // The bound itself counts as non-zero; a value must be strictly smaller in size than one
  // millionth to be zero.
  EXPECT_FALSE(NumeroZero(0.000001));
  EXPECT_FALSE(NumeroZero(-0.000001));
  EXPECT_TRUE(NumeroNonZero(0.000001));
  EXPECT_FALSE(NumeroNonZero(0));

  // Division by zero gives 0 instead of infinity, so a caller cannot tell it from a true zero
  // quotient.
  EXPECT_EQ(Dividi(5, 0), 0);
  EXPECT_EQ(Dividi(5, 2), 2.5);
  EXPECT_DOUBLE_EQ(Dividi(5, 1e-300), 5e300);  // only an exact zero is refused
  // The quotient is cut toward zero: -3.5 becomes -3, not -4.
  EXPECT_EQ(DividiIntero(-7, 2), -3);
  EXPECT_EQ(DividiIntero(7, 2), 3);
  EXPECT_EQ(DividiIntero(7, 0), 0);
  // The true quotient is one more than a 32-bit integer can hold, so it stops at the maximum.
  EXPECT_EQ(DividiIntero(INT32_MIN, -1), INT32_MAX);

  EXPECT_DOUBLE_EQ(ParteDecimale(2.75), 0.75);
  EXPECT_DOUBLE_EQ(ParteDecimale(-2.75), -0.75);
  // A fraction this close to the next whole number counts as none, so the result is 0 and not
  // 0.99999999.
  EXPECT_EQ(ParteDecimale(2.99999999), 0);
  EXPECT_EQ(ParteDecimale(3), 0);
}

TEST_F(FormatoTest, FormattatoriInteri) {
  EXPECT_EQ(FormattaIntero(1234), "1 234");
  EXPECT_EQ(FormattaIntero(0), "0");
  EXPECT_EQ(FormattaInteroVuoto(0), "");
  EXPECT_EQ(FormattaInteroVuoto(-1234), "-1 234");
  EXPECT_EQ(FormattaCifreVuoto(1234), "1234");
  EXPECT_EQ(FormattaCifreVuoto(0), "");
  EXPECT_EQ(FormattaInteroZero(0), "00");
  EXPECT_EQ(FormattaInteroZero(5), "05");
  EXPECT_EQ(FormattaInteroZero(12), "12");
  // The minus sign counts toward the width of two, so no zero is added.
  EXPECT_EQ(FormattaInteroZero(-5), "-5");
  EXPECT_EQ(FormattaInteroSpazio(0), " ");
  EXPECT_EQ(FormattaInteroSpazio(5), " 5");
  EXPECT_EQ(FormattaInteroSpazio(12), "12");
  EXPECT_EQ(ConvertiInteroZero(5), "05");
  EXPECT_EQ(ConvertiInteroZero(0), "00");
  EXPECT_EQ(ConvertiInteroZero(-5), "-5");
  EXPECT_EQ(ConvertiInteroZero(12345), "12345");
  EXPECT_EQ(CompletaDueCifre("7"), "07");
  // A lone "0" is left as it is, unlike the other digit, "7"; FormattaInteroZero gives "00" for
  // the number 0.
  EXPECT_EQ(CompletaDueCifre("0"), "0");
  EXPECT_EQ(CompletaDueCifre("12"), "12");
  EXPECT_EQ(CompletaDueCifre("a"), "a");
  EXPECT_EQ(CompletaDueCifre(""), "");
  EXPECT_EQ(FormattaDueCifre(0), "00");
  // A negative number shows as "00" here, while FormattaInteroZero and ConvertiInteroZero keep
  // "-5".
  EXPECT_EQ(FormattaDueCifre(-3), "00");
  EXPECT_EQ(FormattaDueCifre(7), "07");
  EXPECT_EQ(FormattaDueCifre(10), "10");
  EXPECT_EQ(FormattaDueCifre(99), "99");
  EXPECT_EQ(FormattaDueCifre(100), "100");
  EXPECT_EQ(FormattaDueCifre(123), "123");
  EXPECT_EQ(FormattaAnnoBreve(2026), "26");
  EXPECT_EQ(FormattaAnnoBreve(2007), "07");
  EXPECT_EQ(FormattaAnnoBreve(2000), "00");
}

TEST_F(FormatoTest, RiempimentoEIncolonnamento) {
  EXPECT_EQ(RiempiZeri("7", 3), "007");
  // RiempiZeri treats the length as a minimum and leaves longer text whole, whereas
  // FissaLunghezzaZeri cuts it to the exact length.
  EXPECT_EQ(RiempiZeri("1234", 3), "1234");
  EXPECT_EQ(RiempiZeri("", 40), std::string(30, '0'));  // at most 30 added
  EXPECT_EQ(FissaLunghezzaZeri("12345", 4), "1234");
  EXPECT_EQ(FissaLunghezzaZeri("7", 3), "007");
  EXPECT_EQ(FissaLunghezzaZeri("7", 0), "");
  EXPECT_EQ(FormattaInteroZeri(42, 5), "00042");
  // Excess digits are cut from the right, so 123456 loses its units and reads as another number;
  // the width must cover the largest value expected.
  EXPECT_EQ(FormattaInteroZeri(123456, 5), "12345");
  EXPECT_EQ(FormattaQuattroCifre(7), "0007");
  EXPECT_EQ(FormattaQuattroCifre(2026), "2026");
  EXPECT_EQ(IncolonnaDestra("ab", 5), "   ab");
  EXPECT_EQ(IncolonnaDestra(" a", 3), "  a");  // not trimmed
  EXPECT_EQ(IncolonnaDestra("abcdef", 3), "abc");
  EXPECT_EQ(IncolonnaDestra("", 300), std::string(252, ' '));  // at most 252 added
  EXPECT_EQ(IncolonnaDestra("ab", 0), "");
}

TEST_F(FormatoTest, LimitiInteri) {
  EXPECT_EQ(LimitaValore(5, 1, 10), 5);
  EXPECT_EQ(LimitaValore(0, 1, 10), 1);
  EXPECT_EQ(LimitaValore(1, 1, 10), 1);
  EXPECT_EQ(LimitaValore(20, 1, 10), 10);
  EXPECT_EQ(LimitaValore(10, 1, 10), 10);
  // With the bounds reversed, the lower-bound argument wins and the result is 10.
  EXPECT_EQ(LimitaValore(5, 10, 1), 10);
  EXPECT_EQ(LimitaValore(5, 3, 3), 3);
  EXPECT_EQ(ValoreMassimo(3, 7), 7);
  EXPECT_EQ(ValoreMassimo(-3, -7), -3);
  EXPECT_EQ(ValoreEntroLimiti(3, 0, 10), 3);
  // The lower limit itself is outside the accepted range and gives the upper limit, as a value
  // above the range does.
  EXPECT_EQ(ValoreEntroLimiti(0, 0, 10), 10);
  EXPECT_EQ(ValoreEntroLimiti(10, 0, 10), 10);
  EXPECT_EQ(ValoreEntroLimiti(11, 0, 10), 10);
  EXPECT_EQ(LimitaIndice(5, 3), 2);
  EXPECT_EQ(LimitaIndice(2, 3), 2);
  // The second argument is a count, so the highest index is one less. An empty list also gives 0,
  // which is not a usable index there, so callers must check for emptiness themselves.
  EXPECT_EQ(LimitaIndice(0, 0), 0);
  EXPECT_EQ(LimitaIndice(3, 3), 2);
}

}  // namespace
