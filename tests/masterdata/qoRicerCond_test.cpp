/*
 * Exercises the conditional search over an in-memory items archive and checks which elements end
 * up marked and what is kept afterwards. A test sets condition lines in the shared RicercaCond,
 * runs EseguiRicerca, then walks the element list and reads ValidoGrd, the mark that also stands
 * for being on the grid. Since that mark is both the result and the input of a search limited to
 * the grid, the order of searches within a test matters. Around this core the tests cover the
 * history steps, the parameters file, the remembered texts and the quick, group and
 * bill-of-materials searches. Callbacks assigned by the tests stand in for the windows.
 */
#include "masterdata/qoRicerCond.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "archive/qoArcEle.h"
#include "archive/qoArcFile.h"
#include "archive/qoglProd.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoNonDisp.h"
#include "common/qoTabellForm.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace qoRicerCond_test {

// Items archive: the fields, their place in the record text and kind; each field is active in the
// search view at the position of its number.
struct DefCampo {
  const char* nome;
  // The start counts from 1 and the length is in characters. The kind is 0 for text, 1 for a
  // number and 2 for a date, and it decides whether greater and less compare texts or values.
  int inizio, lungh, numok;
};
// The fields must stay contiguous: each start is the previous start plus its length, for example 7
// + 20 = 27 for "Prezzo". The last one begins at 79 with length 2, so the layout ends at 80, the
// length of the blank text that Aggiungi fills.
constexpr DefCampo kCampi[] = {
    {"Codice", 1, 6, 0},    {"Descrizione", 7, 20, 0}, {"Prezzo", 27, 10, 1}, {"Data", 37, 10, 2},
    {"Attivo", 47, 1, 0},   {"Quantita", 48, 10, 1},   {"Composto", 58, 1, 0}, {"Gruppi", 59, 20, 0},
    {"Rapida", 79, 2, 0},
};
// Has to match the rows of kCampi, the values listed in Aggiungi and the size of the list expected
// in FieldCaptions, which is this number plus the all-fields entry.
constexpr int kNumCampi = 9;

// Values of one element in the order of kCampi. Tests initialise it by position and stop early, so
// the members left out are empty strings and their fields stay blank in the record.
struct Valori {
  std::string codice, descr, prezzo, data, attivo, qta, composto, gruppi, rapida;
};

// Builds a fresh archive for each test and offers helpers that add elements, set condition lines
// and read the result back as a short string, so that a case is one line of a table.
class RicerCondTest : public qortest::ArchiviTest {
 protected:
  // The base set-up comes first because the document folder is pointed at its data directory. The
  // searches reach the archive through RicercaCond.Archivio, so that assignment is needed before
  // any of them runs.
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = dati;
    ArchArticoli = new RecArchivio;
    a = ArchArticoli;
    a->TipoArc7 = AArticoli78;
    a->NUMARCH = 7;
    a->NOME_ARCH7 = "ARTIC";
    a->Arita = kNumCampi;
    a->AritaAtt2_0Ana1Ric[1] = kNumCampi;
    // DatiCampi is used from index 1 and kCampi from 0, hence the i - 1. Both position tables map
    // each number to itself, so here a place in the search list equals the physical field number;
    // FieldCaptions breaks this on purpose.
    for (int i = 1; i <= kNumCampi; ++i) {
      INF_CAMPI& c = a->DatiCampi[i];
      c.NomeCampo = kCampi[i - 1].nome;
      c.InizioCampo = kCampi[i - 1].inizio;
      c.LunghCampo = kCampi[i - 1].lungh;
      c.NUMOK = kCampi[i - 1].numok;
      c.CorrDaAttANum21_0Ana1Ric[1] = i;
      c.CorrDaNumAAtt12_0Ana1Ric[1] = i;
    }
    // These numbers tie roles to the fields above: predefined field 22 is the quantity (6) and 59
    // the composite mark (7), while the active mark, the groups and the quick-search mark are 5, 8
    // and 9. A role set to 0 means the archive lacks that field, which later tests use to switch a
    // feature off.
    a->DAT.CorrCampiDef[22] = 6;
    a->DAT.CorrCampiDef[59] = 7;
    a->DAT.iNcAttivo = 5;
    a->DAT.iNcCatRic = 8;
    a->DAT.iNcRicRapd = 9;
    RicercaCond.Archivio = a;
  }
  void TearDown() override {
    LiberaFinestraAttesa();  // the duplicates' progress window goes with the test
    ArchiviTest::TearDown();
  }

  // Writes the values into a blank 80-character record and appends it to the list. Numbers run
  // from 1 in order of insertion, so the second element added has number 2, which the
  // bill-of-materials test relies on.
  ELEM* Aggiungi(const Valori& v) {
    std::string t(80, ' ');
    const std::string* campi[] = {&v.codice, &v.descr, &v.prezzo, &v.data, &v.attivo,
                                  &v.qta,    &v.composto, &v.gruppi, &v.rapida};
    // The array of pointers counts from 0 and the fields from 1. A row added to kCampi without a
    // matching pointer would make this loop read past the array.
    for (int i = 1; i <= kNumCampi; ++i) ScriviCampo(a, t, *campi[i - 1], i);
    ++codice;
    return AccodaElemento(a, nullptr, codice, codice - 1, t);
  }
  // Elements with only a code (and a description).
  void Codici(std::initializer_list<const char*> codici) {
    for (const char* c : codici) Aggiungi({c, std::string("ART ") + c});
  }
  // The codes of the elements with ValidoGrd, in list order, joined by ",".
  std::string Trovati() const {
    std::string r;
    for (ELEM* e = a->PE; e; e = e->Psucc)
      if (e->ValidoGrd) r += (r.empty() ? "" : ",") + Codice(e);
    return r;
  }
  // Returns the code without its padding, so that expected results can be written as plain codes.
  std::string Codice(const ELEM* e) const {
    std::string c;
    LeggiCampoElementoTrim(a, e, 1, c);
    return c;
  }
  // Gives a null pointer when the list is shorter than i, and the callers dereference the result
  // directly, so they must ask only for elements they have added.
  ELEM* N(int i) const {  // i-th element from 1
    ELEM* e = a->PE;
    while (e && --i > 0) e = e->Psucc;
    return e;
  }
  void Linea(int k, const std::string& campo, int cond, const std::string& testo) {
    RicercaCond.Condizioni.Linee[static_cast<size_t>(k)] = LineaRicerca{campo, cond, testo};
  }
  // Counts the windows shown so far whose text contains the given part. The count accumulates
  // within a test, so an expected 1 also proves that the message did not come up a second time.
  static int Messaggi(const std::string& testo) {
    int n = 0;
    for (auto& r : ModalDriver::Shown())
      if (r.Text.find(testo) != std::string::npos) ++n;
    return n;
  }

  RecArchivio* a = nullptr;
  // Number of the last element added. A test that empties the archive and fills it again must put
  // it back to 0 to get the same numbers.
  int32_t codice = 0;
};

