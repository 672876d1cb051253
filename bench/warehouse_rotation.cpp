// The stock rotation of a year of 1,000,000 movements for 20,000 items, with SQLite as the
// yardstick: the same rows in an in-memory table (no index, as the journal has none), each item's
// loaded, sold and stock sums. And the stock valuation of 100,000 and 200,000 items grouped in
// 1,000 partial totals, which must grow in line with the items.
#include <benchmark/benchmark.h>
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
#include "warehouse/qoPnMRot.h"
#include "warehouse/qoValMag.h"

namespace {

// With the 20,000 items of the rotation this gives about 50 movements an item.
constexpr int kMovimenti = 1000000;
constexpr int kAnno = 2024;

std::string Codice(int i) {
  char b[16];
  std::snprintf(b, sizeof b, "A%06d", i);
  return b;
}

// Used for the set-up statements, where an error ends the program because the yardstick would have
// no rows.
void Esegui(sqlite3* db, const char* sql) {
  char* errore = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &errore) != SQLITE_OK) {
    std::fprintf(stderr, "sqlite: %s\n", errore ? errore : "?");
    std::abort();
  }
}

// The program's folders are set once, at the first call. The archive and the journal both call
// this first, since their files go there.
std::string Cartella() {
  static const std::string c = [] {
    const std::string r = CartellaBench("rotazione");
    std::filesystem::create_directories(r);
    ImpostaCartellaProgramma(r);
    Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = Cartelle.CartellaPnotaMag = r;
    return r;
  }();
  return c;
}

// An items archive of n items, every one selected; the additional field "Gruppo" is the
// barcode field, holding one of 1,000 group keys.
void Articoli(int n) {
  // Holds the size of the archive now loaded. The library may call a benchmark function several
  // times while it settles the iteration count, and a call with the same n returns at once;
  // another n rebuilds the archive from the template.
  static int caricati = 0;
  if (caricati == n) return;
  const std::string c = Cartella();
  for (const char* ext : {".A1K", ".A1R", ".DAT", ".NCD"})
    std::filesystem::copy_file(std::string(QOR_RESOURCES_DIR) + "/Archivi/ARTICOLI" + ext, c + "ARTICOLI" + ext,
                               std::filesystem::copy_options::overwrite_existing);
  // The elements are released while the archive record still leads to them, and only then is the
  // record itself deleted.
  if (ArchArticoli) {
    LiberaElementi(ArchArticoli);
    delete ArchArticoli;
  }
  ArchArticoli = new RecArchivio;
  ArchArticoli->TipoArc7 = AArticoli78;
  if (!CaricaArchivio(ArchArticoli, "ARTICOLI", false, false) || !ApriArchivio(ArchArticoli, false, false))
    std::abort();
  // Positions are looked up by definition number on the archive just loaded, so this must follow
  // CaricaArchivio.
  const int cCod = TrovaCampoDef(ArchArticoli, 1), cBar = TrovaCampoDef(ArchArticoli, 2);
  const int cQta = TrovaCampoDef(ArchArticoli, 22), cCosto = TrovaCampoDef(ArchArticoli, 28);
  for (int i = 1; i <= n; ++i) {
    std::string t;
    CreaRigaVuota(t, false);
    ScriviCampo(ArchArticoli, t, Codice(i), cCod);
    // The remainder gives 1,000 keys, G0 to G999, whatever n is: 100,000 items put 100 in each
    // group, 200,000 put 200. The number of partial totals stays the same while the items double.
    ScriviCampo(ArchArticoli, t, "G" + std::to_string(i % 1000), cBar);
    ScriviCampo(ArchArticoli, t, std::to_string(1 + i % 40), cQta);
    // The cost is written as text with a decimal comma. Item 17 gets quantity 18 and cost "10,25".
    ScriviCampo(ArchArticoli, t, std::to_string(2 + i % 9) + ",25", cCosto);
    int32_t codice = 0;
    AccodaAnagrafica(ArchArticoli, t, codice, true);
  }
  CHIUDI_ARC_REC(ArchArticoli);
  // The second load reads the list with the appended items; the selection is applied to that list.
  if (!CaricaArchivio(ArchArticoli, "ARTICOLI", false, false)) std::abort();
  ImpostaValidoGrdSel(ArchArticoli->PE, true);
  ArchArticoli->PElemtr = ArchArticoli->PE;
  // Recorded last, once the archive is complete and selected.
  caricati = n;
}

