// A 100-page document to PDF through the layout renderer as the print driver calls it (a JPEG
// logo, a few boxes, 60 header fields, 30 lines of 10 fields with separators on every page),
// against a plain loop that draws the same texts, lines, boxes and picture straight with cairo on
// a PDF surface; and a 3,000-line invoice of 100 pages through the print driver to PDF. Figures are
// per page.
#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "CartellaBench.h"
#include "archive/qoglRighe.h"
#include "common/qoGlobal.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/PdfDocument.h"
#include "platform/os/Encoding.h"
#include "printing/qomodpdpDis.h"
#include "printing/qomodpdpStampa.h"

namespace {

// Three benchmarks draw 100 pages in each iteration and divide their time by this count, so their
// figures compare page for page. PreparaModello fills the global layout they share. The first
// benchmark draws that layout through the renderer's calls, the second saves it to a file and has
// the print driver print an invoice with it, and the third repeats the drawing with cairo alone.
// Their PDFs go to one folder, which main deletes at the end.
constexpr int kPagine = 100;

// The folder and its logo are made on the first call; later calls return the same path.
std::string Cartella() {
  static std::string dir = [] {
    std::string d = CartellaBench("render");
    std::system(("mkdir -p " + d).c_str());
    TBitmap b(300, 120);
    TCanvas& c = b.Canvas();
    c.Brush.Color = RGB(20, 60, 140);
    c.Ellipse(0, 0, 120, 120);
    c.Font.Name = "Arial";
    c.Font.Size = 28;
    c.Brush.Style = bsClear;
    c.TextOut(130, 30, "Qorvane");
    b.SaveToJpegFile(d + "Logo1.jpg");
    return d;
  }();
  return dir;
}

// Positions and widths are in millimetres. For a detail field y is an offset that PaginaRenderer
// adds to the row's own height, hence the 0 passed for those.
RecParDoc2 Voce(double x, double y, double lung, int alln) {
  RecParDoc2 v;
  v.Cart1 = "Arial";
  v.Size1 = 9;
  v.Alln1 = alln;
  v.x1 = x;
  v.y1 = y;
  v.Lung1 = lung;
  return v;
}

// A layout in millimetres on A4.
void PreparaModello() {
  RecParametriModello& m = ParametriModello;
  // The reset matters because the layout is global: BM_StampaModelloPdf lowers YFineDettaglio to
  // 255, and the next benchmark must not inherit that.
  m = RecParametriModello{};
  m.LarghezzaFoglio = 210;
  m.AltezzaFoglio = 297;
  m.YInizioDettaglio = 100;
  m.YFineDettaglio = 270;
  m.PassoDettaglio = 5;
  m.RigaSeparatrice = true;
  m.SepX1 = 10;
  m.SepX2 = 200;
  m.SepSpazioSotto = 0;
  // The logo runs from 10 to 85 mm across and from 10 to 40 down, 75 x 30, the same 2.5 to 1 as
  // its 300 x 120 pixels. BM_CairoPdf has this box and the two frames below as plain numbers, so a
  // change here must be repeated there.
  m.ImmaginiModello[0] = {true, "Logo1.jpg", 10, 85, 10, 40, true, true};
  m.FigureModello[0] = {1, 0, 0, 3, 10, 200, 50, 90};
  m.FigureModello[1] = {3, 0, 0, 1, 10, 200, 92, 98};
  // Three columns of 20 rows: i = 59 lands at x = 166, y = 52 + 19 * 1.9 = 88.1, still inside the
  // frame that ends at 90.
  for (int i = 0; i < 60; ++i) m.VociTestata[i] = Voce(100 + (i % 3) * 33, 52 + (i / 3) * 1.9, 32, 1);
  for (int k = 0; k < 10; ++k) m.VociDettaglio[k] = Voce(10 + k * 19, 0, 18, k < 2 ? 1 : 3);
  Cartelle.CartellaDocumenti = Cartella();
}

void PaginaRenderer(int pagina) {
  const RecParametriModello& m = ParametriModello;
  DisegnaImmagineModello(0, 0, 1);
  DisegnaFigureModello();
  for (int i = 0; i < 60; ++i)
    StampaCampoModello(m.VociTestata[i], "Testata " + std::to_string(i + 1) + "/" + std::to_string(pagina),
                       "", 1);
  for (int r = 0; r < 30; ++r) {
    // Rows start at 103 mm and step by 5, so the thirtieth is at 248.
    const double y = m.YInizioDettaglio + 3 + r * m.PassoDettaglio;
    for (int k = 0; k < 10; ++k) {
      // A copy, since the row height is added to it and the shared layout must keep its offset for
      // the next row.
      RecParDoc2 v = m.VociDettaglio[k];
      v.y1 += y;
      StampaCampoModello(v, k == 1 ? "Articolo numero " + std::to_string(r) : std::to_string(r * 37 + k) + ",00",
                         "", 1);
    }
    DisegnaSeparatoreRighe(y);
  }
}

void BM_RendererPdf(benchmark::State& state) {
  PreparaModello();
  std::string file = Cartella() + "renderer.pdf";
  for (auto _ : state) {
    StatoStampa.Destinazione = DEST_PDF;
    PreparaPdfModello(file);
    PdfModello().BeginDoc();
    ImpostaScalaStampa();
    IniziaStampaModello(10);
    for (int p = 1; p <= kPagine; ++p) {
      // NewPage is called only from the second page on, 99 times for 100 pages.
      if (p > 1) {
        PdfModello().NewPage();
        NuovaPaginaModello();
      }
      PaginaRenderer(p);
    }
    PdfModello().EndDoc();
  }
  // Pages per second, inverted to seconds per page: 200 pages in 0.5 s give 0.0025.
  state.counters["s_per_pagina"] = benchmark::Counter(static_cast<double>(state.iterations()) * kPagine,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RendererPdf)->Unit(benchmark::kMillisecond);

// A 3,000-line invoice through the whole print driver to PDF: the same layout with the detail
// cut at 30 lines a page (100 pages), the document's lines printed by the driver's own fields.
void BM_StampaModelloPdf(benchmark::State& state) {
  PreparaModello();
  ParametriModello.YFineDettaglio = 255;  // lines at 103 + 5 k fit up to k = 29
  // Saved after the cut at 255, because StampaModello is given the layout by file name.
  SalvaModello(Cartella() + "Fattura.Pdp");
  SvuotaRighe();
  for (int i = 1; i <= 30 * kPagine; ++i) {
    RecRigaDoc* r = NuovaRiga();
    r->Riga.Codice = "ART" + std::to_string(i);
    r->Riga.Descrizione = "Articolo numero " + std::to_string(i);
    r->Riga.Quantita = i % 7 + 1;
    r->Riga.Prezzo = 10 + i % 13;
    AccodaRiga(r);
  }
  StampaModelloStato.NomeFilePdf = Cartella() + "driver.pdf";
  for (auto _ : state) {
    if (!StampaModello("Fattura.Pdp", false, true, false, 0)) state.SkipWithError("stampa non riuscita");
  }
  // The counter below assumes 100 pages an iteration, so another count would make the figure
  // wrong; this checks the last document printed.
  if (PdfModello().PageCount() != kPagine) state.SkipWithError("pagine diverse da 100");
  state.counters["s_per_pagina"] = benchmark::Counter(static_cast<double>(state.iterations()) * kPagine,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // The document's lines are global too and would otherwise outlast this benchmark.
  SvuotaRighe();
}
BENCHMARK(BM_StampaModelloPdf)->Unit(benchmark::kMillisecond);

// The same drawing straight with cairo: one millimetre is 72 / 25.4 points.
void BM_CairoPdf(benchmark::State& state) {
  PreparaModello();
  const RecParametriModello& m = ParametriModello;
  std::string file = Cartella() + "cairo.pdf";
  TBitmap logo;
  // Decoded before the timed loop, so the figure holds only the drawing of the logo.
  logo.LoadFromFile(Cartella() + "Logo1.jpg");
  const double mm = 72 / 25.4;
  for (auto _ : state) {
    cairo_surface_t* s = cairo_pdf_surface_create(file.c_str(), 210 * mm, 297 * mm);
    cairo_t* cr = cairo_create(s);
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 9);
    auto testo = [&](double x, double y, const std::string& t) {
      // cairo_show_text takes UTF-8, so the conversion is part of the time measured.
      std::string u = Cp1252ToUtf8(t);
      cairo_move_to(cr, x * mm, y * mm);
      cairo_show_text(cr, u.c_str());
    };
    for (int p = 1; p <= kPagine; ++p) {
      // Save and restore keep the logo's shift and scale away from the frames and texts that
      // follow.
      cairo_save(cr);
      cairo_translate(cr, 10 * mm, 10 * mm);
      // Both factors come to about 0.71 points per pixel, so the logo keeps its proportions.
      cairo_scale(cr, 75 * mm / logo.Width(), 30 * mm / logo.Height());
      cairo_set_source_surface(cr, logo.Surface(), 0, 0);
      cairo_paint(cr);
      cairo_restore(cr);
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_set_line_width(cr, 0.3 * mm);
      cairo_rectangle(cr, 10 * mm, 50 * mm, 190 * mm, 40 * mm);
      cairo_stroke(cr);
      cairo_set_line_width(cr, 0.1 * mm);
      cairo_rectangle(cr, 10 * mm, 92 * mm, 190 * mm, 6 * mm);
      cairo_stroke(cr);
      for (int i = 0; i < 60; ++i)
        testo(m.VociTestata[i].x1, m.VociTestata[i].y1,
              "Testata " + std::to_string(i + 1) + "/" + std::to_string(p));
      for (int r = 0; r < 30; ++r) {
        const double y = m.YInizioDettaglio + 3 + r * m.PassoDettaglio;
        for (int k = 0; k < 10; ++k)
          testo(m.VociDettaglio[k].x1, y, k == 1 ? "Articolo numero " + std::to_string(r) : std::to_string(r * 37 + k) + ",00");
        cairo_move_to(cr, 10 * mm, (y + 2) * mm);
        cairo_line_to(cr, 200 * mm, (y + 2) * mm);
        cairo_stroke(cr);
      }
      cairo_show_page(cr);
    }
    cairo_destroy(cr);
    // Finishing the surface completes the PDF, and it happens inside the loop so that this work is
    // timed too.
    cairo_surface_finish(s);
    cairo_surface_destroy(s);
  }
  state.counters["s_per_pagina"] = benchmark::Counter(static_cast<double>(state.iterations()) * kPagine,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CairoPdf)->Unit(benchmark::kMillisecond);

}  // namespace

// A main of its own, so that the folder can be removed after the last benchmark. The early return
// leaves nothing behind, as only the benchmarks' bodies create the folder.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::system(("rm -rf " + Cartella()).c_str());
  return 0;
}
