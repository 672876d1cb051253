// "Calcola" of the total balances over 99 accounts with twelve month cards each: the balances of
// every account rebuilt from its cards and summed up to December, against reading all those card
// files into movements (CaricaScheda).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "archive/qoParUltContab.h"
#include "archive/qoglPnot.h"
#include "cashjournal/qpsaltotForm.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "platform/os/QorFile.h"

namespace {

// Writes 1,188 small cards (99 accounts x 12 months) of 40 movements each, then times reading them
// all one by one against the window's own calculation over the same accounts. Both benchmarks rely
// on the files and global settings that Cartella prepares on its first call. The account number
// has two digits in the file names, which is why 99 is the highest count that fits.
constexpr int kConti = 99, kAnno = 2024, kPerMese = 40;

const std::string& Cartella() {
  static const std::string c = [] {
    std::string d = "/tmp/bench-saltot-" + std::to_string(getpid()) + "/";
    std::filesystem::create_directories(d);
    ImpostaCartellaProgramma(d);
    Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = Cartelle.CartellaPrimaNota = Cartelle.CartellaServer = d;
    std::string conti;
    for (int n = 1; n <= kConti; ++n) conti += "C00" + FormattaDueCifre(n) + "\r\nConto " + std::to_string(n) + "\r\n";
    WriteWholeFile(d + "Conti.Dat", conti);
    uint32_t x = 12345;
    for (int n = 1; n <= kConti; ++n)
      for (int mese = 1; mese <= 12; ++mese) {
        std::string testo;
        for (int i = 1; i <= kPerMese; ++i) {
          x = x * 1103515245u + 12345u;
          testo += std::to_string(CompattaData(1 + (x >> 8) % 28, mese, kAnno)) + "\r\n" +
                   std::to_string(1 + (x >> 12) % 10000 / 100.0) + "\r\nMovimento " + std::to_string(i) + "\r\n" +
                   ((x >> 4) % 2 ? "E0001|" : "U0001|") + std::to_string(i) + "\r\n";
        }
        // Month 3 of account 7 becomes M0300007.24. The extension is written out by hand, so it
        // has to change together with kAnno.
        WriteWholeFile(d + "M" + FormattaDueCifre(mese) + "000" + FormattaDueCifre(n) + ".24", testo);
      }
    UltPnot.PnotNumeroConto = "01";
    UltPnot.PnotDescrConto = "Conto 1";
    ImpostaTipoContoAttivo('C');
    return d;
  }();
  return c;
}

void BM_LetturaSchede(benchmark::State& state) {
  Cartella();
  for (auto _ : state) {
    int n = 0;
    for (int conto = 1; conto <= kConti; ++conto) {
      // PercorsoScheda takes no account, so the active one is switched before asking for its
      // paths. After the loop it stays at 99, not at the 01 set by Cartella.
      UltPnot.PnotNumeroConto = FormattaDueCifre(conto);
      for (int mese = 1; mese <= 12; ++mese) n += CaricaScheda(PercorsoScheda(mese, kAnno), true);
    }
    LiberaScheda();
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_LetturaSchede)->Unit(benchmark::kMillisecond);

void BM_SaldiTotali(benchmark::State& state) {
  Cartella();
  TFormpSalTot f;
  f.SpinEdit1.Value = kAnno;
  // The index counts from zero, so 11 is December.
  f.RadioGroup1.ItemIndex = 11;
  // Year and month are set before the rows are filled, and the filling stays outside the timing.
  f.Riempi();
  for (auto _ : state) {
    f.Calcola();
    benchmark::DoNotOptimize(f.Label6.Caption);
  }
  // All 99 accounts must be listed and the total shown, or the run is marked as failed.
  if (f.Righe != kConti || f.Label6.Caption.empty()) state.SkipWithError("conti mancanti");
}
BENCHMARK(BM_SaldiTotali)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  LiberaFinestraAttesa();
  // Both benchmarks read these cards, so they are removed only at the end.
  std::filesystem::remove_all(Cartella());
  return 0;
}
