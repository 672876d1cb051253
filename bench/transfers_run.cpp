// The transfer run against the work it stands for: 1,000 DdT of 20 lines (ten for each of 100
// clients; and 10,000 for 1,000 clients, for the growth) become invoices grouped by client, compared with reading the same DdT and saving the
// same invoices directly (the run should stay within 3x); the selection window filled with the
// 1,000 candidates, compared with reading their headers (within 2x). QOR_BENCH_PARZIALE set runs
// the transfer without marking the sources, to tell the marks' share (one batch of header writes per
// invoice, forced to the disk once).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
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
