/*
 * Checks the printed list of an archive from the choice of elements to the output: the under-stock
 * filter, the grid, its sorting, the delimited or fixed-width text, the file and the window that
 * offers them. The fixtures build on one another: an items archive with its elements chosen, then
 * either a bare grid for the text functions or a recorder in place of the table print. A choice of
 * columns travels as a string of S and N by grid position, "N." included. Settings sit in globals
 * such as StatoStAnag and UltColonne, which outlast a window.
 */
#include "printing/qoStAnag.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "archive/qoArcCar.h"
#include "archive/qoArcEle.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltStampe.h"
#include "archive/qoServAnag.h"
#include "archive/qoglArch.h"
#include "archive/qoglProd.h"
#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "common/qoServStampa.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "printing/qoAStGrf.h"
#include "printing/qoAStGrfForm.h"
#include "printing/qoStAnagForm.h"
#include "support/ArchivioProva.h"
#include "support/Finestre.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace qoStAnag_test {

using qortest::CampoProva;

// Lets unique_ptr own the raw pointer that Carica() returns, so a test that ends early on an
// ASSERT still frees the archive.
struct Libera {
  void operator()(RecArchivio* a) const { delete a; }
};
using Archivio = std::unique_ptr<RecArchivio, Libera>;

// Supplies an items archive ready for printing and a compact way to read which elements are still
// chosen. Both the grid tests and the window tests derive from it, so a change to the fields in
// Articoli() shifts the column numbers and widths they expect.
class StampaAnagraficaTest : public qortest::ArchiviTest {
 protected:
  // Items: code, description, minimum stock, current quantity, available quantity (all shown).
  Archivio Articoli(const std::vector<std::vector<std::string>>& righe, bool disponibile = true) {
    // The order of the fields fixes the grid columns the tests use: column 0 is "N.", so "Codice"
    // is 1, "Descrizione" 2 and "Quantità Attuale" 4.
    std::vector<CampoProva> campi = {{"Codice", 10, 1, false, 14, true},
                                     {"Descrizione", 20, 3, false, 14, true},
                                     {"Scorta Minima", 9, 12, true, 14, true},
                                     {"Quantità Attuale", 9, 22, true, 14, true}};
    // Leaving this field out gives an archive where the filter has no available quantity to read,
    // even when committed quantities are managed.
    if (disponibile) campi.push_back({"Quantità Disponibile", 9, 68, true, 14, true});
    qortest::ArchivioProva a("Articoli", AArticoli78, campi);
    for (const auto& r : righe) a.Elemento(r);
    EXPECT_TRUE(a.Scrivi());
    Archivio p(a.Carica());
    // The printing functions work on the elements flagged ValidoSel, with PElemtr on the first of
    // them. Both have to be set after loading, as the search window would leave them.
    ImpostaValidoSel(p->PE, true);
    p->PElemtr = p->PE;
    return p;
  }
  // Gives the codes of the chosen elements in list order, each followed by a comma, for example
  // "A,B,". The code is read straight from the record: it is the first field and 10 characters
  // wide, hence substr(0, 10).
  static std::string Scelti(const RecArchivio* a) {
    std::string s;
    for (const ELEM* e = a->PE; e; e = e->Psucc)
      if (e->ValidoSel) s += TogliSpaziCodice(e->STR_ELEM.s.substr(0, 10)) + ",";
    return s;
  }
  // Fields are padded with blanks to their length, so the code "A" is read as "A" and nine blanks.
  static std::string TogliSpaziCodice(std::string t) {
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  }
};

// Quantities are written with a decimal comma: "9,999" is just under 10 and counts as under stock,
// while exactly 10 does not.
TEST_F(StampaAnagraficaTest, UnderStockIsAQuantityStrictlyBelowTheMinimum) {
  struct Caso {
    const char *minimo, *quantita;
    bool sotto;
  } casi[] = {
      {"10", "10", false}, {"10", "9,999", true}, {"10", "11", false},
      {"", "0", false},  // no minimum: only a negative quantity is under stock
      {"", "-1", true},   {"3", "", true},  // a blank quantity counts 0
  };
  for (const Caso& c : casi) {
    // B, with -5 against a minimum of 1, is under stock in each case. The filter therefore always
    // finds something and returns true, and only A's fate varies.
    auto a = Articoli({{"A", "Uno", c.minimo, c.quantita, ""}, {"B", "Due", "1", "-5", ""}});
    EXPECT_TRUE(SelezionaSottoscorta(a.get(), true));
    EXPECT_EQ(Scelti(a.get()), std::string(c.sotto ? "A," : "") + "B,") << c.minimo << " / " << c.quantita;
    // When A drops out, PElemtr has to move on to B: it must not stay on an element that is no
    // longer chosen.
    EXPECT_EQ(a->PElemtr, c.sotto ? a->PE : a->PE->Psucc);
  }
  // Blank minimums and quantities count as 0 without an error message, unlike the text "x" in
  // UnderStockMessages.
  EXPECT_TRUE(qortest::Domande().empty());
}

