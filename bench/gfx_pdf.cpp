// Rendering a long PDF: a 100-page list of document lines with a logo, boxes and rules on every
// page, as the layout printer draws it (tenths of a millimetre on A4), against plain cairo drawing
// the same texts, boxes, rules and picture into a PDF. Bound: within 1.5x plain cairo.
#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "Limiti.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/PdfDocument.h"

namespace {

// Times the same page layout drawn in two ways into a PDF: DrawPage through TCanvas, and
// PaginaCairo through direct cairo calls. Each benchmark makes its logo before the timed loop,
// writes the whole document anew in each pass and removes its file at the end. The limits near the
// end pick up the results by benchmark name and page count, so a renamed benchmark or a changed
// Arg must be changed there too. A last benchmark draws one page onto a bitmap, with no limit set.
std::string TempName(const char* base) {
  return "/tmp/" + std::string(base) + "-" + std::to_string(getpid());
}

// The bitmap goes through a temporary JPEG so that the picture is one loaded from a file, as a
// real logo would be. The file is deleted before the picture is drawn, so drawing relies on what
// LoadFromFile has read.
TPicture MakeLogo() {
  TBitmap b(300, 120);
  TCanvas& c = b.Canvas();
  c.Brush.Color = RGB(20, 60, 140);
  c.Ellipse(0, 0, 120, 120);
  c.Font.Name = "Arial";
  c.Font.Size = 28;
  c.Font.Style = fsBold;
  c.Brush.Style = bsClear;
  c.TextOut(130, 30, "Qorvane");
  std::string path = TempName("bench-logo") + ".jpg";
  b.SaveToJpegFile(path);
  TPicture p;
  p.LoadFromFile(path);
  std::remove(path.c_str());
  return p;
}

// Coordinates are tenths of a millimetre, so the canvas must already be set to that unit. The
// logo's 750 x 300 box keeps the 300 x 120 shape of the bitmap. A change to the layout here needs
// the same change in PaginaCairo, or the comparison no longer measures equal work.
void DrawPage(TCanvas& c, const TPicture& logo, int page) {
  c.StretchDraw(Rect(100, 100, 850, 400), logo);
  c.Font.Name = "Arial";
  c.Font.Size = 12;
  c.Font.Style = fsBold;
  c.Brush.Style = bsClear;
  c.TextOut(1200, 150, "Fattura n. " + std::to_string(page) + "/2024");
  c.Pen.Width = 3;
  c.Rectangle(100, 500, 2000, 900);
  c.RoundRect(100, 950, 2000, 1050, 40, 40);
  c.Font.Size = 9;
  c.Font.Style = 0;
  c.Pen.Width = 1;
  for (int line = 0; line < 30; ++line) {
    // Rows are 55 units apart: the last one starts at 1100 + 29 * 55 = 2695 and its rule lies at
    // 2747, clear of the footer at 2850.
    int y = 1100 + line * 55;
    TRect cell = Rect(1500, y, 2000, y + 50);
    c.TextOut(120, y, "ART" + std::to_string(1000 + line));
    c.TextOut(450, y, "Descrizione dell'articolo numero " + std::to_string(line) + " - qualità è");
    std::string amount = std::to_string(line * 37 + page) + ",00";
    c.TextBox(cell, amount, THAlign::Right);
    c.MoveTo(100, y + 52);
    c.LineTo(2000, y + 52);
  }
  c.TextBox(Rect(100, 2850, 2000, 2900), "Pagina " + std::to_string(page), THAlign::Center);
}

void BM_LongPdf(benchmark::State& state) {
  TPicture logo = MakeLogo();
  const int pages = static_cast<int>(state.range(0));
  std::string file = TempName("bench-long") + ".pdf";
  for (auto _ : state) {
    TPdfDocument pdf;
    pdf.FileName = file;
    pdf.BeginDoc();
    for (int p = 1; p <= pages; ++p) {
      // BeginDoc already provides the first page, so 100 pages take 99 calls of NewPage.
      if (p > 1) pdf.NewPage();
      DrawPage(pdf.Canvas(), logo, p);
    }
    pdf.EndDoc();
  }
  // The logo is embedded once, whatever the number of pages: the size shows it.
  if (FILE* f = std::fopen(file.c_str(), "rb")) {
    std::fseek(f, 0, SEEK_END);
    state.counters["pdf_kB"] = static_cast<double>(std::ftell(f)) / 1024;
    std::fclose(f);
  }
  std::remove(file.c_str());
  state.SetItemsProcessed(state.iterations() * pages);
}
BENCHMARK(BM_LongPdf)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The same page with cairo's own calls: points on A4, the logo a picture painted scaled, the texts
// with the toy text calls, the amounts aligned right by their measured width.
void PaginaCairo(cairo_t* cr, cairo_surface_t* logo, int page) {
  // An inch is 254 tenths of a millimetre or 72 points, so the A4 width of 2100 becomes 595.28
  // points, the width given to the PDF surface.
  const double k = 72.0 / 254.0;  // tenths of a millimetre to points
  cairo_save(cr);
  cairo_translate(cr, 100 * k, 100 * k);
  // Maps the 300 x 120 pixels onto 750 x 300 tenths of a millimetre, about 0.709 points per pixel
  // both ways. The save and restore around it keep this scale away from the texts and lines that
  // follow.
  cairo_scale(cr, 750 * k / 300, 300 * k / 120);
  cairo_set_source_surface(cr, logo, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 12);
  // cairo places text by its baseline while DrawPage passes the top of the text, so the font size
  // is added to y here and in the rows below.
  cairo_move_to(cr, 1200 * k, 150 * k + 12);
  cairo_show_text(cr, ("Fattura n. " + std::to_string(page) + "/2024").c_str());
  cairo_set_line_width(cr, 3 * k);
  cairo_rectangle(cr, 100 * k, 500 * k, 1900 * k, 400 * k);
  cairo_stroke(cr);
  cairo_rectangle(cr, 100 * k, 950 * k, 1900 * k, 100 * k);
  cairo_stroke(cr);
  cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 9);
  cairo_set_line_width(cr, k);
  for (int line = 0; line < 30; ++line) {
    const double y = (1100 + line * 55) * k;
    cairo_move_to(cr, 120 * k, y + 9);
    cairo_show_text(cr, ("ART" + std::to_string(1000 + line)).c_str());
    cairo_move_to(cr, 450 * k, y + 9);
    cairo_show_text(cr, ("Descrizione dell'articolo numero " + std::to_string(line) + " - qualit\xc3\xa0 \xc3\xa8").c_str());
    const std::string amount = std::to_string(line * 37 + page) + ",00";
    cairo_text_extents_t e;
    // The width depends on the font selected at this moment, so measuring has to come after the
    // change to the regular 9-point face.
    cairo_text_extents(cr, amount.c_str(), &e);
    cairo_move_to(cr, 2000 * k - e.x_advance, y + 9);
    cairo_show_text(cr, amount.c_str());
    cairo_move_to(cr, 100 * k, y + 52 * k);
    cairo_line_to(cr, 2000 * k, y + 52 * k);
    cairo_stroke(cr);
  }
  const std::string piede = "Pagina " + std::to_string(page);
  cairo_text_extents_t e;
  cairo_text_extents(cr, piede.c_str(), &e);
  // 1050 is the middle of the span from 100 to 2000; going back half the measured width centres
  // the footer.
  cairo_move_to(cr, 1050 * k - e.x_advance / 2, 2850 * k + 9);
  cairo_show_text(cr, piede.c_str());
}

