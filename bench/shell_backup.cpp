// The periodic backup of a data folder (archives, document files, journals: 120 files of mixed
// sizes, 10 MB and 100 MB in all) into an empty backup folder, against `cp -r` of the same folder
// in the same run. The backup forces its copies to the disk (one sync of the file system, then the
// folder), so the yardstick the bound holds it to is cp -r followed by the same forced writes
// (`sync -f` on the copy, which is syncfs, and the folder); plain cp -r stays in the table to show
// what forcing costs. Bounds: the backup within 1.5x cp -r with the same forced writes, and 10x the
// data within 11x the time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "CartellaBench.h"
#include "Limiti.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltProgramma.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "platform/os/QorFile.h"
#include "shell/qoSavPer.h"

namespace {

constexpr int kFile = 120;

// The data folder of about mb megabytes, made once per size.
const std::string& Dati(int mb) {
  static std::map<int, std::string> fatte;
  auto it = fatte.find(mb);
  if (it != fatte.end()) return it->second;
  const std::string d = CartellaBench("backup-dati" + std::to_string(mb));
  const char* const estensioni[] = {".A1R", ".TST", ".DTT", ".KEY", ".dat", ".txt"};
  // A few large files (archives, document lines) and many small ones, as a data folder holds.
  const size_t totale = static_cast<size_t>(mb) << 20;
  for (int i = 0; i < kFile; ++i) {
    const size_t dim = i < 6 ? totale / 8 : (totale / 4) / (kFile - 6);
    std::string testo(dim, '\0');
    for (size_t k = 0; k < dim; ++k) testo[k] = static_cast<char>('A' + (k * 31 + static_cast<size_t>(i)) % 26);
    if (!WriteWholeFile(d + "F" + std::to_string(i) + estensioni[i % 6], testo)) std::abort();
  }
  return fatte[mb] = d;
}

std::string Destinazione(int mb, const char* chi) {
  const std::string d = CartellaBench("backup-copia") + chi + std::to_string(mb);
  std::error_code ec;
  std::filesystem::remove_all(d, ec);
  return d;
}

void Salvataggio(benchmark::State& state) {
  const int mb = static_cast<int>(state.range(0));
  const std::string& dati = Dati(mb);
  for (auto _ : state) {
    state.PauseTiming();
    const std::string dest = Destinazione(mb, "salva");
    Cartelle.CartellaServer = Cartelle.CartellaPrimaNota = Cartelle.CartellaDocDigitali = dati;
    CartelleProgramma.CartellaProgramma = dati;
    Cartelle.CartellaSalva1 = dest;
    ParametriSys.SalvataggioOk = ParametriSys.SalvaCartella1Ok = true;
    ParametriSys.SalvaCartella2Ok = ParametriSys.SalvaCartella3Ok = false;
    ParametriSys.ConfermaSalvataggioOk = ParametriSys.OttimizzaSalvataggioOk = ParametriSys.SalvaFotoOk = false;
    ParametriSys.SalvaOgniGiorni = 1;
    UltSalva.SalvaUltimo1 = 0;
    state.ResumeTiming();
    if (EseguiSalvataggio() != EsitoSalvataggio::Eseguito) state.SkipWithError("backup not made");
  }
}
BENCHMARK(Salvataggio)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

// cp -r; forced: then the data forced as the backup forces it (one syncfs of the copy's file
// system, then its folder).
void Copia(benchmark::State& state, bool forzata) {
  const int mb = static_cast<int>(state.range(0));
  const std::string& dati = Dati(mb);
  for (auto _ : state) {
    state.PauseTiming();
    const std::string dest = Destinazione(mb, forzata ? "cpforzato" : "cp");
    std::string comando = "cp -r '" + dati + "' '" + dest + "'";
    if (forzata) comando += " && sync -f '" + dest + "' && sync '" + dest + "'";
    state.ResumeTiming();
    if (std::system(comando.c_str()) != 0) state.SkipWithError("cp failed");
  }
}
void CpR(benchmark::State& state) { Copia(state, false); }
void CpRForzato(benchmark::State& state) { Copia(state, true); }
BENCHMARK(CpR)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CpRForzato)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

QOR_LIMITE("salvataggio periodico di 100 MB, contro cp -r con le stesse scritture forzate", "Salvataggio/100",
           "CpRForzato/100", 1.5);
QOR_LIMITE("salvataggio periodico di 10 MB, contro cp -r con le stesse scritture forzate", "Salvataggio/10",
           "CpRForzato/10", 1.5);
QOR_LIMITE("salvataggio periodico da 10 a 100 MB", "Salvataggio/100", "Salvataggio/10", 11.0);

}  // namespace

QOR_BENCH_MAIN();
