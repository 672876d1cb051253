// The keypad of the counter sale ("Tastierino"): keys type into the current cell, the first key
// after a cell is chosen replaces it (the description always takes keys at its end), "Invio"
// confirms the cell as Enter does and, at the touch counter, goes on to the first free line.
#include <string>

#include "archive/qoglArch.h"

#include "countersale/qoVenCat.h"
#include "countersale/qoVenDet.h"
#include "countersale/qoVenDetForm.h"
#include "countersale/qoVenIns.h"
#include "countersale/qoVenInfo.h"
#include "countersale/qoVenRiga.h"

namespace qoVenTas {
namespace {

bool CellaValida(const TStringGrid& g) { return g.Row >= 1 && g.Row < g.RowCount && g.Col >= 1; }

}  // namespace
}  // namespace qoVenTas

void TFormVenDet::JvSgClick(TObject*) {
  PrimoTasto = true;
  // At the touch counter the numbers are typed on the keypad.
  if (ModoTouch && JvSg.Col >= cvQuantita && JvSg.Col <= cvIva && TabSheet_Tastierino.TabVisible)
    PageControl1.ActivePage = &TabSheet_Tastierino;
  // With a large archive a click on the same row refreshes nothing (the lookups cost).
  if (ArchArticoli && ArchArticoli->NUM_EL_ARCH > 1499 && JvSg.Row == RigaPannello) return;
  MostraCategorieRiga(*this);
  AggiornaRigaCorrente(*this);
}

void TFormVenDet::TastoClick(TObject* Sender) {
  const auto* tasto = dynamic_cast<const TButton*>(Sender);
  if (!tasto || !qoVenTas::CellaValida(JvSg)) return;
  const std::string testo = tasto->Caption;
  const int c = JvSg.Col, r = JvSg.Row;
  if (PrimoTasto && c != cvDescrizione)
    JvSg.Cells(c, r) = testo;
  else
    JvSg.Cells(c, r) = std::string(JvSg.Cells(c, r)) + testo;
  PrimoTasto = false;
}

void TFormVenDet::TastoIndietroClick(TObject*) {
  if (!qoVenTas::CellaValida(JvSg)) return;
  std::string s = JvSg.Cells(JvSg.Col, JvSg.Row);
  if (s.empty()) return;
  // A character may take several bytes: drop the whole last one.
  size_t n = s.size() - 1;
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  s.erase(n);
  JvSg.Cells(JvSg.Col, JvSg.Row) = s;
  PrimoTasto = false;
}

void TFormVenDet::TastoCancellaClick(TObject*) {
  if (!qoVenTas::CellaValida(JvSg)) return;
  JvSg.Cells(JvSg.Col, JvSg.Row) = "";
  PrimoTasto = false;
}

void TFormVenDet::TastoInvioClick(TObject*) {
  if (!qoVenTas::CellaValida(JvSg)) return;
  const bool touch = ModoTouch;
  ConfermaCella(*this, true);
  if (!touch) return;
  // Touch mode: on to the next line's code, back on the touch page.
  const int libera = ContaRigheVendita(*this) + 1;
  AllungaGrigliaVendita(*this, libera);
  JvSg.Row = libera;
  JvSg.Col = cvCodice;
  PrimoTasto = true;
  if (TabSheet_Touch.TabVisible) PageControl1.ActivePage = &TabSheet_Touch;
}
