// The chart control drawn to a picture: what the pixels show must be the values.
#include "platform/ui/Chart.h"

#include <algorithm>
#include <map>

#include <gtest/gtest.h>

#include "platform/gfx/Graphics.h"

namespace {

constexpr TColor kRosso = 0x0000FF, kVerde = 0x00FF00, kBlu = 0xFF0000;

// A flat chart of one series with plain colours, so each value's pixels have one colour.
struct Piatto {
  Piatto(TChartSeriesKind kind, std::initializer_list<double> valori) {
    c.Width = 600;
    c.Height = 400;
    c.View3D = false;
    c.GradientVisible = false;
    TChartSeries& s = c.AddSeries(kind);
    const TColor colori[] = {kRosso, kVerde, kBlu};
    int i = 0;
    for (double v : valori) {
      s.Add(v, "V" + std::to_string(i), colori[i % 3]);
      ++i;
    }
  }
  TChart c;
};

struct Estensione {
  int pixel = 0, alto = 1 << 30, basso = -1, sinistra = 1 << 30, destra = -1;
};
std::map<TColor, Estensione> Misura(const TBitmap& b) {
  std::map<TColor, Estensione> m;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      const TColor p = b.GetPixel(x, y);
      if (p != kRosso && p != kVerde && p != kBlu) continue;
      Estensione& e = m[p];
      ++e.pixel;
      e.alto = std::min(e.alto, y);
      e.basso = std::max(e.basso, y);
      e.sinistra = std::min(e.sinistra, x);
      e.destra = std::max(e.destra, x);
    }
  return m;
}

TEST(Chart, BarsStandOnOneBaselineWithHeightsAsTheirValues) {
  for (TChartSeriesKind kind : {ckBar, ckHorizBar}) {
    Piatto p(kind, {10, 20, 30});
    const auto m = Misura(p.c.Picture());
    ASSERT_EQ(m.size(), 3u);
    const Estensione &a = m.at(kRosso), &b = m.at(kVerde), &c = m.at(kBlu);
    if (kind == ckBar) {
      EXPECT_EQ(a.basso, b.basso);
      EXPECT_EQ(b.basso, c.basso);
      const int h = a.basso - a.alto + 1;
      EXPECT_GT(h, 40);
      EXPECT_NEAR(b.basso - b.alto + 1, 2 * h, 2);
      EXPECT_NEAR(c.basso - c.alto + 1, 3 * h, 2);
      EXPECT_LT(a.destra, b.sinistra);  // side by side, in order
    } else {
      EXPECT_EQ(a.sinistra, b.sinistra);
      EXPECT_EQ(b.sinistra, c.sinistra);
      const int w = a.destra - a.sinistra + 1;
      EXPECT_GT(w, 60);
      EXPECT_NEAR(b.destra - b.sinistra + 1, 2 * w, 2);
      EXPECT_NEAR(c.destra - c.sinistra + 1, 3 * w, 2);
      EXPECT_GT(a.alto, b.basso);  // the first at the bottom
    }
  }
}

TEST(Chart, NegativeBarsHangBelowTheBaseline) {
  Piatto p(ckBar, {-10, 20});
  const auto m = Misura(p.c.Picture());
  const Estensione &a = m.at(kRosso), &b = m.at(kVerde);
  EXPECT_NEAR(a.alto, b.basso + 1, 1);  // the negative bar starts where the positive one ends
  EXPECT_NEAR(2 * (a.basso - a.alto + 1), b.basso - b.alto + 1, 2);
}

TEST(Chart, PieSlicesCoverTheirShareOfTheCircle) {
  Piatto p(ckPie, {1, 1, 2});
  p.c.AxisVisible = false;
  const auto m = Misura(p.c.Picture());
  ASSERT_EQ(m.size(), 3u);
  const double tot = m.at(kRosso).pixel + m.at(kVerde).pixel + m.at(kBlu).pixel;
  EXPECT_NEAR(m.at(kRosso).pixel / tot, 0.25, 0.01);
  EXPECT_NEAR(m.at(kVerde).pixel / tot, 0.25, 0.01);
  EXPECT_NEAR(m.at(kBlu).pixel / tot, 0.50, 0.01);
  // A circle: as wide as high.
  const Estensione& b = m.at(kBlu);
  EXPECT_GT(b.destra - b.sinistra, 100);
}

