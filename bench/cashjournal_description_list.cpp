// Loading a list of descriptions of 20,000 registrations of 2,000 operation types (merged into
// one row per type through an index) against reading the lines of the same file: the load should
// stay within twice the read.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "CartellaBench.h"
#include "cashjournal/qoTabP_N.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "platform/os/QorFile.h"

namespace {

constexpr int kRecord = 20000, kTipi = 2000;

std::string Elenco() {
  static const std::string percorso = [] {
    const std::string d = CartellaBench("elenco");
    std::filesystem::create_directories(d);
    ImpostaCartellaProgramma(d);
    Cartelle.CartellaDocumenti = d;
    std::string t = "VersTabP_N_09_2003\r\n10\r\n100\r\n#@>\r\n";
    for (int i = 0; i < kRecord; ++i) {
      t += "Operazione tipo " + std::to_string((i * 7919) % kTipi) + "\r\n01/02/2024\r\nRif. " + std::to_string(i) +
           "\r\n";
      for (int c = 4; c <= 30; ++c) t += (c % 3 ? "S" : "123,45") + std::string("\r\n");
      for (int k = 0; k < 9; ++k) t += " \r\n";
      t += "#@>\r\n";
    }
    WriteWholeFile(d + "TabP_N.dat", t);
    return d + "TabP_N.dat";
  }();
  return percorso;
}

void BM_LetturaRigheElenco(benchmark::State& state) {
  const std::string p = Elenco();
  for (auto _ : state) {
    TQorTextFile f;
    f.OpenRead(p);
    std::string riga;
    size_t n = 0;
    while (f.ReadLine(riga)) n += riga.size();
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_LetturaRigheElenco)->Unit(benchmark::kMillisecond);

void BM_CaricaElencoDescrizioni(benchmark::State& state) {
  const std::string p = Elenco();
  for (auto _ : state) {
    ElencoRegistrazioni e;
    LeggiElencoRegistrazioni(p, true, e);
    if (e.Righe.size() != kTipi) state.SkipWithError("righe");
    benchmark::DoNotOptimize(e);
  }
}
BENCHMARK(BM_CaricaElencoDescrizioni)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
