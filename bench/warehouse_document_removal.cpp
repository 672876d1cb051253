// Removing one invoice's movements from a year's journal of 300,000 movements (the file read,
// sorted and written again aside), against a raw read and write of the same file; and the
// window's rewrite of a year of 1,000,000 movements with a condition and a code replacement,
// against a raw read and write of that file.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "archive/qoglPnoM.h"
#include "common/qoGlobal.h"
#include "common/qolibPath.h"
#include "warehouse/qoCanPnM.h"

namespace {

constexpr int kMovimenti = 300000;
constexpr int kAnno = 2024;

const std::string& Originale() {
  static const std::string file = [] {
    std::string d = "/tmp/bench-canpnm-" + std::to_string(getpid()) + "/";
    std::filesystem::create_directories(d);
    ImpostaCartellaProgramma(d);
    Cartelle.CartellaServer = Cartelle.CartellaPnotaMag = d;
    std::string f;
    f.reserve(static_cast<size_t>(kMovimenti + 1) * DIM_MOV_MAG);
    TRecBuf r;
    RecMovMag m;
    ScriviMovimentoRecord(m, r);
    f += r.Bytes();
    for (int i = 1; i <= kMovimenti; ++i) {
      // About 1,000 movements a day, numbered documents of about five lines.
      m.NumRec = i;
      m.TipoMov = 4;
      const int giorno = i / 1000;
      m.Giorno = static_cast<uint16_t>(1 + giorno % 28), m.Mese = static_cast<uint16_t>(1 + giorno / 28 % 12);
      m.Anno = kAnno;
      m.Qta = 1 + i % 7;
      m.CodArt = "ART" + std::to_string(i % 5000);
      m.DescrArt = "Articolo di prova " + m.CodArt;
      m.NumDoc = std::to_string(1 + i / 5);
      m.Nominativo = "Cliente " + std::to_string(i / 5 % 700);
      ScriviMovimentoRecord(m, r);
      f += r.Bytes();
    }
    return f;
  }();
  return file;
}

void Ripristina() { WriteWholeFile(PercorsoPnotaMag(kAnno, false), Originale()); }

void BM_LetturaScritturaGrezza(benchmark::State& state) {
  Originale();
  Ripristina();
  const std::string p = PercorsoPnotaMag(kAnno, false);
  const std::string q = p + ".tmp";
  std::string buf(Originale().size(), '\0');
  for (auto _ : state) {
    int fd = open(p.c_str(), O_RDONLY);
    size_t letti = 0;
    for (ssize_t n; (n = read(fd, buf.data() + letti, buf.size() - letti)) > 0;) letti += static_cast<size_t>(n);
    close(fd);
    int out = open(q.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (size_t scritti = 0; scritti < letti;) {
      const ssize_t n = write(out, buf.data() + scritti, letti - scritti);
      if (n <= 0) break;
      scritti += static_cast<size_t>(n);
    }
    close(out);
    benchmark::DoNotOptimize(letti);
  }
  unlink(q.c_str());
}
BENCHMARK(BM_LetturaScritturaGrezza)->Unit(benchmark::kMillisecond);

// The same copy made durable as the rewrite makes it: flushed to disk, then renamed into place.
void BM_LetturaScritturaSicura(benchmark::State& state) {
  Originale();
  Ripristina();
  const std::string p = PercorsoPnotaMag(kAnno, false);
  const std::string q = p + ".tmp";
  std::string buf(Originale().size(), '\0');
  for (auto _ : state) {
    int fd = open(p.c_str(), O_RDONLY);
    size_t letti = 0;
    for (ssize_t n; (n = read(fd, buf.data() + letti, buf.size() - letti)) > 0;) letti += static_cast<size_t>(n);
    close(fd);
    int out = open(q.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (size_t scritti = 0; scritti < letti;) {
      const ssize_t n = write(out, buf.data() + scritti, letti - scritti);
      if (n <= 0) break;
      scritti += static_cast<size_t>(n);
    }
    fdatasync(out);
    close(out);
    rename(q.c_str(), p.c_str());
    benchmark::DoNotOptimize(letti);
  }
}
BENCHMARK(BM_LetturaScritturaSicura)->Unit(benchmark::kMillisecond);

void BM_CancellaMovimentiFattura(benchmark::State& state) {
  Originale();
  const std::string nome = "Cliente " + std::to_string(30001 / 5 % 700);
  for (auto _ : state) {
    state.PauseTiming();
    Ripristina();
    // The restored copy goes to disk before the clock runs again, so its writeback is not
    // counted against the removal.
    sync();
    state.ResumeTiming();
    if (!CancellaRegistrazioniMag(kAnno, 4, std::to_string(1 + 30001 / 5), nome, false)) state.SkipWithError("not found");
  }
}
BENCHMARK(BM_CancellaMovimentiFattura)->Unit(benchmark::kMillisecond);

// A year of 1,000,000 movements for the window's rewrite (another year's file).
constexpr int kMovimentiAnno = 1000000;
constexpr int kAnnoGrande = 2023;

const std::string& OriginaleGrande() {
  static const std::string file = [] {
    Originale();  // folders
    std::string f;
    f.reserve(static_cast<size_t>(kMovimentiAnno + 1) * DIM_MOV_MAG);
    TRecBuf r;
    RecMovMag m;
    ScriviMovimentoRecord(m, r);
    f += r.Bytes();
    for (int i = 1; i <= kMovimentiAnno; ++i) {
      m.NumRec = i;
      m.TipoMov = static_cast<uint16_t>(i % 8);
      const int giorno = i / 3000;
      m.Giorno = static_cast<uint16_t>(1 + giorno % 28), m.Mese = static_cast<uint16_t>(1 + giorno / 28 % 12);
      m.Anno = kAnnoGrande;
      m.Qta = 1 + i % 7;
      m.CodArt = "ART" + std::to_string(i % 5000);
      m.DescrArt = "Articolo di prova " + m.CodArt;
      m.NumDoc = std::to_string(1 + i / 5);
      m.Nominativo = "Cliente " + std::to_string(i / 5 % 700);
      ScriviMovimentoRecord(m, r);
      f += r.Bytes();
    }
    return f;
  }();
  return file;
}

void BM_LetturaScritturaGrezzaAnno(benchmark::State& state) {
  const std::string& o = OriginaleGrande();
  const std::string p = PercorsoPnotaMag(kAnnoGrande, false);
  WriteWholeFile(p, o);
  const std::string q = p + ".tmp";
  std::string buf(o.size(), '\0');
  for (auto _ : state) {
    int fd = open(p.c_str(), O_RDONLY);
    size_t letti = 0;
    for (ssize_t n; (n = read(fd, buf.data() + letti, buf.size() - letti)) > 0;) letti += static_cast<size_t>(n);
    close(fd);
    int out = open(q.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (size_t scritti = 0; scritti < letti;) {
      const ssize_t n = write(out, buf.data() + scritti, letti - scritti);
      if (n <= 0) break;
      scritti += static_cast<size_t>(n);
    }
    fdatasync(out);
    close(out);
    rename(q.c_str(), p.c_str());
    benchmark::DoNotOptimize(letti);
  }
}
BENCHMARK(BM_LetturaScritturaGrezzaAnno)->Unit(benchmark::kMillisecond);

// Kind 7 deleted, one item's code replaced (its description looked up once).
void BM_RiscritturaAnnoCondizioneCodice(benchmark::State& state) {
  const std::string& o = OriginaleGrande();
  OpzioniRiscritturaMag op;
  op.Elimina = true;
  op.ConTipo = true;
  op.Tipo = 7;
  op.SostituisciCodice = true;
  op.CodiceDa = "ART42";
  op.CodiceA = "NUOVO42";
  for (auto _ : state) {
    state.PauseTiming();
    WriteWholeFile(PercorsoPnotaMag(kAnnoGrande, false), o);
    sync();
    state.ResumeTiming();
    if (!RiscriviFilePnotaMag(kAnnoGrande, false, op).Riscritto) state.SkipWithError("not rewritten");
  }
}
BENCHMARK(BM_RiscritturaAnnoCondizioneCodice)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
