// The search engine on an archive of 100,000 elements in memory: "che contengono" on one field,
// through the search window's own click and grid fill with its 1,000 hits, against a plain loop
// that reads that field of every element; and "duplicati" at 10,000 and 100,000 elements, whose
// times must grow about as the elements do.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "archive/qoglArch.h"
#include "common/qoCartProg.h"
#include "masterdata/qoRicer.h"
#include "masterdata/qoRicerCond.h"
#include "masterdata/qoRicerForm.h"

namespace {

constexpr int kElementi = 100000;

std::string Cartella() {
  static const std::string c = [] {
    std::string d = "/tmp/bench-ricerca-" + std::to_string(getpid()) + "/";
    std::filesystem::create_directories(d);
    ImpostaCartellaProgramma(d);
    return d;
  }();
  return c;
}

// Clients archive: a name (40), a city (30), a code (10); one element in 100 is in "Bologna".
// Codes repeat every `diversi` elements.
std::unique_ptr<RecArchivio> CreaArchivio(int n, int diversi) {
  auto a = std::make_unique<RecArchivio>();
  a->TipoArc7 = AClienti7;
  a->NUMARCH = 1;
  a->Arita = 3;
  a->AritaAtt2_0Ana1Ric[1] = 3;
  const struct {
    const char* nome;
    int inizio, lungh;
  } campi[] = {{"Nome", 1, 40}, {"Citta", 41, 30}, {"Codice", 71, 10}};
  for (int i = 1; i <= 3; ++i) {
    INF_CAMPI& f = a->DatiCampi[i];
    f.NomeCampo = campi[i - 1].nome;
    f.InizioCampo = campi[i - 1].inizio;
    f.LunghCampo = campi[i - 1].lungh;
    f.CorrDaAttANum21_0Ana1Ric[1] = i;
  }
  ELEM* ultimo = nullptr;
  for (int i = 1; i <= n; ++i) {
    std::string t(80, ' ');
    const std::string nome = "Cliente numero " + std::to_string(i);
    t.replace(0, nome.size(), nome);
    const std::string citta = i % 100 == 0 ? "Bologna" : "Roma";
    t.replace(40, citta.size(), citta);
    const std::string cod = "C" + std::to_string(i % diversi);
    t.replace(70, cod.size(), cod);
    ultimo = AccodaElemento(a.get(), ultimo, i, i - 1, t);
  }
  a->NUM_EL_ARCH = n;
  return a;
}

void BM_LetturaCampo(benchmark::State& state) {
  auto a = CreaArchivio(kElementi, kElementi);
  std::string v;
  for (auto _ : state) {
    size_t n = 0;
    for (ELEM* e = a->PE; e; e = e->Psucc) {
      LeggiCampoElemento(a.get(), e, 2, v);
      n += v.size();
    }
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_LetturaCampo)->Unit(benchmark::kMillisecond);

// The user's search: the resident search window opened on the archive, line 1 set to "che
// contengono" on the city, and its "Ricerca su archivio" clicked; the window's own fill lays the
// 1,000 hits in its grid.
void BM_CheContengono(benchmark::State& state) {
  Cartella();
  auto a = CreaArchivio(kElementi, kElementi);
  a->DAT.NumElemRicerca = 1000;
  AzzeraStatoRicercaCond();
  CreaFinestraRicerca();
  TFormRicer& f = FinestraRicerca();
  StatoRicerca.ArchRicerca = a.get();
  f.PreparaFinestraRicerca(true);
  f.ComboBox_Campo1.ItemIndex = PosizioneCampoRicerca(a.get(), "Citta");
  f.ComboBox_Cond1.ItemIndex = CondContengono;
  f.ComboBox_Testo1.Text = "logn";
  for (auto _ : state) f.Button_CercaArchivio.Click();
  if (StatoRicerca.NumTrovati != 1000 || f.StringGrid1.Cells(3, 1000) != "Bologna" ||
      f.StringGrid1.Cells(3, 1001) != "")
    state.SkipWithError("the grid does not hold the 1,000 hits");
  LiberaFinestraRicerca();
  AzzeraStatoRicerca();
}
BENCHMARK(BM_CheContengono)->Unit(benchmark::kMillisecond);

void BM_Duplicati(benchmark::State& state) {
  Cartella();
  const int n = static_cast<int>(state.range(0));
  auto a = CreaArchivio(n, n / 2);  // every code twice
  RicercaCond = RecStatoRicercaCond{};
  RicercaCond.Archivio = a.get();
  RicercaCond.Condizioni.VisualizzaOriginale = true;
  for (auto _ : state) {
    RicercaCond.Condizioni.Linee[0] = LineaRicerca{"Codice", CondDuplicati, ""};
    EseguiRicerca(true, true, false, false);
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_Duplicati)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(Cartella());
  return 0;
}
