#include "platform/gfx/Canvas.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "platform/gfx/Graphics.h"
#include "platform/os/Encoding.h"

namespace {

std::string Lower(const std::string& s) {
  std::string r = s;
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

// Blanks around a name do not change the family.
std::string CleanName(const std::string& s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// fontconfig keeps the patterns of the fonts cairo opened until the process ends; the leak
// checker would report them in every program that draws text.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

std::string MapFontName(const std::string& windowsName) {
  // Metric-compatible stand-ins first, so widths measured here match the layouts' fonts; the
  // dialog fonts of the old platform have no twin and take an ordinary sans of similar width.
  static const std::map<std::string, std::string> kMap = {
      {"arial", "Liberation Sans"},
      {"helvetica", "Liberation Sans"},
      {"arial narrow", "Liberation Sans Narrow"},
      {"times new roman", "Liberation Serif"},
      {"times", "Liberation Serif"},
      {"courier new", "Liberation Mono"},
      {"courier", "Liberation Mono"},
      {"lucida console", "Liberation Mono"},
      {"ms sans serif", "Liberation Sans"},
      {"microsoft sans serif", "Liberation Sans"},
      {"ms shell dlg", "Liberation Sans"},
      {"ms shell dlg 2", "Liberation Sans"},
      {"tahoma", "Liberation Sans"},
      {"segoe ui", "Liberation Sans"},
      {"small fonts", "Liberation Sans"},
      {"system", "Liberation Sans"},
      {"calibri", "Liberation Sans"},
      {"verdana", "DejaVu Sans"},
      {"ms serif", "Liberation Serif"},
      {"georgia", "Liberation Serif"},
      {"cambria", "Liberation Serif"},
      {"consolas", "Liberation Mono"},
  };
  std::string name = CleanName(windowsName);
  if (name.empty()) return "Liberation Sans";
  auto it = kMap.find(Lower(name));
  if (it != kMap.end()) return it->second;
  // Any other name is looked up as it is; fontconfig substitutes a default when it is missing.
  return Cp1252ToUtf8(name);
}

TCanvas::TCanvas() { BindScratch(); }

TCanvas::~TCanvas() {
  if (cr_) cairo_destroy(cr_);
  if (scratch_) cairo_surface_destroy(scratch_);
}

void TCanvas::BindScratch() {
  if (!scratch_) scratch_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  Bind(scratch_, unitsSet_ ? unitsPerInch_ : 96, true);
}

void TCanvas::Unbind() { BindScratch(); }

void TCanvas::Bind(_cairo_surface* surface, double devicePerInch, bool raster) {
  if (cr_) cairo_destroy(cr_);
  cr_ = cairo_create(surface);
  devPerInch_ = devicePerInch > 0 ? devicePerInch : 96;
  raster_ = raster;
  if (!unitsSet_) unitsPerInch_ = devPerInch_;
  scale_ = devPerInch_ / unitsPerInch_;
  // Text is measured the same on every device: unhinted advances, so a layout keeps its
  // proportions between the preview, the PDF and the printer.
  cairo_font_options_t* fo = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr_, fo);
  cairo_font_options_destroy(fo);
  penPos_ = {};
  hasClip_ = false;
  clip_ = {};
  appliedEm_ = -1;
}

void TCanvas::SetUnitsPerInch(double unitsPerInch) {
  if (!(unitsPerInch > 0)) return;
  unitsPerInch_ = unitsPerInch;
  unitsSet_ = true;
  scale_ = devPerInch_ / unitsPerInch_;
  appliedEm_ = -1;
  if (hasClip_) SetClipRect(clip_);
}

// ---- colours, pen, snapping ----

void TCanvas::SetColour(TColor c) const {
  TColor rgb = ResolveColor(c);
  cairo_set_source_rgb(cr_, GetRValue(rgb) / 255.0, GetGValue(rgb) / 255.0, GetBValue(rgb) / 255.0);
}

double TCanvas::PenDeviceWidth() const {
  double w = std::max(1, Pen.Width) * scale_;
  if (raster_) return std::max(1.0, std::nearbyint(w));
  return w;
}

// On a raster device a line of odd width sits on pixel centres, so one-pixel lines are crisp and
// cover the same pixels as on the old platform.
double TCanvas::SnapStroke(double d) const {
  if (!raster_) return d;
  long w = std::lrint(PenDeviceWidth());
  return (w & 1) ? std::floor(d) + 0.5 : std::nearbyint(d);
}

double TCanvas::SnapFill(double d) const { return raster_ ? std::nearbyint(d) : d; }

bool TCanvas::ApplyPen() const {
  if (Pen.Style == psClear) return false;
  double w = PenDeviceWidth();
  cairo_set_line_width(cr_, w);
  // Wide pens end and join round, as the old platform's wide pens did.
  bool thin = w <= 1.0;
  cairo_set_line_cap(cr_, thin ? CAIRO_LINE_CAP_BUTT : CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr_, thin ? CAIRO_LINE_JOIN_MITER : CAIRO_LINE_JOIN_ROUND);
  double base = std::max(w, raster_ ? 1.0 : 0.75);
  switch (Pen.Style) {
    case psDash: {
      double d[] = {6 * base, 2 * base};
      cairo_set_dash(cr_, d, 2, 0);
      break;
    }
    case psDot: {
      double d[] = {base, base};
      cairo_set_dash(cr_, d, 2, 0);
      break;
    }
    case psDashDot: {
      double d[] = {3 * base, 2 * base, base, 2 * base};
      cairo_set_dash(cr_, d, 4, 0);
      break;
    }
    case psDashDotDot: {
      double d[] = {3 * base, base, base, base, base, base};
      cairo_set_dash(cr_, d, 6, 0);
      break;
    }
    default:
      cairo_set_dash(cr_, nullptr, 0, 0);
  }
  SetColour(Pen.Color);
  return true;
}

// ---- lines and shapes ----

void TCanvas::MoveTo(int x, int y) { penPos_ = {x, y}; }

void TCanvas::LineTo(int x, int y) {
  TPoint from = penPos_;
  penPos_ = {x, y};
  if (!ApplyPen()) return;
  double x1 = from.X * scale_, y1 = from.Y * scale_, x2 = x * scale_, y2 = y * scale_;
  if (raster_) {
    // Along a horizontal or vertical line the ends stay on pixel edges, so the line covers the
    // pixels from the start up to, not including, the end.
    if (from.Y == y) {
      y1 = y2 = SnapStroke(y1);
      x1 = std::nearbyint(x1);
      x2 = std::nearbyint(x2);
    } else if (from.X == x) {
      x1 = x2 = SnapStroke(x1);
      y1 = std::nearbyint(y1);
      y2 = std::nearbyint(y2);
    } else {
      x1 = SnapStroke(x1), y1 = SnapStroke(y1), x2 = SnapStroke(x2), y2 = SnapStroke(y2);
    }
  }
  cairo_new_path(cr_);
  cairo_move_to(cr_, x1, y1);
  cairo_line_to(cr_, x2, y2);
  cairo_stroke(cr_);
}

void TCanvas::StrokeAndFill(bool fill) {
  if (fill && Brush.Style != bsClear) {
    SetColour(Brush.Color);
    cairo_fill_preserve(cr_);
  }
  if (ApplyPen()) cairo_stroke(cr_);
  cairo_new_path(cr_);
}

namespace {

// A path of the rectangle or ellipse inside the box, for a pen or a brush.
struct Box {
  double l, t, r, b;
};

void AddRoundRect(cairo_t* cr, Box bx, double rx, double ry) {
  double w = bx.r - bx.l, h = bx.b - bx.t;
  rx = std::min(rx, w / 2);
  ry = std::min(ry, h / 2);
  if (rx <= 0 || ry <= 0) {
    cairo_rectangle(cr, bx.l, bx.t, w, h);
    return;
  }
  auto corner = [&](double cx, double cy, double a1, double a2) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, a1, a2);
    cairo_restore(cr);
  };
  cairo_new_sub_path(cr);
  corner(bx.r - rx, bx.t + ry, -M_PI / 2, 0);
  corner(bx.r - rx, bx.b - ry, 0, M_PI / 2);
  corner(bx.l + rx, bx.b - ry, M_PI / 2, M_PI);
  corner(bx.l + rx, bx.t + ry, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void AddEllipse(cairo_t* cr, Box bx) {
  double w = bx.r - bx.l, h = bx.b - bx.t;
  if (w <= 0 || h <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, bx.l + w / 2, bx.t + h / 2);
  cairo_scale(cr, w / 2, h / 2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_close_path(cr);
  cairo_restore(cr);
}

}  // namespace

void TCanvas::Rectangle(int l, int t, int r, int b) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  double L = l * scale_, T = t * scale_, R = r * scale_, B = b * scale_;
  if (Brush.Style != bsClear) {
    SetColour(Brush.Color);
    cairo_new_path(cr_);
    cairo_rectangle(cr_, SnapFill(L), SnapFill(T), SnapFill(R) - SnapFill(L), SnapFill(B) - SnapFill(T));
    cairo_fill(cr_);
  }
  if (!ApplyPen()) return;
  cairo_new_path(cr_);
  if (raster_) {
    // The outline runs along the edge pixels inside the box.
    R -= 1, B -= 1;
    cairo_rectangle(cr_, SnapStroke(L), SnapStroke(T), SnapStroke(R) - SnapStroke(L), SnapStroke(B) - SnapStroke(T));
  } else {
    cairo_rectangle(cr_, L, T, R - L, B - T);
  }
  cairo_stroke(cr_);
}

void TCanvas::FillRect(const TRect& rc) {
  double L = SnapFill(std::min(rc.Left, rc.Right) * scale_), R = SnapFill(std::max(rc.Left, rc.Right) * scale_);
  double T = SnapFill(std::min(rc.Top, rc.Bottom) * scale_), B = SnapFill(std::max(rc.Top, rc.Bottom) * scale_);
  SetColour(Brush.Color);
  cairo_new_path(cr_);
  cairo_rectangle(cr_, L, T, R - L, B - T);
  cairo_fill(cr_);
}

void TCanvas::RoundRect(int l, int t, int r, int b, int cornerW, int cornerH) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  Box bx{l * scale_, t * scale_, r * scale_, b * scale_};
  if (raster_) bx = {SnapStroke(bx.l), SnapStroke(bx.t), SnapStroke(bx.r - 1), SnapStroke(bx.b - 1)};
  cairo_new_path(cr_);
  AddRoundRect(cr_, bx, std::abs(cornerW) * scale_ / 2, std::abs(cornerH) * scale_ / 2);
  StrokeAndFill(true);
}

void TCanvas::Ellipse(int l, int t, int r, int b) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  Box bx{l * scale_, t * scale_, r * scale_, b * scale_};
  if (raster_) bx = {SnapStroke(bx.l), SnapStroke(bx.t), SnapStroke(bx.r - 1), SnapStroke(bx.b - 1)};
  cairo_new_path(cr_);
  AddEllipse(cr_, bx);
  StrokeAndFill(true);
}

