// The falling-due list over 20 registers of 5,000 due dates each (every register read, filtered
// and shown in the card, "Avanti" to the next) against loading those registers alone.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "CartellaBench.h"
#include "archive/qoglScad.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "platform/os/Clock.h"
#include "platform/ui/Forms.h"
#include "receivables/qoScScad.h"
#include "receivables/qoScadenForm.h"

namespace {

constexpr int kRegistri = 20;
constexpr int kScadenze = 5000;

void Prepara() {
  static bool fatto = false;
  if (fatto) return;
  fatto = true;
  const std::string d = CartellaBench("scadenze");
  std::filesystem::create_directories(d);
  Cartelle.CartellaScadenze = d;
  SetClock(EncodeDate(2024, 6, 14));
  AggiornaDataOggi();
  LiberaCodiciScadenzari();
  for (int r = 1; r <= kRegistri; ++r) {
    auto* c = new CodS;
    c->Codice = r, c->Descr = "Registro " + std::to_string(r), c->AvvisoOk = true, c->ggPrima = 10, c->ggDopo = 10;
    c->Pprec = ListeScadenze.UltimoScadenzario;
    (c->Pprec ? c->Pprec->Psucc : ListeScadenze.PrimoScadenzario) = c;
    ListeScadenze.UltimoScadenzario = c;
    ScadenzarioAttivo.CodiceScadenzario = FormattaQuattroCifre(r);
    LiberaScadenze();
    // Spread over two years: about one in seventy falls in the window of notice.
    for (int i = 0; i < kScadenze; ++i) {
      auto* s = new RecGSCA;
      int g = 1, m = 1, a = 2024;
      SpostaGiorni(g, m, a, i * 731 / kScadenze);
      s->SG = g, s->SM = m, s->SA = a;
      s->Annotz = "1/3 F 24A" + std::to_string(i) + " del 01/01/2024 Cliente numero " + std::to_string(i % 300);
      s->IMPORTO = 100 + i;
      s->TIPOSC = "E." + std::to_string(i);
      s->Pagato = i % 2 ? 'P' : ' ';
      AccodaScadenza(s);
    }
    SalvaScadenze();
  }
  SalvaCodiciScadenzari();
}

void BM_CaricaRegistri(benchmark::State& state) {
  Prepara();
  for (auto _ : state) {
    for (int r = 1; r <= kRegistri; ++r) {
      ScadenzarioAttivo.CodiceScadenzario = FormattaQuattroCifre(r);
      CaricaScadenze();
    }
    benchmark::DoNotOptimize(ListeScadenze.PrimaScadenza);
  }
}
BENCHMARK(BM_CaricaRegistri)->Unit(benchmark::kMillisecond);

void BM_ListaInScadenza(benchmark::State& state) {
  Prepara();
  int schede = 0;
  for (auto _ : state) {
    ModalDriver::Script("TFormScaden", [&](TForm& f) {
      ++schede;
      static_cast<TFormScaden&>(f).BitBtn2.Click();
    }, -1);
    ApriScadenzario(true, false, 5);
    ModalDriver::Reset();
  }
  state.counters["schede"] = benchmark::Counter(schede, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ListaInScadenza)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
