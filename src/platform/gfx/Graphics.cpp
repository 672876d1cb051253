/*
 * Holds pictures as cairo image surfaces and moves them between files, memory and a drawing
 * canvas. A load reads the bytes, picks the decoder from their signature and hands the new surface
 * to TBitmap::Adopt, which owns it from then on; a save encodes the surface and writes the result.
 * Opaque pictures may stay RGB24 until a canvas or a pixel write needs ARGB32. Once a bitmap has a
 * canvas its surface is ARGB32, and each replacement of the surface must rebind that canvas.
 * Failures surface as EInvalidGraphic, thrown before the bitmap gives up its old content.
 */
#include "platform/gfx/Graphics.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

#include "platform/gfx/Canvas.h"
#include "platform/gfx/ImageCodecs.h"

namespace {

// Negative sides count as 0. On failure cairo returns an error surface, not null, so the status
// has to be checked and that surface released too.
cairo_surface_t* NewImage(cairo_format_t format, int w, int h) {
  cairo_surface_t* s = cairo_image_surface_create(format, std::max(0, w), std::max(0, h));
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    throw EInvalidGraphic("Impossibile creare un'immagine di " + std::to_string(w) + " x " + std::to_string(h));
  }
  return s;
}

// A new cairo image starts as zeros, which is transparent black in ARGB32; painting makes each
// pixel opaque white.
cairo_surface_t* WhiteSurface(int w, int h) {
  cairo_surface_t* s = NewImage(CAIRO_FORMAT_ARGB32, w, h);
  if (w > 0 && h > 0) {
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
  }
  return s;
}

bool Opaque(cairo_surface_t* s) { return cairo_image_surface_get_format(s) == CAIRO_FORMAT_RGB24; }

// A surface of the same size and format as s, for a copy of its pixels.
cairo_surface_t* SurfaceLike(cairo_surface_t* s) {
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  return Opaque(s) ? NewImage(CAIRO_FORMAT_RGB24, w, h) : WhiteSurface(w, h);
}

// Copies the pixels of from into to (same size) and the JPEG bytes they were read from, if any.
void CopyPixels(cairo_surface_t* from, cairo_surface_t* to) {
  // Drawing still pending on the source has to reach its memory before the bytes are read
  // directly.
  gfxcodec::FlushForReading(from);
  cairo_surface_flush(to);
  const unsigned char* src = cairo_image_surface_get_data(from);
  unsigned char* dst = cairo_image_surface_get_data(to);
  const int sf = cairo_image_surface_get_stride(from), st = cairo_image_surface_get_stride(to);
  // RGB24 and ARGB32 both take 4 bytes a pixel, so one row copy serves either format. Only the
  // pixels are copied, as the strides are taken separately for each surface.
  const size_t row = static_cast<size_t>(cairo_image_surface_get_width(from)) * 4;
  if (src && dst)
    for (int y = 0; y < cairo_image_surface_get_height(from); ++y)
      std::memcpy(dst + static_cast<size_t>(y) * st, src + static_cast<size_t>(y) * sf, row);
  cairo_surface_mark_dirty(to);
  std::string jpeg;
  if (gfxcodec::GetJpegData(from, jpeg)) gfxcodec::AttachJpegData(to, jpeg);
}

// An opaque picture as read is kept RGB24, which cairo draws without scanning it for transparency;
// before anything draws on it or writes its pixels it becomes ARGB32 (cairo leaves the unused byte
// of an RGB24 pixel undefined, and readers of Bits() take it as alpha). s is left as it was when
// this throws.
void MakeArgb(cairo_surface_t*& s) {
  if (!Opaque(s)) return;
  cairo_surface_t* a = WhiteSurface(cairo_image_surface_get_width(s), cairo_image_surface_get_height(s));
  // The unused byte of each RGB24 pixel becomes the alpha here, which is why Adopt demands that it
  // be 0xFF.
  CopyPixels(s, a);
  cairo_surface_destroy(s);
  s = a;
}

// A dot in a directory name does not count: "/a.b/foto" gives "", "/a/Foto.JPG" gives "jpg".
std::string LowerExt(const std::string& path) {
  size_t slash = path.find_last_of('/');
  size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string e = path.substr(dot + 1);
  for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return e;
}

[[noreturn]] void Fail(const std::string& path, const std::string& why) {
  throw EInvalidGraphic("Immagine " + path + ": " + why);
}

