// The year-against-year variations against reading their data alone: ten years of 100,000
// warehouse-journal movements should be analysed within 2x of a sequential read of the ten
// journals, and ten years of 5,000 invoices of 10 lines within 2x of reading their keys, headers
// and lines with the archive routines.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "FattureProva.h"
#include "GiornaliProva.h"
#include "archive/qoglPnoM.h"
#include "common/qoGlobal.h"
#include "common/qolibPath.h"
#include "platform/os/QorFile.h"
#include "statistics/qoVarFatt.h"
#include "statistics/qoVarVend.h"
#include "statistics/qoVariaz.h"

namespace {

using giornaliprova::Giornali;

constexpr int kPrimoAnnoMag = 2015, kAnniMag = 10, kMovimenti = 100000;

Giornali& DatiMag() {
  static Giornali g(kPrimoAnnoMag, kAnniMag, kMovimenti, 700);
  return g;
}

// Every movement of the ten journals read in blocks and each one decoded.
void LetturaGiornali(benchmark::State& state) {
  DatiMag();
  for (auto _ : state) {
    double somma = 0;
    RecMovMag m;
    for (int a = kPrimoAnnoMag; a < kPrimoAnnoMag + kAnniMag; ++a) {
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

void VariazioneVendite(benchmark::State& state) {
  DatiMag();
  ParametriVariazioneVend p;
  p.AnnoDa = kPrimoAnnoMag, p.AnnoA = kPrimoAnnoMag + kAnniMag - 1;
  p.Tipi = {false, false, false, true, true, true, false, false};
  p.Misura = static_cast<int>(state.range(0));
  for (auto _ : state) {
    EseguiLetturaVariazioneVendite(p);
    benchmark::DoNotOptimize(TabelleVariazione.Valori[0][0]);
  }
  state.counters["usati"] = StatoVariazioneVend.Usati;
}
BENCHMARK(VariazioneVendite)->Arg(mvPrezzo)->Arg(mvClienti)->Unit(benchmark::kMillisecond);

// Keys from the last down, each header and its lines, for the ten years.
void LetturaDocumenti(benchmark::State& state) {
  fattureprova::Dati();
  for (auto _ : state) {
    size_t righe = 0;
    for (int a = fattureprova::kPrimoAnno; a < fattureprova::kPrimoAnno + fattureprova::kAnni; ++a) {
      DocAttivo.AnnoLavoro = a;
      for (int32_t n = fattureprova::kFatture; n >= 1; --n) {
        DocAttivo.NumDocAttivo = n;
        LeggiRecordChiave(false, false);
        LeggiRecordTestata(false, false);
        std::string errore;
        LeggiRigheDocumento(true, false, false, errore, false);
        righe += static_cast<size_t>(ContaRighe());
      }
    }
    SvuotaRighe();
    benchmark::DoNotOptimize(righe);
  }
}
BENCHMARK(LetturaDocumenti)->Unit(benchmark::kMillisecond);

void VariazioneFatturato(benchmark::State& state) {
  fattureprova::Dati();
  ParametriVariazioneFatt p;
  p.AnnoDa = fattureprova::kPrimoAnno, p.AnnoA = fattureprova::kPrimoAnno + fattureprova::kAnni - 1;
  p.Misura = mfQuantita;  // the lines are read
  for (auto _ : state) {
    EseguiLetturaVariazioneFatturato(p);
    benchmark::DoNotOptimize(TabelleVariazione.Valori[0][0]);
  }
  state.counters["usati"] = StatoVariazioneFatt.Usati;
}
BENCHMARK(VariazioneFatturato)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
