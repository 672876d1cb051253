/*
 * Draws bar, line, area, point and pie charts on a canvas, be it a control's, a bitmap's or a
 * printer's. TChart::Draw makes one Disegno for each drawing, whose Esegui paints the background,
 * then the title and legend, both of which cut their space off a shared area rectangle, and at
 * last the plot in what is left. A pie series sends the chart to Torta; otherwise Assi fixes the
 * value range, walls and grid and hands the series to Serie, the last one first. Value labels are
 * only collected while plotting and are drawn at the end, so no bar or slice covers them. Picture
 * and PrintLandscape go through the same Draw.
 */
#include "platform/ui/Chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/gfx/Canvas.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/Printers.h"

namespace Chart {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Colours hold red in the lowest byte, so 0xE1FFFF is red FF, green FF, blue E1.
constexpr TColor kSfondoEtichetta = 0xE1FFFF;  // pale yellow behind a value label
constexpr TColor kGriglia = 0xC8C8C8;
constexpr TColor kPareti = 0xE8E8E8;  // floor and left wall in 3D

int Rosso(TColor c) { return static_cast<int>(c & 0xFF); }
int Verde(TColor c) { return static_cast<int>((c >> 8) & 0xFF); }
int Blu(TColor c) { return static_cast<int>((c >> 16) & 0xFF); }
// Each component is clamped to 0..255 first, since a larger one would spill into the next colour's
// byte.
TColor Rgb(int r, int g, int b) {
  auto k = [](int v) { return static_cast<TColor>(std::clamp(v, 0, 255)); };
  return k(r) | (k(g) << 8) | (k(b) << 16);
}
// Between a (t = 0) and b (t = 1).
TColor Misto(TColor a, TColor b, double t) {
  auto m = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
  return Rgb(m(Rosso(a), Rosso(b)), m(Verde(a), Verde(b)), m(Blu(a), Blu(b)));
}
// Pure red lightened by 0.45 keeps red 255 and raises green and blue to 115 (114.75 rounded);
// darkened by 0.35 its red falls to 166.
TColor Chiaro(TColor c, double t = 0.45) { return Misto(c, clWhite, t); }
TColor Scuro(TColor c, double t = 0.35) { return Misto(c, clBlack, t); }
// System colours and "none" are no colour to draw with: red stands in.
TColor Reale(TColor c) { return (c & 0xFF000000u) || c == clNone ? clRed : c; }

// A value as the program shows amounts: "." between thousands, "," before at most two decimals.
std::string TestoValore(double v) {
  const bool negativo = v < 0;
  const double a = std::fabs(v);
  // Rounding to hundredths comes before the split, so a carry reaches the integer part: 1.999
  // becomes 200 hundredths and prints as "2". 1234567.5 splits into 1234567 and 50 and prints as
  // "1.234.567,5".
  long long centesimi = std::llround(a * 100);
  long long intero = centesimi / 100;
  int dec = static_cast<int>(centesimi % 100);
  std::string cifre = std::to_string(intero), s;
  for (size_t i = 0; i < cifre.size(); ++i) {
    // A dot goes in where the digits still to come are a multiple of three: in "1234567" before
    // index 1 (six left) and index 4 (three left).
    if (i > 0 && (cifre.size() - i) % 3 == 0) s += '.';
    s += cifre[i];
  }
  if (dec != 0) {
    char b[4];
    std::snprintf(b, sizeof b, "%02d", dec);
    std::string d = b;
    // Only a trailing zero goes: 50 hundredths give ",5", while 5 hundredths stay ",05".
    if (d.back() == '0') d.pop_back();
    s += "," + d;
  }
  // The sign is decided on the rounded figure, so -0.001 prints as "0" and not "-0".
  return negativo && (intero != 0 || dec != 0) ? "-" + s : s;
}

// A step of 1, 2 or 5 times a power of ten that cuts the span in about `parti` parts.
double PassoTacche(double span, int parti) {
  // The span must be above zero, as its logarithm is taken next; Assi widens an empty range before
  // calling. A span of 87 in 5 parts gives a raw step of 17.4, a magnitude of 10 and so a step of
  // 20.
  const double grezzo = span / std::max(1, parti);
  const double mag = std::pow(10.0, std::floor(std::log10(grezzo)));
  // The factor 0.999 lets a raw step that lies a hair above a round one through floating-point
  // error still take that round step instead of the next larger.
  for (double f : {1.0, 2.0, 5.0, 10.0})
    if (mag * f >= grezzo * 0.999) return mag * f;
  return mag * 10;
}

void Riempi(TCanvas& c, const TRect& rc, TColor col) {
  c.Brush.Color = col;
  c.Brush.Style = bsSolid;
  c.FillRect(rc);
}

void Poligono(TCanvas& c, const std::vector<TPoint>& p, TColor fill, TColor bordo) {
  c.Brush.Color = fill;
  c.Brush.Style = bsSolid;
  c.Pen.Color = bordo;
  // With clNone as outline the pen is switched off, so neighbouring pieces of one surface join
  // without lines between them.
  c.Pen.Style = bordo == clNone ? psClear : psSolid;
  c.Pen.Width = 1;
  c.Polygon(p);
}

// A filled rectangle, plain or shaded from `col` at the base to a lighter tone at the far end.
void Barra(TCanvas& c, const TRect& rc, TColor col, bool sfumata, bool orizzontale) {
  if (rc.Width() <= 0 || rc.Height() <= 0) return;
  if (!sfumata) {
    Riempi(c, rc, col);
    return;
  }
  const int lato = orizzontale ? rc.Width() : rc.Height();
  // About one band per three pixels, from 1 to 32.
  const int bande = std::clamp(lato / 3, 1, 32);
  for (int i = 0; i < bande; ++i) {
    // Each band starts at the very pixel where the one before it ended, so rounding leaves no
    // gaps: 100 pixels in 32 bands give 0..3, 3..6 and finally 96..100.
    const int a = lato * i / bande, b = lato * (i + 1) / bande;
    // Band 0 has the full colour and lies at the right edge or the top; the last band, at the left
    // edge or the bottom, is 60 % of the way to white.
    const TColor t = Misto(col, clWhite, 0.6 * (bande == 1 ? 0 : double(i) / (bande - 1)));
    if (orizzontale)
      Riempi(c, Rect(rc.Right - b, rc.Top, rc.Right - a, rc.Bottom), t);
    else
      Riempi(c, Rect(rc.Left, rc.Top + a, rc.Right, rc.Top + b), t);
  }
}

void Testo(TCanvas& c, int x, int y, const std::string& s) {
  // The clear brush keeps the text from painting a box behind itself. It stays clear afterwards,
  // so code that fills next has to set the style again.
  c.Brush.Style = bsClear;
  c.TextOut(x, y, s);
}

// A value label: a pale box with its text, joined to (px, py) by a short line; kept inside area.
struct Etichetta {
  // (px, py) is the point being labelled, (x, y) the wished centre of the box, which may move when
  // the box is fitted into the area.
  int px, py, x, y;
  std::string testo;
};

void DisegnaEtichette(TCanvas& c, const std::vector<Etichetta>& ee, const TRect& area) {
  const int h = c.TextHeight("Ag");
  for (const Etichetta& e : ee) {
    const int w = c.TextWidth(e.testo);
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. A label wider than the area therefore starts at its left edge and runs out on the
    // right.
    int l = std::clamp(e.x - w / 2 - 2, area.Left, std::max(area.Left, area.Right - w - 4));
    int t = std::clamp(e.y - h / 2 - 1, area.Top, std::max(area.Top, area.Bottom - h - 2));
    c.Pen.Color = clGray;
    c.Pen.Style = psSolid;
    c.Pen.Width = 1;
    c.MoveTo(e.px, e.py);
    // The line runs to the point of the box nearest the wished centre. The box is painted after it
    // and hides the part that lies inside.
    c.LineTo(std::clamp(e.x, l, l + w + 4), std::clamp(e.y, t, t + h + 2));
    c.Brush.Color = kSfondoEtichetta;
    c.Brush.Style = bsSolid;
    c.Pen.Color = clGray;
    c.Rectangle(l, t, l + w + 4, t + h + 2);
    c.Font.Color = clBlack;
    Testo(c, l + 2, t + 1, e.testo);
  }
}

}  // namespace
}  // namespace Chart