// Decodes a picture file by its content; the kind found is returned.
TGraphicKind DecodeSurface(const std::string& path, const std::string& bytes, cairo_surface_t*& out) {
  std::string err;
  TGraphicKind kind = DetectGraphicKind(bytes);
  cairo_surface_t* s = nullptr;
  switch (kind) {
    case TGraphicKind::Jpeg:
      s = gfxcodec::DecodeJpeg(bytes, err);
      break;
    case TGraphicKind::Png:
      s = gfxcodec::DecodePng(bytes, err);
      break;
    case TGraphicKind::Bitmap:
      s = gfxcodec::DecodeBmp(bytes, err);
      break;
    case TGraphicKind::Gif:
      s = gfxcodec::DecodeGif(bytes, err);
      break;
    default:
      err = bytes.empty() ? "file vuoto" : "formato non riconosciuto";
  }
  if (!s) Fail(path, err);
  out = s;
  return kind;
}

TGraphicKind LoadSurface(const std::string& path, cairo_surface_t*& out) {
  std::string bytes, err;
  if (!gfxcodec::ReadFile(path, bytes, err)) Fail(path, err);
  return DecodeSurface(path, bytes, out);
}

}  // namespace

// Each length is tested before the bytes are read, so short or empty input falls through to None.
// The casts matter where char is signed: the byte 0xFF would otherwise compare as -1.
TGraphicKind DetectGraphicKind(const std::string& b) {
  if (b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xD8 &&
      static_cast<unsigned char>(b[2]) == 0xFF)
    return TGraphicKind::Jpeg;
  if (b.size() >= 8 && std::memcmp(b.data(), "\x89PNG\r\n\x1a\n", 8) == 0) return TGraphicKind::Png;
  if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M') return TGraphicKind::Bitmap;
  if (b.size() >= 6 && (std::memcmp(b.data(), "GIF87a", 6) == 0 || std::memcmp(b.data(), "GIF89a", 6) == 0))
    return TGraphicKind::Gif;
  return TGraphicKind::None;
}

// ---------------- TBitmap ----------------

TBitmap::TBitmap() : surf_(WhiteSurface(0, 0)) {}

TBitmap::TBitmap(int width, int height) : surf_(WhiteSurface(width, height)) {}

TBitmap::~TBitmap() {
  // The canvas draws on surf_, so it has to go first; as a member it would otherwise outlive the
  // surface released below.
  canvas_.reset();
  if (surf_) cairo_surface_destroy(surf_);
}

// The canvas is not copied; the new bitmap makes its own, with default font, pen and brush, when
// Canvas() is first called.
TBitmap::TBitmap(const TBitmap& other) : surf_(SurfaceLike(other.surf_)), ppi_(other.ppi_) {
  CopyPixels(other.surf_, surf_);
}

TBitmap& TBitmap::operator=(const TBitmap& other) {
  if (this != &other) {
    // Copying first means that a failed allocation throws while this bitmap is still intact.
    TBitmap copy(other);
    // Adopt consumes one reference and copy's destructor drops another, hence the extra one taken
    // here.
    Adopt(cairo_surface_reference(copy.surf_));
    ppi_ = other.ppi_;
    // Adopt bound the canvas at the old resolution; this applies the one just copied.
    if (canvas_) canvas_->Bind(surf_, ppi_, true);
  }
  return *this;
}

TBitmap::TBitmap(TBitmap&& other) noexcept
    : surf_(std::exchange(other.surf_, nullptr)), canvas_(std::move(other.canvas_)), ppi_(other.ppi_) {
  // The canvas moved together with the surface it is bound to. The source gets an empty surface
  // because the other methods use surf_ without a null test.
  other.surf_ = WhiteSurface(0, 0);
}

TBitmap& TBitmap::operator=(TBitmap&& other) noexcept {
  if (this != &other) {
    // Unlike copy assignment, this discards the target's own canvas and its settings, so a
    // reference taken earlier from Canvas() dangles.
    canvas_.reset();
    if (surf_) cairo_surface_destroy(surf_);
    surf_ = std::exchange(other.surf_, WhiteSurface(0, 0));
    canvas_ = std::move(other.canvas_);
    ppi_ = other.ppi_;
  }
  return *this;
}

int TBitmap::Width() const { return cairo_image_surface_get_width(surf_); }
int TBitmap::Height() const { return cairo_image_surface_get_height(surf_); }
int TBitmap::Stride() const { return cairo_image_surface_get_stride(surf_); }

