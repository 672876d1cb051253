// The warehouse journal search over the shared year of 1,000,000 movements (GiornaleProva.h): a
// "contiene" filter on the item code grouped on "Codice", against SQLite running the same filter
// and grouping on the same rows held in memory; and the sort of the listed rows at 10,000 and
// 100,000 rows, which must grow about as n log n.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <random>
#include <string>

#include "GiornaleProva.h"
#include "masterdata/qoCateg.h"
#include "platform/os/Clock.h"
#include "warehouse/qoPnMric.h"
#include "warehouse/qoPnMricForm.h"
#include "warehouse/qoPnotaM.h"

namespace {

using giornaleprova::kAnno;
using giornaleprova::kMovimenti;

constexpr const char* kTesto = "ART12";  // ART12, ART120..ART129, ART1200..ART1299: 111 items

// The search window set on the whole year, filter 1 "contiene" on the code, grouped on it.
void PreparaFinestra(TFormPnMric& f) {
  Categorie.VersioneCategorie = 1;
  ImpostaFinestraRicerca(f);
  f.DateTimePicker1.Date = EncodeDate(kAnno, 1, 1);
  f.DateTimePicker2.Date = EncodeDate(kAnno, 12, 31);
  f.CheckBox10.Checked = true;
  f.ComboBox1.ItemIndex = ColPmCodice - 2;
  f.Edit1.Text = kTesto;
  f.CheckBox17.Checked = true;
  f.CheckBox21.Checked = true;
  f.ComboBox4.ItemIndex = ColPmCodice - 2;
  f.CheckBox25.Checked = true;
  ImpostaFiltriRicerca(f);
}

void BM_RicercaContieneRaggruppata(benchmark::State& state) {
  giornaleprova::Cartella();
  TFormPnMric f;
  PreparaFinestra(f);
  for (auto _ : state) {
    EseguiRicercaPnotaMag(f);
    benchmark::DoNotOptimize(f.Trovate);
  }
  state.counters["righe"] = f.Trovate;
  state.SetItemsProcessed(state.iterations() * kMovimenti);
}
BENCHMARK(BM_RicercaContieneRaggruppata)->Unit(benchmark::kMillisecond);

// The same rows in an in-memory SQLite table, loaded before timing.
sqlite3* Database() {
  static sqlite3* db = [] {
    sqlite3* d = nullptr;
    sqlite3_open(":memory:", &d);
    sqlite3_exec(d,
                 "CREATE TABLE mov(numrec INTEGER, tipo INTEGER, chiave INTEGER, codice TEXT, descr TEXT, "
                 "qta REAL, prezzo REAL, costo REAL, sconto REAL, nome TEXT)",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(d, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(d, "INSERT INTO mov VALUES(?,?,?,?,?,?,?,?,?,?)", -1, &s, nullptr);
    uint32_t x = 12345;
    RecMovMag m;
    for (int i = 1; i <= kMovimenti; ++i) {
      giornaleprova::Movimento(i, x, m);
      sqlite3_bind_int(s, 1, m.NumRec);
      sqlite3_bind_int(s, 2, m.TipoMov);
      sqlite3_bind_int(s, 3, m.Giorno + 31 * m.Mese + 372 * m.Anno);
      sqlite3_bind_text(s, 4, m.CodArt.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(s, 5, m.DescrArt.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_double(s, 6, m.Qta);
      sqlite3_bind_double(s, 7, m.Importo);
      sqlite3_bind_double(s, 8, m.Costo);
      sqlite3_bind_double(s, 9, m.Sconto);
      sqlite3_bind_text(s, 10, m.Nominativo.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_step(s);
      sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_exec(d, "COMMIT", nullptr, nullptr, nullptr);
    return d;
  }();
  return db;
}

void BM_SQLiteStessaRicerca(benchmark::State& state) {
  sqlite3* db = Database();
  sqlite3_stmt* s = nullptr;
  // The period, the text contained in the upper-cased code, one row per kind and code with the
  // quantity and the sales' amount and cost.
  sqlite3_prepare_v2(db,
                     "SELECT tipo, upper(trim(codice)) AS k, min(numrec), sum(qta), "
                     "sum(CASE WHEN tipo BETWEEN 3 AND 5 THEN qta*prezzo END), "
                     "sum(CASE WHEN tipo BETWEEN 3 AND 5 THEN qta*costo END) "
                     "FROM mov WHERE chiave BETWEEN ?1 AND ?2 AND instr(upper(trim(codice)), ?3) > 0 "
                     "GROUP BY tipo, k ORDER BY min(numrec)",
                     -1, &s, nullptr);
  sqlite3_bind_int(s, 1, 1 + 31 * 1 + 372 * kAnno);
  sqlite3_bind_int(s, 2, 31 + 31 * 12 + 372 * kAnno);
  sqlite3_bind_text(s, 3, kTesto, -1, SQLITE_STATIC);
  int righe = 0;
  for (auto _ : state) {
    righe = 0;
    while (sqlite3_step(s) == SQLITE_ROW) ++righe;
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  state.counters["righe"] = righe;
  state.SetItemsProcessed(state.iterations() * kMovimenti);
}
BENCHMARK(BM_SQLiteStessaRicerca)->Unit(benchmark::kMillisecond);

// The listed rows sorted on the description (text) and the running quantity made again.
void BM_OrdinaRighe(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TFormPnMric f;
  Categorie.VersioneCategorie = 1;
  ImpostaFinestraRicerca(f);
  f.JvSg.RowCount = n + 2;
  std::mt19937 caso(57);
  auto riempi = [&] {
    for (int r = 1; r <= n; ++r) {
      const int k = static_cast<int>(caso() % 50000);
      f.JvSg.Cells(ColPmNumero, r) = std::to_string(r);
      f.JvSg.Cells(ColPmData, r) = "01/03/2024";
      f.JvSg.Cells(ColPmDescr, r) = "Articolo " + std::to_string(k);
      f.JvSg.Cells(ColPmTipo, r) = "2 C-man";
      f.JvSg.Cells(ColPmQta, r) = std::to_string(k % 9);
      f.JvSg.Cells(ColPmCodice, r) = "ART" + std::to_string(k % 10000);
      f.JvSg.Cells(ColPmUm, r) = "PZ";
      f.JvSg.Cells(ColPmCosto, r) = "2,5";
      f.JvSg.Cells(ColPmDoc, r) = std::to_string(k % 700);
      f.JvSg.Cells(ColPmNome, r) = "Cliente " + std::to_string(k % 700);
      f.JvSg.Cells(ColPmNuovo, r) = " ";
    }
  };
  f.Trovate = n;
  for (auto _ : state) {
    state.PauseTiming();
    riempi();
    state.ResumeTiming();
    OrdinaRigheGriglia(f.JvSg, 1, n, ColPmDescr, false, true, false);
    CalcolaProgressivoRicerca(f);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_OrdinaRighe)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  giornaleprova::Rimuovi();
  return 0;
}