TChartSeries::TChartSeries(TChartSeriesKind kind, TColor colour) : SeriesColor(colour), kind_(kind) {}

void TChartSeries::Clear() {
  points_.clear();
}

int TChartSeries::Add(double value, const std::string& label, TColor colour) {
  // NaN and infinities are stored as 0, because a single one would spoil the total and the range
  // of the value axis.
  points_.push_back({std::isfinite(value) ? value : 0.0, label, colour});
  return Count() - 1;
}

// Sums magnitudes, in keeping with the pie, where a negative value takes a slice of its absolute
// size: 30 and -10 give 40.
double TChartSeries::Total() const {
  double t = 0;
  for (const TChartValue& p : points_) t += std::fabs(p.Value);
  return t;
}

std::string TChartSeries::MarkText(int i) const {
  // at() throws for an index outside the series.
  const TChartValue& p = points_.at(i);
  switch (MarksStyle) {
    case smsPercent: {
      const double t = Total();
      // The share uses magnitudes on both sides, so 30 and -10 read "75 %" and "25 %". A series of
      // zeros gives "0 %" instead of dividing by zero. The total is summed anew at each call.
      return Chart::TestoValore(t > 0 ? std::fabs(p.Value) * 100 / t : 0) + " %";
    }
    case smsLabel: return p.Label;
    case smsValue: break;
  }
  return Chart::TestoValore(p.Value);
}

TChart::TChart(TWinControl* parent) : TControl(parent) {
  Width = 400;
  Height = 250;
  Color = clWhite;
}

TChart::~TChart() = default;

TChartSeries& TChart::AddSeries(TChartSeriesKind kind, TColor colour) {
  // The count before the insertion is the new series' index, so colours follow the order of adding
  // and start over with the ninth series.
  if (colour == clNone) colour = PaletteColor(SeriesCount());
  // Each series has its own heap object, so the returned reference stays good when later additions
  // make the list grow.
  series_.push_back(std::make_unique<TChartSeries>(kind, colour));
  return *series_.back();
}

