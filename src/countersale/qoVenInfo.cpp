/*
 * Shows the prices of a grid row's item in five labels of the sale form and lets a double click on
 * a label put that price into the current line. Labels and prices are paired by position, so
 * filling, clicking and copying all go through the same ordered array.
 */
#include "countersale/qoVenInfo.h"

#include <array>
#include <string>

#include "archive/qoglArtDoc.h"
#include "common/qolibTxt.h"
#include "countersale/qoVenDet.h"
#include "countersale/qoVenDetForm.h"
#include "countersale/qoVenPrz.h"
#include "documents/qoPrezziRiga.h"

namespace qoVenInfo {
namespace {

std::array<TLabel*, 5> Prezzi(TFormVenDet& f) {
  return {&f.Label_Prezzo1, &f.Label_Prezzo2, &f.Label_Prezzo3, &f.Label_Prezzo4, &f.Label_Prezzo5};
}

}  // namespace
}  // namespace qoVenInfo

void MostraPrezziInfo(TFormVenDet& f, int r) {
  // Row 0 and rows outside the grid give an empty code, hence a null item, and the loop below then
  // blanks the five labels.
  const std::string codice = r >= 1 && r < f.JvSg.RowCount ? TogliSpazi(f.JvSg.Cells(cvCodice, r)) : std::string();
  const ELEM* e = codice.empty() ? nullptr : CercaArticolo(codice, 1);
  const auto etichette = qoVenInfo::Prezzi(f);
  for (int k = 0; k < 5; ++k) etichette[static_cast<size_t>(k)]->Caption = e ? CampoArticolo(e, 6 + k) : "";
  // A price from the table by quantity where the item has no first price.
  bool daTabella = false;
  if (e && TestoVuoto(CampoArticolo(e, 6))) {
    // The returned price is dropped; the call is made for daTabella alone.
    PrezzoArticolo(e, f.JvSg.Cells(cvQuantita, r), false, daTabella);
    if (daTabella) f.Label_Prezzo1.Caption = "Tab x Q.tà";
  }
}

void UsaPrezzoInfo(TFormVenDet& f, int k) {
  const int r = f.JvSg.Row;
  if (k < 1 || k > 5 || r < 1 || TestoVuoto(f.JvSg.Cells(cvDescrizione, r))) return;
  // Prices count from 1 and the array from 0: k = 3 reads Label_Prezzo3 at index 2.
  f.JvSg.Cells(cvPrezzo, r) = std::string(qoVenInfo::Prezzi(f)[static_cast<size_t>(k - 1)]->Caption);
  bool errore = false;
  CalcolaImportoRigaGriglia(f, r, errore);
  CalcolaTotaliVendita(f);
}

void TFormVenDet::Label_PrezzoDblClick(TObject* Sender) {
  const auto etichette = qoVenInfo::Prezzi(*this);
  for (size_t k = 0; k < 5; ++k)
    if (Sender == etichette[k]) UsaPrezzoInfo(*this, static_cast<int>(k) + 1);
}
