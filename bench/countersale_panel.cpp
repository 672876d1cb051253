// The counter sale's item panel (stock, what remains, the row mark) refreshed for a line whose item
// lies in the middle of an items archive of 1,000 and of 100,000 elements: the refresh must not
// grow with the archive (within 2x).
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoglArch.h"
#include "countersale/qoVenDet.h"
#include "countersale/qoVenDetForm.h"
#include "countersale/qoVenRiga.h"

namespace {

// An items archive of n elements in memory: code, description, minimum stock, stock.
RecArchivio* Archivio(int n) {
  static std::map<int, std::unique_ptr<RecArchivio>> archivi;
  std::unique_ptr<RecArchivio>& p = archivi[n];
  if (!p) {
    p = std::make_unique<RecArchivio>();
    RecArchivio& a = *p;
    a.TipoArc7 = AArticoli78;
    a.NOME_ARCH7 = "ARTICOLI";
    const std::pair<int, int> campi[] = {{1, 15}, {3, 40}, {12, 12}, {22, 12}};
    int inizio = 1, k = 0;
    for (auto [def, l] : campi) {
      ++k;
      a.DatiCampi[k].InizioCampo = inizio;
      a.DatiCampi[k].LunghCampo = l;
      a.DatiCampi[k].NUMOK = def >= 12 ? 1 : 0;
      a.DatiCampi[k].ARRNM = 14;
      a.DAT.CorrCampiDef[def] = k;
      inizio += l;
    }
    a.Arita = k;
    a.TP_ARC = CalcolaTipoRecord(inizio - 1);
    ELEM* ultimo = nullptr;
    for (int i = 1; i <= n; ++i) {
      std::string t(static_cast<size_t>(inizio - 1), ' ');
      ScriviCampo(&a, t, "ART" + std::to_string(i), 1);
      ScriviCampo(&a, t, "Articolo di prova " + std::to_string(i), 2);
      ScriviCampo(&a, t, "3", 3);
      ScriviCampo(&a, t, "5", 4);
      ultimo = AccodaElemento(&a, ultimo, i, i - 1, t);
    }
    a.NUM_EL_ARCH = n;
  }
  return p.get();
}

void PannelloRigaVendita(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  ArchArticoli = Archivio(n);
  TFormVenDet f;
  GrigliaDaRighe(f);
  f.JvSg.Cells(cvCodice, 1) = "ART" + std::to_string(n / 2);
  f.JvSg.Cells(cvDescrizione, 1) = "Riga";
  f.JvSg.Cells(cvQuantita, 1) = "4";
  for (auto _ : state) {
    AggiornaRigaVendita(f, 1);
    benchmark::DoNotOptimize(f.JvSg.Cells(cvMarca, 1));
  }
  ArchArticoli = nullptr;
}
BENCHMARK(PannelloRigaVendita)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
