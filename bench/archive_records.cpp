// The record file of an archive of 100,000 elements: appending a record and reading one back
// cost the same per record whatever the size of the file (compare the 1,000 and 100,000 runs),
// and so does the internal code of a new element once the highest code is known.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "archive/qoArcRec.h"
#include "archive/qoglArch.h"
#include "common/qoGlobal.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"

namespace {

std::string Cartella() {
  static const std::string c = [] {
    std::string d = "/tmp/bench-archivio-" + std::to_string(getpid()) + "/";
    std::filesystem::create_directories(d);
    ImpostaCartellaProgramma(d);
    Cartelle.CartellaServer = Cartelle.CartellaArchivi = d;
    return d;
  }();
  return c;
}

// An archive of code 102 (515-byte records) holding n elements, open for writing.
struct ArchivioProva {
  RecArchivio a;
  explicit ArchivioProva(int n) {
    Cartella();
    a.TipoArc7 = AClienti7;
    a.NOME_ARCH7 = "BENCH" + std::to_string(n);
    a.TP_ARC = 102;
    CreaFileArchivio(&a, a.NOME_ARCH7, a.TP_ARC, false);
    std::string testo(400, 'x');
    ELEM* ultimo = nullptr;
    for (int32_t i = 1; i <= n; ++i) {
      int32_t codice = i;
      const int32_t r = AccodaAnagrafica(&a, testo, codice, false);
      ultimo = AccodaElemento(&a, ultimo, codice, r, testo);
    }
  }
  ~ArchivioProva() {
    CHIUDI_ARC_REC(&a);
    std::filesystem::remove(Cartella() + a.NOME_ARCH7 + ".A1R");
  }
};

void BM_AccodaAnagrafica(benchmark::State& state) {
  ArchivioProva p(static_cast<int>(state.range(0)));
  const std::string testo(400, 'y');
  int32_t codice = 1;
  for (auto _ : state) {
    // The code is raised above the last stored one: one read and one write per append.
    benchmark::DoNotOptimize(AccodaAnagrafica(&p.a, testo, codice, true));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AccodaAnagrafica)->Arg(1000)->Arg(100000);

void BM_LeggiAnagrafica(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  ArchivioProva p(n);
  std::string testo;
  int32_t r = 0;
  for (auto _ : state) {
    LeggiAnagrafica(&p.a, r, testo);
    benchmark::DoNotOptimize(testo.data());
    r = (r + 7919) % n;  // spread over the whole file
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LeggiAnagrafica)->Arg(1000)->Arg(100000);

void BM_CalcolaCodiceInterno(benchmark::State& state) {
  ArchivioProva p(static_cast<int>(state.range(0)));
  p.a.MAX_NUMCOD_EL = 0;
  CalcolaCodiceInterno(&p.a);  // the first call scans the list once
  const int32_t massimo = p.a.MAX_NUMCOD_EL, conta = p.a.NUM_EL_ARCH;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CalcolaCodiceInterno(&p.a));
    // Back to where it was, so that a long run never drives the codes to their end.
    p.a.MAX_NUMCOD_EL = massimo;
    p.a.NUM_EL_ARCH = conta;
  }
}
BENCHMARK(BM_CalcolaCodiceInterno)->Arg(1000)->Arg(100000);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(Cartella());
  return 0;
}