// Owns surface from the call on, even when it throws: a failed conversion releases it and leaves
// the bitmap unchanged. Without a canvas an RGB24 surface is kept as it is.
void TBitmap::Adopt(_cairo_surface* surface) {
  // The canvas draws only on ARGB32, and leaves the old surface before it goes.
  if (canvas_) {
    try {
      MakeArgb(surface);
    } catch (...) {
      cairo_surface_destroy(surface);
      throw;
    }
    canvas_->Unbind();
  }
  if (surf_) cairo_surface_destroy(surf_);
  surf_ = surface;
  if (canvas_) canvas_->Bind(surf_, ppi_, true);
}

void TBitmap::SetSize(int width, int height) {
  // An unchanged size keeps the pixels, so this cannot be used to blank a bitmap.
  if (width == Width() && height == Height()) return;
  Adopt(WhiteSurface(width, height));
}

void TBitmap::SetPixelsPerInch(double ppi) {
  // Written as a negation so that NaN is refused as well as zero and negative values.
  if (!(ppi > 0)) return;
  ppi_ = ppi;
  if (canvas_) canvas_->Bind(surf_, ppi_, true);
}

TCanvas& TBitmap::Canvas() {
  if (!canvas_) {
    // Conversion replaces the surface, so it must come before Bind; afterwards the canvas would be
    // left on a destroyed one.
    MakeArgb(surf_);
    canvas_ = std::make_unique<TCanvas>();
    canvas_->Bind(surf_, ppi_, true);
  }
  return *canvas_;
}

TColor TBitmap::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return clNone;
  gfxcodec::FlushForReading(surf_);
  const unsigned char* d = cairo_image_surface_get_data(surf_);
  uint32_t px = *reinterpret_cast<const uint32_t*>(d + static_cast<size_t>(y) * Stride() + 4 * x);
  unsigned a = px >> 24, r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
  // Undoes premultiplication: alpha 128 with red 64 gives 64 * 255 / 128 = 127. Alpha 0 is skipped
  // to avoid dividing by zero, and the cap below catches a channel larger than its alpha.
  if (a != 0 && a != 255) r = r * 255 / a, g = g * 255 / a, b = b * 255 / a;
  return RGB(static_cast<uint8_t>(std::min(r, 255u)), static_cast<uint8_t>(std::min(g, 255u)),
             static_cast<uint8_t>(std::min(b, 255u)));
}

// Writes a fully opaque pixel, ignoring points outside. clRed (0x0000FF) is stored as 0xFFFF0000,
// since cairo keeps red above blue.
void TBitmap::SetPixel(int x, int y, TColor c) {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return;
  TColor rgb = ResolveColor(c);
  uint8_t* d = MutableBits();
  *reinterpret_cast<uint32_t*>(d + static_cast<size_t>(y) * Stride() + 4 * x) =
      0xFF000000u | (uint32_t(GetRValue(rgb)) << 16) | (uint32_t(GetGValue(rgb)) << 8) | GetBValue(rgb);
  BitsChanged();
}

const uint8_t* TBitmap::Bits() const {
  gfxcodec::FlushForReading(surf_);
  return cairo_image_surface_get_data(surf_);
}

uint8_t* TBitmap::MutableBits() {
  // May replace an RGB24 surface, which makes pointers from an earlier Bits() stale. With a canvas
  // present the surface is already ARGB32, so its binding is not disturbed.
  MakeArgb(surf_);
  cairo_surface_flush(surf_);
  return cairo_image_surface_get_data(surf_);
}

void TBitmap::BitsChanged() {
  // Changed pixels no longer match a JPEG they were read from.
  cairo_surface_set_mime_data(surf_, CAIRO_MIME_TYPE_JPEG, nullptr, 0, nullptr, nullptr);
  // cairo's PDF output may treat surfaces with the same id as one picture, so an id kept after a
  // change could bring back the old pixels.
  cairo_surface_set_mime_data(surf_, CAIRO_MIME_TYPE_UNIQUE_ID, nullptr, 0, nullptr, nullptr);
  cairo_surface_mark_dirty(surf_);
}

void TBitmap::LoadFromFile(const std::string& path) {
  cairo_surface_t* s = nullptr;
  LoadSurface(path, s);
  Adopt(s);
}

void TBitmap::SaveToFile(const std::string& path) const {
  std::string e = LowerExt(path);
  if (e == "png") SaveToPngFile(path);
  else if (e == "jpg" || e == "jpeg") SaveToJpegFile(path);
  else SaveToBmpFile(path);
}

