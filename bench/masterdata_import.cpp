// Importing a delimited text file with "solo i nuovi" into an archive of as many elements: half of
// the lines match an element, half are new (and a file this long reloads the archive at the end).
// The time must grow as the lines do: 200,000 within about twice 100,000.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "CartellaBench.h"
#include "archive/qoArcCar.h"
#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcStr.h"
#include "archive/qoglArch.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "masterdata/qoImpTxt.h"
#include "platform/os/QorFile.h"

namespace {

std::string Cartella() {
  static const std::string c = [] {
    std::string d = CartellaBench("importa");
    std::filesystem::create_directories(d);
    ImpostaCartellaProgramma(d);
    Cartelle.CartellaServer = Cartelle.CartellaArchivi = d;
    return d;
  }();
  return c;
}

// An archive "IMPn" of n elements (name "Cliente i", city), and a file of n lines whose names run
// from n/2 + 1 to 3n/2: the first half found, the second half new.
void Prepara(int n) {
  const std::string d = Cartella();
  const std::string nome = "IMP" + std::to_string(n);
  if (std::filesystem::exists(d + nome + ".orig")) return;
  TINF_CAMPI campi;
  AzzeraDatiCampi(campi);
  campi[1].NomeCampo = "Nome", campi[1].InizioCampo = 1, campi[1].LunghCampo = 40;
  campi[2].NomeCampo = "Citta", campi[2].InizioCampo = 41, campi[2].LunghCampo = 30;
  const int codiceRecord = CalcolaTipoRecord(70);
  SAVE_A1K(nome, 2, codiceRecord, 1, campi);
  RecArchivio a;
  a.TipoArc7 = AClienti7;
  a.NOME_ARCH7 = nome;
  a.TP_ARC = codiceRecord;
  CreaFileArchivio(&a, nome, codiceRecord, false);
  for (int32_t i = 1; i <= n; ++i) {
    std::string t(70, ' ');
    const std::string s = "Cliente " + std::to_string(i);
    t.replace(0, s.size(), s);
    t.replace(40, 4, "Roma");
    int32_t codice = i;
    AccodaAnagrafica(&a, t, codice, false);
  }
  CHIUDI_ARC_REC(&a);
  std::filesystem::copy_file(d + nome + ".A1R", d + nome + ".orig");
  std::string testo;
  for (int i = n / 2 + 1; i <= n / 2 + n; ++i) testo += "cliente " + std::to_string(i) + ";Milano\r\n";
  WriteWholeFile(d + nome + ".txt", testo);
}

void BM_ImportaSoloNuovi(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Prepara(n);
  const std::string d = Cartella(), nome = "IMP" + std::to_string(n);
  RecArchivio a;
  a.TipoArc7 = AClienti7;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::copy_file(d + nome + ".orig", d + nome + ".A1R",
                               std::filesystem::copy_options::overwrite_existing);
    if (!CaricaArchivio(&a, nome, false, false)) {
      state.SkipWithError("archive not loaded");
      break;
    }
    a.DAT.CorrCampiDef[1] = 1;  // the key "Nome"
    RecParImp p;
    InizializzaCampiImp(&a, p, true);
    p.NomeFileDati = d + nome + ".txt";
    p.Delimitatore = 3;
    p.Chiave = 1;
    p.Importare = 0;
    p.Campi[1][3] = "1";
    p.Campi[2][3] = "2";
    TImportazione imp(&a, p, true, n);
    state.ResumeTiming();
    imp.ImportaAggiorna();
    if (imp.Inseriti != n / 2) state.SkipWithError("wrong number of new elements");
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ImportaSoloNuovi)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
