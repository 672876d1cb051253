// The statement batch over 10,000 clients of 20 movements each: the summary with open items
// (load, select, open items, filter, one row each, the grid filled) against loading the same
// statements with CaricaEC alone; the summary may take up to twice as long. Text pages of 1,000
// statements (columns measured on the printer's font, heading, movements, totals) against writing
// the same lines with the separator known in advance; also up to twice as long.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoglArch.h"
#include "archive/qoglEstC.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "platform/gfx/Printers.h"
#include "platform/os/QorFile.h"
#include "receivables/qoEstConSel.h"
#include "receivables/qoRpEstC.h"
#include "receivables/qoRpEstCForm.h"
#include "receivables/qoStEstCPag.h"

namespace {

constexpr int kElementi = 10000;
constexpr int kMovimenti = 20;

struct Prova {
  RecArchivio& archivio = *new RecArchivio;  // for the whole run
  std::vector<ELEM*> elementi;
  std::string cartella;
};

Prova& Dati() {
  static Prova q;
  static const bool pronto = [] {
    q.cartella = "/tmp/bench-stestc-" + std::to_string(getpid()) + "/";
    std::filesystem::create_directories(q.cartella);
    Cartelle.CartellaArchivi = Cartelle.CartellaEstC = Cartelle.CartellaDocumenti = q.cartella;
    AggiornaDataOggi();
    ParametriSys.AggiornaAnagDaEstC = 0;
    UltEstCon.EstConRigheVuote = 2;
    q.archivio.TipoArc7 = AClienti7;
    q.archivio.NUMARCH = 1;
    q.archivio.NOME_ARCH7 = "CLIENTI";
    ELEM* ultimo = nullptr;
    std::string chiavi, movimenti;
    uint32_t x = 4321;
    int32_t numero = 0;
    for (int e = 1; e <= kElementi; ++e) {
      std::string t(40, ' ');
      ultimo = AccodaElemento(&q.archivio, ultimo, e, 0, t);
      q.elementi.push_back(ultimo);
      RecChiaveEstC k;
      k.CodiceInt = e;
      k.PrimoMov = numero;
      chiavi += CodificaChiaveEC(k);
      for (int i = 0; i < kMovimenti; ++i, ++numero) {
        x = x * 1103515245u + 12345u;
        RecMovEstC m;
        m.Giorno = static_cast<uint16_t>(1 + i), m.Mese = static_cast<uint16_t>(1 + (x >> 8) % 12), m.Anno = 2025;
        m.Descrizione = "Movimento " + std::to_string(i);
        m.Operazione = std::to_string(i / 2);
        // Invoices and their payments, one in four paid in part.
        if (i % 2 == 0)
          m.Dare = 100 + i;
        else
          m.Avere = (x >> 4) % 4 == 0 ? 40 : 100 + i - 1;
        m.NumDoc = i / 2 + 1;
        m.AnnoDoc = 2025;
        m.Progressivo = numero + 1;
        m.Proprietario = e;
        m.Prossimo = i + 1 < kMovimenti ? numero + 1 : NessunRecordEC;
        movimenti += CodificaMovimentoEC(m);
      }
    }
    WriteWholeFile(PercorsoEC(1, "KEY"), chiavi);
    WriteWholeFile(PercorsoEC(1, "ARC"), movimenti);
    return true;
  }();
  (void)pronto;
  return q;
}

void BM_CaricaEstratti(benchmark::State& state) {
  Prova& p = Dati();
  for (auto _ : state) {
    CaricaChiaviEC(&p.archivio, false, false);
    for (ELEM* e : p.elementi) {
      CaricaEC(&p.archivio, e);
      LiberaEC();
    }
  }
  state.SetItemsProcessed(state.iterations() * kElementi);
}
BENCHMARK(BM_CaricaEstratti)->Unit(benchmark::kMillisecond);

void BM_RiepilogoPartiteAperte(benchmark::State& state) {
  Prova& p = Dati();
  RecSceltaEC s;
  s.Filtro = RecSceltaEC::kNonASaldo;
  for (auto _ : state) {
    LiberaRiepilogoEC();
    CaricaChiaviEC(&p.archivio, false, false);
    for (ELEM* e : p.elementi) {
      CaricaEC(&p.archivio, e);
      SelezionaMovimentiEC(s, 2);
      CalcolaPartiteAperteEC(s);
      double dare = 0, avere = 0;
      if (FiltraEstrattoConto(s, true, dare, avere)) AggiungiRiepilogoEC(&p.archivio, e, false, dare, avere);
      LiberaEC();
    }
    TFormRpEstC f;
    CaricaGrigliaRiepilogoEC(f);
    benchmark::DoNotOptimize(f.JvSg.RowCount());
  }
  LiberaRiepilogoEC();
  state.SetItemsProcessed(state.iterations() * kElementi);
}
BENCHMARK(BM_RiepilogoPartiteAperte)->Unit(benchmark::kMillisecond);

constexpr int kPagine = 1000;

// The loaded statement of the first client, printed kPagine times on one output.
void BM_PagineTesto(benchmark::State& state) {
  Prova& p = Dati();
  CaricaChiaviEC(&p.archivio, false, false);
  CaricaEC(&p.archivio, p.elementi[0]);
  SetPrintHeadless(true);
  for (auto _ : state) {
    TPrinterText t;
    ImpostaCarattereStampaEC(t);
    t.Open("bench");
    for (int i = 0; i < kPagine; ++i) {
      const RecColonneStampaEC c = CalcolaColonneStampaEC(t);
      StampaIntestazioneEC(t, c, &p.archivio, p.elementi[0], 1, 1, 2025);
      StampaMovimentiEC(t, c);
    }
    // The job is abandoned with the output: only the writing is measured.
  }
  LiberaEC();
  state.SetItemsProcessed(state.iterations() * kPagine);
}
BENCHMARK(BM_PagineTesto)->Unit(benchmark::kMillisecond);

// The same lines with the columns computed once.
void BM_RigheSenzaMisura(benchmark::State& state) {
  Prova& p = Dati();
  CaricaChiaviEC(&p.archivio, false, false);
  CaricaEC(&p.archivio, p.elementi[0]);
  SetPrintHeadless(true);
  RecColonneStampaEC c;
  {
    TPrinterText t;
    ImpostaCarattereStampaEC(t);
    c = CalcolaColonneStampaEC(t);
  }
  for (auto _ : state) {
    TPrinterText t;
    ImpostaCarattereStampaEC(t);
    t.Open("bench");
    for (int i = 0; i < kPagine; ++i) {
      StampaIntestazioneEC(t, c, &p.archivio, p.elementi[0], 1, 1, 2025);
      StampaMovimentiEC(t, c);
    }
    // The job is abandoned with the output: only the writing is measured.
  }
  LiberaEC();
  state.SetItemsProcessed(state.iterations() * kPagine);
}
BENCHMARK(BM_RigheSenzaMisura)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(Dati().cartella);
  return 0;
}