// The item has minimum 3, current quantity 5 and available quantity 2, so the two quantities give
// opposite answers and show which one was compared.
TEST_F(StampaAnagraficaTest, WithCommittedQuantitiesTheAvailableQuantityDecides) {
  auto a = Articoli({{"A", "Uno", "3", "5", "2"}});
  EXPECT_FALSE(SelezionaSottoscorta(a.get(), true));  // 5 is not below 3
  ParametriSys.GestImpegnatoOk = true;
  // The first call has removed A from the choice, and the filter only narrows, so A must be chosen
  // again before the second call.
  ImpostaValidoSel(a->PE, true);
  EXPECT_TRUE(SelezionaSottoscorta(a.get(), true));  // 2 is
  // Without the available-quantity field the current quantity stays the one read.
  auto b = Articoli({{"A", "Uno", "3", "5"}}, false);
  // GestImpegnatoOk is still true here. Lacking the other field, the comparison falls back to 5
  // against 3 and nothing is under stock.
  EXPECT_FALSE(SelezionaSottoscorta(b.get(), true));
}

TEST_F(StampaAnagraficaTest, UnderStockMessages) {
  auto a = Articoli({{"A", "Uno", "1", "5", ""}, {"B", "Due", "x", "5", ""}});
  EXPECT_TRUE(SelezionaSottoscorta(a.get(), false));  // no filter: nothing changes
  EXPECT_EQ(Scelti(a.get()), "A,B,");
  // B's minimum "x" is not a number, which gives the first message. A has 5 against 1, so nothing
  // remains chosen and the second message follows in the same call.
  EXPECT_FALSE(SelezionaSottoscorta(a.get(), true));
  EXPECT_EQ(qortest::Domande(), (std::vector<std::string>{
                                    "Errore: Dati numerici errati",
                                    "Gli articoli selezionati non sono in \"sottoscorta\"."}));

  // A client archive has neither of the stock fields. The filter must say so and return false
  // rather than compare something else.
  qortest::ArchivioProva c("Clienti", AClienti7, {{"Codice", 10, 1}, {"Nome", 20, 3}});
  c.Elemento({"C1", "Rossi"});
  ASSERT_TRUE(c.Scrivi());
  Archivio clienti(c.Carica());
  ImpostaValidoSel(clienti->PE, true);
  clienti->PElemtr = clienti->PE;
  EXPECT_FALSE(SelezionaSottoscorta(clienti.get(), true));
  EXPECT_EQ(qortest::Domande().back(), "Errore: Campi \"scorta minima\" e/o \"Quantità Attuale\" non definiti");
}

// A grid as the window fills it: row 0 titles, column 0 "N.".
class FileAnagraficaTest : public StampaAnagraficaTest {
 protected:
  // The first row decides the number of columns, so righe must not be empty and its title row must
  // be as wide as the widest row.
  void Griglia(const std::vector<std::vector<std::string>>& righe) {
    g.ColCount = static_cast<int>(righe[0].size());
    g.RowCount = static_cast<int>(righe.size());
    for (size_t r = 0; r < righe.size(); ++r) g.SetRowCells(static_cast<int>(r), righe[r]);
  }
  // Row 0 holds the titles, so the last data row is RowCount - 1. The widths matter only to the
  // fixed-width format, and tests of the delimited one pass zeros or nothing.
  std::string Testo(const RecStatoStAnag& s, const std::string& scelta, const std::vector<int>& larghezze,
                    int interlinea = 1) {
    return TestoAnagraficaFile(g, s, scelta, larghezze, interlinea, g.RowCount - 1);
  }
  TStringGrid g;
};

