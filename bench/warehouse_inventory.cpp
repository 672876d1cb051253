// The inventory computation and the current-quantity recalculation over a year of 1,000,000
// movements for 100,000 items, with SQLite as the yardstick: the same rows in an in-memory table
// (no index, as the journal has none), the same per-item aggregate. The whole "Calcola" with the
// other item fields writes every item's record; its yardstick is the pass plus a raw write of the
// items' record file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "CartellaBench.h"
#include "archive/qoArcCar.h"
#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoglArch.h"
#include "archive/qoglPnoM.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "platform/os/QorFile.h"
#include "warehouse/qoPnMInv.h"

namespace {

// The sizes give about ten movements an item on average, in the journal and in the SQLite table
// alike.
constexpr int kMovimenti = 1000000;
constexpr int kArticoli = 100000;
constexpr int kAnno = 2024;

// Zero padding keeps the codes at seven characters up to 999,999: Codice(42) gives "A000042". The
// text order of the codes is therefore their numeric order.
std::string Codice(int i) {
  char b[16];
  std::snprintf(b, sizeof b, "A%06d", i);
  return b;
}

struct Dati {
  std::string cartella;
  sqlite3* db = nullptr;
};

// The set-up cannot go on without its tables, so an SQL error is printed and ends the program.
void Esegui(sqlite3* db, const char* sql) {
  char* errore = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &errore) != SQLITE_OK) {
    std::fprintf(stderr, "sqlite: %s\n", errore ? errore : "?");
    std::abort();
  }
}

