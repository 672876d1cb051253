// The turnover analysis of invoice lines against reading the same keys, headers and lines with the
// archive routines alone: one year of 5,000 invoices of 10 lines should cost within 3x of its
// reading, and ten such years within 12x of one year (the list of analysed records must not grow
// quadratically with the years).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "archive/qoDocFile.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "platform/os/QorFile.h"
#include "FattureProva.h"
#include "statistics/qoAnalisi.h"
#include "statistics/qoStatFatt.h"

namespace {

using fattureprova::Dati;
using fattureprova::kAnni;
using fattureprova::kFatture;
using fattureprova::kPrimoAnno;

// Keys from the last down, each header and its lines, with the archive routines.
void LetturaAnno(benchmark::State& state) {
  Dati();
  for (auto _ : state) {
    DocAttivo.AnnoLavoro = kPrimoAnno;
    size_t righe = 0;
    for (int32_t n = kFatture; n >= 1; --n) {
      DocAttivo.NumDocAttivo = n;
      LeggiRecordChiave(false, false);
      LeggiRecordTestata(false, false);
      std::string errore;
      LeggiRigheDocumento(true, false, false, errore, false);
      righe += static_cast<size_t>(ContaRighe());
    }
    SvuotaRighe();
    benchmark::DoNotOptimize(righe);
  }
}
BENCHMARK(LetturaAnno)->Unit(benchmark::kMillisecond);

void Elabora(benchmark::State& state) {
  Dati();
  ParametriFatturato p;
  p.GiornoDa = 1, p.MeseDa = 1, p.AnnoDa = kPrimoAnno;
  p.GiornoA = 31, p.MeseA = 12, p.AnnoA = kPrimoAnno + static_cast<int>(state.range(0)) - 1;
  p.Raggruppamento = 1;  // by town: a text grouping over the whole list
  p.Utilizzo = ufDettaglio;
  for (auto _ : state) {
    EseguiCalcoloFatturato(p);
    benchmark::DoNotOptimize(TabellaAnalisi.Voci[1].Valore);
  }
  state.counters["movimenti"] = StatoFatturato.Movimenti;
}
BENCHMARK(Elabora)->Arg(1)->Arg(kAnni)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
