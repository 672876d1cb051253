// 1,000 labels (50 items, 20 each, 3 x 8 to a sheet) printed to a PDF through the print dialog's
// file output, each label with the item's JPEG photo, against the same labels without photos.
// Each photo file is decoded once per run; what the photos add beyond that is cairo's drawing of
// the picture on every label.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "CartellaBench.h"
#include "archive/qoArcEle.h"
#include "archive/qoglArch.h"
#include "common/qoGlobal.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/Printers.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "printing/qoStEtic.h"
#include "printing/qoStEticStampa.h"
#include "printing/qomodpdpBarre.h"

namespace {

constexpr int kArticoli = 50;

struct Prova {
  std::string dir;
  RecArchivio archivio;
  Prova() {
    dir = CartellaBench("etichette");
    ForceDirectories(dir + "stampe");
    Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = dir;
    SetPrintHeadless(true);
    SetPrintFolder(dir + "stampe/");
    SetPrintersForTest({"Ufficio"}, 0);
    RegistraCodiciBarre();
    archivio.NUMARCH = 1;
    ELEM* ultimo = nullptr;
    for (int i = 1; i <= kArticoli; ++i) {
      ultimo = AccodaElemento(&archivio, ultimo, i, i - 1, std::string());
      ultimo->ValidoSel = true;
      // A photo of its own per item: 640 x 480 with a few shapes.
      TBitmap b(640, 480);
      TCanvas& c = b.Canvas();
      c.Brush.Color = static_cast<TColor>(0x203040 + i * 0x030201);
      c.Ellipse(40, 40, 600, 440);
      c.Font.Size = 60;
      c.Brush.Style = bsClear;
      c.TextOut(200, 180, "Art " + std::to_string(i));
      const std::string foto = CreaNomeFoto(&archivio, ultimo);
      ForceDirectories(ExtractFilePath(foto));
      b.SaveToJpegFile(foto);
    }
  }
  ~Prova() { std::system(("rm -rf '" + dir + "'").c_str()); }
};

Prova& Dati() {
  static Prova p;
  return p;
}

void Layout(bool foto) {
  RecParametriEtichette& p = ParametriEtichette;
  p = RecParametriEtichette{};
  p.LarghezzaUtile = 210;
  p.AltezzaUtile = 297;
  p.CopieEsatte = 20;
  for (int k = 0; k < 3; ++k) {
    p.CostantiEtic[static_cast<size_t>(k)] = RecParEtc2{"Arial", 40, 0, 9, 0, 26, 8.0 + k * 6};
    p.TestiCostantiEtic[static_cast<size_t>(k)] = "Riga di testo " + std::to_string(k + 1);
  }
  p.FotoEtic = {foto, 2, 24, 4, 0};
  OpzioniEtichette = RecOpzioniEtichette{};
  OpzioniEtichette.Archivio = &Dati().archivio;
}

void Stampa(benchmark::State& state, bool foto) {
  Prova& d = Dati();
  Layout(foto);
  const std::string pdf = d.dir + "etichette.pdf";
  ModalDriver::ScriptDialog("TPrintDialog", [pdf](TCommonDialog&) {
    Printer().OutputFile = pdf;
    return true;
  }, -1);
  for (auto _ : state) {
    if (!EseguiStampaEtichette(false) || StatoEtichette.Etichette != 1000) state.SkipWithError("stampa non riuscita");
  }
  state.counters["etichette"] = StatoEtichette.Etichette;
  ModalDriver::Reset();
}

void BM_EtichetteConFoto(benchmark::State& state) { Stampa(state, true); }
void BM_EtichetteSenzaFoto(benchmark::State& state) { Stampa(state, false); }

BENCHMARK(BM_EtichetteSenzaFoto)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EtichetteConFoto)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
