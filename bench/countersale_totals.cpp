// The totals of a counter sale: every line's amount and the VAT totals computed again from the
// grid's cells, for a sale of 500 and of 1,000 lines (the work should grow with the lines).
#include <benchmark/benchmark.h>

#include <string>

#include "countersale/qoVenDet.h"
#include "countersale/qoVenDetForm.h"
#include "countersale/qoVenPrz.h"

namespace {

void TotaliVenditaRighe(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TFormVenDet f;
  GrigliaDaRighe(f);
  AllungaGrigliaVendita(f, f.JvSg.RowCount);
  f.JvSg.RowCount = n + 10;
  for (int r = 1; r <= n; ++r) {
    f.JvSg.Cells(cvCodice, r) = "ART" + std::to_string(r);
    f.JvSg.Cells(cvQuantita, r) = std::to_string(1 + r % 7);
    f.JvSg.Cells(cvPrezzo, r) = std::to_string(r % 50) + ",25";
    f.JvSg.Cells(cvSconto, r) = r % 3 == 0 ? "10+5" : "";
    f.JvSg.Cells(cvIva, r) = r % 5 == 0 ? "0" : "22";
  }
  for (auto _ : state) {
    CalcolaTotaliVendita(f);
    benchmark::DoNotOptimize(TotaliVendita.TotImponibile);
  }
  state.SetComplexityN(n);
}
BENCHMARK(TotaliVenditaRighe)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
