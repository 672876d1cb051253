// Opening a log of 200,000 lines in the log viewer against reading its lines alone.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "CartellaBench.h"
#include "platform/os/QorFile.h"
#include "shell/qoVisLogForm.h"

namespace {

constexpr int kRighe = 200000;

// The log is written on the first call and its path kept, so both benchmarks read the same file,
// and the writing falls before their timed loops.
const std::string& FileLog() {
  static const std::string nome = [] {
    const std::string d = CartellaBench("vislog");
    std::filesystem::create_directories(d);
    std::string testo;
    for (int i = 1; i <= kRighe; ++i)
      testo += "05/03/2024 10:15 [1/MARIO] Fattura n. " + std::to_string(i) + " salvata -> FT24A1\r\n";
    WriteWholeFile(d + "log.dat", testo);
    return d + "log.dat";
  }();
  return nome;
}

void BM_LeggiRighe(benchmark::State& state) {
  const std::string& nome = FileLog();
  for (auto _ : state) {
    TQorTextFile f;
    f.OpenRead(nome);
    std::string riga;
    int n = 0;
    while (f.ReadLine(riga)) ++n;
    // Handing the count to the library keeps the compiler from dropping it as unused.
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_LeggiRighe)->Unit(benchmark::kMillisecond);

void BM_ApriNelVisualizzatore(benchmark::State& state) {
  const std::string& nome = FileLog();
  for (auto _ : state) {
    // A new form each round, so no round starts with rows left by the last; making and destroying
    // it are timed along with the load.
    TFormVisLog f;
    f.CaricaFile(nome);
    benchmark::DoNotOptimize(f.StringGrid1_Vis.RowCount());
  }
}
BENCHMARK(BM_ApriNelVisualizzatore)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