// Index and comparison code are the same from 0 to 9; 10 to 13 are the negated forms and give the
// code of their plain form, 11 giving 1 and 13 giving 9. The exception is "starts with": a text
// whose first non-blank character is an asterisk gives 100, the comparison with wildcards. An
// asterisk further on, as in "a*", or under another condition changes nothing.
TEST_F(RicerCondTest, ConditionIndexesGiveTheirComparisonCodes) {
  const struct {
    int indice;
    const char* testo;
    int codice;
  } casi[] = {
      {0, "AB", 0},    {0, "*1", 100}, {0, "  *x ", 100}, {0, "a*", 0},  {1, "*", 1},   {2, "", 2},
      {3, "", 3},      {4, "", 4},     {5, "", 5},        {6, "", 6},    {7, "", 7},    {8, "", 8},
      {9, "", 9},      {10, "X", 0},   {10, "*X", 100},   {11, "", 1},   {12, "", 8},   {13, "", 9},
  };
  for (const auto& c : casi) EXPECT_EQ(CodiceDaIndice(c.indice, c.testo), c.codice) << c.indice << " " << c.testo;
  for (int i = 0; i < NumCondizioniRicerca; ++i) EXPECT_EQ(CondizioneNegata(i), i >= 10) << i;
  EXPECT_STREQ(VociCondizioneRicerca[0], "che iniziano con");
  EXPECT_STREQ(VociCondizioneRicerca[6], ">=  maggiore o uguale di");
  EXPECT_STREQ(VociCondizioneRicerca[13], "NON contenuti nella lista");
}

// Each case searches the whole archive, so the marks left by the case before do not influence it.
// Text compares in upper case, which is why "ab2" counts as "AB2" and comes after "A02". The list
// condition asks whether the element's code occurs inside the typed text: "01" is found by
// "A01B07" because it is part of it, while "A011" is not.
TEST_F(RicerCondTest, EachConditionOnTheWholeArchive) {
  Codici({"A01", "A011", "B07", "01", "C11", "ab2", "A02"});
  const struct {
    int cond;
    const char* testo;
    const char* attesi;
  } casi[] = {
      {CondIniziano, "a0", "A01,A011,A02"},
      {CondIniziano, "*1", "01,C11"},  // a second character 1
      {CondIniziano, "*0*1", "A011"},  // the padding blank is a character too
      {CondContengono, "1", "A01,A011,01,C11"},
      {CondContengono, "", "A01,A011,B07,01,C11,ab2,A02"},
      {CondUguali, "a01", "A01"},  // the padded value, not a prefix
      {CondDiversi, "A01", "A011,B07,01,C11,ab2,A02"},
      {CondMaggiore, "A02", "B07,C11,ab2"},
      {CondMinore, "A02", "A01,A011,01"},
      {CondMaggioreUguale, "A02", "B07,C11,ab2,A02"},
      {CondMinoreUguale, "A01", "A01,01"},
      {CondLista, "A01B07", "A01,B07,01"},
      {CondNonIniziano, "A0", "B07,01,C11,ab2"},
      {CondNonContengono, "1", "B07,ab2,A02"},
      {CondNonLista, "A01B07", "A011,C11,ab2,A02"},
  };
  for (const auto& c : casi) {
    Linea(0, "Codice", c.cond, c.testo);
    EseguiRicerca(true, true, false, false);
    EXPECT_EQ(Trovati(), c.attesi) << VociCondizioneRicerca[static_cast<size_t>(c.cond)] << " " << c.testo;
  }
}

// A blank or unreadable value counts as 0 for a number, and a blank date comes before every date
// used here. So P4 appears under "less than", and the condition "greater than abc" returns the
// three elements priced above 0. Dates have to be ordered by year first: before 20/01/2024 a text
// comparison would drop 31/12/2023 and let 01/02/2024 in.
TEST_F(RicerCondTest, NumbersAndDatesCompareAsValues) {
  Aggiungi({"P1", "", "9", "31/12/2023"});
  Aggiungi({"P2", "", "10", "15/01/2024"});
  Aggiungi({"P3", "", "100,5", "01/02/2024"});
  Aggiungi({"P4", "", "", ""});  // blank: 0
  const struct {
    const char* campo;
    int cond;
    const char* testo;
    const char* attesi;
  } casi[] = {
      {"Prezzo", CondMaggiore, "10", "P3"},           // as text "9" > "10"
      {"Prezzo", CondMinore, "10", "P1,P4"},
      {"Prezzo", CondMaggioreUguale, "10", "P2,P3"},
      {"Prezzo", CondMinoreUguale, "9,9", "P1,P4"},
      {"Prezzo", CondMaggiore, "abc", "P1,P2,P3"},    // not a number: 0
      {"Data", CondMaggiore, "01/01/2024", "P2,P3"},  // as text "31/12" > "01/01" too
      {"Data", CondMinore, "20/01/2024", "P1,P2,P4"},
      {"Data", CondMaggioreUguale, "15/01/2024", "P2,P3"},
      {"Data", CondMinoreUguale, "31/12/2023", "P1,P4"},
      {"Prezzo", CondUguali, "10", "P2"},             // equality stays a text comparison
  };
  for (const auto& c : casi) {
    Linea(0, c.campo, c.cond, c.testo);
    EseguiRicerca(true, true, false, false);
    EXPECT_EQ(Trovati(), c.attesi) << c.campo << " " << VociCondizioneRicerca[static_cast<size_t>(c.cond)] << " "
                                   << c.testo;
  }
}

