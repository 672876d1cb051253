// The expression evaluator: values, percentages, functions, error codes and the re-entry switch.
#include <gtest/gtest.h>

#include "common/qolibEspr.h"
#include "common/qolibNum.h"
#include "common/qolibrer.h"

namespace {

// Runs the expression evaluator on short texts and checks the value, the error code and the stop
// position it hands back. Most tests walk a table of texts, calling CalcolaEspressione once for
// each row and printing the text when a check fails. The number options are global and some tests
// change the thousands mark, the euro rate or the expression switch, so the fixture resets them
// before and after each test. The last test covers the table that turns error codes into messages.
class EspressioneTest : public ::testing::Test {
 protected:
  void SetUp() override { AzzeraOpzioniLibrer(); }
  void TearDown() override { AzzeraOpzioniLibrer(); }
};

struct CasoValore {
  const char* testo;
  double valore;
};

// A percentage depends on the operator before it. After "+" or "-" it is a share of the value on
// the left, so "200+10%" is 200 + 20 = 220; after "*" it is a plain fraction, so "200*10%" is 200
// * 0.1 = 20.
TEST_F(EspressioneTest, Valori) {
  const CasoValore casi[] = {
      {"12*3,5", 42},
      {"12x3,5", 42},
      {"10:4", 2.5},
      {"(1200-200)/3", 1000.0 / 3},
      {"[2+3]*{4}", 20},
      {"pi*2", 6.2831853072},
      {"2+3*4", 14},
      {"2*3+4", 10},
      {"10-4-3", 3},
      {"100/10/5", 2},
      {"2^10", 1024},
      {"2^3^2", 64},  // left to right
      {"-2^2", 4},    // the minus binds tighter
      {"-2^3", -8},
      {"2^-1", 0.5},
      {"2*-3", -6},
      {"-3+5", 2},
      {"+5", 5},
      {".5*2", 1},
      {"1E3+1", 1001},
      {"2,5E-1*4", 1},
      {" 1 + 2 ", 3},
      {"", 0},
      {"   ", 0},
      {"100+22%", 122},
      {"100-20%", 80},
      {"50*10%", 5},
      {"200+10%", 220},
      {"200-10%", 180},
      {"200*10%", 20},
      {"100+2,5%", 102.5},
      {"100+1000%", 1100},
      {"100+100000%", 100100},  // a factor above a thousand is not split by a separator
      {"(1+1)*10%+1", 1.2},
  };
  for (const auto& c : casi) {
    // Both outputs start at -1, so the check for 0 passes only if the evaluator sets err itself on
    // success.
    int pos = -1, err = -1;
    double v = CalcolaEspressione(c.testo, pos, err);
    EXPECT_EQ(err, 0) << c.testo;
    EXPECT_NEAR(v, c.valore, 1e-9) << c.testo;
  }
}

// The comma is a decimal mark, not an argument separator: "ARR(2,5)" rounds 2.5. Halves go to the
// even neighbour, hence 2 there and 4 for 3.5. FATT drops the decimals, so 5.9 gives 5! = 120 and
// not 720.
TEST_F(EspressioneTest, Funzioni) {
  const CasoValore casi[] = {
      {"SQRT(16)", 4},   {"SQR3", 9},        {"SQRT SQR 4", 4}, {"sqrt16", 4},     {"ARR(2,5)", 2},
      {"ARR(3,5)", 4},   {"ARS(2,1)", 3},    {"ARS(2)", 2},     {"TRN(-2,7)", -2}, {"FATT(5)", 120},
      {"FATT(0)", 1},    {"FATT(-3)", 1},    {"FATT(5,9)", 120}, {"LOG(1000)", 3},  {"LN(1)", 0},
      {"SSIN(90)", 1},   {"SCOS(0)", 1},     {"exp(0)", 1},     {"ESP(1)", 2.718281828459045},
      {"UZ(3)", 1},      {"UZ(-1)", 0},      {"UZ(0)", 0},      {"DCM(2,75)", 0.75}, {"POS(-3)", 0},
      {"POS(3)", 3},     {"ABS(-3)", 3},     {"SIN(0)", 0},     {"COS(0)", 1},     {"ARCTAN(1)*4", 3.14159265358979},
      {"2*SQR(3)+1", 19},
  };
  for (const auto& c : casi) {
    int pos = -1, err = -1;
    double v = CalcolaEspressione(c.testo, pos, err);
    EXPECT_EQ(err, 0) << c.testo;
    EXPECT_NEAR(v, c.valore, 1e-12) << c.testo;
  }
}

TEST_F(EspressioneTest, Euro) {
  const CasoValore casi[] = {
      {"2*€", 3872.54},
      {"2*euro", 3872.54},
      {"2 €", 21936.27},  // the rate is put in before the spaces go
      {"€/1936,27", 1},
  };
  // The rate goes in as text, so both thousands marks are tried: "2 €" becomes "2 1 936,27" and
  // reads as 21936.27 either way.
  for (bool spazio : {true, false}) {
    OpzioniNumeri.MigliaiaConSpazio = spazio;
    for (const auto& c : casi) {
      int pos = 0, err = 0;
      EXPECT_NEAR(CalcolaEspressione(c.testo, pos, err), c.valore, 1e-9) << c.testo;
      EXPECT_EQ(err, 0) << c.testo;
    }
  }
  // The loop ends with the option off, and the texts expected below have a space between
  // thousands. Only the first euro sign or word is replaced, in either case of the initial.
  OpzioniNumeri.MigliaiaConSpazio = true;
  EXPECT_EQ(SostituisciEuro("€"), "1 936,27");
  EXPECT_EQ(SostituisciEuro("€+€"), "1 936,27+€");
  EXPECT_EQ(SostituisciEuro("1 Euro + 1 euro"), "1 1 936,27 + 1 euro");
  EXPECT_EQ(SostituisciEuro("12"), "12");
  OpzioniNumeri.CambioLireEuro = 2;
  EXPECT_EQ(SostituisciEuro("€"), "2");
}

struct CasoErrore {
  const char* testo;
  int errore;
};

TEST_F(EspressioneTest, CodiciDiErrore) {
  const CasoErrore casi[] = {
      {"10/0", 8},
      {"10/(2-2)+1", 8},
      {"()", 1},
      {"2*()", 1},
      {")(", 2},
      {"(2+3", 3},
      {"((2)", 3},
      {"2+3)", 4},
      {"2#3", 5},
      {"2;3", 5},
      {"2(3)", 10},
      {"22%", 10},  // no operator before the percentage
      {"%5", 10},
      {"abc", 10},
      {"2+", 10},
      {"2*", 10},
      {"SQRT", 10},
      {"2**3", 10},
      {"1.2.3.4", 6},
      {"1E400", 6},
      {"SQRT(-1)", 6},
      {"LN(0)", 6},
      {"LOG(-1)", 6},
      {"ESP(1000)", 6},
      {"FATT(1000000000000)", 6},
      {"(-8)^(1/3)", 6},
      {"0^-1", 6},
      {"1E300*1E300", 6},
  };
  for (const auto& c : casi) {
    int pos = -1, err = -1;
    double v = CalcolaEspressione(c.testo, pos, err);
    EXPECT_EQ(err, c.errore) << c.testo;
    // A failed evaluation returns 0, never a partial result, so callers must look at err to tell
    // it from a true zero.
    EXPECT_EQ(v, 0) << c.testo;
  }
}

// Positions count from 1. A complete reading of "2+3" ends at 4, one past its three characters,
// while 0 means that parsing never began.
TEST_F(EspressioneTest, PosizioneDiArresto) {
  int pos = -1, err = -1;
  CalcolaEspressione("2(3)", pos, err);
  EXPECT_EQ(err, 10);
  EXPECT_EQ(pos, 2);  // on the "("
  CalcolaEspressione("2+3", pos, err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(pos, 4);  // past the end
  CalcolaEspressione("", pos, err);
  EXPECT_EQ(pos, 0);
  CalcolaEspressione("2#3", pos, err);
  EXPECT_EQ(pos, 0);  // refused before any parsing
}

// The parentheses balance, yet nesting this deep must come back as error 10 instead of exhausting
// the stack.
TEST_F(EspressioneTest, ParentesiMoltoAnnidateNonFannoCadere) {
  std::string t = std::string(100000, '(') + "1" + std::string(100000, ')');
  int pos = 0, err = 0;
  EXPECT_EQ(CalcolaEspressione(t, pos, err), 0);
  EXPECT_EQ(err, 10);
}

// The evaluator reads its numbers plainly (ConvertiNumeroSemplice), so it never comes back into
// itself; the switch is off while it runs and as it was when it ends, whatever the outcome.
TEST_F(EspressioneTest, NessunRientro) {
  OpzioniNumeri.MigliaiaConSpazio = false;
  int pos = 0, err = 0;
  // "1.234.5" is no real for the platform: it is read as a typed number (1234.5).
  EXPECT_DOUBLE_EQ(CalcolaEspressione("1.234.5*2", pos, err), 2469);
  EXPECT_EQ(err, 0);
  EXPECT_TRUE(OpzioniNumeri.EspressioniAbilitate);
  // The two failures leave by different paths: "2#" is refused for its character, "1/0" fails
  // during the calculation. Both must put the switch back.
  CalcolaEspressione("2#", pos, err);
  EXPECT_EQ(err, 5);
  EXPECT_TRUE(OpzioniNumeri.EspressioniAbilitate);
  CalcolaEspressione("1/0", pos, err);
  EXPECT_TRUE(OpzioniNumeri.EspressioniAbilitate);
  // Called with the switch off, it computes all the same and leaves it off.
  OpzioniNumeri.EspressioniAbilitate = false;
  // The percentage applies to the running total: 2*3 is 6, and 10% of it brings 6.6.
  EXPECT_DOUBLE_EQ(CalcolaEspressione("2*3+10%", pos, err), 6.6);
  EXPECT_EQ(err, 0);
  EXPECT_FALSE(OpzioniNumeri.EspressioniAbilitate);
  CalcolaEspressione("2#", pos, err);
  EXPECT_FALSE(OpzioniNumeri.EspressioniAbilitate);
}

// Codes outside the table, such as 11 and -1, give an empty text like 0 does, so an empty message
// alone doesn't prove success.
TEST_F(EspressioneTest, MessaggiDiErrore) {
  const std::pair<int, const char*> casi[] = {
      {0, ""},
      {1, "coppia di parentesi nulla \"()\""},
      {2, " \")\" inattesa"},
      {3, "manca \")\""},
      {4, "manca \"(\""},
      {5, "carattere non riconosciuto"},
      {6, "valore numerico non corretto"},
      {7, "espressione errata"},
      {8, "divisione per 0"},
      {9, "espressione errata"},
      {10, "nell'espressione"},
      {11, ""},
      {-1, ""},
  };
  for (auto [codice, testo] : casi) EXPECT_EQ(MessaggioErroreEspressione(codice), testo) << codice;
}

}  // namespace
