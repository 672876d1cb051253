// Saving and posting a 500-line sales invoice against items archives of 1,000, 10,000 and
// 100,000 elements, beside a raw write of the same number of bytes in the same run: the time
// of a posting must not grow with the size of the items archive.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "ArticoliProva.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRegMag.h"
#include "archive/qoglRighe.h"
#include "common/qoGlobal.h"
#include "common/qoCartProg.h"

namespace {

constexpr int kRighe = 500;

struct Prova {
  std::string Cartella;
  std::unique_ptr<RecArchivio> Articoli;
  int64_t Byte = 0;  // what one save and post writes
};

// An items archive of n elements in a folder of its own, loaded into memory.
Prova& Archivio(int n) {
  static std::map<int, Prova> prove;
  Prova& p = prove[n];
  if (!p.Articoli) {
    p.Cartella = "/tmp/bench-posta-" + std::to_string(getpid()) + "-" + std::to_string(n) + "/";
    std::filesystem::create_directories(p.Cartella);
    ImpostaCartellaProgramma(p.Cartella);
    Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = Cartelle.CartellaPnotaMag =
        p.Cartella;
    p.Articoli = std::make_unique<RecArchivio>();
    // Code, barcode, description, unit, stock, statistics: a shop's usual items archive.
    articoliprova::Crea(*p.Articoli,
                        {{1, 15}, {2, 13}, {3, 40}, {4, 2}, {22, 12}, {27, 12}, {28, 12}, {34, 12}, {35, 12}, {36, 12},
                         {38, 10}, {39, 10}, {46, 30}},
                        n, [](int i) {
                          return std::vector<std::string>{"ART" + std::to_string(i), std::to_string(8000000000000LL + i),
                                                          "Articolo di prova " + std::to_string(i), "PZ", "1000"};
                        });
  }
  ImpostaCartellaProgramma(p.Cartella);
  Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = Cartelle.CartellaPnotaMag =
      p.Cartella;
  ArchArticoli = p.Articoli.get();
  return p;
}

// 500 lines spread over the whole archive, so items are found far down the list too.
void PreparaDocumento(int articoli) {
  DocAttivo.TipoDocAttivo = 1;
  DocAttivo.AnnoLavoro = 2024;
  SvuotaRighe();
  for (int i = 0; i < kRighe; ++i) {
    RecRigaDoc* r = NuovaRiga();
    r->Riga.Codice = "ART" + std::to_string(1 + (i * 7919) % articoli);
    r->Riga.Descrizione = "Riga " + std::to_string(i);
    r->Riga.Quantita = 1 + i % 5;
    r->Riga.Prezzo = 2.5;
    r->Riga.CodiceIva = 22;
    AccodaRiga(r);
  }
}

void SalvaERegistra() {
  DocAttivo.NumDocAttivo = 1;
  AzzeraChiave();
  AzzeraTestata();
  ChiaveDoc.CodiceDestinatario = 1;
  SalvaDocumento(true);
  ArgRegistraMag a;
  a.PrimaRiga = ListaRigheDoc.PrimaRigaDoc;
  a.Nominativo = "Cliente";
  a.NumDoc = "1";
  a.Tipo = 4;
  a.Giorno = 10, a.Mese = 3, a.Anno = 2024;
  a.AggiornaGiacenza = a.ScriviGiornale = a.PrimaRegistrazione = true;
  RegistraMagazzinoRighe(a);
}

// What a save and a post leave behind, so the next round starts alike.
void Ripulisci(const std::string& cartella) {
  for (const auto& f : std::filesystem::directory_iterator(cartella)) {
    const std::string nome = f.path().filename().string();
    if (nome.rfind("ARTICOLI", 0) != 0) std::filesystem::remove_all(f.path());
  }
}

int64_t ByteScritti(const std::string& cartella, int64_t dimRecord) {
  int64_t n = 0;
  for (const auto& f : std::filesystem::recursive_directory_iterator(cartella))
    if (f.is_regular_file() && f.path().filename().string().rfind("ARTICOLI", 0) != 0) n += f.file_size();
  // Each line rewrites its item's record.
  return n + kRighe * dimRecord;
}

void BM_SalvaERegistra(benchmark::State& state) {
  const int articoli = static_cast<int>(state.range(0));
  Prova& p = Archivio(articoli);
  PreparaDocumento(articoli);
  // One untimed round: a first look-up of the archive, and the bytes a round writes.
  SalvaERegistra();
  p.Byte = ByteScritti(p.Cartella, DimensioneRecordArchivio(p.Articoli->TP_ARC));
  Ripulisci(p.Cartella);
  for (auto _ : state) {
    SalvaERegistra();
    state.PauseTiming();
    Ripulisci(p.Cartella);
    PreparaDocumento(articoli);
    state.ResumeTiming();
  }
  state.counters["byte"] = static_cast<double>(p.Byte);
}
BENCHMARK(BM_SalvaERegistra)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same bytes written raw to one new file, in 4 KiB writes, then closed.
void BM_ScritturaGrezza(benchmark::State& state) {
  Prova& p = Archivio(static_cast<int>(state.range(0)));
  if (p.Byte == 0) {
    PreparaDocumento(static_cast<int>(state.range(0)));
    SalvaERegistra();
    p.Byte = ByteScritti(p.Cartella, DimensioneRecordArchivio(p.Articoli->TP_ARC));
    Ripulisci(p.Cartella);
  }
  const std::string f = p.Cartella + "grezzo.bin";
  std::string buf(4096, 'x');
  for (auto _ : state) {
    const int fd = open(f.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (int64_t scritti = 0; scritti < p.Byte;) {
      const size_t n = static_cast<size_t>(std::min<int64_t>(4096, p.Byte - scritti));
      if (write(fd, buf.data(), n) <= 0) break;
      scritti += static_cast<int64_t>(n);
    }
    close(fd);
    state.PauseTiming();
    unlink(f.c_str());
    state.ResumeTiming();
  }
  state.counters["byte"] = static_cast<double>(p.Byte);
}
BENCHMARK(BM_ScritturaGrezza)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // "--un-giro N": one save and post over N items between two marks, for a count of the system
  // calls of that round alone (strace -f, then the calls between the access() of the marks).
  if (argc == 3 && std::string(argv[1]) == "--un-giro") {
    const int n = std::stoi(argv[2]);
    Prova& p = Archivio(n);
    PreparaDocumento(n);
    SalvaERegistra();
    Ripulisci(p.Cartella);
    PreparaDocumento(n);
    access("/qor-giro-inizio", F_OK);
    SalvaERegistra();
    access("/qor-giro-fine", F_OK);
    std::filesystem::remove_all(p.Cartella);
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (int n : {1000, 10000, 100000}) std::filesystem::remove_all("/tmp/bench-posta-" + std::to_string(getpid()) + "-" + std::to_string(n) + "/");
  return 0;
}