// With all fields chosen only the two "contains" conditions make sense, so the search rewrites any
// other one in the line itself, and the test reads the changed index back. The match runs on the
// record text, not field by field, which is why the group mark "|3|" finds K2 without naming its
// field.
TEST_F(RicerCondTest, AllFieldsSearchTheWholeRecordTextWithContains) {
  Aggiungi({"K1", "vite zincata"});
  Aggiungi({"K2", "dado", "", "", "", "", "", "|3|"});
  Aggiungi({"K3", "rondella"});
  // Another condition chosen before the field became all fields: "che contengono".
  Linea(0, kTuttiICampi, CondUguali, "zinc");
  EseguiRicerca(true, true, false, false);
  EXPECT_EQ(RicercaCond.Condizioni.Linee[0].Condizione, CondContengono);
  EXPECT_EQ(RicercaCond.TipoCondizione, 1);
  EXPECT_EQ(Trovati(), "K1");
  Linea(0, kTuttiICampi, CondContengono, "|3|");  // a text of another field
  EseguiRicerca(true, true, false, false);
  EXPECT_EQ(Trovati(), "K2");
  // "che NON contengono" stays.
  Linea(0, kTuttiICampi, CondNonContengono, "K");
  EseguiRicerca(true, true, false, false);
  EXPECT_EQ(RicercaCond.Condizioni.Linee[0].Condizione, CondNonContengono);
  EXPECT_EQ(Trovati(), "");
  Linea(0, kTuttiICampi, CondNonContengono, "DADO");
  EseguiRicerca(true, true, false, false);
  EXPECT_EQ(Trovati(), "K1,K3");
}

// With the option on, punctuation and blanks are dropped from both sides before comparing: "a.0-1"
// becomes "A01", and so do "A-01" and "A0 1". With it off the same text is taken literally and
// nothing matches.
TEST_F(RicerCondTest, LettersAndDigitsOnly) {
  Aggiungi({"A-01"});
  Aggiungi({"A0 1"});
  Aggiungi({"B01"});
  RicercaCond.Condizioni.SoloLettereNumeri = true;
  Linea(0, "Codice", CondContengono, "a.0-1");
  EseguiRicerca(true, true, false, false);
  EXPECT_EQ(Trovati(), "A-01,A0 1");
  RicercaCond.Condizioni.SoloLettereNumeri = false;
  EseguiRicerca(true, true, false, false);
  EXPECT_EQ(Trovati(), "");
}

TEST_F(RicerCondTest, LinesTwoAndThreeNarrowTheFirst) {
  Codici({"A01", "A02", "A11", "B01", "B12"});
  Linea(0, "Codice", CondIniziano, "A");
  Linea(1, "Codice", CondContengono, "1");
  Linea(2, "Codice", CondNonContengono, "0");
  RicercaCond.Condizioni.SecondaCondizioneOk = true;
  const struct {
    bool aggiunte, seconda, terza;
    const char* attesi;
  } casi[] = {
      {true, true, true, "A11"},
      {true, true, false, "A01,A11"},
      {true, false, true, "A01,A02,A11"},  // line 3 is off while line 2 is off
      {false, true, true, "A01,A02,A11"},  // without additions only line 1
  };
  // The three lines are written once before the loop, so a search that left them swapped or
  // altered would spoil the cases after it. The checks at the end of each pass guard that.
  for (const auto& c : casi) {
    RicercaCond.Condizioni.SecondaCondizioneOk = c.seconda;
    RicercaCond.Condizioni.TerzaCondizioneOk = c.terza;
    EseguiRicerca(true, true, false, c.aggiunte);
    EXPECT_EQ(Trovati(), c.attesi) << c.aggiunte << c.seconda << c.terza;
    // The first line is back, with its own comparison.
    EXPECT_EQ(RicercaCond.Condizioni.Linee[0].Testo, "A");
    EXPECT_EQ(RicercaCond.Condizioni.Linee[0].Condizione, CondIniziano);
    EXPECT_EQ(RicercaCond.Condizioni.Linee[1].Testo, "1");
    EXPECT_EQ(RicercaCond.TipoCondizione, 0);
    EXPECT_EQ(RicercaCond.CampoRicerca, 1);
  }
}

// A negated condition removes from the set being searched. On the grid, where B02 is not marked,
// only A02 remains; on the whole archive B02 comes back as well.
TEST_F(RicerCondTest, NegatedSearchOnTheGridAndOnTheArchive) {
  Codici({"A01", "A02", "B01", "B02"});
  // The grid holds A01, A02, B01.
  for (int i = 1; i <= 3; ++i) N(i)->ValidoGrd = true;
  Linea(0, "Codice", CondNonContengono, "01");
  EseguiRicerca(false, true, false, true);
  EXPECT_EQ(Trovati(), "A02");
  Linea(0, "Codice", CondNonContengono, "01");
  EseguiRicerca(true, true, false, true);
  EXPECT_EQ(Trovati(), "A02,B02");
  // A negated preset search (not complete) keeps the plain condition.
  EseguiRicerca(true, false, false, false);
  EXPECT_EQ(Trovati(), "A01,B01");
  // Line 2 negated narrows line 1 on the grid.
  Linea(0, "Codice", CondIniziano, "A");
  Linea(1, "Codice", CondNonContengono, "2");
  RicercaCond.Condizioni.SecondaCondizioneOk = true;
  EseguiRicerca(true, true, false, true);
  EXPECT_EQ(Trovati(), "A01");
}

// The duplicates as comparing each considered element with every later one marks them.
std::set<int> DuplicatiCoppie(const std::vector<std::string>& v, const std::vector<bool>& considera, bool originale) {
  std::set<int> r;
  // Reference result for the faster search: plain pairwise comparison, returning positions from 0.
  // Elements not considered can neither repeat another one nor be repeated.
  std::vector<bool> dup(v.size(), false);
  for (size_t i = 0; i < v.size(); ++i) {
    // An element already marked repeats an earlier one, and that earlier one has marked the rest
    // of the group, so starting again from it would add nothing.
    if (!considera[i] || dup[i]) continue;
    bool ripetuto = false;
    for (size_t j = i + 1; j < v.size(); ++j)
      if (considera[j] && !dup[j] && v[j] == v[i]) dup[j] = true, ripetuto = true;
    // The original only when something repeated it.
    if (originale && ripetuto) dup[i] = true;
  }
  // For X, Y, X the result is position 2, or positions 0 and 2 when the original is wanted; Y is
  // never in it.
  for (size_t i = 0; i < v.size(); ++i)
    if (dup[i]) r.insert(static_cast<int>(i));
  return r;
}

