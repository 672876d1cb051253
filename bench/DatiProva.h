#pragma once
// A data folder as the program leaves it after some years of work, made through the program's own
// writers: the shipped archives (resources/Archivi) with n clients and n items appended by the
// archive's record writer, and n sales invoices of one year of 10 lines each, written record by
// record by the document layouts' writers (keys, headers, lines) as a save leaves them
// (FattureProva.h).
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FattureProva.h"
#include "archive/qoArcCar.h"
#include "archive/qoArcRec.h"
#include "archive/qoglArch.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "platform/os/QorFile.h"

namespace datiprova {

// n elements appended to the shipped archive nome (its first field the name, the fourth the city).
inline void Elementi(const std::string& nome, Tarchivio tipo, int n) {
  RecArchivio a;
  a.TipoArc7 = tipo;
  if (!CaricaArchivio(&a, nome, false, false) || !ApriArchivio(&a, false, false)) std::abort();
  std::string vuoto;
  CreaRigaVuota(vuoto, true);
  for (int32_t i = 1; i <= n; ++i) {
    std::string t = vuoto;
    ScriviCampo(&a, t, nome + " numero " + std::to_string(i), 1);
    ScriviCampo(&a, t, i % 2 ? "Roma" : "Milano", 4);
    int32_t codice = 0;
    AccodaAnagrafica(&a, t, codice, true);
  }
  CHIUDI_ARC_REC(&a);
}

// The data folder cartella (ending with "/") made with n clients, items and invoices of anno; the
// program's folders point at it afterwards.
inline void Crea(const std::string& cartella, int n, int anno = 2026) {
  std::filesystem::create_directories(cartella);
  for (const auto& f : std::filesystem::directory_iterator(std::string(QOR_RESOURCES_DIR) + "/Archivi"))
    std::filesystem::copy_file(f.path(), cartella + f.path().filename().string(),
                               std::filesystem::copy_options::overwrite_existing);
  ImpostaCartellaProgramma(cartella);
  Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = cartella;
  Elementi("CLIENTI", AClienti7, n);
  Elementi("ARTICOLI", AArticoli78, n);
  DocAttivo.TipoDocAttivo = 1;
  Bollettari[LeggiIndiceTipoDoc()].BollettarioUnicoOk = true;
  ImpostaBollettario(0);
  fattureprova::ScriviAnno(anno, n, n, n);
}

}  // namespace datiprova
