// The table print of a results grid: a 10,000-row, 8-column table to PDF against 5,000 rows (the
// time per row should stay flat: the layout is linear in the rows), and the page preview of a
// 100-page table at the largest zoom scrolled from the first page to the last, with the peak
// memory of the page pictures kept as a counter (pages are drawn when they come into view and only
// a few are kept).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/gfx/Graphics.h"
#include "platform/ui/Forms.h"
#include "printing/qoAStGrf.h"
#include "printing/qoAntpSt.h"
#include "printing/qoAntpStForm.h"

namespace {

TabellaStGrf Tabella(int righe) {
  TabellaStGrf t;
  t.Titolo = "Movimenti di magazzino";
  t.Righe = righe;
  t.Celle.assign(8, std::vector<std::string>(righe + 1));
  t.Testo = {true, true, false, false, false, false, false, true};
  const char* titoli[] = {"Codice", "Descrizione", "Quantità", "Prezzo", "Sconto", "Importo", "Iva", "Note"};
  for (int c = 0; c < 8; ++c) t.Celle[c][0] = titoli[c];
  for (int r = 1; r <= righe; ++r) {
    t.Celle[0][r] = "A" + std::to_string(100000 + r);
    t.Celle[1][r] = "Articolo di prova numero " + std::to_string(r);
    t.Celle[2][r] = std::to_string(r % 17 + 1);
    t.Celle[3][r] = std::to_string(r % 300) + ",50";
    t.Celle[4][r] = r % 5 ? "" : "10,00";
    t.Celle[5][r] = std::to_string(r * 3 % 9000) + ",25";
    t.Celle[6][r] = "22";
    t.Celle[7][r] = r % 11 ? "" : "consegna parziale";
  }
  return t;
}

void BM_TabellaPdf(benchmark::State& state) {
  const int righe = static_cast<int>(state.range(0));
  const TabellaStGrf t = Tabella(righe);
  const std::string file = "/tmp/bench-tabella-" + std::to_string(getpid()) + ".pdf";
  int pagine = 0;
  for (auto _ : state) {
    if (!StampaPassoGriglia(t, DSG_PDF, 1, pagine, file)) state.SkipWithError("PDF non scritto");
  }
  std::remove(file.c_str());
  state.counters["pagine"] = pagine;
  state.counters["righe/s"] = benchmark::Counter(righe, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TabellaPdf)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

// 100 pages at zoom 10, every page brought into view once.
void BM_AnteprimaTabella(benchmark::State& state) {
  ParametriStGrf.Zoom = 10;
  const TabellaStGrf t = Tabella(4900);
  int pagine = 0;
  StampaPassoGriglia(t, DSG_MISURA_IMMAGINE, 1, pagine);
  const TSize d = DimensionePaginaImmagine();
  const int w = static_cast<int>(d.cx * 1.02), h = static_cast<int>(d.cy * 1.02);
  ModalDriver::Script("TFormAntpSt", [h, pagine](TForm& f) {
    auto& a = dynamic_cast<TFormAntpSt&>(f);
    for (int p = 0; p < pagine; ++p) a.ScrollBox1.ScrollTo(0, p * h);
  }, -1);
  for (auto _ : state) {
    MemoriaAnteprima = RecMemoriaAnteprima{};
    MostraAnteprimaPagine(pagine, w, h, [&t, pagine](int n, TBitmap& b) {
      int contate = 0;
      StampaPassoGriglia(t, DSG_IMMAGINE, pagine, contate, "", &b, n);
    });
  }
  state.counters["pagine"] = pagine;
  state.counters["picco_MB"] = static_cast<double>(MemoriaAnteprima.Picco) / (1024.0 * 1024.0);
  state.counters["tutte_MB"] = static_cast<double>(int64_t{w} * h * 4 * pagine) / (1024.0 * 1024.0);
  state.counters["disegnate"] = MemoriaAnteprima.Disegnate;
}
BENCHMARK(BM_AnteprimaTabella)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
