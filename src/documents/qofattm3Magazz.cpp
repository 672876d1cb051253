/*
 * Runs the warehouse choice and the goods move on the lines of the open detail window, and shows
 * and changes the active warehouse. For the lines, the grid is first copied into the shared rows,
 * MovimentaMagazzini works on those, and a choice comes back row by row into column colCatC before
 * the window is refreshed. The active warehouse goes from the document settings to its label, and
 * a new choice goes back into both.
 */
#include "documents/qofattm3Magazz.h"

#include <vector>

#include "archive/qoMagazz.h"
#include "archive/qoParDoc.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "documents/qoFattm1.h"
#include "documents/qofattm3.h"
#include "documents/qofattm3Form.h"
#include "documents/qofattm3InfoForm.h"
#include "masterdata/qoCateg.h"

namespace qofattm3Magazz {
namespace {

bool PiuMagazzini() { return NumeroMagazzini() > 1; }

}  // namespace
}  // namespace qofattm3Magazz

void MagazziniRigheDettaglio(bool sposta) {
  TFormMfat3* f = FinestraDettaglio();
  if (!f || !qofattm3Magazz::PiuMagazzini()) return;
  CopiaGrigliaInRighe(false);
  LeggiMagazziniRighe();
  // The move wins over the document kind: a purchase document gives 1 when sposta is true and 2
  // otherwise.
  const int modo = sposta ? 1 : DocumentoAcquisto() ? 2 : 0;
  const bool nonRegistrato = TestataDoc.Aggiornamenti == 0;
  if (!MovimentaMagazzini(modo, TestataDoc.NumeroDoc, TestataDoc.GiornoDoc, TestataDoc.MeseDoc, TestataDoc.AnnoDoc,
                          nonRegistrato))
    return;
  if (!sposta) {
    const std::vector<int> scelti = LeggiPassaggioMagazzini();
    const int n = ContaRigheUsate();
    // The choices count from 0 and the grid rows from 1, so row 1 takes scelti[0]. With five used
    // rows and three choices, rows 4 and 5 keep their text; a choice of 0 empties the cell.
    for (int r = 1; r <= n && r <= static_cast<int>(scelti.size()); ++r) {
      const int m = scelti[static_cast<size_t>(r - 1)];
      f->JvSg.Cells(colCatC, r) = m == 0 ? std::string() : FormattaCategoria(5, m);
    }
    StatoTestata.DocumentoVariato = true;
  }
  AggiornaDettaglio(true);
}

void MostraMagazzinoAttivoDettaglio(TFormMfat3& f) {
  TLabel& l = f.Info.LabelMagazzinoAttivo;
  l.Visible = qofattm3Magazz::PiuMagazzini();
  if (!l.Visible) return;
  // Must come before the caption, which is formatted from the active warehouse and not from the
  // settings.
  ImpostaMagazzinoAttivo(ParametriDocumento.MagazzinoDocumento);
  l.Caption = FormattaMagazzinoAttivo();
}

void ScegliMagazzinoAttivoDettaglio() {
  TFormMfat3* f = FinestraDettaglio();
  if (!f || !ScegliMagazzinoAttivo()) return;
  // The kind keeps the choice as its stored code.
  ParametriDocumento.MagazzinoDocumento = LeggiCodiceMagazzinoAttivo();
  f->Info.LabelMagazzinoAttivo.Caption = FormattaMagazzinoAttivo();
}

// The handlers capture nothing and look the window up at each click.
void CollegaComandiMagazzini(TFormMfat3& f) {
  TMenuItem* a = f.Articoli1;
  if (TMenuItem* m = a->Find("Scelta Magazzini")) m->OnClick = [](TObject*) { MagazziniRigheDettaglio(false); };
  if (TMenuItem* m = a->Find("Sposta Merce fra Magazzini")) m->OnClick = [](TObject*) { MagazziniRigheDettaglio(true); };
  a->Add("Scelta Magazzino Attivo", [](TObject*) { ScegliMagazzinoAttivoDettaglio(); });
  f.Info.LabelMagazzini.OnClick = [](TObject*) { MagazziniRigheDettaglio(false); };
  f.Info.LabelMagazzinoAttivo.OnClick = [](TObject*) { ScegliMagazzinoAttivoDettaglio(); };
}
