// The work order of 1,000 and 2,000 products over a three-level tree of 5,000 items (2,000
// products of two intermediates each, 1,000 intermediates of three raw materials each, 2,000 raw
// materials): explosion with stock use, summary and maximum production. The cost must grow
// linearly with the products (2,000 within 2.2 times 1,000).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "ArticoliProva.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglProd.h"
#include "archive/qoglRighe.h"
#include "common/qoGlobal.h"
#include "common/qolibPath.h"
#include "warehouse/qoDisLav.h"

namespace {

// Item i is a product up to 2,000, an intermediate up to 3,000 and a raw material up to 5,000, and
// its code counts within its kind: item 2,001 is I1, item 3,001 is M1.
constexpr int kProdotti = 2000, kIntermedi = 1000, kMaterie = 2000;

std::string Codice(char tipo, int i) { return std::string(1, tipo) + std::to_string(i); }

// Fills the global Distinte list and saves it under the parent's internal code. The parent found
// by CercaArticolo is dereferenced at once, so the items must exist before the first call.
void Distinta(const std::string& composto, const std::vector<std::string>& componenti) {
  LiberaDistinta();
  for (const std::string& c : componenti) {
    RecDistinta d;
    d.Codice = c;
    d.Quantita = 2;
    d.Sfrido = 5;
    Distinte.ListaComponenti.Aggiungi(d, CercaArticolo(c, 1));
  }
  SalvaDistinta(CercaArticolo(composto, 1)->CodiceInt);
}

void CreaArchivio() {
  ArchArticoli = new RecArchivio;
  // The products first, then the intermediates, then the raw materials.
  articoliprova::Crea(*ArchArticoli, {{1, 15}, {3, 40}, {4, 2}, {22, 12}, {28, 12}}, kProdotti + kIntermedi + kMaterie,
                      [](int i) {
                        std::string c;
                        int giacenza = 1000;
                        if (i <= kProdotti) {
                          c = Codice('P', i), giacenza = 0;
                        } else if (i <= kProdotti + kIntermedi) {
                          // Stock cycles 1, 2, 0 over I1, I2, I3, so both stocked and empty
                          // intermediates occur.
                          c = Codice('I', i - kProdotti), giacenza = (i - kProdotti) % 3;
                        } else {
                          c = Codice('M', i - kProdotti - kIntermedi);
                        }
                        return std::vector<std::string>{c, "Articolo " + c, "PZ", std::to_string(giacenza)};
                      });
  // The remainder plus 1 stays within 1..kMaterie: I1 takes M3, M4 and M8, I1000 takes M1, M2 and
  // M1001.
  for (int i = 1; i <= kIntermedi; ++i)
    Distinta(Codice('I', i), {Codice('M', (i * 2) % kMaterie + 1), Codice('M', (i * 2 + 1) % kMaterie + 1),
                              Codice('M', (i * 7) % kMaterie + 1)});
  // P1 takes I14 and I23. The two numbers differ by 4i + 5, which is odd, so a product never gets
  // the same intermediate twice.
  for (int i = 1; i <= kProdotti; ++i)
    Distinta(Codice('P', i), {Codice('I', (i * 13) % kIntermedi + 1), Codice('I', (i * 17 + 5) % kIntermedi + 1)});
}

// The static initializer builds folder and archive once, on the first call; the process id keeps
// parallel runs apart.
std::string Cartella() {
  static const std::string c = [] {
    std::string d = "/tmp/bench-dislav-" + std::to_string(getpid()) + "/";
    std::filesystem::create_directories(d);
    ImpostaCartellaProgramma(d);
    Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = Cartelle.CartellaPnotaMag = d;
    CreaArchivio();
    return d;
  }();
  return c;
}

void DistintaLavorazione(benchmark::State& state) {
  Cartella();
  const int prodotti = static_cast<int>(state.range(0));
  // The library calls this function several times, for each size and while it settles the
  // iteration count, and the row list is global.
  SvuotaRighe();
  for (int i = 1; i <= prodotti; ++i) {
    RecRigaDoc* r = NuovaRiga();
    r->Riga.Codice = Codice('P', i);
    r->Riga.Quantita = 1 + i % 4;
    AccodaRiga(r);
  }
  // The summary reads the first explosion and the maximum production the second, made with both
  // flags off. Both results are built anew in each iteration, so their construction and release
  // are timed too.
  for (auto _ : state) {
    RecDistintaLavorazione d;
    EsplodiRighe(ListaRigheDoc.PrimaRigaDoc, true, true, d);
    benchmark::DoNotOptimize(RiepilogaEsplosione(d).size());
    RecDistintaLavorazione m;
    EsplodiRighe(ListaRigheDoc.PrimaRigaDoc, false, false, m);
    benchmark::DoNotOptimize(CalcolaMaxProduzione(m).Massimo);
  }
  state.SetComplexityN(prodotti);
}
BENCHMARK(DistintaLavorazione)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // If a filter ran no benchmark, this call first creates the folder and then removes it.
  std::filesystem::remove_all(Cartella());
  return 0;
}