// Without the original, only the second and later occurrences are found; with it, the first
// occurrence of a repeated value joins them. The results keep the list order, not the order of the
// groups.
TEST_F(RicerCondTest, DuplicatesWithAndWithoutTheOriginal) {
  Codici({"X", "Y", "x", "Z", "X", "Y"});
  Linea(0, "Codice", CondDuplicati, "");
  RicercaCond.Condizioni.VisualizzaOriginale = false;
  EseguiRicerca(true, true, false, false);
  EXPECT_EQ(Trovati(), "x,X,Y");  // upper-cased text field: "x" repeats "X"
  RicercaCond.Condizioni.VisualizzaOriginale = true;
  EseguiRicerca(true, true, false, false);
  EXPECT_EQ(Trovati(), "X,Y,x,X,Y");  // Z, never repeated, is no duplicate
  Linea(0, "Codice", CondNonDuplicati, "");
  EseguiRicerca(true, true, false, false);
  EXPECT_EQ(Trovati(), "Z");
  // On the grid only the grid's elements count.
  Linea(0, "Codice", CondDuplicati, "");
  for (ELEM* e = a->PE; e; e = e->Psucc) e->ValidoGrd = false;
  // The marks are X, Y, Z and Y. The other two X elements are off the grid, so the first X has no
  // partner there and only the two Y are found, the original still being included.
  N(1)->ValidoGrd = N(2)->ValidoGrd = N(4)->ValidoGrd = N(6)->ValidoGrd = true;
  EseguiRicerca(false, true, false, false);
  EXPECT_EQ(Trovati(), "Y,Y");
}

// A load keeps each record text without its trailing blanks. Every search must find what it finds
// on the whole texts: a field past the text's end is blank, padded values compare as before, and a
// pattern with blanks may match in the blanks after the text.
TEST_F(RicerCondTest, TextsWithoutTheirTrailingBlanksSearchAsWholeRecords) {
  a->TP_ARC = 2;  // records of 100 characters: the fields end at 80
  const std::vector<Valori> elementi = {
      {"A01", "vite", "", "", "", "", "", "", "R1"}, {"A02", "vite"}, {"A01"}, {"B", "dado zincato"},
      {"A02", "vite", "", "", "", "", "", "g"},      {""},           {"C7", "", "5"},
  };
  const struct {
    const char* campo;
    int cond;
    const char* testo;
  } casi[] = {
      {"Codice", CondUguali, "a01"},           {"Descrizione", CondUguali, "vite"},
      {"Descrizione", CondIniziano, "vite "},  {"Descrizione", CondDiversi, ""},
      {"Rapida", CondUguali, ""},              {"Rapida", CondMinore, "R1"},
      {"Rapida", CondContengono, " "},         {"Gruppi", CondIniziano, "*"},
      {"Descrizione", CondDuplicati, ""},      {"Rapida", CondDuplicati, ""},
      {"Gruppi", CondNonDuplicati, ""},        {kTuttiICampi, CondContengono, "VITE"},
      {kTuttiICampi, CondContengono, "R1 "},   {kTuttiICampi, CondContengono, "zincato  "},
      {kTuttiICampi, CondNonContengono, "G "}, {"Prezzo", CondMaggiore, "1"},
  };
  // Filled by the first pass over full-length records and read by the second over the shortened
  // ones. The loop order false, true is therefore part of the test: reversed, the comparison would
  // index an empty vector.
  std::vector<std::string> attesi;
  for (bool senzaBlankFinali : {false, true}) {
    // Both passes must work on the same elements with the same numbers, so the list is emptied and
    // the counter restarted before filling it again.
    LiberaElementi(a);
    codice = 0;
    for (const Valori& v : elementi) Aggiungi(v);
    for (ELEM* e = a->PE; e; e = e->Psucc) {
      // The stored text is changed directly because Aggiungi writes 80 characters, neither the
      // full record length nor the trimmed form. A record of blanks only becomes an empty string,
      // the extreme case for fields past the end.
      std::string& t = e->STR_ELEM.s;
      if (senzaBlankFinali)
        t.erase(t.find_last_not_of(' ') == std::string::npos ? 0 : t.find_last_not_of(' ') + 1);
      else
        t.resize(100, ' ');
    }
    for (size_t k = 0; k < std::size(casi); ++k) {
      const auto& c = casi[k];
      Linea(0, c.campo, c.cond, c.testo);
      RicercaCond.Condizioni.VisualizzaOriginale = true;
      EseguiRicerca(true, true, false, false);
      // Which elements, by place: codes repeat.
      std::string trovati;
      // One digit per element in list order, so "1010000" means the first and third were found.
      for (ELEM* e = a->PE; e; e = e->Psucc) trovati += e->ValidoGrd ? '1' : '0';
      if (!senzaBlankFinali)
        attesi.push_back(trovati);
      else
        EXPECT_EQ(trovati, attesi[k]) << c.campo << " " << VociCondizioneRicerca[static_cast<size_t>(c.cond)] << " '"
                                      << c.testo << "'";
    }
  }
  // The cases tell elements apart: not every one found by all or by none.
  EXPECT_EQ(attesi[0], "1010000");
  // This case looks for "R1 " with a blank after it. The field ends at 80, so the blank can only
  // come from the rest of the 100-character record. In the shortened text R1 is the very end, and
  // the search must behave as if the blanks were still there.
  EXPECT_EQ(attesi[12], "1000000");
}

// Compares the search with the pairwise rule on 300 elements holding at most 60 different codes,
// so repeats are frequent. The generator has a fixed seed, which makes a failure repeatable. The
// mark deciding whether an element is on the grid is false for about one in four.
TEST_F(RicerCondTest, DuplicatesMarkWhatThePairwiseRuleMarks) {
  std::mt19937 rnd(11);
  std::vector<std::string> valori;
  std::vector<bool> considera;
  for (int i = 0; i < 300; ++i) {
    valori.push_back("V" + std::to_string(rnd() % 60));
    considera.push_back(rnd() % 4 != 0);
    Codici({valori.back().c_str()});
  }
  for (bool suArchivio : {true, false})
    for (bool originale : {false, true}) {
      int i = 0;
      // Each search overwrites these marks with its result, so the grid has to be laid out again
      // before every run. In the runs over the whole archive the marks must be ignored, hence the
      // all-true vector passed to the reference.
      for (ELEM* e = a->PE; e; e = e->Psucc, ++i) e->ValidoGrd = considera[static_cast<size_t>(i)];
      Linea(0, "Codice", CondDuplicati, "");
      RicercaCond.Condizioni.VisualizzaOriginale = originale;
      EseguiRicerca(suArchivio, true, false, false);
      std::set<int> trovati;
      i = 0;
      for (ELEM* e = a->PE; e; e = e->Psucc, ++i)
        if (e->ValidoGrd) trovati.insert(i);
      EXPECT_EQ(trovati, DuplicatiCoppie(valori, suArchivio ? std::vector<bool>(300, true) : considera, originale))
          << suArchivio << originale;
    }
}

