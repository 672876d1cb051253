// "Importa e Ripristina Archivi" of every archive from a backup of a data folder the program made
// through its own writers (DatiProva.h: the shipped archives with 10,000 or 100,000 clients and
// items, and as many invoices of 10 lines), over a data folder holding the same files, against the
// plain durable copy of the same backup outside the program: `cp -a` of the backup folder, then
// `sync -f` on the copy. The restore reads the backup once, puts the new files in place as one
// posting (whole or absent after a kill or a power cut) and moves the files it replaces aside as
// its way back. Each round makes one restore and one copy, in turns first, so that a machine that
// drifts weighs on both alike. Bound: within 3x the plain durable copy, at both sizes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "CartellaBench.h"
#include "DatiProva.h"
#include "Limiti.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "shell/qoCpxPerForm.h"

namespace {

// The backup folder of n clients, items and invoices, made once per size.
const std::string& Salvataggio(int n) {
  static std::map<int, std::string> fatti;
  auto it = fatti.find(n);
  if (it != fatti.end()) return it->second;
  const std::string d = CartellaBench("ripristino-salva" + std::to_string(n));
  datiprova::Crea(d, n);
  return fatti[n] = d;
}

void Svuota(const std::string& d) {
  std::error_code ec;
  std::filesystem::remove_all(d, ec);
}

double Secondi(std::chrono::steady_clock::time_point da) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - da).count();
}

bool Comando(const std::string& c) { return std::system(c.c_str()) == 0; }

// One restore over a data folder holding the backup's files; its seconds, or a negative number.
double Ripristino(const std::string& salva, int n) {
  const std::string base = CartellaBench("ripristino-dati" + std::to_string(n));
  const std::string dati = base + "Dati/";
  // The data folder and the folders a restore leaves beside it; the program folder stays.
  for (const auto& voce : std::filesystem::directory_iterator(base))
    if (voce.path().filename() != "Programma") Svuota(voce.path().string());
  if (!Comando("cp -a '" + salva + "' '" + dati + "' && sync -f '" + dati + "'")) return -1;
  std::filesystem::create_directories(base + "Programma");
  ImpostaCartellaProgramma(base + "Programma/");
  Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = dati;
  ParametriSys.SalvaFotoOk = false;
  ModalDriver::Reset();
  TFormCpxPer f;
  f.ImpostaCopiaDati(true);
  f.Edit_DirPrec.Text = salva;
  f.CheckBox_Tutti.Checked = true;
  const auto inizio = std::chrono::steady_clock::now();
  f.EseguiCopiaDati();
  const double s = Secondi(inizio);
  return f.Copiati > 0 && FileExists(dati + "CLIENTI.A1R") ? s : -1;
}

// The plain durable copy of the same backup; its seconds, or a negative number.
double Copia(const std::string& salva, int n) {
  const std::string d = CartellaBench("ripristino-cp" + std::to_string(n)) + "Dati";
  Svuota(d);
  const auto inizio = std::chrono::steady_clock::now();
  const bool ok = Comando("cp -a '" + salva + "' '" + d + "' && sync -f '" + d + "'");
  const double s = Secondi(inizio);
  return ok ? s : -1;
}

// Each round a restore and a copy, the restore first in every other round; the two figures are
// kept by name for the bound (the round's own time is both).
void Alternati(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string& salva = Salvataggio(n);
  int giro = 0;
  for (auto _ : state) {
    double r = 0, c = 0;
    if (giro++ % 2 == 0) {
      r = Ripristino(salva, n);
      c = Copia(salva, n);
    } else {
      c = Copia(salva, n);
      r = Ripristino(salva, n);
    }
    if (r < 0 || c < 0) {
      state.SkipWithError(r < 0 ? "restore not made" : "cp failed");
      break;
    }
    limiti::Annota("Ripristino/" + std::to_string(n), r);
    limiti::Annota("CpA/" + std::to_string(n), c);
  }
  std::error_code ec;
  state.counters["MB"] = static_cast<double>(
      [&] {
        uintmax_t b = 0;
        for (const auto& f : std::filesystem::directory_iterator(salva, ec)) b += f.is_regular_file() ? f.file_size() : 0;
        return b >> 20;
      }());
}
BENCHMARK(Alternati)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

QOR_LIMITE("ripristino di 10.000 clienti, articoli e fatture, contro cp -a e sync -f", "Ripristino/10000",
           "CpA/10000", 3.0);
QOR_LIMITE("ripristino di 100.000 clienti, articoli e fatture, contro cp -a e sync -f", "Ripristino/100000",
           "CpA/100000", 3.0);

}  // namespace

QOR_BENCH_MAIN();
