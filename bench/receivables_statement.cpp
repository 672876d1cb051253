// A client's statement of 20,000 movements: opening it in the statement window and saving it from
// the grid (fill, balances, the check of every row, the list read back) against loading and saving
// the same movements alone (CaricaEC, SalvaEC). The window may take up to three times as long.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "archive/qoParSys.h"
#include "archive/qoglArch.h"
#include "archive/qoglEstC.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "platform/os/QorFile.h"
#include "receivables/qoEstCon.h"
#include "receivables/qoEstConForm.h"

namespace {

constexpr int kMovimenti = 20000;

struct Prova {
  RecArchivio& archivio = *new RecArchivio;  // for the whole run
  ELEM* elem = nullptr;
  std::string cartella;
};

Prova& Dati() {
  static Prova q;
  static const bool pronto = [] {
    q.cartella = "/tmp/bench-estc-" + std::to_string(getpid()) + "/";
    std::filesystem::create_directories(q.cartella);
    Cartelle.CartellaArchivi = Cartelle.CartellaEstC = Cartelle.CartellaDocumenti = q.cartella;
    AggiornaDataOggi();
    ParametriSys.AggiornaAnagDaEstC = 0;
    q.archivio.TipoArc7 = AClienti7;
    q.archivio.NUMARCH = 1;
    q.archivio.NOME_ARCH7 = "CLIENTI";
    std::string t(40, ' ');
    q.elem = AccodaElemento(&q.archivio, nullptr, 1, 0, t);
    WriteWholeFile(PercorsoEC(1, "ARC"), "");
    WriteWholeFile(PercorsoEC(1, "KEY"), "");
    uint32_t x = 12345;
    for (int i = 1; i <= kMovimenti; ++i) {
      x = x * 1103515245u + 12345u;
      RecMovEstC m;
      m.Giorno = static_cast<uint16_t>(1 + (x >> 8) % 28);
      m.Mese = static_cast<uint16_t>(1 + (x >> 16) % 12);
      m.Anno = static_cast<uint16_t>(2015 + (x >> 20) % 10);
      m.Descrizione = "Movimento di prova numero " + std::to_string(i);
      m.Operazione = std::to_string(i);
      ((x >> 4) % 2 ? m.Dare : m.Avere) = 1 + (x >> 12) % 10000 / 100.0;
      m.NumDoc = i;
      m.AnnoDoc = m.Anno;
      m.Progressivo = i;
      StatoEstC.ListaEC.push_back(m);
    }
    CaricaChiaviEC(&q.archivio, false, false);
    SalvaEC(&q.archivio, q.elem);
    LiberaEC();
    return true;
  }();
  (void)pronto;
  return q;
}

// Loading and saving the movements alone.
void BM_CaricaSalvaEC(benchmark::State& state) {
  Prova& p = Dati();
  for (auto _ : state) {
    CaricaChiaviEC(&p.archivio, false, false);
    CaricaEC(&p.archivio, p.elem);
    SalvaEC(&p.archivio, p.elem);
    LiberaEC();
  }
  state.SetItemsProcessed(state.iterations() * kMovimenti);
}
BENCHMARK(BM_CaricaSalvaEC)->Unit(benchmark::kMillisecond);

// The same through the window: loaded, shown in the grid with its balances, checked and saved.
void BM_FinestraEstrattoConto(benchmark::State& state) {
  Prova& p = Dati();
  TFormEstCon f;
  for (auto _ : state) {
    CaricaChiaviEC(&p.archivio, false, false);
    CaricaEC(&p.archivio, p.elem);
    f.Archivio = &p.archivio;
    f.Elemento = p.elem;
    f.Titolo = "Estratto Conto Cliente";
    f.Modificabile = true;
    PreparaFinestraEC(f);
    if (!SalvaGrigliaEC(f)) state.SkipWithError("not saved");
    LiberaEC();
  }
  state.SetItemsProcessed(state.iterations() * kMovimenti);
}
BENCHMARK(BM_FinestraEstrattoConto)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(Dati().cartella);
  return 0;
}
