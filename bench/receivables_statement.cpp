// A client's statement of 20,000 movements: opening it in the statement window and saving it from
// the grid (fill, balances, the check of every row, the list read back) against loading and saving
// the same movements alone (CaricaEC, SalvaEC); the window may take up to three times as long.
// The open items of 20,000 and of 40,000 movements over a quarter as many documents: twice the
// movements may take up to 2.5 times as long.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <vector>
#include <string>

#include "EstrattoContoProva.h"
#include "archive/qoParSys.h"
#include "archive/qoglArch.h"
#include "archive/qoglEstC.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "platform/os/QorFile.h"
#include "receivables/qoEstCon.h"
#include "receivables/qoEstConForm.h"
#include "receivables/qoEstConSel.h"

namespace {

constexpr int kMovimenti = 20000;

struct Prova {
  RecArchivio& archivio;
  ELEM* elem = nullptr;
  std::string cartella;
};

Prova& Dati() {
  static Prova q = [] {
    const std::string cartella = "/tmp/bench-estc-" + std::to_string(getpid()) + "/";
    std::filesystem::create_directories(cartella);
    Cartelle.CartellaArchivi = Cartelle.CartellaEstC = Cartelle.CartellaDocumenti = cartella;
    const estrattocontoprova::Cliente c = estrattocontoprova::Scrivi(kMovimenti);
    return Prova{*c.archivio, c.elem, cartella};
  }();
  return q;
}

// Loading and saving the movements alone.
void BM_CaricaSalvaEC(benchmark::State& state) {
  Prova& p = Dati();
  for (auto _ : state) {
    CaricaChiaviEC(&p.archivio, false, false);
    CaricaEC(&p.archivio, p.elem);
    SalvaEC(&p.archivio, p.elem);
    LiberaEC();
  }
  state.SetItemsProcessed(state.iterations() * kMovimenti);
}
BENCHMARK(BM_CaricaSalvaEC)->Unit(benchmark::kMillisecond);

// The same through the window: loaded, shown in the grid with its balances, checked and saved.
void BM_FinestraEstrattoConto(benchmark::State& state) {
  Prova& p = Dati();
  TFormEstCon f;
  for (auto _ : state) {
    CaricaChiaviEC(&p.archivio, false, false);
    CaricaEC(&p.archivio, p.elem);
    f.Archivio = &p.archivio;
    f.Elemento = p.elem;
    f.Titolo = "Estratto Conto Cliente";
    f.Modificabile = true;
    PreparaFinestraEC(f);
    if (!SalvaGrigliaEC(f)) state.SkipWithError("not saved");
    LiberaEC();
  }
  state.SetItemsProcessed(state.iterations() * kMovimenti);
}
BENCHMARK(BM_FinestraEstrattoConto)->Unit(benchmark::kMillisecond);

// Invoices, their payments (most in full, some in part, some with no reference) over n movements.
void BM_PartiteAperte(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<RecMovEstC> lista;
  uint32_t x = 777;
  for (int i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    RecMovEstC m;
    m.Giorno = static_cast<uint16_t>(1 + i % 28), m.Mese = static_cast<uint16_t>(1 + (i / 28) % 12);
    m.Anno = static_cast<uint16_t>(2000 + i / 336);
    const int documento = 1 + (x >> 8) % (n / 4);
    if (i % 4 == 0) {
      m.Dare = 100 + documento % 50;
    } else {
      m.Avere = (x >> 4) % 3 == 0 ? 40 : 100 + documento % 50;
    }
    if ((x >> 12) % 10 != 0) {
      m.NumDoc = documento;
      m.AnnoDoc = 2020;
    }
    m.Descrizione = "Movimento";
    lista.push_back(m);
  }
  RecSceltaEC s;
  s.Ridistribuisci = true;
  for (auto _ : state) {
    state.PauseTiming();
    StatoEstC.ListaEC = lista;
    state.ResumeTiming();
    CalcolaPartiteAperteEC(s);
    benchmark::DoNotOptimize(StatoEstC.ListaEC.size());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PartiteAperte)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(Dati().cartella);
  return 0;
}
