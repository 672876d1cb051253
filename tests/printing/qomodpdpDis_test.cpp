/*
 * Exercises the layout printing code on a preview bitmap, a printer and a PDF, and compares what
 * lands there with positions worked out by hand. The tests fill the shared ParametriModello and
 * StatoStampa, call ImpostaScalaStampa to derive the scales from them, and then draw. Layout width
 * and target therefore have to be set before the scale, and the scale before anything is drawn.
 * Preview results are read back as pixels, PDF results as words from pdftotext or as a page
 * rasterised by pdftoppm, and printer pictures as rectangles caught by a hook.
 */
#include "printing/qomodpdpDis.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/PdfDocument.h"
#include "platform/gfx/Printers.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace {

bool HaComando(const char* nome) {
  // The shell's exit status is 0 only when it can resolve the name. Both output streams are
  // discarded, so a missing tool leaves no noise in the test log and the caller can skip instead
  // of failing.
  return std::system(("command -v " + std::string(nome) + " >/dev/null 2>&1").c_str()) == 0;
}

const auto Esegui = qortest::UscitaComando;

// A word found by pdftotext, in millimetres from the top-left of the page.
struct Parola {
  std::string Testo;
  double xMin, yMin, xMax, yMax;
};

// Runs pdftotext in bounding-box mode with "-" as the output, so the markup comes back as a
// string, and picks out the word elements with a regular expression. Words keep the order in which
// the tool lists them, and an output with no match gives an empty vector.
std::vector<Parola> ParolePdf(const std::string& pdf) {
  std::vector<Parola> parole;
  std::string html = Esegui("pdftotext -bbox '" + pdf + "' -");
  std::regex re(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  // The tool reports points, 72 to the inch, so a coordinate of 72 becomes 25.4 mm.
  const double mm = 25.4 / 72;
  for (std::sregex_iterator it(html.begin(), html.end(), re), end; it != end; ++it) {
    const std::smatch& m = *it;
    parole.push_back({m[5], std::stod(m[1]) * mm, std::stod(m[2]) * mm, std::stod(m[3]) * mm, std::stod(m[4]) * mm});
  }
  return parole;
}

// Joins the words with single spaces, so a whole page can be compared with one expected string; a
// page without words gives an empty string.
std::string Testi(const std::vector<Parola>& parole) {
  std::string s;
  for (const Parola& p : parole) s += (s.empty() ? "" : " ") + p.Testo;
  return s;
}

class Renderer : public qortest::QorTest {
 protected:
  void SetUp() override {
    // The base set-up runs first, since the next line reads the test folder.
    QorTest::SetUp();
    Cartelle.CartellaDocumenti = dir;
    // The layout is global, so it is replaced by a default one here; otherwise options switched on
    // by one test would still hold in the next.
    ParametriModello = RecParametriModello{};
  }

  // The preview picture at scale 1 (a sheet of 980 units on a picture 1000 wide) or 10.
  void Anteprima(double scala = 1, int altezza = 400) {
    // The bitmap gets its size before the scale is computed, because the preview scale is taken
    // from its width: 1000 x 0.98 / 980 = 1, and with a sheet 98 wide it is 10. Only the width and
    // the target are changed in the settings, so spaces and options a test has already set stay in
    // force.
    BitmapAnteprima().SetSize(1000, altezza);
    Pulisci();
    ParametriModello.LarghezzaFoglio = static_cast<int>(980 / scala);
    StatoStampa.Destinazione = DEST_ANTEPRIMA;
    ImpostaScalaStampa();
    IniziaStampaModello(10);
  }

  // Draws on the PDF document and returns its file.
  template <typename F>
  std::string SuPdf(F disegna, int larghezza = 210) {
    // The same file name is used on each call, so a result must be read before the next call
    // overwrites it. The target is chosen and the document opened before the scale is set, and
    // EndDoc comes before the return so that the external tools find a finished file. The default
    // width of 210 makes one layout unit a millimetre.
    std::string file = dir + "prova.pdf";
    ParametriModello.LarghezzaFoglio = larghezza;
    StatoStampa.Destinazione = DEST_PDF;
    PreparaPdfModello(file);
    PdfModello().BeginDoc();
    ImpostaScalaStampa();
    IniziaStampaModello(10);
    disegna();
    PdfModello().EndDoc();
    return file;
  }

  static void Pulisci() {
    TBitmap& b = BitmapAnteprima();
    TCanvas& c = b.Canvas();
    // The brush is put back after the wipe, so clearing the picture does not change the state that
    // the drawing code finds.
    TBrush prima = c.Brush;
    c.Brush.Color = clWhite;
    c.FillRect(Rect(0, 0, b.Width(), b.Height()));
    c.Brush = prima;
  }
  // Counts even the faintest tint as touched, which suits checks where the exact pixel of a
  // slanted line may vary.
  static bool Toccato(int x, int y) { return BitmapAnteprima().GetPixel(x, y) != clWhite; }
  static bool Scuro(int x, int y) {
    TColor c = BitmapAnteprima().GetPixel(x, y);
    // Dark means that the three channels average below 128. Pure red or pure blue sums to 255,
    // under the limit of 384, and so counts as ink, while the pale fringe of a smoothed glyph does
    // not.
    return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128;
  }
  static int PixelNonBianchi() {
    TBitmap& b = BitmapAnteprima();
    int n = 0;
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x) n += b.GetPixel(x, y) != clWhite;
    return n;
  }
  // The leftmost and rightmost inked column between rows y0 and y1, -1 when none.
  static std::pair<int, int> Inchiostro(int y0, int y1) {
    TBitmap& b = BitmapAnteprima();
    int l = -1, r = -1;
    // Columns form the outer loop, so the first dark pixel met fixes the left edge and the last
    // one met leaves the right edge. Row y1 itself is not examined.
    for (int x = 0; x < b.Width(); ++x)
      for (int y = y0; y < y1; ++y)
        if (Scuro(x, y)) {
          if (l < 0) l = x;
          r = x;
        }
    return {l, r};
  }
};

// ---------------------------------------------------------------------------------------------
// Scales

