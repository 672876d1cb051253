// User archives written on disk by tests, as the program writes them, instead of by hand in each
// test: the structure (NAME.A1K, the fields one after the other) and the records.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "archive/qoglArch.h"

namespace qortest {

// A field of a test archive: its name, length, the predefined field it plays (0: none), whether
// it holds a number, its number-format code and whether both views show it.
struct CampoProva {
  std::string nome;
  int lungh = 10;
  int def = 0;
  bool numerico = false;
  int formato = 14;
  bool attivo = false;
};

// An archive of the archives folder (Cartelle.CartellaArchivi), its fields one after the other;
// by default record size 7, archive number 1, elements coded from 1 in the order given.
class ArchivioProva {
 public:
  ArchivioProva(std::string nome, Tarchivio tipo, std::vector<CampoProva> campi);

  ArchivioProva& CodiceRecord(int codice);  // the record-size code
  ArchivioProva& CodiceRecordMinimo();      // the smallest record size that holds the fields
  ArchivioProva& NumeroArchivio(int numero);
  ArchivioProva& PrimoCodice(int32_t codice);
  // Further settings of each field (i from 0) in the structure written.
  ArchivioProva& ImpostaCampi(std::function<void(size_t i, INF_CAMPI& c)> fn);  // the code of the first element not given one (1)

  // The text of one element: each value cut or padded to its field's length, missing ones blank.
  std::string Record(const std::vector<std::string>& valori) const;
  // An element with its code (0: the previous element's code + 1, from PrimoCodice).
  ArchivioProva& Elemento(const std::vector<std::string>& valori, int32_t codice = 0);
  // An element whose values go in as the program writes a field (ScriviCampo: cleaned, numbers
  // aligned).
  ArchivioProva& ElementoCampi(const std::vector<std::string>& valori, int32_t codice = 0);
  // A record given whole (even one shorter than the fields).
  ArchivioProva& Testo(const std::string& testo, int32_t codice = 0);
  // Record numRec (from 0) marked deleted once written, as a deletion leaves it.
  ArchivioProva& Cancellato(int32_t numRec);
  // Writes the structure and the records; false, with a test failure, when a step fails.
  bool Scrivi() const;
  // A new descriptor built in memory, as the program holds a loaded archive, without a structure
  // file: its record file written and its elements in the list, the highest code noted (the caller
  // frees it).
  RecArchivio* InMemoria() const;
  // A new descriptor loaded from disk, whose predefined-field table is exactly the fields' `def`
  // (the caller frees it); loading failures fail the test.
  RecArchivio* Carica() const;

 private:
  TINF_CAMPI Campi() const;

  int codiceRecord_ = 7;
  int numeroArchivio_ = 1;
  int32_t primoCodice_ = 1;
  std::string nome_;
  Tarchivio tipo_;
  std::vector<CampoProva> campi_;
  std::vector<std::pair<std::string, int32_t>> record_;  // text and code
  std::vector<int32_t> cancellati_;
  std::function<void(size_t, INF_CAMPI&)> impostaCampi_;
};

// A new element of a loaded archive with these predefined fields (predefined number, value),
// written as the entry window writes it: on disk with a new internal code and at the end of the
// element list. With scelto it is also chosen (ValidoSel), and the list's current element when
// there is none.
ELEM* AggiungiElementoProva(RecArchivio* a, const std::vector<std::pair<int, std::string>>& campi,
                            bool scelto = false);

// Predefined field d of the element's record as the record file holds it (trimmed); "" with a test
// failure when the file does not open.
std::string CampoRegistrato(RecArchivio* a, const ELEM* e, int d);
// A component of a test bill of materials: item code, quantity per unit, scrap %, unit cost,
// unit, description and pieces.
struct ComponenteProva {
  std::string codice;
  float quantita = 1, sfrido = 0, costo = 0;
  std::string unMis = "PZ", descrizione = std::string();
  int pezzi = 0;
};
// The bill of materials of the item of internal code `composto`, saved as the bill's window saves
// it (the components found by code in ArchArticoli); a failing save fails the test.
void DistintaProva(int32_t composto, const std::vector<ComponenteProva>& componenti);

}  // namespace qortest
