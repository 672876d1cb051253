// The detail window's journal analysis (see qofattm3Pnm.h).
#include "documents/qofattm3Pnm.h"

#include <algorithm>

#include "archive/qoServMag.h"
#include "archive/qoTestDoc.h"
#include "common/qoNonDisp.h"
#include "common/qolibTxt.h"
#include "documents/qofattm3.h"
#include "documents/qofattm3Form.h"

bool AnalisiPnotaDettaglio() {
  TFormMfat3* f = FinestraDettaglio();
  if (!f) return false;
  if (!ApriRicercaPnotaMag) {
    FunzioneNonDisponibile();
    return false;
  }
  const TStringGrid& g = f->JvSg;
  // Row 0 holds the headings, so it is raised to 1 and a heading is not searched as an item code.
  // A selected row 4 stays 4.
  const int r = std::max(1, static_cast<int>(g.Row));
  ApriRicercaPnotaMag(TogliSpazi(g.Cells(colCodice, r)), TogliSpazi(TestataDoc.NomeDestinatario), true);
  return true;
}