namespace {
// Callers encode inside the argument list; bytes and err are references, so they are read here
// after the encoder has filled them. Nothing is written when encoding failed.
void WriteOrFail(const std::string& path, bool encoded, const std::string& bytes, std::string& err) {
  if (!encoded || !gfxcodec::WriteFile(path, bytes, err)) Fail(path, err);
}
}  // namespace

void TBitmap::SaveToBmpFile(const std::string& path, TPixelFormat format) const {
  std::string bytes, err;
  WriteOrFail(path, gfxcodec::EncodeBmp(surf_, format, bytes, err), bytes, err);
}

void TBitmap::SaveToJpegFile(const std::string& path, int quality) const {
  std::string bytes, err;
  // When the original JPEG bytes are still attached they are used as they are and quality has no
  // effect.
  bool ok = gfxcodec::GetJpegData(surf_, bytes) || gfxcodec::EncodeJpeg(surf_, quality, bytes, err);
  WriteOrFail(path, ok, bytes, err);
}

void TBitmap::SaveToPngFile(const std::string& path) const {
  std::string bytes, err;
  WriteOrFail(path, gfxcodec::EncodePng(surf_, bytes, err), bytes, err);
}

TBitmap TBitmap::Scaled(int width, int height) const {
  TBitmap out(std::max(0, width), std::max(0, height));
  out.ppi_ = ppi_;
  // Also keeps the scale factors below from dividing by a zero width or height.
  if (out.Empty() || Empty()) return out;
  cairo_t* cr = cairo_create(out.surf_);
  // Replaces the white background instead of blending with it, so transparency survives the
  // resize.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  // Has to precede setting the source, because cairo fixes a pattern to the transformation in
  // force at that moment. Going from 200 to 50 pixels wide gives a factor of 0.25.
  cairo_scale(cr, static_cast<double>(width) / Width(), static_cast<double>(height) / Height());
  cairo_set_source_surface(cr, surf_, 0, 0);
  // Repeats the edge pixels outward; otherwise the filter would mix transparency into the borders.
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_destroy(cr);
  return out;
}

// ---------------- TPicture ----------------

TPicture::TPicture() = default;
TPicture::~TPicture() = default;
TPicture::TPicture(const TPicture& other) = default;
// Goes through TBitmap's copy assignment, so a canvas this picture already has keeps its settings.
TPicture& TPicture::operator=(const TPicture& other) = default;

void TPicture::LoadFromFile(const std::string& path) {
  cairo_surface_t* s = nullptr;
  TGraphicKind kind = LoadSurface(path, s);
  bmp_.Adopt(s);
  // Set last, so that a failed load leaves both the pixels and their kind as they were.
  kind_ = kind;
}

void TPicture::LoadFromBytes(const std::string& bytes, const std::string& name) {
  cairo_surface_t* s = nullptr;
  TGraphicKind kind = DecodeSurface(name, bytes, s);
  bmp_.Adopt(s);
  kind_ = kind;
}

std::string TBitmap::PngBytes() const {
  std::string bytes, err;
  if (!gfxcodec::EncodePng(surf_, bytes, err)) Fail("PNG", err);
  return bytes;
}

bool TPicture::TryLoadFromFile(const std::string& path, std::string* error) {
  try {
    LoadFromFile(path);
    return true;
  } catch (const std::exception& e) {
    // Written only on failure; after a success the caller's string keeps its previous content.
    if (error) *error = e.what();
    return false;
  }
}

void TPicture::SaveToFile(const std::string& path) const {
  std::string e = LowerExt(path);
  // A known extension wins over the picture's kind. "foto.dat" read from a PNG is saved as PNG,
  // while a GIF or an empty picture under that name becomes a BMP.
  if (e == "png" || (e != "jpg" && e != "jpeg" && e != "bmp" && kind_ == TGraphicKind::Png)) bmp_.SaveToPngFile(path);
  else if (e == "jpg" || e == "jpeg" || (e != "bmp" && kind_ == TGraphicKind::Jpeg)) bmp_.SaveToJpegFile(path);
  else bmp_.SaveToBmpFile(path);
}

void TPicture::Clear() {
  bmp_.SetSize(0, 0);
  kind_ = TGraphicKind::None;
}

void TPicture::Assign(const TBitmap& bmp) {
  bmp_ = bmp;
  // The kind is Bitmap even if the pixels came from a JPEG, so an unknown extension now gives a
  // BMP. JPEG bytes still attached to bmp are copied along and serve a save as ".jpg".
  kind_ = bmp.Empty() ? TGraphicKind::None : TGraphicKind::Bitmap;
}
