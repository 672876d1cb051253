/*
 * Breaks paragraphs of formatted text into lines and pages measured in printer dots, then draws
 * those pages on a preview canvas or in a print job. Layout must run first, and again after a
 * change of page size or margins: it fills lines_ and pages_, which the other methods only read.
 * DrawPage and Print both go through DrawDots, so preview and paper share the same line breaks.
 * Arrange picks a scale for the window, and PagePlace turns it into page positions.
 */
#include "platform/ui/RichPages.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/Canvas.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/Printers.h"

namespace {

constexpr double kDpi = TPrinter::kDotsPerInch;

// column is how many characters the line already holds: with column 3, "a\tb" gets 4 blanks and b
// lands at column 8. A tab already on a multiple of eight adds a full 8.
std::string ExpandTabs(const std::string& t, size_t column) {
  std::string out;
  for (char c : t) {
    if (c == '\t')
      out += std::string(8 - (column + out.size()) % 8, ' ');
    else
      out += c;
  }
  return out;
}

}  // namespace

void TRichPages::SetMarginsFor(int l, int t, int r, int b) {
  const int half = static_cast<int>(kDpi / 2);
  MarginLeft = std::max(half, l);
  MarginTop = std::max(half, t);
  MarginRight = std::max(half, r);
  MarginBottom = std::max(half, b);
}

void TRichPages::Layout(const std::vector<TRichParagraph>& paragraphs) {
  lines_.clear();
  pages_ = 0;
  TCanvas c;  // measures at the printer's resolution
  c.SetUnitsPerInch(kDpi);
  const int width = std::max(1, PageWidth - MarginLeft - MarginRight);
  const int bottom = PageHeight - MarginBottom;
  int page = 0, y = MarginTop;
  bool any = false;
  auto place = [&](Line& l, int height) {
    // any keeps the first line on page 0 even when it is taller than the text area, which would
    // otherwise leave a blank page in front.
    if (any && y + height > bottom) {
      ++page;
      y = MarginTop;
    }
    l.Page = page;
    l.Y = y;
    y += height;
    any = true;
    lines_.push_back(std::move(l));
  };
  for (const TRichParagraph& para : paragraphs) {
    Line line;
    int x = 0, height = 0, ascent = 0;
    size_t column = 0;
    auto lineHeight = [&](const TFont& f) {
      c.Font = f;
      height = std::max(height, c.TextHeight("Xg"));
      ascent = std::max(ascent, c.FontEmHeight());
    };
    auto flush = [&] {
      line.Ascent = ascent;
      // Only measuring a run sets a height, so an empty paragraph arrives here with 0 and takes
      // the height of Courier New 10; otherwise its blank line would take no room.
      if (height == 0) {
        TFont f;
        f.Name = "Courier New";
        f.Size = 10;
        if (!para.empty()) f = para.front().Font;
        c.Font = f;
        height = c.TextHeight("Xg");
      }
      place(line, height);
      line = Line{};
      x = 0;
      height = 0;
      ascent = 0;
      column = 0;
    };
    for (const TRichRun& run : para) {
      const std::string text = ExpandTabs(run.Text, column);
      c.Font = run.Font;
      lineHeight(run.Font);
      // Words with the blanks after them.
      size_t i = 0;
      while (i < text.size()) {
        size_t j = text.find(' ', i);
        j = j == std::string::npos ? text.size() : text.find_first_not_of(' ', j);
        if (j == std::string::npos) j = text.size();
        const std::string word = text.substr(i, j - i);
        c.Font = run.Font;
        const int w = c.TextWidth(word);
        // Trailing blanks are left out of the test but counted in x: with width 100 and x 80, a
        // word 20 wide plus blanks still fits, and the next word wraps. The x > 0 test keeps an
        // overwide word from flushing an empty line first; DrawDots clips it.
        if (x > 0 && x + c.TextWidth(word.substr(0, word.find_last_not_of(' ') + 1)) > width) {
          flush();
          // flush has reset the height, so the new line must measure this run's font again.
          lineHeight(run.Font);
        }
        if (!line.Runs.empty() && line.Runs.back().Font == run.Font)
          line.Runs.back().Text += word;
        else
          line.Runs.push_back({word, run.Font});
        x += w;
        column += word.size();
        i = j;
      }
    }
    flush();
  }
  pages_ = lines_.empty() ? 0 : lines_.back().Page + 1;
}

std::vector<std::string> TRichPages::PageLines(int page) const {
  std::vector<std::string> out;
  for (const Line& l : lines_) {
    if (l.Page != page) continue;
    std::string t;
    for (const TRichRun& r : l.Runs) t += r.Text;
    out.push_back(t);
  }
  return out;
}

