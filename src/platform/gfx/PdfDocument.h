#pragma once
// A PDF document drawn page by page on a TCanvas (cairo's PDF surface, compressed streams).
// By default the canvas works in tenths of a millimetre on A4 portrait (2100 x 2970).
#include <memory>
#include <stdexcept>
#include <string>

struct _cairo_surface;
class TCanvas;

// A document or print job that cannot be started, written or handed over.
class EPrinter : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum TPrinterOrientation { poPortrait, poLandscape };

// Paper sizes in millimetres, portrait.
struct TPaperSize {
  double WidthMm = 210;
  double HeightMm = 297;
  bool operator==(const TPaperSize&) const = default;
};
constexpr TPaperSize kPaperA4{210, 297};
constexpr TPaperSize kPaperA3{297, 420};
constexpr TPaperSize kPaperA5{148, 210};
constexpr TPaperSize kPaperLetter{215.9, 279.4};
constexpr TPaperSize kPaperLegal{215.9, 355.6};

class TPdfDocument {
 public:
  // unitsPerMm: caller units of the canvas per millimetre (10: tenths of a millimetre).
  explicit TPdfDocument(double unitsPerMm = 10);
  ~TPdfDocument();  // an open document is abandoned (Abort)
  TPdfDocument(const TPdfDocument&) = delete;
  TPdfDocument& operator=(const TPdfDocument&) = delete;

  std::string FileName;  // Windows-1252 path
  std::string Title;     // document information, Windows-1252
  // Read at BeginDoc and at every NewPage, so each page may have its own size and orientation.
  TPrinterOrientation Orientation = poPortrait;
  TPaperSize Paper = kPaperA4;

  // The file appears complete at EndDoc (written aside and renamed); Abort leaves nothing.
  // Failures throw EPrinter.
  void BeginDoc();
  void NewPage();
  void EndDoc();
  void Abort();
  bool Printing() const { return surf_ != nullptr; }
  int PageNumber() const { return page_; }  // 1-based while printing
  int PageCount() const { return pages_; }  // pages of the last finished document

  // Valid at all times (before BeginDoc it measures text at the document's resolution).
  TCanvas& Canvas() { return *canvas_; }
  // The page that is (or would be) current, in canvas units.
  int PageWidth() const;
  int PageHeight() const;
  double UnitsPerMm() const { return unitsPerMm_; }

 private:
  struct Sink;
  void ApplyPageSize();
  void Close(bool keep);

  double unitsPerMm_;
  std::unique_ptr<TCanvas> canvas_;
  _cairo_surface* surf_ = nullptr;
  std::unique_ptr<Sink> sink_;
  int page_ = 0;
  int pageW_ = 0, pageH_ = 0;  // the current page while printing
  int pages_ = 0;
};