TEST_F(Renderer, ScalesOfTheThreeTargets) {
  // Heights of 0 and 1 both count as not given: the y scale then copies the x scale, and the half
  // height follows the A4 proportion. A width of 200 stands for a height of about 282.8, whose
  // half is stored as 141.
  struct Caso {
    const char* nome;
    TDestinazioneStampa dest;
    int w, h;
    double sx, sy;
    int offset, metaH, metaW;
  } casi[] = {
      // preview picture 1000 wide: 1000 x 0.98 / W, y as x, offset 3
      {"anteprima", DEST_ANTEPRIMA, 200, 300, 4.9, 4.9, 3, 150, 100},
      {"anteprima H 0", DEST_ANTEPRIMA, 210, 0, 1000 * 0.98 / 210, 1000 * 0.98 / 210, 3, 148, 105},
      // printer: page dots of A4 at 600 dpi (4961 x 7016) over W, and over H when H > 1
      {"stampante", DEST_STAMPANTE, 210, 297, 4961.0 / 210, 7016.0 / 297, 0, 148, 105},
      {"stampante H 1", DEST_STAMPANTE, 200, 1, 4961.0 / 200, 4961.0 / 200, 0, 141, 100},
      // PDF: millimetres are ten tenths; a layout in tenths (W > 1000) takes 1
      {"pdf mm", DEST_PDF, 210, 297, 10, 10, 0, 148, 105},
      {"pdf 1000", DEST_PDF, 1000, 0, 10, 10, 0, 707, 500},
      {"pdf decimi", DEST_PDF, 2100, 2970, 1, 1, 0, 1485, 1050},
      // no width: scale 0, no division fault
      {"anteprima W 0", DEST_ANTEPRIMA, 0, 0, 0, 0, 3, 0, 0},
      {"stampante W 0", DEST_STAMPANTE, 0, 0, 0, 0, 0, 0, 0},
  };
  BitmapAnteprima().SetSize(1000, 100);
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    ParametriModello.LarghezzaFoglio = c.w;
    ParametriModello.AltezzaFoglio = c.h;
    StatoStampa.Destinazione = c.dest;
    // Has to follow the three assignments above, since it works out scales, offset and halves from
    // the values they hold at that moment.
    ImpostaScalaStampa();
    EXPECT_DOUBLE_EQ(StatoStampa.ScalaX, c.sx);
    EXPECT_DOUBLE_EQ(StatoStampa.ScalaY, c.sy);
    EXPECT_EQ(StatoStampa.OffsetDispositivo, c.offset);
    EXPECT_EQ(StatoStampa.MetaAltezza, c.metaH);
    EXPECT_EQ(StatoStampa.MetaLarghezza, c.metaW);
  }
}

// Ties go to the even neighbour: at ten units per millimetre 0.25 gives 2.5 and becomes 2, while
// 0.35 gives 3.5 and becomes 4.
TEST_F(Renderer, DevicePositionsRoundHalvesToEvenAndCarryTheOffset) {
  ParametriModello.LarghezzaFoglio = 210;
  StatoStampa.Destinazione = DEST_PDF;
  ImpostaScalaStampa();
  EXPECT_EQ(ConvertiX(0.25), 2);  // 2.5
  EXPECT_EQ(ConvertiX(0.35), 4);  // 3.5
  EXPECT_EQ(ScalaY(0.45), 4);     // 4.5
  ParametriModello.SpazioSx = 5;
  ParametriModello.SpazioIniziale = 7;
  // The left space is in layout units and is added before scaling: (1 + 5) x 10 = 60. In the same
  // way the initial space gives (1 + 7) x 10 = 80 for y.
  EXPECT_EQ(ConvertiX(1), 60);
  EXPECT_EQ(ConvertiY(1), 80);
  EXPECT_EQ(ScalaX(1), 10);  // lengths take no spaces

  Anteprima(1);  // preview: offset 3 on positions and lengths
  EXPECT_EQ(ConvertiX(10), 5 + 10 + 3);
  EXPECT_EQ(ScalaX(10), 13);
  // Rounding comes before the offset: 2.5 becomes 2 and then 5. Adding 3 first would give 5.5,
  // which rounds to 6.
  EXPECT_EQ(ScalaY(2.5), 2 + 3);
}

TEST_F(Renderer, SecondCopyOffsets) {
  ParametriModello.LarghezzaFoglio = 210;
  ParametriModello.AltezzaFoglio = 0;
  StatoStampa.Destinazione = DEST_PDF;
  ImpostaScalaStampa();
  EXPECT_EQ(OffsetMetaPagina(), 297);
  EXPECT_EQ(OffsetMetaLarghezza(), 210);
  // No new scale call is needed here: the two offset functions look at these flags when called.
  // With a flag off they return the whole page size, with it on the half, 297 against 148 and 210
  // against 105.
  ParametriModello.StampaDoppiaVert = ParametriModello.StampaDoppiaOriz = true;
  EXPECT_EQ(OffsetMetaPagina(), 148);
  EXPECT_EQ(OffsetMetaLarghezza(), 105);
}

// ---------------------------------------------------------------------------------------------
// Text boxes

TEST_F(Renderer, TextBoxPlacementOnThePreview) {
  Anteprima(1);
  // Box from x 100 (device 103) 300 wide, middle line at y 50 (device 53).
  const std::string testo = "IIII";
  auto inchiostro = [&](int allineamento) {
    Pulisci();
    CacheCarattere.ColoreValido = false;
    DisegnaTesto(testo, allineamento, "Arial", 100, 50, 300, 0, 12, 0);
    return Inchiostro(0, 400);
  };
  auto sx = inchiostro(ALLINEA_SX), dx = inchiostro(ALLINEA_DX), ce = inchiostro(ALLINEA_CENTRO);
  // The width is measured in whatever font the canvas holds, so this has to come after the
  // drawings that set Arial 12.
  const int tw = LarghezzaTesto(testo);  // in the field's font, now set
  ASSERT_EQ(CanvasStampa().Font.Size, 12);
  ASSERT_GE(sx.first, 0);
  // Left-aligned text starts 2 dots inside the box. What remains is blank space belonging to the
  // first glyph, and the same amount must appear in the other two alignments because the text is
  // the same.
  const int appoggio = sx.first - (103 + 2);  // the glyphs' own left bearing
  EXPECT_GE(appoggio, 0);
  EXPECT_LE(appoggio, 3);
  // Right-aligned text ends 3 dots inside the box. With a text 40 wide, for example, it would
  // start at 103 + 300 - 40 - 3 = 360, and the centred one at 103 + 130 = 233. The box width
  // enters as 300, without the device offset that ScalaX would add.
  EXPECT_EQ(dx.first, 103 + 300 - tw - 3 + appoggio);
  EXPECT_EQ(ce.first, 103 + (300 - tw) / 2 + appoggio);
  // The text is centred on its middle line.
  Pulisci();
  DisegnaTesto(testo, ALLINEA_SX, "Arial", 100, 50, 300, 0, 12, 0);
  int alto = -1, basso = -1;
  for (int y = 0; y < 400; ++y)
    for (int x = 100; x < 410; ++x)
      if (Scuro(x, y)) {
        if (alto < 0) alto = y;
        basso = y;
      }
  // The tolerance allows for capitals not filling their text cell evenly above and below the
  // middle line.
  EXPECT_NEAR((alto + basso) / 2.0, 53, 3);
}