// The movements of both files, the items archive with every item selected, the SQLite tables.
Dati& Prepara() {
  // The initializer runs at the first call only: the benchmarks share one folder, one archive and
  // one database, and whichever runs first builds them before its timed loop starts.
  static Dati d = [] {
    Dati r;
    r.cartella = CartellaBench("inventario");
    std::filesystem::create_directories(r.cartella);
    ImpostaCartellaProgramma(r.cartella);
    Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = Cartelle.CartellaPnotaMag =
        r.cartella;
    DataOggi.GiornoOggi = 15, DataOggi.MeseOggi = 3, DataOggi.AnnoOggi = kAnno + 1;
    // Overwriting puts the template archive back over files already in the folder, so the items
    // are appended to the template's contents and not to those of an earlier build.
    for (const char* ext : {".A1K", ".A1R", ".DAT", ".NCD"})
      std::filesystem::copy_file(std::string(QOR_RESOURCES_DIR) + "/Archivi/ARTICOLI" + ext,
                                 r.cartella + "ARTICOLI" + ext, std::filesystem::copy_options::overwrite_existing);
    ArchArticoli = new RecArchivio;
    ArchArticoli->TipoArc7 = AArticoli78;
    if (!CaricaArchivio(ArchArticoli, "ARTICOLI", false, false) || !ApriArchivio(ArchArticoli, false, false))
      std::abort();
    const int campoCodice = TrovaCampoDef(ArchArticoli, 1);
    for (int i = 1; i <= kArticoli; ++i) {
      std::string t;
      CreaRigaVuota(t, false);
      ScriviCampo(ArchArticoli, t, Codice(i), campoCodice);
      int32_t codice = 0;
      AccodaAnagrafica(ArchArticoli, t, codice, true);
    }
    // The archive is closed after the appends and loaded again. The selection and PElemtr are set
    // after this second load, because they apply to the element list it leaves in PE.
    CHIUDI_ARC_REC(ArchArticoli);
    if (!CaricaArchivio(ArchArticoli, "ARTICOLI", false, false)) std::abort();
    ImpostaValidoGrdSel(ArchArticoli->PE, true);
    ArchArticoli->PElemtr = ArchArticoli->PE;

    sqlite3_open(":memory:", &r.db);
    Esegui(r.db, "CREATE TABLE mov(cod TEXT, tipo INTEGER, qta REAL, prezzo REAL, costo REAL)");
    Esegui(r.db, "CREATE TABLE q(cod TEXT, qta REAL)");
    // One transaction holds the two million inserts of both passes, which spares SQLite a commit
    // for each row.
    Esegui(r.db, "BEGIN");
    sqlite3_stmt* mov = nullptr;
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(r.db, "INSERT INTO mov VALUES(?,?,?,?,?)", -1, &mov, nullptr);
    sqlite3_prepare_v2(r.db, "INSERT INTO q VALUES(?,?)", -1, &q, nullptr);
    // The first pass fills the journal file and table mov, the second the quantities file and
    // table q. Each movement goes to the file and to the table in the same step, so both sides of
    // a comparison work on the same rows.
    for (bool quantita : {false, true}) {
      std::string file;
      file.reserve(static_cast<size_t>(kMovimenti + 1) * DIM_MOV_MAG);
      TRecBuf b;
      RecMovMag m;
      // A default record leads the file, ahead of movement 1, hence the extra record in the
      // reserve.
      ScriviMovimentoRecord(m, b);
      file += b.Bytes();
      uint32_t x = quantita ? 777u : 12345u;
      for (int i = 1; i <= kMovimenti; ++i) {
        // Unsigned arithmetic wraps modulo 2^32, so the sequence repeats exactly from run to run.
        // The fields below are cut from different shifts of x.
        x = x * 1103515245u + 12345u;
        m.NumRec = i;
        m.TipoMov = static_cast<uint16_t>((x >> 8) % (quantita ? 12 : 8));
        // Days stop at 28, so each date exists in its month. The file is not in date order:
        // movement 1 falls on 2 February, movement 12 on 13 January.
        m.Giorno = static_cast<uint16_t>(1 + i % 28), m.Mese = static_cast<uint16_t>(1 + i % 12), m.Anno = kAnno;
        m.Qta = 1 + (x >> 20) % 50;
        // The lowest bit of this generator flips at each step. From the odd seed 777 the
        // odd-numbered movements stay positive and the even-numbered ones turn negative.
        if (quantita && (x & 1)) m.Qta = -m.Qta;
        m.Importo = 3.5 + (x >> 12) % 7;
        m.Costo = 2.5 + (x >> 16) % 5;
        // The remainder runs from 0 to 99,999, so adding 1 keeps the code among the items appended
        // to the archive.
        m.CodArt = Codice(1 + static_cast<int>((x >> 4) % kArticoli));
        ScriviMovimentoRecord(m, b);
        file += b.Bytes();
        sqlite3_stmt* s = quantita ? q : mov;
        // SQLITE_TRANSIENT makes SQLite copy the text, since m.CodArt is overwritten at the next
        // movement.
        sqlite3_bind_text(s, 1, m.CodArt.c_str(), -1, SQLITE_TRANSIENT);
        if (quantita) {
          sqlite3_bind_double(s, 2, m.Qta);
        } else {
          sqlite3_bind_int(s, 2, m.TipoMov);
          sqlite3_bind_double(s, 3, m.Qta);
          sqlite3_bind_double(s, 4, m.Importo);
          sqlite3_bind_double(s, 5, m.Costo);
        }
        sqlite3_step(s);
        // A stepped statement must be reset before it takes new bindings, or the next bind is
        // refused.
        sqlite3_reset(s);
      }
      if (!WriteWholeFile(PercorsoPnotaMag(kAnno, quantita), file)) std::abort();
    }
    sqlite3_finalize(mov);
    sqlite3_finalize(q);
    Esegui(r.db, "COMMIT");
    return r;
  }();
  return d;
}

OpzioniInventario Opzioni() {
  OpzioniInventario o;
  o.Anno = kAnno;
  o.Interattivo = false;
  o.AggiornaAnagrafica = true;
  return o;
}

// Every result row read, as the program reads its figures.
double Interroga(sqlite3* db, const char* sql) {
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
  double somma = 0;
  // Column 0 is the item's code, so the sum starts at column 1. Returning it gives the caller a
  // value to keep, and the column reads cannot be dropped as unused.
  while (sqlite3_step(s) == SQLITE_ROW)
    for (int c = 1; c < sqlite3_column_count(s); ++c) somma += sqlite3_column_double(s, c);
  sqlite3_finalize(s);
  return somma;
}

// Stock, weighted average, loaded and sold figures per item.
void BM_PassaggioPrimaNota(benchmark::State& state) {
  Prepara();
  for (auto _ : state) {
    AccumulaMovimentiInventario(Opzioni(), false);
    benchmark::DoNotOptimize(ArchArticoli->PE->QtaAtt);
  }
}
BENCHMARK(BM_PassaggioPrimaNota)->Unit(benchmark::kMillisecond);

