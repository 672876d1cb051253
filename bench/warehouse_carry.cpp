// The carry of the balances into 2025 ("Quantità Attuale" of 2,000 items) while the documents
// folder keeps 20,000 DdTs a year, every one posted to stock and invoiced in its year (marked as a
// transfer marks it): with the year closed and one earlier year, and with five earlier years. The
// carry reads each file once and only what the years need, so the one with five earlier years
// should stay within 2x of the one with one. Its yardstick is the raw work on the files it needs:
// the items' record file, the DdTs' keys of every year looked at and the new year's two files
// read whole (open, read, close), and those two files' bytes written raw in as many pieces as the
// carry forces writes, each piece forced (the carry writes through the posting protocol, whose
// forced writes make most of its time): within 3x. Beside it the raw read alone, for the record.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "ArticoliProva.h"
#include "CartellaBench.h"
#include "Limiti.h"
#include "archive/qoArcCar.h"
#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoDocFile.h"
#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"
#include "archive/qoglPnoM.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "documents/qoContAcq.h"
#include "platform/os/FileCalls.h"
#include "platform/os/QorFile.h"
#include "warehouse/qoPnMInv.h"

namespace {

constexpr int kArticoli = 2000, kDdt = 20000, kAnnoChiuso = 2024;

std::string Codice(int i) {
  char b[16];
  std::snprintf(b, sizeof b, "A%05d", i);
  return b;
}

// The DdTs' keys of a year, each posted to stock and marked invoiced.
void ScriviDdt(int anno) {
  DocAttivo.TipoDocAttivo = 2;
  ImpostaBollettario(0);
  DocAttivo.AnnoLavoro = anno;
  std::string chiavi;
  TRecBuf b(DIM_CHIAVE_DOC);
  ScriviChiaveRecord(ChiaveAzzerata(), b);
  chiavi += b.Bytes();
  for (int k = 1; k <= kDdt; ++k) {
    RecChiaveDoc ch = ChiaveAzzerata();
    ch.RecordTestata = k - 1;
    ch.CodiceDestinatario = 1 + k % 500;
    ch.Progressivo = k;
    ch.DataChiave = ChiaveData(1 + k % 28, 1 + k % 12, anno);
    ch.Aggiornamenti = static_cast<uint8_t>(ValoreBit(true, BIT_MAGAZZINO));
    ch.Incassato = 1;
    ch.Stato = 'N';
    ScriviChiaveRecord(ch, b);
    chiavi += b.Bytes();
  }
  if (!WriteWholeFile(CreaNomeFileDoc("KEY", false), chiavi)) std::abort();
}

// A year's current-quantity file (or journal): one load of every item.
void ScriviMovimenti(int anno, bool quantita) {
  std::string file;
  TRecBuf b;
  RecMovMag m;
  ScriviMovimentoRecord(m, b);
  file += b.Bytes();
  for (int i = 1; i <= kArticoli; ++i) {
    m.NumRec = i;
    m.TipoMov = MovCaricoImmediato;
    m.Giorno = 10, m.Mese = 1, m.Anno = static_cast<uint16_t>(anno);
    m.Qta = 10;
    m.Costo = 2.5;
    m.CodArt = Codice(i);
    ScriviMovimentoRecord(m, b);
    file += b.Bytes();
  }
  if (!WriteWholeFile(PercorsoPnotaMag(anno, quantita), file)) std::abort();
}

struct Dati {
  std::string cartella;
  std::vector<std::string> letti;  // the files the carry needs
  std::vector<std::string> nuovi;  // the new year's two files as the carry leaves them
  RecArchivio* articoli = nullptr;
  uint64_t forzature = 0;          // the forced writes of one carry
};

// The folder of the closed year and `prima` earlier years.
Dati& Prepara(int prima) {
  static std::map<int, Dati> dati;
  Dati& d = dati[prima];
  const bool nuovo = d.cartella.empty();
  if (nuovo) {
    d.cartella = CartellaBench("riporto") + "anni" + std::to_string(prima) + "/";
    std::filesystem::create_directories(d.cartella);
  }
  ImpostaCartellaProgramma(d.cartella);
  Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = Cartelle.CartellaPnotaMag =
      d.cartella;
  DataOggi.GiornoOggi = 2, DataOggi.MeseOggi = 1, DataOggi.AnnoOggi = kAnnoChiuso + 1;
  if (!nuovo) {
    ArchArticoli = d.articoli;
    return d;
  }
  d.articoli = ArchArticoli = new RecArchivio;
  articoliprova::Crea(*ArchArticoli, {{1, 10}, {3, 30}, {22, 10}, {28, 10}}, kArticoli, [](int i) {
    return std::vector<std::string>{Codice(i), "Articolo " + std::to_string(i), "10", "2,5"};
  });
  ImpostaValidoGrdSel(ArchArticoli->PE, true);
  ArchArticoli->PElemtr = ArchArticoli->PE;
  d.letti.push_back(d.cartella + "ARTICOLI.A1R");
  for (int anno = kAnnoChiuso - prima; anno <= kAnnoChiuso; ++anno) {
    ScriviDdt(anno);
    d.letti.push_back(CreaNomeFileDoc("KEY", false));
    ScriviMovimenti(anno, true);
  }
  ScriviMovimenti(kAnnoChiuso, false);
  d.letti.push_back(PercorsoPnotaMag(kAnnoChiuso + 1, false));
  d.letti.push_back(PercorsoPnotaMag(kAnnoChiuso + 1, true));
  sync();
  return d;
}

OpzioniInventario Opzioni();

// One carry made (so that the new year's files are as every round leaves them), its forced writes
// counted.
void Misura(Dati& d) {
  if (!d.nuovi.empty()) return;
  const uint64_t prima = filecalls::Forzature();
  if (!RiportaSaldiMagazzino(Opzioni())) std::abort();
  d.forzature = filecalls::Forzature() - prima;
  for (bool quantita : {false, true}) {
    std::ifstream f(PercorsoPnotaMag(kAnnoChiuso + 1, quantita), std::ios::binary);
    d.nuovi.emplace_back(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    if (d.nuovi.back().empty()) std::abort();
  }
}

// The files the carry needs, each read whole.
size_t LeggiGrezzo(const Dati& d, std::string& buffer) {
  size_t byte = 0;
  for (const std::string& p : d.letti) {
    const int fd = open(p.c_str(), O_RDONLY);
    if (fd < 0) continue;
    buffer.resize(static_cast<size_t>(lseek(fd, 0, SEEK_END)));
    size_t fatto = 0;
    while (fatto < buffer.size()) {
      const ssize_t n = pread(fd, buffer.data() + fatto, buffer.size() - fatto, static_cast<off_t>(fatto));
      if (n <= 0) break;
      fatto += static_cast<size_t>(n);
    }
    close(fd);
    byte += fatto;
  }
  return byte;
}

OpzioniInventario Opzioni() {
  OpzioniInventario o;
  o.Anno = kAnnoChiuso + 1;
  o.Quantita = 1;  // "Quantità Attuale"
  o.Media = 2;     // with the carry: "Costo Ultimo"
  o.Interattivo = false;
  return o;
}

void Riporto(benchmark::State& state) {
  Misura(Prepara(static_cast<int>(state.range(0))));
  for (auto _ : state)
    if (!RiportaSaldiMagazzino(Opzioni())) state.SkipWithError("carry failed");
}
BENCHMARK(Riporto)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

void Grezzo(benchmark::State& state) {
  Dati& d = Prepara(static_cast<int>(state.range(0)));
  Misura(d);
  std::string buffer;
  const size_t pezzi = static_cast<size_t>(std::max<uint64_t>(d.forzature, 1));
  for (auto _ : state) {
    benchmark::DoNotOptimize(LeggiGrezzo(d, buffer));
    // The two files' bytes written raw, in as many forced pieces as the carry forces.
    int fd[2];
    for (int i = 0; i < 2; ++i)
      fd[i] = open((d.cartella + "grezzo" + std::to_string(i)).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (size_t k = 0; k < pezzi; ++k) {
      const int i = static_cast<int>(k % 2);
      const std::string& b = d.nuovi[static_cast<size_t>(i)];
      const size_t parti = (pezzi + 1 - static_cast<size_t>(i)) / 2, j = k / 2;
      const size_t da = b.size() * j / parti, a = b.size() * (j + 1) / parti;
      if (pwrite(fd[i], b.data() + da, a - da, static_cast<off_t>(da)) != static_cast<ssize_t>(a - da) ||
          (d.forzature > 0 && fdatasync(fd[i]) != 0))
        std::abort();
    }
    for (int f : fd) close(f);
  }
  state.counters["forzature"] = static_cast<double>(d.forzature);
}
BENCHMARK(Grezzo)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

void LetturaGrezza(benchmark::State& state) {
  Dati& d = Prepara(static_cast<int>(state.range(0)));
  Misura(d);
  std::string buffer;
  for (auto _ : state) benchmark::DoNotOptimize(LeggiGrezzo(d, buffer));
}
BENCHMARK(LetturaGrezza)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace

QOR_LIMITE("riporto con cinque anni precedenti contro uno", "Riporto/5", "Riporto/1", 2.0);
QOR_LIMITE("riporto con cinque anni precedenti contro lettura e scrittura grezze", "Riporto/5", "Grezzo/5", 3.0);
QOR_LIMITE("riporto con un anno precedente contro lettura e scrittura grezze", "Riporto/1", "Grezzo/1", 3.0);
QOR_BENCH_MAIN();
