#pragma once
// Yearly warehouse journals written whole into a folder of the process for the benchmarks of the
// analyses that read them: a number of movements a year, kinds 0 to 7, a month each in turn,
// clients numbered over a given count (each in one of 90 towns).
#include <unistd.h>

#include <filesystem>
#include <string>

#include "archive/qoglPnoM.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "platform/os/QorFile.h"

namespace giornaliprova {

struct Giornali {
  Giornali(int primoAnno, int anni, int movimenti, int clienti) {
    cartella = "/tmp/bench-giornali-" + std::to_string(getpid()) + "-" + std::to_string(movimenti) + "/";
    std::filesystem::create_directories(cartella);
    ImpostaCartellaProgramma(cartella);
    Cartelle.CartellaServer = Cartelle.CartellaPnotaMag = cartella;
    uint32_t x = 12345;
    for (int a = primoAnno; a < primoAnno + anni; ++a) {
      std::string file;
      file.reserve(static_cast<size_t>(movimenti + 1) * DIM_MOV_MAG);
      TRecBuf r;
      RecMovMag m;
      ScriviMovimentoRecord(m, r);
      file += r.Bytes();
      for (int i = 1; i <= movimenti; ++i) {
        x = x * 1103515245u + 12345u;
        m.NumRec = i;
        m.TipoMov = static_cast<uint16_t>((x >> 8) % 8);
        m.Giorno = static_cast<uint16_t>(1 + i % 28), m.Mese = static_cast<uint16_t>(1 + i % 12);
        m.Anno = static_cast<uint16_t>(a);
        m.Qta = 1 + (x >> 20) % 50;
        m.Importo = 4.5;
        m.Costo = 2.5;
        m.CodArt = "ART" + std::to_string((x >> 4) % 10000);
        const int c = static_cast<int>((x >> 12) % static_cast<uint32_t>(clienti));
        m.Nominativo = "Cliente " + std::to_string(c);
        m.Citta = "Citta " + std::to_string(c % 90);
        ScriviMovimentoRecord(m, r);
        file += r.Bytes();
      }
      WriteWholeFile(PercorsoPnotaMag(a, false), file);
    }
  }
  ~Giornali() { std::filesystem::remove_all(cartella); }
  std::string cartella;
};

}  // namespace giornaliprova
