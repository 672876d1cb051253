#pragma once
// The chart control: series of points (value, label, colour) drawn by the program itself on the
// canvas, as bars, pie, lines, horizontal bars, area or points, with value labels (marks), a title,
// a legend and a 3D view. One routine (TChart::Draw) draws it for the screen, for a picture and for
// the printer, so what is saved or printed is what the user saw.
//
// Headless, the series are plain data a test reads; Picture() gives the drawing at the control's
// size. The Qt backend shows the same drawing.
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/GfxTypes.h"
#include "platform/ui/Classes.h"
#include "platform/ui/Controls.h"

class TBitmap;
class TCanvas;
class TChart;
class TPrinter;

enum TChartSeriesKind { ckBar, ckPie, ckLine, ckHorizBar, ckArea, ckPoint };
// What a point's value label shows: its value, its share of the series total, its label.
enum TSeriesMarksStyle { smsValue, smsPercent, smsLabel };
// Bars filled plainly or with a gradient from the point's colour to a lighter one.
enum TBarStyle { bsRectangle, bsRectGradient };

struct TChartValue {
  double Value = 0;
  std::string Label;
  TColor Color = clRed;
};

// The chart's own series (TChart::AddSeries).
class TChartSeries {
 public:
  TChartSeries(TChartSeriesKind kind, TColor colour);
  TChartSeriesKind Kind() const { return kind_; }

  // Title (the legend's text in a chart of several series) and colour.
  std::string Title;
  TColor SeriesColor;

  bool MarksVisible = false;
  TSeriesMarksStyle MarksStyle = smsValue;
  int ArrowLength = 8;  // pixels between the point and its label, along the arrow

  TBarStyle BarStyle = bsRectangle;  // bars
  bool GradientLeftToRight = false;  // horizontal bars: the gradient runs along the bar
  int OffsetPercent = 0;             // bars: shift of the bar by this share of its width
  int PenWidth = 1;                  // lines
  bool PointerVisible = false;       // lines and points: a square marker at each point

  const std::vector<TChartValue>& Points() const { return points_; }
  int Count() const { return static_cast<int>(points_.size()); }
  void Clear();
  // Adds a point; its index.
  int Add(double value, const std::string& label, TColor colour);
  // Sum of the values' sizes (what percentages are taken of).
  double Total() const;
  // The text of point i's value label under MarksStyle.
  std::string MarkText(int i) const;

 private:
  TChartSeriesKind kind_;
  std::vector<TChartValue> points_;
};

class TChart : public TControl {
 public:
  explicit TChart(TWinControl* parent = nullptr);
  ~TChart() override;

  // Series are owned by the chart, drawn in order (the first at the front in 3D).
  TChartSeries& AddSeries(TChartSeriesKind kind, TColor colour = clNone);
  int SeriesCount() const { return static_cast<int>(series_.size()); }
  TChartSeries& Series(int i) { return *series_.at(i); }
  const TChartSeries& Series(int i) const { return *series_.at(i); }

  // Title lines, centred over the chart.
  TStringList Title;
  bool LegendVisible = false;
  bool View3D = true;
  int Chart3DPercent = 15;  // depth as a share of the plot's size
  // The pie's 3D look: seen from above at Elevation (degrees, 270 straight from above, 360 from the
  // side), turned by Rotation, with Perspective percent.
  int Elevation = 345, Rotation = 345, Perspective = 15;
  bool AxisVisible = true;
  bool FrameVisible = true;
  // Background: a vertical gradient from GradientStart (top) to GradientEnd (bottom) when on.
  bool GradientVisible = true;
  TColor GradientStart = 0xFFFFFF, GradientEnd = 0xF0D8C0;
  TColor BackWallColor = clWhite;
  bool BackWallClear = true;  // the back wall's brush is clear: the gradient shows through

  // Colour i of the chart's palette (the colour a series gets when none is given).
  static TColor PaletteColor(int i);

  // Draws the whole chart in the rectangle (device units of the canvas).
  void Draw(TCanvas& c, const TRect& r) const;
  // The chart as shown: a picture of the control's size.
  TBitmap Picture() const;
  // Saves Picture() as a 24-bit Windows bitmap; throws EInvalidGraphic when it cannot be written.
  void SaveToBitmapFile(const std::string& path) const;
  // Prints the chart on one page, landscape, scaled to the page with its proportions kept, on the
  // program's printer as chosen (throws EPrinter as the printer does).
  void PrintLandscape(const std::string& title) const;

  // Redraws at once. Changes made by an event handler show when the handler ends; Redraw is for
  // changes made outside events.
  void Redraw();

 private:
  std::vector<std::unique_ptr<TChartSeries>> series_;
};