// Only "N", in either case, makes an element inactive; E2 with a blank mark counts as active. The
// stock filter keeps quantities above 0 and also composite items, so E2 passes with quantity 0
// while E4, marked "N" as composite, does not.
TEST_F(RicerCondTest, ActiveAndStockFilters) {
  Aggiungi({"E1", "", "", "", "S", "5"});
  Aggiungi({"E2", "", "", "", "", "0", "S"});  // composite item without stock
  Aggiungi({"E3", "", "", "", "N", "-1"});
  Aggiungi({"E4", "", "", "", "s", "0", "N"});
  Aggiungi({"E5", "", "", "", "n", "2,5"});
  const struct {
    int attivi, giacenza;
    const char* attesi;
  } casi[] = {
      {AttiviSi, GiacenzaQualsiasi, "E1,E2,E4"}, {AttiviNo, GiacenzaQualsiasi, "E3,E5"},
      {AttiviTutti, GiacenzaQualsiasi, "E1,E2,E3,E4,E5"}, {AttiviTutti, GiacenzaPositiva, "E1,E2,E5"},
      {AttiviSi, GiacenzaPositiva, "E1,E2"},
  };
  // The empty text under "contains" matches every element, so what is missing from a result was
  // removed by the filters alone.
  for (const auto& c : casi) {
    RicercaCond.Condizioni.Attivi = c.attivi;
    RicercaCond.Condizioni.Giacenza = c.giacenza;
    Linea(0, "Codice", CondContengono, "");
    EseguiRicerca(true, true, false, false);
    EXPECT_EQ(Trovati(), c.attesi) << c.attivi << " " << c.giacenza;
  }
  // "Vis. tutti" fills without filters.
  EseguiRicerca(false, false, true, false);
  EXPECT_EQ(Trovati(), "E1,E2,E3,E4,E5");
  // Groups not shown do not filter: no active field, an archive that holds no items.
  RicercaCond.Condizioni.Attivi = AttiviSi;
  a->DAT.iNcAttivo = 0;
  a->TipoArc7 = AClienti7;
  EXPECT_FALSE(AttiviVisibile(a));
  EXPECT_FALSE(GiacenzaVisibile(a));
  EseguiRicerca(true, true, false, false);
  EXPECT_EQ(Trovati(), "E1,E2,E3,E4,E5");
  // The stock filter is still on from the last case and becomes effective again once the archive
  // is declared to hold items. E5 comes back although it is inactive, because the archive still
  // has no active field.
  a->DAT.TipoArchArticoliOk = true;  // a fourth archive of items
  EXPECT_TRUE(GiacenzaVisibile(a));
  EseguiRicerca(true, true, false, false);
  EXPECT_EQ(Trovati(), "E1,E2,E5");
  // Without a quantity field nothing is dropped for stock.
  a->DAT.CorrCampiDef[22] = 0;
  EseguiRicerca(true, true, false, false);
  EXPECT_EQ(Trovati(), "E1,E2,E3,E4,E5");
}

// The caption is the field name with only its first letter in upper case, cut to 30 characters and
// set between two blanks. The cut falls just after "e ", hence the two blanks at the end of the
// expected text. The hint keeps the name as it is written in the archive.
TEST_F(RicerCondTest, ActiveGroupCaptionAndHint) {
  EXPECT_EQ(DidascaliaAttivi(a), " Attivo ");
  EXPECT_EQ(SuggerimentoAttivi(a), "Per visualizzare solo gli Articoli Attivi (controlla il campo \"Attivo\")");
  a->DatiCampi[5].NomeCampo = "IN PRODUZIONE DA QUEST'ANNO E ANCORA";
  EXPECT_EQ(DidascaliaAttivi(a), " In produzione da quest'anno e  ");
  a->TipoArc7 = AClienti7;
  a->DAT.NomeElementoArchivio7 = "Clienti";
  EXPECT_EQ(SuggerimentoAttivi(a).rfind("Per visualizzare solo i ", 0), 0u);
  EXPECT_NE(SuggerimentoAttivi(a).find(" Attivi (controlla il campo \"IN PRODUZIONE"), std::string::npos);
}

TEST_F(RicerCondTest, TheGridIsFilledThroughTheWindowsHook) {
  Codici({"A", "B"});
  std::vector<bool> chiamate;
  RiempiGrigliaRicerca = [&](bool conFiltri) {
    chiamate.push_back(conFiltri);
    FiltraAttiviGiacenza(a->PE);
  };
  Linea(0, "Codice", CondContengono, "");
  EseguiRicerca(true, true, false, true);
  EseguiRicerca(false, false, true, false);
  EXPECT_EQ(chiamate, (std::vector<bool>{true, false}));
  EXPECT_FALSE(RicercaCond.TestoTempo.empty());
}

