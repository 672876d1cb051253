#pragma once
// A delimited file read back as a spreadsheet user's script reads it: Python's csv module, and an
// Italian number reader (a decimal comma, "." between thousands, nothing else). Every field comes
// back with its text and, when the reader takes it wholly as a number, its value.
#include <string>
#include <vector>

namespace qortest {

struct CampoCsv {
  std::string Testo;
  bool Numero = false;
  double Valore = 0;
};
using RigaCsv = std::vector<CampoCsv>;

// The rows of `file` split at `delimitatore` (one character), quotes as the csv module reads
// them; empty when python3 cannot be run (the test says so).
std::vector<RigaCsv> LeggiCsvItaliano(const std::string& file, char delimitatore);
// The column's total as the receiver takes it: the fields that read as numbers, the others left
// out.
double SommaColonnaCsv(const std::vector<RigaCsv>& righe, size_t colonna, size_t primaRiga = 0);

}  // namespace qortest
