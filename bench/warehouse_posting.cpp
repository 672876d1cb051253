// Posting a document of 500 and 1,000 lines (stock, statistics, ".q" log and ".a" journal)
// against an items archive of 10,000 elements: the cost must grow linearly with the lines.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoglArch.h"
#include "archive/qoglRegMag.h"
#include "archive/qoglRighe.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"

namespace {

constexpr int kArticoli = 10000;

void CreaArchivio(const std::string& d) {
  ArchArticoli = new RecArchivio;
  RecArchivio& a = *ArchArticoli;
  a.TipoArc7 = AArticoli78;
  a.NOME_ARCH7 = "ARTICOLI";
  const std::pair<int, int> campi[] = {{1, 15}, {3, 40}, {4, 2},  {22, 12}, {27, 12}, {28, 12}, {32, 12},
                                       {33, 12}, {34, 12}, {35, 12}, {36, 12}, {38, 10}, {39, 10}, {46, 30}};
  int inizio = 1, n = 0;
  for (auto [def, l] : campi) {
    ++n;
    a.DatiCampi[n].InizioCampo = inizio;
    a.DatiCampi[n].LunghCampo = l;
    a.DatiCampi[n].NUMOK = (def >= 22 && def <= 36) ? 1 : 0;
    a.DatiCampi[n].ARRNM = 14;
    a.DAT.CorrCampiDef[def] = n;
    inizio += l;
  }
  a.Arita = n;
  a.TP_ARC = CalcolaTipoRecord(inizio - 1);
  CreaFileArchivio(&a, "ARTICOLI", a.TP_ARC, false);
  ELEM* ultimo = nullptr;
  for (int i = 1; i <= kArticoli; ++i) {
    std::string t(static_cast<size_t>(inizio - 1), ' ');
    ScriviCampo(&a, t, "ART" + std::to_string(i), 1);
    ScriviCampo(&a, t, "Articolo di prova " + std::to_string(i), 2);
    ScriviCampo(&a, t, "PZ", 3);
    ScriviCampo(&a, t, "1000", 4);
    int32_t codice = i;
    const int32_t rec = AccodaAnagrafica(&a, t, codice, false);
    ultimo = AccodaElemento(&a, ultimo, codice, rec, t);
  }
  CHIUDI_ARC_REC(&a);
  (void)d;
}

std::string Cartella() {
  static const std::string c = [] {
    std::string d = "/tmp/bench-regmag-" + std::to_string(getpid()) + "/";
    std::filesystem::create_directories(d);
    ImpostaCartellaProgramma(d);
    Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = Cartelle.CartellaPnotaMag = d;
    CreaArchivio(d);
    return d;
  }();
  return c;
}

void Registra(benchmark::State& state) {
  const std::string d = Cartella();
  const int righe = static_cast<int>(state.range(0));
  SvuotaRighe();
  for (int i = 0; i < righe; ++i) {
    RecRigaDoc* r = NuovaRiga();
    // Spread over the whole archive, so the items are found far down the list too.
    r->Riga.Codice = "ART" + std::to_string(1 + (i * 7919) % kArticoli);
    r->Riga.Descrizione = "Riga " + std::to_string(i);
    r->Riga.Quantita = 1 + i % 5;
    r->Riga.Prezzo = 2.5;
    r->Riga.CodiceIva = 22;
    AccodaRiga(r);
  }
  ArgRegistraMag a;
  a.PrimaRiga = ListaRigheDoc.PrimaRigaDoc;
  a.Nominativo = "Cliente";
  a.NumDoc = "1";
  a.Tipo = 4;
  a.Giorno = 10, a.Mese = 3, a.Anno = 2024;
  a.AggiornaGiacenza = a.ScriviGiornale = a.PrimaRegistrazione = true;
  for (auto _ : state) {
    benchmark::DoNotOptimize(RegistraMagazzinoRighe(a).Registrato());
    state.PauseTiming();
    std::filesystem::remove(d + "PnotaMag.a24");
    std::filesystem::remove(d + "PnotaMag.q24");
    state.ResumeTiming();
  }
  state.SetComplexityN(righe);
}
BENCHMARK(Registra)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(Cartella());
  return 0;
}
