// The transfer run against the work it stands for: 1,000 DdT of 20 lines (ten for each of 100
// clients; and 10,000 for 1,000 clients, for the growth) become invoices grouped by client. The
// yardstick is a raw read of every file of the documents folder and a raw write of the bytes the
// transfer leaves in each file it makes or changes, with the forced writes of the posting protocol
// (3 for its journal, 1 per data file written, 1 for the folder whose names changed): the run
// should stay within 3x of it. Beside it, reading the same DdT and saving the same invoices through
// the program's own routines. The selection window filled with the
// 1,000 candidates, compared with reading their headers (within 2x). QOR_BENCH_PARZIALE set runs
// the transfer without marking the sources, to tell the marks' share (one batch of header writes per
// invoice, forced to the disk once).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "Limiti.h"
#include "archive/qoParDoc.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "documents/qoSysFat.h"
#include "platform/ui/Forms.h"
#include "transfers/qoTrasf.h"
#include "transfers/qoTrasfR.h"
#include "transfers/qoTrasfRForm.h"

namespace {

bool LeggiTutto(const std::string& percorso, std::string& dati) {
  std::ifstream f(percorso, std::ios::binary);
  if (!f) return false;
  dati.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return true;
}

constexpr int kDdt = 1000, kRighe = 20;

// Ten DdT per client.
int Clienti(int ddt) { return ddt / 10; }

std::string Modello(int ddt) {
  static std::map<int, std::string> cartelle;
  std::string& cartella = cartelle[ddt];
  if (!cartella.empty()) return cartella;
  cartella = "/tmp/bench-trasf-" + std::to_string(getpid()) + "/modello" + std::to_string(ddt) + "/";
  std::filesystem::create_directories(cartella);
  Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = cartella;
  DocAttivo.TipoDocAttivo = 2;
  ImpostaBollettario(0);
  DocAttivo.AnnoLavoro = 2024;
  CaricaParametriTipo();
  ParametriDocumento.RiferimentiTrasferimento = 0;
  ParametriDocumento.AggiornaMagazzino = false;
  SalvaParametriDocumento(CreaNomeFileSysDoc(2));
  for (int n = 1; n <= ddt; ++n) {
    DocAttivo.NumDocAttivo = n;
    AzzeraChiave();
    AzzeraTestata();
    const int cliente = (n - 1) % Clienti(ddt) + 1;
    TestataDoc.NomeDestinatario = "Cliente " + std::to_string(cliente);
    TestataDoc.CodiceDestinatario = ChiaveDoc.CodiceDestinatario = cliente;
    TestataDoc.PartitaIva = "01234567890";
    TestataDoc.NumeroDoc = n;
    TestataDoc.GiornoDoc = 1 + n % 28, TestataDoc.MeseDoc = 3, TestataDoc.AnnoDoc = 2024;
    ChiaveDoc.DataChiave = 0;
    SvuotaRighe();
    for (int i = 0; i < kRighe; ++i) {
      RecRigaDoc* r = NuovaRiga();
      r->Riga.Codice = "ART" + std::to_string(i);
      r->Riga.Descrizione = "Articolo di prova numero " + std::to_string(i);
      r->Riga.Quantita = i % 7 + 1;
      r->Riga.Prezzo = 1.5 + i;
      r->Riga.CodiceIva = 22;
      AccodaRiga(r);
    }
    SalvaDocumento(true);
  }
  AggiornaUltimoNumero();
  return cartella;
}

// A fresh copy of the DdT for one round.
void Copia(int ddt = kDdt) {
  static int giro = 0;
  const std::string modello = Modello(ddt);
  const std::string d = "/tmp/bench-trasf-" + std::to_string(getpid()) + "/giro" + std::to_string(++giro) + "/";
  std::filesystem::copy(modello, d, std::filesystem::copy_options::recursive);
  Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = d;
}

void Impostazioni() {
  ImpostazioniTrasf = RecImpostazioniTrasf{};
  ImpostazioniTrasf.Tipo = 5;
  ImpostazioniTrasf.AnnoOrigine = 2024;
  ImpostazioniTrasf.AnnoNuovo = 2024, ImpostazioniTrasf.MeseNuovo = 3, ImpostazioniTrasf.GiornoNuovo = 31;
  ImpostazioniTrasf.PrimoNumero = 1;
  ImpostazioniTrasf.Parziale = getenv("QOR_BENCH_PARZIALE") != nullptr;
}

void Fine() {
  LiberaFinestraAttesa();
  std::filesystem::remove_all(Cartelle.CartellaDocumenti);
}

void Trasferimento(benchmark::State& state) {
  const int ddt = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    Copia(ddt);
    Impostazioni();
    state.ResumeTiming();
    EseguiTrasferimento(false);
    state.PauseTiming();
    if (EsitoTrasf.Generati.size() != static_cast<size_t>(Clienti(ddt))) state.SkipWithError("invoices missing");
    Fine();
    state.ResumeTiming();
  }
}
BENCHMARK(Trasferimento)->Arg(kDdt)->Arg(10 * kDdt)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same invoices by hand: each client's ten DdT read, their lines gathered, one invoice saved.
void LetturaESalvataggio(benchmark::State& state) {
  const int ddt = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    Copia(ddt);
    state.ResumeTiming();
    for (int c = 1; c <= Clienti(ddt); ++c) {
      std::vector<RecRigaLista> righe;
      for (int n = c; n <= ddt; n += Clienti(ddt)) {
        DocAttivo.TipoDocAttivo = 2;
        ImpostaBollettario(0);
        DocAttivo.AnnoLavoro = 2024;
        DocAttivo.NumDocAttivo = n;
        LeggiDocumento();
        for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) righe.push_back(r->Riga);
      }
      DocAttivo.TipoDocAttivo = 1;
      DocAttivo.NumDocAttivo = c;
      ChiaveDoc.RecordTestata = ChiaveDoc.RecordRiga = NESSUN_RECORD;
      SvuotaRighe();
      for (const RecRigaLista& l : righe) {
        RecRigaDoc* r = NuovaRiga();
        r->Riga = l;
        AccodaRiga(r);
      }
      SalvaDocumento(true);
    }
    state.PauseTiming();
    Fine();
    state.ResumeTiming();
  }
}
BENCHMARK(LetturaESalvataggio)->Arg(kDdt)->Arg(10 * kDdt)->Unit(benchmark::kMillisecond)->Iterations(3);