void TRichPages::DrawDots(TCanvas& c, int page, int ox, int oy, bool margins) const {
  const TFont font = c.Font;
  const TPen pen = c.Pen;
  const TBrush brush = c.Brush;
  c.Brush.Color = clWhite;
  c.Brush.Style = bsSolid;
  c.Pen.Color = clBlack;
  c.Pen.Width = 0;
  c.Rectangle(ox, oy, ox + PageWidth, oy + PageHeight);
  if (margins) {
    c.Pen.Color = clSilver;
    c.Brush.Style = bsClear;
    c.Rectangle(ox + MarginLeft, oy + MarginTop, ox + PageWidth - MarginRight, oy + PageHeight - MarginBottom);
  }
  c.Brush.Style = bsClear;
  c.SetClipRect({ox + MarginLeft, oy + MarginTop, ox + PageWidth - MarginRight, oy + PageHeight - MarginBottom});
  for (const Line& l : lines_) {
    if (l.Page != page) continue;
    int lx = ox + MarginLeft;
    for (const TRichRun& r : l.Runs) {
      c.Font = r.Font;
      c.TextOut(lx, oy + l.Y, r.Text);
      lx += c.TextWidth(r.Text);
    }
  }
  c.ClearClip();
  c.Font = font;
  c.Pen = pen;
  c.Brush = brush;
}

void TRichPages::DrawPage(TCanvas& c, int page, int x, int y, double scale, bool margins) const {
  // The page is drawn in dots on a picture whose resolution makes a dot `scale` pixels, so that
  // fonts keep the size the layout measured at any scale; the picture then goes on the canvas.
  const int w = std::max(1, static_cast<int>(std::lround(PageWidth * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(PageHeight * scale)));
  TBitmap bmp(w, h);
  bmp.SetPixelsPerInch(kDpi * scale);
  bmp.Canvas().SetUnitsPerInch(kDpi);
  DrawDots(bmp.Canvas(), page, 0, 0, margins);
  c.Draw(x, y, bmp);
}

void TRichPages::Print(TPrinter& p, int from, int to, const std::string& title) const {
  // from and to count from 1, DrawDots from 0. An empty range returns before BeginDoc, so no job
  // is started.
  from = std::max(1, from);
  to = std::min(to, pages_);
  if (from > to) return;
  p.Title = title;
  p.BeginDoc();
  try {
    for (int n = from; n <= to; ++n) {
      if (n > from) p.NewPage();
      TCanvas& c = p.Canvas();
      c.SetUnitsPerInch(kDpi);
      DrawDots(c, n - 1, 0, 0, false);
    }
    p.EndDoc();
  } catch (...) {
    // Abort is called only while a job is still open; the exception goes on to the caller either
    // way.
    if (p.Printing()) p.Abort();
    throw;
  }
}

TRichPages::View TRichPages::Arrange(TPreviewScaleMode mode, int zoom, int columns, int rows, int w, int h) const {
  View v;
  const double pw = PageWidth, ph = PageHeight;
  switch (mode) {
    // What is left after a gap on both sides and the shadow, 2 * 30 + 9 = 69 pixels: with the
    // default page, a height of 800 gives 731 / 7016, about 0.104.
    case psmFullPage: v.Scale = (h - 2.0 * kSpacing - kShadow) / ph; break;
    case psmPageWidth: v.Scale = (w - 2.0 * kSpacing - kShadow) / pw; break;
    case psmZoom: v.Scale = std::max(1, zoom) / 100.0 * 96.0 / kDpi; break;
    case psmMultiPage: {
      columns = std::max(1, columns);
      rows = std::max(1, rows);
      v.Columns = columns;
      v.Scale = std::min((w - (columns + 1.0) * kSpacing - columns * kShadow) / (columns * pw),
                         (h - (rows + 1.0) * kSpacing - rows * kShadow) / (rows * ph));
      break;
    }
  }
  // A window smaller than the gaps would otherwise give a zero or negative scale.
  v.Scale = std::max(v.Scale, 0.005);
  const int cw = static_cast<int>(pw * v.Scale) + kSpacing + kShadow;
  const int ch = static_cast<int>(ph * v.Scale) + kSpacing + kShadow;
  const int n = std::max(1, pages_);
  // Rounded up: 5 pages in 2 columns take 3 rows. The rows argument affects only the scale, not
  // how many rows the content has.
  const int r = (n + v.Columns - 1) / v.Columns;
  v.Width = v.Columns * cw + kSpacing;
  v.Height = r * ch + kSpacing;
  return v;
}

TPoint TRichPages::PagePlace(const View& v, int page) const {
  // The cell size must match the one in Arrange, or pages would drift out of the content. With 2
  // columns, page 3 stands at column 1, row 1, both counted from 0.
  const int cw = static_cast<int>(PageWidth * v.Scale) + kSpacing + kShadow;
  const int ch = static_cast<int>(PageHeight * v.Scale) + kSpacing + kShadow;
  return {kSpacing + (page % v.Columns) * cw, kSpacing + (page / v.Columns) * ch};
}