TColor TChart::PaletteColor(int i) {
  // Strong, distinct colours that read on a white wall and in print.
  static const TColor kTavolozza[] = {Chart::Rgb(0x3C, 0x78, 0xD8), Chart::Rgb(0xE0, 0x40, 0x30), Chart::Rgb(0x30, 0xA0, 0x40),
                                      Chart::Rgb(0xF0, 0xB0, 0x20), Chart::Rgb(0x80, 0x50, 0xC0), Chart::Rgb(0x20, 0xB0, 0xC0),
                                      Chart::Rgb(0xD0, 0x60, 0xA0), Chart::Rgb(0x90, 0x90, 0x90)};
  const int n = static_cast<int>(std::size(kTavolozza));
  // The second modulo brings negative indexes into range: -1 gives -1 + 8 = 7, the last colour.
  return kTavolozza[((i % n) + n) % n];
}

void TChart::Redraw() { Repaint(); }

namespace Chart {
namespace {

// One drawing of a chart: the parts are laid out once, then drawn back to front.
class Disegno {
 public:
  // Holds references to the chart and the canvas, so it must not outlive them. The collected
  // labels and the widest offset only grow, which is why each drawing needs a fresh object.
  Disegno(const TChart& g, TCanvas& c, const TRect& r) : g_(g), c_(c), r_(r) {}

  void Esegui() {
    Sfondo();
    TRect area = Rect(r_.Left + 8, r_.Top + 6, r_.Right - 8, r_.Bottom - 6);
    Titolo(area);
    Leggenda(area);
    // Too little room for a plot: the background, title and legend drawn so far stay, and nothing
    // more is added.
    if (area.Width() < 20 || area.Height() < 20) return;
    bool torta = false;
    // One pie series is enough to make the whole chart a pie; series of other kinds are then left
    // out of the plot.
    for (int i = 0; i < g_.SeriesCount(); ++i) torta = torta || g_.Series(i).Kind() == ckPie;
    if (torta)
      Torta(area);
    else
      Assi(area);
    // Labels are kept within the whole drawing rectangle, not the plot area, so they may use the
    // margins.
    DisegnaEtichette(c_, etichette_, r_);
  }

 private:
  // Text measurements depend on the current font, so each part sets its font here before it
  // measures or writes.
  void Carattere(int size, bool grassetto = false) {
    c_.Font.Name = "Arial";
    c_.Font.Size = size;
    c_.Font.Style = grassetto ? fsBold : 0;
    c_.Font.Color = clBlack;
  }

  void Sfondo() {
    if (!g_.GradientVisible) {
      // clDefault is turned into white first, because Reale would make a system colour red.
      Riempi(c_, r_, Reale(g_.Color == clDefault ? clWhite : g_.Color));
    } else {
      const int h = std::max(1, r_.Height());
      // One band per two pixels of height, at most 128: a height of 250 gives 125 bands of 2
      // pixels, running from the start colour at the top to the end colour at the bottom.
      const int bande = std::clamp(h / 2, 1, 128);
      for (int i = 0; i < bande; ++i)
        Riempi(c_, Rect(r_.Left, r_.Top + h * i / bande, r_.Right, r_.Top + h * (i + 1) / bande),
               Misto(g_.GradientStart, g_.GradientEnd, bande == 1 ? 0 : double(i) / (bande - 1)));
    }
    if (g_.FrameVisible) {
      c_.Brush.Style = bsClear;
      c_.Pen.Color = clGray;
      c_.Pen.Style = psSolid;
      c_.Pen.Width = 1;
      c_.Rectangle(r_);
    }
  }

  void Titolo(TRect& area) {
    Carattere(10, true);
    for (int i = 0; i < g_.Title.Count(); ++i) {
      const std::string& s = g_.Title[i];
      if (s.empty()) continue;
      const int h = c_.TextHeight(s);
      const int w = c_.TextWidth(s);
      // A line wider than the area starts at its left edge instead of at a negative offset.
      Testo(c_, area.Left + std::max(0, (area.Width() - w) / 2), area.Top, s);
      area.Top += h + 2;
    }
    area.Top += 4;
  }

  // The series that have points, in order.
  std::vector<const TChartSeries*> Attive() const {
    std::vector<const TChartSeries*> v;
    for (int i = 0; i < g_.SeriesCount(); ++i)
      if (g_.Series(i).Count() > 0) v.push_back(&g_.Series(i));
    return v;
  }

  // On the right, outside the plot: the series' titles when several series have points, else the
  // points of the one series.
  void Leggenda(TRect& area) {
    if (!g_.LegendVisible) return;
    struct Voce {
      std::string testo;
      TColor colore;
    };
    std::vector<Voce> voci;
    const auto attive = Attive();
    if (attive.size() > 1) {
      for (const TChartSeries* s : attive) voci.push_back({s->Title, Reale(s->SeriesColor)});
    } else if (attive.size() == 1) {
      // Here each point has its own entry, so the key shows the point's colour and not that of the
      // series.
      for (const TChartValue& p : attive[0]->Points()) voci.push_back({p.Label, Reale(p.Color)});
    }
    if (voci.empty()) return;
    Carattere(8);
    const int h = c_.TextHeight("Ag") + 2;
    const int massime = std::max(1, (area.Height() - 8) / h);
    // Entries that do not fit the height are dropped from the end. With a height of 200 and 15
    // pixels per row, (200 - 8) / 15 leaves 12.
    if (static_cast<int>(voci.size()) > massime) voci.resize(massime);
    int w = 0;
    for (const Voce& v : voci) w = std::max(w, c_.TextWidth(v.testo));
    const int box = h - 4;
    // The frame fits the longest text but takes at most a third of the area, or 40 pixels if that
    // is more, so long titles cannot squeeze out the plot.
    const int larga = std::min(w + box + 14, std::max(40, area.Width() / 3));
    const int alta = static_cast<int>(voci.size()) * h + 6;
    const int l = area.Right - larga, t = area.Top + std::max(0, (area.Height() - alta) / 2);
    c_.Brush.Color = clWhite;
    c_.Brush.Style = bsSolid;
    c_.Pen.Color = clGray;
    c_.Pen.Style = psSolid;
    c_.Pen.Width = 1;
    c_.Rectangle(l, t, l + larga, t + alta);
    for (size_t i = 0; i < voci.size(); ++i) {
      const int y = t + 3 + static_cast<int>(i) * h;
      c_.Brush.Color = voci[i].colore;
      c_.Brush.Style = bsSolid;
      c_.Pen.Color = clBlack;
      c_.Rectangle(l + 4, y + 2, l + 4 + box, y + 2 + box);
      // The width limit above can make the column narrower than its text; the clip cuts such a
      // text off just inside the frame.
      c_.SetClipRect(Rect(l + box + 8, y, l + larga - 2, y + h));
      Testo(c_, l + box + 8, y + 1, voci[i].testo);
      c_.ClearClip();
    }
    // The plot gets what lies left of the legend, less a gap of 8 pixels.
    area.Right = l - 8;
  }

