// Text routines: positions, trimming, case, flags, filters, replacing, joining, padding, fields.
#include <gtest/gtest.h>

#include <functional>

#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"

namespace qolibTxt_test {

// Exercises the text routines by comparing exact results. Routines that take one text and return
// one share a table: Verifica runs each row's function on its input and uses the name only to say
// which routine failed. Routines with more arguments are checked directly. Text positions count
// from 1, with 0 for "not found", while field numbers in a list count from 0. Several routines
// shorten or extend the string they are given, so in those tests each check starts from what the
// one before it left, and their order matters.
struct Caso1 {
  const char* nome;
  std::function<std::string(const std::string&)> f;
  std::string in, atteso;
};

// The input is printed in quotes, so that leading and trailing blanks can be seen in a failure.
void Verifica(const std::vector<Caso1>& casi) {
  for (const auto& c : casi) EXPECT_EQ(c.f(c.in), c.atteso) << c.nome << "(\"" << c.in << "\")";
}

// Positions outside the text are no error: copying gives what is there, possibly nothing, and
// Carattere gives '\0'.
TEST(TestoPosizioni, CopyFindDeleteInsertAreOneBased) {
  EXPECT_EQ(CopiaTesto("abcdef", 2, 3), "bcd");
  EXPECT_EQ(CopiaTesto("abcdef", 0, 2), "ab");  // a start below 1 counts from 1
  EXPECT_EQ(CopiaTesto("abcdef", 5, 10), "ef");
  EXPECT_EQ(CopiaTesto("abcdef", 7, 1), "");
  EXPECT_EQ(CopiaTesto("abcdef", 2, -1), "");
  EXPECT_EQ(CopiaDa("abcdef", 3), "cdef");
  EXPECT_EQ(CopiaDa("abcdef", 9), "");
  EXPECT_EQ(Carattere("abc", 3), 'c');
  EXPECT_EQ(Carattere("abc", 0), '\0');
  EXPECT_EQ(Carattere("abc", 4), '\0');
  EXPECT_EQ(PosizioneTesto("cd", "abcdef"), 3);
  EXPECT_EQ(PosizioneTesto("x", "abcdef"), 0);
  // An empty search text is "not found", unlike std::string::find, which would report a match at
  // the start.
  EXPECT_EQ(PosizioneTesto("", "abcdef"), 0);
  EXPECT_EQ(PosizioneCarattere('f', "abcdef"), 6);
  // The search includes the start position, but the result still counts from the beginning of the
  // text: from the "n" at 3 the next "a" is at 4.
  EXPECT_EQ(PosizioneTestoDa("a", "banana", 3), 4);
  EXPECT_EQ(PosizioneTestoDa("a", "banana", 7), 0);
  EXPECT_EQ(PosizioneUltima("a", "banana"), 6);
  EXPECT_EQ(PosizioneUltima("x", "banana"), 0);

  std::string s = "abcdef";
  // Two characters go from position 2: "abcdef" becomes "adef". A count that is too large cuts to
  // the end, and a start past the end changes nothing.
  CancellaTesto(s, 2, 2);
  EXPECT_EQ(s, "adef");
  CancellaTesto(s, 3, 99);
  EXPECT_EQ(s, "ad");
  CancellaTesto(s, 5, 1);
  EXPECT_EQ(s, "ad");
  // The new text goes in before the given position. A position past the end appends, and one below
  // 1 puts it in front.
  InserisciTesto("XY", s, 2);
  EXPECT_EQ(s, "aXYd");
  InserisciTesto("!", s, 99);
  EXPECT_EQ(s, "aXYd!");
  InserisciTesto("<", s, 0);
  EXPECT_EQ(s, "<aXYd!");
  EXPECT_EQ(PrimoCarattere(""), '\0');
  EXPECT_EQ(UltimoCarattere("ab"), 'b');
}

TEST(TestoSpazi, BlankTestsAndTrimming) {
  EXPECT_TRUE(TestoVuoto(""));
  EXPECT_TRUE(TestoVuoto("\t\r\n"));
  // The length is passed because a plain literal would end at its first "\0", leaving an empty
  // string and testing nothing new.
  EXPECT_TRUE(TestoVuoto(std::string("\0\x1f ", 3)));
  EXPECT_TRUE(TestoNonVuoto(" a "));
  EXPECT_FALSE(TestoNonVuoto(" \t"));
  // Code 160 (no-break space) is above 32: not blank.
  EXPECT_TRUE(TestoNonVuoto("\xA0"));
  // Control characters are removed, not turned into spaces, so "a\tb" closes up to "ab".
  // TogliDoppiSpazi shrinks runs of spaces but leaves one at the end; CaratteriSignificativi also
  // trims, so " a\t  b " ends as "a b".
  Verifica({
      {"TogliSpazi", TogliSpazi, " \ta\r\n", "a"},
      {"TogliSpazi", TogliSpazi, "  a b  ", "a b"},
      {"TogliSpazi", TogliSpazi, " \t ", ""},
      {"TogliTuttiSpazi", TogliTuttiSpazi, " a b  c ", "abc"},
      {"TogliDoppiSpazi", TogliDoppiSpazi, "a  b   c ", "a b c "},
      {"TogliCaratteriControllo", TogliCaratteriControllo, "a\tb\r\n", "ab"},
      {"TogliControlloESpazi", TogliControlloESpazi, "\t a b \r", "a b"},
      {"PulisciTesto", PulisciTesto, " a\tb ", "ab"},
      {"CaratteriSignificativi", CaratteriSignificativi, " a\t  b ", "a b"},
      {"PrimaRiga", PrimaRiga, "uno\r\ndue", "uno"},
      {"PrimaRiga", PrimaRiga, "uno", "uno"},
      {"PrimaParola", PrimaParola, "  uno due ", "uno"},
      {"PrimaParola", PrimaParola, "uno", "uno"},
  });
}

// In Windows-1252 a capital is mostly 32 codes below its small letter, but not for œ, š, ž and ÿ.
// "÷" and "×" are 32 apart without being letters, so a plain shift would turn one into the other.
TEST(TestoMaiuscole, CaseFollowsWindows1252Letters) {
  // SenzaAccenti can lengthen a text, as in "Æ" to "AE" and "ß" to "ss", so positions found before
  // the call may not fit its result.
  Verifica({
      {"Maiuscolo", Maiuscolo, "àèìòù perché ß", "ÀÈÌÒÙ PERCHÉ ß"},
      {"Maiuscolo", Maiuscolo, "œšžÿ ÷", "ŒŠŽŸ ÷"},
      {"Minuscolo", Minuscolo, "ÀB×Ÿ", "àb×ÿ"},
      {"MaiuscoloPulito", MaiuscoloPulito, " ab ", "AB"},
      {"PrimaMaiuscola", PrimaMaiuscola, "ROSSI", "Rossi"},
      {"PrimaMaiuscola", PrimaMaiuscola, "ÈRA", "èra"},  // only a to z is raised
      {"PrimaMaiuscola", PrimaMaiuscola, "", ""},
      {"SenzaAccenti", SenzaAccenti, "Caffè Società Perché Ñandú", "Caffe Societa Perche Nandu"},
      {"SenzaAccenti", SenzaAccenti, "ÀÉÌÒÙ Ÿÿ Šš Žž", "AEIOU Yy Ss Zz"},
      {"SenzaAccenti", SenzaAccenti, "Æœß", "AEoess"},
      {"SenzaAccenti", SenzaAccenti, "€ × ÷ 'a-b_1'", "€ × ÷ 'a-b_1'"},  // not letters: as they are
  });
  EXPECT_TRUE(UgualeSenzaMaiuscole("Città.TXT", "CITTÀ.txt"));
  EXPECT_FALSE(UgualeSenzaMaiuscole("a", "ab"));
}

// NormalizzaSiNo trims first and then goes by the first letter; a text that starts with neither S
// nor N gives an empty flag.
TEST(TestoSiNo, FlagsReadAndWritten) {
  Verifica({
      {"NormalizzaSiNo", NormalizzaSiNo, "  si", "S"},
      {"NormalizzaSiNo", NormalizzaSiNo, "no", "N"},
      {"NormalizzaSiNo", NormalizzaSiNo, "x", ""},
      {"NormalizzaSiNo", NormalizzaSiNo, "", ""},
  });
  EXPECT_TRUE(TestoSi("Si"));
  EXPECT_TRUE(TestoSi("s"));
  EXPECT_FALSE(TestoSi("n"));
  EXPECT_FALSE(TestoSi(""));
  // TestoSi does not trim, so a blank in front hides the S. In the same way " N" below counts as
  // blank for TestoSiOVuoto and gives true.
  EXPECT_FALSE(TestoSi(" S"));
  EXPECT_TRUE(TestoSiOVuoto(""));
  EXPECT_TRUE(TestoSiOVuoto(" N"));
  EXPECT_TRUE(TestoSiOVuoto("s"));
  EXPECT_FALSE(TestoSiOVuoto("N"));
  EXPECT_EQ(ConvertiSiNo(true), "S");
  EXPECT_EQ(ConvertiSiNo(false), "N");
  EXPECT_EQ(ConvertiSiSpazio(false), " ");
  EXPECT_EQ(BooleanoInIntero(true), 1);
  // False is written as 2, while InteroInBooleano takes 0 for false, so the two don't undo each
  // other.
  EXPECT_EQ(BooleanoInCodice(true), 1);
  EXPECT_EQ(BooleanoInCodice(false), 2);
  EXPECT_TRUE(InteroInBooleano(-3));
  EXPECT_FALSE(InteroInBooleano(0));
}

// FiltraAscii drops codes below 32 and those above 127 but keeps 127 itself. EstraiCifre gathers
// digits from the whole text, whereas EstraiCifreIniziali stops at the first other character, so
// "a12" gives nothing.
TEST(TestoFiltri, KeepOnlyThePassingCharacters) {
  Verifica({
      {"FiltraAscii", FiltraAscii, "prezzo: 5€ è\x01\x7F", "prezzo: 5 \x7F"},
      {"EstraiCifre", EstraiCifre, "a1b2 3", "123"},
      {"EstraiCifreIniziali", EstraiCifreIniziali, "12ab3", "12"},
      {"EstraiCifreIniziali", EstraiCifreIniziali, "a12", ""},
      {"EstraiAlfanumerici", EstraiAlfanumerici, "a-b_1 è", "ab1"},
      {"AlfanumericiMaiuscoli", AlfanumericiMaiuscoli, "ab-1", "AB1"},
      {"AlfanumericiMaiuscoliAscii", AlfanumericiMaiuscoliAscii, "xY-9à", "XY9"},
      {"TogliPunti", TogliPunti, "1.234.5", "12345"},
  });
  EXPECT_EQ(TogliCarattere('-', "a-b-c"), "abc");
  // A receipt line keeps codes 32 to 166: accented letters and the euro sign (a character
  // above 255) are dropped.
  EXPECT_EQ(FiltraCaratteri("Caffè €5 \"x\"", IntervalloCaratteri(32, 166)), "Caff 5 \"x\"");
  // The range is tested on the character's Unicode number, not on its byte: "€" and "‚" each fit
  // one byte but lie above 255, so even 0 to 255 drops them.
  EXPECT_EQ(FiltraCaratteri("€‚x", IntervalloCaratteri(0, 255)), "x");
  EXPECT_EQ(FiltraCaratteri("a-b+c", CreaInsiemeCaratteri("ab+")), "ab+");
  // Empty text passes both tests, so a caller that needs at least one digit has to check for empty
  // as well.
  EXPECT_TRUE(TestoNumerico(""));
  EXPECT_TRUE(TestoNumerico("0123"));
  EXPECT_FALSE(TestoNumerico("12a"));
  EXPECT_TRUE(TestoAlfanumerico("ab12"));
  EXPECT_TRUE(TestoAlfanumerico(""));
  EXPECT_FALSE(TestoAlfanumerico("a b"));
  EXPECT_FALSE(TestoAlfanumerico("è"));
}

// Each replacement is followed by a new search from the start: "aab" becomes "ab" and then "b".
// With a new text that holds the old one this would not end, so only the first occurrence is
// replaced then. An empty search text changes nothing.
TEST(TestoSostituisci, ReplacingStopsWhereItWouldLoop) {
  struct Caso {
    std::string testo, vecchio, nuovo, atteso;
  } casi[] = {
      {"a.b.c", ".", "", "abc"},
      {"aXa", "a", "aa", "aaXa"},  // the new text holds the old one: first occurrence only
      {"aXa", "a", "a", "aXa"},
      {"abc", "", "x", "abc"},
      {"aab", "ab", "b", "b"},  // every search starts again from the beginning
      {"Rossi E O Bianchi", " E ", " e ", "Rossi e O Bianchi"},
      {"xyz", "q", "w", "xyz"},
  };
  for (const auto& c : casi)
    EXPECT_EQ(SostituisciTesto(c.testo, c.vecchio, c.nuovo), c.atteso) << c.testo << " " << c.vecchio;
  // At most 1001 replacements.
  const std::string lunga(1500, 'x');
  // The cap leaves the rest as it was: of 1500 characters 1001 change and 499 stay.
  EXPECT_EQ(SostituisciTesto(lunga, "x", "y"), std::string(1001, 'y') + std::string(499, 'x'));

  EXPECT_EQ(SostituisciCarattere("a|b|", '|', ' '), "a b ");
  // Only the first "&" is doubled, while TogliAmpersand below removes them all.
  EXPECT_EQ(RaddoppiaAmpersand("A&B&C"), "A&&B&C");
  EXPECT_EQ(RaddoppiaAmpersand("AB"), "AB");
  EXPECT_EQ(TogliAmpersand("&File&"), "File");
  EXPECT_EQ(InvertiTesto("abc"), "cba");
}

TEST(TestoUnisci, BlankPartsVanishWithTheirSeparators) {
  EXPECT_EQ(UnisciConSpazio("a", "b"), "a b");
  EXPECT_EQ(UnisciConSpazio("a", ""), "a");
  EXPECT_EQ(UnisciConSpazio("", "b"), "b");
  EXPECT_EQ(UnisciConSpazio(" ", "b"), "  b");  // blank is not empty here
  EXPECT_EQ(UnisciConSeparatore("a", ", ", "b"), "a, b");
  // The separator goes with a blank second part, but the blank itself is still appended.
  // AggiungiSuffisso below returns nothing at all when its main text is blank.
  EXPECT_EQ(UnisciConSeparatore("a", ", ", " "), "a ");
  EXPECT_EQ(AggiungiSuffisso("a", "x"), "ax");
  EXPECT_EQ(AggiungiSuffisso(" ", "x"), "");
  EXPECT_EQ(AggiungiPrefisso("x", "a"), "xa");
  EXPECT_EQ(AggiungiPrefisso("x", "\t"), "");
  EXPECT_EQ(AggiungiSuffissoSpazio("5", "kg"), "5 kg");
  EXPECT_EQ(AggiungiSuffissoSpazio("", "kg"), "");
  EXPECT_EQ(AggiungiPrefissoSpazio("N.", "5"), "N. 5");
  EXPECT_EQ(AggiungiPrefissoSpazio("N.", " "), "");
  // " + " needs a text on both sides, and " = " needs a result and something before it, so a lone
  // result stands as "5".
  struct Caso {
    const char *a, *b, *c, *atteso;
  } somme[] = {{"10", "2", "12", "10 + 2 = 12"},
               {"10", "", "12", "10 = 12"},
               {"", "", "5", "5"},
               {"10", "2", "", "10 + 2"},
               {"", "2", "12", "2 = 12"},
               {"", "", "", ""}};
  for (const auto& s : somme) EXPECT_EQ(ComponiSomma(s.a, s.b, s.c), s.atteso);
  EXPECT_EQ(SpaziaCaratteri("abc", " "), "a b c ");
  EXPECT_EQ(SpaziaCaratteri("ab", ""), "ab");
  EXPECT_EQ(TestoOPredefinito(" ", "x"), "x");
  EXPECT_EQ(TestoOPredefinito("a", "x"), "a");
  EXPECT_EQ(TestoSeVero("a", true), "a");
  EXPECT_EQ(TestoSeVero("a", false), "");
  EXPECT_EQ(TestoSeFalso("a", false), "a");
  EXPECT_EQ(ScegliTesto("a", "b", false), "b");
  // The sign is changed in the text after trimming, without going through a number, so the digits
  // and the decimal comma stay as typed.
  EXPECT_EQ(CambiaSegnoTesto(" 12,5 "), "-12,5");
  EXPECT_EQ(CambiaSegnoTesto("-3"), "3");
}

// Outer blanks are trimmed before padding, so they don't use up width. A text that is too long
// loses its right end even in AllineaDestra; AllineaDestraMinimo never cuts.
TEST(TestoAllinea, PaddingAlignmentAndCutting) {
  EXPECT_EQ(CreaSpazi(3), "   ");
  EXPECT_EQ(CreaSpazi(-1), "");
  EXPECT_EQ(AllineaSinistra(" ab ", 4), "ab  ");
  EXPECT_EQ(AllineaSinistra("abcdef", 3), "abc");
  EXPECT_EQ(AllineaSinistra("a", 0), "");
  EXPECT_EQ(AllineaSinistra("a", 300).size(), 253u);  // at most 252 spaces are added
  EXPECT_EQ(AllineaDestra("ab ", 4), "  ab");
  EXPECT_EQ(AllineaDestra("abcdef", 3), "abc");
  EXPECT_EQ(AllineaDestraMinimo("ab", 4), "  ab");
  EXPECT_EQ(AllineaDestraMinimo(" abcdef", 3), "abcdef");

  // The dots come on top of the width. The first 8 characters are "Hello wo"; the cut moves back
  // to just after the space at 6, and "Hello ..." is 9 long.
  EXPECT_EQ(AbbreviaTesto("Hello world", 8), "Hello ...");
  EXPECT_EQ(AbbreviaTesto("abcdefghij", 4), "abcd...");
  EXPECT_EQ(AbbreviaTesto("a bcdefghij", 8), "a bcdefg...");  // a space in the first half is not used
  EXPECT_EQ(AbbreviaTesto("  abc  ", 3), "abc");
  EXPECT_EQ(AbbreviaTesto("abc", 0), "");

  std::string t = " uno due tre";
  // The leading blank is dropped and the cut falls after the last space within the width. That
  // space stays with the returned line, and t keeps the rest for the next call.
  EXPECT_EQ(TagliaRiga(t, 6), "uno ");
  EXPECT_EQ(t, "due tre");
  EXPECT_EQ(TagliaRiga(t, 6), "due ");
  EXPECT_EQ(TagliaRiga(t, 6), "tre");
  EXPECT_EQ(t, "");
  t = "abcdefgh";
  // With no space to cut at, the word is split exactly at the width, so each call still shortens
  // t.
  EXPECT_EQ(TagliaRiga(t, 3), "abc");
  EXPECT_EQ(t, "defgh");
  // A width below 1 hands the whole text over, so that a wrapping loop ends.
  t = "abc def";
  EXPECT_EQ(TagliaRiga(t, 0), "abc def");
  EXPECT_EQ(t, "");
}

TEST(TestoCampi, FieldListsReadBackWhatWasWritten) {
  std::string t = "abc";
  // Without a separator the whole text is the part and t ends up empty, so a loop that runs until
  // t is empty comes to an end.
  EXPECT_EQ(EstraiParte(t, '|'), "abc");
  EXPECT_EQ(t, "");
  t = "a;b;";
  EXPECT_EQ(EstraiParte(t, ';'), "a");
  EXPECT_EQ(t, "b;");
  EXPECT_EQ(TroncaPrimaDi("Pz // nota", "//"), "Pz ");
  EXPECT_EQ(TroncaPrimaDi("abc", "//"), "abc");

  // Each field ends with "|". A "|" inside a text is written as a space, or "Ros|si" would read
  // back as two fields and shift those after it.
  std::string riga = FormattaCampoIntero(12) + FormattaCampoIntero(-5) + FormattaCampoSiNo(true) +
                     FormattaCampoSiNo(false) + FormattaCampoTesto("Ros|si");
  EXPECT_EQ(riga, "12|-5|S|N|Ros si|");
  // Each read removes its field from riga, so the fields must be read in the order and with the
  // types they were written.
  EXPECT_EQ(EstraiCampoIntero(riga), 12);
  EXPECT_EQ(EstraiCampoIntero(riga), -5);
  EXPECT_TRUE(EstraiCampoSiNo(riga));
  EXPECT_FALSE(EstraiCampoSiNo(riga));
  EXPECT_EQ(EstraiCampo(riga), "Ros si");
  EXPECT_EQ(riga, "");
  // Reading past the last field gives an empty text and no error.
  EXPECT_EQ(EstraiCampo(riga), "");

  // The last field is found with or without a closing "|". A number past the end gives the same
  // empty text as an empty field.
  EXPECT_EQ(LeggiCampoLista("12|S|Rossi|", 0), "12");
  EXPECT_EQ(LeggiCampoLista("12|S|Rossi|", 2), "Rossi");
  EXPECT_EQ(LeggiCampoLista("12|S|", 2), "");
  EXPECT_EQ(LeggiCampoLista("12|S|", 5), "");
  EXPECT_EQ(LeggiCampoLista("12|S", 1), "S");
  // Case is ignored, for accented letters too. The result 0 means either the first field or no
  // match, so the caller must compare the field itself to tell them apart.
  EXPECT_EQ(CercaCampoLista("rossi", "Bianchi|Rossi"), 1);
  EXPECT_EQ(CercaCampoLista("verdi", "Bianchi|Rossi|"), 0);
  EXPECT_EQ(CercaCampoLista("CITTÀ", "a|b|città|"), 2);
}

}  // namespace qolibTxt_test
