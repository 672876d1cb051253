// The turnover analysis by month ("07 Mese", "Totale documento") over 10,000 and 100,000 invoices
// of one year, with the result grid, against SQLite grouping the same rows (date, client, town,
// taxable amount) by month in an in-memory table. Bounds: within 3x SQLite at 100,000 invoices,
// and 10x the invoices within 11x the time.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "CartellaBench.h"
#include "Limiti.h"
#include "archive/qoDocFile.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Grids.h"
#include "statistics/qoStatFatt.h"

namespace {

constexpr int kAnno = 2023, kClienti = 2000;

// One data set as both benchmarks use it: the series its invoices are filed under, and the SQLite
// connection holding the same rows. The connection stays open after Dati returns, since later
// calls for that size get the same entry back.
struct Anno {
  int bollettario = 0;
  sqlite3* db = nullptr;
};

// n invoices in the series of their own (one per size), and the same rows in SQLite.
Anno& Dati(int n) {
  // Each size is built once and then handed back. References into a std::map survive later
  // insertions, so the entry returned for 10,000 stays valid when 100,000 is added.
  static std::map<int, Anno> fatti;
  auto it = fatti.find(n);
  if (it != fatti.end()) return it->second;
  Anno& r = fatti[n];
  // The entry is already in the map here, so the first size built gets series 0 and the second
  // gets series 1.
  r.bollettario = static_cast<int>(fatti.size()) - 1;
  Cartelle.CartellaDocumenti = CartellaBench("fatturato-mese");
  DocAttivo.TipoDocAttivo = 1;
  DocAttivo.AnnoLavoro = kAnno;
  Bollettari[LeggiIndiceTipoDoc()].BollettarioUnicoOk = true;
  ImpostaBollettario(r.bollettario);
  sqlite3_open(":memory:", &r.db);
  sqlite3_exec(r.db, "CREATE TABLE f(data INTEGER, cliente TEXT, citta TEXT, imponibile REAL, esente REAL)", nullptr,
               nullptr, nullptr);
  // One transaction round all the inserts; without it SQLite would run each INSERT as a
  // transaction of its own.
  sqlite3_exec(r.db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(r.db, "INSERT INTO f VALUES(?,?,?,?,?)", -1, &s, nullptr);
  std::string chiavi, testate;
  TRecBuf vuota(DIM_CHIAVE_DOC);
  // The key file opens with a zeroed record and the header file does not. Invoice i therefore has
  // its key at position i and its header at position i - 1, which is why RecordTestata is i - 1
  // below.
  ScriviChiaveRecord(ChiaveAzzerata(), vuota);
  chiavi.append(vuota.Data(), DIM_CHIAVE_DOC);
  for (int i = 1; i <= n; ++i) {
    // Days stop at 28, so every month accepts them. Invoice 1 falls on 2 February for client 7919
    // % 2000 = 1919. 7919 shares no factor with 2000, so any 2,000 invoices in a row touch each
    // client once.
    const int g = i % 28 + 1, m = i % 12 + 1, c = (i * 7919) % kClienti;
    RecTestataDoc t;
    t.NomeDestinatario = "CLIENTE " + std::to_string(c);
    t.Citta = "CITTA " + std::to_string(c % 50);
    t.GiornoDoc = static_cast<uint16_t>(g), t.MeseDoc = static_cast<uint16_t>(m), t.AnnoDoc = kAnno;
    t.CodiceDestinatario = c + 1;
    t.Progressivo = t.Progressivo2 = i;
    t.TotaleImponibile = 100 + i % 50;
    t.Stato = 'N';
    TRecBuf bt(DIM_TESTATA_DOC);
    ScriviTestataRecord(t, bt);
    testate.append(bt.Data(), DIM_TESTATA_DOC);
    RecChiaveDoc k = ChiaveAzzerata();
    k.RecordTestata = i - 1;
    k.CodiceDestinatario = c + 1;
    k.Progressivo = i;
    k.DataChiave = ChiaveData(g, m, kAnno);
    k.Stato = 'N';
    TRecBuf bk(DIM_CHIAVE_DOC);
    ScriviChiaveRecord(k, bk);
    chiavi.append(bk.Data(), DIM_CHIAVE_DOC);
    // The date becomes a yyyymmdd integer, 20230202 for invoice 1, so that a range test follows
    // the calendar.
    sqlite3_bind_int(s, 1, kAnno * 10000 + m * 100 + g);
    // SQLITE_TRANSIENT makes SQLite copy the text: a binding outlives sqlite3_reset, while t ends
    // with each pass.
    sqlite3_bind_text(s, 2, t.NomeDestinatario.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 3, t.Citta.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(s, 4, t.TotaleImponibile);
    sqlite3_bind_double(s, 5, t.TotaleEsente);
    sqlite3_step(s);
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  sqlite3_exec(r.db, "COMMIT", nullptr, nullptr, nullptr);
  if (!WriteWholeFile(CreaNomeFileDoc("KEY", false), chiavi) || !WriteWholeFile(CreaNomeFileDoc("TST", false), testate))
    std::abort();
  return r;
}

void Analisi(benchmark::State& state) {
  const Anno& a = Dati(static_cast<int>(state.range(0)));
  // Selected again here because Dati returns early for a size already built, leaving whichever
  // series was last active.
  ImpostaBollettario(a.bollettario);
  ParametriFatturato p;
  p.GiornoDa = 1, p.MeseDa = 1, p.AnnoDa = kAnno;
  p.GiornoA = 31, p.MeseA = 12, p.AnnoA = kAnno;
  p.Raggruppamento = rfMese;
  p.Utilizzo = ufDocumento;
  TStringGrid g;
  g.ColCount = 5;
  for (auto _ : state) {
    if (!EseguiCalcoloFatturato(p)) std::abort();
    MostraRisultatiFatturato(g, NomeRaggruppamentoFatturato(rfMese), p.Utilizzo, p.Calcolo, true);
    benchmark::DoNotOptimize(g.Cells(1, 1));
  }
  state.counters["movimenti"] = StatoFatturato.Movimenti;
}
BENCHMARK(Analisi)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same answer: every row read, grouped by month, the totals fetched, and the number of
// clients (name and town) of the whole period that the analysis shows beside them.
void SQLite(benchmark::State& state) {
  const Anno& a = Dati(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    sqlite3_stmt* s = nullptr;
    // Preparing is part of the timed work. For 20230202, data / 100 is 202302 and % 100 leaves
    // month 2. The dates are written out in both queries, so a change of kAnno must be made there
    // too.
    sqlite3_prepare_v2(a.db,
                       "SELECT (data / 100) % 100, SUM(imponibile + esente) "
                       "FROM f WHERE data BETWEEN 20230101 AND 20231231 GROUP BY 1",
                       -1, &s, nullptr);
    double somma = 0;
    while (sqlite3_step(s) == SQLITE_ROW) somma += sqlite3_column_double(s, 1);
    sqlite3_finalize(s);
    // The '*' keeps name and town apart, so two different pairs cannot join into one text. The
    // town follows from the client number, so both sizes count 2,000.
    sqlite3_prepare_v2(a.db,
                       "SELECT COUNT(DISTINCT cliente || '*' || citta) FROM f WHERE data BETWEEN 20230101 AND 20231231",
                       -1, &s, nullptr);
    if (sqlite3_step(s) == SQLITE_ROW) somma += sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    benchmark::DoNotOptimize(somma);
  }
}
BENCHMARK(SQLite)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The names are the function and its argument as the library prints them; renaming a benchmark or
// changing an Arg must be repeated here.
QOR_LIMITE("analisi per mese, 100.000 fatture, contro SQLite", "Analisi/100000", "SQLite/100000", 3.0);
QOR_LIMITE("analisi per mese, da 10.000 a 100.000 fatture", "Analisi/100000", "Analisi/10000", 11.0);
QOR_LIMITE("SQLite, da 10.000 a 100.000 fatture", "SQLite/100000", "SQLite/10000", 11.0);

}  // namespace

QOR_BENCH_MAIN();
