/*
 * Prints string grids as tables and checks the result from outside: words and boxes read back from
 * PDFs, pixels of page pictures, lines of settings files, jobs handed to the printer. Column
 * widths and single passes are tested directly on a TabellaStGrf; the other print tests go through
 * StampaGriglia, which writes a PDF at once or opens the table window. That window is modal, so
 * what a test does in it is queued as a script before the call, and the dialogs it opens are
 * answered likewise. ParametriStGrf and its settings file are shared state, often saved before a
 * print so that it starts from known values.
 */
#include "printing/qoAStGrf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "common/qoAntSt.h"
#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "common/qolibNum.h"
#include "common/qoServStampa.h"
#include "common/qoScNfilForm.h"
#include "common/qoTabell.h"
#include "common/qoTabellForm.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/Printers.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grids.h"
#include "printing/qoAStGrfForm.h"
#include "printing/qoAntpSt.h"
#include "printing/qoAntpStForm.h"
#include "support/CodaCups.h"
#include "support/Finestre.h"
#include "support/LetturaCsv.h"
#include "archive/qoParUltStampe.h"
#include "statistics/qoExpTot.h"
#include "statistics/qoExpTotForm.h"
#include "support/TestEnv.h"

namespace astgrf_test {

// Runs a shell command and collects its standard output. The exit status is not looked at, and a
// shell that cannot start gives an empty string, so a failed tool shows up as text without the
// words sought.
std::string Esegui(const std::string& comando) {
  std::string out;
  if (FILE* p = popen(comando.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// Words of a PDF with their box in millimetres.
struct Parola {
  std::string Testo;
  // Measured from the top left corner of the page, y growing downwards, so a smaller y0 is higher
  // on the paper.
  double x0, y0, x1, y1;
  int Pagina;
};
// Reads pdftotext's HTML with one pattern that matches either a page tag or a word. A page tag
// comes before its words, so counting tags as they pass numbers the pages from 1. The text is kept
// as the HTML has it, entities not decoded.
std::vector<Parola> Parole(const std::string& pdf) {
  const std::string html = Esegui("pdftotext -bbox '" + pdf + "' -");
  std::vector<Parola> v;
  // A PDF point is 1/72 inch: the 595.276 points of an A4 width come to 210 mm.
  const double mm = 25.4 / 72;
  int pagina = 0;
  std::regex re(R"re(<page |<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  for (std::sregex_iterator it(html.begin(), html.end(), re), end; it != end; ++it) {
    // A page match leaves the number groups empty, and std::stod would throw on them, so it must
    // be dealt with before the word is built.
    if ((*it)[0].str().rfind("<page", 0) == 0) {
      ++pagina;
      continue;
    }
    v.push_back({(*it)[5], std::stod((*it)[1]) * mm, std::stod((*it)[2]) * mm, std::stod((*it)[3]) * mm,
                 std::stod((*it)[4]) * mm, pagina});
  }
  return v;
}
// First word that equals the text exactly, or null. A cell holding several words is split by
// pdftotext and cannot be found whole. The pointer goes into v, so v has to outlive it.
const Parola* Trova(const std::vector<Parola>& v, const std::string& testo) {
  for (const Parola& p : v)
    if (p.Testo == testo) return &p;
  return nullptr;
}

// A table of columns given as [column][row], row 0 the titles.
TabellaStGrf Tabella(std::vector<std::vector<std::string>> celle, std::vector<bool> testo = {}) {
  TabellaStGrf t;
  // The title does not count as a row: {"A", "uno", "due"} gives 2. The first column decides, so
  // the others must be as long.
  t.Righe = celle.empty() ? 0 : static_cast<int>(celle[0].size()) - 1;
  // With no list given, all the columns are text. This has to come before celle is moved away,
  // since its size is needed here.
  if (testo.empty()) testo.assign(celle.size(), true);
  t.Celle = std::move(celle);
  t.Testo = std::move(testo);
  t.Titolo = "Prova";
  return t;
}

// Fixture with an exchange folder, a print folder and one test printer named "Ufficio". Printing
// is headless, so jobs can be counted without a real printer unless a test turns that off.
class Tavola : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    // First, because dir, which the lines below build their paths on, comes from the base fixture.
    ArchiviTest::SetUp();
    Screen->Width = 1024;
    Screen->Height = 768;
    Cartelle.CartellaScambio = dir + "Scambio";
    ForceDirectories(dir + "Scambio");
    cartellaStampe = qortest::NewTempDir("stampe");
    ResetPrinter();
    SetPrintHeadless(true);
    SetPrintFolder(cartellaStampe);
    SetPrintersForTest({"Ufficio"}, 0);
    RegistraStampaGriglia();
  }
  void TearDown() override {
    ResetPrinter();
    // A test may have turned headless printing off to run a print command; it is turned on again
    // so that later tests start without one.
    SetPrintHeadless(true);
    ArchiviTest::TearDown();
  }

  // A caller's grid: row 0 the titles, then the rows.
  static void Riempi(TStringGrid& g, const std::vector<std::vector<std::string>>& righe) {
    // The first row sets the column count, so at least the title row must be given. The sizes are
    // set before the cells are written.
    g.RowCount = static_cast<int>(righe.size());
    g.ColCount = static_cast<int>(righe[0].size());
    for (size_t r = 0; r < righe.size(); ++r) g.SetRowCells(static_cast<int>(r), righe[r]);
  }

  // Straight to a PDF in the exchange folder, as the callers' "direct PDF" asks.
  std::string PdfDiretto(TStringGrid& g, ParametriStampaGriglia p, std::string& colonne) {
    // p is a copy, so the caller's parameters stay as they were, while colonne is a reference
    // through which the column choice comes back. The path returned is where the file is expected;
    // nothing here checks that it exists.
    p.InPdf = true;
    if (p.NomePdf.empty()) p.NomePdf = "tabella";
    StampaGriglia(g, p, colonne);
    return dir + "Scambio/" + p.NomePdf + ".pdf";
  }

  std::string cartellaStampe;
};

// ------------------------------------------------------------------------------------ columns

TEST_F(Tavola, ColumnsThatFitShareTheWidthByTheirWidestText) {
  // 1 pixel a character at 1 pixel a millimetre: widths read straight in millimetres.
  auto larghezza = [](const std::string& s) { return static_cast<int>(s.size()); };
  const TabellaStGrf t = Tabella({{"A", "xxxxxxx", "x"}, {"B", "xxxxxxxxxxxxxxxxx", "xx"}});
  // Widest: 7 + 3 = 10 and 17 + 3 = 20; room 100 - 1.3.
  const std::vector<double> x = CalcolaColonneGriglia(t, 100, 1, larghezza);
  ASSERT_EQ(x.size(), 3u);
  // The 1.3 mm taken off the room lie 1.0 before the first column and 0.3 after the last: 1.0 +
  // 98.7 = 99.7.
  EXPECT_DOUBLE_EQ(x[0], 1.0);
  EXPECT_NEAR(x[1] - x[0], 98.7 / 3, 1e-9);
  EXPECT_DOUBLE_EQ(x[2], 99.7);
  // Blank and tiny cells count 6.
  const std::vector<double> y = CalcolaColonneGriglia(Tabella({{"A", "", ""}, {"B", "xxxxxxxxx", ""}}), 100, 1,
                                                      larghezza);
  // The blank column weighs 6 in all, without a further 3 on top, and the other 9 + 3 = 12, hence
  // 6 parts out of 18.
  EXPECT_NEAR(y[1] - y[0], 98.7 * 6 / 18, 1e-9);
  // A title wider than every cell of its column, measured in the titles' font (here two pixels a
  // character): 8 x 2 + 3 = 19 against "---" 3 + 3; the other column 17 + 3 = 20 over its title's 11.
  auto titolo = [](const std::string& s) { return 2 * static_cast<int>(s.size()); };
  const std::vector<double> z =
      CalcolaColonneGriglia(Tabella({{"Nome", "xxxxxxxxxxxxxxxxx"}, {"Contrib.", "---"}}), 100, 1, larghezza, titolo);
  EXPECT_NEAR(z[2] - z[1], 98.7 * 19 / 39, 1e-9);
  // Titles too wide for the page together (2 x 60 + 3 each): the data keep their room, 10 and 20.
  const std::vector<double> w = CalcolaColonneGriglia(
      Tabella({{std::string(60, 'a'), "xxxxxxx"}, {std::string(60, 'b'), "xxxxxxxxxxxxxxxxx"}}), 100, 1, larghezza, titolo);
  // Counted with their titles the two columns would weigh the same and split the page in half; by
  // their data alone they stand at 10 to 20, so the first gets a third.
  EXPECT_NEAR(w[1] - w[0], 98.7 / 3, 1e-9);
}

TEST_F(Tavola, WithAverageColumnsTooManyColumnsKeepTheNumbersAtTheirWidest) {
  auto larghezza = [](const std::string& s) { return static_cast<int>(s.size()); };
  const std::string lungo(70, 'x');
  const TabellaStGrf t = Tabella({{"Descrizione", lungo, "corto", "corto"},
                                  {"Importo", "1.234,50", "12,00", "7"},
                                  {"Note", lungo, lungo, "x"}});
  // Too wide for 100 mm: without averages each column goes by its widest (73, 11, 73).
  std::vector<double> x = CalcolaColonneGriglia(t, 100, 1, larghezza);
  EXPECT_NEAR(x[2] - x[1], 11 * 98.7 / (73 + 11 + 73), 1e-9);
  ParametriStGrf.MediaColonne = true;
  x = CalcolaColonneGriglia(t, 100, 1, larghezza);
  EXPECT_NEAR(x[2] - x[1], 11.0, 1e-9);  // the numbers' widest text, 8 + 3
  // The texts share the rest by widest plus average: (73 + 89 / 3) and (73 + 152 / 3).
  const double resto = 98.7 - 12;
  // The averages are whole numbers: 89 / 3 = 29 and 152 / 3 = 50, the single "x" counting 6. The
  // weights are thus 73 + 29 = 102 and 73 + 50 = 123, out of 225. The room shared is 98.7 less the
  // number column's 11 and one millimetre more.
  EXPECT_NEAR(x[1] - x[0], 102 * resto / 225, 1e-9);
  // The last edge stays at 1.0 + 98.7 whatever the shares add up to, so the last column takes up
  // the odd millimetre.
  EXPECT_DOUBLE_EQ(x[3], 99.7);
  // Character widths count up to "Max car. colonna" (75 when not set).
  ParametriStGrf.MediaColonne = false;
  const std::string lunghissimo(100, 'x');
  // The first text has 100 characters but counts 75, the same as the second, so the two columns
  // come out equal.
  x = CalcolaColonneGriglia(Tabella({{"A", lunghissimo}, {"B", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"}}),
                              100, 1, larghezza);
  EXPECT_NEAR(x[1] - x[0], 98.7 / 2, 1e-9);
}

// ------------------------------------------------------------------------------ settings file

TEST_F(Tavola, TheParameterFileHas33LinesAndReadsBack) {
  const std::string file = PercorsoParametriGriglia("");
  // An empty name stands for the default settings file in the archive folder.
  EXPECT_EQ(file, dir + "Default.Dst");
  ASSERT_TRUE(SalvaParametriGriglia(file));
  const std::vector<std::string> righe = qortest::ReadLines(file);
  ASSERT_EQ(righe.size(), 33u);
  EXPECT_EQ(righe[0], "Vesione291203");
  // The four margins in millimetres, the bottom one last with 9, then the number of copies.
  EXPECT_EQ(std::vector<std::string>(righe.begin() + 1, righe.begin() + 6),
            (std::vector<std::string>{"7", "7", "7", "9", "1"}));
  // The colour is written as a decimal number, 32768, and the spacing on the next line with a
  // decimal comma.
  EXPECT_EQ(righe[6], std::to_string(0x008000));
  EXPECT_EQ(righe[7], "1,5");
  EXPECT_EQ(righe[8], "2");

  // The values set here differ from the defaults, so a field lost on the way out or back makes the
  // comparison below fail.
  RecParametriStGrf atteso;
  atteso.MargineSx = 12;
  atteso.Interlinea = 2.25;
  atteso.CarattereTitolo = {"Courier New", 3, 14, 255};
  atteso.TitoloOgniPagina = atteso.MediaColonne = atteso.TroncaDati = true;
  atteso.Zoom = 7;
  atteso.MaxCaratteri = 40;
  ParametriStGrf = atteso;
  ASSERT_TRUE(SalvaParametriGriglia(file));
  // Back to the defaults first: otherwise the values would still be in memory and a load that read
  // nothing would pass.
  ParametriStGrf = RecParametriStGrf{};
  CaricaParametriGriglia(file);
  EXPECT_EQ(ParametriStGrf, atteso);
  EXPECT_TRUE(ModalDriver::Shown().empty());
}

TEST_F(Tavola, ABadParameterFileIsReportedAndKeepsWhatItCannotRead) {
  const std::string file = dir + "Lista.Dst";
  std::vector<std::string> righe = {"qualsiasi", "5", "x5", "6", "8", "2", "0", "1,75", "3", "0", "1",
                                    "  ", "1", "11", "0"};
  // Two lines shorter than a file the program saves, with "0" in the places not given above.
  righe.resize(31, "0");
  righe[30] = "99";  // zoom, kept within 0..10
  qortest::WriteFileBytes(file, qortest::JoinLines(righe));
  CaricaParametriGriglia(file);
  const RecParametriStGrf& p = ParametriStGrf;
  // The first line is not the version mark that saving writes, yet the values after it are read.
  EXPECT_EQ(p.MargineSx, 5);
  // A line that cannot be read leaves its own field at the value it had and does not stop the
  // reading: the copies, three lines further on, are still taken.
  EXPECT_EQ(p.MargineDx, 7);  // "x5" is no number
  EXPECT_EQ(p.Copie, 2);
  EXPECT_DOUBLE_EQ(p.Interlinea, 1.75);
  EXPECT_EQ(p.Orientamento, 1);
  // The font name in the file is blanks, and the name in force stays.
  EXPECT_EQ(p.CarattereGriglia.Nome, "Arial");
  EXPECT_EQ(p.CarattereGriglia.Dimensione, 11);
  EXPECT_EQ(p.Zoom, 10);
  // One message for the whole load, and it names the file rather than the line at fault.
  EXPECT_EQ(qortest::Domande(), std::vector<std::string>{"Errore: Dati numerici errati in: " + file});
  // A file that is not there changes nothing and says nothing.
  CaricaParametriGriglia(dir + "Manca.Dst");
  EXPECT_EQ(qortest::Domande().size(), 1u);
}

// --------------------------------------------------------------------------------------- PDF

TEST_F(Tavola, ADirectPdfGoesToTheExchangeFolderWithoutWindowOrSettingsFile) {
  TStringGrid g;
  Riempi(g, {{"Codice", "Descrizione", "Prezzo"},
             {"A1", "Vite", "1,50"},
             {"A2", "Bullone", "2,00"},
             {"", "", ""}});
  std::string colonne;
  ParametriStampaGriglia p;
  p.NomeParametri = "Listino";
  p.Titolo = "Listino";
  p.NomePdf = "";
  p.InPdf = true;
  StampaGriglia(g, p, colonne);
  // On the direct path an empty choice comes back as nine S for this grid of three columns;
  // through the window it comes back with one letter a column.
  EXPECT_EQ(colonne, "SSSSSSSSS");
  EXPECT_FALSE(FileExists(dir + "Listino.Dst"));
  EXPECT_TRUE(ModalDriver::Shown().empty());
  std::vector<std::string> pdf;
  // With no name given the program makes one up, so the folder is listed: exactly one file, from
  // "Pdf-" to ".pdf".
  for (const auto& e : std::filesystem::directory_iterator(dir + "Scambio")) pdf.push_back(e.path().filename());
  ASSERT_EQ(pdf.size(), 1u);
  EXPECT_EQ(pdf[0].rfind("Pdf-", 0), 0u) << pdf[0];
  EXPECT_EQ(pdf[0].substr(pdf[0].size() - 4), ".pdf");
  const std::string file = dir + "Scambio/" + pdf[0];
  // A4 upright, in points.
  EXPECT_NE(Esegui("pdfinfo '" + file + "'").find("595.276 x 841.89"), std::string::npos);
  const std::vector<Parola> v = Parole(file);
  // Rows 0 means up to the last row with data; the titles come first.
  for (const char* s : {"Codice", "Descrizione", "Vite", "Bullone", "1,50", "2,00"})
    EXPECT_NE(Trova(v, s), nullptr) << s;
  ASSERT_NE(Trova(v, "Vite"), nullptr);
  ASSERT_NE(Trova(v, "Bullone"), nullptr);
  EXPECT_LT(Trova(v, "Vite")->y0, Trova(v, "Bullone")->y0);
  // Text columns are not given: every column is right-aligned, the price ends near the margin.
  EXPECT_GT(Trova(v, "2,00")->x1, 180);
}

TEST_F(Tavola, LandscapeAndATextTooWideForItsCellLosesItsEnd) {
  TStringGrid g;
  const std::string lungo = "Inizio" + std::string(200, 'W');
  Riempi(g, {{"Codice", "Descrizione"}, {"A1", lungo}, {"A2", "corto"}});
  ParametriStGrf.TroncaDati = true;
  // Saved under the name that p.NomeParametri gives below, so that the settings loaded for this
  // print include the tick for cutting.
  SalvaParametriGriglia(PercorsoParametriGriglia("Larga"));
  std::string colonne = "SS";
  ParametriStampaGriglia p;
  p.NomeParametri = "Larga";
  p.Orientamento = 1;
  p.ColonneTesto = {0, 1};
  const std::string file = PdfDiretto(g, p, colonne);
  EXPECT_EQ(colonne, "SS");
  // Orientation 1 turns the sheet: the same two measures as the upright A4, swapped.
  EXPECT_NE(Esegui("pdfinfo '" + file + "'").find("841.89 x 595.276"), std::string::npos);
  const std::vector<Parola> v = Parole(file);
  const Parola* w = nullptr;
  // Looked up by its beginning, since the end of the word is what gets cut.
  for (const Parola& x : v)
    if (x.Testo.rfind("Inizio", 0) == 0) w = &x;
  ASSERT_NE(w, nullptr);
  EXPECT_LT(w->Testo.size(), lungo.size());
  // Nothing past the right edge of the table (297 - 7 - 7 - 1 from the left margin).
  for (const Parola& x : v) EXPECT_LE(x.x1, 7 + 282 + 0.5) << x.Testo;
}

TEST_F(Tavola, AWideCellShrinksToHalfItsSizeUnlessCutIsTicked) {
  TStringGrid g;
  const std::string larga = "Larga" + std::string(55, 'x');
  Riempi(g, {{"Uno", "Due"}, {"Stretta", larga}, {"aaa", "x"}});
  struct Caso {
    bool tronca;
    bool intera;
  };
  for (const Caso& c : {Caso{false, true}, Caso{true, false}}) {
    // Each case starts from the defaults, so nothing of the case before it reaches the second
    // file.
    ParametriStGrf = RecParametriStGrf{};
    ParametriStGrf.TroncaDati = c.tronca;
    ParametriStGrf.CarattereGriglia.Dimensione = 20;
    ParametriStGrf.MaxCaratteri = 3;  // widths from three characters: the long cell does not fit
    SalvaParametriGriglia(PercorsoParametriGriglia("Stretta"));
    std::string colonne;
    ParametriStampaGriglia p;
    p.NomeParametri = "Stretta";
    p.NomePdf = c.tronca ? "tronca" : "intera";
    p.ColonneTesto = {0, 1};
    const std::vector<Parola> v = Parole(PdfDiretto(g, p, colonne));
    const Parola* normale = Trova(v, "Stretta");
    const Parola* lunga = nullptr;
    for (const Parola& x : v)
      if (x.Testo.rfind("Larga", 0) == 0) lunga = &x;
    ASSERT_NE(normale, nullptr);
    ASSERT_NE(lunga, nullptr);
    // The height of a word's box follows its font size, so the two heights compare the shrunk cell
    // with one left at 20 points.
    const double hn = normale->y1 - normale->y0, hl = lunga->y1 - lunga->y0;
    if (c.intera) {
      EXPECT_LT(hl, hn * 0.9);         // smaller
      // Half of 20 points is 10, the smallest the cell may get; the 0.1 mm allows for rounding in
      // the boxes.
      EXPECT_GT(hl, hn * 0.5 - 0.1);   // but not below half
    } else {
      EXPECT_NEAR(hl, hn, 0.2);
      EXPECT_LT(lunga->Testo.size(), larga.size());
    }
  }
}

TEST_F(Tavola, APdfThatCannotBeWrittenIsReportedAndThePassFails) {
  const TabellaStGrf t = Tabella({{"A", "uno"}});
  int pagine = 0;
  // The folder in the path does not exist, so the file cannot be created: the pass answers false
  // and shows one message, which the caller need not repeat.
  EXPECT_FALSE(StampaPassoGriglia(t, DSG_PDF, 1, pagine, dir + "manca/cartella/x.pdf"));
  EXPECT_EQ(qortest::Domande(), std::vector<std::string>{"Errore: Errore durante la stampa"});
}

// ---------------------------------------------------------------------------------- pages

TEST_F(Tavola, LongTablesBreakIntoPagesAndTheTitleLineCountsThemOnlyOnThePreview) {
  std::vector<std::string> col(121);
  col[0] = "Numero";
  for (int i = 1; i <= 120; ++i) col[i] = "riga" + std::to_string(i);
  const TabellaStGrf t = Tabella({col});
  int pagine = 0;
  // A measuring pass needs no output and gives the page total back in pagine. The passes that draw
  // numbered pages take that total as their third argument.
  ASSERT_TRUE(StampaPassoGriglia(t, DSG_MISURA_IMMAGINE, 1, pagine));
  EXPECT_EQ(pagine, 3);
  EXPECT_EQ(TitoloPaginaGriglia(2, 3), "   Pag. 2/3");
  // A table on a single page gets no number at all.
  EXPECT_EQ(TitoloPaginaGriglia(1, 1), "");
  // The PDF holds every row once, on as many pages, with no page numbers.
  ASSERT_TRUE(StampaPassoGriglia(t, DSG_PDF, 1, pagine, dir + "lunga.pdf"));
  EXPECT_EQ(pagine, 3);
  const std::vector<Parola> v = Parole(dir + "lunga.pdf");
  int righe = 0, numeri = 0;
  for (const Parola& p : v) {
    if (p.Testo.rfind("riga", 0) == 0) ++righe;
    if (p.Testo == "Pag.") ++numeri;
  }
  // Exactly 120: a row dropped at a page break would lower the count, one repeated on the next
  // page would raise it.
  EXPECT_EQ(righe, 120);
  EXPECT_EQ(numeri, 0);
  // A page drawn alone is one page high.
  TBitmap b;
  // The last argument picks the page to draw, here the second of three.
  ASSERT_TRUE(StampaPassoGriglia(t, DSG_IMMAGINE, 3, pagine, "", &b, 2));
  const TSize d = DimensionePaginaImmagine();
  EXPECT_EQ(d.cx, 942);
  // The picture is 2% higher than the page size that DimensionePaginaImmagine gives.
  EXPECT_EQ(b.Height(), static_cast<int>(Round(d.cy * 1.02)));
}

// Horizontal lines of the line colour across most of the table on a page picture.
int LineeOrizzontali(const TBitmap& b) {
  // Looks at alternate pixels of each picture row and calls the row a line when more than half of
  // those looked at are green. On a picture 942 wide that is over 235 of 471. The colour bounds
  // fit the default line colour, so the count holds for that colour and not for others.
  int linee = 0;
  bool prima = false;
  for (int y = 0; y < b.Height(); ++y) {
    int verdi = 0;
    for (int x = 0; x < b.Width(); x += 2) {
      const TColor c = b.GetPixel(x, y);
      if (GetGValue(c) > 60 && GetRValue(c) < 90 && GetBValue(c) < 90) ++verdi;
    }
    const bool linea = verdi > b.Width() / 2 / 2;
    // Counted where a line begins, so one that is several pixels thick still counts once.
    if (linea && !prima) ++linee;
    prima = linea;
  }
  return linee;
}

TEST_F(Tavola, TheCallersLineRowDrawsALineUnderItWhateverTheGridTick) {
  ParametriStGrf.StampaGrigliaOk = false;
  TabellaStGrf t = Tabella({{"A", "uno", "due", "tre", "totale"}, {"B", "1", "2", "3", "6"}});
  int pagine = 0;
  std::vector<int> linee;
  for (int riga : {-1, 3}) {
    // -1 asks for no line. 3 is counted with the titles as row 0, so the line falls under "tre",
    // just above the total.
    t.RigaLinea = riga;
    TBitmap b;
    ASSERT_TRUE(StampaPassoGriglia(t, DSG_IMMAGINE, 1, pagine, "", &b, 1));
    linee.push_back(LineeOrizzontali(b));
  }
  // The table drawn without the caller's line is the yardstick, as its frame and titles may have
  // lines of their own.
  EXPECT_EQ(linee[1], linee[0] + 1);
  // With the grid ticked every row but the band's last has its line.
  ParametriStGrf.StampaGrigliaOk = true;
  t.RigaLinea = -1;
  TBitmap b;
  ASSERT_TRUE(StampaPassoGriglia(t, DSG_IMMAGINE, 1, pagine, "", &b, 1));
  // Four data rows, with a line under all but the last, make three more than the table without a
  // grid.
  EXPECT_EQ(LineeOrizzontali(b), linee[0] + 3);
}

TEST_F(Tavola, EachPreviewPageCarriesItsNumberInTheTitleLine) {
  std::vector<std::string> col(121, "riga");
  col[0] = "Numero";
  const TabellaStGrf t = Tabella({col});
  // The title line: the band above the first row, across the page.
  auto titolo = [](const TBitmap& b) {
    std::string pixel;
    // The band is turned into a string of dots and hashes, so two titles can be compared with a
    // plain equality. The bitmaps have the same width, and a difference in the strings is a
    // difference in what was drawn.
    for (int y = 30; y < 60; ++y)
      for (int x = 0; x < b.Width(); x += 2) pixel += b.GetPixel(x, y) == clWhite ? '.' : '#';
    return pixel;
  };
  int pagine = 0;
  std::vector<std::string> bande;
  for (int pagina : {1, 2, 3}) {
    TBitmap b;
    ASSERT_TRUE(StampaPassoGriglia(t, DSG_IMMAGINE, 3, pagine, "", &b, pagina));
    bande.push_back(titolo(b));
  }
  TBitmap senza;
  ASSERT_TRUE(StampaPassoGriglia(t, DSG_IMMAGINE, 1, pagine, "", &senza, 1));
  // "Pag. 1/3", "Pag. 2/3", "Pag. 3/3" differ from each other and from a title without numbers.
  EXPECT_NE(bande[0], bande[1]);
  EXPECT_NE(bande[1], bande[2]);
  EXPECT_NE(bande[0], titolo(senza));
}

TEST_F(Tavola, APageTooShortForOneRowStillEnds) {
  // The margins take 280 of the page's 297 mm, which leaves no room for a row under the title.
  // Each page must take one row all the same, or the pass would never move forward: three rows,
  // three pages.
  ParametriStGrf.MargineSup = 140;
  ParametriStGrf.MargineInf = 140;
  const TabellaStGrf t = Tabella({{"A", "uno", "due", "tre"}});
  int pagine = 0;
  ASSERT_TRUE(StampaPassoGriglia(t, DSG_MISURA_IMMAGINE, 1, pagine));
  EXPECT_EQ(pagine, 3);
}

TEST_F(Tavola, ThePreviewDrawsOnlyThePagesInViewAndKeepsAFew) {
  std::vector<int> disegnate;
  qortest::Script<TFormAntpSt>([&](TFormAntpSt& f) {
    ASSERT_EQ(f.Pagine.size(), 100u);
    EXPECT_FALSE(f.ModificaModulo1->Visible);
    EXPECT_EQ(f.Caption, "Anteprima di Stampa");
    // Steps of seven pages give 15 stops, from 0 to 49000, so the view leaps over most of the
    // pages between them.
    for (int y = 0; y <= 99 * 500; y += 500 * 7) f.ScrollBox1.ScrollTo(0, y);
    EXPECT_LE(f.PagineTenute.size(), 8u);
  });
  // The callback draws one page when the preview asks for it, numbered from 1. The script above
  // must already be queued, because this call returns after the window has closed.
  MostraAnteprimaPagine(100, 400, 500, [&](int n, TBitmap& b) {
    disegnate.push_back(n);
    b.SetSize(400, 500);
  });
  ASSERT_FALSE(disegnate.empty());
  EXPECT_EQ(disegnate.front(), 1);
  // Drawing all 100 pages in advance would fail here; so would redrawing the same few over and
  // over.
  EXPECT_LT(disegnate.size(), 50u);
  // Eight pages at 4 bytes a pixel: 8 x 400 x 500 x 4 = 6 400 000 bytes at the highest point, not
  // just at the end.
  EXPECT_LE(MemoriaAnteprima.Picco, int64_t{8} * 400 * 500 * 4);
}

// ------------------------------------------------------------------------------------- sort

TEST_F(Tavola, SortingComparesDatesAndNumbersByValue) {
  struct Caso {
    std::vector<std::string> celle;
    bool crescente;
    std::vector<std::string> attese;
  };
  // In each case plain text order would give another result: "05/01/2020" before "10/12/2019",
  // "1200" before "9", and "Mela" before "banana" because of its capital. The empty cell sorts
  // ahead of the dates.
  for (const Caso& c : {Caso{{"05/01/2020", "10/12/2019", "", "01/02/2019"}, true,
                             {"", "01/02/2019", "10/12/2019", "05/01/2020"}},
                        Caso{{"9", "10", "1200", "-3"}, true, {"-3", "9", "10", "1200"}},
                        Caso{{"9", "10", "1200", "-3"}, false, {"1200", "10", "9", "-3"}},
                        Caso{{"pera", "Mela", "banana"}, true, {"banana", "Mela", "pera"}}}) {
    TStringGrid g;
    g.ColCount = 2;
    g.RowCount = static_cast<int>(c.celle.size()) + 2;
    for (size_t i = 0; i < c.celle.size(); ++i) {
      g.Cells(1, static_cast<int>(i) + 2) = c.celle[i];
      g.Cells(0, static_cast<int>(i) + 2) = std::to_string(i);
    }
    // The range includes both ends. It starts at row 2 because rows 0 and 1 hold the source
    // numbers and the titles in the window's grid.
    ASSERT_TRUE(OrdinaDatiStampa(g, 1, c.crescente, 2, g.RowCount - 1));
    std::vector<std::string> v;
    for (int r = 2; r < g.RowCount; ++r) v.push_back(g.Cells(1, r));
    EXPECT_EQ(v, c.attese);
  }
}

TEST_F(Tavola, SortingAsksFrom1500RowsAndADeclineChangesNothing) {
  for (int n : {1499, 1500}) {
    TStringGrid g;
    g.ColCount = 1;
    g.RowCount = n + 2;
    // Filled downwards from n to 1, so the first data row tells whether the sort ran: it reads "1"
    // after it and still n without it.
    for (int r = 2; r < n + 2; ++r) g.Cells(0, r) = std::to_string(n + 2 - r);
    // The questions pile up over both rounds, so each round counts from where it began.
    const size_t prima = qortest::Domande().size();
    // The answer has to be waiting before the sort asks. At 1499 rows no question comes, and a
    // queued answer would be left over.
    if (n >= 1500) qortest::Rispondi(false);
    const bool fatto = OrdinaDatiStampa(g, 0, true, 2, n + 1);
    EXPECT_EQ(fatto, n < 1500);
    EXPECT_EQ(qortest::Domande().size() - prima, n < 1500 ? 0u : 1u);
    EXPECT_EQ(g.Cells(0, 2), n < 1500 ? "1" : std::to_string(n));
  }
  EXPECT_EQ(qortest::Domande().back(), "L'ordinamento può richiedere alcuni minuti. Continuo ?");
}

// ----------------------------------------------------------------------------------- window

TEST_F(Tavola, TheWindowOffersEveryColumnAndGivesTheChoiceBack) {
  TStringGrid g;
  Riempi(g, {{" Codice ", "Nome", "Prezzo"}, {"1", "uno", "1,00"}, {"2", "due", "2,00"}});
  std::string colonne;
  qortest::Script<TFormAntStGrf>([](TFormAntStGrf& f) {
    EXPECT_EQ(f.PageControl1.ActivePage, &f.TabSheet_Parametri);
    ASSERT_EQ(f.CheckListBox_Colonne.Items.Count(), 3);
    // The title is offered without the blanks around it.
    EXPECT_EQ(f.CheckListBox_Colonne.Items[0], "Codice");
    // Row 0 the source numbers, row 1 the titles, the data from row 2.
    EXPECT_EQ(f.StringGridVis.Cells(1, 0), "0");
    // The window's grid has an empty first column and the numbers row on top, so a source cell
    // moves one column right and one row down: source (1, 0) is found at (2, 1), and source (2, 2)
    // at (3, 3).
    EXPECT_EQ(f.StringGridVis.Cells(2, 1), "Nome");
    EXPECT_EQ(f.StringGridVis.Cells(3, 3), "2,00");
    EXPECT_EQ(f.SpinEdit_MargineInf.Value, 9);
    f.Button_Chiudi.Click();
  });
  StampaGriglia(g, ParametriStampaGriglia{}, colonne);
  EXPECT_EQ(colonne, "SSS");
  // Closing the window saves the settings, which the direct PDF does not do.
  EXPECT_TRUE(FileExists(dir + "Default.Dst"));
  // A column left out comes back "N"; clicking the group inverts the first one's state for all.
  colonne = "SNS";
  qortest::Script<TFormAntStGrf>([](TFormAntStGrf& f) {
    EXPECT_FALSE(f.CheckListBox_Colonne.Checked(1));
    f.GroupBox_Colonne.Click();
    // The first column is ticked, so all become unticked. Inverting each one by itself would have
    // given "NSN".
    EXPECT_EQ(f.SceltaColonne(), "NNN");
    f.CheckListBox_Colonne.Checked(2) = true;
    f.Button_Chiudi.Click();
  });
  StampaGriglia(g, ParametriStampaGriglia{}, colonne);
  EXPECT_EQ(colonne, "NNS");
}

// "Esporta" of the table print window: the file holds the analysis's own columns (not the
// window's empty first one) and its amounts from 1.000 up read back as numbers, so the column's
// total taken from the file is the analysis's total.
TEST_F(Tavola, ExportFromTheWindowWritesTheAnalysisColumnsAsNumbers) {
  RegistraEsportazioneGriglia();
  // The export keeps its last settings in a global, so it is emptied first and the folder,
  // delimiter and quotes below are the ones in force.
  UltExpTot = RecUltimaExpTot{};
  UltExpTot.ExpTotCartella = dir;
  UltExpTot.ExpTotDelimitatore = 3;     // ";"
  UltExpTot.ExpTotSeparatoreTesto = 2;  // double quotes
  UltExpTot.ExpTotNomiCampoOk = true;
  TStringGrid g;
  // A turnover by item: 1 020,00 + 47,50 + 30,00 = 1 097,50.
  Riempi(g, {{"Articolo", "Fatturato"}, {"Vite", "1 020,00"}, {"Dado", "47,50"}, {"Bullone", "30,00"},
             {"Totale", "1 097,50"}});
  std::vector<std::string> proposte;
  // This script waits for the export window, which opens while the table window's own script is
  // pressing "Esporta". Both are queued before the print starts, as control does not come back to
  // the test in between.
  qortest::Script<TFormExpTot>([&](TFormExpTot& f) {
    for (int i = 0; i < f.CheckListBox1.Items.Count(); ++i) proposte.push_back(f.CheckListBox1.Items[i]);
    f.Edit1.Text = "fatturato";
    f.BitBtn2.Click();
  });
  qortest::Script<TFormAntStGrf>([](TFormAntStGrf& f) {
    f.Button_Esporta.Click();
    f.Button_Chiudi.Click();
  });
  std::string colonne;
  StampaGriglia(g, ParametriStampaGriglia{}, colonne);
  EXPECT_EQ(proposte, (std::vector<std::string>{"Articolo", "Fatturato"}));
  const std::vector<qortest::RigaCsv> righe = qortest::LeggiCsvItaliano(dir + "fatturato.txt", ';');
  ASSERT_EQ(righe.size(), 5u) << qortest::ReadFileBytes(dir + "fatturato.txt");
  std::vector<std::string> prime;
  for (const qortest::RigaCsv& r : righe) prime.push_back(r[0].Testo);
  EXPECT_EQ(prime, (std::vector<std::string>{"Articolo", "Vite", "Dado", "Bullone", "Totale"}));
  for (const qortest::RigaCsv& r : righe) EXPECT_EQ(r.size(), 3u) << "two fields and the trailing delimiter's";
  // The items' rows and the total row: twice 1 097,50.
  EXPECT_NEAR(qortest::SommaColonnaCsv(righe, 1, 1), 2195.00, 0.005);
  // The total "1 097,50" is a number again only if the blank between the thousands is not carried
  // into the file as text.
  EXPECT_TRUE(righe[4][1].Numero);
  EXPECT_NEAR(righe[4][1].Valore, 1097.50, 0.005);
}

TEST_F(Tavola, PdfFromTheWindowHoldsTheChosenColumnsInTheirOrder) {
  TStringGrid g;
  Riempi(g, {{"Codice", "Nome", "Prezzo"}, {"1", "uno", "1,00"}, {"2", "due", "2,00"}});
  std::string colonne = "SNS";
  // Stands in for the user in the save dialog: it sets the file name, and true means the dialog
  // was confirmed.
  ModalDriver::ScriptDialog("TSaveDialog", [&](TCommonDialog& d) {
    static_cast<TSaveDialog&>(d).FileName = dir + "scelta.pdf";
    return true;
  });
  qortest::Script<TFormAntStGrf>([](TFormAntStGrf& f) { f.Button_Pdf.Click(); });
  // The window comes up again once the PDF is done, so a second script is needed to close it.
  qortest::Script<TFormAntStGrf>([](TFormAntStGrf& f) { f.Button_Chiudi.Click(); });
  StampaGriglia(g, ParametriStampaGriglia{}, colonne);
  const std::vector<Parola> v = Parole(dir + "scelta.pdf");
  EXPECT_NE(Trova(v, "Codice"), nullptr);
  EXPECT_NE(Trova(v, "2,00"), nullptr);
  // The second letter of "SNS" leaves out the column "Nome", so both its title and its data must
  // be missing.
  EXPECT_EQ(Trova(v, "Nome"), nullptr);
  EXPECT_EQ(Trova(v, "due"), nullptr);
}

TEST_F(Tavola, EachPrinterCopyIsAJobOfItsOwn) {
  TStringGrid g;
  Riempi(g, {{"Codice"}, {"1"}});
  ParametriStGrf.Copie = 2;
  // The window takes its copies from the default settings file, so the 2 must be saved before the
  // print opens it.
  SalvaParametriGriglia(PercorsoParametriGriglia(""));
  std::string colonne;
  ModalDriver::ScriptDialog("TPrintDialog", [](TCommonDialog&) { return true; });
  qortest::Script<TFormAntStGrf>([](TFormAntStGrf& f) {
    EXPECT_EQ(f.SpinEdit_Copie.Value, 2);
    f.Button_Stampa.Click();
  });
  qortest::Script<TFormAntStGrf>([](TFormAntStGrf& f) { f.Button_Chiudi.Click(); });
  StampaGriglia(g, ParametriStampaGriglia{}, colonne);
  // Two copies make two jobs, not one job with a copy count.
  EXPECT_EQ(PrintJobs().size(), 2u);
}

TEST_F(Tavola, APrinterFailureIsToldOnceAndStopsTheCopies) {
  TStringGrid g;
  Riempi(g, {{"Codice"}, {"1"}});
  ParametriStGrf.Copie = 3;
  SalvaParametriGriglia(PercorsoParametriGriglia(""));
  SetPrintHeadless(false);
  // The command ends with a failure status whatever it is given. Headless printing has to be off,
  // or no command would run.
  SetPrintCommand("/bin/false");  // the printer refuses every job
  std::string colonne;
  ModalDriver::ScriptDialog("TPrintDialog", [](TCommonDialog&) { return true; });
  qortest::Script<TFormAntStGrf>([](TFormAntStGrf& f) { f.Button_Stampa.Click(); });
  qortest::Script<TFormAntStGrf>([](TFormAntStGrf& f) { f.Button_Chiudi.Click(); });
  StampaGriglia(g, ParametriStampaGriglia{}, colonne);
  // Three copies were asked for. The first may still be listed as a job although it failed, but no
  // second one may follow.
  EXPECT_LE(PrintJobs().size(), 1u);
  EXPECT_EQ(qortest::Domande(), std::vector<std::string>{"Errore: Errore durante la stampa"});
}

TEST_F(Tavola, TheNextPrintChoiceClosesTheWindowAndSetsThePreference) {
  TStringGrid g;
  Riempi(g, {{"Codice"}, {"1"}});
  std::string colonne;
  StampaTesto.StampaTabellareOk = true;
  qortest::Script<TFormAntStGrf>([](TFormAntStGrf& f) {
    // Choice 1 stands for the table print, matching the flag set above; choice 0 clears it.
    EXPECT_EQ(f.RadioGroup_Prossima.ItemIndex, 1);
    // Assigning a new index runs the group's click handler as a user's click would, and that is
    // what ends the window: no button is pressed here.
    f.RadioGroup_Prossima.ItemIndex = 0;
    EXPECT_NE(f.ModalResult, mrNone);
  });
  StampaGriglia(g, ParametriStampaGriglia{}, colonne);
  EXPECT_FALSE(StampaTesto.StampaTabellareOk);
}

TEST_F(Tavola, HeadingLinesGoInOnceAndABadSpacingKeepsTheOldOne) {
  TStringGrid g;
  Riempi(g, {{"Codice"}, {"1"}});
  // Of the eight heading lines two have text; the blank ones must not become empty lines in the
  // title.
  OpzioniComuni.DatiIntestatario = {"Ditta Rossi", "", "Via Roma 1", "", "", "", "", ""};
  std::string colonne;
  qortest::Script<TFormAntStGrf>([](TFormAntStGrf& f) {
    f.Memo_Titolo.Lines.Add("Nota");
    f.Button_Intestazione.Click();
    EXPECT_FALSE(f.Button_Intestazione.Enabled);
    EXPECT_TRUE(f.CheckBox_Titolo.Checked);
    // The first press disables the button, so the test enables it again to try a second one. The
    // heading must still appear once, above the note that was there before.
    f.Button_Intestazione.Enabled = true;
    f.Button_Intestazione.Click();
    EXPECT_EQ(f.Memo_Titolo.Lines.Text(), "Ditta Rossi\r\nVia Roma 1\r\nNota\r\n");
    f.ComboBox_Interlinea.Text = "tanta";
    f.Button_Chiudi.Click();
  });
  StampaGriglia(g, ParametriStampaGriglia{}, colonne);
  // The spacing is checked when the window closes: "tanta" is no number, so it is reported, the
  // window closes all the same and the default 1.5 stays.
  EXPECT_EQ(qortest::Domande(), std::vector<std::string>{"Errore: interlinea errata"});
  EXPECT_DOUBLE_EQ(ParametriStGrf.Interlinea, 1.5);
}

TEST_F(Tavola, AConfigurationEndsWithItsMarkerAndLoadsBack) {
  TStringGrid g;
  Riempi(g, {{"A", "B"}, {"1", "2"}});
  std::string colonne;
  const std::string file = dir + "Mia.~16";
  qortest::Script<TFormAntStGrf>([&](TFormAntStGrf& f) {
    // Queued from inside the window's script, just before the button that opens the name window,
    // so that each of the two name windows meets its own script.
    qortest::Script<TFormScNfil>([](TFormScNfil& n) {
      // Typed in small letters, the name becomes the file "Mia.~16" with a capital.
      n.Edit1.Text = "mia";
      n.BitBtn_Ok.Click();
    });
    f.Edit1.Text = "Titolo memorizzato";
    f.SpinEdit_MargineSx.Value = 15;
    f.CheckListBox_Colonne.Checked(1) = false;
    f.Button_Memorizza.Click();
    const std::vector<std::string> righe = qortest::ReadLines(file);
    // 36 + 120 lines fill the places 0 to 155, and the end marker stands alone at 156.
    ASSERT_EQ(righe.size(), 36u + 120u + 1u);
    EXPECT_EQ(righe[155], "");
    EXPECT_EQ(righe.back(), "ScNfilVx9Ukj");
    EXPECT_EQ(righe[8], "SN");
    EXPECT_EQ(righe[10], "Titolo memorizzato");
    // The fields are changed after saving, so the checks below can pass only if loading really
    // puts the saved values back.
    f.Edit1.Text = "";
    f.SpinEdit_MargineSx.Value = 7;
    f.CheckListBox_Colonne.Checked(1) = true;
    qortest::Script<TFormScNfil>([](TFormScNfil& n) {
      n.ListBox1.Select(0);
      n.BitBtn_Ok.Click();
    });
    f.Button_Carica.Click();
    EXPECT_EQ(f.Edit1.Text, "Titolo memorizzato");
    EXPECT_EQ(f.SpinEdit_MargineSx.Value, 15);
    EXPECT_EQ(f.SceltaColonne(), "SN");
    EXPECT_NE(f.ModalResult, mrCancel);  // loading the next-print choice closes nothing
    f.Button_Chiudi.Click();
  });
  StampaGriglia(g, ParametriStampaGriglia{}, colonne);
}

TEST_F(Tavola, ExportHandsTheWindowGridToTheStatisticsOrIsNotYetAvailable) {
  TStringGrid g;
  Riempi(g, {{"A", "B"}, {"1", "x"}, {"2", "y"}});
  std::string colonne = "SN";
  auto esporta = [](TFormAntStGrf& f) {
    f.Edit1.Text = "  Elenco  ";
    f.Button_Esporta.Click();
    f.Button_Chiudi.Click();
  };
  qortest::Script<TFormAntStGrf>(esporta);
  // Nothing has been assigned to EsportaGriglia yet, so the button answers with a message instead
  // of failing. The same script is queued again once a handler is there.
  StampaGriglia(g, ParametriStampaGriglia{}, colonne);
  ASSERT_EQ(qortest::Domande().size(), 1u);
  EXPECT_NE(qortest::Domande()[0].find("Funzione non ancora disponibile"), std::string::npos);
  std::string ricevuto;
  // The handler packs what it receives into one string: the choice, the last row, the title, the
  // first row, then column 1 of the first and last data rows. Column 1 is "B", which the choice
  // leaves out: the grid is handed over whole and "SN" tells which columns to use.
  EsportaGriglia = [&](TStringGrid& v, const std::string& c, int ultima, const std::string& titolo, int prima) {
    ricevuto = c + "|" + std::to_string(ultima) + "|" + titolo + "|" + std::to_string(prima) + "|" +
               std::string(v.Cells(1, 1)) + std::string(v.Cells(1, ultima));
  };
  qortest::Script<TFormAntStGrf>(esporta);
  StampaGriglia(g, ParametriStampaGriglia{}, colonne);
  // The analysis's own columns, without the window's empty first one: row 0 its titles.
  EXPECT_EQ(ricevuto, "SN|2|Elenco|0|xy");
}

// A code table kept as a table printout: its "Stampa" opens the table window, whose PDF holds the rows.
TEST_F(Tavola, ACodeTablePrintsAsATable) {
  // The table file holds a code and its description on alternate lines.
  qortest::WriteFileBytes(dati + "Colori.tab", qortest::JoinLines({"R", "Rosso", "V", "Verde"}));
  StampaTesto.FlagTipoStampa = "";  // every printout kept as a table
  ModalDriver::ScriptDialog("TSaveDialog", [&](TCommonDialog& d) {
    static_cast<TSaveDialog&>(d).FileName = dir + "colori.pdf";
    return true;
  });
  qortest::Script<TFormAntStGrf>([](TFormAntStGrf& f) { f.Button_Pdf.Click(); });
  qortest::Script<TFormAntStGrf>([](TFormAntStGrf& f) { f.Button_Chiudi.Click(); });
  // The button in this script opens the table window, which the two scripts above then answer, one
  // for the PDF and one to close it.
  qortest::Script<TFormTabell>([](TFormTabell& f) {
    f.BitBtn_Stampa.Click();
    f.Close();
  });
  std::string valore;
  ApriTabella("Colori", "Colori", "", false, true, true, -1, valore);
  const std::vector<Parola> v = Parole(dir + "colori.pdf");
  for (const char* s : {"Rosso", "Verde"}) EXPECT_NE(Trova(v, s), nullptr) << s;
}

}  // namespace astgrf_test

namespace astgrf_cups_test {

// The table print through a real CUPS scheduler with a file queue (support/CodaCups).
class TavolaCups : public qortest::QorTest {
 protected:
  // A scheduler is started for each test. If it does not start, the assertion fails with its
  // message and GoogleTest skips the test's body.
  void SetUp() override {
    QorTest::SetUp();
    std::string errore;
    ASSERT_TRUE(coda.Avvia(errore)) << errore;
  }
  qortest::CodaCups coda;
};

TEST_F(TavolaCups, EachCopyIsACupsJobOfItsOwn) {
  RegistraStampaGriglia();
  TStringGrid g;
  g.ColCount = 2;
  g.RowCount = 3;
  g.SetRowCells(0, {"Codice", "Nome"});
  g.SetRowCells(1, {"1", "Tabella stampata davvero"});
  ParametriStGrf.Copie = 2;
  ASSERT_TRUE(SalvaParametriGriglia(PercorsoParametriGriglia("")));
  ModalDriver::ScriptDialog("TPrintDialog", [](TCommonDialog&) { return true; });
  qortest::Script<TFormAntStGrf>([](TFormAntStGrf& f) { f.Button_Stampa.Click(); });
  qortest::Script<TFormAntStGrf>([](TFormAntStGrf& f) { f.Button_Chiudi.Click(); });
  std::string colonne;
  StampaGriglia(g, ParametriStampaGriglia{}, colonne);
  ASSERT_EQ(PrintJobs().size(), 2u);
  // Sent tells that the job was handed over, not that it was printed. The scheduler works on its
  // own time, so the lines below wait for two completed jobs before reading the output file.
  for (const TPrintJob& j : PrintJobs()) EXPECT_TRUE(j.Sent);
  EXPECT_TRUE(coda.Attendi(2)) << coda.Diagnosi();
  EXPECT_EQ(coda.LavoriCompletati(), 2);
  EXPECT_NE(qortest::CodaCups::Uscita("pdftotext '" + coda.FileStampa() + "' -").find("Tabella stampata davvero"),
            std::string::npos);
}

}  // namespace astgrf_cups_test