// Each value is followed by the delimiter, the last one of a row included. With kDelInvio the
// delimiter is itself the line end and the row adds no other: the empty name of row 2 shows up as
// one blank line. Line spacing 2 puts an empty line before each row, the first included.
TEST_F(FileAnagraficaTest, DelimitedAndFixedWidthLines) {
  Griglia({{"N.", "Codice", "Nome"}, {"1", "A;B", "Rossi \"Bar\""}, {"2", "C", ""}});
  struct Caso {
    const char* nome;
    int formato, qualificatore, delimitatore;
    bool nomi, unica;
    int interlinea;
    std::string atteso;
  } casi[] = {
      // The Part's rule: a delimiter inside a value is a blank; a qualifier inside it doubled.
      {"punto e virgola, virgolette", 0, 2, kDelPuntoVirgola, false, false, 1,
       "\"1\";\"A B\";\"Rossi \"\"Bar\"\"\";\r\n\"2\";\"C\";\"\";\r\n"},
      {"tab, nessun qualificatore, titoli", 0, 0, kDelTab, true, false, 1,
       "N.\tCodice\tNome\t\r\n1\tA;B\tRossi \"Bar\"\t\r\n2\tC\t\t\r\n"},
      {"invio: un campo per riga", 0, 0, kDelInvio, false, false, 1, "1\r\nA;B\r\nRossi \"Bar\"\r\n2\r\nC\r\n\r\n"},
      {"tutti su una riga", 0, 1, kDelVirgola, false, true, 1, "'1','A;B','Rossi \"Bar\"','2','C','',"},
      {"interlinea 2", 0, 0, kDelBarra, false, false, 2, "\r\n1|A;B|Rossi \"Bar\"|\r\n\r\n2|C||\r\n"},
      // Fixed width: qualifiers never, values padded or cut.
      {"larghezza fissa", 1, 2, kDelPuntoVirgola, false, false, 1, "1    ;A B;Ross;\r\n2    ;C  ;,   ;\r\n"},
  };
  for (const Caso& c : casi) {
    RecStatoStAnag s;
    s.Formato = c.formato;
    s.Qualificatore = c.qualificatore;
    s.Delimitatore = c.delimitatore;
    s.NomiCampoOk = c.nomi;
    s.UnicaRigaOk = c.unica;
    // Gives the fixed-width case a value to cut ("Rosss" to 4 characters is "Ross") and one to pad
    // ("," becomes a comma and three blanks). The grid is not filled again between cases, so a
    // case added after this one would see these cells.
    if (c.formato == 1) {
      g.Cells(2, 1) = "Rosss";
      g.Cells(2, 2) = ",";
    }
    EXPECT_EQ(Testo(s, "SSS", {5, 3, 4}, c.interlinea), c.atteso) << c.nome;
  }
}

// A list longer than the pieces it is written in, and a delimiter of several characters that
// takes in the qualifier itself: every value as the rules give it, the pieces joined seamlessly.
TEST_F(FileAnagraficaTest, ALongListAndADelimiterHoldingTheQualifier) {
  // The delimiter rule goes before the qualifier rule. With the delimiter "| the value a"b|c
  // becomes a b c: its quote is blanked as part of the delimiter, not doubled. Each character of
  // <;> is blanked separately, leaving three blanks, and an empty delimiter blanks nothing.
  struct Caso {
    const char* nome;
    int righe;
    std::string altro;  // the "Altro" delimiter
    std::string valore, atteso;
  } casi[] = {
      {"molte righe", 40000, ";", "Articolo \"A\";1", "\"Articolo \"\"A\"\" 1\""},
      {"delimitatore con il qualificatore", 3, "\"|", "a\"b|c", "\"a b c\""},
      {"delimitatore lungo", 3, "<;>", "a<;>b", "\"a   b\""},
      {"nessun delimitatore", 3, "", "a;\"b", "\"a;\"\"b\""},
  };
  for (const Caso& c : casi) {
    std::vector<std::vector<std::string>> righe = {{"N.", "Descrizione"}};
    std::string atteso;
    for (int r = 1; r <= c.righe; ++r) {
      righe.push_back({std::to_string(r), c.valore + std::to_string(r)});
      // The row number goes inside the closing quote, which substr drops and the next piece puts
      // back. In the first case row 7 becomes "7";"Articolo ""A"" 17"; and a line end. Distinct
      // rows reveal a piece that is lost, repeated or out of order.
      atteso += "\"" + std::to_string(r) + "\"" + c.altro + c.atteso.substr(0, c.atteso.size() - 1) +
                std::to_string(r) + "\"" + c.altro + "\r\n";
    }
    Griglia(righe);
    RecStatoStAnag s;
    s.Qualificatore = 2;
    s.Delimitatore = kDelAltro;
    s.AltroDelimitatore = c.altro;
    s.NomiCampoOk = false;
    const std::string testo = Testo(s, "SS", {0, 0});
    // Sizes are compared first and the texts only as a bool, because EXPECT_EQ on the strings
    // would print the whole list of 40000 rows on a mismatch.
    EXPECT_EQ(testo.size(), atteso.size()) << c.nome;
    EXPECT_TRUE(testo == atteso) << c.nome;
  }
}

