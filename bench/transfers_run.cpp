// The transfer run against the work it stands for: 1,000 DdT of 20 lines (ten for each of 100
// clients; and 10,000 for 1,000 clients, for the growth) become invoices grouped by client. The
// yardstick is a raw read of every file of the documents folder and a raw write of the bytes the
// transfer leaves in each file it makes or changes, with as many forced writes as the posting
// protocol makes for the run, of the same kinds (file data forced after a write, a folder forced
// after a name in it changed), counted on a run of its own: the run should stay within 3x of it,
// and grow at most 11x from 1,000 to 10,000 DdT. With QOR_BENCH_PRIMA naming the same benchmark
// built from the program before its durable postings, its transfer of 1,000 DdT is timed in the
// same run, and this one should take at most 2x of it. Beside them, reading the same DdT and saving
// the same invoices through the program's own routines (no bound: it tells the run's own share).
// The selection window filled with the 1,000 candidates, compared with reading their headers
// (within 2x). QOR_BENCH_PARZIALE set runs the transfer without marking the sources, to tell the
// marks' share; QOR_BENCH_GRUPPI sets how many groups share a commit. The run and the yardstick
// also tell the bytes each round sent towards the disk and its read and write calls (MB_al_disco,
// letture_scritture), so that what the posting protocol writes beyond the files' own bytes shows.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "CartellaBench.h"
#include "Limiti.h"
#include "archive/qoParDoc.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "documents/qoSysFat.h"
#include "platform/os/FileCalls.h"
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
  // The model's saves reach the disk now, not in the first timed round: the program forces the files
  // it saved outside a posting (the twin set) before its next posting's journal, and those of the
  // model would otherwise be written out there (that forcing stays, on clean files).
  sync();
  return cartella;
}

// Bytes this process has sent towards the disk so far (files in memory, such as a posting's
// changes before its commit, not counted), and its read and write calls: what a round writes is
// compared with what its yardstick writes.
struct RecIo {
  double byte = 0, chiamate = 0;
};
RecIo Io() {
  RecIo r;
  std::ifstream f("/proc/self/io");
  std::string nome;
  double v = 0;
  while (f >> nome >> v) {
    if (nome == "write_bytes:") r.byte = v;
    if (nome == "syscr:" || nome == "syscw:") r.chiamate += v;
  }
  return r;
}
void ContaIo(benchmark::State& state, const RecIo& prima) {
  const RecIo dopo = Io();
  state.counters["MB_al_disco"] = (dopo.byte - prima.byte) / 1e6;
  state.counters["letture_scritture"] = dopo.chiamate - prima.chiamate;
}

// A fresh copy of the DdT for one round, on the disk before the round begins: a user's folder is at
// rest, and the copy's pages written back during the timed part would weigh on whichever forced
// write met them (and on the run and its yardstick by chance, not by the work).
void Copia(int ddt = kDdt) {
  static int giro = 0;
  const std::string modello = Modello(ddt);
  const std::string d = "/tmp/bench-trasf-" + std::to_string(getpid()) + "/giro" + std::to_string(++giro) + "/";
  std::filesystem::copy(modello, d, std::filesystem::copy_options::recursive);
  sync();
  Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = d;
}

