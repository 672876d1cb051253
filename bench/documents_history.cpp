// The history of one document from a statistics file of 200,000 saved lines, against a raw
// sequential read of the same file.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "CartellaBench.h"
#include "archive/qoDocFile.h"
#include "archive/qoRecBuf.h"
#include "documents/qoDttSto.h"
#include "documents/qoDttStoForm.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Grids.h"

namespace {

// Builds a file of fixed-length detail records once, then times two ways of going through it: a
// plain loop of read() calls, and CaricaStoricoDettaglio filling a string grid. File() hands both
// benchmarks the same path and is called ahead of their timed loops, so the cost of building falls
// in neither. Both report kRecord items per pass, which makes their rates comparable.
constexpr int kRecord = 200000;
constexpr int kDocumenti = 2000;  // 100 saved lines each, spread over the whole file

std::string File() {
  // The static is initialised on the first call only; later calls return the path without writing
  // the file again.
  static const std::string p = [] {
    const std::string d = CartellaBench("storico");
    std::filesystem::create_directories(d);
    const std::string f = d + "FT24A1.DSV";
    TQorFile out;
    out.Create(f, DIM_DETTAGLIO_DOC);
    TRecBuf b(DIM_DETTAGLIO_DOC);
    std::string blocco;
    for (int i = 0; i < kRecord; ++i) {
      RecDettaglioDoc d;
      d.Riga.Codice = "ART" + std::to_string(i % 5000);
      d.Riga.Descrizione = "Articolo di prova numero " + std::to_string(i % 5000);
      d.Riga.UnitaMisura = "PZ";
      d.Riga.Quantita = 1 + i % 7;
      d.Riga.Prezzo = 12.5;
      d.Riga.Costo = 7.25;
      d.Riga.CodiceIva = 22;
      d.Riga.Sconto1 = i % 3 == 0 ? 10 : 0;
      d.Succ = 500 * 2024 + 35 * 3 + 5;
      // Values run from 1 to 2000 and start over: 777 falls at i = 776, 2776 and so on up to
      // 198776, 100 times in all.
      d.Progressivo = 1 + i % kDocumenti;
      d.CodiceArticolo = 1 + i / 10 * 10;
      ScriviDettaglioRecord(d, b);
      blocco += b.Bytes();
      // Records gather to about 1 MiB before each write; the length is divided because Write takes
      // a count of records, not bytes.
      if (blocco.size() >= (1u << 20)) {
        out.Write(blocco.data(), static_cast<int64_t>(blocco.size() / DIM_DETTAGLIO_DOC));
        blocco.clear();
      }
    }
    // Writes the records left over after the last full block.
    out.Write(blocco.data(), static_cast<int64_t>(blocco.size() / DIM_DETTAGLIO_DOC));
    out.Close();
    return f;
  }();
  return p;
}

void BM_LetturaGrezzaStorico(benchmark::State& state) {
  const std::string p = File();
  std::string buf(1 << 20, '\0');
  for (auto _ : state) {
    int fd = open(p.c_str(), O_RDONLY);
    int64_t totale = 0;
    for (ssize_t n; (n = read(fd, buf.data(), buf.size())) > 0;) totale += n;
    close(fd);
    benchmark::DoNotOptimize(totale);
  }
  state.SetItemsProcessed(state.iterations() * kRecord);
}
BENCHMARK(BM_LetturaGrezzaStorico)->Unit(benchmark::kMillisecond);

void BM_CaricaStoricoDettaglio(benchmark::State& state) {
  const std::string p = File();
  for (auto _ : state) {
    TStringGrid g;
    g.ColCount = kColonneStorico;
    g.RowCount = 31;
    benchmark::DoNotOptimize(CaricaStoricoDettaglio(g, p, 777, true));
  }
  state.SetItemsProcessed(state.iterations() * kRecord);
}
BENCHMARK(BM_CaricaStoricoDettaglio)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