// Values are treated eight characters at a time: a character to treat at either end of a word,
// a value ending inside a word, and more characters to treat than a word is tested for.
TEST_F(FileAnagraficaTest, EveryCharacterOfALongValueIsTreatedWhereverItFalls) {
  using namespace std::string_literals;
  // Lengths 7, 8 and 9 sit on both sides of a full word of eight. In the case with delimiter <;>|!
  // and a single quote as qualifier, six different characters need treatment: five become blanks,
  // the single quote is doubled and the double quote stays as it is.
  struct Caso {
    int qualificatore, delimitatore;
    // The accented bytes are a separate literal because a hex escape takes in every hex digit that
    // follows, and the A of ABCDEFGH is one. The s suffix on the last case keeps the zero byte and
    // what comes after it, which a plain C string would end at.
    std::string altro, valore, atteso;
  } casi[] = {
      {2, kDelPuntoVirgola, "", "ABCDEFG", "\"ABCDEFG\";"},
      {2, kDelPuntoVirgola, "", "ABCDEFGH", "\"ABCDEFGH\";"},
      {2, kDelPuntoVirgola, "", "ABCDEFGHI", "\"ABCDEFGHI\";"},
      {2, kDelPuntoVirgola, "", "ABCDEFG\"", "\"ABCDEFG\"\"\";"},
      {2, kDelPuntoVirgola, "", "\"BCDEFGHIJ", "\"\"\"BCDEFGHIJ\";"},
      {2, kDelPuntoVirgola, "", "ABCDEFGHIJ\"", "\"ABCDEFGHIJ\"\"\";"},
      {2, kDelPuntoVirgola, "", "ABCDEFGH;IJKLMNOP", "\"ABCDEFGH IJKLMNOP\";"},
      {2, kDelPuntoVirgola, "", "ABCDEFGHIJKLMNO;", "\"ABCDEFGHIJKLMNO \";"},
      {2, kDelPuntoVirgola, "", "A\"B\"C\"D\"E", "\"A\"\"B\"\"C\"\"D\"\"E\";"},
      {2, kDelPuntoVirgola, "", "\xe0\xe8\xe9" "ABCDEFGH\"", "\"\xe0\xe8\xe9" "ABCDEFGH\"\"\";"},
      {1, kDelAltro, "<;>|!", "AB<CD;EF>GH|IJ!KL'MN\"", "'AB CD EF GH IJ KL''MN\"'<;>|!"},
      {0, kDelNiente, "", "AB\0CDEFGHIJ"s, "AB\0CDEFGHIJ"s},
  };
  for (const Caso& c : casi) {
    // The choice "NS" leaves out the "N." column, so the expected text is just the treated value,
    // its delimiter and the line end.
    Griglia({{"N.", "Valore"}, {"1", c.valore}});
    RecStatoStAnag s;
    s.Qualificatore = c.qualificatore;
    s.Delimitatore = c.delimitatore;
    s.AltroDelimitatore = c.altro;
    s.NomiCampoOk = false;
    EXPECT_EQ(Testo(s, "NS", {0, 0}), c.atteso + "\r\n") << c.valore;
  }
}

TEST_F(FileAnagraficaTest, FixedWidthOfAFieldPadsToItsLengthThenTheDelimiter) {
  auto a = Articoli({{"A1", "Vite"}, {"B2", "Bullone lungo"}});
  RiempiGrigliaAnagrafica(g, a.get());
  // Five fields plus "N." make 6 columns, and two items plus the titles make 3 rows.
  ASSERT_EQ(g.ColCount, 6);
  ASSERT_EQ(g.RowCount, 3);
  EXPECT_EQ(g.Rows(0)[2], "Descrizione");
  EXPECT_EQ(g.Rows(2)[0], "2");
  EXPECT_EQ(g.Rows(2)[2], "Bullone lungo");
  RecStatoStAnag s;
  s.Formato = 1;
  s.NomiCampoOk = false;
  // Only column 2 is chosen, and the string may be shorter than the grid: columns beyond its end
  // count as not chosen.
  const std::string scelta = "NNS";
  const std::vector<int> campi = CampiColonneAnagrafica(a.get());
  // "Descrizione" is 20 characters long in the archive, so "Vite" gets 16 blanks before the tab.
  // The tab comes from the default delimiter, as s sets none.
  EXPECT_EQ(Testo(s, scelta, CalcolaLarghezzeCampi(g, a.get(), campi, scelta, false, false, 2)),
            "Vite                \t\r\nBullone lungo       \t\r\n");
  // Minimised: the longest text, at least 3; the title only with the full titles.
  EXPECT_EQ(CalcolaLarghezzeCampi(g, a.get(), campi, "SSS", true, false, 2), (std::vector<int>{3, 3, 13, 0, 0, 0}));
  // Counting the titles widens "Codice" from 3 to 6, but "Descrizione" stays at 13: its title has
  // 11 characters and "Bullone lungo" 13. Columns not chosen get width 0.
  EXPECT_EQ(CalcolaLarghezzeCampi(g, a.get(), campi, "SSS", true, true, 2), (std::vector<int>{3, 6, 13, 0, 0, 0}));
  EXPECT_EQ(CalcolaLarghezzeCampi(g, a.get(), campi, "SNS", false, false, 2), (std::vector<int>{5, 0, 20, 0, 0, 0}));
}

