// Column fitting and saved column widths: which rows are measured, the limits of a fitted column,
// stretching and shrinking to the grid, and the width files.
#include "common/qoLarCol.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/qoImpost.h"
#include "platform/gfx/Canvas.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Grids.h"
#include "support/TestEnv.h"

namespace qoLarCol_test {

using LarColTest = qortest::QorTest;
using qortest::ReadFileBytes;
using qortest::WriteFileBytes;

struct Griglia {
  TStringGrid g;
  Griglia(int colonne, int righe, int larghezza = 400) {
    g.ColCount = colonne;
    g.RowCount = righe;
    g.Width = larghezza;
    g.Height = 300;
  }
  int Testo(const std::string& s) const {
    TCanvas c;
    c.Font = g.EffectiveFont();
    return c.TextWidth(s);
  }
  int Somma() const {
    int s = 0;
    for (int c = 0; c < g.ColCount; ++c) s += g.ColWidths(c);
    return s;
  }
};

const std::string kLungo(60, 'W');  // far wider than 400 pixels in any grid font

TEST_F(LarColTest, LongGridsAreMeasuredOnEveryThirdRowShortOnesOnEveryRow) {
  // Columns 0 and 1 take the stretch; column 2 keeps its fitted width, so it shows what was measured.
  Griglia lunga(3, 1000);
  lunga.g.Cells(0, 0) = kLungo;
  lunga.g.Cells(1, 0) = kLungo;
  lunga.g.Cells(2, 500) = kLungo;  // 500 is not a multiple of 3: not measured
  lunga.g.Cells(2, 999) = "ab";
  AdattaColonneGriglia(lunga.g, 0, 2, 0, 999, 1, false);
  EXPECT_EQ(lunga.g.ColWidths(2), lunga.Testo("ab") + 10);

  lunga.g.Cells(2, 501) = "abcdefgh";  // 501 = 3 x 167
  AdattaColonneGriglia(lunga.g, 0, 2, 0, 999, 1, false);
  EXPECT_EQ(lunga.g.ColWidths(2), lunga.Testo("abcdefgh") + 10);

  Griglia corta(3, 300);
  corta.g.Cells(0, 0) = kLungo;
  corta.g.Cells(1, 0) = kLungo;
  corta.g.Cells(2, 200) = "abcdefgh";
  corta.g.Cells(2, 299) = "ab";
  AdattaColonneGriglia(corta.g, 0, 2, 0, 299, 1, false);
  EXPECT_EQ(corta.g.ColWidths(2), corta.Testo("abcdefgh") + 10);
}

TEST_F(LarColTest, EmptyColumnIsNinePixelsAndAWideTextIsHeldToEightyPercent) {
  Griglia gr(3, 5);
  gr.g.Cells(0, 1) = kLungo;
  gr.g.Cells(1, 2) = kLungo;
  // Column 2 stays empty; the two wide ones fill more than the grid, so nothing is stretched.
  AdattaColonneGriglia(gr.g, 0, 2, 0, 4, 2, false);
  EXPECT_EQ(gr.g.ColWidths(0), 320);
  EXPECT_EQ(gr.g.ColWidths(1), 320);
  EXPECT_EQ(gr.g.ColWidths(2), 9);
}

TEST_F(LarColTest, NarrowColumnsAreStretchedToTheGridForcedWideOnesShrunk) {
  Griglia gr(3, 4);
  gr.g.Cells(0, 1) = "uno";
  gr.g.Cells(1, 1) = "due due";
  gr.g.Cells(2, 1) = "tre";
  AdattaColonneGriglia(gr.g, 0, 2, 0, 3, 2, false);
  const int w0 = gr.Testo("uno") + 10, w1 = gr.Testo("due due") + 10, w2 = gr.Testo("tre") + 10;
  const double f = 400.0 / (w0 + w1 + w2 + 3);
  EXPECT_EQ(gr.g.ColWidths(0), static_cast<int>(std::nearbyint(w0 * f)));
  EXPECT_EQ(gr.g.ColWidths(1), static_cast<int>(std::nearbyint(w1 * f)));
  // The factor leaves a pixel per column for the grid lines.
  EXPECT_NEAR(gr.Somma() + 3 * f, 400, 2);

  // Only the columns up to the stretch column grow.
  AdattaColonneGriglia(gr.g, 0, 2, 0, 3, 1, false);
  EXPECT_EQ(gr.g.ColWidths(2), w2);
  EXPECT_GT(gr.g.ColWidths(0), w0);

  // Forced, columns wider than the grid come down to its width.
  Griglia larga(2, 3);
  larga.g.Cells(0, 1) = kLungo;
  larga.g.Cells(1, 1) = kLungo;
  AdattaColonneGriglia(larga.g, 0, 1, 0, 2, 1, true);
  EXPECT_EQ(larga.g.ColWidths(0), static_cast<int>(std::nearbyint(320 * 400.0 / 642)));
  EXPECT_LE(larga.Somma(), 400);
}

TEST_F(LarColTest, BoundsOutsideTheGridFallBackToTheGrid) {
  auto prova = [](int primaCol, int ultimaCol, int primaRiga, int ultimaRiga, int colRiempi) {
    Griglia gr(3, 3);
    gr.g.Cells(0, 0) = "abc";
    gr.g.Cells(1, 2) = "abcdefghij";
    gr.g.Cells(2, 1) = "x";
    AdattaColonneRiempi(gr.g, primaCol, ultimaCol, primaRiga, ultimaRiga, colRiempi, false, 0);
    return std::vector<int>{gr.g.ColWidths(0), gr.g.ColWidths(1), gr.g.ColWidths(2)};
  };
  const std::vector<int> atteso = prova(0, 2, 0, 2, 2);
  // Last column and row past the grid are the grid's; a first one below 0 or after the last is 0;
  // a stretch column outside the grid is the last.
  EXPECT_EQ(prova(-1, 99, 5, 99, 50), atteso);
  EXPECT_EQ(prova(3, -4, -1, -7, -2), atteso);

  // Measuring only the first two characters of each cell.
  Griglia gr(2, 2);
  gr.g.Cells(0, 1) = kLungo;
  gr.g.Cells(1, 1) = kLungo;
  AdattaColonneRiempi(gr.g, 0, 1, 0, 1, 1, true, 2);
  const int w = gr.Testo("WW") + 10;
  EXPECT_EQ(gr.g.ColWidths(0), static_cast<int>(std::nearbyint(w * 400.0 / (2 * w + 2))));
}

TEST_F(LarColTest, EnhancedGridShrinksTheWidestColumnWhenTheRangeIsTooWide) {
  // Too wide by far: the widest (the first of equals) is halved and the range scaled to the grid.
  Griglia gr(3, 3);
  gr.g.Cells(0, 1) = kLungo;
  gr.g.Cells(1, 1) = kLungo;
  gr.g.Cells(2, 1) = "abc";
  AdattaColonneGrigliaJv(gr.g, 0, 2, 0, 2, 2, false);
  EXPECT_LT(gr.g.ColWidths(0), gr.g.ColWidths(1));
  EXPECT_NEAR(gr.Somma(), 400, 3);

  // Too wide by less than half the widest: only the widest gives up the excess, plus one pixel.
  Griglia poco(3, 3);
  poco.g.Cells(0, 1) = kLungo;
  const std::string medio(8, 'M');
  poco.g.Cells(1, 1) = medio;
  poco.g.Cells(2, 1) = medio;
  const int m = poco.Testo(medio) + 10;
  ASSERT_GT(320 + 2 * m, 400);
  ASSERT_LE(320 + 2 * m - 160, 400);
  AdattaColonneGrigliaJv(poco.g, 0, 2, 0, 2, 2, false);
  EXPECT_EQ(poco.g.ColWidths(0), 320 - (320 + 2 * m - 400 + 1));
  EXPECT_EQ(poco.g.ColWidths(1), m);
  EXPECT_EQ(poco.Somma(), 399);

  // The plain grid leaves them as fitted.
  Griglia semplice(3, 3);
  semplice.g.Cells(0, 1) = kLungo;
  semplice.g.Cells(1, 1) = kLungo;
  AdattaColonneGriglia(semplice.g, 0, 2, 0, 2, 2, false);
  EXPECT_EQ(semplice.Somma(), 320 + 320 + 9);
}

TEST_F(LarColTest, WidthsAreSavedAndLoadedPerGridAndLayoutSet) {
  Griglia gr(3, 2);
  gr.g.ColWidths(0) = 40;
  gr.g.ColWidths(1) = 120;
  gr.g.ColWidths(2) = 7;
  SaveColJvSg(gr.g, "Elenco");
  EXPECT_EQ(CreaNomeLarghezzeColonne("Elenco"), dir + "LC_Elenco.DAT");
  EXPECT_EQ(ReadFileBytes(dir + "LC_Elenco.DAT"), "40\r\n120\r\n7\r\n");

  Griglia letta(3, 2);
  EXPECT_TRUE(CaricaLarghezzeColonne(letta.g, "Elenco"));
  EXPECT_EQ(letta.g.ColWidths(0), 40);
  EXPECT_EQ(letta.g.ColWidths(1), 120);
  EXPECT_EQ(letta.g.ColWidths(2), 7);

  // The grids of sizes keep a set of their own.
  OpzioniGriglie.TerzaDimensioneOk = true;
  EXPECT_EQ(CreaNomeLarghezzeColonne("Elenco"), dir + "LCP_Elenco.DAT");
  EXPECT_FALSE(CaricaLarghezzeColonne(letta.g, "Elenco"));
  SaveColJvSg(gr.g, "Elenco");
  EXPECT_TRUE(FileExists(dir + "LCP_Elenco.DAT"));
  CancellaLarghezzeColonne("Elenco");
  EXPECT_FALSE(FileExists(dir + "LCP_Elenco.DAT"));
  EXPECT_TRUE(FileExists(dir + "LC_Elenco.DAT"));
  // A missing file is the usual case: nothing in the debug log.
  EXPECT_FALSE(FileExists(dir + "ErrDebug.dat"));
}

TEST_F(LarColTest, AWrongOrMissingLineStopsTheReadingAndGivesThirty) {
  const struct {
    const char* file;
    std::vector<int> larghezze;  // of the four columns, which start at 64
  } casi[] = {
      {"50\r\n60\r\n", {50, 60, 30, 64}},              // shorter than the grid
      {"50\r\nabc\r\n70\r\n80\r\n", {50, 30, 64, 64}},  // not a number
      {"50\r\n-5\r\n70\r\n80\r\n", {50, 30, 64, 64}},   // negative
      {"401\r\n60\r\n", {30, 64, 64, 64}},              // wider than the grid
      {"50\r\n12,5\r\n", {50, 30, 64, 64}},
      {"", {30, 64, 64, 64}},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.file);
    Griglia gr(4, 2);
    for (int i = 0; i < 4; ++i) gr.g.ColWidths(i) = 64;
    WriteFileBytes(dir + "LC_Prova.DAT", c.file);
    EXPECT_FALSE(CaricaLarghezzeColonne(gr.g, "Prova"));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(gr.g.ColWidths(i), c.larghezze[static_cast<size_t>(i)]) << i;
  }
  // Blanks around a number and the full width of the grid are fine.
  Griglia gr(2, 2);
  WriteFileBytes(dir + "LC_Prova.DAT", " 400 \r\n0\r\n");
  EXPECT_TRUE(CaricaLarghezzeColonne(gr.g, "Prova"));
  EXPECT_EQ(gr.g.ColWidths(0), 400);
  EXPECT_EQ(gr.g.ColWidths(1), 0);
}

}  // namespace qoLarCol_test
