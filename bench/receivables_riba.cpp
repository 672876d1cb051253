// The bank receipts of 2,000 invoices of 3 instalments each: building them in the window and
// writing the bank's file, against reading those documents' headers alone. The first must stay
// within three times the second.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "CartellaBench.h"
#include "RiBaProva.h"
#include "platform/ui/Forms.h"

namespace {

constexpr int kDocumenti = 2000;
std::string Lista;

void Prepara() {
  static bool fatto = false;
  if (fatto) return;
  fatto = true;
  ribaprova::Cartella(CartellaBench("riba"));
  ribaprova::Clienti(700);
  Lista = ribaprova::Fatture(kDocumenti, 2024, 3);
}

void BM_LetturaDocumenti(benchmark::State& state) {
  Prepara();
  for (auto _ : state) {
    double totale = 0;
    for (int n = 1; n <= kDocumenti; ++n) {
      DocAttivo.NumDocAttivo = n;
      LeggiTestataDocumento();
      totale += TestataDoc.TotaleDocumento;
    }
    benchmark::DoNotOptimize(totale);
  }
}
BENCHMARK(BM_LetturaDocumenti)->Unit(benchmark::kMillisecond);

void BM_RicevuteEFile(benchmark::State& state) {
  Prepara();
  for (auto _ : state) {
    StatoRiBa.ListaDocumenti = Lista;
    TFormRiba f;
    PreparaFinestraRiBa(f);
    if (!CreaFileRiBa(f)) state.SkipWithError("file non scritto");
    ModalDriver::Reset();
  }
}
BENCHMARK(BM_RicevuteEFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
