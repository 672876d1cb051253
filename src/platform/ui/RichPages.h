#pragma once
// A rich text laid out into printer pages (the paged print preview's engine): the paragraphs of a
// TRichEdit broken into lines that fit between the margins, lines into pages, pages drawn on any
// canvas at any scale (the preview) or on the printer (a range of pages as one job), and the view of
// the preview: a whole page in height, the page width, a zoom, or several pages in columns and rows.
// Geometry is in printer dots (TPrinter::kDotsPerInch).
#include <string>
#include <vector>

#include "platform/gfx/GfxTypes.h"
#include "platform/ui/ExtCtrls2.h"

class TCanvas;
class TPrinter;

enum TPreviewScaleMode { psmFullPage = 0, psmPageWidth = 1, psmZoom = 2, psmMultiPage = 3 };

class TRichPages {
 public:
  // A4 upright at the printer's resolution.
  int PageWidth = 4961, PageHeight = 7016;
  // Unprintable area plus margin on each side, in dots.
  int MarginLeft = 300, MarginTop = 300, MarginRight = 300, MarginBottom = 300;

  // The offsets of a printer: on each side the larger of half an inch and the device's own offset.
  void SetMarginsFor(int deviceOffsetLeft, int deviceOffsetTop, int deviceOffsetRight, int deviceOffsetBottom);
  // Lays the paragraphs out (a paragraph wider than the text area wraps at blanks, a word wider than
  // the area is cut at its edge); tabs stand for blanks to the next multiple of eight.
  void Layout(const std::vector<TRichParagraph>& paragraphs);
  int PageCount() const { return pages_; }
  // The texts of the lines of a page (0-based), for tests and the page count's readers.
  std::vector<std::string> PageLines(int page) const;

  // Draws page (0-based) as white paper with its lines, its top-left corner at (x, y) of the
  // canvas's pixels and `scale` pixels per dot; with margins the text area's outline too.
  void DrawPage(TCanvas& canvas, int page, int x, int y, double scale, bool margins) const;
  // The same on a canvas mapped in dots, the page's corner at (x, y) dots.
  void DrawDots(TCanvas& canvas, int page, int x, int y, bool margins) const;
  // Pages from..to (1-based, within the count) as one job of the printer; throws what the printer
  // throws (the job is then abandoned).
  void Print(TPrinter& printer, int from, int to, const std::string& title) const;

  // The preview's arrangement in a client area of w x h pixels.
  struct View {
    double Scale = 1;      // pixels per dot
    int Columns = 1;       // pages side by side
    int Width = 0, Height = 0;  // the whole content
  };
  static constexpr int kSpacing = 30, kShadow = 9;
  View Arrange(TPreviewScaleMode mode, int zoom, int columns, int rows, int w, int h) const;
  // Where page (0-based) stands in the content of a view.
  TPoint PagePlace(const View& v, int page) const;

 private:
  struct Line {
    int Page = 0, Y = 0, Ascent = 0;
    std::vector<TRichRun> Runs;
  };
  std::vector<Line> lines_;
  int pages_ = 0;
};
