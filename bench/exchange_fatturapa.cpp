// The FatturaPA writer on invoices of 1,000 and 2,000 lines, against a plain loop that writes the
// same element lines to a file: the writer should stay within 3x of the loop at 1,000 lines and
// grow linearly (2,000 lines within 2.2x of 1,000).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "FatturaPAProva.h"
#include "archive/qoArcRec.h"
#include "archive/qoTabArc.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "exchange/qoDocXmlForm.h"
#include "exchange/qoFatturaXml.h"
#include "exchange/qoXmlElem.h"

namespace {

// A data folder of its own for each call, and a document of `righe` lines.
void Prepara(int righe, TFormDocXml& f) {
  static int giro = 0;
  fatturapaprova::Prepara("/tmp/bench-fpa-" + std::to_string(getpid()) + "-" + std::to_string(++giro) + "/", righe, f);
}

void Pulisci() {
  std::filesystem::remove_all(Cartelle.CartellaDocumenti);
  fatturapaprova::Pulisci();
}

void CreaFatturaPA(benchmark::State& state) {
  const int righe = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    TFormDocXml f;
    Prepara(righe, f);
    state.ResumeTiming();
    CreaDocumentoXml();
    benchmark::DoNotOptimize(f.Memo1.Lines.Count());
    state.PauseTiming();
    if (NumErroriXml() != 0) state.SkipWithError(f.Memo_Err.Lines.Text().c_str());
    Pulisci();
    state.ResumeTiming();
  }
  state.SetComplexityN(righe);
}
BENCHMARK(CreaFatturaPA)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The floor: the same element lines, each built from its tag and value and written to a file.
void CicloSemplice(benchmark::State& state) {
  const int righe = static_cast<int>(state.range(0));
  std::vector<std::pair<std::string, std::string>> elementi;  // indent + tag, value
  {
    TFormDocXml f;
    Prepara(righe, f);
    CreaDocumentoXml();
    for (const std::string& l : f.Memo1.Lines.ToVector()) {
      const size_t a = l.find('<'), b = l.find('>', a), c = l.find("</", b);
      if (a == std::string::npos || b == std::string::npos || c == std::string::npos || c <= b)
        elementi.push_back({l, ""});
      else
        elementi.push_back({l.substr(0, b), l.substr(b + 1, c - b - 1)});
    }
    Pulisci();
  }
  const std::string p = "/tmp/bench-fpa-ciclo-" + std::to_string(getpid()) + ".xml";
  for (auto _ : state) {
    std::string testo;
    for (const auto& [tag, valore] : elementi) {
      if (valore.empty() && tag.find('>') != std::string::npos) {
        testo += tag;
      } else {
        const size_t a = tag.find('<');
        testo += tag + ">" + valore + "</" + tag.substr(a + 1) + ">";
      }
      testo += "\r\n";
    }
    FILE* out = std::fopen((p + ".tmp").c_str(), "wb");
    std::fwrite(testo.data(), 1, testo.size(), out);
    std::fflush(out);
    fdatasync(fileno(out));
    std::fclose(out);
    std::rename((p + ".tmp").c_str(), p.c_str());
    benchmark::DoNotOptimize(testo.size());
  }
  std::remove(p.c_str());
  state.SetComplexityN(righe);
}
BENCHMARK(CicloSemplice)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
