#pragma once
// The export of a result grid to a text file: delimited (a field delimiter, optional quotes, every
// line ending with the delimiter) or fixed width (columns padded to their longest cell), the
// column names optional. The window "Esporta" (TFormExpTot) works on its own copy of the grid and
// remembers its choices in the preferences.
#include <string>
#include <vector>

class TStringGrid;

// Items of " Delimitatore di campo ": "niente" to "* asterisco", then "invio" (a line end after
// every field).
constexpr int kDelimitatoreInvio = 11;
// Columns an export can take: 0 to 100.
constexpr int kUltimaColonnaEsportata = 100;

struct OpzioniEsportazione {
  bool LarghezzaFissa = false;
  int Delimitatore = 2;   // tabulation
  int Apici = 0;          // 0 none, 1 apostrophe, 2 double quote (delimited layout)
  bool NomiCampi = false; // row 0 written first
  std::vector<bool> Colonne;  // ticked, per column of the grid
};

// The separator of a delimiter item ("" for "niente" and "invio").
std::string SeparatoreEsportazione(int delimitatore);
// Writes the grid's rows (from 0 with the column names, else from 1) to the file, written aside so
// that nothing is left half written. A quoted cell keeps the separators it holds and doubles its
// quote character; an unquoted one has its separators turned into blanks. False, with the Italian error naming the file, when it cannot
// be written.
bool ScriviEsportazione(const TStringGrid& g, const OpzioniEsportazione& o, const std::string& file);

// The window on a copy of rows primaRiga..ultimaRiga of the grid (primaRiga holding the column
// names), columns limited to 1..999, titled "Esporta dati: " + titolo. The choices are kept in the
// preferences when it closes.
void EsportaGrigliaTesto(const TStringGrid& griglia, int colonne, int ultimaRiga, int primaRiga, const std::string& titolo);
// The table print window's hook (qoServStampa.h): the columns of the grid.
void RegistraEsportazioneGriglia();