// The types are 0 text, 1 number and 2 date. As text "100" comes before "9", which is how the
// third case differs from the first.
TEST_F(FileAnagraficaTest, SortsNumbersAsNumbersTextAsTextKeepingTheRowNumbers) {
  struct Caso {
    int tipo;
    bool crescente;
    std::vector<std::string> attesi;
  } casi[] = {
      {1, true, {"9", "10", "10", "100"}},
      {1, false, {"100", "10", "10", "9"}},
      {0, true, {"10", "10", "100", "9"}},
  };
  for (const Caso& c : casi) {
    Griglia({{"N.", "Q", "Chi"}, {"1", "10", "a"}, {"2", "9", "b"}, {"3", "100", "c"}, {"4", "10", "d"}});
    OrdinaGrigliaAnagrafica(g, 1, 4, c.tipo, c.crescente);
    std::vector<std::string> v;
    for (int r = 1; r <= 4; ++r) v.push_back(g.Cells(1, r));
    EXPECT_EQ(v, c.attesi) << c.tipo << c.crescente;
    // Column 0 is the printed row number, not part of the record, so it must read 1 to 4 after the
    // sort instead of moving with its row.
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(g.Cells(0, r), std::to_string(r));
    // Equal values keep their order (a before d).
    std::string chi;
    for (int r = 1; r <= 4; ++r) chi += g.Cells(2, r);
    // This holds for the descending case too: the order there is c, a, d, b. Reversing an
    // ascending result would put d before a and fail.
    EXPECT_LT(chi.find('a'), chi.find('d'));
  }
  // Dates compare by day, month and year.
  Griglia({{"N.", "Data"}, {"1", "02/01/2024"}, {"2", "01/02/2023"}});
  OrdinaGrigliaAnagrafica(g, 1, 2, 2, true);
  EXPECT_EQ(g.Cells(1, 1), "01/02/2023");
  EXPECT_EQ(g.Cells(1, 2), "02/01/2024");
}

// A name without an extension gets ".txt"; "Elenco.csv" keeps its own, as the error message shows.
TEST_F(FileAnagraficaTest, TheFileIsWrittenAsideWithAnExtension) {
  const std::string nome = dir + "Elenco";
  ASSERT_TRUE(ScriviAnagraficaFile(nome, "a\r\n"));
  EXPECT_EQ(qortest::ReadFileBytes(nome + ".txt"), "a\r\n");
  EXPECT_EQ(qortest::Domande().back(), "Stampa su file terminata");
  // A folder that does not exist: an error that names the file, nothing written.
  EXPECT_FALSE(ScriviAnagraficaFile(dir + "manca/Elenco.csv", "b"));
  EXPECT_EQ(qortest::Domande().back(), "Errore: Impossibile scrivere il file " + dir + "manca/Elenco.csv");
}

// The new text must replace the old file in one step. Whatever interrupts the writing, a reader
// finds either the complete old file or the complete new one, never part of a list.
TEST_F(FileAnagraficaTest, AFullDiskOrAKillLeavesTheOldFile) {
  const std::string nome = dir + "Elenco.txt";
  qortest::WriteFileBytes(nome, "vecchio\r\n");
  // A list long enough to be written in several pieces.
  std::vector<std::vector<std::string>> righe = {{"N.", "Codice", "Descrizione"}};
  for (int i = 1; i <= 80000; ++i) righe.push_back({std::to_string(i), "C" + std::to_string(i), "Elemento di prova"});
  Griglia(righe);
  RecStatoStAnag s;
  const std::string nuovo = Testo(s, "SSS", {});
  // The text has to exceed the 1 MiB file limit set below, or the simulated full disk would never
  // be reached. At roughly 30 bytes a row, 80000 rows give well over 2 MiB.
  ASSERT_GT(nuovo.size(), 2u << 20);
  // Turns success into exit code 0 and a reported failure into 7, a value that can be told apart
  // from a normal exit.
  auto scrivi = [&] { return StampaAnagraficaFile(nome, g, s, "SSS", {}, 1, g.RowCount - 1) ? 0 : 7; };
  EXPECT_EQ(qortest::EsitoInFiglio([&] {
              // The limit is set inside the function handed to EsitoInFiglio, so that it binds the
              // child and not the test process, which writes the full file later.
              qortest::LimitaDimensioneFile(1 << 20);
              return scrivi();
            }),
            7);
  EXPECT_EQ(qortest::ReadFileBytes(nome), "vecchio\r\n");
  // Kills the writer at its first call, then at the second, and so on, until a run finishes
  // without being killed. Once a kill falls after the replacement the file already holds the new
  // text, so both contents are accepted from there on.
  for (int n = 1; n < 40; ++n) {
    const bool ucciso = qortest::UccidiAllaChiamata(scrivi, n);
    const std::string c = qortest::ReadFileBytes(nome);
    EXPECT_TRUE(c == "vecchio\r\n" || c == nuovo) << n << " " << c.size();
    if (!ucciso) break;
  }
  // A complete run after the interrupted ones must still succeed, so whatever they left behind may
  // not get in its way.
  ASSERT_EQ(scrivi(), 0);
  EXPECT_EQ(qortest::ReadFileBytes(nome), nuovo);
}