TEST_F(Renderer, OverlongTextStartsAtTheEdgeAndIsClippedOnThePreview) {
  Anteprima(1);
  ParametriModello.RiduciCaratteri = false;
  const std::string lungo = "IIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIII";
  // Guards the premise of the test: a text that fitted in 60 dots would prove nothing about
  // clipping.
  ASSERT_GT(LarghezzaTesto(lungo), 60);
  DisegnaTesto(lungo, ALLINEA_DX, "Arial", 100, 50, 60, 0, 12, 0);
  auto [l, r] = Inchiostro(0, 400);
  // Right alignment would put the start of this text far left of the box, so it falls back to the
  // left edge. The clip covers columns 103 to 162, and the last ink may stop a few columns short
  // where a gap between letters meets the edge.
  EXPECT_GE(l, 103);
  EXPECT_LE(l, 103 + 2);  // no inset: only the glyph's bearing
  EXPECT_LE(r, 103 + 60 - 1);
  EXPECT_GE(r, 103 + 60 - 4);  // cut at the edge, not shortened
}

TEST_F(Renderer, NothingIsDrawnForBlankTextsNarrowBoxesOrTopLines) {
  Anteprima(1);
  // Width and y both have a threshold of one layout unit, approached here from below with 0.9. A
  // text made only of spaces is treated like an empty one.
  struct Caso {
    std::string testo;
    double y, larghezza;
  } casi[] = {{"", 50, 100}, {"   ", 50, 100}, {"Testo", 50, 0.9}, {"Testo", 0.9, 100}, {"Testo", 0, 100}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.testo + "|" + std::to_string(c.y) + "|" + std::to_string(c.larghezza));
    Pulisci();
    DisegnaTesto(c.testo, ALLINEA_SX, "Arial", 10, c.y, c.larghezza, 0, 12, 0);
    EXPECT_EQ(PixelNonBianchi(), 0);
  }
}

TEST_F(Renderer, AutomaticReductionLowersOnePointAtATimeNeverBelowFive) {
  Anteprima(1);
  ParametriModello.RiduciCaratteri = true;
  const std::string testo = "Descrizione articolo";
  DisegnaTesto(testo, ALLINEA_SX, "Arial", 10, 50, 70, 0, 14, 0);
  const int ridotta = CacheCarattere.Dimensione;
  // Requires a size strictly between the two limits, so that the checks below test the fitting and
  // not the floor or the starting size.
  ASSERT_LT(ridotta, 14);
  ASSERT_GT(ridotta, 5);
  EXPECT_LE(LarghezzaTesto(testo), 70);  // the first size that fits
  // One point larger must no longer fit, which shows that the reduction stopped as soon as it
  // could. It changes the canvas font, so the check of the reduced size has to come first.
  ImpostaDimensioneCarattere(ridotta + 1);
  EXPECT_GT(LarghezzaTesto(testo), 70);

  // Three hundred wide letters do not fit in 70 dots at any permitted size, so the reduction ends
  // at its floor of 5.
  DisegnaTesto(std::string(300, 'W'), ALLINEA_SX, "Arial", 10, 50, 70, 0, 14, 0);
  EXPECT_EQ(CacheCarattere.Dimensione, 5);

  // With the option off the full 14 points return, so a reduction made for one text does not stick
  // to the next.
  ParametriModello.RiduciCaratteri = false;
  DisegnaTesto(testo, ALLINEA_SX, "Arial", 10, 50, 70, 0, 14, 0);
  EXPECT_EQ(CacheCarattere.Dimensione, 14);
}

