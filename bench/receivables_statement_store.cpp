// An account statement of 10,000 and 100,000 movements: loaded from the store, one movement
// changed (so that the save writes the new chain aside, switches the key to it and cancels the old
// one) and saved; and the same through the window (loaded, filled into the grid with its balances,
// saved from the grid). The yardstick: the statement's records read from the movement file and as many written to
// a new file and forced to the disk. Bounds: 100,000 movements within 5x the yardstick (the
// window within 3x); 10x the movements within 11x the time.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <map>
#include <string>

#include "CartellaBench.h"
#include "EstrattoContoProva.h"
#include "Limiti.h"
#include "archive/qoParSys.h"
#include "archive/qoglArch.h"
#include "archive/qoglEstC.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "platform/os/QorFile.h"
#include "receivables/qoEstCon.h"
#include "receivables/qoEstConForm.h"

namespace {

struct Prova {
  RecArchivio* archivio = nullptr;
  ELEM* elem = nullptr;
  std::string cartella;
};

// One client's statement of n movements in a folder of its own.
Prova& Dati(int n) {
  static std::map<int, Prova> fatti;
  auto it = fatti.find(n);
  Prova& q = fatti[n];
  if (it == fatti.end()) {
    q.cartella = CartellaBench("estc-" + std::to_string(n));
    Cartelle.CartellaArchivi = Cartelle.CartellaEstC = Cartelle.CartellaDocumenti = q.cartella;
    const estrattocontoprova::Cliente c = estrattocontoprova::Scrivi(n);
    q.archivio = c.archivio;
    q.elem = c.elem;
  }
  Cartelle.CartellaArchivi = Cartelle.CartellaEstC = Cartelle.CartellaDocumenti = q.cartella;
  return q;
}

// Loaded, the first movement's description changed (every other save puts it back), saved.
void CaricaModificaSalva(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Prova& p = Dati(n);
  int giro = 0;
  for (auto _ : state) {
    CaricaChiaviEC(p.archivio, false, false);
    if (!CaricaEC(p.archivio, p.elem) || StatoEstC.ListaEC.size() != static_cast<size_t>(n)) state.SkipWithError("not loaded");
    StatoEstC.ListaEC.front().Descrizione = ++giro % 2 ? "Movimento cambiato" : "Movimento di prova";
    if (!SalvaEC(p.archivio, p.elem)) state.SkipWithError("not saved");
    LiberaEC();
    // The store compacts itself when a fifth of it is cancelled: that is part of saving.
  }
}
BENCHMARK(CaricaModificaSalva)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The window: loaded, shown in the grid with its balances, checked and saved.
void Finestra(benchmark::State& state) {
  Prova& p = Dati(static_cast<int>(state.range(0)));
  TFormEstCon f;
  for (auto _ : state) {
    CaricaChiaviEC(p.archivio, false, false);
    CaricaEC(p.archivio, p.elem);
    f.Archivio = p.archivio;
    f.Elemento = p.elem;
    f.Titolo = "Estratto Conto Cliente";
    f.Modificabile = true;
    PreparaFinestraEC(f);
    if (!SalvaGrigliaEC(f)) state.SkipWithError("not saved");
    LiberaEC();
  }
}
BENCHMARK(Finestra)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The statement's records read from the movement file, and as many records written to a new file and forced to the disk.
void Grezzo(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Prova& p = Dati(n);
  const std::string arc = PercorsoEC(1, "ARC"), nuovo = p.cartella + "grezzo.bin";
  std::string byte(static_cast<size_t>(n) * DIM_MOV_ESTC, '\0');
  for (auto _ : state) {
    const int in = open(arc.c_str(), O_RDONLY);
    std::string tutto(byte.size(), '\0');
    if (pread(in, tutto.data(), tutto.size(), 0) != static_cast<ssize_t>(tutto.size())) std::abort();
    close(in);
    benchmark::DoNotOptimize(tutto.data());
    const int out = open(nuovo.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (write(out, byte.data(), byte.size()) != static_cast<ssize_t>(byte.size()) || fdatasync(out) != 0) std::abort();
    close(out);
  }
}
BENCHMARK(Grezzo)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

QOR_LIMITE("estratto conto di 100.000 movimenti (carica, modifica, salva), contro lettura e scrittura grezze",
           "CaricaModificaSalva/100000", "Grezzo/100000", 5.0);
QOR_LIMITE("estratto conto di 100.000 movimenti nella finestra, contro lettura e scrittura grezze", "Finestra/100000",
           "Grezzo/100000", 3.0);
QOR_LIMITE("estratto conto da 10.000 a 100.000 movimenti", "CaricaModificaSalva/100000", "CaricaModificaSalva/10000",
           11.0);
QOR_LIMITE("finestra da 10.000 a 100.000 movimenti", "Finestra/100000", "Finestra/10000", 11.0);

}  // namespace

QOR_BENCH_MAIN();
