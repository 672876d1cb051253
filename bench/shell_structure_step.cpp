// One step of the archive structure editor (a field added in front) on an archive of 100,000
// records, against loading the archive and writing its record file raw: the step must stay within
// about three times that.
#include <benchmark/benchmark.h>

#include <fcntl.h>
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
#include "platform/os/QorFile.h"
#include "shell/qoArchst.h"

namespace {

constexpr int kRecord = 100000;
const char* const kNome = "STRUTT";

// The first call makes the folder and points the program's global folders at it, so it has to come
// before any archive call that works by name; later calls only give the path back.
std::string Cartella() {
  static const std::string c = [] {
    std::string d = CartellaBench("struttura");
    std::filesystem::create_directories(d);
    ImpostaCartellaProgramma(d);
    CartelleProgramma.CartellaProgramma = d;
    Cartelle.CartellaServer = Cartelle.CartellaArchivi = d;
    return d;
  }();
  return c;
}

// The archive (name, city, notes over 120 bytes) and copies of its two files to start each run from.
void Prepara() {
  const std::string d = Cartella();
  // The copy of the record file stands for the whole preparation: once it is there, the second
  // benchmark reuses the archive instead of appending another 100,000 records.
  if (std::filesystem::exists(d + "orig.A1R")) return;
  TINF_CAMPI campi{};
  // Field starts count from 1 and follow on without gaps: 1 + 40 = 41, 41 + 30 = 71, and the last
  // field ends at byte 120, the length given to CalcolaTipoRecord.
  campi[1].NomeCampo = "Nome", campi[1].InizioCampo = 1, campi[1].LunghCampo = 40;
  campi[2].NomeCampo = "Citta", campi[2].InizioCampo = 41, campi[2].LunghCampo = 30;
  campi[3].NomeCampo = "Note", campi[3].InizioCampo = 71, campi[3].LunghCampo = 50;
  const int tipo = CalcolaTipoRecord(120);
  SAVE_A1K(kNome, 3, tipo, 1, campi);
  RecArchivio a;
  a.TipoArc7 = AClienti7;
  a.NOME_ARCH7 = kNome;
  a.TP_ARC = tipo;
  CreaFileArchivio(&a, kNome, tipo, false);
  for (int32_t i = 1; i <= kRecord; ++i) {
    std::string t(120, ' ');
    const std::string s = "Cliente " + std::to_string(i);
    // Each replacement puts in as many bytes as it takes out, so the record stays 120 long.
    // Offsets here count from 0: the city field, which starts at 41, is written at 40.
    t.replace(0, s.size(), s);
    t.replace(40, 4, "Roma");
    int32_t codice = i;
    AccodaAnagrafica(&a, t, codice, false);
  }
  CHIUDI_ARC_REC(&a);
  std::filesystem::copy_file(d + kNome + ".A1R", d + "orig.A1R");
  std::filesystem::copy_file(d + kNome + ".A1K", d + "orig.A1K");
}

// Both files go back together, because the structure in one must match the records in the other.
void Ripristina() {
  const std::string d = Cartella();
  const auto sovrascrivi = std::filesystem::copy_options::overwrite_existing;
  std::filesystem::copy_file(d + "orig.A1R", d + kNome + ".A1R", sovrascrivi);
  std::filesystem::copy_file(d + "orig.A1K", d + kNome + ".A1K", sovrascrivi);
  // The copies just made are flushed here, before the clock runs, so that their pending writes
  // don't weigh on what is measured.
  sync();
}

void BM_CaricaEScriviGrezzo(benchmark::State& state) {
  Prepara();
  // Once is enough here, since the rounds write to copia.A1R and not over the archive; the step
  // benchmark restores in every round.
  Ripristina();
  const std::string d = Cartella();
  for (auto _ : state) {
    auto a = std::make_unique<RecArchivio>();
    a->TipoArc7 = AClienti7;
    if (!CaricaArchivio(a.get(), kNome, false, false)) {
      state.SkipWithError("archive not loaded");
      break;
    }
    std::string byte(static_cast<size_t>(std::filesystem::file_size(d + kNome + ".A1R")), '\0');
    {
      int in = open((d + kNome + ".A1R").c_str(), O_RDONLY);
      size_t letti = 0;
      // A read may return less than asked, so it goes on from where it got to. When the buffer is
      // full the length asked is 0, read returns 0 and the loop ends.
      for (ssize_t n; (n = read(in, byte.data() + letti, byte.size() - letti)) > 0;) letti += static_cast<size_t>(n);
      close(in);
    }
    const std::string copia = d + "copia.A1R";
    int out = open(copia.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (size_t scritti = 0; scritti < byte.size();) {
      const ssize_t n = write(out, byte.data() + scritti, byte.size() - scritti);
      if (n <= 0) break;
      scritti += static_cast<size_t>(n);
    }
    close(out);
    LiberaElementi(a.get());
  }
}
BENCHMARK(BM_CaricaEScriviGrezzo)->Unit(benchmark::kMillisecond);

void BM_PassoAggiungiCampo(benchmark::State& state) {
  Prepara();
  for (auto _ : state) {
    // Restoring and loading stay off the clock. Without them each step would start from the
    // archive as the last one had changed it.
    state.PauseTiming();
    Ripristina();
    auto a = std::make_unique<RecArchivio>();
    a->TipoArc7 = AClienti7;
    if (!CaricaArchivio(a.get(), kNome, false, false)) {
      state.SkipWithError("archive not loaded");
      break;
    }
    state.ResumeTiming();
    if (!ApplicaPassoStruttura(a.get(), {kStrAggiungi, 1, 10, "Nuovo"})) state.SkipWithError("step refused");
    // Freeing the elements is left out of the step's time. The clock must run again before the
    // round ends, because the next one opens by pausing it.
    state.PauseTiming();
    LiberaElementi(a.get());
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PassoAggiungiCampo)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
