// Drawing charts to a picture, as "Immagine" saves them and the window shows them: a bar chart of
// 2,000 and 4,000 points (the time should grow with the points, about 2x for 2x) and a line chart
// of ten series of twelve points (ten years compared month by month), labels on, 3D on.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/gfx/Graphics.h"
#include "platform/ui/Chart.h"

namespace {

void Barre(benchmark::State& state) {
  TChart c;
  c.Width = 760;
  c.Height = 450;
  c.Title.Add("Vendite per giorno");
  TChartSeries& s = c.AddSeries(ckBar);
  s.MarksVisible = true;
  s.BarStyle = bsRectGradient;
  for (int i = 0; i < state.range(0); ++i)
    s.Add(1000 + (i * 37) % 900, "G" + std::to_string(i), TChart::PaletteColor(i));
  for (auto _ : state) {
    TBitmap b = c.Picture();
    benchmark::DoNotOptimize(b.GetPixel(10, 10));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(Barre)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void DieciLinee(benchmark::State& state) {
  TChart c;
  c.Width = 760;
  c.Height = 450;
  c.Title.Add("Confronto anni");
  c.LegendVisible = true;
  for (int a = 0; a < 10; ++a) {
    TChartSeries& s = c.AddSeries(ckLine);
    s.Title = std::to_string(2015 + a);
    s.MarksVisible = true;
    s.ArrowLength = 20;
    for (int m = 0; m < 12; ++m) s.Add(1000 + ((m * 7 + a * 3) % 9) * 350, "M" + std::to_string(m + 1), s.SeriesColor);
  }
  for (auto _ : state) {
    TBitmap b = c.Picture();
    benchmark::DoNotOptimize(b.GetPixel(10, 10));
  }
}
BENCHMARK(DieciLinee)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
