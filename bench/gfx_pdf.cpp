// Rendering a long PDF: a 100-page list of document lines with a logo, boxes and rules on every
// page, as the layout printer draws it (tenths of a millimetre on A4).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/gfx/Canvas.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/PdfDocument.h"

namespace {

std::string TempName(const char* base) {
  return "/tmp/" + std::string(base) + "-" + std::to_string(getpid());
}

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
BENCHMARK(BM_LongPdf)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_PreviewBitmap(benchmark::State& state) {
  TPicture logo = MakeLogo();
  TBitmap page(794, 1123);  // A4 at 96 dots per inch
  page.Canvas().SetUnitsPerMillimetre(10);
  for (auto _ : state) {
    page.Canvas().Brush.Color = clWhite;
    page.Canvas().FillRect(Rect(0, 0, 2100, 2970));
    DrawPage(page.Canvas(), logo, 1);
  }
}
BENCHMARK(BM_PreviewBitmap)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
