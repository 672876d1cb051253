/*
 * Checks how field values become the elements of an XML document: cleaned, cut to length, escaped,
 * and reported when they break a rule. The writer keeps the current form, the open section and the
 * error count between calls, so a run has an order: start it on a form, write the opening line,
 * the values and the closing line, then conclude it. The document goes to one memo of that form
 * and the complaints to another, and a bad value is usually still written. The formatting, parsing
 * and code-reading functions are also tested directly through their return values.
 */
#include "exchange/qoXmlElem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/qolibNum.h"
#include "exchange/qoDocXmlForm.h"
#include "support/TestEnv.h"

namespace {

// Gives each test its own form with a run already started on it, so error numbers begin at 1 and
// no section is set. Tests of functions that need no run use plain TEST instead.
class XmlElemTest : public qortest::QorTest {
 protected:
  void SetUp() override {
    QorTest::SetUp();
    // The writing calls take no form argument: this call decides where their lines and errors go,
    // so it must come before them.
    IniziaScritturaXml(f);
  }
  // The text page the document becomes, without the declaration.
  std::vector<std::string> Xml() {
    // The run has to be concluded before the memo is read, so call this after the last line is
    // written.
    ConcludiScritturaXml();
    auto v = f.Memo1.Lines.ToVector();
    if (!v.empty()) v.erase(v.begin());
    return v;
  }
  // Reads the errors without concluding the run, so it can be used halfway through a test.
  std::vector<std::string> Errori() const { return f.Memo_Err.Lines.ToVector(); }
  TFormDocXml f;
};

// Here accented small letters become a plain letter and an apostrophe, a tab becomes a blank, and
// only the ends are trimmed: the two blanks inside "dentro  due" stay.
TEST(PulisciTestoXml, OneTableOfReplacements) {
  struct Caso {
    const char* testo;
    const char* atteso;
  } casi[] = {
      {"Città di Forlì & C.", "Citta' di Forli & C."},  // escaping is the library's
      {"Rossi & C.", "Rossi & C."},
      {"a<b>c", "a<b>c"},
      {"àèéìòù", "a'e'e'io'u'"},
      {"Prezzo 5€\tnetto", "Prezzo 5EUR netto"},
      {"“Sì” – no…", "\"Si\" - no..."},
      {"  \t dentro  due   \t ", "dentro  due"},
      {"\"virgolette\" e 'apici'", "\"virgolette\" e 'apici'"},
      {"ÀÉ", ""},  // capitals outside 32..126 become blanks, then trimmed away
      {"", ""},
  };
  for (const Caso& c : casi) EXPECT_EQ(PulisciTestoXml(c.testo), c.atteso) << c.testo;
  // Only ASCII 32..126 ever reaches the XML.
  std::string tutti;
  // The counter is an int because an 8-bit one could never reach 256 and end the loop. Zero is
  // left out.
  for (int i = 1; i < 256; ++i) tutti += static_cast<char>(i);
  // Read as unsigned, since with a signed char the bytes above 127 would compare as negative
  // numbers.
  for (unsigned char c : PulisciTestoXml(tutti)) EXPECT_TRUE(c >= 32 && c <= 126);
}

TEST_F(XmlElemTest, LengthsAreCheckedAndReported) {
  // The section and tag given here head each later error line: "1.2.2 <Sede>". The leading number
  // does not set the indent: children passed 6 here and 0 in the next test are both written two
  // blanks in.
  ApriBloccoXml(4, "<Sede>", "1.2.2");
  // Six characters against a maximum of 5: the error quotes the whole value, while the element
  // gets the first five, "12345".
  ScriviDatoObbligatorio(6, "CAP", "123456", 5, 5);
  // A blank mandatory value still writes an empty element, and is reported as missing rather than
  // as too short.
  ScriviDatoObbligatorio(6, "Comune", "   ", 1, 60);
  // A blank optional value is the same as none: no element and no error, in spite of the minimum
  // of 2.
  ScriviDatoFacoltativo(6, "Provincia", " \t ", 2, 2);
  ScriviDatoFacoltativo(6, "Nazione", "I", 2, 2);
  // Limits in the wrong order raise three errors for one value: 3 is below the minimum 5, 3 is
  // above the maximum 2, and 5 is above 2. The cut still follows the maximum and leaves "ab".
  ScriviDatoFacoltativo(6, "Strano", "abc", 5, 2);
  ScriviRigaXml(4, "</Sede>");
  EXPECT_EQ(Xml(), (std::vector<std::string>{"<Sede>", "  <CAP>12345</CAP>", "  <Comune></Comune>",
                                              "  <Nazione>I</Nazione>", "  <Strano>ab</Strano>", "</Sede>"}));
  EXPECT_EQ(Errori(), (std::vector<std::string>{
                          "1 -> 1.2.2 <Sede> - Dimensione max errata -> CAP (123456) [5...5]",
                          "2 -> 1.2.2 <Sede> - Dato obbligatorio -> Comune",
                          "3 -> 1.2.2 <Sede> - Dimensione minima errata -> Nazione (I) [2...2]",
                          "4 -> 1.2.2 <Sede> - Dimensione minima errata -> Strano (abc) [5...2]",
                          "5 -> 1.2.2 <Sede> - Dimensione max errata -> Strano (abc) [5...2]",
                          "6 -> 1.2.2 <Sede> - Dimensioni min > max -> Strano (abc) [5...2]"}));
  EXPECT_EQ(NumErroriXml(), 6);
}

TEST_F(XmlElemTest, LengthsCountCharactersBeforeEscapingAndNeverSplitAnEscape) {
  // A line written this way names no section, so the errors below have nothing between the arrow
  // and the dash.
  ScriviRigaXml(0, "<R>");
  // "R & C" is 5 characters: within 1..5, written with its escape.
  ScriviDatoObbligatorio(0, "A", "R & C", 1, 5);
  // Cut to 4 characters: the ampersand stays whole.
  ScriviDatoObbligatorio(0, "B", "abc&defg", 1, 4);
  // The limit falls just before the "<", so the sign is dropped whole and no part of its escape is
  // left.
  ScriviDatoObbligatorio(0, "C", "abc<defg", 1, 3);
  ScriviRigaXml(0, "</R>");
  EXPECT_EQ(Xml(), (std::vector<std::string>{"<R>", "  <A>R &amp; C</A>", "  <B>abc&amp;</B>", "  <C>abc</C>", "</R>"}));
  EXPECT_EQ(Errori(), (std::vector<std::string>{"1 ->  - Dimensione max errata -> B (abc&defg) [1...4]",
                                                "2 ->  - Dimensione max errata -> C (abc<defg) [1...3]"}));
  std::string v = " Città & C. ";
  // The value is changed in place: the ends are trimmed, but the ampersand stays bare because
  // escaping happens only on writing.
  ControllaValoreXml("<Denominazione>", v, 1, 80);
  EXPECT_EQ(v, "Città & C.");
}

TEST_F(XmlElemTest, CodesInCapitalsAndPostcodesOfDigits) {
  ScriviRigaXml(0, "<R>");
  ScriviDatoFacoltativo(2, "Provincia", "mi", 2, 2);
  ScriviDatoObbligatorio(2, "Nazione", "it", 2, 2);
  ScriviDatoFacoltativo(2, "CodiceFiscale", "rssmra80a01h501u", 11, 16);
  // The second character is the letter O. The length of 5 is right, so only the digits rule
  // complains, and the value is written unchanged.
  ScriviDatoObbligatorio(2, "CAP", "2O121", 5, 5);
  ScriviDatoObbligatorio(2, "Comune", "milano", 1, 60);  // a name stays as typed
  ScriviRigaXml(0, "</R>");
  EXPECT_EQ(Xml(), (std::vector<std::string>{"<R>", "  <Provincia>MI</Provincia>", "  <Nazione>IT</Nazione>",
                                              "  <CodiceFiscale>RSSMRA80A01H501U</CodiceFiscale>", "  <CAP>2O121</CAP>",
                                              "  <Comune>milano</Comune>", "</R>"}));
  EXPECT_EQ(Errori(), std::vector<std::string>{"1 ->  - Il CAP deve contenere solo cifre -> CAP (2O121)"});
}

TEST_F(XmlElemTest, LatinLettersStayInLatinElementsOnlyAndWhatIsLostIsReported) {
  ScriviRigaXml(0, "<R>");
  ScriviDatoObbligatorio(2, "Denominazione", "Müller Straße ÀÉÑÇ ° ]]> & <", 1, 80);
  // The euro sign is spelled out without a warning, but the per mille sign becomes a blank. With
  // the blanks on either side of it that makes three in a row.
  ScriviDatoObbligatorio(2, "Descrizione", "Prezzo 5€ ‰ §", 1, 1000);
  // The superscript becomes a 2, while a degree sign that does not follow an n has no spelling and
  // turns into a blank, which is reported.
  ScriviDatoObbligatorio(2, "UnitaMisura", "m°²", 1, 10);
  ScriviDatoObbligatorio(2, "Numero", "Müller", 1, 20);
  // Lengths in characters: 60 letters fill "Nome" whatever their encoding, and the cut never
  // splits one.
  ScriviDatoObbligatorio(2, "Nome", std::string(61, '\xE9'), 1, 60);
  ScriviRigaXml(0, "</R>");
  EXPECT_EQ(Xml(), (std::vector<std::string>{"<R>", "  <Denominazione>Müller Straße ÀÉÑÇ ° ]]&gt; &amp; &lt;</Denominazione>",
                                              "  <Descrizione>Prezzo 5EUR   §</Descrizione>", "  <UnitaMisura>m 2</UnitaMisura>",
                                              "  <Numero>M ller</Numero>", "  <Nome>" + std::string(60, '\xE9') + "</Nome>",
                                              "</R>"}));
  // Warnings carry "Avviso" in place of a number and do not advance the count, so the length error
  // after three of them is still number 1. They quote the value after the replacement, the length
  // error quotes it before the cut.
  EXPECT_EQ(Errori(), (std::vector<std::string>{
                          "Avviso ->  - Carattere non ammesso sostituito da uno spazio -> Descrizione (Prezzo 5EUR   §)",
                          "Avviso ->  - Carattere non ammesso sostituito da uno spazio -> UnitaMisura (m 2)",
                          "Avviso ->  - Carattere non ammesso sostituito da uno spazio -> Numero (M ller)",
                          "1 ->  - Dimensione max errata -> Nome (" + std::string(61, '\xE9') + ") [1...60]"}));
  EXPECT_EQ(NumErroriXml(), 1);  // the warnings are no errors
}

// Units whose sign the basic-Latin elements cannot hold are spelled in letters that keep the unit,
// with nothing reported; the Latin elements keep the signs themselves.
TEST_F(XmlElemTest, UnitSignsAreSpelledSoThatTheUnitStaysTheSame) {
  const struct {
    const char* tag;
    const char* valore;
    const char* scritto;
  } casi[] = {
      {"UnitaMisura", "m²", "m2"},         {"UnitaMisura", "m³", "m3"},   {"UnitaMisura", "cm²", "cm2"},
      {"UnitaMisura", "n°", "nr"},         {"UnitaMisura", "N°", "NR"},   {"UnitaMisura", "nº", "nr"},
      {"UnitaMisura", "€/m²", "EUR/m2"},   {"Descrizione", "Posa 12 m² n° 3", "Posa 12 m² n° 3"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.valore);
    // A form for each case keeps its lines and errors apart from the others. The run moves from
    // the fixture's form to this one, so the fixture's helpers, which read f, cannot be used here.
    TFormDocXml w;
    IniziaScritturaXml(w);
    ScriviRigaXml(0, "<R>");
    ScriviDatoObbligatorio(2, c.tag, c.valore, 1, 100);
    ScriviRigaXml(0, "</R>");
    ConcludiScritturaXml();
    auto xml = w.Memo1.Lines.ToVector();
    if (!xml.empty()) xml.erase(xml.begin());
    EXPECT_EQ(xml, (std::vector<std::string>{"<R>", std::string("  <") + c.tag + ">" + c.scritto + "</" + c.tag + ">",
                                              "</R>"}));
    // Warnings land in this memo too, so an empty one proves the spelling was not treated as a
    // loss.
    EXPECT_TRUE(w.Memo_Err.Lines.ToVector().empty());
  }
}

TEST_F(XmlElemTest, ErrorLinesBeforeTheFirstBlockAndTheCountOfEachRun) {
  AggiungiErroreXml("uno");
  // From here on errors carry the section, but the count goes on from the line before.
  ApriBloccoXml(2, "<DatiTrasmissione>", "1.1");
  AggiungiErroreXml("due");
  EXPECT_EQ(Errori(), (std::vector<std::string>{"1 ->  - uno", "2 -> 1.1 <DatiTrasmissione> - due"}));
  // A new run counts from 1 again, with no section.
  TFormDocXml g;
  // Starting on another form also redirects the errors: "tre" goes to g, not to f.
  IniziaScritturaXml(g);
  AggiungiErroreXml("tre");
  EXPECT_EQ(g.Memo_Err.Lines.ToVector(), std::vector<std::string>{"1 ->  - tre"});
}

// Code 12 gives two decimals. Code 28 gives at least two and more when the value has them:
// 1.234567 keeps six, while 2.0000004 ends as "2.00". Code 0 writes these whole numbers without
// decimals. The flag set on a zero gives empty text instead of "0.00".
TEST_F(XmlElemTest, NumbersInXmlForm) {
  struct Caso {
    int codice;
    bool vuoto;
    double x;
    const char* atteso;
  } casi[] = {
      {12, false, 1234567.891, "1234567.89"}, {12, false, 0, "0.00"},    {12, false, -3.1, "-3.10"},
      {12, false, 1234.5, "1234.50"},         {12, true, 0, ""},         {28, false, 0.1, "0.10"},
      {28, false, 2.0000004, "2.00"},         {28, false, 12.5, "12.50"}, {28, false, 1.234567, "1.234567"},
      {0, false, 12, "12"},                   {0, false, 1234567, "1234567"},
  };
  for (bool spazio : {true, false}) {
    // This option is global, so both settings are tried: the XML form must not show a thousands
    // separator under either.
    OpzioniNumeri.MigliaiaConSpazio = spazio;
    for (const Caso& c : casi) EXPECT_EQ(FormattaNumeroXml(c.codice, c.vuoto, c.x), c.atteso) << c.x;
    // The user's choice of thousands separator is back after each call.
    EXPECT_EQ(OpzioniNumeri.MigliaiaConSpazio, spazio);
  }
  EXPECT_TRUE(Errori().empty());
}

TEST_F(XmlElemTest, PercentagesAndVatRates) {
  EXPECT_EQ(FormattaPercentualeXml(false, 22), "22.00");
  EXPECT_EQ(FormattaPercentualeXml(true, 0), "");
  // A percentage above 100 or below 0 is reported but still returned formatted.
  EXPECT_EQ(FormattaPercentualeXml(false, 120), "120.00");
  EXPECT_EQ(FormattaPercentualeXml(false, -2), "-2.00");
  // The rate is the code less 100, so 122 gives 22.00. Codes 0 and -5 give a zero rate and add
  // nothing to the errors.
  EXPECT_EQ(FormattaPercentualeIvaXml(122), "22.00");
  EXPECT_EQ(FormattaPercentualeIvaXml(0), "0.00");
  EXPECT_EQ(FormattaPercentualeIvaXml(-5), "0.00");
  EXPECT_EQ(Errori(), (std::vector<std::string>{"1 ->  - Valore della percentuale errato (120.00)",
                                                "2 ->  - Valore della percentuale errato (-2.00)"}));
}

TEST_F(XmlElemTest, TypedNumbers) {
  EXPECT_DOUBLE_EQ(LeggiNumeroXml("12,5"), 12.5);
  EXPECT_DOUBLE_EQ(LeggiNumeroXml("12.50"), 12.5);
  EXPECT_DOUBLE_EQ(LeggiNumeroXml(""), 0);
  // Leading blanks and exponent notation are accepted: 1.5 times ten to the third is 1500.
  EXPECT_DOUBLE_EQ(LeggiNumeroXml(" 1.50000000000000E+0003"), 1500);
  EXPECT_TRUE(Errori().empty());
  // Text that is no number gives 0, just as empty text does, but only this one is reported.
  EXPECT_DOUBLE_EQ(LeggiNumeroXml("dodici"), 0);
  EXPECT_EQ(Errori(), std::vector<std::string>{"1 ->  - Valore numerico errato"});
}

// The date is read day first, so 05/03 is the fifth of March. A one-digit hour is padded, and an
// empty, unreadable or negative part of the time becomes 00. Without a date the result is empty,
// whatever the time.
TEST(FormattaDataOraXml, DateHourMinute) {
  EXPECT_EQ(FormattaDataOraXml("05/03/2015", "9", ""), "2015-03-05T09:00:00");
  EXPECT_EQ(FormattaDataOraXml("05/03/2015", "14", "30"), "2015-03-05T14:30:00");
  EXPECT_EQ(FormattaDataOraXml("05/03/2015", "x", "-4"), "2015-03-05T00:00:00");
  EXPECT_EQ(FormattaDataOraXml("", "9", "15"), "");
  EXPECT_EQ(FormattaDataOraXml("   ", "9", "15"), "");
  EXPECT_EQ(FormattaDataOraXml("05/03/2015", "9", "").size(), 19u);
}

// The second argument is the width of the code at the start of the chosen item. An item that
// starts with blanks stands for no code and gives empty text.
TEST(CodiceVoceXml, CodesAtTheStartOfTheItems) {
  TFormDocXml f;
  f.Cb_CondPag6.ItemIndex = 4;
  EXPECT_EQ(CodiceVoceXml(f.Cb_CondPag6, 4), "MP05");
  f.Cb_SocRea2.ItemIndex = 2;  // "       Vuoto"
  EXPECT_EQ(CodiceVoceXml(f.Cb_SocRea2, 2), "");
  f.Cb_SocRea2.ItemIndex = 1;
  EXPECT_EQ(CodiceVoceXml(f.Cb_SocRea2, 2), "SM");
  f.Cb_CasPag4.ItemIndex = 0;
  EXPECT_EQ(CodiceVoceXml(f.Cb_CasPag4, 1), "A");
  f.Cb_EsCas4.ItemIndex = 0;  // "        nessuna esenzione"
  EXPECT_EQ(CodiceVoceXml(f.Cb_EsCas4, 2), "");
  f.Cb_EsCas4.ItemIndex = 3;
  // With width 0 the code runs to the first blank, which lets "N3" and the longer "N2.1" come from
  // the same list.
  EXPECT_EQ(CodiceVoceXml(f.Cb_EsCas4, 0), "N3");
  f.Cb_EsCas4.Items.Add("N2.1 non soggette ad IVA ai sensi degli artt. da 7 a 7-septies");
  f.Cb_EsCas4.ItemIndex = f.Cb_EsCas4.Items.Count() - 1;
  EXPECT_EQ(CodiceVoceXml(f.Cb_EsCas4, 0), "N2.1");
  f.Cb_EsigIva5.ItemIndex = 0;  // "     non definita"
  EXPECT_EQ(CodiceVoceXml(f.Cb_EsigIva5, 1), "");
  f.Cbt_Divisa4.Text = "CHF";
  // A text shorter than the width comes back whole: three characters for a width of 4.
  EXPECT_EQ(CodiceVoceXml(f.Cbt_Divisa4, 4), "CHF");
}

// Only Italian codes are checked, and a blank code is no error. The check digit of 1234567001 is
// worked out so: the digits in odd places add up to 16, those in even places, doubled and less 9
// when above 9, to 17. The total is 33, and 7 brings it to 40, so the number ending in 7 passes
// and the one ending in 8 fails.
TEST_F(XmlElemTest, FiscalIdentifiers) {
  struct Caso {
    const char* paese;
    const char* codice;
    bool errato;
  } casi[] = {
      {"IT", "12345670018", true},        // check digit wrong
      {"IT", "12345670017", false},        // a VAT number
      {"IT", "RSSMRA80A01H501U", false},   // a fiscal code
      {"IT", "RSSMRA80A01H501X", true},
      {"IT", "", false},
      {"IT", "   ", false},
      {"DE", "12345678903", false},
      {"DE", "xyz", false},
      {"", "xyz", false},
      // The country is written in capitals and trimmed, and checked as written.
      {"it", "xyz", true},
      {" IT", "xyz", true},
      {"it", "rssmra80a01h501u", false},
  };
  for (const Caso& c : casi) EXPECT_EQ(IdFiscaleErrato(c.paese, c.codice), c.errato) << c.paese << "/" << c.codice;
  // Unlike the function above, which only answers, this one adds the error to the run.
  ControllaIdFiscale("IT", "123");
  ControllaIdFiscale("DE", "123");
  EXPECT_EQ(Errori(), std::vector<std::string>{"1 ->  - Dati Fiscali errati"});
}

TEST_F(XmlElemTest, NamesOfAPartyEmptyTheOtherKind) {
  f.Ed_Nome2.Text = "Mario";
  f.Ed_Cogn2.Text = "";
  f.Ed_RagSoc2.Text = "Rossi Srl";
  // True means a person: the company name is emptied on the form itself, and first name and
  // surname are both required. The last argument completes the message.
  ControllaNominativo(true, f.Ed_Nome2, f.Ed_Cogn2, f.Ed_RagSoc2, "del Cedente / Prestatore");
  EXPECT_EQ(f.Ed_RagSoc2.Text, "");
  EXPECT_EQ(f.Ed_Nome2.Text, "Mario");

  f.Ed_NomeV.Text = "Luigi";
  f.Ed_CognV.Text = "Verdi";
  f.Ed_RagSocV.Text = " ";
  // False means a company: both personal names are emptied, and a company name of blanks alone
  // counts as missing.
  ControllaNominativo(false, f.Ed_NomeV, f.Ed_CognV, f.Ed_RagSocV, "del Vettore");
  EXPECT_EQ(f.Ed_NomeV.Text, "");
  EXPECT_EQ(f.Ed_CognV.Text, "");
  EXPECT_EQ(Errori(), (std::vector<std::string>{"1 ->  - Inserire il Cognome del Cedente / Prestatore",
                                                "2 ->  - Inserire la Denominazione del Vettore"}));
}

}  // namespace
