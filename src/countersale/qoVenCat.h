#pragma once
// The item categories of the counter sale's lines in the group " Analisi Vendite " of "Totali":
// four titles and lists (item kinds 6, 3, 4, 5) that follow the current row, write the chosen
// category into columns 9 to 12, and open the category editor from their titles. The goods
// loading has the same group over its grid (CategorieRiga).
#include <array>

class TComboBox;
class TFormVenDet;
class TLabel;
class TStringGrid;

// The group over a grid whose columns 9 to 12 hold the item categories.
struct CategorieRiga {
  std::array<TLabel*, 4> Titoli;
  std::array<TComboBox*, 4> Liste;
  TStringGrid& Griglia;
  int& VersioneViste;  // the categories' version the lists were built from
};
void CaricaCategorieArticoli(const CategorieRiga& c);
void MostraCategorieRiga(const CategorieRiga& c);
void ScegliCategoriaRiga(const CategorieRiga& c, int k);
// The category editor of list k's kind; true when names changed (titles and lists are built again).
bool ModificaCategorieArticoli(const CategorieRiga& c, int k);

// The list shows category n of its kind: its item, else the number alone (0 or less: nothing).
void MostraCategoriaLista(TComboBox& c, int n);
// The four titles and lists from the categories as they are now.
void CaricaCategorieArticoli(TFormVenDet& f);
// The lists show the categories of the current row.
void MostraCategorieRiga(TFormVenDet& f);
// The category chosen in list k (0 to 3) into its column of the current row.
void ScegliCategoriaRiga(TFormVenDet& f, int k);
// The category editor of list k's kind; titles, lists and grid titles again when names changed.
void ModificaCategorieArticoli(TFormVenDet& f, int k);