// What one transfer leaves, file by file (path within the folder, whole bytes), for the files it
// makes or changes; measured once per size on a copy of its own.
const std::map<std::string, std::string>& Scritti(int ddt) {
  static std::map<int, std::map<std::string, std::string>> fatti;
  auto it = fatti.find(ddt);
  if (it != fatti.end()) return it->second;
  auto& scritti = fatti[ddt];
  const std::string modello = Modello(ddt);
  Copia(ddt);
  Impostazioni();
  EseguiTrasferimento(false);
  const std::string copia = Cartelle.CartellaDocumenti;
  for (const auto& e : std::filesystem::recursive_directory_iterator(copia)) {
    if (!e.is_regular_file()) continue;
    const std::string nome = e.path().string().substr(copia.size());
    std::string dopo, prima;
    if (!LeggiTutto(e.path().string(), dopo)) std::abort();
    if (!std::filesystem::exists(modello + nome) || !LeggiTutto(modello + nome, prima) || prima != dopo)
      scritti[nome] = std::move(dopo);
  }
  Fine();
  return scritti;
}

// Every file of the folder read raw; each file the transfer makes or changes written raw with its
// final bytes and forced once; the protocol's three journal writes and its folder forced.
void LetturaScritturaGrezza(benchmark::State& state) {
  const int ddt = static_cast<int>(state.range(0));
  const auto& scritti = Scritti(ddt);
  std::string buf(1 << 20, '\0');
  for (auto _ : state) {
    state.PauseTiming();
    Copia(ddt);
    const std::string d = Cartelle.CartellaDocumenti;
    state.ResumeTiming();
    int64_t letti = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(d)) {
      if (!e.is_regular_file()) continue;
      const int fd = open(e.path().c_str(), O_RDONLY);
      for (ssize_t n; (n = read(fd, buf.data(), buf.size())) > 0;) letti += n;
      close(fd);
    }
    const int giornale = open((d + "giornale").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (int passo = 0; passo < 3; ++passo) {
      const std::string voce = "passo " + std::to_string(passo) + "\n";
      if (write(giornale, voce.data(), voce.size()) < 0) std::abort();
      fdatasync(giornale);
    }
    close(giornale);
    for (const auto& [nome, dati] : scritti) {
      const int fd = open((d + nome).c_str(), O_WRONLY | O_CREAT, 0644);
      if (fd < 0 || pwrite(fd, dati.data(), dati.size(), 0) != static_cast<ssize_t>(dati.size())) std::abort();
      fdatasync(fd);
      close(fd);
    }
    const int cartella = open(d.c_str(), O_RDONLY | O_DIRECTORY);
    fsync(cartella);
    close(cartella);
    benchmark::DoNotOptimize(letti);
    state.PauseTiming();
    Fine();
    state.ResumeTiming();
  }
  state.counters["file_scritti"] = static_cast<double>(scritti.size());
}
BENCHMARK(LetturaScritturaGrezza)->Arg(kDdt)->Arg(10 * kDdt)->Unit(benchmark::kMillisecond)->Iterations(3);

