/*
 * A small Python script, written to a fresh temporary folder, parses the file and prints one
 * tagged line per row, which LeggiCsvItaliano turns back into fields. SommaColonnaCsv then totals
 * a column of those rows. Python alone decides what is a number; the C++ side trusts the tag and
 * only converts the printed value.
 */
#include "support/LetturaCsv.h"

#include <locale>
#include <sstream>

#include "support/Processi.h"
#include "support/TestEnv.h"

namespace qortest {

namespace {

// Each row a line; fields apart by \x1f; "N" and the value (repr) for a number, "T" and the text.
const char* const kLettore = R"py(import csv, re, sys
numero = re.compile(r'^-?\d{1,3}(\.\d{3})*(,\d+)?$|^-?\d+(,\d+)?$')
def italiano(t):
    t = t.strip()
    if not numero.match(t):
        return None
    return float(t.replace('.', '').replace(',', '.'))
with open(sys.argv[1], newline='', encoding='latin-1') as f:
    for riga in csv.reader(f, delimiter=sys.argv[2]):
        campi = []
        for c in riga:
            v = italiano(c)
            campi.append('T' + c.replace('\n', ' ') if v is None else 'N' + repr(v))
        print('\x1f'.join(campi))
)py";

}  // namespace

std::vector<RigaCsv> LeggiCsvItaliano(const std::string& file, char delimitatore) {
  const std::string cartella = NewTempDir("csv");
  const std::string script = cartella + "leggi.py";
  WriteFileBytes(script, kLettore);
  const std::string uscita =
      UscitaComando("python3 '" + script + "' '" + file + "' '" + std::string(1, delimitatore) + "'");
  std::vector<RigaCsv> righe;
  std::istringstream in(uscita);
  for (std::string linea; std::getline(in, linea);) {
    RigaCsv riga;
    size_t inizio = 0;
    while (true) {
      // Splits by hand so that empty fields keep their place. The last field has no separator
      // after it, which is what ends the loop.
      const size_t fine = linea.find('\x1f', inizio);
      const std::string c = linea.substr(inizio, fine == std::string::npos ? std::string::npos : fine - inizio);
      CampoCsv campo;
      // "1.234,50" arrives as "N1234.5": Valore is 1234.5 and Testo is "1234.5", Python's spelling
      // and not the file's.
      if (!c.empty() && c[0] == 'N') {
        campo.Numero = true;
        std::istringstream v(c.substr(1));
        // Python prints a decimal point, so the global locale must not decide how it is read.
        v.imbue(std::locale::classic());
        v >> campo.Valore;
        campo.Testo = c.substr(1);
      } else {
        // A blank row prints an empty line and gives one field with empty text; the check keeps
        // substr(1) from throwing there.
        campo.Testo = c.empty() ? c : c.substr(1);
      }
      riga.push_back(campo);
      if (fine == std::string::npos) break;
      inizio = fine + 1;
    }
    righe.push_back(riga);
  }
  return righe;
}

// Rows too short to have the column add nothing, and primaRiga lets the caller skip headings.
double SommaColonnaCsv(const std::vector<RigaCsv>& righe, size_t colonna, size_t primaRiga) {
  double somma = 0;
  for (size_t r = primaRiga; r < righe.size(); ++r)
    if (colonna < righe[r].size() && righe[r][colonna].Numero) somma += righe[r][colonna].Valore;
  return somma;
}

}  // namespace qortest
