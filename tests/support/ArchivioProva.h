// User archives written on disk by tests, as the program writes them, instead of by hand in each
// test: the structure (NAME.A1K, the fields one after the other) and the records.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "archive/qoglArch.h"

namespace qortest {

// A field of a test archive: its name, length, the predefined field it plays (0: none) and
// whether it holds a number.
struct CampoProva {
  std::string nome;
  int lungh = 10;
  int def = 0;
  bool numerico = false;
};

// An archive of the archives folder (Cartelle.CartellaArchivi) with record size 7, elements coded
// from 1 in the order given.
class ArchivioProva {
 public:
  ArchivioProva(std::string nome, Tarchivio tipo, std::vector<CampoProva> campi);

  // The text of one element: each value cut or padded to its field's length, missing ones blank.
  std::string Record(const std::vector<std::string>& valori) const;
  ArchivioProva& Elemento(const std::vector<std::string>& valori);
  // Writes the structure and the records; false, with a test failure, when a step fails.
  bool Scrivi() const;
  // A new descriptor loaded from disk, whose predefined-field table is exactly the fields' `def`
  // (the caller frees it); loading failures fail the test.
  RecArchivio* Carica() const;

 private:
  static constexpr int kCodiceRecord = 7;  // record size of the test archives
  std::string nome_;
  Tarchivio tipo_;
  std::vector<CampoProva> campi_;
  std::vector<std::string> record_;
};

}  // namespace qortest