TEST_F(Renderer, PdfShortensOverlongTextsToTheBox) {
  if (!HaComando("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) missing: scripts/setup installs it";
  ParametriModello.RiduciCaratteri = false;
  std::string pdf = SuPdf([] {
    DisegnaTesto("Prima Seconda Terza Quarta Quinta Sesta Settima", ALLINEA_SX, "Arial", 20, 40, 40, 0, 12, 0);
    DisegnaTesto("Destra", ALLINEA_DX, "Arial", 20, 80, 60, 0, 12, 0);
  });
  auto parole = ParolePdf(pdf);
  ASSERT_FALSE(parole.empty());
  bool prima = false;
  for (const Parola& p : parole) {
    SCOPED_TRACE(p.Testo);
    if (p.yMin < 60) {
      EXPECT_LE(p.xMax, 60.05);  // the box ends at 20 + 40 mm
      prima |= p.Testo == "Prima";
    } else {
      EXPECT_EQ(p.Testo, "Destra");
      EXPECT_NEAR(p.xMax, 80 - 0.3, 0.25);  // ends 3 tenths inside the box
    }
  }
  EXPECT_TRUE(prima);
  // The last word has to be absent from the page's text. Clipping alone could hide it on paper and
  // still leave it for the tool to find.
  EXPECT_EQ(Testi(parole).find("Settima"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// Fields

TEST_F(Renderer, FieldTextsCaptionsPrefixesAndParts) {
  if (!HaComando("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) missing: scripts/setup installs it";
  RecParDoc2 base;
  base.Cart1 = base.Cart2 = "Arial";
  base.Size1 = base.Size2 = 10;
  base.x1 = 20;
  base.y1 = 30;
  base.x2 = 120;
  base.y2 = 60;
  base.Lung1 = 80;
  // A width below 1 switches a part off: with lung1 at 0 and lung2 at 10 the value appears on the
  // second line only. Code 103 puts the caption before the value unless the caption is blank, and
  // a blank value suppresses its prefix and suffix as well.
  struct Caso {
    const char* nome;
    int alln1;
    double lung1, lung2;
    std::string prefisso, suffisso, valore, didascalia;
    std::string atteso;
  } casi[] = {
      {"valore", 1, 80, 0, "", "", "Rossi", "Cliente", "Rossi"},
      {"didascalia 103", 103, 80, 0, "", "", "Rossi", "Cliente", "Cliente Rossi"},
      {"didascalia vuota", 103, 80, 0, "", "", "Rossi", " ", "Rossi"},
      {"prefisso e suffisso", 1, 80, 0, "Sig.", "Spa", "Rossi", "", "Sig. Rossi Spa"},
      {"nulla intorno al vuoto", 1, 80, 0, "Sig.", "Spa", "  ", "", ""},
      {"solo parte 2", 1, 0, 10, "", "", "Rossi", "", "Rossi"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    RecParDoc2 v = base;
    v.Alln1 = c.alln1;
    v.Lung1 = c.lung1;
    v.Lung2 = c.lung2;
    v.Prefisso = c.prefisso;
    v.Suffisso = c.suffisso;
    auto parole = ParolePdf(SuPdf([&] { StampaCampoModello(v, c.valore, c.didascalia, 1); }));
    EXPECT_EQ(Testi(parole), c.atteso);
    for (const Parola& p : parole) {
      // The sum of top and bottom is twice the middle line, so a tolerance of 2 on the sum means 1
      // mm on the line.
      if (c.lung1 < 1) EXPECT_NEAR(p.yMin + p.yMax, 2 * 60, 2);  // part 2's line
      else EXPECT_NEAR(p.yMin + p.yMax, 2 * 30, 2);
    }
  }
  // A right-aligned caption field ends 3 tenths inside its box.
  RecParDoc2 v = base;
  v.Alln1 = 103;
  auto parole = ParolePdf(SuPdf([&] { StampaCampoModello(v, "Rossi", "Cliente", 1); }));
  ASSERT_EQ(parole.size(), 2u);
  // The value is the second word, after the caption. The box starts at 20 and is 80 wide, so it
  // ends at 100 mm.
  EXPECT_NEAR(parole[1].xMax, 100 - 0.3, 0.25);
}

// A single field call has to print both copies. The distance between them is a whole number of
// layout units: half of 297 is 148.5 but the shift is 148, and the tolerance of 0.2 is narrow
// enough to tell the two apart.
TEST_F(Renderer, FieldsOnTheSecondCopy) {
  if (!HaComando("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) missing: scripts/setup installs it";
  RecParDoc2 v;
  v.Cart1 = "Arial";
  v.Size1 = 10;
  v.Alln1 = 1;
  v.x1 = 20;
  v.y1 = 30;
  v.Lung1 = 50;
  ParametriModello.StampaDoppiaVert = true;
  auto parole = ParolePdf(SuPdf([&] { StampaCampoModello(v, "Copia", "", 1); }));
  ASSERT_EQ(parole.size(), 2u);
  EXPECT_NEAR(parole[1].yMin - parole[0].yMin, 148, 0.2);  // half of 297
  EXPECT_NEAR(parole[1].xMin, parole[0].xMin, 0.1);

  ParametriModello.StampaDoppiaVert = false;
  ParametriModello.StampaDoppiaOriz = true;
  parole = ParolePdf(SuPdf([&] { StampaCampoModello(v, "Copia", "", 1); }));
  ASSERT_EQ(parole.size(), 2u);
  EXPECT_NEAR(parole[1].xMin - parole[0].xMin, 105, 0.2);  // half of 210
  EXPECT_NEAR(parole[1].yMin, parole[0].yMin, 0.1);
}

TEST_F(Renderer, FramesShowEmptyFieldsAndOutlineTheirBoxes) {
  Anteprima(1);
  CorniciDati.Attive = true;
  RecParDoc2 v;
  v.Cart1 = "Arial";
  v.Size1 = 10;
  // The field asks for red, so finding black on the canvas at the end shows that drawing the frame
  // changed the font colour.
  v.Colr1 = static_cast<int>(clRed);
  v.x1 = 100;
  v.y1 = 100;
  v.Lung1 = 200;
  StampaCampoModello(v, "", "", 1);
  // The box outline: its left edge is a full column from top to bottom of the text cell.
  int alto = 100 + 3 - AltezzaTesto("...") / 2;
  EXPECT_TRUE(Scuro(103, alto + 1));
  EXPECT_TRUE(Scuro(103 + 200 - 1, alto + 1));
  // Two rows are left out at each end so that the horizontal edges of the frame do not count; the
  // leftmost ink is then its left side.
  auto [l, r] = Inchiostro(alto + 2, alto + AltezzaTesto("...") - 2);
  EXPECT_EQ(l, 103);
  // The top and bottom edges alone account for about 400 pixels, so a higher count needs the sides
  // and the dots too.
  EXPECT_GT(PixelNonBianchi(), 2 * 200);  // outline plus the dots
  EXPECT_EQ(CanvasStampa().Font.Color, clBlack);  // the outline leaves the font black
}

TEST_F(Renderer, BarcodePartGoesToItsHookWhetherTheTextIsActiveOrNot) {
  Anteprima(1);
  std::vector<std::string> visti;
  // The hook is global and keeps a reference to the local vector, so it has to be removed before
  // the test returns.
  DisegnaCodiceBarreCampo = [&](const RecParDoc2&, const std::string& valore, double, double) {
    visti.push_back(valore);
  };
  RecParDoc2 v;  // no text part: inactive
  v.hCodBar = 10;
  StampaCampoModello(v, "123", "", 1);
  // This flag suppresses the barcode even though a height is set. The third call tries the
  // reverse, flag off and height 0, which also prints none, so only "123" reaches the hook.
  v.DisCodBarOk = true;
  StampaCampoModello(v, "456", "", 1);
  v.DisCodBarOk = false;
  v.hCodBar = 0;
  StampaCampoModello(v, "789", "", 1);
  DisegnaCodiceBarreCampo = nullptr;
  EXPECT_EQ(visti, std::vector<std::string>{"123"});
}

// ---------------------------------------------------------------------------------------------
// Font cache

TEST_F(Renderer, FontCacheSetsTheFontOnceForManyFields) {
  // The picture is taller than usual because the thirty fields are 40 apart and the last one lies
  // at 10 + 29 x 40 = 1170.
  Anteprima(1, 1400);
  RecParDoc2 v;
  v.Cart1 = "Times New Roman";
  v.Size1 = 11;
  v.Styl1t = 1;
  v.Colr1 = 0x0000FF;
  v.Lung1 = 100;
  v.x1 = 10;
  v.y1 = 10;
  StampaCampoModello(v, "Uno", "", 1);
  // Read after the first field, which has to set the font. The other twenty-nine ask for the same
  // one and must leave the counter unchanged.
  const int64_t dopoIlPrimo = CacheCarattere.Impostazioni;
  for (int i = 1; i < 30; ++i) {
    v.y1 = 10 + i * 40;
    StampaCampoModello(v, "Valore " + std::to_string(i), "", 1);
  }
  EXPECT_EQ(CacheCarattere.Impostazioni, dopoIlPrimo);

  // A new page sets the colour again, and only the colour.
  NuovaPaginaModello();
  // Read after the page change, so the settings made by the change itself are not counted, only
  // those of the field that follows.
  const int64_t pagina = CacheCarattere.Impostazioni;
  StampaCampoModello(v, "Pagina 2", "", 1);
  EXPECT_EQ(CacheCarattere.Impostazioni, pagina + 2);  // style back to 1 after the page's 0, colour
  EXPECT_EQ(CanvasStampa().Font.Color, static_cast<TColor>(0x0000FF));

  // After a barcode the cache is empty and the target's colour is 0.
  AzzeraCacheCarattere();
  EXPECT_EQ(CacheCarattere.Nome, "");
  EXPECT_EQ(CacheCarattere.Dimensione, 0);
  EXPECT_EQ(CacheCarattere.Colore, 0);
  EXPECT_EQ(CacheCarattere.Stile, 0);
  EXPECT_EQ(CanvasStampa().Font.Color, clBlack);
  // Style 1 and a red colour both differ from the 0 left in the emptied cache, so name, size,
  // style and colour all have to be set again. In a TColor the low byte is red, hence 0x0000FF.
  StampaCampoModello(v, "Di nuovo", "", 1);
  EXPECT_EQ(CanvasStampa().Font.Name, "Times New Roman");
  EXPECT_EQ(CanvasStampa().Font.Size, 11);
  EXPECT_EQ(CanvasStampa().Font.Style, fsBold);
  EXPECT_EQ(CanvasStampa().Font.Color, static_cast<TColor>(0x0000FF));
}

TEST_F(Renderer, FontSizeCorrectionStylesAndColours) {
  ParametriModello.CorrezioneCarattere = 2;
  // The correction is added on the printer and the PDF but not on the preview, so a request for 10
  // becomes 12 there. The cache remembers the requested 10 and not the corrected size.
  struct Caso {
    TDestinazioneStampa dest;
    int dimensione;
  } casi[] = {{DEST_ANTEPRIMA, 10}, {DEST_STAMPANTE, 12}, {DEST_PDF, 12}};
  for (const Caso& c : casi) {
    StatoStampa.Destinazione = c.dest;
    ImpostaDimensioneCarattere(10);
    EXPECT_EQ(CanvasStampa().Font.Size, c.dimensione) << c.dest;
    EXPECT_EQ(CacheCarattere.Dimensione, 10);
  }
  // Codes 1 to 3 combine bold and italic, the tested codes from 4 up give underline, and a
  // negative code gives plain text like 0.
  const std::pair<int, TFontStyles> stili[] = {{0, 0}, {1, fsBold}, {2, fsItalic}, {3, fsBold | fsItalic},
                                               {4, fsUnderline}, {9, fsUnderline}, {-3, 0}};
  for (auto [codice, stile] : stili) {
    ImpostaStileCarattere(codice);
    EXPECT_EQ(CanvasStampa().Font.Style, stile) << codice;
  }
  // Negative colours are drawn as black, for text and for the pen alike.
  ImpostaColoreCarattere(-7);
  EXPECT_EQ(CanvasStampa().Font.Color, clBlack);
  ImpostaColorePenna(-1);
  EXPECT_EQ(CanvasStampa().Pen.Color, clBlack);
  ImpostaColorePenna(0x00FF00);
  EXPECT_EQ(CanvasStampa().Pen.Color, clLime);
}

TEST_F(Renderer, PenWidthsThickenOnlyOnThePreview) {
  // A width of 0 or below is raised to at least 1. With thick lines on, the preview gives 3 for
  // both 0 and 1, whereas the printer and the PDF keep the given width.
  struct Caso {
    TDestinazioneStampa dest;
    bool spesse;
    int dato, atteso;
  } casi[] = {{DEST_ANTEPRIMA, false, 1, 1}, {DEST_ANTEPRIMA, true, 1, 3}, {DEST_ANTEPRIMA, true, 0, 3},
              {DEST_STAMPANTE, true, 2, 2},  {DEST_PDF, true, 1, 1},       {DEST_PDF, false, -4, 1}};
  for (const Caso& c : casi) {
    StatoStampa.Destinazione = c.dest;
    StatoStampa.LineeSpesse = c.spesse;
    ImpostaSpessorePenna(c.dato);
    EXPECT_EQ(CanvasStampa().Pen.Width, c.atteso) << c.dest << " " << c.spesse << " " << c.dato;
  }
}

// ---------------------------------------------------------------------------------------------
// Figures

TEST_F(Renderer, LineRunsFromTheTopLeftCornerOfItsBox) {
  Anteprima(1);
  RecFiguraModello f;
  f.Tipo = 2;
  // The x coordinates are given in reverse. The line must still run from the smaller corner to the
  // larger, from device (13, 13) to (103, 53), passing near (58, 33) halfway.
  f.x1 = 100;
  f.y1 = 10;
  f.x2 = 10;
  f.y2 = 50;
  ParametriModello.FigureModello[0] = f;
  DisegnaFigureModello();
  EXPECT_TRUE(Toccato(13, 13) || Toccato(14, 13));
  EXPECT_TRUE(Toccato(58, 33) || Toccato(58, 32) || Toccato(58, 34));
  EXPECT_FALSE(Toccato(101, 14));  // the other diagonal stays blank
  EXPECT_FALSE(Toccato(14, 51));
}

TEST_F(Renderer, RoundedCornersAreAQuarterOfTheShorterSide) {
  // The shorter side is 80 and its quarter 20. The result is the full width of the corner ellipse,
  // so the curve takes up half of it along each side.
  EXPECT_EQ(RaggioAngolo(0, 0, 400, 80), 20);  // 40 x 8 at scale 10
  EXPECT_EQ(RaggioAngolo(0, 0, 10, 100), 2);    // 2.5 rounds to even
  EXPECT_EQ(RaggioAngolo(0, 0, 14, 100), 4);    // 3.5

  // 20 x 20 corner ellipses: the outline leaves the corner pixel and starts 10 along each side.
  Anteprima(10);
  RecFiguraModello f;
  f.Tipo = 3;
  f.x1 = 10;
  f.y1 = 10;
  f.x2 = 50;
  f.y2 = 18;
  // The sixth slot is used while those before it stay at their defaults, so the drawing loop has
  // to pass over unused entries and go on.
  ParametriModello.FigureModello[5] = f;
  DisegnaFigureModello();
  EXPECT_FALSE(Scuro(103, 103));
  // The box starts at device 103 and its curve covers the first 10 dots, so 12 along the top is on
  // the straight edge and 5 along is still blank.
  EXPECT_TRUE(Scuro(103 + 12, 103));
  EXPECT_FALSE(Scuro(103 + 5, 103));
  EXPECT_TRUE(Scuro(103 + 200, 103));
  EXPECT_TRUE(Scuro(103, 143));
}

TEST_F(Renderer, FilledFiguresUseTheFillColourAndLeaveTheBrushAsFound) {
  for (int tipo : {5, 6}) {
    SCOPED_TRACE(tipo);
    Anteprima(1);
    // A transparent green brush is set beforehand. It differs from the blue fill in colour and
    // style, so a brush not restored would show in the last two checks.
    ImpostaPennello(0x00FF00, true);
    RecFiguraModello f;
    f.Tipo = tipo;
    f.ColoreLinea = 0;
    f.ColoreRiempimento = 0xFF0000;  // blue
    f.x1 = 10;
    f.y1 = 10;
    f.x2 = 110;
    f.y2 = 60;
    ParametriModello.FigureModello[0] = f;
    DisegnaFigureModello();
    // The middle of the box is (60, 35), and the preview offset of 3 brings it to (63, 38).
    EXPECT_EQ(BitmapAnteprima().GetPixel(63, 38), clBlue);
    EXPECT_TRUE(Scuro(63, 13));  // the outline with the pen
    EXPECT_EQ(LeggiColorePennello(), 0x00FF00);
    EXPECT_EQ(CanvasStampa().Brush.Style, bsClear);
  }
}

TEST_F(Renderer, FiguresWithoutKindCornerOrThicknessAreSkipped) {
  RecFiguraModello buona;
  buona.Tipo = 1;
  buona.x1 = 10;
  buona.y1 = 10;
  buona.x2 = 50;
  buona.y2 = 50;
  buona.Spessore = 1;
  // Each function spoils one field of an otherwise drawable figure, so a blank picture can only be
  // due to that field. The figure drawn after the loop shows that the unspoiled one does leave
  // ink.
  struct Caso {
    const char* nome;
    void (*guasta)(RecFiguraModello&);
  } casi[] = {{"tipo 0", [](RecFiguraModello& f) { f.Tipo = 0; }},
              {"tipo negativo", [](RecFiguraModello& f) { f.Tipo = -1; }},
              {"x2 0", [](RecFiguraModello& f) { f.x2 = 0; }},
              {"y2 negativo", [](RecFiguraModello& f) { f.y2 = -5; }},
              {"spessore 0", [](RecFiguraModello& f) { f.Spessore = 0; }}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Anteprima(1);
    RecFiguraModello f = buona;
    c.guasta(f);
    ParametriModello.FigureModello[0] = f;
    DisegnaFigureModello();
    EXPECT_EQ(PixelNonBianchi(), 0);
  }
  Anteprima(1);
  ParametriModello.FigureModello[0] = buona;
  ParametriModello.FigureModello[0].ColoreLinea = -100;  // negative: black
  DisegnaFigureModello();
  EXPECT_EQ(BitmapAnteprima().GetPixel(13, 30), clBlack);
}

TEST_F(Renderer, FiguresExtremes) {
  auto& fig = ParametriModello.FigureModello;
  // The values stand for kind, line colour, fill colour, thickness, x1, x2, y1 and y2: both x come
  // before both y.
  fig[0] = {1, 0, 0, 1, 30, 150, 10, 20};
  fig[1] = {2, 0, 0, 1, 12, 170, 10, 10};
  fig[2] = {2, 0, 0, 0, 5, 190, 10, 10};  // no thickness: ignored
  fig[3] = {2, 0, 0, 1, 0, 100, 10, 10};  // x1 0: not a smallest x
  EXPECT_DOUBLE_EQ(MassimoXFigure(), 170);
  // The smallest valid x1 is 12, since 5 belongs to a figure without thickness. The argument caps
  // the result, so a page width of 8 returns 8.
  EXPECT_DOUBLE_EQ(MinimoXFigure(200), 12);
  EXPECT_DOUBLE_EQ(MinimoXFigure(8), 8);  // never above the page width
}

// ---------------------------------------------------------------------------------------------
// Pictures and photos

class RendererImmagini : public Renderer {
 protected:
  void SetUp() override {
    Renderer::SetUp();
    // Both test pictures are twice as wide as high, which keeps the expected proportions easy to
    // follow.
    TBitmap b(200, 100);
    b.Canvas().Brush.Color = clRed;
    b.Canvas().FillRect(Rect(0, 0, 200, 100));
    b.SaveToBmpFile(dir + "Logo1.bmp");
    TBitmap j(100, 50);
    j.Canvas().Brush.Color = clRed;
    j.Canvas().FillRect(Rect(0, 0, 100, 50));
    j.SaveToJpegFile(dir + "foto.JPG");
    // The printer at one dot per layout unit, every picture through the bitmap printing.
    StatoStampa.Destinazione = DEST_STAMPANTE;
    ParametriModello.LarghezzaFoglio = 210;
    ImpostaScalaStampa();
    // Overrides the scale just computed, so it has to come after that call, which is still needed
    // for the printer's zero offset. Layout units and recorded dots are then the same numbers.
    StatoStampa.ScalaX = StatoStampa.ScalaY = 1;
    // The hook receives height before width, while Bounds takes width first. It records both the
    // target rectangle and the size of the source bitmap in place of printing.
    StampaBitmap = [this](TCanvas&, int x, int y, const TBitmap& bmp, int h, int w) {
      rettangoli.push_back(Bounds(x, y, w, h));
      dimensioni.push_back({bmp.Width(), bmp.Height()});
    };
  }
  // Pictures are numbered from 1 in the calls and stored from 0 in the layout.
  RecImmagineModello& Immagine(int n) { return ParametriModello.ImmaginiModello[n - 1]; }
  std::vector<TRect> rettangoli;
  std::vector<TSize> dimensioni;
};

TEST_F(RendererImmagini, AutomaticCornerKeepsTheProportions) {
  RecImmagineModello& im = Immagine(1);
  // With x2 and y2 both 0 the height defaults to 15 and the width follows from it, 30 units. The
  // reference points into the layout, so the checks below see the corner written back there.
  im = {true, "Logo1.bmp", 10, 0, 20, 0, false, false};
  DisegnaImmagineModello(0, 0, 1);
  EXPECT_EQ(im.y2, 35);  // 15 high, kept in the layout
  EXPECT_EQ(im.x2, 40);  // 200 x 15 / 100
  ASSERT_EQ(rettangoli.size(), 1u);
  EXPECT_EQ(rettangoli[0], Rect(10, 20, 40, 35));
  EXPECT_EQ(dimensioni[0], (TSize{200, 100}));

  Immagine(2) = {true, "Logo1.bmp", 10, 50, 20, 0, false, false};  // y2 from the width
  // The box is 40 wide, so the height is 40 x 100 / 200 = 20 and the stored y2 becomes 40. The
  // offsets 5 and 7 move the printed rectangle only and are not written into the layout.
  DisegnaImmagineModello(5, 7, 2);
  EXPECT_EQ(Immagine(2).y2, 40);
  EXPECT_EQ(rettangoli[1], Rect(15, 27, 55, 47));  // with the copy offsets
}

TEST_F(RendererImmagini, CentringFitsWithTruncation) {
  // Either flag makes the picture keep its proportions inside the box, and each flag then centres
  // it along its own axis. In a box 50 x 10 the picture becomes 20 x 10, and horizontal centring
  // moves it by (50 - 20) / 2 = 15.
  struct Caso {
    bool cx, cy;
    int x1, x2, y1, y2;
    TRect atteso;
  } casi[] = {
      {false, false, 0, 50, 0, 10, Rect(0, 0, 50, 10)},   // stretched over the box
      {true, false, 0, 50, 0, 10, Rect(15, 0, 35, 10)},   // 20 x 10, moved by 15
      {false, true, 0, 50, 0, 10, Rect(0, 0, 20, 10)},    // kept at x1
      {true, true, 0, 33, 0, 40, Rect(0, 12, 33, 28)},    // 33 x 16 (16.5 truncated), down by 12
      {true, true, 10, 41, 0, 40, Rect(10, 12, 41, 27)},  // 31 x 15.5 -> 15, down by 12 (12.5)
  };
  for (const Caso& c : casi) {
    rettangoli.clear();
    Immagine(3) = {true, "Logo1.bmp", c.x1, c.x2, c.y1, c.y2, c.cx, c.cy};
    DisegnaImmagineModello(0, 0, 3);
    ASSERT_EQ(rettangoli.size(), 1u);
    EXPECT_EQ(rettangoli[0], c.atteso) << c.cx << c.cy << " " << c.x1 << "-" << c.x2;
  }
}

TEST_F(RendererImmagini, StretchDrawOptionAndOtherTargetsSkipTheBitmapPrinting) {
  Immagine(1) = {true, "Logo1.bmp", 10, 50, 10, 30, false, false};
  ParametriModello.StretchDraw = true;
  DisegnaImmagineModello(0, 0, 1);
  EXPECT_TRUE(rettangoli.empty());
  ParametriModello.StretchDraw = false;
  Anteprima(1);
  DisegnaImmagineModello(0, 0, 1);
  EXPECT_TRUE(rettangoli.empty());
  EXPECT_EQ(BitmapAnteprima().GetPixel(30, 20), clRed);  // stretched on the preview instead

  // Without the hook the printer falls back to the canvas's stretched draw.
  StampaBitmap = nullptr;
  StatoStampa.Destinazione = DEST_STAMPANTE;
  // With the hook empty the printer must still accept the picture; here the check is only that
  // nothing is thrown.
  EXPECT_NO_THROW(DisegnaImmagineModello(0, 0, 1));
}

TEST_F(RendererImmagini, MissingPictureIsReportedAndThePageGoesOn) {
  Immagine(1) = {true, "Manca.bmp", 10, 50, 10, 30, false, false};
  Immagine(2) = {true, "Logo1.bmp", 10, 50, 10, 30, false, false};
  Immagine(3) = {false, "Logo1.bmp", 10, 50, 10, 30, false, false};  // not inserted
  Immagine(4) = {true, "  ", 10, 50, 10, 30, false, false};           // no name
  // Of the four entries only the first reports an error. An entry not inserted or with a blank
  // name is passed over without a message, and the second is drawn even though the first failed.
  for (int n = 1; n <= 4; ++n) DisegnaImmagineModello(0, 0, n);
  auto mostrati = ModalDriver::ShownOf("TFormDomand");
  ASSERT_EQ(mostrati.size(), 1u);
  EXPECT_NE(mostrati[0].Text.find("File immagine \"" + dir + "Manca.bmp\" non trovato"), std::string::npos)
      << mostrati[0].Text;
  EXPECT_EQ(rettangoli.size(), 1u);  // picture 2 still drawn
  EXPECT_NE(qortest::ReadFileBytes(PercorsoProgramma("ErrorNumGlobal.tmp")).find("Manca.bmp"), std::string::npos);
}

TEST_F(RendererImmagini, PhotosFittedToTheLine) {
  ParametriModello.FotoArticoli = true;
  ParametriModello.PassoDettaglio = 6;
  ParametriModello.FotoX1 = 10;
  ParametriModello.FotoSpazioSopra = 1;
  // The tops come from the line at 50, less half the step of 6, plus the space of 1 above, which
  // gives 48. A second x of 0 leaves the width to the proportions; otherwise the photo is fitted
  // into the box and centred in both directions.
  struct Caso {
    int x2, altezza;
    TRect atteso;
  } casi[] = {
      {0, 20, Rect(10, 48, 50, 68)},     // height 20, width by proportion (100 x 20 / 50)
      {0, 0, Rect(10, 48, 22, 54)},      // PassoDettaglio high
      {100, 20, Rect(35, 48, 75, 68)},   // 40 wide centred in 90
      {50, 30, Rect(10, 53, 50, 73)},    // 40 x 20 centred down by 5 in 30
      {50, 21, Rect(10, 48, 50, 68)},    // (21 - 20) div 2 is 0: stays at the top
  };
  for (const Caso& c : casi) {
    rettangoli.clear();
    ParametriModello.FotoX2 = c.x2;
    ParametriModello.FotoAltezza = c.altezza;
    DisegnaFotoFile(dir + "foto.JPG", 0, 0, 50);
    ASSERT_EQ(rettangoli.size(), 1u);
    EXPECT_EQ(rettangoli[0], c.atteso) << c.x2 << " " << c.altezza;
  }
  EXPECT_TRUE(FileExists(PercorsoProgramma("Tmp.bmp")));  // JPEG through the scratch bitmap
  rettangoli.clear();
  // Unlike a layout picture, a photo that cannot be found is skipped without a dialog, so the
  // printing of the lines is not interrupted.
  DisegnaFotoFile(dir + "manca.jpg", 0, 0, 50);
  DisegnaFotoFile("", 0, 0, 50);
  EXPECT_TRUE(rettangoli.empty());
  EXPECT_TRUE(ModalDriver::ShownOf("TFormDomand").empty());
}

// ---------------------------------------------------------------------------------------------
// Detail

TEST_F(Renderer, SeparatorsAndThePendingOneAfterAnAnnotation) {
  // Column 500 lies between the two ends of the separator, so scanning that one column finds the
  // row of each line drawn.
  auto righe = [&]() {
    std::vector<int> y;
    for (int r = 0; r < 400; ++r)
      if (Scuro(500, r)) y.push_back(r);
    return y;
  };
  ParametriModello.RigaSeparatrice = true;
  ParametriModello.SepX1 = 20;
  ParametriModello.SepX2 = 900;
  ParametriModello.SepSpazioSotto = 2;
  ParametriModello.PassoDettaglio = 5;
  ParametriModello.PassoAnnotazioni = 3;
  ParametriModello.YInizioDettaglio = 50;
  ParametriModello.SepColore = -1;

  Anteprima(1);
  DisegnaSeparatoreRighe(100);  // 100 - 3 + 5 + 2 = 104, device 107
  EXPECT_EQ(righe(), std::vector<int>{107});
  EXPECT_EQ(CanvasStampa().Pen.Color, clBlack);

  // The pending separator lies at 102.5, and 2.5 thousandths play no part: it rounds to the even
  // 102 and the offset makes it 105. It is drawn only when it is below the detail start and above
  // the separator of the line itself.
  struct Caso {
    int inizioDettaglio;
    double yAnnotazione, yRiga;
    std::vector<int> attese;
  } casi[] = {
      {50, 100, 103, {105, 110}},  // pending at 102.5 (device 105), own at 107 (110)
      {103, 100, 103, {110}},      // not below the detail start
      {50, 100, 97, {104}},        // not above the line's own separator (101)
  };
  for (const Caso& c : casi) {
    Anteprima(1);
    ParametriModello.YInizioDettaglio = c.inizioDettaglio;
    LasciaSeparatorePendente(c.yAnnotazione);
    DisegnaSeparatorePendente(c.yRiga);
    DisegnaSeparatoreRighe(c.yRiga);
    // The third case gives this call its force: for a line at 102 the own separator would be at
    // 106, so a pending one at 102.5 would now qualify. Its absence shows that the first attempt
    // discarded it.
    DisegnaSeparatorePendente(c.yRiga + 5);  // cleared after one try
    EXPECT_EQ(righe(), c.attese) << c.inizioDettaglio << " " << c.yRiga;
  }

  Anteprima(1);
  ParametriModello.StampaDoppiaVert = true;
  ParametriModello.AltezzaFoglio = 400;  // half 200
  // The half height used for the second copy is computed here, so the call has to be repeated
  // after the sheet height changes. The second line then appears 200 below the first, at 307.
  ImpostaScalaStampa();
  Pulisci();
  DisegnaSeparatoreRighe(100);
  EXPECT_EQ(righe(), (std::vector<int>{107, 307}));
}

TEST_F(Renderer, LineFitsTheDetail) {
  ParametriModello.PassoDettaglio = 10;
  ParametriModello.YFineDettaglio = 100;
  // The limit is inclusive: with a step of 10 and an end at 100, the last y that fits is 91.
  EXPECT_TRUE(RigaEntraNelDettaglio(91));
  EXPECT_FALSE(RigaEntraNelDettaglio(91.01));
  EXPECT_TRUE(RigaEntraNelDettaglio(20));
}

// ---------------------------------------------------------------------------------------------
// The PDF page matches the layout's millimetres

TEST_F(Renderer, PdfRectanglesLandOnTheLayoutsMillimetres) {
  if (!HaComando("pdftoppm")) GTEST_SKIP() << "pdftoppm (poppler-utils) missing: scripts/setup installs it";
  struct Caso {
    const char* nome;
    int larghezza;
    double unita;  // layout units per millimetre
  } casi[] = {{"millimetri", 210, 1}, {"decimi", 2100, 10}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // Starts each case from an empty layout, so the two runs differ only in their unit.
    ParametriModello = RecParametriModello{};
    auto& fig = ParametriModello.FigureModello;
    // Multiplying by the unit describes the same rectangle in either layout: 20 mm is 20 in the
    // first and 200 in the second. Both must give the same page.
    fig[0] = {1, 0, 0, 3, 20 * c.unita, 80 * c.unita, 30 * c.unita, 60 * c.unita};
    fig[1] = {5, 0, 0xFF0000, 1, 120 * c.unita, 190 * c.unita, 200 * c.unita, 280 * c.unita};
    std::string pdf = SuPdf([] { DisegnaFigureModello(); }, c.larghezza);
    std::string png = dir + "pagina";
    // At 254 dots per inch a millimetre is exactly ten pixels, so A4 becomes 2100 x 2970. The
    // single-file option leaves out the page number, which is why the picture is loaded by the
    // bare name plus extension.
    ASSERT_EQ(std::system(("pdftoppm -r 254 -png -singlefile '" + pdf + "' '" + png + "'").c_str()), 0);
    TBitmap pagina;
    pagina.LoadFromFile(png + ".png");
    EXPECT_NEAR(pagina.Width(), 2100, 1);  // A4 in whole points rounds up a pixel
    EXPECT_NEAR(pagina.Height(), 2970, 1);
    // Ten pixels a millimetre: each rectangle's inked bounds sit at its corners.
    auto bordi = [&](int x0, int y0, int x1, int y1) {
      int l = 99999, t = 99999, r = -1, b = -1;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
          TColor p = pagina.GetPixel(x, y);
          // The limit is higher than in Scuro so that the smoothed edge pixels of the outline
          // count towards its bounds.
          if (GetRValue(p) + GetGValue(p) + GetBValue(p) < 600) {
            l = std::min(l, x);
            t = std::min(t, y);
            r = std::max(r, x);
            b = std::max(b, y);
          }
        }
      return Rect(l, t, r, b);
    };
    // Each search window surrounds one rectangle with room to spare and excludes the other, so the
    // bounds cannot mix.
    TRect a = bordi(100, 200, 1000, 700);
    EXPECT_NEAR(a.Left, 200, 3);
    EXPECT_NEAR(a.Top, 300, 3);
    EXPECT_NEAR(a.Right, 800, 3);
    EXPECT_NEAR(a.Bottom, 600, 3);
    TRect p = bordi(1100, 1900, 2000, 2900);
    EXPECT_NEAR(p.Left, 1200, 2);
    EXPECT_NEAR(p.Top, 2000, 2);
    EXPECT_NEAR(p.Right, 1900, 2);
    EXPECT_NEAR(p.Bottom, 2800, 2);
    EXPECT_EQ(pagina.GetPixel(1550, 2400), clBlue);
  }
}

TEST_F(Renderer, JpegLogoIsEmbeddedOnceForAllPages) {
  TBitmap j(300, 120);
  j.Canvas().Brush.Color = clNavy;
  j.Canvas().FillRect(Rect(0, 0, 150, 120));
  j.SaveToJpegFile(dir + "Logo1.jpg");
  ParametriModello.ImmaginiModello[0] = {true, "Logo1.jpg", 10, 60, 10, 30, true, true};
  std::string pdf = SuPdf([] {
    for (int pagina = 1; pagina <= 4; ++pagina) {
      if (pagina > 1) {
        // The document moves to its new page before the layout code resets its page state, so
        // those settings apply to the new page.
        PdfModello().NewPage();
        NuovaPaginaModello();
      }
      DisegnaImmagineModello(0, 0, 1);
    }
  });
  std::string bytes = qortest::ReadFileBytes(pdf);
  size_t n = 0;
  // DCTDecode is the PDF filter for JPEG data and is named in the dictionary of each such stream.
  // One occurrence after four pages means that the pages share a single embedded picture.
  for (size_t p = bytes.find("/DCTDecode"); p != std::string::npos; p = bytes.find("/DCTDecode", p + 1)) ++n;
  EXPECT_EQ(n, 1u);
}

TEST_F(Renderer, PdfIsLandscapeForSideBySideCopies) {
  ParametriModello.StampaDoppiaOriz = true;
  // The orientation is set on each preparation, in both directions: the second call has to return
  // to portrait and not keep the landscape of the first.
  PreparaPdfModello(dir + "x.pdf");
  EXPECT_EQ(PdfModello().Orientation, poLandscape);
  ParametriModello.StampaDoppiaOriz = false;
  PreparaPdfModello(dir + "x.pdf");
  EXPECT_EQ(PdfModello().Orientation, poPortrait);
}

}  // namespace
