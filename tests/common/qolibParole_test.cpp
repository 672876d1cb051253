// Amounts in Italian words and title case.
#include <gtest/gtest.h>

#include "common/qolibParole.h"
#include "common/qolibTxt.h"

namespace {
// Checks the Italian wording of numbers and amounts and the title casing of names, mostly through
// tables whose rows pair an input with the exact text expected. NumeroInLettere writes into a
// string handed to it, so the table of whole numbers goes through a small wrapper that starts each
// call from an empty string; a call that wrote nothing would then show as "". The other routines
// return their text and are compared directly. EXPECT_EQ lets a loop go on after a mismatch, so
// one run reports all the failing rows.
std::string Lettere(double x) {
  std::string r;
  NumeroInLettere(r, x);
  return r;
}
}  // namespace

// The rows sit where the wording changes. A vowel is dropped before "uno" and "otto" after tens
// and "cento" (ventuno, centotto) but kept after "mille" and "mila" (milleotto, duemilaotto). The
// fraction is cut, not rounded: 12.99 gives "dodici".
TEST(NumeroInLettere, WholeRange) {
  struct Caso {
    double x;
    const char* atteso;
  } casi[] = {
      {0, "zero"},
      {1, "uno"},
      {8, "otto"},
      {10, "dieci"},
      {11, "undici"},
      {17, "diciassette"},
      {19, "diciannove"},
      {20, "venti"},
      {21, "ventuno"},
      {28, "ventotto"},
      {33, "trentatre"},
      {38, "trentotto"},
      {71, "settantuno"},
      {99, "novantanove"},
      {100, "cento"},
      {101, "centuno"},
      {108, "centotto"},
      {111, "centundici"},
      {118, "centodiciotto"},
      {180, "centottanta"},
      {188, "centottantotto"},
      {200, "duecento"},
      {999, "novecentonovantanove"},
      {1000, "mille"},
      {1001, "milleuno"},
      {1008, "milleotto"},
      {1100, "millecento"},
      {1234, "milleduecentotrentaquattro"},
      {2000, "duemila"},
      {2008, "duemilaotto"},
      {2080, "duemilaottanta"},
      {21000, "ventunomila"},
      {100000, "centomila"},
      {101000, "centunomila"},
      {1000000, "unmilione"},
      {1000001, "unmilioneuno"},
      {1001000, "unmilionemille"},
      {2500000, "duemilionicinquecentomila"},
      {21000000, "ventunomilioni"},
      {1000000000, "unmiliardo"},
      {1001000000, "unmiliardounmilione"},
      {1000000001, "unmiliardouno"},
      {2000000000, "duemiliardi"},
      {999999999999.0,
       "novecentonovantanovemiliardinovecentonovantanovemilioninovecentonovantanovemilanovecentonovantanove"},
      {-5, "-cinque"},
      {-1000, "-mille"},
      {12.99, "dodici"},
      {-0.5, "zero"},  // no sign on a whole part of zero
  };
  for (const auto& c : casi) EXPECT_EQ(Lettere(c.x), c.atteso) << c.x;
}

// 1e12 is the first size refused, as 999999999999 is still written above. The limit holds for
// negative numbers too, and the caller's string keeps what it held before the call.
TEST(NumeroInLettere, TooLargeLeavesTheTextAlone) {
  std::string r = "prima";
  NumeroInLettere(r, 1e12);
  EXPECT_EQ(r, "prima");
  NumeroInLettere(r, -2e12);
  EXPECT_EQ(r, "prima");
}

