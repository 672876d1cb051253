// The quick change over ten years of one account (120 month cards of 500 movements): a code
// changed on every card, each under its lock, with the month's totals written, against loading
// and saving the same cards (CaricaScheda + SalvaScheda) with nothing else. The change is to stay
// within twice the plain load and save.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "CartellaBench.h"
#include "archive/qoParUltContab.h"
#include "archive/qoglPnot.h"
#include "cashjournal/qpmoddaa.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "common/qolibPath.h"
#include "platform/os/QorFile.h"

namespace {

constexpr int kAnni = 10, kMovimenti = 500;
constexpr int kPrimoAnno = 2015;

void Prepara() {
  static const bool fatto = [] {
    std::string d = CartellaBench("modrapida");
    std::filesystem::create_directories(d);
    ImpostaCartellaProgramma(d);
    Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = Cartelle.CartellaPrimaNota = d;
    UltPnot.PnotNumeroConto = "01";
    UltPnot.PnotDescrConto = "Cassa";
    ImpostaTipoContoAttivo('C');
    uint32_t x = 12345;
    for (int anno = kPrimoAnno; anno < kPrimoAnno + kAnni; ++anno)
      for (int mese = 1; mese <= 12; ++mese) {
        std::string testo;
        for (int i = 1; i <= kMovimenti; ++i) {
          x = x * 1103515245u + 12345u;
          testo += std::to_string(CompattaData(1 + (x >> 8) % 28, mese, anno)) + "\r\n" +
                   std::to_string(1 + (x >> 12) % 10000 / 100.0) + "\r\n" + "Movimento di prova numero " +
                   std::to_string(i) + "\r\n" + ((x >> 4) % 2 ? "E0001|" : "U0001|") + std::to_string(1000 + i) +
                   "\r\n";
        }
        WriteWholeFile(PercorsoScheda(mese, anno), testo);
      }
    return true;
  }();
  benchmark::DoNotOptimize(fatto);
}

void BM_CaricaSalvaSchede(benchmark::State& state) {
  Prepara();
  for (auto _ : state)
    for (int anno = kPrimoAnno; anno < kPrimoAnno + kAnni; ++anno)
      for (int mese = 1; mese <= 12; ++mese) {
        const std::string p = PercorsoScheda(mese, anno);
        CaricaScheda(p, true);
        SalvaScheda(p);
      }
  LiberaScheda();
}
BENCHMARK(BM_CaricaSalvaSchede)->Unit(benchmark::kMillisecond);

void BM_ModificaRapidaDieciAnni(benchmark::State& state) {
  Prepara();
  bool avanti = true;
  for (auto _ : state) {
    // Back and forth, so every run changes half the movements of every card.
    const EsitoModificaRapida e =
        ModificaRegistrazioniPeriodo(1, 1, kPrimoAnno, 31, 12, kPrimoAnno + kAnni - 1, AzioneModificaRapida::Codice,
                                     avanti ? "E0001" : "E0002", avanti ? "E0002" : "E0001", {});
    avanti = !avanti;
    benchmark::DoNotOptimize(e.Modificate);
  }
}
BENCHMARK(BM_ModificaRapidaDieciAnni)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