void TCanvas::Polygon(const std::vector<TPoint>& pts) {
  if (pts.size() < 2) return;
  if (Brush.Style != bsClear) {
    // The inside is filled up to the vertices' pixel edges, the outline through their centres.
    cairo_new_path(cr_);
    for (size_t i = 0; i < pts.size(); ++i) {
      double x = SnapFill(pts[i].X * scale_), y = SnapFill(pts[i].Y * scale_);
      i == 0 ? cairo_move_to(cr_, x, y) : cairo_line_to(cr_, x, y);
    }
    cairo_close_path(cr_);
    SetColour(Brush.Color);
    cairo_fill(cr_);
  }
  if (!ApplyPen()) return;
  cairo_new_path(cr_);
  for (size_t i = 0; i < pts.size(); ++i) {
    double x = SnapStroke(pts[i].X * scale_), y = SnapStroke(pts[i].Y * scale_);
    i == 0 ? cairo_move_to(cr_, x, y) : cairo_line_to(cr_, x, y);
  }
  cairo_close_path(cr_);
  cairo_stroke(cr_);
}

void TCanvas::Polyline(const std::vector<TPoint>& pts) {
  if (pts.empty()) return;
  penPos_ = pts.back();
  if (pts.size() < 2 || !ApplyPen()) return;
  cairo_new_path(cr_);
  for (size_t i = 0; i < pts.size(); ++i) {
    double x = SnapStroke(pts[i].X * scale_), y = SnapStroke(pts[i].Y * scale_);
    i == 0 ? cairo_move_to(cr_, x, y) : cairo_line_to(cr_, x, y);
  }
  cairo_stroke(cr_);
}

