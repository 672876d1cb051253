#include <gtest/gtest.h>

#include <cmath>

#include "platform/gfx/Canvas.h"
#include "platform/gfx/Graphics.h"

namespace {

// A white bitmap whose canvas works in pixels.
struct Board {
  TBitmap bmp;
  TCanvas& c;
  Board(int w, int h) : bmp(w, h), c(bmp.Canvas()) {}
  TColor At(int x, int y) const { return bmp.GetPixel(x, y); }
};

int Dark(TColor c) { return GetRValue(c) < 128 && GetGValue(c) < 128 && GetBValue(c) < 128; }

// Advance widths of "Qorvane" in font units (2048 per em) of Arial and its metric twins.
constexpr int kQorvaneSans = 1593 + 1139 + 682 + 1024 + 1139 + 1139 + 1139;
constexpr int kQorvaneSerif = 1479 + 1024 + 682 + 1024 + 909 + 1024 + 909;
constexpr int kQorvaneSansBold = 1593 + 1251 + 797 + 1139 + 1139 + 1251 + 1139;

}  // namespace

TEST(Canvas, ShapesCoverThePixelsOfTheOldPlatform) {
  Board b(100, 100);
  b.c.Brush.Color = clRed;
  b.c.FillRect(Rect(10, 10, 20, 20));
  EXPECT_EQ(b.At(10, 10), clRed);
  EXPECT_EQ(b.At(19, 19), clRed);
  EXPECT_EQ(b.At(20, 20), clWhite);
  EXPECT_EQ(b.At(9, 9), clWhite);

  // Outline on the edge pixels inside the box, clear brush leaves the inside alone.
  b.c.Brush.Style = bsClear;
  b.c.Pen.Color = clBlack;
  b.c.Rectangle(30, 30, 40, 40);
  EXPECT_EQ(b.At(30, 30), clBlack);
  EXPECT_EQ(b.At(39, 35), clBlack);
  EXPECT_EQ(b.At(35, 39), clBlack);
  EXPECT_EQ(b.At(40, 35), clWhite);
  EXPECT_EQ(b.At(35, 40), clWhite);
  EXPECT_EQ(b.At(35, 35), clWhite);
  EXPECT_EQ(b.At(29, 35), clWhite);

  // A line leaves out its end point; the pen moves there.
  b.c.MoveTo(0, 50);
  b.c.LineTo(10, 50);
  EXPECT_EQ(b.At(0, 50), clBlack);
  EXPECT_EQ(b.At(9, 50), clBlack);
  EXPECT_EQ(b.At(10, 50), clWhite);
  EXPECT_EQ(b.At(5, 49), clWhite);
  EXPECT_EQ(b.At(5, 51), clWhite);
  EXPECT_EQ(b.c.PenPos(), (TPoint{10, 50}));
  b.c.LineTo(10, 60);
  EXPECT_EQ(b.At(10, 55), clBlack);
  EXPECT_EQ(b.At(11, 55), clWhite);

  // A wider pen and a filled ellipse, rounded rectangle and polygon.
  b.c.Pen.Width = 3;
  b.c.MoveTo(60, 5);
  b.c.LineTo(90, 5);
  EXPECT_EQ(b.At(75, 4), clBlack);
  EXPECT_EQ(b.At(75, 6), clBlack);
  EXPECT_EQ(b.At(75, 8), clWhite);
  b.c.Pen.Width = 1;
  b.c.Brush.Style = bsSolid;
  b.c.Brush.Color = clBlue;
  b.c.Ellipse(50, 50, 90, 90);
  EXPECT_EQ(b.At(70, 70), clBlue);
  EXPECT_EQ(b.At(51, 51), clWhite);  // outside the curve
  b.c.Brush.Color = clLime;
  b.c.RoundRect(60, 10, 95, 40, 10, 10);
  EXPECT_EQ(b.At(77, 25), clLime);
  EXPECT_EQ(b.At(60, 10), clWhite);  // the rounded corner
  EXPECT_EQ(b.At(60, 25), clBlack);  // the straight edge
  b.c.Brush.Color = clYellow;
  b.c.Polygon({{5, 95}, {25, 95}, {15, 75}});
  EXPECT_EQ(b.At(15, 90), clYellow);
  EXPECT_EQ(b.At(5, 80), clWhite);

  // A clear pen draws no outline.
  b.c.Pen.Style = psClear;
  b.c.Brush.Color = clRed;
  b.c.Rectangle(30, 60, 40, 70);
  EXPECT_EQ(b.At(30, 60), clRed);
}

