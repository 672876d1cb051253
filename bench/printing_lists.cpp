// 100,000 items written as a delimited list file (double-quote qualifier, semicolon delimiter,
// field names first) from the list window's grid, against the same text written raw with one
// fwrite. The list's own work is the quoting and joining of every cell and the file written aside.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CartellaBench.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "printing/qoStAnag.h"

namespace {

constexpr int kElementi = 100000;

struct Prova {
  std::string dir;
  TStringGrid griglia;
  std::string scelta = "SSSSSS";
  RecStatoStAnag stato;
  Prova() {
    dir = CartellaBench("liste");
    ForceDirectories(dir);
    std::vector<std::vector<std::string>> colonne(6);
    const char* titoli[] = {"N.", "Codice", "Descrizione", "Prezzo", "Quantità", "Fornitore"};
    for (int c = 0; c < 6; ++c) colonne[static_cast<size_t>(c)].push_back(titoli[c]);
    for (int i = 1; i <= kElementi; ++i) {
      colonne[0].push_back(std::to_string(i));
      colonne[1].push_back("ART" + std::to_string(100000 + i));
      colonne[2].push_back("Articolo di prova numero " + std::to_string(i) + " \"extra\"");
      colonne[3].push_back(std::to_string(i % 997) + ",50");
      colonne[4].push_back(std::to_string(i % 31));
      colonne[5].push_back("Fornitore " + std::to_string(i % 113) + ";sede");
    }
    griglia.SetAllCells(std::move(colonne));
    stato.Qualificatore = 2;
    stato.Delimitatore = kDelPuntoVirgola;
  }
  ~Prova() {
    DeleteFile(dir + "lista.txt");
    DeleteFile(dir + "grezzo.txt");
    rmdir(dir.c_str());
  }
};

Prova& P() {
  static Prova p;
  return p;
}

void BM_ListaDelimitata(benchmark::State& state) {
  Prova& p = P();
  const std::vector<int> larghezze(6, 0);
  for (auto _ : state)
    if (!StampaAnagraficaFile(p.dir + "lista.txt", p.griglia, p.stato, p.scelta, larghezze, 1, kElementi))
      state.SkipWithError("scrittura");
}
BENCHMARK(BM_ListaDelimitata)->Unit(benchmark::kMillisecond);

// The yardstick: the finished text written in one go, as fast as the disk takes it.
void BM_TestoGrezzo(benchmark::State& state) {
  Prova& p = P();
  const std::vector<int> larghezze(6, 0);
  const std::string testo = TestoAnagraficaFile(p.griglia, p.stato, p.scelta, larghezze, 1, kElementi);
  for (auto _ : state) {
    FILE* f = std::fopen((p.dir + "grezzo.txt").c_str(), "wb");
    if (!f || std::fwrite(testo.data(), 1, testo.size(), f) != testo.size()) state.SkipWithError("scrittura");
    if (f) std::fclose(f);
  }
}
BENCHMARK(BM_TestoGrezzo)->Unit(benchmark::kMillisecond);

// The same raw write handed to the disk before it ends, as the list file is before it is put in place.
void BM_TestoGrezzoSync(benchmark::State& state) {
  Prova& p = P();
  const std::vector<int> larghezze(6, 0);
  const std::string testo = TestoAnagraficaFile(p.griglia, p.stato, p.scelta, larghezze, 1, kElementi);
  for (auto _ : state) {
    FILE* f = std::fopen((p.dir + "grezzo.txt").c_str(), "wb");
    if (!f || std::fwrite(testo.data(), 1, testo.size(), f) != testo.size() || std::fflush(f) != 0 ||
        fsync(fileno(f)) != 0)
      state.SkipWithError("scrittura");
    if (f) std::fclose(f);
  }
}
BENCHMARK(BM_TestoGrezzoSync)->Unit(benchmark::kMillisecond);

// The finished text written aside and put in place, as the list file is.
void BM_TestoAParte(benchmark::State& state) {
  Prova& p = P();
  const std::vector<int> larghezze(6, 0);
  const std::string testo = TestoAnagraficaFile(p.griglia, p.stato, p.scelta, larghezze, 1, kElementi);
  for (auto _ : state) {
    TFileAside f;
    if (!f.Create(p.dir + "aparte.txt") || !f.Write(testo.data(), testo.size()) || !f.Commit())
      state.SkipWithError("scrittura");
  }
  DeleteFile(p.dir + "aparte.txt");
}
BENCHMARK(BM_TestoAParte)->Unit(benchmark::kMillisecond);

// The text alone, without the file.
void BM_SoloTesto(benchmark::State& state) {
  Prova& p = P();
  const std::vector<int> larghezze(6, 0);
  for (auto _ : state)
    benchmark::DoNotOptimize(TestoAnagraficaFile(p.griglia, p.stato, p.scelta, larghezze, 1, kElementi));
}
BENCHMARK(BM_SoloTesto)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