// ---- text ----

int TCanvas::FontEmHeight() const {
  // Points at the canvas's resolution, whole units as the old platform's font height was.
  double em = std::nearbyint(Font.Size * unitsPerInch_ / 72.0);
  return static_cast<int>(std::max(1.0, em));
}

void TCanvas::ApplyFont() const {
  double em = FontEmHeight() * scale_;
  if (appliedEm_ == em && appliedFont_.Name == Font.Name && appliedFont_.Style == Font.Style) return;
  cairo_select_font_face(cr_, MapFontName(Font.Name).c_str(),
                         Font.Italic() ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                         Font.Bold() ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr_, em);
  appliedFont_ = Font;
  appliedEm_ = em;
}

int TCanvas::TextWidth(const std::string& text) const {
  if (text.empty()) return 0;
  ApplyFont();
  std::string u = Cp1252ToUtf8(text);
  cairo_text_extents_t te;
  cairo_text_extents(cr_, u.c_str(), &te);
  return static_cast<int>(std::nearbyint(te.x_advance / scale_));
}

int TCanvas::TextHeight(const std::string&) const {
  ApplyFont();
  cairo_font_extents_t fe;
  cairo_font_extents(cr_, &fe);
  return static_cast<int>(std::nearbyint((fe.ascent + fe.descent) / scale_));
}