// The journal in date order and its SQLite copy.
sqlite3* Giornale() {
  // Built once and shared by the rotation and its SQLite yardstick, so both work on the same
  // movements whichever runs first.
  static sqlite3* db = [] {
    Cartella();
    DataOggi.GiornoOggi = 15, DataOggi.MeseOggi = 3, DataOggi.AnnoOggi = kAnno + 1;
    sqlite3* r = nullptr;
    sqlite3_open(":memory:", &r);
    Esegui(r, "CREATE TABLE mov(cod TEXT, tipo INTEGER, giorno INTEGER, qta REAL, prezzo REAL, costo REAL)");
    Esegui(r, "BEGIN");
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(r, "INSERT INTO mov VALUES(?,?,?,?,?,?)", -1, &s, nullptr);
    std::string file;
    file.reserve(static_cast<size_t>(kMovimenti + 1) * DIM_MOV_MAG);
    TRecBuf b;
    RecMovMag m;
    // A default record goes ahead of movement 1, which is why the reserve counts one more than the
    // movements.
    ScriviMovimentoRecord(m, b);
    file += b.Bytes();
    uint32_t x = 4242u;
    for (int i = 1; i <= kMovimenti; ++i) {
      x = x * 1103515245u + 12345u;
      // Days from 1 January, in order through the file.
      const int giorno = static_cast<int>(static_cast<int64_t>(i - 1) * 365 / kMovimenti);
      // The date restarts from 1 January for each movement because SpostaGiorni changes it in
      // place. Movement 500,001 has offset 182, which in the leap year 2024 is 1 July; the last
      // offset, 364, is 30 December.
      int g = 1, me = 1, a = kAnno;
      SpostaGiorni(g, me, a, giorno);
      m.NumRec = i;
      // Types run from 0 to 5 only, so the yardstick's exclusion of types 6 and 7 drops none of
      // these rows.
      m.TipoMov = static_cast<uint16_t>((x >> 8) % 6);
      m.Giorno = static_cast<uint16_t>(g), m.Mese = static_cast<uint16_t>(me), m.Anno = static_cast<uint16_t>(a);
      m.Qta = 1 + (x >> 20) % 50;
      m.Importo = 3.5 + (x >> 12) % 7;
      m.Costo = 2.5 + (x >> 16) % 5;
      // The 20,000 codes are those of the archive BM_Rotazione loads, so each movement finds its
      // item.
      m.CodArt = Codice(1 + static_cast<int>((x >> 4) % 20000));
      ScriviMovimentoRecord(m, b);
      file += b.Bytes();
      // The text is copied by SQLite, as m.CodArt changes at the next turn.
      sqlite3_bind_text(s, 1, m.CodArt.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(s, 2, m.TipoMov);
      sqlite3_bind_int(s, 3, giorno);
      sqlite3_bind_double(s, 4, m.Qta);
      sqlite3_bind_double(s, 5, m.Importo);
      sqlite3_bind_double(s, 6, m.Costo);
      sqlite3_step(s);
      sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    Esegui(r, "COMMIT");
    if (!WriteWholeFile(PercorsoPnotaMag(kAnno, false), file)) std::abort();
    return r;
  }();
  return db;
}

void BM_Rotazione(benchmark::State& state) {
  Giornale();
  Articoli(20000);
  // The rows are prepared once, outside the clock, and each iteration works on the same set.
  RigheRotazione righe = PreparaRigheRotazione(ArchArticoli);
  OpzioniRotazione o;
  o.Anno = kAnno;
  for (auto _ : state) {
    bool riscrivere = false;
    // An outcome other than Fatto stops the program, so that an incomplete run is not timed as a
    // rotation.
    if (ElaboraRotazione(o, righe, riscrivere) != EsitoRotazione::Fatto) std::abort();
    benchmark::DoNotOptimize(righe[1][4]);
  }
}
BENCHMARK(BM_Rotazione)->Unit(benchmark::kMillisecond);

// Each item's loaded, sold and stock sums on the same rows, every result row read.
void BM_SqliteRotazione(benchmark::State& state) {
  sqlite3* db = Giornale();
  for (auto _ : state) {
    sqlite3_stmt* s = nullptr;
    // The statement is prepared inside the loop, so its compilation counts in the time. With types
    // 0 to 5, the outgoing ones here are 3, 4 and 5.
    sqlite3_prepare_v2(db,
                       "SELECT cod,"
                       " SUM(CASE WHEN tipo IN (3,4,5,7) THEN 0 ELSE qta END),"
                       " SUM(CASE WHEN tipo IN (3,4,5,7) THEN qta ELSE 0 END),"
                       " SUM(CASE WHEN tipo IN (3,4,5,7) THEN -qta ELSE qta END)"
                       " FROM mov WHERE tipo NOT IN (6,7) GROUP BY cod",
                       -1, &s, nullptr);
    double somma = 0;
    while (sqlite3_step(s) == SQLITE_ROW)
      for (int c = 1; c < 4; ++c) somma += sqlite3_column_double(s, c);
    sqlite3_finalize(s);
    benchmark::DoNotOptimize(somma);
  }
}
BENCHMARK(BM_SqliteRotazione)->Unit(benchmark::kMillisecond);

// The valuation with partial totals on 1,000 groups; 200,000 items must cost about twice 100,000.
void BM_ValorizzazioneParziali(benchmark::State& state) {
  Cartella();
  // The archive is rebuilt before the clock starts when the size changes, so only the valuation is
  // timed.
  Articoli(static_cast<int>(state.range(0)));
  OpzioniValorizzazione o;
  o.SoloQuantita = false;
  o.Filtro = 4;
  // The field is passed by name, read from the loaded archive; it is the one Articoli fills with
  // the group keys.
  o.CampoAggiuntivo = LeggiNomeCampo(ArchArticoli, TrovaCampoDef(ArchArticoli, 2));
  o.Parziali = true;
  for (auto _ : state) benchmark::DoNotOptimize(CalcolaValorizzazione(o).TotaleImporto);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ValorizzazioneParziali)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
