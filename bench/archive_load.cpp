// Loading a whole archive of 100,000 elements against a raw sequential read of the same record
// file, and a search over one field of every element.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "archive/qoArcCar.h"
#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcStr.h"
#include "archive/qoglArch.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "common/qolibTxt.h"

namespace {

constexpr int kElementi = 100000;

std::string Cartella() {
  static const std::string c = [] {
    std::string d = "/tmp/bench-carica-" + std::to_string(getpid()) + "/";
    std::filesystem::create_directories(d);
    ImpostaCartellaProgramma(d);
    Cartelle.CartellaServer = Cartelle.CartellaArchivi = d;
    // Code 103 (646-byte records): a name, a city and a long description per element.
    TINF_CAMPI campi;
    AzzeraDatiCampi(campi);
    campi[1].NomeCampo = "Nome", campi[1].InizioCampo = 1, campi[1].LunghCampo = 40;
    campi[2].NomeCampo = "Citta", campi[2].InizioCampo = 41, campi[2].LunghCampo = 30;
    campi[3].NomeCampo = "Note", campi[3].InizioCampo = 71, campi[3].LunghCampo = 500;
    SAVE_A1K("BENCH", 3, 103, 1, campi);
    RecArchivio a;
    a.TipoArc7 = AClienti7;
    a.NOME_ARCH7 = "BENCH";
    a.TP_ARC = 103;
    CreaFileArchivio(&a, "BENCH", 103, false);
    for (int32_t i = 1; i <= kElementi; ++i) {
      std::string t(570, ' ');
      const std::string nome = "Cliente numero " + std::to_string(i);
      t.replace(0, nome.size(), nome);
      t.replace(40, 4, "Roma");
      int32_t codice = i;
      AccodaAnagrafica(&a, t, codice, false);
    }
    CHIUDI_ARC_REC(&a);
    return d;
  }();
  return c;
}

void BM_LetturaGrezza(benchmark::State& state) {
  const std::string p = Cartella() + "BENCH.A1R";
  std::string buf(1 << 20, '\0');
  for (auto _ : state) {
    int fd = open(p.c_str(), O_RDONLY);
    int64_t totale = 0;
    for (ssize_t n; (n = read(fd, buf.data(), buf.size())) > 0;) totale += n;
    close(fd);
    benchmark::DoNotOptimize(totale);
  }
  state.SetItemsProcessed(state.iterations() * kElementi);
}
BENCHMARK(BM_LetturaGrezza)->Unit(benchmark::kMillisecond);

// Into a fresh buffer of the file's size each time: the raw read that, like a first load, puts
// the whole archive into memory the process has not touched yet.
void BM_LetturaGrezzaMemoriaNuova(benchmark::State& state) {
  const std::string p = Cartella() + "BENCH.A1R";
  const size_t dim = std::filesystem::file_size(p);
  for (auto _ : state) {
    std::unique_ptr<char[]> buf(new char[dim]);
    int fd = open(p.c_str(), O_RDONLY);
    int64_t totale = 0;
    for (ssize_t n; (n = read(fd, buf.get() + totale, dim - static_cast<size_t>(totale))) > 0;) totale += n;
    close(fd);
    benchmark::DoNotOptimize(buf.get());
  }
  state.SetItemsProcessed(state.iterations() * kElementi);
}
BENCHMARK(BM_LetturaGrezzaMemoriaNuova)->Unit(benchmark::kMillisecond);

// A load into a descriptor that holds the archive already, as the program reloads an archive
// another workstation changed. One descriptor across the repetitions, loaded once untimed, so
// every timed load is alike.
void BM_CaricaArchivio(benchmark::State& state) {
  Cartella();
  static RecArchivio a;
  a.TipoArc7 = AClienti7;
  if (!a.PE) CaricaArchivio(&a, "BENCH", false, false);
  for (auto _ : state) benchmark::DoNotOptimize(CaricaArchivio(&a, "BENCH", false, false));
  state.SetItemsProcessed(state.iterations() * kElementi);
}
BENCHMARK(BM_CaricaArchivio)->Unit(benchmark::kMillisecond);

// The first load of a new descriptor: every element's memory is touched for the first time.
void BM_CaricaArchivioNuovo(benchmark::State& state) {
  Cartella();
  std::unique_ptr<RecArchivio> a;
  for (auto _ : state) {
    state.PauseTiming();  // freeing the last one is not this load's work
    a.reset();
    a = std::make_unique<RecArchivio>();
    a->TipoArc7 = AClienti7;
    state.ResumeTiming();
    benchmark::DoNotOptimize(CaricaArchivio(a.get(), "BENCH", false, false));
  }
  state.SetItemsProcessed(state.iterations() * kElementi);
}
BENCHMARK(BM_CaricaArchivioNuovo)->Unit(benchmark::kMillisecond);

void BM_CercaElementoContiene(benchmark::State& state) {
  Cartella();
  RecArchivio a;
  a.TipoArc7 = AClienti7;
  CaricaArchivio(&a, "BENCH", false, false);
  a.DAT.CorrCampiDef[1] = 1;
  for (auto _ : state) {
    // Found nowhere: every element's field is looked at.
    CercaElementoContiene(&a, "inesistente", 1);
    benchmark::DoNotOptimize(a.PElemtr);
  }
  state.SetItemsProcessed(state.iterations() * kElementi);
}
BENCHMARK(BM_CercaElementoContiene)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(Cartella());
  return 0;
}
