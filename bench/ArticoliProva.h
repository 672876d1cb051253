#pragma once
// An items archive of a posting's benchmark: the file "ARTICOLI" written record by record by the
// archive's own writer into the archives folder set, and its elements kept in memory as the
// program keeps a loaded archive.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoglArch.h"

namespace articoliprova {

// Fills `a` with the fields (predefined field, length) one after the other, those from 22 to 36
// numbers, and n items coded 1 to n, item i's fields taken in order from valori(i) (the missing
// ones blank). Returns the record's length.
inline int Crea(RecArchivio& a, std::initializer_list<std::pair<int, int>> campi, int n,
                const std::function<std::vector<std::string>(int)>& valori) {
  a.TipoArc7 = AArticoli78;
  a.NOME_ARCH7 = "ARTICOLI";
  int inizio = 1, k = 0;
  for (auto [def, l] : campi) {
    ++k;
    a.DatiCampi[k].InizioCampo = inizio;
    a.DatiCampi[k].LunghCampo = l;
    a.DatiCampi[k].NUMOK = (def >= 22 && def <= 36) ? 1 : 0;
    a.DatiCampi[k].ARRNM = 14;
    a.DAT.CorrCampiDef[def] = k;
    inizio += l;
  }
  a.Arita = k;
  a.TP_ARC = CalcolaTipoRecord(inizio - 1);
  CreaFileArchivio(&a, "ARTICOLI", a.TP_ARC, false);
  ELEM* ultimo = nullptr;
  for (int i = 1; i <= n; ++i) {
    std::string t(static_cast<size_t>(inizio - 1), ' ');
    const std::vector<std::string> v = valori(i);
    for (size_t f = 0; f < v.size() && static_cast<int>(f) < k; ++f) ScriviCampo(&a, t, v[f], static_cast<int>(f) + 1);
    int32_t codice = i;
    const int32_t rec = AccodaAnagrafica(&a, t, codice, false);
    ultimo = AccodaElemento(&a, ultimo, codice, rec, t);
  }
  CHIUDI_ARC_REC(&a);
  return inizio - 1;
}

}  // namespace articoliprova
