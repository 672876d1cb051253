// The document summary of a year's sales invoices (list, totals, window opened and closed) and the
// sales VAT register of the same year (one row per VAT rate of each invoice and the totals by
// rate), at 10,000 and 100,000 invoices, against SQLite answering the same questions on the same
// rows in the same run: the invoices in order with the columns the list shows, and for the register
// the rows by rate in invoice order and their sums by rate. Bounds: each within 3x SQLite at
// 100,000 invoices and 10x the invoices within 11x the time. The raw read of the same key and
// header records is shown beside them. Grouping a list of 4,000 rows by name stays within 2.5x of
// grouping 2,000 (one pass with a map, not a scan of the rows for each row).
// The work is bound by memory (each 2,982-byte header is copied whole from the system's cache, in
// blocks, for the few fields shown): on a machine others load, run it with
// --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true, so that the work and its
// yardstick take turns and meet the same load.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>

#include "CartellaBench.h"
#include "Limiti.h"
#include "archive/qoDocFile.h"
#include "archive/qoParDoc.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qolibDate.h"
#include "documents/qoSysFat.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "transfers/qoRiepDt.h"
#include "transfers/qoRiepil.h"
#include "transfers/qoRiepilForm.h"

namespace {

constexpr int kAnno = 2024, kClienti = 2000;

struct Anno {
  int bollettario = 0;
  sqlite3* db = nullptr;
};

// n invoices of one year in a series of their own (one per size), written as a save leaves them,
// and the same rows in SQLite: one row per invoice and one per used VAT rate.
Anno& Dati(int n) {
  static std::map<int, Anno> fatti;
  auto it = fatti.find(n);
  if (it != fatti.end()) return it->second;
  Anno& r = fatti[n];
  r.bollettario = static_cast<int>(fatti.size()) - 1;
  const std::string cartella = CartellaBench("riepilogo");
  Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = cartella;
  DocAttivo.TipoDocAttivo = 1;
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile = kAnno;
  Bollettari[LeggiIndiceTipoDoc()].BollettarioUnicoOk = true;
  ImpostaBollettario(r.bollettario);
  if (fatti.size() == 1) {
    CaricaParametriTipo();
    ParametriDocumento.AggiornaMagazzino = false;
    SalvaParametriDocumento(CreaNomeFileSysDoc(1));
  }
  sqlite3_open(":memory:", &r.db);
  sqlite3_exec(r.db,
               "CREATE TABLE d(prog INTEGER PRIMARY KEY, data INTEGER, numero INTEGER, nome TEXT, piva TEXT, "
               "incassato INTEGER, nc INTEGER, imponibile REAL, iva REAL, totale REAL, esente REAL);"
               "CREATE TABLE a(prog INTEGER, aliquota REAL, imponibile REAL, iva REAL);"
               "CREATE INDEX a_prog ON a(prog)",
               nullptr, nullptr, nullptr);
  sqlite3_exec(r.db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt *sd = nullptr, *sa = nullptr;
  sqlite3_prepare_v2(r.db, "INSERT INTO d VALUES(?,?,?,?,?,?,?,?,?,?,?)", -1, &sd, nullptr);
  sqlite3_prepare_v2(r.db, "INSERT INTO a VALUES(?,?,?,?)", -1, &sa, nullptr);
  std::string chiavi, testate;
  TRecBuf vuota(DIM_CHIAVE_DOC);
  ScriviChiaveRecord(ChiaveAzzerata(), vuota);
  chiavi.append(vuota.Data(), DIM_CHIAVE_DOC);
  TRecBuf bt(DIM_TESTATA_DOC), bk(DIM_CHIAVE_DOC);
  for (int i = 1; i <= n; ++i) {
    const int g = i % 28 + 1, m = i % 12 + 1, c = (i * 7919) % kClienti;
    RecTestataDoc t;
    t.NomeDestinatario = "CLIENTE " + std::to_string(c);
    t.PartitaIva = "0123456789" + std::to_string(c % 10);
    t.GiornoDoc = static_cast<uint16_t>(g), t.MeseDoc = static_cast<uint16_t>(m), t.AnnoDoc = kAnno;
    t.CodiceDestinatario = c + 1;
    t.Progressivo = t.Progressivo2 = i;
    t.NumeroDoc = i;
    // Most invoices at 22%, every third also at 10%, every fiftieth a credit note.
    t.CodiceIva[0] = 22, t.ImponibileIva[0] = 100 + i % 50;
    if (i % 3 == 0) t.CodiceIva[1] = 10, t.ImponibileIva[1] = 40;
    t.TotaleImponibile = t.ImponibileIva[0] + t.ImponibileIva[1];
    t.TotaleIva = t.ImponibileIva[0] * 0.22 + t.ImponibileIva[1] * 0.10;
    t.TotaleDocumento = t.TotaleImponibile + t.TotaleIva;
    t.NotaCredito = i % 50 == 0;
    t.Incassato = i % 3 == 0;
    t.Stato = 'N';
    ScriviTestataRecord(t, bt);
    testate.append(bt.Data(), DIM_TESTATA_DOC);
    RecChiaveDoc k = ChiaveAzzerata();
    k.RecordTestata = i - 1;
    k.CodiceDestinatario = c + 1;
    k.Progressivo = i;
    k.DataChiave = ChiaveData(g, m, kAnno);
    k.Stato = 'N';
    ScriviChiaveRecord(k, bk);
    chiavi.append(bk.Data(), DIM_CHIAVE_DOC);
    sqlite3_bind_int(sd, 1, i);
    sqlite3_bind_int(sd, 2, kAnno * 10000 + m * 100 + g);
    sqlite3_bind_int(sd, 3, i);
    sqlite3_bind_text(sd, 4, t.NomeDestinatario.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(sd, 5, t.PartitaIva.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(sd, 6, t.Incassato);
    sqlite3_bind_int(sd, 7, t.NotaCredito);
    sqlite3_bind_double(sd, 8, t.TotaleImponibile);
    sqlite3_bind_double(sd, 9, t.TotaleIva);
    sqlite3_bind_double(sd, 10, t.TotaleDocumento);
    sqlite3_bind_double(sd, 11, t.TotaleEsente);
    sqlite3_step(sd);
    sqlite3_reset(sd);
    for (int s = 0; s < NUM_SLOT_IVA; ++s) {
      if (t.CodiceIva[s] == 0 && t.ImponibileIva[s] == 0) continue;
      sqlite3_bind_int(sa, 1, i);
      sqlite3_bind_double(sa, 2, t.CodiceIva[s]);
      sqlite3_bind_double(sa, 3, t.ImponibileIva[s]);
      sqlite3_bind_double(sa, 4, t.ImponibileIva[s] * t.CodiceIva[s] / 100);
      sqlite3_step(sa);
      sqlite3_reset(sa);
    }
  }
  sqlite3_finalize(sd);
  sqlite3_finalize(sa);
  sqlite3_exec(r.db, "COMMIT", nullptr, nullptr, nullptr);
  // The main set and its twin, as a save leaves them.
  for (const bool gemello : {false, true})
    if (!WriteWholeFile(CreaNomeFileDoc("KEY", gemello), chiavi) ||
        !WriteWholeFile(CreaNomeFileDoc("TST", gemello), testate) || !WriteWholeFile(CreaNomeFileDoc("DTT", gemello), ""))
      std::abort();
  DocAttivo.NumDocAttivo = n + 1;
  AggiornaUltimoNumero();
  // Written back before anything is timed: the system's writing of them would weigh on the runs.
  sync();
  return r;
}

void Corrente(const Anno& a, int modo) {
  DocAttivo.TipoDocAttivo = 1;
  ImpostaBollettario(a.bollettario);
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile = kAnno;
  StatoRiepilogo.ModoRiepilogo = modo;
  StatoRiepilogo.RiepilogoFatture = true;
  ParametriRiepilogo = RecParametriRiepilogo{};
  ParametriRiepilogo.AnnoDa = ParametriRiepilogo.AnnoA = kAnno;
  ParametriRiepilogo.NumDa = 1, ParametriRiepilogo.NumA = 99999999;
  ParametriRiepilogo.DataDa = ChiaveData(1, 1, kAnno), ParametriRiepilogo.DataA = ChiaveData(31, 12, kAnno);
}

// What the user waits on from the parameters' "OK": the list of documents made, the window filled
// (mode 1: the list and its totals; mode 2: the register page), shown and closed.
void Finestra(benchmark::State& state, int modo) {
  const Anno& a = Dati(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Corrente(a, modo);
    const RecParametriRiepilogo& p = ParametriRiepilogo;
    CreaListaDocumenti(StatoRiepilogo.ListaDocumentiRiepilogo, p.NumDa, p.NumA, p.DataDa, p.DataA, 0, 0, 0, kAnno,
                       kAnno, false);
    // Unscripted, the window is filled, shown and closed at once.
    ApriFinestraRiepilogo(kAnno, kAnno);
  }
}
void Riepilogo(benchmark::State& state) { Finestra(state, 1); }
void Registro(benchmark::State& state) { Finestra(state, 2); }
BENCHMARK(Riepilogo)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Registro)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The list: every invoice of the year in order with the columns the list shows, and its totals.
void SQLiteRiepilogo(benchmark::State& state) {
  const Anno& a = Dati(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(a.db,
                       "SELECT prog, data, numero, nome, piva, incassato, nc, imponibile, iva, totale FROM d "
                       "WHERE data BETWEEN 20240101 AND 20241231 ORDER BY prog",
                       -1, &s, nullptr);
    double somma = 0;
    size_t testo = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
      testo += static_cast<size_t>(sqlite3_column_bytes(s, 3)) + static_cast<size_t>(sqlite3_column_bytes(s, 4));
      const double segno = sqlite3_column_int(s, 6) ? -1 : 1;
      somma += segno * (sqlite3_column_double(s, 7) + sqlite3_column_double(s, 8) + sqlite3_column_double(s, 9)) +
               sqlite3_column_int(s, 0) + sqlite3_column_int(s, 1) + sqlite3_column_int(s, 2) + sqlite3_column_int(s, 5);
    }
    sqlite3_finalize(s);
    benchmark::DoNotOptimize(somma);
    benchmark::DoNotOptimize(testo);
  }
}
BENCHMARK(SQLiteRiepilogo)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The register: a row per used rate of each invoice in invoice order, then the sums by rate.
void SQLiteRegistro(benchmark::State& state) {
  const Anno& a = Dati(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(a.db,
                       "SELECT d.prog, d.data, d.numero, d.nome, d.nc, a.aliquota, a.imponibile, a.iva FROM d "
                       "JOIN a ON a.prog = d.prog WHERE d.data BETWEEN 20240101 AND 20241231 ORDER BY d.prog",
                       -1, &s, nullptr);
    double somma = 0;
    size_t testo = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
      testo += static_cast<size_t>(sqlite3_column_bytes(s, 3));
      const double segno = sqlite3_column_int(s, 4) ? -1 : 1;
      somma += segno * (sqlite3_column_double(s, 6) + sqlite3_column_double(s, 7)) + sqlite3_column_double(s, 5) +
               sqlite3_column_int(s, 0) + sqlite3_column_int(s, 1) + sqlite3_column_int(s, 2);
    }
    sqlite3_finalize(s);
    sqlite3_prepare_v2(a.db,
                       "SELECT a.aliquota, SUM(CASE WHEN d.nc THEN -a.imponibile ELSE a.imponibile END), "
                       "SUM(CASE WHEN d.nc THEN -a.iva ELSE a.iva END) FROM d JOIN a ON a.prog = d.prog "
                       "WHERE d.data BETWEEN 20240101 AND 20241231 GROUP BY a.aliquota",
                       -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW) somma += sqlite3_column_double(s, 1) + sqlite3_column_double(s, 2);
    sqlite3_finalize(s);
    benchmark::DoNotOptimize(somma);
    benchmark::DoNotOptimize(testo);
  }
}
BENCHMARK(SQLiteRegistro)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Beside them: every key record read, and the header record of each used key, one read each.
void LetturaChiaviTestate(benchmark::State& state) {
  const Anno& a = Dati(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Corrente(a, 1);
    TQorFile k, t;
    k.OpenRead(CreaNomeFileDoc("KEY", false), DIM_CHIAVE_DOC);
    t.OpenRead(CreaNomeFileDoc("TST", false), DIM_TESTATA_DOC);
    TRecBuf bk(DIM_CHIAVE_DOC), bt(DIM_TESTATA_DOC);
    RecChiaveDoc chiave;
    RecTestataDoc testata;
    double totale = 0;
    for (int64_t i = k.Size() - 1; i >= 1; --i) {
      k.ReadAt(i, bk.Data());
      LeggiChiaveRecord(bk, chiave);
      if (ChiaveLibera(chiave)) continue;
      t.ReadAt(chiave.RecordTestata, bt.Data());
      LeggiTestataRecord(bt, testata);
      totale += testata.TotaleDocumento;
    }
    benchmark::DoNotOptimize(totale);
  }
}
BENCHMARK(LetturaChiaviTestate)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A list of `righe` rows of 200 names, grouped by name.
void Raggruppa(benchmark::State& state) {
  const int righe = static_cast<int>(state.range(0));
  DocAttivo.TipoDocAttivo = 1;
  TFormRiepil f;
  f.JvSg.ColCount = 11;
  for (auto _ : state) {
    state.PauseTiming();
    f.JvSg.RowCount = righe + 1;
    for (int r = 1; r <= righe; ++r) {
      f.JvSg.Cells(1, r) = std::to_string(r);
      f.JvSg.Cells(2, r) = "10/03/2024";
      f.JvSg.Cells(3, r) = std::to_string(r);
      f.JvSg.Cells(7, r) = "Cliente " + std::to_string(r % 200);
      f.JvSg.Cells(8, r) = "100,00";
      f.JvSg.Cells(9, r) = "22,00";
      f.JvSg.Cells(10, r) = "122,00";
    }
    f.BitBtn_Raggruppa.Enabled = true;
    state.ResumeTiming();
    f.RaggruppaRiepilogo(7);
  }
}
BENCHMARK(Raggruppa)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(5);

QOR_LIMITE("riepilogo di 100.000 fatture, contro SQLite", "Riepilogo/100000", "SQLiteRiepilogo/100000", 3.0);
QOR_LIMITE("riepilogo da 10.000 a 100.000 fatture", "Riepilogo/100000", "Riepilogo/10000", 11.0);
QOR_LIMITE("registro IVA di 100.000 fatture, contro SQLite", "Registro/100000", "SQLiteRegistro/100000", 3.0);
QOR_LIMITE("registro IVA da 10.000 a 100.000 fatture", "Registro/100000", "Registro/10000", 11.0);
QOR_LIMITE("SQLite, riepilogo da 10.000 a 100.000 fatture", "SQLiteRiepilogo/100000", "SQLiteRiepilogo/10000", 11.0);
QOR_LIMITE("raggruppamento da 2.000 a 4.000 righe", "Raggruppa/4000", "Raggruppa/2000", 2.5);

}  // namespace

int main(int argc, char** argv) {
  const int esito = limiti::Principale(argc, argv);
  LiberaFinestraAttesa();
  return esito;
}
