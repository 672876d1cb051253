// Sorting the month card by the payments column: 5,000 and 10,000 rows. One stable sort of whole
// rows, so the 10,000-row card should cost little more than twice the 5,000-row one (an exchange
// sort would cost four times as much).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "archive/qoglPnot.h"
#include "cashjournal/qpscheda.h"
#include "cashjournal/qpschedaForm.h"
#include "cashjournal/qpschedaRighe.h"
#include "common/qoDomandForm.h"
#include "platform/ui/Forms.h"

namespace {

std::vector<std::vector<std::string>> Colonne(int righe) {
  std::vector<std::vector<std::string>> c(kColonneScheda, std::vector<std::string>(righe + 1));
  const char* titoli[] = {"gg", "Codice", "Annotazione", "Entrate", "Uscite", "N.Progressivo"};
  for (int k = 0; k < kColonneScheda; ++k) c[k][0] = titoli[k];
  uint32_t x = 12345;
  for (int r = 1; r <= righe; ++r) {
    x = x * 1103515245u + 12345u;
    c[csGiorno][r] = std::to_string(1 + (x >> 8) % 28);
    c[csCodice][r] = "U0001";
    c[csAnnotazione][r] = "Movimento di prova numero " + std::to_string(r);
    c[csUscite][r] = std::to_string((x >> 10) % 100000) + "," + std::to_string(10 + (x >> 4) % 90);
    c[csProgressivo][r] = std::to_string(1000 + r);
  }
  return c;
}

void BM_OrdinaScheda(benchmark::State& state) {
  const int righe = static_cast<int>(state.range(0));
  // The question asked from 1,500 rows on: always yes.
  ModalDriver::Script(
      "TFormDomand", [](TForm& f) { static_cast<TFormDomand&>(f).Button1_si.Click(); }, -1);
  TFormScheda f;
  const auto colonne = Colonne(righe);
  for (auto _ : state) {
    state.PauseTiming();
    f.JvSg.SetAllCells(colonne);
    f.JvSg.Col = csUscite;
    f.ColonnaOrdinata = -1;
    state.ResumeTiming();
    OrdinaGrigliaScheda(f);
  }
  state.SetComplexityN(righe);
}
BENCHMARK(BM_OrdinaScheda)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