TSize TCanvas::TextExtent(const std::string& text) const { return {TextWidth(text), TextHeight(text)}; }

// Draws the text with its cell's top-left at device (dx, dy), with underline and strike-out.
void TCanvas::TextAt(double dx, double dy, const std::string& utf8) const {
  cairo_font_extents_t fe;
  cairo_font_extents(cr_, &fe);
  cairo_text_extents_t te;
  cairo_text_extents(cr_, utf8.c_str(), &te);
  TextAt(dx, dy, utf8, fe.ascent, te.x_advance);
}

void TCanvas::TextAt(double dx, double dy, const std::string& utf8, double ascent, double advance) const {
  double base = dy + ascent;
  SetColour(Font.Color);
  cairo_new_path(cr_);
  cairo_move_to(cr_, dx, base);
  cairo_show_text(cr_, utf8.c_str());
  cairo_new_path(cr_);
  double em = appliedEm_;
  double thick = std::max(raster_ ? 1.0 : 0.0, em * 0.073);
  if (raster_) thick = std::nearbyint(thick);
  if (Font.Style & fsUnderline) {
    double y = base + em * 0.106;
    if (raster_) y = std::floor(y);
    cairo_rectangle(cr_, dx, y, advance, thick);
    cairo_fill(cr_);
  }
  if (Font.Style & fsStrikeOut) {
    double y = base - em * 0.26;
    if (raster_) y = std::floor(y);
    cairo_rectangle(cr_, dx, y, advance, thick);
    cairo_fill(cr_);
  }
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
  int w = TextWidth(text);
  if (!text.empty()) {
    ApplyFont();
    double dx = x * scale_, dy = y * scale_;
    if (Brush.Style != bsClear) {
      cairo_font_extents_t fe;
      cairo_font_extents(cr_, &fe);
      SetColour(Brush.Color);
      cairo_new_path(cr_);
      double L = SnapFill(dx), T = SnapFill(dy);
      cairo_rectangle(cr_, L, T, SnapFill(dx + w * scale_) - L, SnapFill(dy + fe.ascent + fe.descent) - T);
      cairo_fill(cr_);
    }
    TextAt(dx, dy, Cp1252ToUtf8(text));
  }
  penPos_ = {x + w, y};
}

void TCanvas::TextRect(const TRect& rc, int x, int y, const std::string& text) {
  ApplyFont();  // before the save, so the restore keeps the font the cache records
  cairo_save(cr_);
  cairo_new_path(cr_);
  double L = SnapFill(rc.Left * scale_), T = SnapFill(rc.Top * scale_);
  cairo_rectangle(cr_, L, T, SnapFill(rc.Right * scale_) - L, SnapFill(rc.Bottom * scale_) - T);
  cairo_clip(cr_);
  if (Brush.Style != bsClear) {
    SetColour(Brush.Color);
    cairo_paint(cr_);
  }
  if (!text.empty()) TextAt(x * scale_, y * scale_, Cp1252ToUtf8(text));
  cairo_restore(cr_);
}

