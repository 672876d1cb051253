// The master-data field analysis and the grid export. Grouping 100,000 clients by a city field of
// 2,000 distinct values goes through a map from key to group, so it should cost little more than
// computing the 100,000 keys alone (a pairwise grouping would compare every element with every
// later one). Exporting a grid of 100,000 rows should cost little more than writing the same
// bytes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "archive/qoglArch.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Grids.h"
#include "statistics/qoAnagrStat.h"
#include "statistics/qoExpTot.h"

namespace {

constexpr int kElementi = 100000;
constexpr int kCitta = 2000;
constexpr int kLunghezza = 20;

// A clients archive in memory: name, code and city fields, every element chosen.
struct Archivio {
  RecArchivio a;
  Archivio() {
    a.TipoArc7 = AClienti7;
    a.Arita = 3;
    for (int i = 1; i <= 3; ++i) {
      a.DatiCampi[static_cast<size_t>(i)].InizioCampo = 1 + (i - 1) * kLunghezza;
      a.DatiCampi[static_cast<size_t>(i)].LunghCampo = kLunghezza;
      a.DatiCampi[static_cast<size_t>(i)].NomeCampo = i == 3 ? "Citta" : "Campo";
    }
    ELEM* ultimo = nullptr;
    for (int n = 0; n < kElementi; ++n) {
      std::string r = "Cliente " + std::to_string(n);
      r.resize(kLunghezza, ' ');
      r += "C" + std::to_string(n);
      r.resize(2 * kLunghezza, ' ');
      r += "Citta " + std::to_string((n * 7919) % kCitta);
      r.resize(3 * kLunghezza, ' ');
      ultimo = AccodaElemento(&a, ultimo, n + 1, n, r);
      ultimo->ValidoSel = true;
    }
    a.PElemtr = a.PE;
  }
  ~Archivio() { LiberaElementi(&a); }
};

Archivio& Clienti() {
  static Archivio c;
  return c;
}

void BM_ChiaviCampo(benchmark::State& state) {
  RecArchivio& a = Clienti().a;
  const ParametriAnalisiArchivio p{.Campo = 3, .IgnoraMaiuscole = true};
  for (auto _ : state) {
    size_t n = 0;
    for (const ELEM* e = a.PElemtr; e; e = e->Psucc) n += ChiaveCampoAnalisi(&a, e, p).size();
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_ChiaviCampo)->Unit(benchmark::kMillisecond);

void BM_RaggruppaCampo(benchmark::State& state) {
  RecArchivio& a = Clienti().a;
  const ParametriAnalisiArchivio p{.Campo = 3, .IgnoraMaiuscole = true};
  TStringGrid g;
  for (auto _ : state) benchmark::DoNotOptimize(CalcolaAnalisiArchivio(&a, p, g));
}
BENCHMARK(BM_RaggruppaCampo)->Unit(benchmark::kMillisecond);

// A result grid of 100,000 rows and five columns, as the table print hands it over.
TStringGrid& Griglia() {
  // Kept to the end of the run: the grid outlives the benchmarks, not the program's controls.
  static TStringGrid& x = *new TStringGrid;
  if (x.RowCount < kElementi) {
    x.ColCount = 5;
    x.RowCount = kElementi + 1;
    x.SetRowCells(0, {"Citta", "Numero", "%", "Grafico", "N."});
    for (int r = 1; r <= kElementi; ++r)
      x.SetRowCells(r, {"Citta " + std::to_string(r), std::to_string(r % 97), "0,12", "Si", std::to_string(r)});
  }
  return x;
}

void BM_EsportaGriglia(benchmark::State& state) {
  const TStringGrid& g = Griglia();
  const OpzioniEsportazione o{.Delimitatore = 3, .Colonne = {true, true, true, true, true}};
  const std::string file = "/tmp/bench-esporta-" + std::to_string(getpid()) + ".txt";
  for (auto _ : state) benchmark::DoNotOptimize(ScriviEsportazione(g, o, file));
  DeleteFile(file);
}
BENCHMARK(BM_EsportaGriglia)->Unit(benchmark::kMillisecond);

// The same bytes, line by line through the same file layer.
void BM_ScriviStessiByte(benchmark::State& state) {
  const TStringGrid& g = Griglia();
  std::vector<std::string> righe;
  for (int r = 1; r < g.RowCount; ++r) {
    std::string s;
    for (int c = 0; c < 5; ++c) s += std::string(g.Cells(c, r)) + ";";
    righe.push_back(s + "\r\n");
  }
  const std::string file = "/tmp/bench-byte-" + std::to_string(getpid()) + ".txt";
  for (auto _ : state) {
    TQorTextFile t;
    bool ok = t.CreateAside(file);
    for (const std::string& s : righe) ok = ok && t.Write(s);
    benchmark::DoNotOptimize(ok && t.Commit());
  }
  DeleteFile(file);
}
BENCHMARK(BM_ScriviStessiByte)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