  void Torta(const TRect& area) {
    const TChartSeries* s = nullptr;
    for (int i = 0; i < g_.SeriesCount() && !s; ++i)
      if (g_.Series(i).Kind() == ckPie) s = &g_.Series(i);
    // The first pie series is the one drawn. Without points or with a total of zero there are no
    // shares to compute, and the plot stays empty.
    if (!s || s->Count() == 0 || s->Total() <= 0) return;
    Carattere(8);
    const int th = c_.TextHeight("Ag");
    int largaEt = 0;
    if (s->MarksVisible)
      for (int i = 0; i < s->Count(); ++i) largaEt = std::max(largaEt, c_.TextWidth(s->MarkText(i)) + 6);
    // Room for the labels on both sides. Their width counts up to a quarter of the area, so long
    // texts do not shrink the pie away; DisegnaEtichette shifts boxes that would still stick out.
    const int margineX = s->MarksVisible ? std::min(largaEt, area.Width() / 4) + s->ArrowLength + 4 : 4;
    const int margineY = s->MarksVisible ? th + s->ArrowLength + 6 : 4;
    // Seen from the side the pie is an ellipse standing on its own depth.
    const bool tre = g_.View3D;
    // The height of the ellipse relative to its width: an elevation of 315 gives sin 45° = 0.71,
    // 360 gives a full circle, and near 270 the floor of 0.35 keeps the slices readable.
    const double schiaccia = tre ? std::clamp(std::fabs(std::sin((g_.Elevation - 270) * kPi / 180)), 0.35, 1.0)
                                 : 1.0;
    const double rxMax = area.Width() / 2.0 - margineX;
    // The radius obeys both the width and the height, where 0.2 of it is set aside for the depth
    // in 3D. It does not go below 10, even if the margins leave less.
    double rx = std::max(10.0, std::min(rxMax, (area.Height() / 2.0 - margineY) / (schiaccia + (tre ? 0.2 : 0))));
    const double ry = rx * (tre ? schiaccia : 1.0);
    const double spessore = tre ? rx * 0.12 : 0;
    // The centre moves up by half the depth, so that the top face and the rim together sit in the
    // middle.
    const double cx = area.Left + area.Width() / 2.0, cy = area.Top + area.Height() / 2.0 - spessore / 2;
    const double totale = s->Total();
    // Angles counter-clockwise from three o'clock, as on paper; y grows downwards.
    std::vector<double> inizio(s->Count() + 1, 0);
    // Running sums of the shares: slice i reaches from inizio[i] to inizio[i + 1]. Values 1 and 3
    // give the bounds 0, a quarter turn and a full turn.
    for (int i = 0; i < s->Count(); ++i)
      inizio[i + 1] = inizio[i] + std::fabs(s->Points()[i].Value) / totale * 2 * kPi;
    auto punto = [&](double a, double dy = 0) {
      return TPoint{static_cast<int>(std::lround(cx + rx * std::cos(a))),
                    static_cast<int>(std::lround(cy - ry * std::sin(a) + dy))};
    };
    if (tre) {
      // The side: the part of each slice's rim that faces the viewer (the lower half).
      for (int i = 0; i < s->Count(); ++i) {
        // Pieces of about two degrees, at least two per slice, follow the curve closely enough.
        const int n = std::max(2, static_cast<int>((inizio[i + 1] - inizio[i]) / (kPi / 90)));
        for (int k = 0; k < n; ++k) {
          const double a = inizio[i] + (inizio[i + 1] - inizio[i]) * k / n;
          const double b = inizio[i] + (inizio[i + 1] - inizio[i]) * (k + 1) / n;
          // Judged by the middle of the piece: above the horizontal the rim lies behind the top
          // face. The rim is drawn before the faces, which then cover its upper edge.
          if (std::sin((a + b) / 2) > 0) continue;
          Poligono(c_, {punto(a), punto(b), punto(b, spessore), punto(a, spessore)},
                   Scuro(Reale(s->Points()[i].Color)), clNone);
        }
      }
    }
    for (int i = 0; i < s->Count(); ++i) {
      // A zero value has no area, and its polygon would show as a stray black line.
      if (inizio[i + 1] - inizio[i] <= 0) continue;
      std::vector<TPoint> p{TPoint{static_cast<int>(std::lround(cx)), static_cast<int>(std::lround(cy))}};
      const int n = std::max(2, static_cast<int>((inizio[i + 1] - inizio[i]) / (kPi / 180)));
      for (int k = 0; k <= n; ++k) p.push_back(punto(inizio[i] + (inizio[i + 1] - inizio[i]) * k / n));
      // A single slice fills the whole ellipse; an outline would add a line from the centre to
      // three o'clock.
      Poligono(c_, p, Reale(s->Points()[i].Color), s->Count() > 1 ? clBlack : clNone);
    }
    if (!s->MarksVisible) return;
    for (int i = 0; i < s->Count(); ++i) {
      const double a = (inizio[i] + inizio[i + 1]) / 2;
      // In the lower half the label's line starts at the bottom edge of the rim, so it does not
      // cross the side of the pie.
      const TPoint bordo = punto(a, std::sin(a) < 0 ? spessore : 0);
      const double d = s->ArrowLength + th / 2.0 + 2;
      // The stored point is the centre of the box, so it moves outwards by half the widest label
      // as well, to keep the text off the pie.
      const int x = static_cast<int>(std::lround(bordo.X + std::cos(a) * d + (std::cos(a) >= 0 ? 1 : -1) * largaEt / 2.0));
      const int y = static_cast<int>(std::lround(bordo.Y - std::sin(a) * d));
      etichette_.push_back({bordo.X, bordo.Y, x, y, s->MarkText(i)});
    }
  }