// Types 3, 4, 5 and 7 count as outgoing. An item with 10 pieces of type 0 and 4 of type 4 gets
// stock 6, loaded 10 and sold 4, with the loaded value at cost and the sold value at price.
void BM_SqlitePassaggioPrimaNota(benchmark::State& state) {
  Dati& d = Prepara();
  for (auto _ : state)
    benchmark::DoNotOptimize(Interroga(
        d.db,
        "SELECT cod,"
        " SUM(CASE WHEN tipo IN (3,4,5,7) THEN -qta ELSE qta END),"
        " SUM(CASE WHEN tipo IN (3,4,5,7) THEN 0 ELSE qta END),"
        " SUM(CASE WHEN tipo IN (3,4,5,7) THEN 0 ELSE qta*costo END),"
        " SUM(CASE WHEN tipo IN (3,4,5,7) THEN qta ELSE 0 END),"
        " SUM(CASE WHEN tipo IN (3,4,5,7) THEN qta*prezzo ELSE 0 END)"
        " FROM mov GROUP BY cod"));
}
BENCHMARK(BM_SqlitePassaggioPrimaNota)->Unit(benchmark::kMillisecond);

// "Calcola" with "Aggiornare anche gli altri campi dell'anagrafica": the pass and 100,000 records.
void BM_CalcolaConAnagrafica(benchmark::State& state) {
  Prepara();
  for (auto _ : state) benchmark::DoNotOptimize(CalcolaDatiInventario(Opzioni(), false));
}
BENCHMARK(BM_CalcolaConAnagrafica)->Unit(benchmark::kMillisecond);

// The items' record file written whole, in place, as raw bytes.
void BM_ScritturaGrezzaArchivio(benchmark::State& state) {
  Dati& d = Prepara();
  const std::string percorso = d.cartella + "ARTICOLI.A1R";
  // The bytes are read before the timed loop, so only the writing is measured, and the file gets
  // back the contents it had.
  std::string byte;
  {
    TQorFile f;
    f.OpenRead(percorso);
    byte.resize(static_cast<size_t>(f.SizeBytes()));
    f.ReadBytes(byte.data(), static_cast<int64_t>(byte.size()));
  }
  for (auto _ : state) {
    // Without O_CREAT or O_TRUNC the existing file is overwritten at its present length.
    const int fd = open(percorso.c_str(), O_WRONLY);
    size_t fatto = 0;
    while (fatto < byte.size()) {
      // pwrite may take fewer bytes than asked, so the loop goes on from the offset reached.
      const ssize_t n = pwrite(fd, byte.data() + fatto, byte.size() - fatto, static_cast<off_t>(fatto));
      if (n <= 0) break;
      fatto += static_cast<size_t>(n);
    }
    close(fd);
  }
  state.counters["byte"] = static_cast<double>(byte.size());
}
BENCHMARK(BM_ScritturaGrezzaArchivio)->Unit(benchmark::kMillisecond);

// The current quantity summed from its movements: the pass, and the whole run writing the items.
void BM_PassaggioQuantita(benchmark::State& state) {
  Prepara();
  for (auto _ : state) {
    AccumulaMovimentiInventario(Opzioni(), true);
    benchmark::DoNotOptimize(ArchArticoli->PE->QtaAtt);
  }
}
BENCHMARK(BM_PassaggioQuantita)->Unit(benchmark::kMillisecond);

// The quantities in q already carry their sign, so a plain SUM is enough, with no split by type.
void BM_SqliteSommaQuantita(benchmark::State& state) {
  Dati& d = Prepara();
  for (auto _ : state) benchmark::DoNotOptimize(Interroga(d.db, "SELECT cod, SUM(qta) FROM q GROUP BY cod"));
}
BENCHMARK(BM_SqliteSommaQuantita)->Unit(benchmark::kMillisecond);

void BM_RicalcolaQuantita(benchmark::State& state) {
  Prepara();
  // Opzioni() returns a new value, so setting Quantita here leaves the other benchmarks' options
  // alone.
  OpzioniInventario o = Opzioni();
  o.Quantita = 1;
  for (auto _ : state) benchmark::DoNotOptimize(RicalcolaQtaDaMovimenti(o, false));
}
BENCHMARK(BM_RicalcolaQuantita)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
