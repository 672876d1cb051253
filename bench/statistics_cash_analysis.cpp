// The cash-journal analysis by month over ten years of cards holding 200,000 movements, against
// reading those cards alone: the analysis should cost little more than its reading (within 3x).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "archive/qoParUltContab.h"
#include "archive/qoglPnot.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "platform/os/QorFile.h"
#include "statistics/qoAnalisi.h"
#include "statistics/qopStat.h"

namespace {

constexpr int kAnni = 10, kMovimenti = 200000;

// Writes one card a month on construction and removes the folder when the program ends.
struct Schede {
  Schede() {
    cartella = "/tmp/bench-pstat-" + std::to_string(getpid()) + "/";
    ForceDirectories(cartella);
    Cartelle.CartellaPrimaNota = Cartelle.CartellaDocumenti = cartella;
    WriteWholeFile(cartella + "Conti.Dat", "C0001\r\nCassa\r\n");
    UltPnot.PnotNumeroConto = "01";
    ImpostaTipoContoAttivo('C');
    // Whole division: 200,000 over 120 months gives 1,666 a card, so 199,920 movements in all.
    const int perMese = kMovimenti / (kAnni * 12);
    for (int a = 2015; a < 2015 + kAnni; ++a)
      for (int m = 1; m <= 12; ++m) {
        // The list is global and shared by all the months; left uncleared, each card would also
        // hold the movements of those before it.
        PrimaNota.ListaMovPnota.clear();
        for (int i = 0; i < perMese; ++i) {
          // Days run from 1 to 28, so the date exists in every month, February included.
          const int g = i % 28 + 1;
          PrimaNota.ListaMovPnota.push_back(
              {CompattaData(g, m, a), g, m, a, i % 3 == 0 ? "U0001" : "E000" + std::to_string(i % 9 + 1), "mov", 10.0 + i % 97, i});
        }
        SalvaScheda(PercorsoScheda(m, a));
      }
    LiberaScheda();
  }
  ~Schede() { std::filesystem::remove_all(cartella); }
  std::string cartella;
};

// Built on the first call, which both benchmarks make before their loops, so writing the cards is
// not timed.
Schede& Dati() {
  static Schede s;
  return s;
}

void LetturaSchede(benchmark::State& state) {
  Dati();
  for (auto _ : state) {
    size_t n = 0;
    for (int a = 2015; a < 2015 + kAnni; ++a)
      for (int m = 1; m <= 12; ++m) n += CaricaScheda(PercorsoScheda(m, a), true);
    LiberaScheda();
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(LetturaSchede)->Unit(benchmark::kMillisecond);

void AnalisiMese(benchmark::State& state) {
  Dati();
  ParametriAnalisiPnota p;
  // From 1 January 2015 to 31 December 2024 (2015 + 10 - 1), the same 120 months that
  // LetturaSchede reads, so the two times can be compared.
  p.GiornoDa = 1, p.MeseDa = 1, p.AnnoDa = 2015, p.GiornoA = 31, p.MeseA = 12, p.AnnoA = 2015 + kAnni - 1;
  p.Raggruppamento = rpMese;
  p.Valore = vpSaldo;
  for (auto _ : state) {
    EseguiCalcoloAnalisiPnota(p);
    benchmark::DoNotOptimize(TabellaAnalisi.Voci[1].Valore);
  }
}
BENCHMARK(AnalisiMese)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