// Each recorded search takes the next bit: the archive holds the latest bit, each element collects
// the bits of the searches that found it, and a file per bit keeps the condition lines. Stepping
// back can then rebuild a result without searching again.
TEST_F(RicerCondTest, HistoryBitsStepFilesAndTheLastBitShared) {
  CartelleProgramma.CartellaProgramma = dir;
  Codici({"A1", "A2", "B1"});
  EXPECT_EQ(NomeFileStorico(a, 4), dir + "Help/Ric_4_53.tmp");
  a->TipoArc7 = AClienti7;
  EXPECT_EQ(NomeFileStorico(a, 1073741824), dir + "Help/Ric_1073741824_51.tmp");
  a->TipoArc7 = AArticoli78;

  const char* testi[] = {"A", "1", "B"};
  const char* trovati[] = {"A1,A2", "A1,B1", "B1"};
  for (int k = 0; k < 3; ++k) {
    Linea(0, "Codice", CondContengono, testi[k]);
    EseguiRicerca(true, true, false, true);
    EXPECT_EQ(a->DAT.MaskNumPrecRic, 1 << k);
    EXPECT_EQ(RicercaCond.MascheraCorrente, 1 << k);
    EXPECT_TRUE(FileExists(NomeFileStorico(a, 1 << k)));
  }
  // A1 was found by the first two searches, 1 + 2 = 3; B1 by the last two, 2 + 4 = 6.
  EXPECT_EQ(N(1)->NumPrecRic, 1 | 2);
  EXPECT_EQ(N(3)->NumPrecRic, 2 | 4);
  // "Vis. tutti" records no step.
  EseguiRicerca(false, false, true, false);
  EXPECT_EQ(a->DAT.MaskNumPrecRic, 4);

  // A later opening starts one step beyond the last: back shows the last search, its lines back.
  int mostrate = 0;
  AggiornaLineeRicerca = [&] { ++mostrate; };
  InizioStoricoRicerca();
  EXPECT_EQ(RicercaCond.MascheraCorrente, 8);
  // A different line is put in first, so the checks in the loop can pass only if each step brings
  // back the stored field and text.
  Linea(0, "Descrizione", CondUguali, "altro");
  for (int k = 2; k >= 0; --k) {
    PassoStorico(true);
    EXPECT_EQ(RicercaCond.MascheraCorrente, 1 << k);
    EXPECT_EQ(Trovati(), trovati[k]) << k;
    EXPECT_EQ(RicercaCond.Condizioni.Linee[0].Testo, testi[k]);
    EXPECT_EQ(RicercaCond.Condizioni.Linee[0].Campo, "Codice");
    EXPECT_EQ(RicercaCond.PrecedenteAbilitataOk, k > 0);
    EXPECT_EQ(RicercaCond.SuccessivaAbilitataOk, k < 2);
  }
  EXPECT_EQ(mostrate, 3);
  PassoStorico(true);  // nothing before the first
  EXPECT_EQ(RicercaCond.MascheraCorrente, 1);
  // Two steps forward from the first search go through 2 to 4, the last one, where the forward
  // step is disabled.
  PassoStorico(false);
  PassoStorico(false);
  EXPECT_EQ(RicercaCond.MascheraCorrente, 4);
  EXPECT_EQ(Trovati(), "B1");
  EXPECT_FALSE(RicercaCond.SuccessivaAbilitataOk);
  PassoStorico(false);  // nothing after the last
  EXPECT_EQ(RicercaCond.MascheraCorrente, 4);

  // The bits run up to 1073741824, which the newest searches then share; each keeps only its own
  // elements under the bit.
  for (int k = 3; k < 31; ++k) RegistraRicercaStorico();
  // Three searches used the bits 1, 2 and 4, and 28 more registrations reach 2 to the power of 30,
  // the highest bit that keeps a signed 32-bit number positive. From there the mask can no longer
  // move.
  EXPECT_EQ(a->DAT.MaskNumPrecRic, 1073741824);
  Linea(0, "Codice", CondContengono, "A");
  EseguiRicerca(true, true, false, true);
  EXPECT_EQ(a->DAT.MaskNumPrecRic, 1073741824);
  Linea(0, "Codice", CondContengono, "B");
  EseguiRicerca(true, true, false, true);
  EXPECT_EQ(a->DAT.MaskNumPrecRic, 1073741824);
  // Normally the history opens one step past the last search, but no further bit exists here, so
  // it opens on the last bit itself.
  InizioStoricoRicerca();
  EXPECT_EQ(RicercaCond.MascheraCorrente, 1073741824);
  MostraRicercaStorico(1073741824);
  // The search for "A" used this same bit before. Its elements must have lost the bit when "B" was
  // registered, or A1 and A2 would show up here too.
  EXPECT_EQ(Trovati(), "B1");
  EXPECT_EQ(RicercaCond.Condizioni.Linee[0].Testo, "B");
}

TEST_F(RicerCondTest, ParametersFileLayoutAndRoundTrip) {
  CondizioniRicerca& c = RicercaCond.Condizioni;
  c.VisualizzaOriginale = true;
  c.Linee[1] = {"Descrizione", CondNonLista, "x\ty "};
  c.SelezionaUno = false;
  c.Giacenza = GiacenzaPositiva;
  c.Linee[0] = {"Codice", CondMaggiore, "  A01 "};
  c.Linee[2] = {kTuttiICampi, CondNonContengono, "Z"};
  c.Attivi = AttiviTutti;
  c.SecondaCondizioneOk = true;
  c.TerzaCondizioneOk = false;
  c.SoloLettereNumeri = true;
  const std::string f = dir + "p.~14";
  SalvaParametriRicerca(f);
  std::vector<std::string> attese = {"1", "13", "0", "1", "4", "Codice", "A01", "11", "xy", "2",
                                     "Descrizione", kTuttiICampi, "Z", "1", "0", "1"};
  // After the sixteen values come twenty empty lines and a closing line, and the comparison is
  // made on the bytes of the whole file, so a change in their number fails the test.
  for (int i = 0; i < 20; ++i) attese.push_back("");
  attese.push_back("ScNfilVx9Ukj");
  EXPECT_EQ(qortest::ReadFileBytes(f), qortest::JoinLines(attese));

  int mostrate = 0;
  AggiornaLineeRicerca = [&] { ++mostrate; };
  const CondizioniRicerca scritte = c;
  // Back to the defaults before loading, so a value can be right only if it came from the file.
  // The copy is needed because c refers to the very structure being reset.
  c = CondizioniRicerca{};
  CaricaParametriRicerca(f);
  EXPECT_EQ(mostrate, 1);
  EXPECT_TRUE(c.VisualizzaOriginale);
  EXPECT_FALSE(c.SelezionaUno);
  EXPECT_EQ(c.Giacenza, GiacenzaPositiva);
  EXPECT_EQ(c.Attivi, AttiviTutti);
  EXPECT_TRUE(c.SecondaCondizioneOk);
  EXPECT_FALSE(c.TerzaCondizioneOk);
  EXPECT_TRUE(c.SoloLettereNumeri);
  const std::string testi[] = {"A01", "xy", "Z"};
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(c.Linee[k].Campo, scritte.Linee[k].Campo) << k;
    EXPECT_EQ(c.Linee[k].Condizione, scritte.Linee[k].Condizione) << k;
    EXPECT_EQ(c.Linee[k].Testo, testi[k]) << k;
  }
  EXPECT_EQ(Messaggi("Dati numerici errati"), 0);

  // A blank name or a missing file: nothing.
  SalvaParametriRicerca("  ");
  // Set to a value that differs from the one loaded before, so a load that touched the conditions
  // would show. The refresh callback must not run either, and its count stays at 1.
  c.Attivi = AttiviNo;
  CaricaParametriRicerca(dir + "manca.~14");
  CaricaParametriRicerca("");
  EXPECT_EQ(c.Attivi, AttiviNo);
  EXPECT_EQ(mostrate, 1);
  EXPECT_EQ(EstensioneParametriRicerca(a), "~14");
}

