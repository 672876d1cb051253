#pragma once
// The year of warehouse journal the benchmarks share: 1,000,000 movements over 10,000 items in
// the journal file of kAnnoProva, written once per run into a folder of the process.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "archive/qoglPnoM.h"
#include "common/qoGlobal.h"
#include "common/qolibPath.h"

namespace giornaleprova {

constexpr int kMovimenti = 1000000;
constexpr int kArticoli = 10000;
constexpr int kAnno = 2024;

// The i-th movement (1..kMovimenti), the same in every run.
inline void Movimento(int i, uint32_t& x, RecMovMag& m) {
  x = x * 1103515245u + 12345u;
  m.NumRec = i;
  m.TipoMov = static_cast<uint16_t>((x >> 8) % 8);
  m.Giorno = static_cast<uint16_t>(1 + i % 28), m.Mese = static_cast<uint16_t>(1 + i % 12), m.Anno = kAnno;
  m.Qta = 1 + (x >> 20) % 50;
  m.Costo = 2.5;
  m.CodArt = "ART" + std::to_string((x >> 4) % kArticoli);
  m.DescrArt = "Articolo di prova " + m.CodArt;
  m.Nominativo = "Cliente " + std::to_string(i % 700);
}

inline bool& Creata() {
  static bool creata = false;
  return creata;
}

// The folder holding the journal (made at the first call).
inline std::string Cartella() {
  static const std::string c = [] {
    Creata() = true;
    std::string d = "/tmp/bench-pnotamag-" + std::to_string(getpid()) + "/";
    std::filesystem::create_directories(d);
    ImpostaCartellaProgramma(d);
    Cartelle.CartellaServer = Cartelle.CartellaPnotaMag = d;
    std::string file;
    file.reserve(static_cast<size_t>(kMovimenti + 1) * DIM_MOV_MAG);
    TRecBuf r;
    RecMovMag m;
    ScriviMovimentoRecord(m, r);
    file += r.Bytes();
    uint32_t x = 12345;
    for (int i = 1; i <= kMovimenti; ++i) {
      Movimento(i, x, m);
      ScriviMovimentoRecord(m, r);
      file += r.Bytes();
    }
    WriteWholeFile(PercorsoPnotaMag(kAnno, false), file);
    return d;
  }();
  return c;
}

// The folder removed, when a benchmark made it.
inline void Rimuovi() {
  if (Creata()) std::filesystem::remove_all(Cartella());
}

}  // namespace giornaleprova