void Impostazioni() {
  ImpostazioniTrasf = RecImpostazioniTrasf{};
  ImpostazioniTrasf.Tipo = 5;
  ImpostazioniTrasf.AnnoOrigine = 2024;
  ImpostazioniTrasf.AnnoNuovo = 2024, ImpostazioniTrasf.MeseNuovo = 3, ImpostazioniTrasf.GiornoNuovo = 31;
  ImpostazioniTrasf.PrimoNumero = 1;
  ImpostazioniTrasf.Parziale = getenv("QOR_BENCH_PARZIALE") != nullptr;
  // QOR_BENCH_GRUPPI: groups to a commit (1: one commit per group, as before they shared commits).
  if (const char* g = getenv("QOR_BENCH_GRUPPI")) LimitiLottoTrasf.Gruppi = std::max(1, std::atoi(g));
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
    const uint64_t forzate = filecalls::Forzature();
    const RecIo io = Io();
    state.ResumeTiming();
    EseguiTrasferimento(false);
    state.PauseTiming();
    ContaIo(state, io);
    state.counters["forzature"] = static_cast<double>(filecalls::Forzature() - forzate);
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
// makes or changes, and the forced writes it makes; measured once per size on a copy of its own.
struct RecLasciato {
  std::map<std::string, std::string> scritti;
  int forzaDati = 0, forzaCartelle = 0, giornali = 0;
};

const RecLasciato& Lasciato(int ddt) {
  static std::map<int, RecLasciato> fatti;
  auto it = fatti.find(ddt);
  if (it != fatti.end()) return it->second;
  RecLasciato& l = fatti[ddt];
  const std::string modello = Modello(ddt);
  Copia(ddt);
  Impostazioni();
  std::vector<filecalls::TChiamata> chiamate;
  filecalls::Registra(&chiamate);
  EseguiTrasferimento(false);
  filecalls::Registra(nullptr);
  for (const filecalls::TChiamata& c : chiamate) {
    l.forzaDati += c.tipo == filecalls::Tipo::ForzaDati;
    l.forzaCartelle += c.tipo == filecalls::Tipo::ForzaCartella;
    l.giornali += c.tipo == filecalls::Tipo::Crea && c.path.find("/RegInCorso/") != std::string::npos &&
                  c.path.size() > 4 && c.path.compare(c.path.size() - 4, 4, ".jnl") == 0;
  }
  chiamate.clear();
  const std::string copia = Cartelle.CartellaDocumenti;
  for (const auto& e : std::filesystem::recursive_directory_iterator(copia)) {
    if (!e.is_regular_file()) continue;
    const std::string nome = e.path().string().substr(copia.size());
    std::string dopo, prima;
    if (!LeggiTutto(e.path().string(), dopo)) std::abort();
    if (!std::filesystem::exists(modello + nome) || !LeggiTutto(modello + nome, prima) || prima != dopo)
      l.scritti[nome] = std::move(dopo);
  }
  Fine();
  return l;
}

// Every file of the folder read raw; each file the transfer makes or changes written raw with its
// final bytes, in as many pieces as the run forces file data, each piece forced; the folder forced
// as often as the run forces folders, each time after a name in it changed.
void LetturaScritturaGrezza(benchmark::State& state) {
  const int ddt = static_cast<int>(state.range(0));
  const RecLasciato& l = Lasciato(ddt);
  // The pieces: one per file at least, the rest given to the largest files in turn.
  struct Pezzo {
    const std::string* nome;
    const std::string* dati;
    size_t da, a;
  };
  std::vector<std::pair<const std::string*, const std::string*>> file;
  for (const auto& [nome, dati] : l.scritti) file.emplace_back(&nome, &dati);
  std::vector<int> parti(file.size(), 1);
  for (int resto = std::max(0, l.forzaDati - static_cast<int>(file.size())); resto > 0 && !file.empty(); --resto) {
    size_t grande = 0;
    for (size_t k = 1; k < file.size(); ++k)
      if (file[k].second->size() / static_cast<size_t>(parti[k]) > file[grande].second->size() / static_cast<size_t>(parti[grande]))
        grande = k;
    ++parti[grande];
  }
  std::vector<Pezzo> pezzi;
  for (size_t k = 0; k < file.size(); ++k) {
    const size_t n = file[k].second->size();
    for (int p = 0; p < parti[k]; ++p)
      pezzi.push_back({file[k].first, file[k].second, n * static_cast<size_t>(p) / static_cast<size_t>(parti[k]),
                       n * static_cast<size_t>(p + 1) / static_cast<size_t>(parti[k])});
  }
  std::string buf(1 << 20, '\0');
  for (auto _ : state) {
    state.PauseTiming();
    Copia(ddt);
    const std::string d = Cartelle.CartellaDocumenti;
    const RecIo io = Io();
    state.ResumeTiming();
    int64_t letti = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(d)) {
      if (!e.is_regular_file()) continue;
      const int fd = open(e.path().c_str(), O_RDONLY);
      for (ssize_t n; (n = read(fd, buf.data(), buf.size())) > 0;) letti += n;
      close(fd);
    }
    for (const Pezzo& p : pezzi) {
      const int fd = open((d + *p.nome).c_str(), O_WRONLY | O_CREAT, 0644);
      if (fd < 0 || pwrite(fd, p.dati->data() + p.da, p.a - p.da, static_cast<off_t>(p.da)) != static_cast<ssize_t>(p.a - p.da))
        std::abort();
      fdatasync(fd);
      close(fd);
    }
    ForzaCartellaVolte(d, l.forzaCartelle);
    benchmark::DoNotOptimize(letti);
    state.PauseTiming();
    ContaIo(state, io);
    Fine();
    state.ResumeTiming();
  }
  state.counters["file_scritti"] = static_cast<double>(l.scritti.size());
  state.counters["forzature"] = static_cast<double>(l.forzaDati + l.forzaCartelle);
  state.counters["commit"] = static_cast<double>(l.giornali);
}
BENCHMARK(LetturaScritturaGrezza)->Arg(kDdt)->Arg(10 * kDdt)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same transfer by the program as it was before its durable postings (another build of this
// benchmark, named by QOR_BENCH_PRIMA): the time it reports for 1,000 DdT, run by run.
void PrimaDelProtocollo(benchmark::State& state, std::string programma) {
  for (auto _ : state) {
    // Its own console table (its reporter is fixed): the time of "Trasferimento/1000/..." and its unit.
    const std::string comando = "'" + programma + "' --benchmark_filter='^Trasferimento/1000/' 2>/dev/null";
    std::string uscita;
    if (FILE* p = popen(comando.c_str(), "r")) {
      char riga[4096];
      while (std::fgets(riga, sizeof riga, p)) uscita += riga;
      pclose(p);
    }
    // Its reporter colours the table whatever it is told: the colour codes go.
    for (size_t e; (e = uscita.find('\x1b')) != std::string::npos;) {
      const size_t m = uscita.find('m', e);
      uscita.erase(e, m == std::string::npos ? std::string::npos : m - e + 1);
    }
    const size_t nome = uscita.find("\nTrasferimento/1000/");
    const size_t dopo = nome == std::string::npos ? nome : uscita.find(' ', nome + 1);
    char* fine = nullptr;
    const double tempo = dopo == std::string::npos ? 0 : std::strtod(uscita.c_str() + dopo, &fine);
    const std::string unita = fine ? std::string(fine + std::strspn(fine, " "), 2) : "";
    const double scala = unita == "ms" ? 1e-3 : unita == "us" ? 1e-6 : unita == "ns" ? 1e-9 : unita[0] == 's' ? 1 : 0;
    if (tempo <= 0 || scala == 0) {
      state.SkipWithError("no figure from QOR_BENCH_PRIMA");
      break;
    }
    state.SetIterationTime(tempo * scala);
  }
}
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

QOR_LIMITE("trasferimento di 1.000 DdT, contro lettura e scrittura grezze con le stesse scritture forzate",
           "Trasferimento/1000", "LetturaScritturaGrezza/1000", 3.0);
QOR_LIMITE("trasferimento di 10.000 DdT, contro lettura e scrittura grezze con le stesse scritture forzate",
           "Trasferimento/10000", "LetturaScritturaGrezza/10000", 3.0);
QOR_LIMITE("trasferimento da 1.000 a 10.000 DdT", "Trasferimento/10000", "Trasferimento/1000", 11.0);
QOR_LIMITE("trasferimento di 1.000 DdT, contro lo stesso prima delle registrazioni durevoli", "Trasferimento/1000",
           "PrimaDelProtocollo/1000", 2.0);
QOR_LIMITE("finestra di selezione di 1.000 DdT, contro la lettura delle testate", "FinestraSelezione", "LetturaTestate",
           2.0);

}  // namespace

int main(int argc, char** argv) {
  if (const char* prima = getenv("QOR_BENCH_PRIMA"))
    benchmark::RegisterBenchmark("PrimaDelProtocollo", PrimaDelProtocollo, std::string(prima))
        ->Arg(kDdt)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  const int esito = limiti::Principale(argc, argv);
  std::filesystem::remove_all("/tmp/bench-trasf-" + std::to_string(getpid()));
  return esito;
}
