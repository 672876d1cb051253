// A sale's stock posting of 50 and 500 lines in network use (each line a different item, so each
// writes its own record, looked at first for a window of another version that holds it), beside
// the durable-write yardstick in the same run: the same records written raw in place, the same
// journal records appended, with as many forced writes as the posting made. The list of named locks
// holds the names of 20 other records, as windows open at other stations leave it. Built from an
// earlier commit, the same program gives that version's ratio; run the two in turns.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ArticoliProva.h"
#include "Limiti.h"
#include "archive/qoglArch.h"
#include "archive/qoglRegMag.h"
#include "archive/qoglRighe.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoRegistraz.h"
#include "common/qolibPath.h"
#include "platform/os/FileCalls.h"

namespace {

constexpr int kArticoli = 2000;
int g_lunghezzaRecord = 0;

void CreaArchivio() {
  ArchArticoli = new RecArchivio;
  g_lunghezzaRecord = articoliprova::Crea(*ArchArticoli, {{1, 15}, {3, 40}, {4, 2}, {22, 12}, {27, 12}, {28, 12}},
                                          kArticoli, [](int i) {
                                            return std::vector<std::string>{"ART" + std::to_string(i),
                                                                            "Articolo " + std::to_string(i), "PZ",
                                                                            "100000"};
                                          });
}

std::string Cartella() {
  static const std::string c = [] {
    const char* t = std::getenv("QOR_BENCH_DIR");
    std::string d = std::string(t ? t : "/var/tmp") + "/bench-regrete-" + std::to_string(getpid()) + "/";
    std::filesystem::create_directories(d);
    ImpostaCartellaProgramma(d);
    Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = Cartelle.CartellaPnotaMag =
        Cartelle.CartellaPrimaNota = d;
    CreaArchivio();
    // Station 2 of 3: the lock file and the list as station 1's start leaves them, then the names
    // of 20 records other stations' windows hold.
    Rete.MultiUtenteOk = true;
    Rete.NumeroPostazioni = 3;
    Rete.NumPostazione = 2;
    Rete.PrimaPostazioneOk = false;
    CreaRecMultiUt();
    AzzeraFileBloccati();
    for (int i = 0; i < 20; ++i) AggiungiFileBloccato("RECARC1" + std::to_string(100 + i));
    return d;
  }();
  return c;
}

// One sale of `righe` lines, round `giro` (its items spread over the archive), posted as one
// posting; false when it was not. forzate: the forced writes it made.
bool Posta(int righe, int giro, int& forzate) {
  SvuotaRighe();
  for (int i = 0; i < righe; ++i) {
    RecRigaDoc* r = NuovaRiga();
    r->Riga.Codice = "ART" + std::to_string(1 + (giro * 131 + i * 7) % kArticoli);
    r->Riga.Descrizione = "Riga";
    r->Riga.Quantita = 1;
    r->Riga.Prezzo = 2.5;
    r->Riga.CodiceIva = 22;
    AccodaRiga(r);
  }
  ArgRegistraMag a;
  a.PrimaRiga = ListaRigheDoc.PrimaRigaDoc;
  a.Nominativo = "Cliente";
  a.NumDoc = std::to_string(giro);
  a.Tipo = 4;
  a.Giorno = 10, a.Mese = 3, a.Anno = 2024;
  a.AggiornaGiacenza = a.ScriviGiornale = a.PrimaRegistrazione = true;
  a.SegnalaGiacenza = false;
  const uint64_t prima = filecalls::Forzature();
  bool ok = false;
  {
    TRegistrazione reg("Vendita");
    ok = reg.Attiva() && RegistraMagazzinoRighe(a).Registrato() && reg.Conferma();
  }
  forzate = static_cast<int>(filecalls::Forzature() - prima);
  // The journal of the year starts again, so every round appends to files of one size.
  std::filesystem::remove(Cartella() + "PnotaMag.a24");
  std::filesystem::remove(Cartella() + "PnotaMag.q24");
  return ok;
}

// The forced writes of a posting of `righe` lines, counted once on a posting of its own.
int Forzate(int righe) {
  static std::map<int, int> contate;
  auto it = contate.find(righe);
  if (it == contate.end()) {
    int n = 0;
    Posta(righe, 999, n);
    it = contate.emplace(righe, n).first;
  }
  return it->second;
}

void RegistraRete(benchmark::State& state) {
  Cartella();
  const int righe = static_cast<int>(state.range(0));
  int giro = 0, forzate = 0;
  for (auto _ : state)
    if (!Posta(righe, ++giro, forzate)) state.SkipWithError("posting");
  state.counters["forzate"] = forzate;
}

// The records the posting changes, raw: each item's record rewritten in place, two journal records
// of 295 bytes appended per line, the files forced as often as the posting forced its files.
void Metro(benchmark::State& state) {
  const std::string d = Cartella();
  const int righe = static_cast<int>(state.range(0));
  Forzate(righe);
  const std::string record(static_cast<size_t>(g_lunghezzaRecord + 6), 'r'), movimento(295, 'm');
  int giro = 0;
  for (auto _ : state) {
    ++giro;
    const int arc = open((d + "ARTICOLI.A1R").c_str(), O_WRONLY | O_CLOEXEC);
    const int ga = open((d + "metro.a").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int gq = open((d + "metro.q").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    for (int i = 0; i < righe; ++i) {
      const off_t at = static_cast<off_t>((giro * 131 + i * 7) % kArticoli) * static_cast<off_t>(record.size());
      (void)!pwrite(arc, record.data(), record.size(), at);
      (void)!write(ga, movimento.data(), movimento.size());
      (void)!write(gq, movimento.data(), movimento.size());
    }
    const int fd[3] = {arc, ga, gq};
    const int forzate = Forzate(righe);
    for (int f = 0; f < forzate; ++f) fdatasync(fd[f % 3]);
    for (int f : fd) close(f);
  }
}

BENCHMARK(RegistraRete)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(Metro)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

QOR_LIMITE("registrazione di 50 righe in rete", "RegistraRete/50", "Metro/50", 3.0);
QOR_LIMITE("registrazione di 500 righe in rete", "RegistraRete/500", "Metro/500", 3.2);

int main(int argc, char** argv) {
  const int esito = limiti::Principale(argc, argv);
  std::filesystem::remove_all(Cartella());
  return esito;
}
