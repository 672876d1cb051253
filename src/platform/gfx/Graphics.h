#pragma once
// Pictures in memory: TBitmap (pixels with a canvas) and TPicture (a bitmap loaded from or saved
// to a JPEG, PNG or BMP file). Paths are Windows-1252 text; they reach the OS as UTF-8.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/gfx/GfxTypes.h"

struct _cairo_surface;
class TCanvas;

// A picture file that cannot be read or written (missing, damaged, truncated, unsupported).
class EInvalidGraphic : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Bits per pixel of a saved BMP file.
enum TPixelFormat { pf1bit, pf8bit, pf16bit, pf24bit, pf32bit };

enum class TGraphicKind { None, Bitmap, Jpeg, Png, Gif };

// Largest picture accepted from a file: bigger sizes in a header are taken as damage.
constexpr int kMaxPictureSide = 20000;
constexpr int64_t kMaxPicturePixels = 80'000'000;

class TBitmap {
 public:
  TBitmap();
  TBitmap(int width, int height);
  ~TBitmap();
  TBitmap(const TBitmap& other);
  TBitmap& operator=(const TBitmap& other);
  TBitmap(TBitmap&& other) noexcept;
  TBitmap& operator=(TBitmap&& other) noexcept;

  int Width() const;
  int Height() const;
  bool Empty() const { return Width() == 0 || Height() == 0; }
  // New content is opaque white. The canvas keeps its font, pen, brush and mapping.
  void SetSize(int width, int height);

  // Resolution of the device behind the canvas (font points convert at it); 96 by default.
  double PixelsPerInch() const { return ppi_; }
  void SetPixelsPerInch(double ppi);

  TCanvas& Canvas();

  // One pixel as 0x00BBGGRR (transparent parts unblended); outside the bitmap: clNone.
  TColor GetPixel(int x, int y) const;
  void SetPixel(int x, int y, TColor c);

  // The pixels for a widget toolkit: 32-bit premultiplied ARGB in native byte order
  // (QImage::Format_ARGB32_Premultiplied), rows Stride() bytes apart.
  const uint8_t* Bits() const;
  int Stride() const;
  // Writable pixels; call BitsChanged() after writing.
  uint8_t* MutableBits();
  void BitsChanged();

  // The format follows the file's content, not its extension. Throws EInvalidGraphic.
  void LoadFromFile(const std::string& path);
  // PNG for ".png", JPEG for ".jpg"/".jpeg", else a 24-bit BMP. Throws EInvalidGraphic.
  void SaveToFile(const std::string& path) const;
  void SaveToBmpFile(const std::string& path, TPixelFormat format = pf24bit) const;
  // A bitmap still unchanged since it was read from a JPEG writes the original bytes.
  void SaveToJpegFile(const std::string& path, int quality = 90) const;
  void SaveToPngFile(const std::string& path) const;
  // The picture encoded as PNG. Throws EInvalidGraphic.
  std::string PngBytes() const;

  // A copy resized to width x height (smoothly filtered).
  TBitmap Scaled(int width, int height) const;

  _cairo_surface* Surface() const { return surf_; }
  // Takes over a cairo ARGB32 image surface, or an RGB24 one whose unused bytes are 0xFF (an opaque
  // picture as the file readers give it).
  void Adopt(_cairo_surface* surface);

 private:
  _cairo_surface* surf_ = nullptr;
  std::unique_ptr<TCanvas> canvas_;
  double ppi_ = 96;
};

class TPicture {
 public:
  TPicture();
  ~TPicture();
  TPicture(const TPicture& other);
  TPicture& operator=(const TPicture& other);

  // Throws EInvalidGraphic; on failure the picture is left as it was.
  void LoadFromFile(const std::string& path);
  // No exception: false and a message when the file cannot be read.
  bool TryLoadFromFile(const std::string& path, std::string* error = nullptr);
  // The same from a file's bytes already read; name is what an error names.
  void LoadFromBytes(const std::string& bytes, const std::string& name);
  // Format from the extension (".png", ".jpg", ".jpeg", ".bmp"), else the picture's own format.
  void SaveToFile(const std::string& path) const;

  int Width() const { return bmp_.Width(); }
  int Height() const { return bmp_.Height(); }
  bool Empty() const { return bmp_.Empty(); }
  TGraphicKind Kind() const { return kind_; }
  void Clear();
  void Assign(const TBitmap& bmp);

  TBitmap& Bitmap() { return bmp_; }
  const TBitmap& Bitmap() const { return bmp_; }

 private:
  TBitmap bmp_;
  TGraphicKind kind_ = TGraphicKind::None;
};

// Which format a file's first bytes announce.
TGraphicKind DetectGraphicKind(const std::string& bytes);