TEST(Canvas, ClipLimitsDrawingUntilCleared) {
  Board b(100, 40);
  b.c.SetClipRect(Rect(0, 0, 50, 40));
  EXPECT_TRUE(b.c.HasClip());
  b.c.Brush.Color = clGreen;
  b.c.FillRect(Rect(0, 0, 100, 40));
  EXPECT_EQ(b.At(49, 10), clGreen);
  EXPECT_EQ(b.At(50, 10), clWhite);
  b.c.ClearClip();
  b.c.FillRect(Rect(0, 0, 100, 40));
  EXPECT_EQ(b.At(99, 10), clGreen);
}

TEST(Canvas, TextMetricsMatchTheMetricCompatibleFonts) {
  TCanvas c;  // unbound: measures like any other canvas
  c.SetUnitsPerMillimetre(10);
  c.Font.Name = "Arial";
  c.Font.Size = 10;
  ASSERT_EQ(c.FontEmHeight(), 35);  // 10 pt at 254 units per inch
  EXPECT_EQ(c.TextWidth("Qorvane"), static_cast<int>(std::nearbyint(kQorvaneSans * 35.0 / 2048)));
  EXPECT_EQ(c.TextHeight("Qorvane"), static_cast<int>(std::nearbyint((1854 + 434) * 35.0 / 2048)));
  EXPECT_EQ(c.TextExtent("Qorvane"), (TSize{c.TextWidth("Qorvane"), c.TextHeight("x")}));

  c.Font.Style = fsBold;
  EXPECT_EQ(c.TextWidth("Qorvane"), static_cast<int>(std::nearbyint(kQorvaneSansBold * 35.0 / 2048)));
  c.Font.Style = 0;
  c.Font.Name = "Times New Roman";
  EXPECT_EQ(c.TextWidth("Qorvane"), static_cast<int>(std::nearbyint(kQorvaneSerif * 35.0 / 2048)));
  c.Font.Name = "Courier New";
  EXPECT_EQ(c.TextWidth("Qorvane"), static_cast<int>(std::nearbyint(7 * 1229 * 35.0 / 2048)));

  // Windows-1252 bytes are measured as their characters: è and € are as wide as e in Arial.
  c.Font.Name = "Arial";
  EXPECT_EQ(c.TextWidth("è"), c.TextWidth("e"));
  EXPECT_EQ(c.TextWidth("\x80"), c.TextWidth("e"));
  EXPECT_GT(c.TextWidth("e"), 0);
  EXPECT_EQ(c.TextWidth(""), 0);

  // On a screen bitmap the same font is 13 pixels high, as on the old platform at 96 dpi.
  TBitmap bmp(10, 10);
  bmp.Canvas().Font.Name = "Arial";
  bmp.Canvas().Font.Size = 10;
  EXPECT_EQ(bmp.Canvas().FontEmHeight(), 13);
  EXPECT_EQ(bmp.Canvas().TextWidth("Qorvane"), static_cast<int>(std::nearbyint(kQorvaneSans * 13.0 / 2048)));
}

