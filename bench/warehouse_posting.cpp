// Posting a document of 500 and 1,000 lines (stock, statistics, ".q" log and ".a" journal)
// against an items archive of 10,000 elements: the cost must grow linearly with the lines.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "ArticoliProva.h"
#include "archive/qoglRegMag.h"
#include "archive/qoglRighe.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"

namespace {

constexpr int kArticoli = 10000;

void CreaArchivio() {
  ArchArticoli = new RecArchivio;
  articoliprova::Crea(*ArchArticoli,
                      {{1, 15}, {3, 40}, {4, 2}, {22, 12}, {27, 12}, {28, 12}, {32, 12}, {33, 12}, {34, 12}, {35, 12},
                       {36, 12}, {38, 10}, {39, 10}, {46, 30}},
                      kArticoli, [](int i) {
                        return std::vector<std::string>{"ART" + std::to_string(i),
                                                        "Articolo di prova " + std::to_string(i), "PZ", "1000"};
                      });
}

// Folder and archive are made once, at the first call, and later calls return the same path. The
// process number in the name keeps runs side by side apart.
std::string Cartella() {
  static const std::string c = [] {
    std::string d = "/tmp/bench-regmag-" + std::to_string(getpid()) + "/";
    std::filesystem::create_directories(d);
    ImpostaCartellaProgramma(d);
    Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = Cartelle.CartellaPnotaMag = d;
    CreaArchivio();
    return d;
  }();
  return c;
}

// The lines are built once, before the timed loop, and each iteration posts the same list again.
void Registra(benchmark::State& state) {
  const std::string d = Cartella();
  const int righe = static_cast<int>(state.range(0));
  SvuotaRighe();
  for (int i = 0; i < righe; ++i) {
    RecRigaDoc* r = NuovaRiga();
    // Spread over the whole archive, so the items are found far down the list too.
    r->Riga.Codice = "ART" + std::to_string(1 + (i * 7919) % kArticoli);
    r->Riga.Descrizione = "Riga " + std::to_string(i);
    r->Riga.Quantita = 1 + i % 5;
    r->Riga.Prezzo = 2.5;
    r->Riga.CodiceIva = 22;
    AccodaRiga(r);
  }
  ArgRegistraMag a;
  a.PrimaRiga = ListaRigheDoc.PrimaRigaDoc;
  a.Nominativo = "Cliente";
  a.NumDoc = "1";
  a.Tipo = 4;
  a.Giorno = 10, a.Mese = 3, a.Anno = 2024;
  a.AggiornaGiacenza = a.ScriviGiornale = a.PrimaRegistrazione = true;
  for (auto _ : state) {
    benchmark::DoNotOptimize(RegistraMagazzinoRighe(a).Registrato());
    // Both files of 2024 are removed with the clock stopped, so each posting starts without them
    // and does not append to a growing file.
    state.PauseTiming();
    std::filesystem::remove(d + "PnotaMag.a24");
    std::filesystem::remove(d + "PnotaMag.q24");
    state.ResumeTiming();
  }
  // The number of lines is the N of the linear fit requested in the registration.
  state.SetComplexityN(righe);
}
BENCHMARK(Registra)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

// The main is written out because the folder has to be removed after the last benchmark.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(Cartella());
  return 0;
}
