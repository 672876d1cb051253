// Folding the search's found rows by day: 10,000 and 20,000 rows over a year of dates. One keyed
// pass over the rows, so the 20,000-row result should cost about twice the 10,000-row one (a
// row-against-row pass would cost four times as much).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "cashjournal/qpricerc.h"
#include "cashjournal/qpricercForm.h"
#include "cashjournal/qpricercStrumenti.h"
#include "common/qolibDate.h"
#include "platform/os/Clock.h"
#include "platform/ui/Forms.h"

namespace {

std::vector<std::vector<std::string>> Colonne(int righe) {
  std::vector<std::vector<std::string>> c(kColonneRicerca, std::vector<std::string>(righe + 3));
  const char* titoli[] = {"Data", "Cod", "Annotazione", "Entrate", "Uscite", "Saldo", "N.Prog", "N.Ord."};
  for (int k = 0; k < kColonneRicerca; ++k) c[k][0] = titoli[k];
  uint32_t x = 12345;
  for (int r = 1; r <= righe; ++r) {
    x = x * 1103515245u + 12345u;
    const int giorno = 1 + (r * 365 / righe) % 365;
    c[crData][r] = FormattaDataCompatta(CompattaDaData(EncodeDate(2024, 1, 1) + giorno - 1));
    c[crCodice][r] = (x >> 9) % 2 ? "E0001" : "U0001";
    c[crAnnotazione][r] = "Movimento di prova numero " + std::to_string(r);
    c[(x >> 9) % 2 ? crEntrate : crUscite][r] = std::to_string((x >> 10) % 100000) + "," + std::to_string(10 + (x >> 4) % 90);
    c[crProgressivo][r] = std::to_string(1000 + r);
  }
  return c;
}

void BM_RaggruppaRicercaGiorno(benchmark::State& state) {
  const int righe = static_cast<int>(state.range(0));
  TFormpRicerc f;
  const auto colonne = Colonne(righe);
  for (auto _ : state) {
    state.PauseTiming();
    f.JvSg.RowCount = righe + 3;
    f.JvSg.SetAllCells(colonne);
    StatoRicercaPn.Trovate = righe;
    f.GroupBox2.Visible = true;
    state.ResumeTiming();
    RaggruppaRicerca(f, 0);
  }
  state.SetComplexityN(righe);
}
BENCHMARK(BM_RaggruppaRicercaGiorno)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
