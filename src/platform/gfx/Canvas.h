#pragma once
// The drawing surface of bitmaps, PDF documents and the printer: fonts, pen, brush, text,
// lines, shapes, pictures and clipping, in the caller's units.
#include <string>
#include <vector>

#include "platform/gfx/GfxTypes.h"

struct _cairo;
struct _cairo_surface;
class TBitmap;
class TPicture;

enum TPenStyle : uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };
enum TBrushStyle : uint8_t { bsSolid, bsClear };

// Horizontal placement of a text inside a box (same order as the form layer's TAlignment).
enum class THAlign : uint8_t { Left, Right, Center };

struct TPen {
  TColor Color = clBlack;
  int Width = 1;  // caller units; less than 1 draws the thinnest line of the device
  TPenStyle Style = psSolid;
  bool operator==(const TPen&) const = default;
};

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
  bool operator==(const TBrush&) const = default;
};

// The Linux family that stands in for a Windows font name (metric-compatible where one exists).
std::string MapFontName(const std::string& windowsName);

class TCanvas {
 public:
  // An unbound canvas measures text on a scratch surface, at 96 units per inch until told otherwise.
  TCanvas();
  ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TFont Font;
  TPen Pen;
  TBrush Brush;

  // Mapping: how many caller units make one inch. Coordinates, pen widths and text metrics are in
  // these units; font points convert at this resolution (tenths of a millimetre: 254).
  void SetUnitsPerInch(double unitsPerInch);
  double UnitsPerInch() const { return unitsPerInch_; }
  void SetUnitsPerMillimetre(double u) { SetUnitsPerInch(u * 25.4); }
  // Device units (pixels, or points on PDF) per caller unit.
  double DeviceScale() const { return scale_; }
  // Whether the device is a raster (bitmap) rather than a vector page.
  bool IsRaster() const { return raster_; }

  void MoveTo(int x, int y);
  // Draws from the pen position to (x, y), which becomes the pen position; the end point itself is
  // not drawn on a raster device, as on the old platform.
  void LineTo(int x, int y);
  TPoint PenPos() const { return penPos_; }

  // Shapes take the bounding rectangle (right and bottom exclusive on raster devices); the inside
  // is filled with the brush unless it is clear, the outline drawn with the pen unless it is clear.
  void Rectangle(int l, int t, int r, int b);
  void Rectangle(const TRect& rc) { Rectangle(rc.Left, rc.Top, rc.Right, rc.Bottom); }
  // Corners are quarter ellipses cornerW wide and cornerH high.
  void RoundRect(int l, int t, int r, int b, int cornerW, int cornerH);
  void Ellipse(int l, int t, int r, int b);
  void Ellipse(const TRect& rc) { Ellipse(rc.Left, rc.Top, rc.Right, rc.Bottom); }
  void Polygon(const std::vector<TPoint>& pts);
  void Polyline(const std::vector<TPoint>& pts);
  // The rectangle filled with the brush colour, without outline (even with a clear brush).
  void FillRect(const TRect& rc);

  // Text in Windows-1252. (x, y) is the top-left of the text cell; with a solid brush the cell
  // is painted with the brush colour first. The pen moves to the end of the text.
  void TextOut(int x, int y, const std::string& text);
  // TextOut clipped to rc; with a solid brush the whole of rc is painted first.
  void TextRect(const TRect& rc, int x, int y, const std::string& text);
  // A text in a box: aligned horizontally, centred vertically when asked, clipped to the box.
  void TextBox(const TRect& rc, const std::string& text, THAlign align, bool centreVertically = true);
  int TextWidth(const std::string& text) const;
  int TextHeight(const std::string& text) const;  // the font's cell height (ascent + descent)
  TSize TextExtent(const std::string& text) const;
  // The font's em height in caller units: its size in points at this canvas's resolution.
  int FontEmHeight() const;

  // Pictures: one picture pixel is one caller unit for Draw; StretchDraw fits the picture to rc.
  void Draw(int x, int y, const TBitmap& bmp);
  void Draw(int x, int y, const TPicture& pic);
  void StretchDraw(const TRect& rc, const TBitmap& bmp);
  void StretchDraw(const TRect& rc, const TPicture& pic);

  // Drawing is limited to rc until ClearClip.
  void SetClipRect(const TRect& rc);
  void ClearClip();
  bool HasClip() const { return hasClip_; }
  TRect ClipRect() const { return clip_; }

  // Used by the surfaces that own a canvas: binds it to a cairo surface whose device has the given
  // resolution. Font, pen, brush and mapping are kept; clip and pen position are reset.
  void Bind(_cairo_surface* surface, double devicePerInch, bool raster);
  void Unbind();

 private:
  void BindScratch();
  void ApplyFont() const;
  void SetColour(TColor c) const;
  bool ApplyPen() const;  // false when the pen draws nothing
  double PenDeviceWidth() const;
  double SnapStroke(double d) const;
  double SnapFill(double d) const;
  void StrokeAndFill(bool fill);
  void TextAt(double dx, double dy, const std::string& utf8) const;
  // The same with the font's ascent and the text's advance already measured (device units).
  void TextAt(double dx, double dy, const std::string& utf8, double ascent, double advance) const;

  _cairo* cr_ = nullptr;
  _cairo_surface* scratch_ = nullptr;
  double devPerInch_ = 96;
  double unitsPerInch_ = 96;
  double scale_ = 1;
  bool raster_ = true;
  bool unitsSet_ = false;
  TPoint penPos_;
  bool hasClip_ = false;
  TRect clip_;
  mutable TFont appliedFont_;
  mutable double appliedEm_ = -1;
};
