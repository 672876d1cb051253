// The bank receipts of 2,000 invoices of 3 instalments each: building them in the window and
// writing the bank's file, against reading those documents' headers alone. The first must stay
// within three times the second.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "CartellaBench.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "receivables/qoRiBa.h"
#include "receivables/qoRiBaForm.h"

namespace {

constexpr int kDocumenti = 2000;
std::string Lista;

void Prepara() {
  static bool fatto = false;
  if (fatto) return;
  fatto = true;
  const std::string d = CartellaBench("riba");
  std::filesystem::create_directories(d + "Archivi");
  ImpostaCartellaProgramma(d);
  for (const char* n : {"RiBaDati.txt", "RiBaDett.txt"}) CopyFile(std::string(QOR_RESOURCES_DIR) + "/" + n, d + n);
  Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = d + "Archivi/";
  DocAttivo.TipoDocAttivo = 1;
  DocAttivo.AnnoLavoro = 2024;
  SvuotaRighe();
  for (int n = 1; n <= kDocumenti; ++n) {
    DocAttivo.NumDocAttivo = n;
    AzzeraChiave();
    AzzeraTestata();
    TestataDoc.NumeroDoc = n;
    TestataDoc.GiornoDoc = 10, TestataDoc.MeseDoc = 2, TestataDoc.AnnoDoc = 2024;
    TestataDoc.TotaleDocumento = 100 + n;
    TestataDoc.CodiceScadenze = 3;
    TestataDoc.NomeDocumento = "Fattura";
    TestataDoc.PartitaIva = "12345670017";
    SalvaDocumento(true);
    AggiornaUltimoNumero();
    Lista += (n > 1 ? "-" : "") + std::to_string(n) + "/2024";
  }
  // What the user gives once: the bank data.
  std::string testo = "Vers-06-05\r\nSupporto\r\n" + d + "banca.txt\r\n1\r\n1\r\n0\r\n";
  for (int i = 0; i < 30; ++i) testo += "\r\n";
  testo += "#{@]\r\nA1B2C\r\n03069\r\n\r\n\r\n03069\r\n01600\r\n\r\n\r\n12345670017\r\nDitta\r\n\r\n\r\n\r\nDitta srl\r\n";
  WriteWholeFile(d + "RiBaCost.drb", testo);
}

void BM_LetturaDocumenti(benchmark::State& state) {
  Prepara();
  for (auto _ : state) {
    double totale = 0;
    for (int n = 1; n <= kDocumenti; ++n) {
      DocAttivo.NumDocAttivo = n;
      LeggiTestataDocumento();
      totale += TestataDoc.TotaleDocumento;
    }
    benchmark::DoNotOptimize(totale);
  }
}
BENCHMARK(BM_LetturaDocumenti)->Unit(benchmark::kMillisecond);

void BM_RicevuteEFile(benchmark::State& state) {
  Prepara();
  for (auto _ : state) {
    StatoRiBa.ListaDocumenti = Lista;
    TFormRiba f;
    PreparaFinestraRiBa(f);
    state.PauseTiming();
    // The debtor's name, address and bank, as the clients archive would give them.
    const int ultima = UltimaRicevutaRiBa(f);
    for (int r = 1; r <= ultima; ++r) {
      f.StringGrid_Dett.Cells(5, r) = "Rossi Mario Srl";
      f.StringGrid_Dett.Cells(7, r) = "Via Roma 1";
      f.StringGrid_Dett.Cells(8, r) = "20100";
      f.StringGrid_Dett.Cells(9, r) = "Milano MI";
      f.StringGrid_Dett.Cells(11, r) = "05034";
      f.StringGrid_Dett.Cells(12, r) = "11101";
    }
    state.ResumeTiming();
    if (!CreaFileRiBa(f)) state.SkipWithError("file non scritto");
    ModalDriver::Reset();
  }
}
BENCHMARK(BM_RicevuteEFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
