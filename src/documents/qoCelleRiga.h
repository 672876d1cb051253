#pragma once
// One line of a lines grid and one line of the line list, each way. The document detail window and
// the counter sale keep their lines as the texts their grids show; both turn a row into a
// RecRigaLista and back with the same rules (trimmed code of 15 and description of 60 characters,
// numbers by their format codes, the discount text, the four category texts, the cost in its
// coded form when the user may not see costs, the bill-of-materials reference with its check
// letter). Their columns differ: each window describes its own with ColonneRiga.
#include <string>
#include <vector>

struct RecRigaLista;
class TStringGrid;

// The column of each field; -1 where the grid has none (the field is then left alone).
struct ColonneRiga {
  int Codice = 1, Descrizione = 2, Quantita = 3, Sconto = 4, Prezzo = 5, Importo = 6, Iva = 7, Unita = 8;
  int Colli = -1;
  int CatMerce = -1, CatA = -1, CatB = -1, CatC = -1;  // category kinds 6, 3, 4 and 5
  int Costo = -1, Distinta = -1;
  int Colonne = 9;  // the grid's columns
  int FormatoPrezzo = -1;  // format code of the price column; -1 the documents' price format
};

// The format code of the packages column.
inline constexpr int kCodiceColli = 17;

// Row r of the grid into l; a cell that is no number counts as 0 and sets errore. The discount's
// own message names the line by its description.
void LeggiCelleRiga(const TStringGrid& g, int r, const ColonneRiga& c, bool costiVisibili, RecRigaLista& l,
                    bool& errore);
// The texts of a row for l (column 0 left empty): quantity and price rounded by their format codes
// (the rounded values are given back for the amount), the amount as given.
std::vector<std::string> CelleRiga(const RecRigaLista& l, const ColonneRiga& c, bool costiVisibili, double& quantita,
                                   double& prezzo);