// Replaces the StampaGriglia hook with a recorder, so the window tests can see what would be
// printed without a printer or a preview. The members keep the data of the latest call, while
// stampe counts the calls.
class FinestraStAnagTest : public StampaAnagraficaTest {
 protected:
  void SetUp() override {
    StampaAnagraficaTest::SetUp();
    RegistraServiziStAnag();
    StampaGriglia = [this](TStringGrid& g, const ParametriStampaGriglia& p, std::string& colonne) {
      ++stampe;
      titolo = p.Titolo;
      parametri = p.NomeParametri;
      sceltaRicevuta = colonne;
      righe = p.UltimaRiga;
      testo = p.ColonneTesto;
      // Row 1 is copied during the call, because the grid belongs to the window and is gone when
      // the test looks at the result.
      prima = g.Rows(1);
    };
  }
  int stampe = 0, righe = 0;
  std::string titolo, parametri, sceltaRicevuta;
  std::set<int> testo;
  std::vector<std::string> prima;
};

// The stored choice is fitted to the grid's 6 columns: "SNS" is filled up with N, an empty string
// means all columns, and ten N are cut to six. With nothing chosen the print button is disabled,
// so only the first two cases print.
TEST_F(FinestraStAnagTest, TheChoiceOfColumnsTicksTheFieldsAndReachesTheTablePrint) {
  auto a = Articoli({{"A1", "Vite", "3", "1", ""}, {"B2", "Bullone", "3", "10", ""}});
  a->PE->ValidoSel = false;  // only B2 chosen
  // A1 is no longer chosen, so PElemtr has to be moved to B2, the first element that is.
  a->PElemtr = a->PE->Psucc;
  struct Caso {
    std::string scelta, spunte;
  } casi[] = {{"SNS", "SNSNNN"}, {"", "SSSSSS"}, {"NNNNNNNNNN", "NNNNNN"}};
  for (const Caso& c : casi) {
    UltColonne.ColonneStAnag = c.scelta;
    qortest::Script<TFormStAnag>([&](TFormStAnag& f) {
      EXPECT_EQ(f.Caption, "N. elementi 1");
      EXPECT_EQ(f.SceltaColonne(), c.spunte);
      EXPECT_EQ(f.Button_Stampa.Enabled, c.spunte.find('S') != std::string::npos);
      if (c.scelta == "SNS") EXPECT_EQ(f.Label_Totale.Caption, "Stampare 2 campi (Tot. 12 caratteri)");
      f.CheckBox_Tabellare.Checked = true;
      if (f.Button_Stampa.Enabled) f.Button_Stampa.Click();
      f.Button_Fine.Click();
    });
    ApriStampaAnagrafica(a.get(), kStAnagSottoscorta);
  }
  EXPECT_EQ(stampe, 2);
  EXPECT_EQ(titolo, FormattaDataStampa() + "Anagrafica " + LeggiNomeArchivio(a.get()));
  EXPECT_EQ(parametri, "DsStAnag");
  EXPECT_EQ(righe, 1);
  EXPECT_EQ(prima[1], "B2");
  EXPECT_EQ(testo, (std::set<int>{1, 2}));  // the text fields; "N." and numbers are not
  // This is what the second case passed: the third never reached the print, so the recorder still
  // holds the earlier choice.
  EXPECT_EQ(sceltaRicevuta, "SSSSSS");
  EXPECT_EQ(UltColonne.ColonneStAnag, "NNNNNN");  // kept for the items' lists
  EXPECT_EQ(UltColonne.ColonneStAnag2, "");
}

// Follows the whole path of the command: the search chooses both items, the under-stock kind drops
// B2 (10 against 3) and keeps A1 (1 against 3), and the window opens on that one element.
TEST_F(FinestraStAnagTest, TheMainWindowsPrintSearchesThenOpensTheList) {
  auto a = Articoli({{"A1", "Vite", "3", "1", ""}, {"B2", "Bullone", "3", "10", ""}});
  std::string chiesto;
  // Stands in for the search window. It chooses everything and returns true, as a confirmed search
  // does.
  ApriRicerca = [&](RecArchivio* ar, const std::string& t, bool, bool, bool, bool, bool, bool) {
    chiesto = t;
    ImpostaValidoSel(ar->PE, true);
    ar->PElemtr = ar->PE;
    return true;
  };
  int aperte = 0;
  qortest::Script<TFormStAnag>([&](TFormStAnag& f) {
    ++aperte;
    EXPECT_EQ(f.Caption, "N. elementi 1");
    EXPECT_EQ(f.StringGrid1.Cells(1, 1), "A1");
  });
  StampaAnagrafica(a.get(), kStAnagSottoscorta);
  EXPECT_EQ(chiesto, LeggiNomeElemento(a.get()) + " da stampare");
  EXPECT_EQ(aperte, 1);
  // No bill of materials among the chosen items: the message, no window.
  StampaDistinteArticoli(a.get());
  EXPECT_EQ(qortest::Domande().back(), "Non vi sono Distinte Basi per gli articoli selezionati");
}

