// Saving a document of N lines to both file sets (main and twin) and reading it back, for 500
// and 1,000 lines: both must grow linearly with the lines.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "archive/qoTestDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "common/qoGlobal.h"

namespace {

void Prepara(int righe) {
  static int giro = 0;
  const std::string d = "/tmp/bench-doc-" + std::to_string(getpid()) + "-" + std::to_string(++giro) + "/";
  std::filesystem::create_directories(d);
  Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = d;
  DocAttivo.TipoDocAttivo = 1;
  DocAttivo.AnnoLavoro = 2024;
  SvuotaRighe();
  for (int i = 0; i < righe; ++i) {
    RecRigaDoc* r = NuovaRiga();
    r->Riga.Codice = "ART" + std::to_string(i);
    r->Riga.Descrizione = "Articolo di prova numero " + std::to_string(i);
    r->Riga.Quantita = i % 7 + 1;
    r->Riga.Prezzo = 1.5 + i;
    r->Riga.CodiceIva = 22;
    AccodaRiga(r);
  }
}

void SalvaELeggi(benchmark::State& state) {
  const int righe = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    Prepara(righe);
    state.ResumeTiming();
    DocAttivo.NumDocAttivo = 1;
    AzzeraChiave();
    AzzeraTestata();
    ChiaveDoc.CodiceDestinatario = 1;
    SalvaDocumento(true);
    LeggiDocumento();
    // A second save over the same records (the change of an existing document).
    ListaRigheDoc.PrimaRigaDoc->Riga.Quantita += 1;
    SalvaDocumento(false);
    LeggiDocumento();
    benchmark::DoNotOptimize(ContaRighe());
    state.PauseTiming();
    std::filesystem::remove_all(Cartelle.CartellaDocumenti);
    state.ResumeTiming();
  }
  state.SetComplexityN(righe);
}
BENCHMARK(SalvaELeggi)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
