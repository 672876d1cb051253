// A year's warehouse journal of 1,000,000 movements: the quantities summed per item and
// direction, against a raw sequential read of the same file.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "archive/qoglPnoM.h"
#include "common/qoGlobal.h"
#include "common/qolibPath.h"

namespace {

constexpr int kMovimenti = 1000000;
constexpr int kArticoli = 10000;
constexpr int kAnno = 2024;

std::string Cartella() {
  static const std::string c = [] {
    std::string d = "/tmp/bench-pnotamag-" + std::to_string(getpid()) + "/";
    std::filesystem::create_directories(d);
    ImpostaCartellaProgramma(d);
    Cartelle.CartellaServer = Cartelle.CartellaPnotaMag = d;
    std::string file;
    file.reserve(static_cast<size_t>(kMovimenti + 1) * DIM_MOV_MAG);
    TRecBuf r;
    RecMovMag m;
    ScriviMovimentoRecord(m, r);
    file += r.Bytes();
    uint32_t x = 12345;
    for (int i = 1; i <= kMovimenti; ++i) {
      x = x * 1103515245u + 12345u;
      m.NumRec = i;
      m.TipoMov = static_cast<uint16_t>((x >> 8) % 8);
      m.Giorno = static_cast<uint16_t>(1 + i % 28), m.Mese = static_cast<uint16_t>(1 + i % 12), m.Anno = kAnno;
      m.Qta = 1 + (x >> 20) % 50;
      m.Costo = 2.5;
      m.CodArt = "ART" + std::to_string((x >> 4) % kArticoli);
      m.DescrArt = "Articolo di prova " + m.CodArt;
      m.Nominativo = "Cliente " + std::to_string(i % 700);
      ScriviMovimentoRecord(m, r);
      file += r.Bytes();
    }
    WriteWholeFile(PercorsoPnotaMag(kAnno, false), file);
    return d;
  }();
  return c;
}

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
  std::filesystem::remove_all(Cartella());
  return 0;
}
