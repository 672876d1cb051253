// The stock valuation (current quantity times last cost, one grid row per item with its code,
// description, unit, quantity, cost and amount) over 100,000 and 1,000,000 items, against SQLite
// reading the same columns of the same rows from an in-memory table, filtering on the amount and
// summing quantity and amount. Bounds: 1,000,000 items within 3x SQLite; 10x the items within 11x
// the time.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "CartellaBench.h"
#include "Limiti.h"
#include "archive/qoArcCar.h"
#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoParSys.h"
#include "archive/qoglArch.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "platform/os/Memory.h"
#include "platform/os/QorFile.h"
#include "warehouse/qoValMag.h"

namespace {

struct Dati {
  RecArchivio* archivio = nullptr;
  sqlite3* db = nullptr;
};

std::string Codice(int i) {
  char b[16];
  std::snprintf(b, sizeof b, "A%07d", i);
  return b;
}

// n items in an archive of their own and in SQLite.
Dati& Prepara(int n) {
  static std::map<int, Dati> fatti;
  auto it = fatti.find(n);
  if (it != fatti.end()) {
    ArchArticoli = it->second.archivio;
    return it->second;
  }
  Dati& r = fatti[n];
  const std::string d = CartellaBench("valorizzazione-" + std::to_string(n));
  ImpostaCartellaProgramma(d);
  Cartelle.CartellaServer = Cartelle.CartellaArchivi = d;
  for (const char* ext : {".A1K", ".A1R", ".DAT", ".NCD"})
    std::filesystem::copy_file(std::string(QOR_RESOURCES_DIR) + "/Archivi/ARTICOLI" + ext, d + "ARTICOLI" + ext,
                               std::filesystem::copy_options::overwrite_existing);
  ArchArticoli = new RecArchivio;
  ArchArticoli->TipoArc7 = AArticoli78;
  if (!CaricaArchivio(ArchArticoli, "ARTICOLI", false, false) || !ApriArchivio(ArchArticoli, false, false)) std::abort();
  const int cCodice = TrovaCampoDef(ArchArticoli, 1), cDescr = TrovaCampoDef(ArchArticoli, 3),
            cUm = TrovaCampoDef(ArchArticoli, 4), cQta = TrovaCampoDef(ArchArticoli, 22),
            cCosto = TrovaCampoDef(ArchArticoli, 28);
  sqlite3_open(":memory:", &r.db);
  sqlite3_exec(r.db, "CREATE TABLE a(cod TEXT, descr TEXT, um TEXT, qta REAL, costo REAL)", nullptr, nullptr, nullptr);
  sqlite3_exec(r.db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(r.db, "INSERT INTO a VALUES(?,?,?,?,?)", -1, &s, nullptr);
  uint32_t x = 4242;
  for (int i = 1; i <= n; ++i) {
    x = x * 1103515245u + 12345u;
    const double q = static_cast<double>((x >> 8) % 200) - 20, c = 1 + (x >> 16) % 5000 / 100.0;
    const std::string codice = Codice(i), descr = "Articolo di magazzino " + std::to_string(i);
    std::string t;
    CreaRigaVuota(t, false);
    ScriviCampo(ArchArticoli, t, codice, cCodice);
    ScriviCampo(ArchArticoli, t, descr, cDescr);
    ScriviCampo(ArchArticoli, t, "PZ", cUm);
    ScriviCampo(ArchArticoli, t, FormattaNumero(ParametriSys.FormatoQuantita, false, q), cQta);
    ScriviCampo(ArchArticoli, t, FormattaNumero(ParametriSys.FormatoCosti, false, c), cCosto);
    int32_t interno = 0;
    AccodaAnagrafica(ArchArticoli, t, interno, true);
    sqlite3_bind_text(s, 1, codice.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, descr.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 3, "PZ", -1, SQLITE_STATIC);
    sqlite3_bind_double(s, 4, q);
    sqlite3_bind_double(s, 5, c);
    sqlite3_step(s);
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  sqlite3_exec(r.db, "COMMIT", nullptr, nullptr, nullptr);
  CHIUDI_ARC_REC(ArchArticoli);
  {
    // Loaded as the start-up loads a large archive: its heap reserved in one step (which also
    // leaves the allocator mapping every large block apart, as in the running program).
    THeapReserve memoria(HeapReserveForArchives(FileSize(d + "ARTICOLI.A1R")));
    if (!CaricaArchivio(ArchArticoli, "ARTICOLI", false, false)) std::abort();
  }
  ImpostaValidoGrdSel(ArchArticoli->PE, true);
  ArchArticoli->PElemtr = ArchArticoli->PE;
  r.archivio = ArchArticoli;
  return r;
}

void Valorizzazione(benchmark::State& state) {
  Prepara(static_cast<int>(state.range(0)));
  OpzioniValorizzazione o;
  o.Valore = 0;     // last cost
  o.Quantita = 1;   // current quantity
  o.SoloQuantita = false;
  o.Filtro = 0;     // amount above zero
  int articoli = 0;
  for (auto _ : state) {
    RisultatoValorizzazione r = CalcolaValorizzazione(o);
    articoli = r.Articoli;
    benchmark::DoNotOptimize(r.TotaleImporto);
  }
  state.counters["articoli"] = articoli;
}
BENCHMARK(Valorizzazione)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Every column of every kept row fetched, as the grid gets them, and the two totals.
void SQLite(benchmark::State& state) {
  Dati& d = Prepara(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(d.db, "SELECT rowid, cod, descr, um, qta, costo, qta * costo FROM a WHERE qta * costo > 0", -1, &s,
                       nullptr);
    double q = 0, imp = 0;
    size_t byte = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
      for (int c = 1; c <= 3; ++c) byte += static_cast<size_t>(sqlite3_column_bytes(s, c)) + (sqlite3_column_text(s, c) != nullptr);
      q += sqlite3_column_double(s, 4);
      imp += sqlite3_column_double(s, 6);
    }
    sqlite3_finalize(s);
    benchmark::DoNotOptimize(q + imp + static_cast<double>(byte));
  }
}
BENCHMARK(SQLite)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

QOR_LIMITE("valorizzazione di 1.000.000 articoli, contro SQLite", "Valorizzazione/1000000", "SQLite/1000000", 3.0);
QOR_LIMITE("valorizzazione da 100.000 a 1.000.000 articoli", "Valorizzazione/1000000", "Valorizzazione/100000", 11.0);
QOR_LIMITE("SQLite da 100.000 a 1.000.000 articoli", "SQLite/1000000", "SQLite/100000", 11.0);

}  // namespace

QOR_BENCH_MAIN();