// The first click on a column sorts ascending, and a second click on the same column turns the
// direction round. That direction belongs to the window, not to the column, so moving to
// "Descrizione" after a descending sort starts descending.
TEST_F(FinestraStAnagTest, SortFromTheWindow) {
  auto a = Articoli({{"B", "Bullone", "3", "10"}, {"A", "Vite", "3", "9"}, {"C", "Chiodo", "3", "100"}});
  TFormStAnag f;
  f.Prepara(a.get(), kStAnagElenco);
  f.StringGrid1.Col = 4;  // "Quantità Attuale", a number
  EXPECT_EQ(f.Button_Ordina.Caption, "Ordina x Quant.");
  EXPECT_EQ(f.Button_Ordina.Hint, "Ordina rispetto alla colonna \"Quantità Attuale\"");
  auto colonna = [&f](int c) {
    std::string v;
    for (int r = 1; r <= 3; ++r) v += std::string(f.StringGrid1.Cells(c, r)) + ",";
    return v;
  };
  f.Button_Ordina.Click();
  EXPECT_EQ(colonna(4), "9,10,100,");
  // Whole rows move together: A has 9, B has 10 and C has 100, so the codes follow their
  // quantities.
  EXPECT_EQ(colonna(1), "A,B,C,");
  EXPECT_EQ(colonna(0), "1,2,3,");  // the row numbers stay
  f.Button_Ordina.Click();            // the same column again: descending
  EXPECT_EQ(colonna(4), "100,10,9,");
  f.StringGrid1.Col = 2;  // text
  f.Button_Ordina.Click();
  EXPECT_EQ(colonna(2), "Vite,Chiodo,Bullone,");  // another column keeps the direction
}

// The proposed file name is the archive's, the field for a free delimiter shows only with
// kDelAltro, and an empty file name hides the button that writes the file.
TEST_F(FinestraStAnagTest, FileOutputFromTheWindow) {
  auto a = Articoli({{"A1", "Vite"}, {"B2", "Bullone"}});
  qortest::Script<TFormStAnag>([&](TFormStAnag& f) {
    f.PageControl1.ActivePage = &f.TabSheet_File;
    EXPECT_EQ(f.Edit_NomeFile.Text, "Articoli");
    EXPECT_FALSE(f.Edit_Altro.Visible);
    f.RadioGroup_Delimitatore.ItemIndex = kDelAltro;
    EXPECT_TRUE(f.Edit_Altro.Visible);
    f.Edit_Altro.Text = "~";
    f.RadioGroup_Qualificatore.ItemIndex = 2;
    f.Edit_NomeFile.Text = dir + "lista";
    // N for the "N." column keeps the row numbers out of the file; the two S are "Codice" and
    // "Descrizione".
    f.ImpostaScelta("NSS");
    f.Button_StampaFile.Click();
    f.Edit_NomeFile.Text = "";
    EXPECT_FALSE(f.Button_StampaFile.Visible);
    f.Button_Fine.Click();
  });
  ApriStampaAnagrafica(a.get(), kStAnagElenco);
  EXPECT_EQ(qortest::ReadFileBytes(dir + "lista.txt"),
            "\"Codice\"~\"Descrizione\"~\r\n\"A1\"~\"Vite\"~\r\n\"B2\"~\"Bullone\"~\r\n");
  // The settings stay for the run.
  EXPECT_EQ(StatoStAnag.Delimitatore, kDelAltro);
  EXPECT_EQ(StatoStAnag.AltroDelimitatore, "~");
}