TEST_F(RicerCondTest, ADamagedParametersFileStaysWithinTheLists) {
  const std::string f = dir + "rotto.~14";
  // Attivi 7, conditions past both ends, an unknown field, booleans other than "0"/"1".
  qortest::WriteFileBytes(f, qortest::JoinLines({"x", "-4", "0", "9", "99", "Non esiste", "T1", "abc", "",
                                                 "7", "Descrizione", "", "", "2", "0", ""}));
  // Numbers outside their list are brought to the nearest end: 99 becomes the last condition, -4
  // the first, 7 becomes 2 for the active filter and 9 becomes 1 for stock. For a switch, "x" and
  // "2" read as true. A field name the archive does not have becomes empty.
  CaricaParametriRicerca(f);
  CondizioniRicerca& c = RicercaCond.Condizioni;
  EXPECT_EQ(c.Attivi, 2);
  EXPECT_EQ(c.Giacenza, 1);
  EXPECT_EQ(c.Linee[0].Condizione, NumCondizioniRicerca - 1);
  EXPECT_EQ(c.Linee[1].Condizione, 0);
  EXPECT_EQ(c.Linee[0].Campo, "");  // no such field: none
  EXPECT_EQ(c.Linee[1].Campo, "Descrizione");
  EXPECT_EQ(c.Linee[2].Campo, "");
  EXPECT_TRUE(c.VisualizzaOriginale);
  EXPECT_TRUE(c.SecondaCondizioneOk);
  EXPECT_FALSE(c.TerzaCondizioneOk);
  EXPECT_EQ(Messaggi("Dati numerici errati in: " + f), 1);
  // The "Attivi" filter then stands on "tutti".
  RicercaCond.Condizioni.Giacenza = GiacenzaQualsiasi;
  // The element is marked inactive and still has to be found. The stock filter was reset just
  // before because its loaded value would drop this element, which has a blank quantity.
  Aggiungi({"A", "", "", "", "N"});
  Linea(0, kTuttiICampi, CondContengono, "");
  EseguiRicerca(true, true, false, false);
  EXPECT_EQ(Trovati(), "A");
}

// The list in memory is filled from slots 1 to 37 of the archive's kind, skipping the empty ones,
// and goes back to the slots only when saved.
TEST_F(RicerCondTest, RememberedTextsPerKind) {
  auto& kind = StatoArchivi.StoriaRicerche[0];
  kind[1] = "UNO";
  kind[3] = "TRE";
  kind[37] = "ULTIMO";
  RiempiTestiRicordati(a);
  EXPECT_EQ(RicercaCond.TestiRicordati, (std::vector<std::string>{"UNO", "TRE", "ULTIMO"}));
  // The same archive again keeps the list as it stands.
  RicercaCond.TestiRicordati.push_back("X");
  RiempiTestiRicordati(a);
  EXPECT_EQ(RicercaCond.TestiRicordati.size(), 4u);
  RicercaCond.TestiRicordati.pop_back();

  // A text already in the list moves to the front instead of appearing twice, and a blank one is
  // not added.
  Linea(0, "Codice", CondContengono, "TRE");
  AggiungiTestoStorico();
  EXPECT_EQ(RicercaCond.TestiRicordati, (std::vector<std::string>{"TRE", "UNO", "ULTIMO"}));
  EXPECT_TRUE(RicercaCond.TestiModificatiOk);
  Linea(0, "Codice", CondContengono, "   ");
  AggiungiTestoStorico();
  EXPECT_EQ(RicercaCond.TestiRicordati.size(), 3u);
  for (int i = 0; i < 40; ++i) {
    Linea(0, "Codice", CondContengono, "T" + std::to_string(i));
    AggiungiTestoStorico();
  }
  RicercaCond.Condizioni.SoloLettereNumeri = true;
  SalvaTestiOpzioniRicerca(false, false, false);
  EXPECT_TRUE(a->DAT.RicSoloLettNumAttOk);
  // Forty texts were added, T39 last. The newest goes to slot 1, so slot k holds T(40 - k) and
  // slot 37 holds T3; the older ones do not fit.
  for (int k = 1; k <= 37; ++k) EXPECT_EQ(kind[static_cast<size_t>(k)], "T" + std::to_string(40 - k)) << k;
  EXPECT_EQ(StatoArchivi.StoriaRicerche[1][1], "");  // other kinds untouched

  // A search that finds something remembers its text; one that finds nothing does not.
  Codici({"A"});
  Linea(0, "Codice", CondContengono, "A");
  EseguiRicerca(true, true, false, true);
  EXPECT_EQ(RicercaCond.TestiRicordati.front(), "A");
  Linea(0, "Codice", CondContengono, "Q");
  EseguiRicerca(true, true, false, true);
  EXPECT_EQ(RicercaCond.TestiRicordati.front(), "A");
}

