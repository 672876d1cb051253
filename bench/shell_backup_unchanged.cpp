// A second periodic backup with nothing changed since the first, with the date check on, of a data
// folder whose items archive holds 100,000 records (about 100 MB) beside 120 document and journal
// files, onto a stick (an exFAT image mounted through exfat-fuse where the machine can, else a plain
// folder; the name of the run says which). What it costs: the folder's record of its copies read,
// every source and copy looked at (no byte read), the record and the date file written and put in
// place. Beside it, the same backup into a folder without a record (as an earlier version left it:
// every same-sized copy whose time matches is read byte for byte once), and the yardstick, what the
// check costs at its least: every file of both folders looked at and one small file written, forced
// and renamed into the folder (`find -printf` and `sync -f`). Run them interleaved
// (--benchmark_enable_random_interleaving=true) so a busy machine weighs on all alike.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "CartellaBench.h"
#include "Limiti.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltProgramma.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "platform/os/QorFile.h"
#include "shell/qoSavPer.h"

namespace {

constexpr int kRecord = 100000, kDimRecord = 1024, kFile = 120;

int Comando(const std::string& c) { return std::system((c + " >/dev/null 2>&1").c_str()); }

const std::string& Dati() {
  static std::string d;
  if (!d.empty()) return d;
  d = CartellaBench("invariato-dati");
  std::string articoli(static_cast<size_t>(kRecord) * kDimRecord, ' ');
  for (size_t i = 0; i < articoli.size(); ++i) articoli[i] = static_cast<char>('A' + (i * 7) % 26);
  if (!WriteWholeFile(d + "ARTICOLI.A1R", articoli)) std::abort();
  const char* const estensioni[] = {".TST", ".DTT", ".KEY", ".NID", ".a26", ".q26"};
  for (int i = 0; i < kFile; ++i)
    if (!WriteWholeFile(d + "DT26A" + std::to_string(i) + estensioni[i % 6], std::string(20000 + i * 97, 'd')))
      std::abort();
  return d;
}

// The stick: mounted once for the run when the machine can, else a folder.
struct Chiavetta {
  std::string cartella, immagine, dispositivo;
  bool montata = false;
  Chiavetta() {
    const std::string base = CartellaBench("invariato-chiavetta");
    cartella = base + "chiavetta/";
    std::filesystem::create_directories(cartella);
    immagine = base + "chiavetta.img";
    if (access("/dev/fuse", R_OK | W_OK) != 0 ||
        Comando("truncate -s 400M '" + immagine + "' && mkfs.exfat '" + immagine + "'") != 0)
      return;
    char buf[256] = {};
    FILE* p = popen(("losetup -f --show '" + immagine + "' 2>/dev/null").c_str(), "r");
    if (p && fgets(buf, sizeof buf, p)) dispositivo = buf;
    if (p) pclose(p);
    while (!dispositivo.empty() && dispositivo.back() == '\n') dispositivo.pop_back();
    montata = !dispositivo.empty() && Comando("mount.exfat-fuse '" + dispositivo + "' '" + cartella + "'") == 0;
  }
  ~Chiavetta() {
    if (montata) Comando("fusermount -u '" + cartella + "'");
    if (!dispositivo.empty()) Comando("losetup -d '" + dispositivo + "'");
  }
};

Chiavetta& Stick() {
  static Chiavetta c;
  return c;
}

void Imposta(const std::string& dest) {
  Cartelle.CartellaServer = Cartelle.CartellaPrimaNota = Cartelle.CartellaDocDigitali = Dati();
  CartelleProgramma.CartellaProgramma = Dati();
  Cartelle.CartellaSalva1 = dest;
  ParametriSys.SalvataggioOk = ParametriSys.SalvaCartella1Ok = true;
  ParametriSys.SalvaCartella2Ok = ParametriSys.SalvaCartella3Ok = false;
  ParametriSys.ConfermaSalvataggioOk = ParametriSys.SalvaFotoOk = false;
  ParametriSys.OttimizzaSalvataggioOk = true;
  ParametriSys.SalvaOgniGiorni = 1;
  UltSalva.SalvaUltimo1 = 0;
}

// The folder of the first backup, made once (not timed).
const std::string& Salvato() {
  static std::string d;
  if (!d.empty()) return d;
  d = Stick().cartella + "Salva1/";
  Imposta(d);
  if (EseguiSalvataggio() != EsitoSalvataggio::Eseguito) std::abort();
  return d;
}

void Secondo(benchmark::State& state, bool senzaRegistro) {
  const std::string& dest = Salvato();
  state.SetLabel(Stick().montata ? "exfat-fuse" : "folder");
  for (auto _ : state) {
    state.PauseTiming();
    Imposta(dest);
    if (senzaRegistro) std::filesystem::remove(dest + "0-Copie.registro");
    state.ResumeTiming();
    if (EseguiSalvataggio() != EsitoSalvataggio::Eseguito) state.SkipWithError("backup not made");
  }
}
void SecondoSalvataggio(benchmark::State& state) { Secondo(state, false); }
void SecondoSenzaRegistro(benchmark::State& state) { Secondo(state, true); }
BENCHMARK(SecondoSalvataggio)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SecondoSenzaRegistro)->Unit(benchmark::kMillisecond)->UseRealTime();

void Metro(benchmark::State& state) {
  const std::string& dest = Salvato();
  state.SetLabel(Stick().montata ? "exfat-fuse" : "folder");
  const std::string comando = "find '" + Dati() + "' '" + dest + "' -maxdepth 1 -printf '%s %T@\\n' >/dev/null && " +
                              "date > '" + dest + "metro.tmp' && sync -f '" + dest + "metro.tmp' && mv '" + dest +
                              "metro.tmp' '" + dest + "metro.txt' && sync '" + dest + "'";
  for (auto _ : state)
    if (std::system(comando.c_str()) != 0) state.SkipWithError("yardstick failed");
}
BENCHMARK(Metro)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

QOR_BENCH_MAIN();
