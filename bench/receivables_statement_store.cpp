// An account statement of 10,000 and 100,000 movements: loaded from the store, one movement
// changed (so that the save writes the new chain aside, switches the key to it and cancels the old
// one) and saved; and the same through the window as a user saves it (loaded, filled into the grid
// with its balances, one description typed into the grid, saved). A statement saved unchanged
// writes nothing: the save a user waits on is one with a change. The yardstick: the statement's
// records read from the movement file and as many written to a new file, forced to the disk as
// many times as the window's save forces its files (counted in a run of its own before the
// timing). The compaction that keeps the file short is outside the timing, its writes forced
// before the timing goes on. Bounds: 100,000 movements within 5x the yardstick (the window within
// 3x); 10x the movements within 11x the time.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "CartellaBench.h"
#include "EstrattoContoProva.h"
#include "Limiti.h"
#include "archive/qoParSys.h"
#include "archive/qoglArch.h"
#include "archive/qoglEstC.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "platform/os/FileCalls.h"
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

// Every save of a changed statement writes its chain anew after the end of the movement file and
// cancels the old one; the file is compacted, outside the timing, before it holds eight of them.
void TieniCompatto(benchmark::State& state, Prova& p, int n) {
  if (FileSize(PercorsoEC(1, "ARC")) < 8LL * n * DIM_MOV_ESTC) return;
  state.PauseTiming();
  CaricaChiaviEC(p.archivio, false, false);
  CompattaArchivioEC(p.archivio);
  // What the compaction wrote (the new files and the copies of the old ones) reaches the disk
  // before the timing goes on: the next save's forced write would otherwise carry it.
  const int cartella = open(p.cartella.c_str(), O_RDONLY | O_DIRECTORY);
  if (cartella < 0 || syncfs(cartella) != 0) std::abort();
  close(cartella);
  state.ResumeTiming();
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
    TieniCompatto(state, p, n);
  }
}
BENCHMARK(CaricaModificaSalva)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The window as a user saves it: opened, the statement loaded and shown in the grid with its
// balances, the first row's description typed anew (a text of its own at each save), checked and
// saved, the window closed.
bool SalvaDallaFinestra(Prova& p, int giro) {
  TFormEstCon f;
  CaricaChiaviEC(p.archivio, false, false);
  if (!CaricaEC(p.archivio, p.elem)) return false;
  f.Archivio = p.archivio;
  f.Elemento = p.elem;
  f.Titolo = "Estratto Conto Cliente";
  f.Modificabile = true;
  PreparaFinestraEC(f);
  f.JvSg.EditCell(ecOperazione, 1, "Movimento cambiato dalla finestra " + std::to_string(giro));
  f.Modificato = true;
  const bool ok = SalvaGrigliaEC(f);
  LiberaEC();
  return ok;
}

// The forced writes of one save from the window: file data and folders.
struct Forzate {
  int dati = 0, cartelle = 0;
};
const Forzate& ForzateDelSalvataggio(int n) {
  static std::map<int, Forzate> contate;
  auto it = contate.find(n);
  if (it != contate.end()) return it->second;
  Prova& p = Dati(n);
  std::vector<filecalls::TChiamata> chiamate;
  filecalls::Registra(&chiamate);
  for (int giro = -1; giro >= -2; --giro)
    if (!SalvaDallaFinestra(p, giro)) std::abort();
  filecalls::Registra(nullptr);
  Forzate& c = contate[n];
  for (const filecalls::TChiamata& x : chiamate) {
    c.dati += x.tipo == filecalls::Tipo::ForzaDati;
    c.cartelle += x.tipo == filecalls::Tipo::ForzaCartella;
  }
  c.dati /= 2, c.cartelle /= 2;
  return c;
}

void Finestra(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Prova& p = Dati(n);
  // A text of its own at each save of the run, whichever call of the benchmark makes it.
  static int giro = 0;
  int giri = 0;
  uint64_t forzate = 0;
  for (auto _ : state) {
    const uint64_t prima = filecalls::Forzature();
    ++giri;
    if (!SalvaDallaFinestra(p, ++giro)) state.SkipWithError("not saved");
    forzate += filecalls::Forzature() - prima;
    TieniCompatto(state, p, n);
  }
  state.counters["forzature"] = static_cast<double>(forzate) / static_cast<double>(std::max(giri, 1));
}
BENCHMARK(Finestra)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The statement's records read from the movement file, and as many records written to a new file
// in as many pieces as the window's save forces file data, each piece forced; the folder forced as
// often as the save forces folders, each time after a name in it changed.
void Grezzo(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Prova& p = Dati(n);
  const Forzate& forzate = ForzateDelSalvataggio(n);
  const std::string arc = PercorsoEC(1, "ARC"), nuovo = p.cartella + "grezzo.bin";
  std::string byte(static_cast<size_t>(n) * DIM_MOV_ESTC, '\0');
  const size_t pezzi = static_cast<size_t>(std::max(1, forzate.dati));
  for (auto _ : state) {
    const int in = open(arc.c_str(), O_RDONLY);
    std::string tutto(byte.size(), '\0');
    if (pread(in, tutto.data(), tutto.size(), 0) != static_cast<ssize_t>(tutto.size())) std::abort();
    close(in);
    benchmark::DoNotOptimize(tutto.data());
    const int out = open(nuovo.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (size_t k = 0; k < pezzi; ++k) {
      const size_t da = byte.size() * k / pezzi, a = byte.size() * (k + 1) / pezzi;
      if (pwrite(out, byte.data() + da, a - da, static_cast<off_t>(da)) != static_cast<ssize_t>(a - da) ||
          (forzate.dati > 0 && fdatasync(out) != 0))
        std::abort();
    }
    close(out);
    if (forzate.cartelle > 0) ForzaCartellaVolte(p.cartella, forzate.cartelle);
  }
  state.counters["forzature"] = forzate.dati + forzate.cartelle;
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
