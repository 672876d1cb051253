// The bank's RiBa file of 1,000 and 10,000 receipts against a raw write of as many bytes (written
// to a file, forced to the disk): what the user waits for, the RiBa window reading the invoices
// (two instalments each, 700 clients) and building the receipts, then the file written; and the writer alone,
// from the receipt rows as the window gives them. Bounds: the window and file of 10,000 receipts
// within 3x the raw write and 10x the receipts within 11x the time; the writer alone within 5x.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <cstdio>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "CartellaBench.h"
#include "Limiti.h"
#include "RiBaProva.h"
#include "common/qoCartProg.h"
#include "platform/os/Memory.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "receivables/qoRiBaCbi.h"

namespace {

// The heap as the start-up leaves it in a program with large archives: their load's reserve taken
// and gone, with the allocator's settings it leaves behind.
void HeapDopoAvvio() {
  static const bool fatto = [] {
    THeapReserve memoria(HeapReserveForArchives(16 << 20));
    return true;
  }();
  (void)fatto;
}

RecDatiFileRiBa& Dati(int n) {
  HeapDopoAvvio();
  static std::map<int, RecDatiFileRiBa> fatti;
  auto it = fatti.find(n);
  if (it != fatti.end()) return it->second;
  RecDatiFileRiBa& d = fatti[n];
  ImpostaCartellaProgramma(CartellaBench("riba-file"));
  d.Banca = {"",       "A1B2C", "03069", "", "", "03069", "01600", "", "", "12345670017", "Ditta Creditrice",
             "",       "",      "",      "Ditta Creditrice srl - Milano"};
  d.DataCreazione = "20/03/2024";
  d.NomeSupporto = "Creato alle 10:00";
  for (int i = 1; i <= n; ++i) {
    std::vector<std::string> r(kColonneRiBa);
    r[0] = std::to_string(i);
    r[1] = "10/03/2024";
    r[2] = std::to_string(1000 + i % 9000);
    r[3] = "Fattura N." + std::to_string(i / 3 + 1) + " del 10/02/2024";
    r[4] = std::to_string(100000 + i);
    r[5] = "Cliente numero " + std::to_string(i % 700);
    r[6] = "12345670017";
    r[7] = "Via Roma " + std::to_string(i % 90 + 1);
    r[8] = "20100";
    r[9] = "Milano MI";
    r[10] = "Banca Popolare";
    r[11] = "05034";
    r[12] = "11111";
    r[13] = " ";
    r[14] = "122401";
    d.Righe.push_back(std::move(r));
  }
  return d;
}

std::string Percorso(int n) { return CartellaBench("riba-file") + "banca" + std::to_string(n) + ".txt"; }

void FileRiBa(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const RecDatiFileRiBa& d = Dati(n);
  for (auto _ : state) {
    if (!ScriviFileRiBa(Percorso(n), d)) state.SkipWithError("file non scritto");
    ModalDriver::Reset();
  }
}
BENCHMARK(FileRiBa)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The file the program wrote, its bytes written again with the same forced writes as the
// program's: to a new file beside it, forced to the disk, renamed over the old one, the folder forced.
void ScritturaGrezza(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  if (!ScriviFileRiBa(Percorso(n), Dati(n))) std::abort();
  ModalDriver::Reset();
  std::string byte(static_cast<size_t>(n * 7 + 2) * 122, '\0');
  const int in = open(Percorso(n).c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0 || pread(in, byte.data(), byte.size(), 0) != static_cast<ssize_t>(byte.size())) std::abort();
  close(in);
  const std::string grezzo = Percorso(n) + ".grezzo", nuovo = grezzo + ".nuovo";
  const std::string cartella = CartellaBench("riba-file");
  for (auto _ : state) {
    const int fd = open(nuovo.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (write(fd, byte.data(), byte.size()) != static_cast<ssize_t>(byte.size()) || fdatasync(fd) != 0) std::abort();
    close(fd);
    if (rename(nuovo.c_str(), grezzo.c_str()) != 0) std::abort();
    const int dfd = open(cartella.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    fsync(dfd);
    close(dfd);
  }
}
BENCHMARK(ScritturaGrezza)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// n / 2 invoices of two instalments each, of the year 2000 + n / 1000, and their list.
const std::string& Fatture(int n) {
  static std::map<int, std::string> fatte;
  HeapDopoAvvio();
  ribaprova::Cartella(CartellaBench("riba-finestra"));
  if (!ArchClienti) ribaprova::Clienti(700);
  auto it = fatte.find(n);
  if (it == fatte.end()) it = fatte.emplace(n, ribaprova::Fatture(n / 2, 2000 + n / 1000, 2)).first;
  DocAttivo.AnnoLavoro = 2000 + n / 1000;
  return it->second;
}

// The window opened on the invoices (their headers and debtors read, the receipts built), the file
// written.
void FinestraEFile(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string& lista = Fatture(n);
  int ricevute = 0;
  for (auto _ : state) {
    StatoRiBa.ListaDocumenti = lista;
    TFormRiba f;
    PreparaFinestraRiBa(f);
    if (!CreaFileRiBa(f)) state.SkipWithError("file non scritto");
    ricevute = UltimaRicevutaRiBa(f);
    ModalDriver::Reset();
  }
  state.counters["ricevute"] = ricevute;
}
BENCHMARK(FinestraEFile)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

QOR_LIMITE("finestra RiBa e file di 10.000 ricevute, contro la scrittura grezza", "FinestraEFile/10000",
           "ScritturaGrezza/10000", 3.0);
QOR_LIMITE("finestra RiBa e file da 1.000 a 10.000 ricevute", "FinestraEFile/10000", "FinestraEFile/1000", 11.0);
QOR_LIMITE("file RiBa di 10.000 ricevute, contro la scrittura grezza", "FileRiBa/10000", "ScritturaGrezza/10000", 5.0);
QOR_LIMITE("file RiBa da 1.000 a 10.000 ricevute", "FileRiBa/10000", "FileRiBa/1000", 11.0);

}  // namespace

QOR_BENCH_MAIN();