  void Assi(const TRect& area) {
    const auto attive = Attive();
    bool orizzontale = false;
    // One horizontal bar series turns the plot for all: ordinary bars beside it are then drawn
    // lying down too.
    for (const TChartSeries* s : attive) orizzontale = orizzontale || s->Kind() == ckHorizBar;
    // Both bounds start at zero, so the axis includes zero and bars have a base to stand on.
    double lo = 0, hi = 0;
    size_t n = 0;
    const TChartSeries* categorie = nullptr;
    bool etichette = false;
    int freccia = 0;
    for (const TChartSeries* s : attive) {
      for (const TChartValue& p : s->Points()) {
        lo = std::min(lo, p.Value);
        hi = std::max(hi, p.Value);
      }
      // The first of the longest series names the categories, and n is its length. Shorter series
      // leave their last slots empty.
      if (s->Points().size() > n) {
        n = s->Points().size();
        categorie = s;
      }
      etichette = etichette || s->MarksVisible;
      if (s->MarksVisible) freccia = std::max(freccia, s->ArrowLength);
    }
    // When every value is zero the range becomes 0 to 1, since the step and the position formula
    // both need a span above zero.
    if (hi - lo < 1e-12) hi = lo + 1;
    const double passo = PassoTacche(hi - lo, 5);
    // The bounds move outwards to whole steps. Values from -12 to 87 give a step of 20 and an axis
    // from -20 to 100; the small tolerance prevents an extra step when a bound is already a
    // multiple.
    lo = std::floor(lo / passo + 1e-9) * passo;
    hi = std::ceil(hi / passo - 1e-9) * passo;
    Carattere(8);
    const int th = c_.TextHeight("Ag");
    std::vector<double> tacche;
    // The half step of slack keeps the last mark despite summed rounding errors. A value that is
    // almost zero becomes exactly 0, which the grid's comparison with 0 relies on.
    for (double v = lo; v <= hi + passo / 2; v += passo) tacche.push_back(std::fabs(v) < passo / 1e6 ? 0 : v);
    int largaValori = 0;
    for (double v : tacche) largaValori = std::max(largaValori, c_.TextWidth(TestoValore(v)));
    int largaCategorie = 0;
    if (orizzontale && categorie)
      for (const TChartValue& p : categorie->Points())
        largaCategorie = std::max(largaCategorie, c_.TextWidth(p.Label));
    largaCategorie = std::min(largaCategorie, area.Width() / 4);

    // The depth is a share of the smaller side: 300 pixels at 20 percent give 300 * 20 / 200 = 30.
    const int prof = g_.View3D ? std::max(2, std::min(area.Width(), area.Height()) * g_.Chart3DPercent / 200) : 0;
    const int spazioEt = etichette ? th + freccia + 4 : 0;
    // This is the front plane of the plot. The back wall is the same rectangle moved right and up
    // by the depth, so the right and top margins include that depth.
    TRect p = area;
    if (orizzontale) {
      p.Left += (g_.AxisVisible ? largaCategorie + 6 : 0);
      // Half a value text is reserved because the text under the last mark is centred on it and
      // reaches past the plot.
      p.Right -= prof + (etichette ? std::min(area.Width() / 5, 60) + freccia : 4) + largaValori / 2;
      p.Top += prof + 2;
      p.Bottom -= (g_.AxisVisible ? th + 6 : 0);
    } else {
      p.Left += (g_.AxisVisible ? largaValori + 6 : 0);
      p.Right -= prof + 4;
      p.Top += prof + spazioEt + th / 2;
      p.Bottom -= (g_.AxisVisible ? th + 6 : 0);
    }
    if (p.Width() < 10 || p.Height() < 10 || n == 0) return;

    // Value → place along the value axis.
    auto posValore = [&](double v) {
      // With an axis from -20 to 100, zero lies at 20 / 120, a sixth of the way from the low end.
      const double t = (v - lo) / (hi - lo);
      return orizzontale ? static_cast<int>(std::lround(p.Left + t * p.Width()))
                         : static_cast<int>(std::lround(p.Bottom - t * p.Height()));
    };
    const double slot = (orizzontale ? p.Height() : p.Width()) / static_cast<double>(n);
    auto centro = [&](size_t j) {
      // Horizontal plots count categories from the bottom up, the others from the left. Five
      // categories on 500 pixels have slots of 100 and centres at 50, 150 and so on.
      return orizzontale ? p.Bottom - slot * (j + 0.5) : p.Left + slot * (j + 0.5);
    };

    // Walls: the back wall behind the plot, in 3D the floor and the left wall.
    if (prof > 0) {
      Poligono(c_, {{p.Left, p.Top}, {p.Left + prof, p.Top - prof}, {p.Left + prof, p.Bottom - prof}, {p.Left, p.Bottom}},
               kPareti, clGray);
      Poligono(c_, {{p.Left, p.Bottom}, {p.Left + prof, p.Bottom - prof}, {p.Right + prof, p.Bottom - prof}, {p.Right, p.Bottom}},
               kPareti, clGray);
    }
    c_.Brush.Color = g_.BackWallColor;
    c_.Brush.Style = bsSolid;
    c_.Pen.Color = clGray;
    c_.Pen.Style = psSolid;
    c_.Pen.Width = 1;
    c_.Rectangle(p.Left + prof, p.Top - prof, p.Right + prof, p.Bottom - prof);
    // Grid lines on the back wall at each mark of the value axis, with the values beside the axis.
    for (double v : tacche) {
      const int q = posValore(v);
      // Zero gets a solid, darker line only when the axis goes below it; otherwise it coincides
      // with the edge of the plot.
      c_.Pen.Color = v == 0 && lo < 0 ? clGray : kGriglia;
      c_.Pen.Style = v == 0 && lo < 0 ? psSolid : psDot;
      if (orizzontale) {
        c_.MoveTo(q + prof, p.Top - prof);
        c_.LineTo(q + prof, p.Bottom - prof);
        // In 3D the line goes on across the floor to the front edge, where the value is written.
        if (prof > 0) c_.LineTo(q, p.Bottom);
      } else {
        c_.MoveTo(p.Left + prof, q - prof);
        c_.LineTo(p.Right + prof, q - prof);
        if (prof > 0) {
          c_.MoveTo(p.Left + prof, q - prof);
          c_.LineTo(p.Left, q);
        }
      }
      if (!g_.AxisVisible) continue;
      const std::string s = TestoValore(v);
      if (orizzontale)
        Testo(c_, q - c_.TextWidth(s) / 2, p.Bottom + 3, s);
      else
        Testo(c_, p.Left - 4 - c_.TextWidth(s), q - th / 2, s);
    }
    c_.Pen.Style = psSolid;
    // Category labels, as many as fit side by side.
    if (g_.AxisVisible && categorie) {
      int lunga = 1;
      for (const TChartValue& v : categorie->Points()) lunga = std::max(lunga, c_.TextWidth(v.Label));
      const int passoEt = orizzontale ? std::max(1, static_cast<int>(std::ceil((th + 1) / slot)))
                                      : std::max(1, static_cast<int>(std::ceil((lunga + 6) / slot)));
      for (size_t j = 0; j < n; j += passoEt) {
        const std::string& s = categorie->Points()[j].Label;
        const int m = static_cast<int>(std::lround(centro(j)));
        if (orizzontale) {
          // The text is right-aligned to the axis, so a label that is too long loses its beginning
          // and not its end.
          c_.SetClipRect(Rect(area.Left, m - th, p.Left - 2, m + th));
          Testo(c_, p.Left - 4 - c_.TextWidth(s), m - th / 2, s);
          c_.ClearClip();
        } else {
          Testo(c_, m - c_.TextWidth(s) / 2, p.Bottom + 3, s);
        }
      }
    }

    // Needed before the first bar is drawn, because bars of all series are sized by the widest
    // shift. Negative offsets count as zero here.
    for (const TChartSeries* s : attive) offsetMassimo_ = std::max(offsetMassimo_, std::max(0, s->OffsetPercent));
    // Series from the back to the front: in 3D each series has its own row of the depth.
    const int m = static_cast<int>(attive.size());
    for (int k = m - 1; k >= 0; --k) {
      const TChartSeries& s = *attive[k];
      // A depth of 30 shared by three series gives rows starting at 0, 10 and 20. The first series
      // stands in front and so is drawn last.
      const int z0 = prof * k / m, z1 = prof * (k + 1) / m;
      // With more series than pixels of depth a row could come out empty; it keeps one pixel in
      // 3D. In 2D it is 0, which Serie takes as the sign to draw flat.
      const int spess = std::max(prof > 0 ? 1 : 0, z1 - z0);
      Serie(s, orizzontale, slot, centro, posValore, z0, spess, lo);
    }
    // Axis lines over the walls.
    c_.Pen.Color = clBlack;
    c_.Pen.Width = 1;
    c_.Pen.Style = psSolid;
    if (g_.AxisVisible) {
      c_.MoveTo(p.Left, p.Top);
      c_.LineTo(p.Left, p.Bottom);
      c_.LineTo(p.Right, p.Bottom);
    }
  }

