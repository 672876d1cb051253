// The keys of a 20-page letter model replaced for one client at a time, against loading and saving
// the same model once: a letter for each of 1,000 clients should cost within 3x of loading and
// saving the model 1,000 times.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "exchange/qoWriChiavi.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"

namespace {

// 20 pages of 45 paragraphs, each with a bold key and text around it, some with two keys.
TRichDocument Modello() {
  TFont normale, grassetto;
  grassetto.Style = fsBold;
  TRichDocument d;
  for (int r = 0; r < 20 * 45; ++r) {
    TRichParagraph p{{"Riga " + std::to_string(r) + " per ", normale},
                     {"{{201*Ragione_Sociale}}", grassetto},
                     {" di {{203*Citt\xE0}} con un testo che riempie la riga come in una lettera vera.", normale}};
    if (r % 5 == 0) p.push_back({" Data {{401*Data_Odierna}}", normale});
    d.Paragraphs.push_back(p);
  }
  d.Formats.resize(d.Paragraphs.size());
  return d;
}

void Clienti(int n) {
  DatiUnione.NomiCampi = "|Ragione Sociale|Indirizzo|Citt\xE0|";
  DatiUnione.NomiCampiSottolineati = "|Ragione_Sociale|Indirizzo|Citt\xE0|";
  DatiUnione.ValoriCampi = "|Cliente " + std::to_string(n) + " S.r.l.|Via Roma " + std::to_string(n) + "|Torino|";
}

void BM_SostituisciChiaviCliente(benchmark::State& state) {
  const TRichDocument m = Modello();
  int n = 0;
  for (auto _ : state) {
    Clienti(++n);
    std::vector<TRichParagraph> doc = m.Paragraphs;
    SostituisciChiavi(doc);
    benchmark::DoNotOptimize(doc);
  }
}
BENCHMARK(BM_SostituisciChiaviCliente)->Unit(benchmark::kMillisecond);

void BM_CaricaESalvaModello(benchmark::State& state) {
  const std::string d = "/tmp/bench-lettere-" + std::to_string(getpid()) + "/";
  std::filesystem::create_directories(d);
  TForm f("TFormProva");
  TRichEdit r{&f};
  r.SetDocument(Modello());
  r.SaveToFile(d + "modello.mlc");
  for (auto _ : state) {
    r.LoadFromFile(d + "modello.mlc");
    r.SaveToFile(d + "modello.mlc");
  }
  std::filesystem::remove_all(d);
}
BENCHMARK(BM_CaricaESalvaModello)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
