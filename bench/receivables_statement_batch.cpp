// The statement batch over 10,000 and 100,000 clients of 10 movements each: the summary with
// open items (the batch window's whole run: load, select, open items, filter, the rows of each
// statement, the summary window's grid filled) against SQLite answering the same question on the
// same movements in an in-memory table (each client's totals, the ones not balanced). Bounds: at
// 100,000 clients within 3x SQLite, and 10x the clients within 11x the time. Text pages of 1,000
// statements (columns measured on the printer's font, heading, movements, totals) against writing
// the same lines with the separator known in advance, up to twice as long.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "CartellaBench.h"
#include "Limiti.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoglArch.h"
#include "archive/qoglEstC.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "platform/gfx/Printers.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "receivables/qoEstConSel.h"
#include "receivables/qoRpEstC.h"
#include "receivables/qoRpEstCForm.h"
#include "receivables/qoStEstC.h"
#include "receivables/qoStEstCForm.h"
#include "receivables/qoStEstCPag.h"

namespace {

constexpr int kMovimenti = 10;

struct Prova {
  RecArchivio& archivio = *new RecArchivio;  // for the whole run
  std::vector<ELEM*> elementi;
  std::string cartella;
  sqlite3* db = nullptr;
};

// n clients in a folder of their own, their movements in the statement files and in SQLite.
Prova& Dati(int n) {
  static std::map<int, Prova> fatti;
  auto it = fatti.find(n);
  Prova& q = fatti[n];
  if (it == fatti.end()) {
    q.cartella = CartellaBench("stestc-" + std::to_string(n));
    Cartelle.CartellaArchivi = Cartelle.CartellaEstC = Cartelle.CartellaDocumenti = q.cartella;
    AggiornaDataOggi();
    ParametriSys.AggiornaAnagDaEstC = 0;
    UltEstCon.EstConRigheVuote = 2;
    q.archivio.TipoArc7 = AClienti7;
    q.archivio.NUMARCH = 1;
    q.archivio.NOME_ARCH7 = "CLIENTI";
    sqlite3_open(":memory:", &q.db);
    sqlite3_exec(q.db, "CREATE TABLE m(cliente INTEGER, data INTEGER, dare REAL, avere REAL, doc INTEGER)", nullptr,
                 nullptr, nullptr);
    sqlite3_exec(q.db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(q.db, "INSERT INTO m VALUES(?,?,?,?,?)", -1, &ins, nullptr);
    ELEM* ultimo = nullptr;
    std::string chiavi, movimenti;
    uint32_t x = 4321;
    int32_t numero = 0;
    for (int e = 1; e <= n; ++e) {
      std::string t(40, ' ');
      ultimo = AccodaElemento(&q.archivio, ultimo, e, 0, t);
      ultimo->ValidoSel = true;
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
        sqlite3_bind_int(ins, 1, e);
        sqlite3_bind_int(ins, 2, m.Anno * 10000 + m.Mese * 100 + m.Giorno);
        sqlite3_bind_double(ins, 3, m.Dare);
        sqlite3_bind_double(ins, 4, m.Avere);
        sqlite3_bind_int(ins, 5, m.NumDoc);
        sqlite3_step(ins);
        sqlite3_reset(ins);
      }
    }
    sqlite3_finalize(ins);
    sqlite3_exec(q.db, "COMMIT", nullptr, nullptr, nullptr);
    if (!WriteWholeFile(PercorsoEC(1, "KEY"), chiavi) || !WriteWholeFile(PercorsoEC(1, "ARC"), movimenti)) std::abort();
  }
  Cartelle.CartellaArchivi = Cartelle.CartellaEstC = Cartelle.CartellaDocumenti = q.cartella;
  return q;
}

// The batch window's summary of the statements not balanced, with their open items, to the
// summary window.
void RiepilogoPartiteAperte(benchmark::State& state) {
  Prova& p = Dati(static_cast<int>(state.range(0)));
  int righe = 0;
  for (auto _ : state) {
    TFormStEstC f;
    f.Operazione = opRiepilogoEC;
    f.Archivio = &p.archivio;
    f.PiuElementi = true;
    PreparaStampaEC(f);
    f.RadioGroup4.ItemIndex = 1;  // a selection of the operations
    f.CheckBox4.Checked = true;   // each statement's open items too
    f.CheckBox2.Checked = true;
    VisibilitaStampaEC(f);
    f.RadioGroup1.ItemIndex = 2;  // not balanced
    VisibilitaSaldoStampaEC(f, false);
    ModalDriver::Script("TFormRpEstC", [&](TForm& r) {
      righe = static_cast<TFormRpEstC&>(r).JvSg.RowCount();
      r.ModalResult = mrCancel;
    });
    ElaboraEstrattiConto(f);
    ModalDriver::Reset();
  }
  state.counters["righe"] = righe;
}
BENCHMARK(RiepilogoPartiteAperte)->Arg(10000)->Arg(100000)->MinTime(2)->Unit(benchmark::kMillisecond);

// Each client's totals and the clients not balanced, every row fetched.
void SQLite(benchmark::State& state) {
  const Prova& p = Dati(static_cast<int>(state.range(0)));
  int righe = 0;
  for (auto _ : state) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(p.db,
                       "SELECT cliente, SUM(dare), SUM(avere) FROM m GROUP BY cliente "
                       "HAVING ABS(SUM(dare) - SUM(avere)) >= 0.01",
                       -1, &s, nullptr);
    double somma = 0;
    righe = 0;
    while (sqlite3_step(s) == SQLITE_ROW) somma += sqlite3_column_double(s, 1), ++righe;
    sqlite3_finalize(s);
    benchmark::DoNotOptimize(somma);
  }
  state.counters["righe"] = righe;
}
BENCHMARK(SQLite)->Arg(10000)->Arg(100000)->MinTime(2)->Unit(benchmark::kMillisecond);

QOR_LIMITE("riepilogo con partite aperte, 100.000 clienti, contro SQLite", "RiepilogoPartiteAperte/100000",
           "SQLite/100000", 3.0);
QOR_LIMITE("riepilogo con partite aperte, da 10.000 a 100.000 clienti", "RiepilogoPartiteAperte/100000",
           "RiepilogoPartiteAperte/10000", 11.0);

constexpr int kPagine = 1000;

// The loaded statement of the first client, printed kPagine times on one output.
void BM_PagineTesto(benchmark::State& state) {
  Prova& p = Dati(10000);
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
  Prova& p = Dati(10000);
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

QOR_BENCH_MAIN();
