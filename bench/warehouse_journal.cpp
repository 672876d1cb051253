// A year's warehouse journal of 1,000,000 movements: the quantities summed per item and
// direction, against a raw sequential read of the same file.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "GiornaleProva.h"
#include "archive/qoglPnoM.h"

namespace {

using giornaleprova::Cartella;
using giornaleprova::kAnno;
using giornaleprova::kMovimenti;

void BM_LetturaGrezza(benchmark::State& state) {
  Cartella();
  const std::string p = PercorsoPnotaMag(kAnno, false);
  std::string buf(4096 * DIM_MOV_MAG, '\0');
  for (auto _ : state) {
    int fd = open(p.c_str(), O_RDONLY);
    int64_t totale = 0;
    for (ssize_t n; (n = read(fd, buf.data(), buf.size())) > 0;) totale += n;
    close(fd);
    benchmark::DoNotOptimize(totale);
  }
  state.SetItemsProcessed(state.iterations() * kMovimenti);
}
BENCHMARK(BM_LetturaGrezza)->Unit(benchmark::kMillisecond);

void BM_SommaQuantitaArticoli(benchmark::State& state) {
  Cartella();
  for (auto _ : state) {
    SommeArticoli somme;
    SommaQuantitaArticoli(kAnno, somme);
    benchmark::DoNotOptimize(somme.size());
  }
  state.SetItemsProcessed(state.iterations() * kMovimenti);
}
BENCHMARK(BM_SommaQuantitaArticoli)->Unit(benchmark::kMillisecond);

// The journal walked in blocks without summing: what the reading itself costs.
void BM_LettoreBlocchi(benchmark::State& state) {
  Cartella();
  for (auto _ : state) {
    TLettorePnotaMag l;
    l.Apri(kAnno, false);
    const char* p = nullptr;
    size_t n = 0, totale = 0;
    while (l.Prossimo(p, n)) totale += n;
    benchmark::DoNotOptimize(totale);
  }
  state.SetItemsProcessed(state.iterations() * kMovimenti);
}
BENCHMARK(BM_LettoreBlocchi)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  giornaleprova::Rimuovi();
  return 0;
}
