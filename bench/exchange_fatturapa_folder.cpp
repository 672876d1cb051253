// A batch of FatturaPA files written into one folder: 1,000 and 10,000 invoices of 20 lines, each
// its own file, against libxml2 writing the same trees (parsed once from the program's files)
// durably into one folder: to a file aside, flushed, renamed into place, the folder flushed. The
// two take turns over several rounds (a single run of each moved the ratio by half from one run
// to the next on a shared disk); the figures are the medians.
// Bounds: 10,000 files within 2x libxml2; the last 1,000 of the 10,000 within 1.2x the first
// 1,000 (no cost that grows with the files already in the folder).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <unistd.h>

#include <algorithm>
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

// Invoice n: its number and file progressive, then the whole writer. Each invoice is its own
// document, so the data typed for it goes to a file of its own, as in a day of real work.
void Scrivi(TFormDocXml& f, int n) {
  TestataDoc.NumeroDoc = n;
  DocAttivo.NumDocAttivo = n;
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

// n invoices into a fresh folder; the seconds of all, of the first 1,000 and of the last 1,000.
struct Tempi {
  double tutti = 0, primi = 0, ultimi = 0;
};

Tempi Programma(int n, std::string& cartella) {
  TFormDocXml f;
  Prepara(f);
  cartella = Cartelle.CartellaDocumenti;
  const auto inizio = Orologio::now();
  auto primiFine = inizio, ultimiInizio = inizio;
  for (int i = 1; i <= n; ++i) {
    if (i == n - 999) ultimiInizio = Orologio::now();
    Scrivi(f, i);
    if (i == 1000) primiFine = Orologio::now();
  }
  const auto fine = Orologio::now();
  if (NumErroriXml() != 0) {
    std::fprintf(stderr, "%s\n", f.Memo_Err.Lines.Text().c_str());
    std::abort();
  }
  fatturapaprova::Pulisci();
  const auto s = [](auto a, auto b) { return std::chrono::duration<double>(b - a).count(); };
  return {s(inizio, fine), s(inizio, primiFine), s(ultimiInizio, fine)};
}

// libxml2 writing each tree durably into a fresh folder.
double LibXml2(const std::vector<xmlDocPtr>& alberi) {
  static int giro = 0;
  const std::string d = CartellaBench("fpa-libxml2-" + std::to_string(++giro));
  const auto inizio = Orologio::now();
  for (size_t i = 0; i < alberi.size(); ++i) {
    xmlChar* testo = nullptr;
    int byte = 0;
    xmlDocDumpFormatMemoryEnc(alberi[i], &testo, &byte, "UTF-8", 1);
    Durevole(d + "IT12345670017_" + std::to_string(i) + ".xml", testo, byte);
    xmlFree(testo);
  }
  return std::chrono::duration<double>(Orologio::now() - inizio).count();
}

double Mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The program and libxml2 in turns, each round in fresh folders and the order switched every
// round, so that neither always meets the disk after the other's writes; the medians are the
// figures of "FatturePA/n" and "LibXml2/n". libxml2 writes the trees of the program's own files,
// read back from the first round.
void FatturePAeLibXml2(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int giri = n >= 10000 ? 3 : 5;
  for (auto _ : state) {
    std::vector<double> programma, libxml2, primi, ultimi;
    std::vector<xmlDocPtr> alberi;
    for (int g = 0; g < giri; ++g) {
      if (g % 2 == 1 && !alberi.empty()) libxml2.push_back(LibXml2(alberi));
      std::string cartella;
      const Tempi t = Programma(n, cartella);
      programma.push_back(t.tutti);
      primi.push_back(t.primi);
      ultimi.push_back(t.ultimi);
      if (alberi.empty()) {
        std::vector<std::string> file;
        for (const auto& e : std::filesystem::directory_iterator(cartella + "Pdf")) file.push_back(e.path().string());
        std::sort(file.begin(), file.end());
        for (const std::string& p : file) {
          alberi.push_back(xmlReadFile(p.c_str(), nullptr, 0));
          if (!alberi.back()) std::abort();
        }
        if (static_cast<int>(alberi.size()) != n) std::abort();
      }
      if (g % 2 == 0) libxml2.push_back(LibXml2(alberi));
    }
    for (xmlDocPtr a : alberi) xmlFreeDoc(a);
    for (int g = 0; g < giri; ++g)
      std::fprintf(stderr, "%d file, giro %d: programma %.0f ms, libxml2 %.0f ms\n", n, g + 1, programma[g] * 1e3,
                   libxml2[g] * 1e3);
    const std::string arg = "/" + std::to_string(n);
    limiti::Annota("FatturePA" + arg, Mediana(programma));
    limiti::Annota("LibXml2" + arg, Mediana(libxml2));
    if (n == 10000) {
      limiti::Annota("primi 1000 di 10000", Mediana(primi));
      limiti::Annota("ultimi 1000 di 10000", Mediana(ultimi));
    }
    state.SetIterationTime(Mediana(programma));
  }
}
BENCHMARK(FatturePAeLibXml2)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

QOR_LIMITE("10.000 FatturaPA in una cartella, contro libxml2", "FatturePA/10000", "LibXml2/10000",
           2.0);
QOR_LIMITE("ultimi 1.000 contro primi 1.000 file", "ultimi 1000 di 10000", "primi 1000 di 10000", 1.2);
QOR_LIMITE("FatturaPA da 1.000 a 10.000 file", "FatturePA/10000", "FatturePA/1000", 11.0);

}  // namespace

QOR_BENCH_MAIN();
