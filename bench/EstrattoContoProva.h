#pragma once
// One client's account statement of n movements over ten years, saved in the statement files of
// the current statements folder, for the benchmarks of the statement.
#include <string>

#include "archive/qoParSys.h"
#include "archive/qoglArch.h"
#include "archive/qoglEstC.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "platform/os/QorFile.h"

namespace estrattocontoprova {

struct Cliente {
  RecArchivio* archivio = nullptr;  // for the whole run
  ELEM* elem = nullptr;
};

inline Cliente Scrivi(int n) {
  Cliente q;
  q.archivio = new RecArchivio;
  AggiornaDataOggi();
  ParametriSys.AggiornaAnagDaEstC = 0;
  q.archivio->TipoArc7 = AClienti7;
  q.archivio->NUMARCH = 1;
  q.archivio->NOME_ARCH7 = "CLIENTI";
  std::string t(40, ' ');
  q.elem = AccodaElemento(q.archivio, nullptr, 1, 0, t);
  WriteWholeFile(PercorsoEC(1, "ARC"), "");
  WriteWholeFile(PercorsoEC(1, "KEY"), "");
  uint32_t x = 12345;
  for (int i = 1; i <= n; ++i) {
    x = x * 1103515245u + 12345u;
    RecMovEstC m;
    m.Giorno = static_cast<uint16_t>(1 + (x >> 8) % 28);
    m.Mese = static_cast<uint16_t>(1 + (x >> 16) % 12);
    m.Anno = static_cast<uint16_t>(2015 + (x >> 20) % 10);
    m.Descrizione = "Movimento di prova numero " + std::to_string(i);
    m.Operazione = std::to_string(i);
    ((x >> 4) % 2 ? m.Dare : m.Avere) = 1 + (x >> 12) % 10000 / 100.0;
    m.NumDoc = i;
    m.AnnoDoc = m.Anno;
    m.Progressivo = i;
    StatoEstC.ListaEC.push_back(m);
  }
  CaricaChiaviEC(q.archivio, false, false);
  SalvaEC(q.archivio, q.elem);
  LiberaEC();
  return q;
}

}  // namespace estrattocontoprova
