#pragma once
// The ground of the saved import layouts' roads ("Importa Articoli" and "Importa Dati"): three
// items of the shipped items archive with their VAT codes 22, 4 and 1000, every item chosen by
// the search, and a field "Marca" added at position 4 by the archive structure routine.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "archive/qoArcEle.h"
#include "archive/qoServAnag.h"
#include "archive/qoglArch.h"
#include "shell/qoArchst.h"
#include "support/ArchivioProva.h"

namespace qortest {

class LayoutProva {
 protected:
  // MON, LIB and ESE with their prices 10,00, 18,00 and 55,00.
  static void ArticoliLayout() {
    RecArchivio* a = ArchArticoli;
    // The figures of the tests are those of the shipped items archive: code 1, VAT 5, "Prezzo 1" 6.
    ASSERT_EQ(std::make_tuple(TrovaCampoDef(a, 1), TrovaCampoDef(a, 5), TrovaCampoDef(a, 6)), std::make_tuple(1, 5, 6));
    AggiungiElementoProva(a, {{1, "MON"}, {3, "Monitor"}, {5, "22"}, {6, "10,00"}});
    AggiungiElementoProva(a, {{1, "LIB"}, {3, "Libro"}, {5, "4"}, {6, "18,00"}});
    AggiungiElementoProva(a, {{1, "ESE"}, {3, "Esente"}, {5, "1000"}, {6, "55,00"}});
    ApriRicerca = [](RecArchivio* r, const std::string&, bool, bool, bool, bool, bool, bool) {
      for (ELEM* e = r->PE; e; e = e->Psucc) e->ValidoSel = true;
      return true;
    };
  }
  // "Prezzo 1" / VAT code of MON, LIB, ESE as the archive holds them.
  static std::vector<std::string> PrezziEIva() {
    std::vector<std::string> v;
    const auto campo = [](ELEM* e, int d) {
      std::string s;
      LeggiCampoElementoTrim(ArchArticoli, e, TrovaCampoDef(ArchArticoli, d), s);
      return s;
    };
    for (const char* c : {"MON", "LIB", "ESE"}) {
      ELEM* e = ArchArticoli->PE;
      while (e && campo(e, 1) != c) e = e->Psucc;
      EXPECT_NE(e, nullptr) << c;
      if (e) v.push_back(campo(e, 6) + " / " + campo(e, 5));
    }
    return v;
  }
  static std::string Domanda(const std::string& righe) {
    return "La struttura dell'archivio è cambiata da quando i parametri d'importazione sono stati salvati. "
           "Righe dei campi spostate o senza campo (segnate con * nella tabella dei campi):\r\n" +
           righe + "\r\nContinuare?";
  }
  // "Prezzo 1" becomes field 7, the VAT code field 6.
  static void AggiungiMarca() {
    ASSERT_TRUE(ApplicaPassoStruttura(ArchArticoli, {kStrAggiungi, 4, 10, "Marca"}));
    ASSERT_EQ(std::make_tuple(TrovaCampoDef(ArchArticoli, 5), TrovaCampoDef(ArchArticoli, 6)), std::make_tuple(6, 7));
  }
};

}  // namespace qortest
