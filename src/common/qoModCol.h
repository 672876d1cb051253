#pragma once
// "Modifica rapida dei dati": one operation (replace, arithmetic, prefix, suffix, numbering,
// rounding) applied to the current column of a grid over all its rows or a range of them.
#include <set>
#include <string>

class TStringGrid;

// What the dialog remembers between openings in one run.
struct SceltaModificaColonna {
  bool Qualsiasi = false;
  int Operazione = 2;  // entry of the operation list: "*"
  std::string NuovoValore;
  std::string Numero;
  int Arrotondamento = 10;
};
extern SceltaModificaColonna ModificaColonnaRicordata;
void AzzeraStatoModificaColonna();

// Changes the grid's current column (heading in row 0) from row 1 up to ultimaRiga; codice is the
// number format of its values, colonneTesto the columns holding texts. True when the dialog was
// confirmed (the grid may then have changed).
bool ModificaColonnaGriglia(TStringGrid& griglia, int codice, int ultimaRiga, const std::set<int>& colonneTesto);
bool ModificaColonnaJvGriglia(TStringGrid& griglia, int codice, int ultimaRiga, const std::set<int>& colonneTesto);
