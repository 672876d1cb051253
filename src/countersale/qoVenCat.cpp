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

std::array<TLabel*, 4> Titoli(TFormVenDet& f) {
  return {&f.Label_CatArt1, &f.Label_CatArt2, &f.Label_CatArt3, &f.Label_CatArt4};
}
std::array<TComboBox*, 4> Liste(TFormVenDet& f) {
  return {&f.ComboBox_CatArt1, &f.ComboBox_CatArt2, &f.ComboBox_CatArt3, &f.ComboBox_CatArt4};
}

}  // namespace
}  // namespace qoVenCat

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

void CaricaCategorieArticoli(TFormVenDet& f) {
  const auto titoli = qoVenCat::Titoli(f);
  const auto liste = qoVenCat::Liste(f);
  for (size_t k = 0; k < 4; ++k) {
    const int tipo = qoVenCat::kTipi[k];
    titoli[k]->Caption = LeggiTitoloCategoria(tipo);
    TComboBox& c = *liste[k];
    c.Items.Clear();
    for (int n = 1; n <= kMaxCategorie; ++n)
      if (!TestoVuoto(Categorie.Nomi[static_cast<size_t>(tipo)][static_cast<size_t>(n)]))
        c.Items.Add(FormattaCategoriaNumeroNome(tipo, n, 0));
  }
  f.VersioneCategorieViste = Categorie.VersioneCategorie;
  MostraCategorieRiga(f);
}

void MostraCategorieRiga(TFormVenDet& f) {
  const int r = f.JvSg.Row;
  const auto liste = qoVenCat::Liste(f);
  for (size_t k = 0; k < 4; ++k)
    MostraCategoriaLista(*liste[k], r >= 1 ? ConvertiNumeroCategoria(f.JvSg.Cells(qoVenCat::kColonne[k], r)) : 0);
}

void ScegliCategoriaRiga(TFormVenDet& f, int k) {
  const int r = f.JvSg.Row;
  if (r < 1 || k < 0 || k > 3) return;
  const size_t i = static_cast<size_t>(k);
  const int n = ConvertiNumeroCategoria(qoVenCat::Liste(f)[i]->Text);
  f.JvSg.Cells(qoVenCat::kColonne[i], r) = n > 0 ? FormattaCategoria(qoVenCat::kTipi[i], n) : std::string();
}

void ModificaCategorieArticoli(TFormVenDet& f, int k) {
  if (k < 0 || k > 3 || !ApriCategorie) return;
  ApriCategorie(qoVenCat::kTipi[static_cast<size_t>(k)]);
  if (Categorie.VersioneCategorie != f.VersioneCategorieViste) {
    f.ScriviTitoli();
    CaricaCategorieArticoli(f);
  }
  MostraCategorieRiga(f);
}

void TFormVenDet::Label_CatArtClick(TObject* Sender) {
  const auto titoli = qoVenCat::Titoli(*this);
  for (size_t k = 0; k < 4; ++k)
    if (Sender == titoli[k]) ModificaCategorieArticoli(*this, static_cast<int>(k));
}

void TFormVenDet::ComboBox_CatArtSelect(TObject* Sender) {
  const auto liste = qoVenCat::Liste(*this);
  for (size_t k = 0; k < 4; ++k)
    if (Sender == liste[k]) ScegliCategoriaRiga(*this, static_cast<int>(k));
}
