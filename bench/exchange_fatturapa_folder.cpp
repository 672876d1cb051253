// A batch of FatturaPA files written into one folder: 1,000 and 10,000 invoices of 20 lines, each
// its own file, against libxml2 writing the same trees (parsed once from the program's files)
// durably into one folder: to a file aside, flushed, renamed into place, the folder flushed.
// Bounds: 10,000 files within 2x libxml2; the last 1,000 of the 10,000 within 1.2x the first
// 1,000 (no cost that grows with the files already in the folder).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "CartellaBench.h"
#include "FatturaPAProva.h"
#include "Limiti.h"
#include "archive/qoArcRec.h"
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
#include "platform/os/QorFile.h"

namespace {

using Orologio = std::chrono::steady_clock;
constexpr int kRighe = 20;

// A data folder of its own for each run, a document of kRighe lines.
void Prepara(TFormDocXml& f) {
  static int giro = 0;
  fatturapaprova::Prepara(CartellaBench("fpa-cartella-" + std::to_string(++giro)), kRighe, f);
}

// Invoice n: its number and file progressive, then the whole writer.
void Scrivi(TFormDocXml& f, int n) {
  TestataDoc.NumeroDoc = n;
  f.Ed_ProgrFile1.Text = CalcolaProgressivoFile();
  CreaDocumentoXml();
}

void Durevole(const std::string& percorso, const xmlChar* testo, int byte) {
  const std::string aside = percorso + ".~";
  const int fd = open(aside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0 || write(fd, testo, static_cast<size_t>(byte)) != byte || fdatasync(fd) != 0) std::abort();
  close(fd);
  if (std::rename(aside.c_str(), percorso.c_str()) != 0) std::abort();
  const int dir = open(std::filesystem::path(percorso).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  fsync(dir);
  close(dir);
}

void FatturePA(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    TFormDocXml f;
    Prepara(f);
    state.ResumeTiming();
    const auto inizio = Orologio::now();
    auto primiFine = inizio, ultimiInizio = inizio;
    for (int i = 1; i <= n; ++i) {
      if (i == n - 999) ultimiInizio = Orologio::now();
      Scrivi(f, i);
      if (i == 1000) primiFine = Orologio::now();
    }
    const auto fine = Orologio::now();
    state.PauseTiming();
    if (NumErroriXml() != 0) state.SkipWithError(f.Memo_Err.Lines.Text().c_str());
    if (n == 10000) {
      limiti::Annota("primi 1000 di 10000", std::chrono::duration<double>(primiFine - inizio).count());
      limiti::Annota("ultimi 1000 di 10000", std::chrono::duration<double>(fine - ultimiInizio).count());
    }
    fatturapaprova::Pulisci();
    state.ResumeTiming();
  }
}
BENCHMARK(FatturePA)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// libxml2: the program's file for each number parsed beforehand, each tree written durably.
void LibXml2(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<xmlDocPtr> alberi;
  {
    TFormDocXml f;
    Prepara(f);
    for (int i = 1; i <= n; ++i) {
      Scrivi(f, i);
      const std::string testo = f.Memo1.Lines.Text();
      alberi.push_back(xmlReadMemory(testo.data(), static_cast<int>(testo.size()), nullptr, nullptr, 0));
      if (!alberi.back()) std::abort();
    }
    fatturapaprova::Pulisci();
  }
  static int giro = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string d = CartellaBench("fpa-libxml2-" + std::to_string(++giro));
    state.ResumeTiming();
    for (int i = 0; i < n; ++i) {
      xmlChar* testo = nullptr;
      int byte = 0;
      xmlDocDumpFormatMemoryEnc(alberi[static_cast<size_t>(i)], &testo, &byte, "UTF-8", 1);
      Durevole(d + "IT12345670017_" + std::to_string(i) + ".xml", testo, byte);
      xmlFree(testo);
    }
  }
  for (xmlDocPtr a : alberi) xmlFreeDoc(a);
}
BENCHMARK(LibXml2)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

QOR_LIMITE("10.000 FatturaPA in una cartella, contro libxml2", "FatturePA/10000", "LibXml2/10000",
           2.0);
QOR_LIMITE("ultimi 1.000 contro primi 1.000 file", "ultimi 1000 di 10000", "primi 1000 di 10000", 1.2);
QOR_LIMITE("FatturaPA da 1.000 a 10.000 file", "FatturePA/10000", "FatturePA/1000", 11.0);

}  // namespace

QOR_BENCH_MAIN();
