// Loading a whole archive of 100,000 elements against a raw sequential read of the same record
// file, and a search over one field of every element. Bounds: a reload within 2x the raw read,
// and 10x the elements (10,000 to 100,000) within 11x the time. Two archives (the clients and the
// items a document window needs) loaded as the start loads them, into new descriptors with the
// heap reserved first, against the reload a running program makes when another station changed
// them: the reload within 2x the start's load.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Limiti.h"
#include "archive/qoArcCar.h"
#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcStr.h"
#include "archive/qoglArch.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "common/qolibTxt.h"
#include "platform/os/Memory.h"

namespace {

constexpr int kElementi = 100000;

// The folder with the archive "BENCH" of 100,000 elements and "BENCH10" of 10,000.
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
    for (const auto& [nome, elementi] : {std::pair<const char*, int>{"BENCH", kElementi}, {"BENCH10", kElementi / 10}}) {
      SAVE_A1K(nome, 3, 103, 1, campi);
      RecArchivio a;
      a.TipoArc7 = AClienti7;
      a.NOME_ARCH7 = nome;
      a.TP_ARC = 103;
      CreaFileArchivio(&a, nome, 103, false);
      for (int32_t i = 1; i <= elementi; ++i) {
        std::string t(570, ' ');
        const std::string testo = "Cliente numero " + std::to_string(i);
        t.replace(0, testo.size(), testo);
        t.replace(40, 4, "Roma");
        int32_t codice = i;
        AccodaAnagrafica(&a, t, codice, false);
      }
      CHIUDI_ARC_REC(&a);
    }
    return d;
  }();
  return c;
}

const char* Nome(const benchmark::State& state) { return state.range(0) == kElementi ? "BENCH" : "BENCH10"; }

void BM_LetturaGrezza(benchmark::State& state) {
  const std::string p = Cartella() + Nome(state) + ".A1R";
  std::string buf(1 << 20, '\0');
  for (auto _ : state) {
    int fd = open(p.c_str(), O_RDONLY);
    int64_t totale = 0;
    for (ssize_t n; (n = read(fd, buf.data(), buf.size())) > 0;) totale += n;
    close(fd);
    benchmark::DoNotOptimize(totale);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LetturaGrezza)->Arg(kElementi / 10)->Arg(kElementi)->Unit(benchmark::kMillisecond);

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
  static RecArchivio archivi[2];
  RecArchivio& a = archivi[state.range(0) == kElementi];
  a.TipoArc7 = AClienti7;
  if (!a.PE) CaricaArchivio(&a, Nome(state), false, false);
  for (auto _ : state) benchmark::DoNotOptimize(CaricaArchivio(&a, Nome(state), false, false));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CaricaArchivio)->Arg(kElementi / 10)->Arg(kElementi)->Unit(benchmark::kMillisecond);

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

// The start's load of two archives of n elements: new descriptors, the heap reserved for the two
// files as the start reserves it (1.25x their size, from 8 MB on).
void AvvioDueArchivi(benchmark::State& state, bool riservata) {
  Cartella();
  const std::string file = Cartella() + Nome(state) + ".A1R";
  const int64_t byte = 2 * static_cast<int64_t>(std::filesystem::file_size(file));
  const int64_t riserva = !riservata || byte < (8 << 20) ? 0 : byte + byte / 4 + (2 << 20);
  std::unique_ptr<RecArchivio> a, b;
  for (auto _ : state) {
    state.PauseTiming();
    a.reset(), b.reset();
    a = std::make_unique<RecArchivio>(), b = std::make_unique<RecArchivio>();
    a->TipoArc7 = b->TipoArc7 = AClienti7;
    state.ResumeTiming();
    THeapReserve memoria(riserva);
    benchmark::DoNotOptimize(CaricaArchivio(a.get(), Nome(state), false, false));
    benchmark::DoNotOptimize(CaricaArchivio(b.get(), Nome(state), false, false));
  }
  state.SetItemsProcessed(state.iterations() * 2 * state.range(0));
}
void BM_AvvioDueArchivi(benchmark::State& state) { AvvioDueArchivi(state, true); }
// The same without the reservation: whether it pays.
void BM_AvvioDueArchiviSenzaRiserva(benchmark::State& state) { AvvioDueArchivi(state, false); }
BENCHMARK(BM_AvvioDueArchiviSenzaRiserva)->Arg(kElementi / 10)->Arg(kElementi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AvvioDueArchivi)->Arg(kElementi / 10)->Arg(kElementi)->Unit(benchmark::kMillisecond);

// The same two archives loaded again in the running program after another station's change: the
// descriptors hold them already, loaded by a start, and the program has allocated and freed
// memory of its own since (a window's grid of the same size).
void BM_RicaricaDueArchivi(benchmark::State& state) {
  Cartella();
  auto a = std::make_unique<RecArchivio>(), b = std::make_unique<RecArchivio>();
  a->TipoArc7 = b->TipoArc7 = AClienti7;
  {
    THeapReserve memoria(0);
    CaricaArchivio(a.get(), Nome(state), false, false);
    CaricaArchivio(b.get(), Nome(state), false, false);
  }
  {
    std::vector<std::string> griglia(static_cast<size_t>(state.range(0)) * 10, std::string(40, 'x'));
    benchmark::DoNotOptimize(griglia.data());
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(CaricaArchivio(a.get(), Nome(state), false, false));
    benchmark::DoNotOptimize(CaricaArchivio(b.get(), Nome(state), false, false));
  }
  state.SetItemsProcessed(state.iterations() * 2 * state.range(0));
}
BENCHMARK(BM_RicaricaDueArchivi)->Arg(kElementi / 10)->Arg(kElementi)->Unit(benchmark::kMillisecond);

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

QOR_LIMITE("ricarica di 100.000 elementi da 646 byte, contro la lettura grezza", "BM_CaricaArchivio/100000",
           "BM_LetturaGrezza/100000", 2.0);
QOR_LIMITE("ricarica di due archivi da 100.000 elementi, contro il loro caricamento all'avvio",
           "BM_RicaricaDueArchivi/100000", "BM_AvvioDueArchivi/100000", 2.0);
QOR_LIMITE("ricarica di due archivi da 10.000 elementi, contro il loro caricamento all'avvio",
           "BM_RicaricaDueArchivi/10000", "BM_AvvioDueArchivi/10000", 2.0);
QOR_LIMITE("ricarica da 10.000 a 100.000 elementi", "BM_CaricaArchivio/100000", "BM_CaricaArchivio/10000", 11.0);
QOR_LIMITE("lettura grezza da 10.000 a 100.000 elementi", "BM_LetturaGrezza/100000", "BM_LetturaGrezza/10000", 11.0);

}  // namespace

int main(int argc, char** argv) {
  const int esito = limiti::Principale(argc, argv);
  std::filesystem::remove_all(Cartella());
  return esito;
}