// Columns moved before printing: each column keeps the width and the kind of the field it shows.
TEST_F(FinestraStAnagTest, MovedColumnsKeepTheirFieldsWidthAndKind) {
  qortest::ArchivioProva prova("Articoli", AArticoli78,
                               {{"Codice", 10, 1, false, 14, true},
                                {"Descrizione", 30, 3, false, 14, true},
                                {"Quantità Attuale", 9, 22, true, 14, true}});
  prova.Elemento({"VITE6", "Vite autofilettante inox lunga", "10"});
  prova.Elemento({"DADO8", "Dado", "9"});
  prova.Elemento({"RONDELLA12", "Rondella", "100"});
  ASSERT_TRUE(prova.Scrivi());
  Archivio a(prova.Carica());
  ImpostaValidoSel(a->PE, true);
  a->PElemtr = a->PE;
  // StatoStAnag keeps its values from one window to the next. Without this reset an earlier test's
  // sort could make the single click below sort descending.
  StatoStAnag.ColonnaOrdinata = 0;
  StatoStAnag.Crescente = true;
  qortest::Script<TFormStAnag>([&](TFormStAnag& f) {
    // "Descrizione" before "Codice", "Quantità Attuale" first of all.
    ASSERT_TRUE(f.StringGrid1.MoveColumn(2, 1));
    // The first move gives N., Descrizione, Codice, Quantità Attuale; this one then takes the last
    // column to position 1.
    ASSERT_TRUE(f.StringGrid1.MoveColumn(3, 1));
    EXPECT_EQ(f.StringGrid1.Rows(0), (std::vector<std::string>{"N.", "Quantità Attuale", "Descrizione", "Codice"}));
    // The quantities sort as numbers.
    f.StringGrid1.Col = 1;
    // The kind has to follow the moved column. Sorted as the text field that was at position 1,
    // the quantities would come out 10, 100, 9.
    f.Button_Ordina.Click();
    EXPECT_EQ(f.StringGrid1.Rows(1), (std::vector<std::string>{"1", "9", "Dado", "DADO8"}));
    EXPECT_EQ(f.StringGrid1.Rows(3),
              (std::vector<std::string>{"3", "100", "Rondella", "RONDELLA12"}));
    f.PageControl1.ActivePage = &f.TabSheet_File;
    f.RadioGroup_Formato.ItemIndex = 1;
    f.RadioGroup_Delimitatore.ItemIndex = kDelTab;
    f.CheckBox_NomiCampo.Checked = false;
    f.CheckBox_Minimizza.Checked = false;
    f.Edit_NomeFile.Text = dir + "spostate";
    // The choice goes by the positions now on screen, so these three S are quantity, description
    // and code, in that order.
    f.ImpostaScelta("NSSS");
    f.Button_StampaFile.Click();
    f.Button_Fine.Click();
  });
  ApriStampaAnagrafica(a.get(), kStAnagElenco);
  // Widths by hand: quantity 9, description 30, code 10, each followed by the tab.
  EXPECT_EQ(qortest::ReadFileBytes(dir + "spostate.txt"),
            "9        \tDado                          \tDADO8     \t\r\n"
            "10       \tVite autofilettante inox lunga\tVITE6     \t\r\n"
            "100      \tRondella                      \tRONDELLA12\t\r\n");
}

}  // namespace qoStAnag_test

namespace qoStAnag_test {

// As a new user: "Anagrafica" > "Clienti" > "Stampa", two clients chosen, the table print, "PDF ->".
class NuovoUtenteTest : public qortest::ArchiviDistribuitiTest {};

// Runs the real table print rather than the recorder: choice, window, preview and PDF. "Verdi Spa"
// is the control, since it is in the archive but not chosen and must not appear in the text.
TEST_F(NuovoUtenteTest, TwoClientsPrintedAsATableToPdf) {
  ASSERT_TRUE(CaricaArchiviTipo(AClienti7));
  RecArchivio* a = ArchClienti;
  qortest::AggiungiElementoProva(a, {{1, "Rossi Mario"}, {4, "Via Roma 1"}});
  qortest::AggiungiElementoProva(a, {{1, "Bianchi Srl"}, {4, "Corso Italia 22"}});
  qortest::AggiungiElementoProva(a, {{1, "Verdi Spa"}});
  RegistraServiziStAnag();
  RegistraStampaGriglia();
  // The search: the first two chosen.
  ApriRicerca = [](RecArchivio* ar, const std::string&, bool, bool, bool, bool, bool, bool) {
    // Clears the choice first, so that only the two elements flagged next are printed, whatever
    // was chosen before.
    ImpostaValidoSel(ar->PE, false);
    ar->PE->ValidoSel = ar->PE->Psucc->ValidoSel = true;
    ar->PElemtr = ar->PE;
    return true;
  };
  const std::string pdf = dati + "clienti.pdf";
  // The scripts are registered before StampaAnagrafica, which opens the windows and returns only
  // when they are closed.
  ModalDriver::ScriptDialog("TSaveDialog", [&](TCommonDialog& d) {
    static_cast<TSaveDialog&>(d).FileName = pdf;
    return true;
  });
  qortest::Script<TFormStAnag>([](TFormStAnag& f) {
    EXPECT_EQ(f.Caption, "N. elementi 2");
    f.CheckBox_Tabellare.Checked = true;
    f.Button_Stampa.Click();
    f.Button_Fine.Click();
  });
  // Two scripts for the same form, so their order counts: the first presses the PDF button and the
  // second closes the preview.
  qortest::Script<TFormAntStGrf>([](TFormAntStGrf& f) { f.Button_Pdf.Click(); });
  qortest::Script<TFormAntStGrf>([](TFormAntStGrf& f) { f.Button_Chiudi.Click(); });
  StampaAnagrafica(a, kStAnagElenco);
  ASSERT_TRUE(FileExists(pdf)) << qortest::JoinLines(qortest::Domande());
  const std::string testo = qortest::UscitaComando("pdftotext '" + pdf + "' -");
  EXPECT_NE(testo.find("Rossi Mario"), std::string::npos) << testo;
  EXPECT_NE(testo.find("Bianchi Srl"), std::string::npos) << testo;
  // pdftotext gives back the text in the PDF, so a missing name means that it was not printed.
  EXPECT_EQ(testo.find("Verdi Spa"), std::string::npos) << testo;
  EXPECT_NE(testo.find("Anagrafica"), std::string::npos) << testo;
}

}  // namespace qoStAnag_test
