// The document summary over a year of 5,000 sales invoices against the work it stands for: opening
// the summary (key scan, header reads, grid fill, totals) and "Rivisualizza" should each stay within
// 3x of reading the same key and header records straight from their files. The sales register of
// those invoices should stay within 2x of that reading too, and grouping a list of 4,000 rows by
// name within 2.5x of grouping 2,000 (one pass with a map, not a scan of the rows for each row).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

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

constexpr int kFatture = 5000;

void Prepara() {
  static bool fatto = false;
  if (fatto) return;
  fatto = true;
  const std::string cartella = "/tmp/bench-riepil-" + std::to_string(getpid()) + "/";
  std::filesystem::create_directories(cartella);
  Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = cartella;
  DocAttivo.TipoDocAttivo = 1;
  ImpostaBollettario(0);
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile = 2024;
  CaricaParametriTipo();
  ParametriDocumento.AggiornaMagazzino = false;
  SalvaParametriDocumento(CreaNomeFileSysDoc(1));
  for (int n = 1; n <= kFatture; ++n) {
    DocAttivo.NumDocAttivo = n;
    AzzeraChiave();
    AzzeraTestata();
    const int cliente = n % 200 + 1;
    const int giorno = 1 + n % 28, mese = 1 + n % 12;
    TestataDoc.NomeDestinatario = "Cliente " + std::to_string(cliente);
    TestataDoc.CodiceDestinatario = ChiaveDoc.CodiceDestinatario = cliente;
    TestataDoc.PartitaIva = "01234567890";
    TestataDoc.NumeroDoc = n;
    TestataDoc.GiornoDoc = static_cast<uint16_t>(giorno), TestataDoc.MeseDoc = static_cast<uint16_t>(mese);
    TestataDoc.AnnoDoc = 2024;
    TestataDoc.TotaleImponibile = 100 + n, TestataDoc.TotaleIva = 22, TestataDoc.TotaleDocumento = 122 + n;
    TestataDoc.Incassato = n % 3 == 0;
    ChiaveDoc.DataChiave = ChiaveData(giorno, mese, 2024);
    SvuotaRighe();
    RecRigaDoc* r = NuovaRiga();
    r->Riga.Codice = "ART";
    r->Riga.Quantita = 1;
    r->Riga.Prezzo = 100 + n;
    AccodaRiga(r);
    SalvaDocumento(true);
  }
  AggiornaUltimoNumero();
  StatoRiepilogo.ModoRiepilogo = 1;
  StatoRiepilogo.RiepilogoFatture = true;
  ParametriRiepilogo = RecParametriRiepilogo{};
  ParametriRiepilogo.AnnoDa = ParametriRiepilogo.AnnoA = 2024;
}

void Corrente() {
  DocAttivo.TipoDocAttivo = 1;
  ImpostaBollettario(0);
  DocAttivo.AnnoLavoro = 2024;
}

// The yardstick: every key record read, and the header record of each used key.
void LetturaChiaviTestate(benchmark::State& state) {
  Prepara();
  for (auto _ : state) {
    Corrente();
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
BENCHMARK(LetturaChiaviTestate)->Unit(benchmark::kMillisecond)->Iterations(5);

void AperturaRiepilogo(benchmark::State& state) {
  Prepara();
  for (auto _ : state) {
    Corrente();
    const RecParametriRiepilogo& p = ParametriRiepilogo;
    CreaListaDocumenti(StatoRiepilogo.ListaDocumentiRiepilogo, p.NumDa, p.NumA, p.DataDa, p.DataA, 0, 0, 0, 2024,
                       2024, false);
    // Unscripted, the window is filled, shown and closed at once.
    ApriFinestraRiepilogo(2024, 2024);
  }
}
BENCHMARK(AperturaRiepilogo)->Unit(benchmark::kMillisecond)->Iterations(5);

void Rivisualizza(benchmark::State& state) {
  Prepara();
  Corrente();
  TFormRiepil f;
  f.PrimoAnno = f.UltimoAnno = 2024;
  for (auto _ : state) {
    Corrente();
    f.RivisualizzaRiepilogo();
    if (f.NumDocumenti != kFatture) state.SkipWithError("documents missing");
  }
  SvuotaListaDocumenti(StatoRiepilogo.ListaDocumentiRiepilogo);
}
BENCHMARK(Rivisualizza)->Unit(benchmark::kMillisecond)->Iterations(5);

void Registro(benchmark::State& state) {
  Prepara();
  Corrente();
  StatoRiepilogo.ModoRiepilogo = 2;
  TFormRiepil f;
  f.PrimoAnno = f.UltimoAnno = 2024;
  f.RivisualizzaRiepilogo();
  for (auto _ : state) {
    Corrente();
    f.CostruisciRegistro();
    if (std::string(f.JvSg3.Cells(2, kFatture)).empty()) state.SkipWithError("register incomplete");
  }
  SvuotaListaDocumenti(StatoRiepilogo.ListaDocumentiRiepilogo);
  StatoRiepilogo.ModoRiepilogo = 1;
}
BENCHMARK(Registro)->Unit(benchmark::kMillisecond)->Iterations(5);

// A list of `righe` rows of 200 names, grouped by name.
void Raggruppa(benchmark::State& state) {
  const int righe = static_cast<int>(state.range(0));
  Corrente();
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

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  LiberaFinestraAttesa();
  std::filesystem::remove_all("/tmp/bench-riepil-" + std::to_string(getpid()));
  return 0;
}
