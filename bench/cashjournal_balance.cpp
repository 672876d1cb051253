// Ten years of one cash account (120 month cards, 60,000 movements, 300 codes): the balance sheet
// over them and the search of every movement with its average balance, each against loading the
// same cards into movements (CaricaScheda), which is what both must read.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "archive/qoParUltContab.h"
#include "archive/qoglPnot.h"
#include "cashjournal/qoPnotCombo.h"
#include "cashjournal/qpBilanc.h"
#include "cashjournal/qpBilancForm.h"
#include "cashjournal/qpricerc.h"
#include "cashjournal/qpricercForm.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qoCartProg.h"
#include "common/qolibPath.h"
#include "platform/os/QorFile.h"

namespace {

// Writes one set of month cards to disk, once per process, and times three ways of going through
// it: plain loading, the balance sheet and the search. Each benchmark calls Cartella first,
// because that call creates the files and sets the global folders and the active account. All
// three report the same 60,000 items per pass (10 years x 12 months x 500), so their rates can be
// compared directly.
constexpr int kPrimoAnno = 2015, kAnni = 10, kPerMese = 500, kCodici = 300;

// The letter follows the parity of the number, which is padded to four digits: 7 gives E0007, 42
// gives U0042, 300 gives U0300. The padding holds for numbers up to 999.
std::string Codice(int i) { return (i % 2 ? "E" : "U") + std::string(i < 10 ? "000" : i < 100 ? "00" : "0") + std::to_string(i); }

const std::string& Cartella() {
  // The static initializer runs on the first call only, so the benchmarks share the same files.
  // The process id in the folder name keeps two simultaneous runs apart.
  static const std::string c = [] {
    std::string d = "/tmp/bench-bilancio-" + std::to_string(getpid()) + "/";
    std::filesystem::create_directories(d);
    ImpostaCartellaProgramma(d);
    Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = Cartelle.CartellaPrimaNota = d;
    WriteWholeFile(d + "Conti.Dat", "C0001\r\nCassa\r\n");
    std::string codici;
    for (int i = 1; i <= kCodici; ++i) codici += Codice(i) + "\r\nCodice di prova " + std::to_string(i) + "\r\n";
    WriteWholeFile(d + "CodCassa.cmv", codici);
    UltPnot.PnotNumeroConto = "01";
    UltPnot.PnotDescrConto = "Cassa";
    ImpostaTipoContoAttivo('C');
    PrimaNota.MeseAttivo = 1;
    PrimaNota.AnnoAttivo = kPrimoAnno;
    uint32_t x = 12345;
    for (int anno = kPrimoAnno; anno < kPrimoAnno + kAnni; ++anno)
      for (int mese = 1; mese <= 12; ++mese) {
        std::string testo;
        for (int i = 1; i <= kPerMese; ++i) {
          // The unsigned product wraps at 32 bits and the seed is fixed, so every run writes the
          // same cards.
          x = x * 1103515245u + 12345u;
          // A movement takes four lines, the last one joining code and number with a bar. Days
          // stay within 1..28 so that they exist in February too. Amounts run from 1.00 to 100.99:
          // a remainder of 2550 gives 25.5 + 1 = 26.5.
          testo += std::to_string(CompattaData(1 + (x >> 8) % 28, mese, anno)) + "\r\n" +
                   std::to_string(1 + (x >> 12) % 10000 / 100.0) + "\r\nMovimento di prova numero " +
                   std::to_string(i) + "\r\n" + Codice(1 + (x >> 16) % kCodici) + "|" + std::to_string(i) + "\r\n";
        }
        WriteWholeFile(PercorsoScheda(mese, anno), testo);
      }
    return d;
  }();
  return c;
}

void BM_CaricaSchede(benchmark::State& state) {
  Cartella();
  for (auto _ : state) {
    int n = 0;
    for (int anno = kPrimoAnno; anno < kPrimoAnno + kAnni; ++anno)
      for (int mese = 1; mese <= 12; ++mese) n += CaricaScheda(PercorsoScheda(mese, anno), true);
    LiberaScheda();
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(state.iterations() * kAnni * 12 * kPerMese);
}
BENCHMARK(BM_CaricaSchede)->Unit(benchmark::kMillisecond);

void BM_Bilancio(benchmark::State& state) {
  Cartella();
  TFormpBilanc f;
  CaricaComboConti(f.ComboBox1, false);
  f.ComboBox1.Text = "Cassa";
  f.RadioButton_dal.Checked = true;
  f.DateTimePicker_dal.Date = EncodeDate(kPrimoAnno, 1, 1);
  // The last year is 2015 + 10 - 1 = 2024, so the period covers every card written.
  f.DateTimePicker_al.Date = EncodeDate(kPrimoAnno + kAnni - 1, 12, 31);
  f.CheckBox8.Checked = true;
  for (auto _ : state) {
    CalcolaBilancio(f, false);
    benchmark::DoNotOptimize(StatoBilancio.RigheScritte);
  }
  // Fewer than 300 rows means that some code is missing, and the timing would then describe an
  // incomplete balance.
  if (StatoBilancio.RigheScritte < kCodici) state.SkipWithError("righe mancanti");
  state.SetItemsProcessed(state.iterations() * kAnni * 12 * kPerMese);
}
BENCHMARK(BM_Bilancio)->Unit(benchmark::kMillisecond);

void BM_RicercaSaldoMedio(benchmark::State& state) {
  Cartella();
  TFormpRicerc f;
  CaricaComboConti(f.ComboBox1, false);
  f.ComboBox1.Text = "Cassa";
  f.RadioButton_dal.Checked = true;
  f.DateTimePicker_dal.Date = EncodeDate(kPrimoAnno, 1, 1);
  f.DateTimePicker_al.Date = EncodeDate(kPrimoAnno + kAnni - 1, 12, 31);
  for (auto _ : state) {
    CercaMovimenti(f);
    benchmark::DoNotOptimize(StatoRicercaPn.Trovate);
  }
  // The search must find all 60,000 movements and fill the label, otherwise the result is reported
  // as an error.
  if (StatoRicercaPn.Trovate != kAnni * 12 * kPerMese || f.Label2.Caption.empty())
    state.SkipWithError("ricerca incompleta");
  state.SetItemsProcessed(state.iterations() * kAnni * 12 * kPerMese);
}
BENCHMARK(BM_RicercaSaldoMedio)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  LiberaFinestraAttesa();
  // The folder goes only after all the benchmarks have run, since they share its cards.
  std::filesystem::remove_all(Cartella());
  return 0;
}
