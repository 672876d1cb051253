// The item summary over 2,000 customer orders of 25 lines each against the work it stands for:
// building the summary (documents read, rows, sort by code, totals, grid) should stay within 3x of
// reading the same documents whole (key, header and lines) one after the other.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "CartellaBench.h"
#include "archive/qoParDoc.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qolibDate.h"
#include "documents/qoSysFat.h"
#include "platform/ui/Forms.h"
#include "transfers/qoRpOrdnForm.h"

namespace {

constexpr int kOrdini = 2000, kRighe = 25, kArticoli = 800;

// Null until Prepara fills it; both benchmarks then walk or pass on this same list.
RecListaDoc* Lista = nullptr;

// The active document is global state, so each round sets type, series and year again, whatever
// the round before left there.
void Corrente() {
  DocAttivo.TipoDocAttivo = 3;
  ImpostaBollettario(0);
  DocAttivo.AnnoLavoro = 2024;
}

// Runs before the timed loops and does its work once, so either benchmark can be run alone and the
// second one reuses the orders.
void Prepara() {
  static bool fatto = false;
  if (fatto) return;
  fatto = true;
  const std::string cartella = CartellaBench("rpordn");
  std::filesystem::create_directories(cartella);
  Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = cartella;
  Corrente();
  DocAttivo.AnnoContabile = 2024;
  for (int n = 1; n <= kOrdini; ++n) {
    DocAttivo.NumDocAttivo = n;
    AzzeraChiave();
    AzzeraTestata();
    const int cliente = n % 200 + 1;
    const int giorno = 1 + n % 28, mese = 1 + n % 12;
    TestataDoc.NomeDestinatario = "Cliente " + std::to_string(cliente);
    TestataDoc.CodiceDestinatario = ChiaveDoc.CodiceDestinatario = cliente;
    TestataDoc.NumeroDoc = n;
    TestataDoc.GiornoDoc = static_cast<uint16_t>(giorno), TestataDoc.MeseDoc = static_cast<uint16_t>(mese);
    TestataDoc.AnnoDoc = 2024;
    ChiaveDoc.DataChiave = ChiaveData(giorno, mese, 2024);
    SvuotaRighe();
    for (int i = 0; i < kRighe; ++i) {
      RecRigaDoc* r = NuovaRiga();
      // Order 1 gets ART7, ART20, ART33 and so on. Steps of 13 modulo 800 never repeat within 25
      // lines, so an order has no duplicate code, while the 50,000 lines share 800 codes, about 62
      // to each.
      r->Riga.Codice = "ART" + std::to_string((n * 7 + i * 13) % kArticoli);
      r->Riga.Descrizione = "Articolo di prova " + std::to_string(i);
      r->Riga.Quantita = 1 + i % 5;
      r->Riga.Prezzo = 10;
      AccodaRiga(r);
    }
    SalvaDocumento(true);
  }
  AggiornaUltimoNumero();
  SvuotaRighe();
  // Made last, once the orders it has to list have been saved.
  CreaListaDocumenti(Lista, 1, 99999999, 1, 99999999, 0, 0, 0, 2024, 2024, false);
}

// The yardstick: each document of the list read whole.
void LetturaDocumenti(benchmark::State& state) {
  Prepara();
  for (auto _ : state) {
    Corrente();
    // Quantities run from 1 to 5 five times over, 75 pieces an order, so a list of all 2,000
    // orders adds up to 150,000.
    double q = 0;
    for (const RecListaDoc* d = Lista; d; d = d->Psucc) {
      DocAttivo.NumDocAttivo = d->Progressivo;
      LeggiDocumento();
      for (const RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) q += r->Riga.Quantita;
    }
    benchmark::DoNotOptimize(q);
  }
}
// A fixed count stops the library from calling the function repeatedly to find one.
BENCHMARK(LetturaDocumenti)->Unit(benchmark::kMillisecond)->Iterations(3);

void RiepilogoArticoli(benchmark::State& state) {
  Prepara();
  for (auto _ : state) {
    Corrente();
    // A new form each round, so building and destroying it are timed along with the summary, and
    // no rows carry over.
    TFormRpOrdn f;
    f.Prepara(3, Lista);
    benchmark::DoNotOptimize(f.JvSg.RowCount);
  }
  LiberaFinestraAttesa();
}
BENCHMARK(RiepilogoArticoli)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