void TCanvas::TextBox(const TRect& rc, const std::string& text, THAlign align, bool centreVertically) {
  if (text.empty()) return;
  // Measured once: a report draws thousands of these.
  ApplyFont();
  const std::string u = Cp1252ToUtf8(text);
  cairo_font_extents_t fe;
  cairo_font_extents(cr_, &fe);
  cairo_text_extents_t te;
  cairo_text_extents(cr_, u.c_str(), &te);
  const int w = static_cast<int>(std::nearbyint(te.x_advance / scale_));
  const int h = static_cast<int>(std::nearbyint((fe.ascent + fe.descent) / scale_));
  int x = rc.Left;
  if (align == THAlign::Right) x = rc.Right - w;
  else if (align == THAlign::Center) x = rc.Left + (rc.Width() - w) / 2;
  int y = centreVertically ? rc.Top + (rc.Height() - h) / 2 : rc.Top;
  const double dx = x * scale_, dy = y * scale_;
  // On a page (not pixels) a clip that cuts nothing changes nothing but the file's size and its
  // writing time: the glyphs' ink inside the box is drawn without one. Pixels keep the clip, whose
  // edges would otherwise shade differently.
  const double inkL = dx + te.x_bearing, inkT = dy + fe.ascent + te.y_bearing;
  const bool dentro = !raster_ && !(Font.Style & (fsUnderline | fsStrikeOut)) && inkL >= rc.Left * scale_ &&
                      inkT >= rc.Top * scale_ && inkL + te.width <= rc.Right * scale_ &&
                      inkT + te.height <= rc.Bottom * scale_;
  if (dentro) {
    TextAt(dx, dy, u, fe.ascent, te.x_advance);
    return;
  }
  cairo_save(cr_);
  cairo_new_path(cr_);
  cairo_rectangle(cr_, rc.Left * scale_, rc.Top * scale_, rc.Width() * scale_, rc.Height() * scale_);
  cairo_clip(cr_);
  TextAt(dx, dy, u, fe.ascent, te.x_advance);
  cairo_restore(cr_);
}

// ---- pictures ----

void TCanvas::Draw(int x, int y, const TBitmap& bmp) {
  StretchDraw(Bounds(x, y, bmp.Width(), bmp.Height()), bmp);
}

void TCanvas::Draw(int x, int y, const TPicture& pic) { Draw(x, y, pic.Bitmap()); }

void TCanvas::StretchDraw(const TRect& rc, const TPicture& pic) { StretchDraw(rc, pic.Bitmap()); }

void TCanvas::StretchDraw(const TRect& rc, const TBitmap& bmp) {
  if (bmp.Empty() || rc.Width() == 0 || rc.Height() == 0) return;
  double L = SnapFill(rc.Left * scale_), T = SnapFill(rc.Top * scale_);
  double W = SnapFill(rc.Right * scale_) - L, H = SnapFill(rc.Bottom * scale_) - T;
  if (W == 0 || H == 0) return;
  cairo_save(cr_);
  cairo_new_path(cr_);
  cairo_translate(cr_, L, T);
  cairo_scale(cr_, W / bmp.Width(), H / bmp.Height());
  cairo_set_source_surface(cr_, bmp.Surface(), 0, 0);
  cairo_pattern_t* p = cairo_get_source(cr_);
  // Padding keeps a raster picture's edges from fading; on a PDF page it would make cairo embed a
  // padded copy of the pixels instead of a JPEG as it is, at any scale but a whole one.
  if (raster_) cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
  cairo_pattern_set_filter(p, CAIRO_FILTER_GOOD);
  cairo_rectangle(cr_, 0, 0, bmp.Width(), bmp.Height());
  cairo_fill(cr_);
  cairo_restore(cr_);
}

// ---- clipping ----

void TCanvas::SetClipRect(const TRect& rc) {
  cairo_reset_clip(cr_);
  cairo_new_path(cr_);
  double L = SnapFill(rc.Left * scale_), T = SnapFill(rc.Top * scale_);
  cairo_rectangle(cr_, L, T, SnapFill(rc.Right * scale_) - L, SnapFill(rc.Bottom * scale_) - T);
  cairo_clip(cr_);
  hasClip_ = true;
  clip_ = rc;
}

void TCanvas::ClearClip() {
  cairo_reset_clip(cr_);
  hasClip_ = false;
  clip_ = {};
}
