// The warehouse journal analysis against reading its journals alone: three years of 100,000
// movements grouped by client and by month should cost within 3x of a sequential read of the
// three journals; split by year over 1,000 clients, ten times the movements within 12x the time.
#include <benchmark/benchmark.h>

#include "GiornaliProva.h"
#include "archive/qoglPnoM.h"
#include "statistics/qoAnalisi.h"
#include "platform/ui/Grids.h"
#include "statistics/qoStatMag.h"

namespace {

constexpr int kPrimoAnno = 2020, kAnni = 3, kMovimenti = 100000, kClienti = 1000;

giornaliprova::Giornali& Dati(int movimenti) {
  if (movimenti == kMovimenti) {
    static giornaliprova::Giornali g(kPrimoAnno, kAnni, kMovimenti, kClienti);
    Cartelle.CartellaPnotaMag = g.cartella;
    return g;
  }
  static giornaliprova::Giornali g(kPrimoAnno, kAnni, movimenti, kClienti);
  Cartelle.CartellaPnotaMag = g.cartella;
  return g;
}

// Every movement of the three journals read in blocks and each one decoded.
void LetturaGiornali(benchmark::State& state) {
  Dati(kMovimenti);
  for (auto _ : state) {
    double somma = 0;
    RecMovMag m;
    for (int a = kPrimoAnno; a < kPrimoAnno + kAnni; ++a) {
      TLettorePnotaMag l;
      if (!l.Apri(a, false)) continue;
      const char* dati = nullptr;
      size_t n = 0;
      while (l.Prossimo(dati, n))
        for (size_t i = 0; i < n; ++i) {
          TVistaMovMag(dati + i * DIM_MOV_MAG).Leggi(m);
          somma += m.Qta;
        }
    }
    benchmark::DoNotOptimize(somma);
  }
}
BENCHMARK(LetturaGiornali)->Unit(benchmark::kMillisecond);

ParametriAnalisiMag Parametri(int raggruppamento, bool perAnno) {
  ParametriAnalisiMag p;
  p.AnnoDa = kPrimoAnno, p.AnnoA = kPrimoAnno + kAnni - 1;
  p.Raggruppamento = raggruppamento;
  p.Tipi = {true, true, true, true, true, true, true, true};
  p.DivisiPerAnno = perAnno;
  return p;
}

// Grouped by client (19) and by month (7).
void Analisi(benchmark::State& state) {
  Dati(kMovimenti);
  const ParametriAnalisiMag p = Parametri(static_cast<int>(state.range(0)), false);
  for (auto _ : state) {
    EseguiAnalisiMagazzino(p);
    benchmark::DoNotOptimize(TabellaAnalisi.Voci[1].Valore);
  }
}
BENCHMARK(Analisi)->Arg(19)->Arg(7)->Unit(benchmark::kMillisecond);

// Split by year over the clients, with the grid filled: the movements given, then ten times them.
void AnalisiPerAnno(benchmark::State& state) {
  Dati(static_cast<int>(state.range(0)));
  const ParametriAnalisiMag p = Parametri(19, true);
  TStringGrid g(nullptr);
  for (auto _ : state) {
    EseguiAnalisiMagazzino(p);
    MostraRisultatiMag(g, "Clienti");
    benchmark::DoNotOptimize(g.RowCount);
  }
}
BENCHMARK(AnalisiPerAnno)->Arg(kMovimenti / 10)->Arg(kMovimenti)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