  template <class Centro, class PosValore>
  void Serie(const TChartSeries& s, bool orizzontale, double slot, Centro centro, PosValore posValore,
             int z, int spess, double lo) {
    // Bars and areas grow from the zero line, since Assi keeps lo at or below zero.
    const int base = posValore(std::max(0.0, lo));
    const int th = c_.TextHeight("Ag");
    const auto& pts = s.Points();
    // Labels closer than a few pixels apart would be one smear of boxes (and cost a text each):
    // a series that dense shows its points without them.
    const bool etichette = s.MarksVisible && slot >= 3;
    auto colore = [&](size_t j) { return Reale(pts[j].Color); };
    switch (s.Kind()) {
      case ckBar:
      case ckHorizBar: {
        // Bars shifted by their series' offsets stay within their slot: the widest shift narrows
        // every bar and the group is centred on the slot.
        const double larga = std::max(1.0, slot * 0.7 / (1 + offsetMassimo_ / 100.0));
        const int spost = static_cast<int>(std::lround(larga * (s.OffsetPercent - offsetMassimo_ / 2.0) / 100.0));
        for (size_t j = 0; j < pts.size(); ++j) {
          // The sign flips for horizontal bars because their categories run upwards while y grows
          // downwards; a positive offset thus leads towards the next category either way.
          const int a = static_cast<int>(std::lround(centro(j) - larga / 2)) + (orizzontale ? -spost : spost);
          const int b = std::max(a + 1, static_cast<int>(std::lround(centro(j) + larga / 2)) + (orizzontale ? -spost : spost));
          const int v = posValore(pts[j].Value);
          const TColor col = colore(j);
          const bool sfumata = s.BarStyle == bsRectGradient;
          if (orizzontale) {
            const int l = std::min(base, v), r = std::max(base, v);
            // The front face is moved right and up by z, into the row of its series.
            const TRect f = Rect(l + z, std::min(a, b) - z, r + z, std::max(a, b) - z);
            // Only the top and right sides can be seen from this angle. A bar of no length gets
            // neither, or a slanted sliver would appear at the base.
            if (spess > 0 && r > l) {
              Poligono(c_, {{f.Left, f.Top}, {f.Left + spess, f.Top - spess}, {f.Right + spess, f.Top - spess}, {f.Right, f.Top}},
                       Chiaro(col), clNone);
              Poligono(c_, {{f.Right, f.Top}, {f.Right + spess, f.Top - spess}, {f.Right + spess, f.Bottom - spess}, {f.Right, f.Bottom}},
                       Scuro(col), clNone);
            }
            Barra(c_, f, col, sfumata && s.GradientLeftToRight, true);
            // The call before this one filled the bar plainly; here the bands running from top to
            // bottom are laid over it.
            if (sfumata && !s.GradientLeftToRight) Barra(c_, f, col, true, false);
            if (etichette) {
              // Past the bar's end (and its side in 3D).
              const bool destra = pts[j].Value >= 0;
              // A positive bar's label starts at the middle of its right side, half the thickness
              // up; a negative one starts at the left end of the front face.
              const int x0 = destra ? f.Right + spess : f.Left, y0 = (f.Top + f.Bottom) / 2 - (destra ? spess / 2 : 0);
              const int d = s.ArrowLength + c_.TextWidth(s.MarkText(j)) / 2 + 4;
              etichette_.push_back({x0, y0, destra ? x0 + d : x0 - d, y0, s.MarkText(j)});
            }
          } else {
            const int t = std::min(base, v), btm = std::max(base, v);
            const TRect f = Rect(a + z, t - z, b + z, btm - z);
            if (spess > 0 && btm > t) {
              Poligono(c_, {{f.Left, f.Top}, {f.Left + spess, f.Top - spess}, {f.Right + spess, f.Top - spess}, {f.Right, f.Top}},
                       Chiaro(col), clNone);
              Poligono(c_, {{f.Right, f.Top}, {f.Right + spess, f.Top - spess}, {f.Right + spess, f.Bottom - spess}, {f.Right, f.Bottom}},
                       Scuro(col), clNone);
            }
            Barra(c_, f, col, sfumata, false);
            if (etichette) {
              const bool su = pts[j].Value >= 0;
              const int y0 = su ? f.Top - spess : f.Bottom;
              // The label stands above a positive bar and below a negative one, centred on the
              // top's slant in the first case.
              etichette_.push_back({(f.Left + f.Right) / 2 + (su ? spess / 2 : 0), y0, (f.Left + f.Right) / 2 + (su ? spess / 2 : 0),
                                    su ? y0 - s.ArrowLength - th / 2 : y0 + s.ArrowLength + th / 2, s.MarkText(j)});
            }
          }
        }
        break;
      }
      case ckLine:
      case ckArea:
      case ckPoint: {
        std::vector<TPoint> q;
        for (size_t j = 0; j < pts.size(); ++j)
          q.push_back({static_cast<int>(std::lround(centro(j))) + z, posValore(pts[j].Value) - z});
        if (s.Kind() == ckArea) {
          for (size_t j = 0; j + 1 < q.size(); ++j) {
            if (spess > 0)
              Poligono(c_, {q[j], {q[j].X + spess, q[j].Y - spess}, {q[j + 1].X + spess, q[j + 1].Y - spess}, q[j + 1]},
                       Chiaro(colore(j)), clNone);
            // One piece between each pair of neighbours, in the colour of the left point, so the
            // last point's colour does not show.
            Poligono(c_, {{q[j].X, base - z}, q[j], q[j + 1], {q[j + 1].X, base - z}}, colore(j), clNone);
          }
          // A single point has no neighbour to span to and is shown as a column 5 pixels wide.
          if (q.size() == 1) Riempi(c_, Rect(q[0].X - 2, std::min(q[0].Y, base - z), q[0].X + 3, std::max(q[0].Y, base - z)), colore(0));
        } else if (s.Kind() == ckLine) {
          for (size_t j = 0; j + 1 < q.size(); ++j) {
            if (spess > 0) {
              // In 3D the line is a ribbon as deep as its row, and the pen width plays no part.
              Poligono(c_, {q[j], {q[j].X + spess, q[j].Y - spess}, {q[j + 1].X + spess, q[j + 1].Y - spess}, q[j + 1]},
                       colore(j), Scuro(colore(j)));
            } else {
              c_.Pen.Color = colore(j);
              c_.Pen.Style = psSolid;
              c_.Pen.Width = std::max(1, s.PenWidth);
              c_.MoveTo(q[j].X, q[j].Y);
              c_.LineTo(q[j + 1].X, q[j + 1].Y);
            }
          }
          c_.Pen.Width = 1;
        }
        // A line of one point has no segment to draw, so a marker keeps it visible.
        if (s.Kind() == ckPoint || s.PointerVisible || (s.Kind() == ckLine && q.size() == 1)) {
          // Half the side of the square marker, which is thus at least 6 pixels wide.
          const int lato = std::max(3, th / 3);
          for (size_t j = 0; j < q.size(); ++j) {
            if (spess > 0)
              Poligono(c_, {{q[j].X - lato + spess, q[j].Y - lato - spess}, {q[j].X + lato + spess, q[j].Y - lato - spess},
                            {q[j].X + lato + spess, q[j].Y + lato - spess}, {q[j].X + lato, q[j].Y + lato},
                            {q[j].X - lato, q[j].Y + lato}, {q[j].X - lato, q[j].Y - lato}},
                       Scuro(colore(j)), clNone);
            Poligono(c_, {{q[j].X - lato, q[j].Y - lato}, {q[j].X + lato, q[j].Y - lato}, {q[j].X + lato, q[j].Y + lato},
                          {q[j].X - lato, q[j].Y + lato}},
                     colore(j), clBlack);
          }
        }
        if (etichette)
          for (size_t j = 0; j < q.size(); ++j)
            etichette_.push_back({q[j].X, q[j].Y, q[j].X, q[j].Y - s.ArrowLength - th / 2, s.MarkText(j)});
        break;
      }
      // Not reached from Assi, because Esegui sends a chart with a pie series to Torta.
      case ckPie: break;
    }
  }