void BM_CairoPdf(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  std::string file = TempName("bench-cairo") + ".pdf";
  cairo_surface_t* logo = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 300, 120);
  {
    cairo_t* c = cairo_create(logo);
    // A new image surface starts out all zero, which is black in this format, so the white
    // background has to be painted first.
    cairo_set_source_rgb(c, 1, 1, 1);
    cairo_paint(c);
    cairo_set_source_rgb(c, 140 / 255.0, 60 / 255.0, 20 / 255.0);
    cairo_arc(c, 60, 60, 60, 0, 6.2832);
    cairo_fill(c);
    cairo_select_font_face(c, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(c, 37);
    cairo_move_to(c, 130, 70);
    cairo_show_text(c, "Qorvane");
    cairo_destroy(c);
  }
  for (auto _ : state) {
    cairo_surface_t* s = cairo_pdf_surface_create(file.c_str(), 595.28, 841.89);
    cairo_t* cr = cairo_create(s);
    for (int p = 1; p <= pages; ++p) {
      PaginaCairo(cr, logo, p);
      // Ends the page just drawn, so it follows every page, where NewPage comes before each page
      // but the first.
      cairo_show_page(cr);
    }
    cairo_destroy(cr);
    // Finishing the surface completes the PDF file, which keeps that work inside the timed pass.
    cairo_surface_finish(s);
    cairo_surface_destroy(s);
  }
  cairo_surface_destroy(logo);
  std::remove(file.c_str());
}
BENCHMARK(BM_CairoPdf)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

QOR_LIMITE("PDF di 100 pagine, contro cairo", "BM_LongPdf/100", "BM_CairoPdf/100", 1.5);
// Ten times the pages may take up to 11 times as long: 200 ms for 100 pages would allow 2,200 ms
// for 1,000. This leaves a tenth above straight linear growth and catches a cost per page that
// rises with the length.
QOR_LIMITE("PDF da 100 a 1.000 pagine", "BM_LongPdf/1000", "BM_LongPdf/100", 11.0);
QOR_LIMITE("cairo da 100 a 1.000 pagine", "BM_CairoPdf/1000", "BM_CairoPdf/100", 11.0);

void BM_PreviewBitmap(benchmark::State& state) {
  TPicture logo = MakeLogo();
  TBitmap page(794, 1123);  // A4 at 96 dots per inch
  // Ten units to the millimetre lets DrawPage use the same coordinates on the bitmap as in the
  // PDF.
  page.Canvas().SetUnitsPerMillimetre(10);
  for (auto _ : state) {
    page.Canvas().Brush.Color = clWhite;
    // The bitmap is reused, so the full 2100 x 2970 page is painted over before each drawing.
    page.Canvas().FillRect(Rect(0, 0, 2100, 2970));
    DrawPage(page.Canvas(), logo, 1);
  }
}
BENCHMARK(BM_PreviewBitmap)->Unit(benchmark::kMillisecond);

}  // namespace

QOR_BENCH_MAIN();
