// The document entry with a long invoice: lines typed into the detail grid with the totals
// refreshed after each one, the refresh after the last line against the document's own totals of
// the same lines, and the save through the entry against SalvaDocumento alone.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "CartellaBench.h"
#include "archive/qoArcCar.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcStr.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "documents/qoFattm1.h"
#include "documents/qofattm3.h"
#include "documents/qofattm3Form.h"
#include "platform/ui/Forms.h"

namespace {

std::string Cartella() {
  static int giro = 0;
  const std::string d = CartellaBench("entrata") + std::to_string(++giro) + "/";
  std::filesystem::create_directories(d);
  return d;
}

// Program and data folder with empty items, clients and suppliers archives (one client).
void PreparaArchivi() {
  // Each benchmark calls this function, but the archives, the window and the hooks must be set up
  // only once per process.
  static bool fatto = false;
  if (fatto) return;
  fatto = true;
  const std::string d = Cartella();
  ImpostaCartellaProgramma(d);
  Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = d;
  // Today's date has to be refreshed before the document years are taken from it further down.
  AggiornaDataOggi();
  for (auto [nome, tipo] : {std::pair{"ARTICOLI", AArticoli78}, {"CLIENTI", AClienti7}, {"FORNITOR", AFornitori7}}) {
    TINF_CAMPI campi;
    AzzeraDatiCampi(campi);
    campi[1].NomeCampo = "Codice", campi[1].InizioCampo = 1, campi[1].LunghCampo = 10;
    SAVE_A1K(nome, 1, 1, 5, campi);
    RecArchivio a;
    a.TipoArc7 = tipo;
    a.NOME_ARCH7 = nome;
    a.TP_ARC = 2;
    CreaFileArchivio(&a, nome, 2, false);
    // The code is passed through a variable, not as a literal. Each of the three files gets this
    // one record.
    int32_t codice = 1;
    AccodaAnagrafica(&a, "Rossi", codice, false);
    CHIUDI_ARC_REC(&a);
  }
  // These objects stay allocated for the whole process, because the global pointers are used by
  // every later benchmark.
  for (auto [p, tipo] : {std::pair{&ArchArticoli, AArticoli78}, {&ArchClienti, AClienti7}, {&ArchFornitori, AFornitori7},
                         {&ArchPersonale, APersonale78}}) {
    *p = new RecArchivio;
    (*p)->TipoArc7 = tipo;
  }
  DocAttivo.TipoDocAttivo = 1;
  DocAttivo.AnnoContabile = DocAttivo.AnnoLavoro = DataOggi.AnnoOggi;
  CreaFinestraDettaglio();
  ImpostaDettaglioDocumento();
  // The two hooks answer in place of dialogs, which would otherwise stop an unattended run. This
  // one reads the next number and accepts it.
  ServiziEntrata.ChiediNumeroDocumento = [](bool, bool, bool, const std::string&, int32_t) {
    LeggiProssimoNumero();
    return 1;
  };
  ServiziEntrata.ScegliDestinatarioDocumento = [](RecArchivio*, bool& nuovo, bool, bool) {
    nuovo = true;
    // The header is cleared first, or the recipient set below would be lost. Code 1 and the name
    // match the record added to the clients archive.
    AzzeraTestata();
    TestataDoc.CodiceDestinatario = ChiaveDoc.CodiceDestinatario = 1;
    TestataDoc.NomeDestinatario = "Rossi";
    return true;
  };
}

// The values depend only on the row, so every benchmark works on equal lines. Row 15 gives ART15,
// quantity 15 % 7 + 1 = 2, discount 10+5, price 15,50 and VAT 10.
void ScriviRiga(TStringGrid& g, int r) {
  g.Cells(colCodice, r) = "ART" + std::to_string(r);
  g.Cells(colDescrizione, r) = "Articolo di prova numero " + std::to_string(r);
  g.Cells(colQuantita, r) = std::to_string(r % 7 + 1);
  g.Cells(colSconto, r) = r % 3 ? "" : "10+5";
  g.Cells(colPrezzo, r) = std::to_string(r) + ",50";
  g.Cells(colIva, r) = r % 5 ? "22" : "10";
}

void Griglia(int righe) {
  TStringGrid& g = FinestraDettaglio()->JvSg;
  g.ClearCells();
  // The grid only grows here: after a run with 1,000 lines it keeps at least 1,102 rows even when
  // 500 are asked for.
  if (g.RowCount < righe + 102) g.RowCount = righe + 102;
  for (int r = 1; r <= righe; ++r) ScriviRiga(g, r);
}

// Typing: each line, then the refresh of the totals.
void DigitaRighe(benchmark::State& state) {
  PreparaArchivi();
  const int righe = static_cast<int>(state.range(0));
  TStringGrid& g = FinestraDettaglio()->JvSg;
  for (auto _ : state) {
    state.PauseTiming();
    Griglia(0);
    // Sets the exact size, since Griglia never shrinks the grid and a larger earlier run would
    // otherwise leave extra rows.
    g.RowCount = righe + 102;
    state.ResumeTiming();
    for (int r = 1; r <= righe; ++r) {
      ScriviRiga(g, r);
      AggiornaTotali();
    }
    benchmark::DoNotOptimize(TotaliGriglia.TotaleImponibile);
  }
}
BENCHMARK(DigitaRighe)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

// The refresh after the last line.
void AggiornaDopoUltimaRiga(benchmark::State& state) {
  PreparaArchivi();
  Griglia(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    AggiornaTotali();
    benchmark::DoNotOptimize(TotaliGriglia.TotaleImponibile);
  }
}
BENCHMARK(AggiornaDopoUltimaRiga)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The document's own totals of the same lines.
void TotaliDocumento(benchmark::State& state) {
  PreparaArchivi();
  Griglia(static_cast<int>(state.range(0)));
  // CalcolaTotaliDocumento works on the document's lines, not on the grid, so they are copied once
  // before the timing.
  CopiaGrigliaInRighe(false);
  for (auto _ : state) {
    CalcolaTotaliDocumento();
    benchmark::DoNotOptimize(TestataDoc.TotaleDocumento);
  }
}
BENCHMARK(TotaliDocumento)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A new invoice saved through the entry (the detail window closed by "Salva").
void SalvaDaEntrata(benchmark::State& state) {
  PreparaArchivi();
  const int righe = static_cast<int>(state.range(0));
  int nonSalvati = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Cartelle.CartellaDocumenti = Cartella();
    // The lines typed in the window, then "Salva".
    ModalDriver::Script("TFormMfat3", [righe](TForm& f) {
      Griglia(righe);
      dynamic_cast<TFormMfat3&>(f).BtnSalva.Click();
    });
    state.ResumeTiming();
    const bool salvato = ApriDettaglioDocumento(1, 3, 0, false, false, false, true, false);
    state.PauseTiming();
    // A save counts as good only if the entry reports success and the document holds all the
    // lines. Failures are added up and reported once after the loop.
    if (!salvato || ContaRighe() != righe) nonSalvati++;
    std::filesystem::remove_all(Cartelle.CartellaDocumenti);
    // Clears the script so that the next pass starts with its own.
    ModalDriver::Reset();
    state.ResumeTiming();
  }
  if (nonSalvati) state.SkipWithError("document not saved");
}
BENCHMARK(SalvaDaEntrata)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

// SalvaDocumento alone with the same lines.
void SoloSalvaDocumento(benchmark::State& state) {
  PreparaArchivi();
  Griglia(static_cast<int>(state.range(0)));
  CopiaGrigliaInRighe(false);
  for (auto _ : state) {
    state.PauseTiming();
    Cartelle.CartellaDocumenti = Cartella();
    DocAttivo.NumDocAttivo = 1;
    AzzeraTestata();
    // Header and key are reset in every pass, so each save starts as document 1 for client 1. The
    // key is emptied before the client code is put in.
    ChiaveDoc = RecChiaveDoc{};
    ChiaveDoc.CodiceDestinatario = 1;
    state.ResumeTiming();
    SalvaDocumento(true);
    state.PauseTiming();
    std::filesystem::remove_all(Cartelle.CartellaDocumenti);
    state.ResumeTiming();
  }
}
BENCHMARK(SoloSalvaDocumento)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