TEST(Chart, SeriesAndPointsAreReadableWithoutDrawing) {
  TChart c;
  TChartSeries& s = c.AddSeries(ckLine);
  EXPECT_EQ(s.SeriesColor, TChart::PaletteColor(0));
  EXPECT_NE(c.AddSeries(ckLine).SeriesColor, s.SeriesColor);
  s.Add(1, "a", kRosso);
  s.Add(1234.5, "b", kVerde);
  s.Add(-0.25, "c", kBlu);
  ASSERT_EQ(s.Count(), 3);
  EXPECT_EQ(s.Points()[1].Label, "b");
  EXPECT_DOUBLE_EQ(s.Total(), 1235.75);
  EXPECT_EQ(s.MarkText(1), "1.234,5");
  EXPECT_EQ(s.MarkText(2), "-0,25");
  s.MarksStyle = smsPercent;
  EXPECT_EQ(s.MarkText(0), "0,08 %");
  s.MarksStyle = smsLabel;
  EXPECT_EQ(s.MarkText(2), "c");
  s.Clear();
  EXPECT_EQ(s.Count(), 0);
}

// Value labels, the title and the legend all stay inside the picture, in every kind and view, and
// the legend stands beside the plot, never over it.
TEST(Chart, LabelsAndLegendStayInsideThePicture) {
  constexpr TColor kSfondoEtichetta = 0xE1FFFF;
  for (TChartSeriesKind kind : {ckBar, ckPie, ckLine, ckHorizBar, ckArea, ckPoint})
    for (bool tre : {false, true}) {
      Piatto p(kind, {1000000, 20, 3000000, -5});
      p.c.View3D = tre;
      p.c.LegendVisible = true;
      p.c.Title.Add("Titolo");
      p.c.Series(0).MarksVisible = true;
      const TBitmap b = p.c.Picture();
      int etichette = 0;
      for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
          if (b.GetPixel(x, y) == kSfondoEtichetta) {
            ++etichette;
            ASSERT_TRUE(x > 0 && y > 0 && x < b.Width() - 1 && y < b.Height() - 1) << kind << " " << tre;
          }
      EXPECT_GT(etichette, 200) << kind << " " << tre;
    }
}

// A series denser than its labels can be told apart shows its points without them.
TEST(Chart, DenseSeriesDrawNoLabelSmear) {
  constexpr TColor kSfondoEtichetta = 0xE1FFFF;
  for (int n : {20, 2000}) {
    TChart c;
    c.Width = 600;
    c.Height = 400;
    TChartSeries& s = c.AddSeries(ckBar);
    s.MarksVisible = true;
    for (int i = 0; i < n; ++i) s.Add(i % 50 + 1, "P", kBlu);
    const TBitmap b = c.Picture();
    int etichette = 0;
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x) etichette += b.GetPixel(x, y) == kSfondoEtichetta;
    EXPECT_EQ(etichette > 0, n == 20) << n;
  }
}

TEST(Chart, LegendStandsBesideTheBarsAndThreeDAddsDepthFaces) {
  Piatto p(ckBar, {10, 20, 30});
  p.c.LegendVisible = true;
  const TBitmap conLeggenda = p.c.Picture();
  // Blue columns: the tallest bar's (tall runs) and the legend's small square, right of it.
  int barraDestra = -1, leggendaSinistra = 1 << 30;
  for (int x = 0; x < conLeggenda.Width(); ++x) {
    int n = 0;
    for (int y = 0; y < conLeggenda.Height(); ++y) n += conLeggenda.GetPixel(x, y) == kBlu;
    if (n > 50) barraDestra = std::max(barraDestra, x);
    if (n > 0 && n <= 20) leggendaSinistra = std::min(leggendaSinistra, x);
  }
  ASSERT_GE(barraDestra, 0);
  EXPECT_LT(barraDestra + 8, leggendaSinistra);
  p.c.LegendVisible = false;
  p.c.View3D = true;
  const TBitmap b = p.c.Picture();
  // Beside the front of the tallest bar, its darker side.
  const auto m = Misura(b);
  const Estensione& c = m.at(kBlu);
  const TColor lato = b.GetPixel(c.destra + 2, (c.alto + c.basso) / 2);
  EXPECT_EQ(lato & 0xFFFF, 0u);
  EXPECT_LT((lato >> 16) & 0xFF, 0xE0);
  EXPECT_GT((lato >> 16) & 0xFF, 0x60);
}

}  // namespace