void FinestraSelezione(benchmark::State& state) {
  Copia();
  Impostazioni();
  for (auto _ : state) {
    state.PauseTiming();
    CercaDocumentiDaTrasferire();
    state.ResumeTiming();
    TFormTrasfR f;
    f.TestoPulsante = "Trasferisci";
    f.Riempi();
    benchmark::DoNotOptimize(f.JvSg.RowCount);
  }
  SvuotaListaDocDaTrasferire();
  Fine();
}
BENCHMARK(FinestraSelezione)->Unit(benchmark::kMillisecond)->Iterations(5);

void LetturaTestate(benchmark::State& state) {
  Copia();
  for (auto _ : state) {
    int letti = 0;
    for (int n = 1; n <= kDdt; ++n) {
      DocAttivo.TipoDocAttivo = 2;
      ImpostaBollettario(0);
      DocAttivo.AnnoLavoro = 2024;
      DocAttivo.NumDocAttivo = n;
      letti += LeggiTestataDocumento();
    }
    benchmark::DoNotOptimize(letti);
  }
  Fine();
}
BENCHMARK(LetturaTestate)->Unit(benchmark::kMillisecond)->Iterations(5);

QOR_LIMITE("trasferimento di 1.000 DdT, contro lettura e scrittura grezze", "Trasferimento/1000",
           "LetturaScritturaGrezza/1000", 3.0);
QOR_LIMITE("trasferimento di 10.000 DdT, contro lettura e scrittura grezze", "Trasferimento/10000",
           "LetturaScritturaGrezza/10000", 3.0);
QOR_LIMITE("trasferimento di 1.000 DdT, contro lettura e salvataggio diretti", "Trasferimento/1000",
           "LetturaESalvataggio/1000", 3.0);
QOR_LIMITE("trasferimento di 10.000 DdT, contro lettura e salvataggio diretti", "Trasferimento/10000",
           "LetturaESalvataggio/10000", 3.0);
QOR_LIMITE("trasferimento da 1.000 a 10.000 DdT", "Trasferimento/10000", "Trasferimento/1000", 11.0);
QOR_LIMITE("finestra di selezione di 1.000 DdT, contro la lettura delle testate", "FinestraSelezione", "LetturaTestate",
           2.0);

}  // namespace

int main(int argc, char** argv) {
  const int esito = limiti::Principale(argc, argv);
  std::filesystem::remove_all("/tmp/bench-trasf-" + std::to_string(getpid()));
  return esito;
}
