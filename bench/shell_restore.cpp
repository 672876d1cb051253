// "Importa e Ripristina Archivi" of every archive from a backup folder holding 100,000 clients,
// 100,000 items and 100,000 invoices (their record, structure and document files, about 210 MB),
// over a data folder holding older copies of the same files, against the plain durable copy of the
// same files outside the program: `cp -a` of the backup folder, then `sync -f` on the copy. The
// restore reads the backup once, keeps a copy of the files it replaces and puts the new ones in
// place as one posting (whole or absent after a kill or a power cut). Bound: within 3x the plain
// durable copy.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "CartellaBench.h"
#include "Limiti.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "platform/os/QorFile.h"
#include "shell/qoCpxPerForm.h"

namespace {

constexpr int kElementi = 100000;

// A file of n records of dim bytes, different in each record, as an archive holds them.
void ScriviRecord(const std::string& file, int n, size_t dim, char seme) {
  std::string testo(static_cast<size_t>(n) * dim, ' ');
  for (size_t k = 0; k < testo.size(); ++k) testo[k] = static_cast<char>('A' + (k * 31 + static_cast<size_t>(seme)) % 26);
  if (!WriteWholeFile(file, testo)) std::abort();
}

// The files of a data folder with 100,000 clients, items and invoices (seme tells two copies apart).
void Archivi(const std::string& d, char seme) {
  ScriviRecord(d + "CLIENTI.A1R", kElementi, 646, seme);
  ScriviRecord(d + "ARTICOLI.A1R", kElementi, 646, seme);
  ScriviRecord(d + "CLIENTI.A1K", 1, 4096, seme);
  ScriviRecord(d + "ARTICOLI.A1K", 1, 4096, seme);
  ScriviRecord(d + "CLIENTI.NCD", kElementi, 40, seme);
  ScriviRecord(d + "ARTICOLI.NCD", kElementi, 40, seme);
  ScriviRecord(d + "FT26A1.TST", kElementi, 256, seme);
  ScriviRecord(d + "FT26A1.KEY", kElementi, 24, seme);
  ScriviRecord(d + "FT26A1.DTT", 3 * kElementi, 160, seme);
  ScriviRecord(d + "FT26A1.NID", 1, 16, seme);
}

const std::string& Salvataggio() {
  static const std::string s = [] {
    const std::string d = CartellaBench("ripristino-salva");
    Archivi(d, 'n');
    return d;
  }();
  return s;
}

// The data folder as it stands before each restore: older copies of the same files.
const std::string& Attuali() {
  static const std::string s = [] {
    const std::string d = CartellaBench("ripristino-attuali");
    Archivi(d, 'v');
    return d;
  }();
  return s;
}

void Svuota(const std::string& d) {
  std::error_code ec;
  std::filesystem::remove_all(d, ec);
}

void Ripristino(benchmark::State& state) {
  const std::string& salva = Salvataggio();
  const std::string base = CartellaBench("ripristino-dati");
  const std::string dati = base + "Dati/";
  for (auto _ : state) {
    state.PauseTiming();
    // The data folder and the copies a restore keeps beside it; the program folder stays.
    for (const auto& voce : std::filesystem::directory_iterator(base)) Svuota(voce.path().string());
    if (std::system(("cp -a '" + Attuali() + "' '" + dati + "' && sync -f '" + dati + "'").c_str()) != 0)
      state.SkipWithError("data not made");
    ImpostaCartellaProgramma(base);
    Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = dati;
    ParametriSys.SalvaFotoOk = false;
    ModalDriver::Reset();
    TFormCpxPer f;
    f.ImpostaCopiaDati(true);
    f.Edit_DirPrec.Text = salva;
    f.CheckBox_Tutti.Checked = true;
    state.ResumeTiming();
    f.EseguiCopiaDati();
    if (f.Copiati != 10) state.SkipWithError("restore not made");
  }
}
BENCHMARK(Ripristino)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The plain durable copy of the same files.
void CpA(benchmark::State& state) {
  const std::string& salva = Salvataggio();
  const std::string base = CartellaBench("ripristino-cp");
  for (auto _ : state) {
    state.PauseTiming();
    Svuota(base + "Dati");
    state.ResumeTiming();
    if (std::system(("cp -a '" + salva + "' '" + base + "Dati' && sync -f '" + base + "Dati'").c_str()) != 0)
      state.SkipWithError("cp failed");
  }
}
BENCHMARK(CpA)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

QOR_LIMITE("ripristino di 100.000 clienti, articoli e fatture, contro cp -a e sync -f", "Ripristino", "CpA", 3.0);

}  // namespace

QOR_BENCH_MAIN();
