// The falling-due list over 20 registers of 500 and of 5,000 due dates each (every register read,
// filtered and shown in the card, "Avanti" to the next) against a plain read and parse of the same
// register files (each read whole, split into lines, the same rows built with strtol and strtod).
// Bound: 100,000 due dates within 3x the plain read. Both grow faster than the due dates from 10,000
// (the larger registers leave the processor's caches), so growth is read against the plain read's.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "CartellaBench.h"
#include "Limiti.h"
#include "archive/qoglScad.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "platform/os/Clock.h"
#include "platform/ui/Forms.h"
#include "receivables/qoScScad.h"
#include "receivables/qoScadenForm.h"

namespace {

constexpr int kRegistri = 20;

// 20 registers of n / 20 due dates in a folder of their own.
const std::string& Prepara(int n) {
  static std::map<int, std::string> fatte;
  auto it = fatte.find(n);
  if (it != fatte.end()) {
    Cartelle.CartellaScadenze = it->second;
    return it->second;
  }
  const std::string& d = fatte[n] = CartellaBench("scadenze-" + std::to_string(n));
  Cartelle.CartellaScadenze = d;
  SetClock(EncodeDate(2024, 6, 14));
  AggiornaDataOggi();
  LiberaCodiciScadenzari();
  const int perRegistro = n / kRegistri;
  for (int r = 1; r <= kRegistri; ++r) {
    auto* c = new CodS;
    c->Codice = r, c->Descr = "Registro " + std::to_string(r), c->AvvisoOk = true, c->ggPrima = 10, c->ggDopo = 10;
    c->Pprec = ListeScadenze.UltimoScadenzario;
    (c->Pprec ? c->Pprec->Psucc : ListeScadenze.PrimoScadenzario) = c;
    ListeScadenze.UltimoScadenzario = c;
    ScadenzarioAttivo.CodiceScadenzario = FormattaQuattroCifre(r);
    LiberaScadenze();
    // Spread over two years: about one in seventy falls in the window of notice.
    for (int i = 0; i < perRegistro; ++i) {
      auto* s = new RecGSCA;
      int g = 1, m = 1, a = 2024;
      SpostaGiorni(g, m, a, i * 731 / perRegistro);
      s->SG = g, s->SM = m, s->SA = a;
      s->Annotz = "1/3 F 24A" + std::to_string(i) + " del 01/01/2024 Cliente numero " + std::to_string(i % 300);
      s->IMPORTO = 100 + i;
      s->TIPOSC = "E." + std::to_string(i);
      s->Pagato = i % 2 ? 'P' : ' ';
      AccodaScadenza(s);
    }
    SalvaScadenze();
  }
  SalvaCodiciScadenzari();
  return d;
}

void ListaInScadenza(benchmark::State& state) {
  Prepara(static_cast<int>(state.range(0)));
  int schede = 0;
  for (auto _ : state) {
    ModalDriver::Script("TFormScaden", [&](TForm& f) {
      ++schede;
      static_cast<TFormScaden&>(f).BitBtn2.Click();
    }, -1);
    ApriScadenzario(true, false, 5);
    ModalDriver::Reset();
  }
  state.counters["schede"] = benchmark::Counter(schede, benchmark::Counter::kAvgIterations);
}
BENCHMARK(ListaInScadenza)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same rows as a minimal reader builds them.
struct Riga {
  int g = 0, m = 0, a = 0;
  double importo = 0;
  std::string annotazione, tipo;
  char pagato = ' ';
  long dataPagamento = 0;
  std::string note;
};

void LetturaSemplice(benchmark::State& state) {
  const std::string d = Prepara(static_cast<int>(state.range(0)));
  std::vector<std::string> percorsi;
  for (int r = 1; r <= kRegistri; ++r) percorsi.push_back(d + NomeFileScadenzario(r));
  std::vector<Riga> righe;
  std::string testo;
  for (auto _ : state) {
    righe.clear();
    for (const std::string& p : percorsi) {
      const int fd = open(p.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) std::abort();
      testo.resize(static_cast<size_t>(lseek(fd, 0, SEEK_END)));
      if (pread(fd, testo.data(), testo.size(), 0) != static_cast<ssize_t>(testo.size())) std::abort();
      close(fd);
      std::vector<std::string_view> l;
      for (const char *q = testo.data(), *fine = q + testo.size(); q < fine;) {
        const char* nl = static_cast<const char*>(std::memchr(q, '\n', static_cast<size_t>(fine - q)));
        const char* e = nl ? nl : fine;
        l.emplace_back(q, static_cast<size_t>(e > q && e[-1] == '\r' ? e - 1 - q : e - q));
        q = nl ? nl + 1 : fine;
      }
      for (size_t i = 1; i + 9 <= l.size(); i += 9) {
        Riga r;
        r.g = static_cast<int>(std::strtol(l[i].data(), nullptr, 10));
        r.m = static_cast<int>(std::strtol(l[i + 1].data(), nullptr, 10));
        r.a = static_cast<int>(std::strtol(l[i + 2].data(), nullptr, 10));
        r.importo = std::strtod(l[i + 3].data(), nullptr);
        r.annotazione = l[i + 4];
        r.tipo = l[i + 5];
        r.pagato = l[i + 6].empty() ? ' ' : l[i + 6][0];
        r.dataPagamento = std::strtol(l[i + 7].data(), nullptr, 10);
        r.note = l[i + 8];
        righe.push_back(std::move(r));
      }
    }
    benchmark::DoNotOptimize(righe.data());
  }
  state.counters["righe"] = static_cast<double>(righe.size());
}
BENCHMARK(LetturaSemplice)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

QOR_LIMITE("lista in scadenza, 100.000 scadenze in 20 scadenzari, contro la lettura semplice", "ListaInScadenza/100000",
           "LetturaSemplice/100000", 3.0);

}  // namespace

QOR_BENCH_MAIN();