  const TChart& g_;
  TCanvas& c_;
  TRect r_;
  std::vector<Etichetta> etichette_;
  int offsetMassimo_ = 0;
};

}  // namespace
}  // namespace Chart

void TChart::Draw(TCanvas& c, const TRect& r) const {
  // The drawing changes font, pen and brush throughout, so the caller's settings are copied here
  // and put back at the end.
  const TFont font = c.Font;
  const TPen pen = c.Pen;
  const TBrush brush = c.Brush;
  c.SetClipRect(r);
  Chart::Disegno(*this, c, r).Esegui();
  c.ClearClip();
  c.Font = font;
  c.Pen = pen;
  c.Brush = brush;
}

TBitmap TChart::Picture() const {
  // A chart without width or height still gives a bitmap of one pixel.
  TBitmap b(std::max(1, static_cast<int>(Width)), std::max(1, static_cast<int>(Height)));
  Draw(b.Canvas(), Rect(0, 0, b.Width(), b.Height()));
  return b;
}

void TChart::SaveToBitmapFile(const std::string& path) const { Picture().SaveToBmpFile(path, pf24bit); }

void TChart::PrintLandscape(const std::string& title) const {
  TPrinter& p = Printer();
  // The job is landscape; the printer keeps its orientation for the jobs after it.
  const TPrinterOrientation prima = p.Orientation;
  // The page is turned before the job begins, so that the page sizes read below are those of the
  // landscape sheet.
  p.Orientation = poLandscape;
  p.Title = title;
  p.BeginDoc();
  try {
    TCanvas& c = p.Canvas();
    const double w = std::max(1, static_cast<int>(Width)), h = std::max(1, static_cast<int>(Height));
    // The chart keeps its proportions and its text sizes relative to it: one chart pixel is `scala`
    // printer dots.
    const double scala = std::min(p.PageWidth() * 0.9 / w, p.PageHeight() * 0.9 / h);
    // From here on the canvas counts in chart pixels, so the page size has to be divided by the
    // scale before centring: 6600 / 14.85 is 444 units, which puts the 400 wide chart at 22.
    c.SetUnitsPerInch(TPrinter::kDotsPerInch / scala);
    const int l = static_cast<int>((p.PageWidth() / scala - w) / 2), t = static_cast<int>((p.PageHeight() / scala - h) / 2);
    Draw(c, Rect(l, t, l + static_cast<int>(w), t + static_cast<int>(h)));
    p.EndDoc();
  } catch (...) {
    // A failed drawing must not leave a job open, but the job may already have ended when the
    // exception arrives, hence the test. The caller still gets the exception.
    if (p.Printing()) p.Abort();
    p.Orientation = prima;
    throw;
  }
  p.Orientation = prima;
}
