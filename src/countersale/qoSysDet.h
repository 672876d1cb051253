#pragma once
// The twelve working parameters of the counter sale and of the goods loading.
//
// One record in memory, ParametriDettaglio, shared by both windows; each family keeps its own text
// file in the documents folder: "DtSysDet.dat" for the sale (and its unloading mode), "DtSysCar.dat"
// for the loading. Whichever window opens loads its own file, so the record holds the set of the
// window opened last. The file is twelve lines, one value each, in the order of the record:
//   1 QtaIniziale (real)   2 TipoSconto   3 ColonnaFinale   4 Sconto1 (real)   5 Sconto2   6 Sconto3
//   7 NumListino   8 LunghMinStampa   9 NumCopie   10 RigheIniziali   11 SegnalaGiacenza (flag)
//   12 DigitaDescrizione (flag)
// Reals with six decimals and the thousands separator (format code 26), integers as digits, flags
// "1"/"0" (any integer above 0 reads true). No header, no marker. The file is replaced whole.
#include <string>

struct RecParametriDettaglio {
  double QtaIniziale = 1;  // quantity of a new line when the item has none of its own
  int TipoSconto = 1;      // 0 "nessuno", 1 "fisso", 2 "degli articoli", 3 "a fasce", 4 "per quantità ..."
  int ColonnaFinale = 5;   // the grid column after which Enter goes to the next line; 0 all columns
  double Sconto1 = 0;      // the fixed discount's three parts
  int Sconto2 = 0;
  int Sconto3 = 0;
  int NumListino = 1;      // 1-5 the item's sale prices, 6 none, 7 the last cost; the band with TipoSconto 3
  int LunghMinStampa = 10;  // minimum line rows of the text print
  int NumCopie = 1;
  int RigheIniziali = 0;   // blank lines at the top of the text print
  bool SegnalaGiacenza = false;
  bool DigitaDescrizione = false;  // off: after a code the cursor skips the description
};
extern RecParametriDettaglio ParametriDettaglio;

// "DtSysDet.dat" (vendita) or "DtSysCar.dat".
std::string NomeFileParametri(bool vendita);
std::string PercorsoParametriDettaglio(bool vendita);
// The defaults of the family: list 7 and end column 6 for the loading.
void ImpostaDefaultDettaglio(bool vendita);
// The defaults, then the family's file when it opens; one "Dati numerici errati" after the whole
// file when a value is no number (it counts as 0). True when the file was read.
bool CaricaParametriDettaglio(bool vendita);
// Rewrites the family's file whole. A file that cannot be written shows an error naming it and
// leaves the old file as it was; false then.
bool SalvaParametriDettaglio(bool vendita);
// The window "Parametri Vendita al Dettaglio" / "Parametri Carico Prodotti" (rights of area 17).
void ApriParametriDettaglio(bool vendita);