TEST(Canvas, WindowsFontNamesMapToInstalledFamilies) {
  struct Case {
    const char* windows;
    const char* family;
  } cases[] = {
      {"Arial", "Liberation Sans"},       {"arial", "Liberation Sans"},
      {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"},
      {"MS Sans Serif", "Liberation Sans"}, {"Tahoma", "Liberation Sans"},
      {"Segoe UI", "Liberation Sans"},    {"Verdana", "DejaVu Sans"},
      {"", "Liberation Sans"},            {"DejaVu Serif", "DejaVu Serif"},
  };
  for (const Case& k : cases) EXPECT_EQ(MapFontName(k.windows), k.family) << k.windows;

  // Dialog fonts without a twin still measure like a real sans.
  TCanvas c;
  c.Font.Name = "Tahoma";
  c.Font.Size = 8;
  EXPECT_GT(c.TextWidth("Qorvane"), 30);
  EXPECT_LT(c.TextWidth("Qorvane"), 60);
}

TEST(Canvas, TextIsDrawnInsideItsCell) {
  Board b(200, 40);
  b.c.Font.Name = "Arial";
  b.c.Font.Size = 12;
  b.c.Font.Color = clBlack;
  b.c.Brush.Color = clYellow;  // solid brush: the cell is painted first
  b.c.TextOut(5, 5, "Qorvane");
  int w = b.c.TextWidth("Qorvane"), h = b.c.TextHeight("Qorvane");
  EXPECT_EQ(b.c.PenPos(), (TPoint{5 + w, 5}));
  int dark = 0, outside = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 200; ++x) {
      if (!Dark(b.At(x, y))) continue;
      if (x >= 5 && x < 5 + w + 1 && y >= 5 && y < 5 + h) ++dark;
      else ++outside;
    }
  EXPECT_GT(dark, 40);
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(b.At(5, 5), clYellow);           // the cell's corner is background
  EXPECT_EQ(b.At(5 + w + 2, 10), clWhite);    // past the cell nothing was painted

  // A clipped text box: nothing passes the box, and an underline is drawn under the text.
  Board t(200, 40);
  t.c.Brush.Style = bsClear;
  t.c.Font.Name = "Arial";
  t.c.Font.Size = 12;
  t.c.Font.Style = fsUnderline;
  t.c.TextBox(Rect(10, 0, 40, 40), "Qorvane Qorvane", THAlign::Left);
  int past = 0, under = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 200; ++x) {
      if (!Dark(t.At(x, y))) continue;
      if (x >= 40 || x < 10) ++past;
    }
  for (int y = 20; y < 40; ++y) under += Dark(t.At(12, y));
  EXPECT_EQ(past, 0);
  EXPECT_GT(under, 0);

  // Right alignment ends the text at the box's right edge.
  Board r(200, 40);
  r.c.Brush.Style = bsClear;
  r.c.TextBox(Rect(0, 0, 150, 40), "Qorvane", THAlign::Right);
  int rightmost = -1;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 200; ++x)
      if (Dark(r.At(x, y))) rightmost = std::max(rightmost, x);
  EXPECT_GE(rightmost, 140);
  EXPECT_LT(rightmost, 150);
}

TEST(Canvas, MappingTurnsTenthsOfAMillimetreIntoPixels) {
  TBitmap bmp(200, 200);  // 96 pixels per inch
  TCanvas& c = bmp.Canvas();
  c.SetUnitsPerMillimetre(10);
  EXPECT_DOUBLE_EQ(c.UnitsPerInch(), 254);
  c.Brush.Color = clNavy;
  c.FillRect(Rect(0, 0, 254, 254));  // one inch
  EXPECT_EQ(bmp.GetPixel(95, 95), clNavy);
  EXPECT_EQ(bmp.GetPixel(96, 96), clWhite);
  c.Font.Size = 10;
  EXPECT_EQ(c.FontEmHeight(), 35);

  // The mapping survives a new size of the bitmap.
  bmp.SetSize(300, 300);
  EXPECT_DOUBLE_EQ(bmp.Canvas().UnitsPerInch(), 254);
  EXPECT_EQ(bmp.GetPixel(10, 10), clWhite);
}

TEST(Canvas, PicturesAreDrawnAndStretched) {
  TBitmap pic(2, 1);
  pic.SetPixel(0, 0, clRed);
  pic.SetPixel(1, 0, clBlue);
  Board b(100, 100);
  b.c.Draw(3, 4, pic);
  EXPECT_EQ(b.At(3, 4), clRed);
  EXPECT_EQ(b.At(4, 4), clBlue);
  EXPECT_EQ(b.At(5, 4), clWhite);

  b.c.StretchDraw(Rect(10, 10, 90, 50), pic);
  EXPECT_EQ(b.At(20, 30), clRed);
  EXPECT_EQ(b.At(80, 30), clBlue);
  EXPECT_EQ(b.At(50, 60), clWhite);
  EXPECT_EQ(b.At(9, 30), clWhite);

  TPicture empty;
  b.c.StretchDraw(Rect(0, 0, 100, 100), empty);  // draws nothing
  EXPECT_EQ(b.At(95, 95), clWhite);
}
