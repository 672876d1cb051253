/*
 * Keeps four category lists in step with the current row of a grid and writes a choice back into
 * that row. The lists are built from the shared category names, and the window keeps the version
 * they were built from, so changes made in the editor are noticed by comparing versions. The
 * functions over CategorieRiga do the work; those over TFormVenDet wrap the window's controls with
 * Gruppo and call them. Kinds, columns, titles and lists are paired by index, from 0 to 3.
 */
#include "countersale/qoVenCat.h"

#include <array>
#include <string>

#include "common/qoServTab.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "countersale/qoVenDet.h"
#include "countersale/qoVenDetForm.h"
#include "masterdata/qoCateg.h"

namespace qoVenCat {
namespace {

// Lists 0 to 3 hold the item kinds of grid columns 9 to 12.
constexpr std::array<int, 4> kTipi{6, 3, 4, 5};
constexpr std::array<int, 4> kColonne{cvCatMerce, cvCatA, cvCatB, cvCatC};

CategorieRiga Gruppo(TFormVenDet& f) {
  return {{&f.Label_CatArt1, &f.Label_CatArt2, &f.Label_CatArt3, &f.Label_CatArt4},
          {&f.ComboBox_CatArt1, &f.ComboBox_CatArt2, &f.ComboBox_CatArt3, &f.ComboBox_CatArt4},
          f.JvSg,
          f.VersioneCategorieViste};
}

}  // namespace
}  // namespace qoVenCat

// Items are matched by the number read from their text, not by position: unnamed categories are
// left out when the lists are built, so an item's index says nothing of its number.
void MostraCategoriaLista(TComboBox& c, int n) {
  for (int i = 0; i < c.Items.Count(); ++i)
    if (ConvertiNumeroCategoria(c.Items[i]) == n) {
      c.ItemIndex = i;
      return;
    }
  // A category with no name shows its number.
  c.ItemIndex = -1;
  if (n <= 0) return;
  c.Items.Add(FormattaDueCifre(n));
  c.ItemIndex = c.Items.Count() - 1;
}

void CaricaCategorieArticoli(const CategorieRiga& g) {
  for (size_t k = 0; k < 4; ++k) {
    const int tipo = qoVenCat::kTipi[k];
    g.Titoli[k]->Caption = LeggiTitoloCategoria(tipo);
    TComboBox& c = *g.Liste[k];
    c.Items.Clear();
    for (int n = 1; n <= kMaxCategorie; ++n)
      if (!TestoVuoto(Categorie.Nomi[static_cast<size_t>(tipo)][static_cast<size_t>(n)]))
        c.Items.Add(FormattaCategoriaNumeroNome(tipo, n, 0));
  }
  // VersioneViste refers to the window's own counter, so this store outlives the temporary group
  // and is what the next ModificaCategorieArticoli compares with.
  g.VersioneViste = Categorie.VersioneCategorie;
  MostraCategorieRiga(g);
}

void MostraCategorieRiga(const CategorieRiga& g) {
  const int r = g.Griglia.Row;
  for (size_t k = 0; k < 4; ++k)
    MostraCategoriaLista(*g.Liste[k], r >= 1 ? ConvertiNumeroCategoria(g.Griglia.Cells(qoVenCat::kColonne[k], r)) : 0);
}

void ScegliCategoriaRiga(const CategorieRiga& g, int k) {
  const int r = g.Griglia.Row;
  // Row 0 holds the grid's titles and must not be overwritten.
  if (r < 1 || k < 0 || k > 3) return;
  const size_t i = static_cast<size_t>(k);
  const int n = ConvertiNumeroCategoria(g.Liste[i]->Text);
  // A text with no category number empties the cell.
  g.Griglia.Cells(qoVenCat::kColonne[i], r) = n > 0 ? FormattaCategoria(qoVenCat::kTipi[i], n) : std::string();
}

bool ModificaCategorieArticoli(const CategorieRiga& g, int k) {
  if (k < 0 || k > 3 || !ApriCategorie) return false;
  ApriCategorie(qoVenCat::kTipi[static_cast<size_t>(k)]);
  const bool cambiate = Categorie.VersioneCategorie != g.VersioneViste;
  if (cambiate) CaricaCategorieArticoli(g);
  // Without a rebuild the lists are still set back to the row's categories.
  MostraCategorieRiga(g);
  return cambiate;
}

void CaricaCategorieArticoli(TFormVenDet& f) { CaricaCategorieArticoli(qoVenCat::Gruppo(f)); }

void MostraCategorieRiga(TFormVenDet& f) { MostraCategorieRiga(qoVenCat::Gruppo(f)); }

void ScegliCategoriaRiga(TFormVenDet& f, int k) { ScegliCategoriaRiga(qoVenCat::Gruppo(f), k); }

void ModificaCategorieArticoli(TFormVenDet& f, int k) {
  if (ModificaCategorieArticoli(qoVenCat::Gruppo(f), k)) f.ScriviTitoli();
}

void TFormVenDet::Label_CatArtClick(TObject* Sender) {
  const auto titoli = qoVenCat::Gruppo(*this).Titoli;
  for (size_t k = 0; k < 4; ++k)
    if (Sender == titoli[k]) ModificaCategorieArticoli(*this, static_cast<int>(k));
}

void TFormVenDet::ComboBox_CatArtSelect(TObject* Sender) {
  const auto liste = qoVenCat::Gruppo(*this).Liste;
  for (size_t k = 0; k < 4; ++k)
    if (Sender == liste[k]) ScegliCategoriaRiga(*this, static_cast<int>(k));
}