// The filter is a set of marks in which blanks and order do not count: " C B " finds the element
// marked "BC" but not the one marked "A".
TEST_F(RicerCondTest, QuickSearch) {
  Aggiungi({"R1", "", "", "", "", "", "", "", "A"});
  Aggiungi({"R2"});
  Aggiungi({"R3", "", "", "", "", "", "", "", "BC"});
  a->DAT.GestRicercaRapidaOk = true;
  a->DAT.StrRicercaRapida = " C B ";
  bool segnate = false;
  // Keeps the last value passed, so the test can tell whether the found rows were left marked or
  // were cleared again after the catalogue.
  ConfermaRigheTrovate = [&](bool segna) { segnate = segna; };
  int cataloghi = 0;
  MostraCatalogoFoto = [&](RecArchivio* arch, bool stampa) {
    EXPECT_EQ(arch, a);
    EXPECT_FALSE(stampa);
    // Only the first opening is confirmed; later ones return false, as when the user closes the
    // catalogue.
    return ++cataloghi == 1;
  };
  EXPECT_TRUE(EseguiRicercaRapida(true));
  EXPECT_EQ(Trovati(), "R3");
  EXPECT_TRUE(segnate);
  EXPECT_FALSE(EseguiRicercaRapida(true));  // the catalogue not confirmed: the marks go
  EXPECT_FALSE(segnate);
  // No filter: every marked element.
  a->DAT.StrRicercaRapida = "";
  EXPECT_FALSE(EseguiRicercaRapida(false));
  EXPECT_EQ(Trovati(), "R1,R3");
  EXPECT_TRUE(segnate);  // without closing the marks stay
  // An archive without the quick search: every element.
  a->DAT.GestRicercaRapidaOk = false;
  EseguiRicercaRapida(false);
  EXPECT_EQ(Trovati(), "R1,R2,R3");
  // Nothing marked: the warning, no catalogue.
  a->DAT.GestRicercaRapidaOk = true;
  a->DAT.StrRicercaRapida = "Z";
  // An arbitrary count: if it stays the same, the catalogue was not opened.
  cataloghi = 5;
  EXPECT_FALSE(EseguiRicercaRapida(false));
  EXPECT_EQ(cataloghi, 5);
  EXPECT_EQ(Messaggi("Non esistono elementi con il campo \"Ricerca Rapida\" contrassegnato."), 1);
  // The filter asked in its table; a table not confirmed does nothing more.
  a->DAT.ChiediTabRicRapidaOk = true;
  // The "RicRapid" code table of the archives folder: rows Z, A, B.
  qortest::WriteFileBytes(dati + "RicRapid.tab", qortest::JoinLines({"Z", "", "A", "", "B", ""}));
  std::string titolo;
  // The table must open on the row of the filter in use, Z. Row 2 is then A, and confirming it
  // replaces the filter before the search runs.
  qortest::Script<TFormTabell>([&](TFormTabell& t) {
    titolo = t.Caption;
    EXPECT_EQ(t.StringGrid1_Vis.Cells(0, t.StringGrid1_Vis.Row), "Z");  // on the current filter
    t.StringGrid1_Vis.Row = 2;
    t.BitBtn_Ok.Click();
  });
  EseguiRicercaRapida(false);
  EXPECT_EQ(titolo, "Tabella Visualizzare nella Ricerca Rapida solo ...");
  EXPECT_EQ(a->DAT.StrRicercaRapida, "A");
  EXPECT_EQ(Trovati(), "R1");
  // The table closed without a choice: nothing changes.
  qortest::Script<TFormTabell>([](TFormTabell& t) {
    t.StringGrid1_Vis.Row = 3;
  });
  EseguiRicercaRapida(false);
  EXPECT_EQ(a->DAT.StrRicercaRapida, "A");
  EXPECT_EQ(Trovati(), "R1");
}

// Groups are stored between bars, so looking for 2 must not match the 12 of G2.
TEST_F(RicerCondTest, SearchByGroups) {
  CartelleProgramma.CartellaProgramma = dir;
  Aggiungi({"G1", "", "", "", "", "", "", "|2|12|"});
  Aggiungi({"G2", "", "", "", "", "", "", "|12|"});
  Aggiungi({"G3", "", "", "", "", "", "", "|3|2|"});
  ImpostaValidoGrd(a->PE, true);
  // Not yet available: the message, and nothing changes.
  EXPECT_FALSE(RicercaPerGruppi());
  EXPECT_EQ(Messaggi(kFunzioneNonDisponibile), 1);
  int risposta = 2;
  ScegliGruppoRicerca = [&](int numArch) {
    EXPECT_EQ(numArch, 7);
    return risposta;
  };
  EXPECT_TRUE(RicercaPerGruppi());
  EXPECT_EQ(Trovati(), "G1,G3");
  EXPECT_EQ(a->DAT.MaskNumPrecRic, 1);
  // Negative answers are not groups: -3 gives up and returns false, while -1 returns true and
  // leaves the marks as they are.
  risposta = -3;  // cancelled
  EXPECT_FALSE(RicercaPerGruppi());
  risposta = -1;  // all groups
  EXPECT_TRUE(RicercaPerGruppi());
  EXPECT_EQ(Trovati(), "G1,G3");
  // Without a group field the search is refused even for a valid group. A search for 12 would have
  // changed the marks, so finding G1 and G3 again shows that none took place.
  a->DAT.iNcCatRic = 0;
  risposta = 12;
  EXPECT_FALSE(RicercaPerGruppi());
  EXPECT_EQ(Trovati(), "G1,G3");
}

TEST_F(RicerCondTest, OnlyItemsWithABillOfMaterials) {
  CartelleProgramma.CartellaProgramma = dir;
  Codici({"D1", "D2", "D3"});
  // Registers a bill of materials for element number 2, which is D2 because Aggiungi numbers
  // elements from 1.
  ASSERT_TRUE(ScriviChiaveDistinta(PercorsoDistinta("KEY"), 2, 0));
  // All three elements have a blank active mark and count as active, so this filter would leave
  // nothing if it were applied.
  RicercaCond.Condizioni.Attivi = AttiviNo;  // no filters: all items are active
  SoloConDistinta();
  EXPECT_EQ(Trovati(), "D2");
  EXPECT_EQ(a->DAT.MaskNumPrecRic, 0);  // no history step
}

// The list starts with the all-fields entry and continues with the active fields by search
// position, so a place in it is a search position and 0 stands for all fields.
TEST_F(RicerCondTest, FieldCaptions) {
  const auto l = ElencoCampiRicerca(a);
  ASSERT_EQ(l.size(), 10u);
  EXPECT_EQ(l[0], kTuttiICampi);
  EXPECT_EQ(l[2], "Descrizione");
  // Search positions need not follow the physical order.
  a->AritaAtt2_0Ana1Ric[1] = 2;
  a->DatiCampi[1].CorrDaAttANum21_0Ana1Ric[1] = 3;
  a->DatiCampi[2].CorrDaAttANum21_0Ana1Ric[1] = 1;
  // Position 1 now leads to physical field 3 and position 2 to field 1. "Codice" therefore has
  // position 2 but field number 1, two values that are equal in the other tests and must not be
  // confused.
  EXPECT_EQ(ElencoCampiRicerca(a), (std::vector<std::string>{kTuttiICampi, "Prezzo", "Codice"}));
  EXPECT_EQ(PosizioneCampoRicerca(a, "Codice"), 2);
  EXPECT_EQ(CampoDaDidascalia(a, "Codice"), 1);
  EXPECT_EQ(CampoDaDidascalia(a, "Prezzo"), 3);
  EXPECT_EQ(PosizioneCampoRicerca(a, "Descrizione"), -1);  // not active in the search view
  EXPECT_EQ(PosizioneCampoRicerca(a, kTuttiICampi), 0);
  EXPECT_EQ(PosizioneCampoRicerca(a, ""), -1);
  EXPECT_EQ(CampoDaDidascalia(a, kTuttiICampi), 0);
}

}  // namespace qoRicerCond_test
