// The month card of 5,000 movements: loading it into the window (read, sort, fill, totals) against
// reading its lines into movements (CaricaScheda), and saving it from the grid (lines, balances,
// log) against writing the same movements (SalvaScheda). The raw line read and the raw write of
// the file show what the disk itself costs.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "CartellaBench.h"
#include "archive/qoParUltContab.h"
#include "archive/qoglPnot.h"
#include "cashjournal/qpscheda.h"
#include "cashjournal/qpschedaForm.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "common/qolibPath.h"
#include "platform/os/QorFile.h"

namespace {

// Prepares a single card, March 2024 of account 01, and times reading and writing it at three
// levels: raw text, movements in memory and the window's grid. Cartella must run before anything
// asks for the card's path, as it sets the folders, the account and the file itself. Every
// benchmark counts 5,000 movements per pass, so the levels compare item by item.
constexpr int kMovimenti = 5000;

std::string Cartella() {
  static const std::string c = [] {
    // The lambda runs once; later calls just return a copy of the path.
    std::string d = CartellaBench("scheda");
    std::filesystem::create_directories(d);
    ImpostaCartellaProgramma(d);
    Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = Cartelle.CartellaPrimaNota = d;
    UltPnot.PnotNumeroConto = "01";
    UltPnot.PnotDescrConto = "Cassa";
    ImpostaTipoContoAttivo('C');
    PrimaNota.MeseAttivo = 3;
    PrimaNota.AnnoAttivo = 2024;
    std::string testo;
    uint32_t x = 12345;
    for (int i = 1; i <= kMovimenti; ++i) {
      x = x * 1103515245u + 12345u;
      // March has 31 days, so the whole range 1..31 is valid here. One bit of the generator picks
      // between the two codes, and the progressive numbers run from 1001 to 6000.
      testo += std::to_string(CompattaData(1 + (x >> 8) % 31, 3, 2024)) + "\r\n" +
               std::to_string(1 + (x >> 12) % 10000 / 100.0) + "\r\n" + "Movimento di prova numero " +
               std::to_string(i) + "\r\n" + ((x >> 4) % 2 ? "E0001|" : "U0001|") + std::to_string(1000 + i) + "\r\n";
    }
    WriteWholeFile(PercorsoScheda(3, 2024), testo);
    return d;
  }();
  return c;
}

void BM_LetturaRighe(benchmark::State& state) {
  Cartella();
  const std::string p = PercorsoScheda(3, 2024);
  for (auto _ : state) {
    // The file is opened anew in each pass, so the cost of opening is part of the measure. A pass
    // reads 20,000 lines, four per movement.
    TQorTextFile f;
    f.OpenRead(p);
    std::string riga;
    int n = 0;
    while (f.ReadLine(riga)) ++n;
    f.Close();
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(state.iterations() * kMovimenti);
}
BENCHMARK(BM_LetturaRighe)->Unit(benchmark::kMillisecond);

void BM_LetturaMovimenti(benchmark::State& state) {
  Cartella();
  const std::string p = PercorsoScheda(3, 2024);
  for (auto _ : state) benchmark::DoNotOptimize(CaricaScheda(p, true));
  state.SetItemsProcessed(state.iterations() * kMovimenti);
}
BENCHMARK(BM_LetturaMovimenti)->Unit(benchmark::kMillisecond);

void BM_CaricaScheda(benchmark::State& state) {
  Cartella();
  TFormScheda f;
  for (auto _ : state) {
    // Each load starts from the same row count, whatever the previous one left in the grid.
    f.JvSg.RowCount = kRigheScheda;
    CaricaGrigliaScheda(f, false);
    benchmark::DoNotOptimize(f.RigheCaricate);
  }
  state.SetItemsProcessed(state.iterations() * kMovimenti);
}
BENCHMARK(BM_CaricaScheda)->Unit(benchmark::kMillisecond);

void BM_ScritturaRighe(benchmark::State& state) {
  Cartella();
  // The text is put together once, outside the timing, with the line ends added back after
  // ReadLine. It is then written to a separate file, which leaves the card as it was.
  const std::string testo = [] {
    TQorTextFile f;
    f.OpenRead(PercorsoScheda(3, 2024));
    std::string t, riga;
    while (f.ReadLine(riga)) t += riga + "\r\n";
    return t;
  }();
  const std::string p = Cartella() + "copia.txt";
  for (auto _ : state) benchmark::DoNotOptimize(WriteWholeFile(p, testo));
  state.SetItemsProcessed(state.iterations() * kMovimenti);
}
BENCHMARK(BM_ScritturaRighe)->Unit(benchmark::kMillisecond);

void BM_ScritturaMovimenti(benchmark::State& state) {
  Cartella();
  // SalvaScheda receives only a path: the movements it writes are those loaded here, once and
  // outside the timing.
  CaricaScheda(PercorsoScheda(3, 2024), true);
  // The name is that of month 03 and account 02, so the card of account 01 is not overwritten.
  const std::string p = Cartella() + "M0300002.24";
  for (auto _ : state) benchmark::DoNotOptimize(SalvaScheda(p));
  state.SetItemsProcessed(state.iterations() * kMovimenti);
}
BENCHMARK(BM_ScritturaMovimenti)->Unit(benchmark::kMillisecond);

void BM_SalvaScheda(benchmark::State& state) {
  Cartella();
  TFormScheda f;
  // The grid is filled once before the loop, so only the saving is timed.
  CaricaGrigliaScheda(f, false);
  for (auto _ : state) benchmark::DoNotOptimize(SalvaGrigliaScheda(f, false, false));
  state.SetItemsProcessed(state.iterations() * kMovimenti);
}
BENCHMARK(BM_SalvaScheda)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