// The fraction is rounded to the decimals of the code before any text is made: 3.25 with one
// decimal gives "/3", and 12.996 with two gives 100 hundredths, hence 13 and no fraction.
TEST(ImportoInLettere, DecimalsByCodeAndKind) {
  struct Caso {
    // In these rows codice sets the decimals: 21 gives one, 11 and 12 two, 13 three, 16 four, 25
    // six. tipo sets the form: 0 is "/" with digits, 1 "," with words, 2 "," with digits, 3 "/"
    // with words. Leading zeros are kept, and spoken one by one in words.
    int codice, tipo;
    double x;
    const char* atteso;
  } casi[] = {
      {12, 0, 1234.5, "milleduecentotrentaquattro/50"},
      {12, 0, 12.05, "dodici/05"},
      {12, 3, 12.05, "dodici/zerocinque"},
      {12, 1, 12.5, "dodici,cinquanta"},
      {12, 2, 12.5, "dodici,50"},
      {12, 2, 7, "sette"},
      {12, 0, 12.004, "dodici"},  // below the threshold of two decimals
      {1, 0, 7.5, "sette"},  // a whole-number code has no decimals
      {-10, 0, 7.5, "sette"},
      {11, 0, 3.25, "tre/25"},
      {21, 0, 3.25, "tre/3"},
      {13, 0, 1.005, "uno/005"},
      {13, 3, 1.005, "uno/zerozerocinque"},
      {16, 1, 2.1234, "due,milleduecentotrentaquattro"},
      {25, 0, 0.000001, "zero/000001"},
      {12, 0, -1234.5, "-milleduecentotrentaquattro/50"},
      // Decimals that round up to a whole unit go to the whole part, never "/100".
      {12, 0, 12.996, "tredici"},
      {12, 0, -12.996, "-tredici"},
  };
  for (const auto& c : casi)
    EXPECT_EQ(ImportoInLettere(c.codice, c.tipo, c.x), c.atteso) << c.codice << " " << c.tipo << " " << c.x;
}

// Both routines get the same input and differ only on Roman numbers. "I" is an article as well as
// a number, and the article wins: "i Pini". A letter after a dot is not raised, hence "S.r.l.".
TEST(Maiuscole, TitleCaseOfNamesInCapitals) {
  struct Caso {
    const char *in, *romani, *parole;
  } casi[] = {
      {"PAPA GIOVANNI XXIII", "Papa Giovanni XXIII", "Papa Giovanni Xxiii"},
      {"VIA DEL CORSO 12", "Via del Corso 12", "Via del Corso 12"},
      {"LUIGI XIV", "Luigi XIV", "Luigi Xiv"},
      {"S.R.L.", "S.r.l.", "S.r.l."},
      {"rossi e figli s.p.a.", "Rossi e Figli S.p.a.", "Rossi e Figli S.p.a."},
      {"IL MULINO DEL PO", "Il Mulino del Po", "Il Mulino del Po"},  // the first word is never lowered
      {"VIA XX SETTEMBRE", "Via XX Settembre", "Via Xx Settembre"},
      {"CASA DI CURA I PINI", "Casa di Cura i Pini", "Casa di Cura i Pini"},
      // Letters outside A-Z end a word and keep the case Maiuscolo gave them.
      {"CAFFÈ DI MARIO", "CaffÈ di Mario", "CaffÈ di Mario"},
      {"", "", ""},
  };
  for (const auto& c : casi) {
    EXPECT_EQ(MaiuscoleInizialiRomani(c.in), c.romani) << c.in;
    EXPECT_EQ(MaiuscoleInizialiParole(c.in), c.parole) << c.in;
  }
}

TEST(Maiuscole, TitleCaseOfFreeText) {
  struct Caso {
    const char *in, *atteso;
  } casi[] = {
      {"la casa di mario", "La Casa di Mario"},
      {"mario rossi e figli", "Mario Rossi e Figli"},
      {"MARIO ROSSI", "Mario Rossi"},
      {"rossi-bianchi srl", "Rossi-bianchi Srl"},  // only a word after a space is raised
      {"via a", "Via a"},                          // the last character is never raised
      {"a", "a"},
      {"  doppio  spazio", "  Doppio  Spazio"},
  };
  for (const auto& c : casi) EXPECT_EQ(MaiuscoleIniziali(c.in), c.atteso) << c.in;
}

TEST(Maiuscole, ArticlesAndRomanNumerals) {
  // An article is lowered only with a space on both sides, so the opening "Il" stays while the
  // later one changes.
  EXPECT_EQ(ArticoliMinuscoli("Il Gatto Del Vicino E Il Cane"), "Il Gatto del Vicino e il Cane");
  EXPECT_EQ(ArticoliMinuscoli("Sugli Alberi Degli Dei"), "Sugli Alberi degli Dei");
  EXPECT_EQ(ArticoliMinuscoli("Tra A E O"), "Tra a e O");  // a word at the end has no space after it
  // Empty text counts as Roman, so a caller that needs a real number must test for empty first.
  // MCM is a correct numeral and is still refused.
  EXPECT_TRUE(TestoRomano(""));
  EXPECT_TRUE(TestoRomano("XIV"));
  EXPECT_FALSE(TestoRomano("XIL"));
  EXPECT_FALSE(TestoRomano("MCM"));
  EXPECT_FALSE(TestoRomano("xiv"));
}
