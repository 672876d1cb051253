/*
 * Lists the current document lines in a string grid and supplies the colours and alignment its
 * cells are drawn with. CaricaGrigliaRighe sets the shared column positions first, then sizes and
 * empties the grid, then writes the headings and one row per node of ListaRigheDoc. The drawing
 * functions look the same positions up again, so the latest fill decides how columns are
 * recognised for whatever grid is drawn next. A fill also stores a freshly calculated Importo in
 * each node it lists.
 */
#include "documents/qoGrigliaRighe.h"
#include "common/qoServizi.h"

#include <algorithm>
#include <string>

#include "archive/qoParSys.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "common/qoColori.h"
#include "platform/gfx/Canvas.h"
#include "common/qoGlobal.h"
#include "common/qoLarCol.h"
#include "common/qolibNum.h"
#include "masterdata/qoCateg.h"
#include "platform/ui/Grids.h"

RecColonneGrigliaRighe ColonneGrigliaRighe;

void AzzeraStatoGrigliaRighe() { ColonneGrigliaRighe = RecColonneGrigliaRighe{}; }
QOR_AZZERAMENTO(kAzzeraDopoPreferenze, AzzeraStatoGrigliaRighe);

namespace {
// Columns 0 to 8 plus the four categories at 9 to 12. With the document columns the last category
// sits at 13, hence the extra column added in CaricaGrigliaRighe.
constexpr int kColonneGrigliaRighe = 13;
constexpr int kRigheMassimeGriglia = 9999;
// The year field of listed lines carries the series: year + kPassoSerieAnno x series index.
constexpr int32_t kPassoSerieAnno = 9999999;
// Category kinds of the four category columns, in column order.
constexpr int kTipiCategoriaGriglia[4] = {6, 3, 4, 5};

// Kind 6, the first category column, has no case of its own and is served by the default.
int32_t CategoriaRigaDiTipo(const RecRigaLista& r, int tipo) {
  switch (tipo) {
    case 3: return r.CategoriaA;
    case 4: return r.CategoriaB;
    case 5: return r.CategoriaC;
    default: return r.CategoriaMerc;
  }
}

// Sets positions only and leaves ColonneAdattate as it was, so changing layout does not cause a
// new fitting. The -1 of an absent column equals no real column index.
void ImpostaColonneGrigliaRighe(bool conDocumento) {
  const int s = conDocumento ? 1 : 0;
  RecColonneGrigliaRighe& c = ColonneGrigliaRighe;
  c.ColNumDoc = conDocumento ? 0 : -1;
  c.ColAnno = conDocumento ? 1 : -1;
  c.ColCodice = 1 + s;
  c.ColDescrizione = 2 + s;
  c.ColQuantita = 3 + s;
  c.ColSconto = 4 + s;
  c.ColPrezzo = 5 + s;
  c.ColImporto = 6 + s;
  c.ColIva = 7 + s;
  c.ColUm = 8 + s;
  c.ColCategoria = 9 + s;
}
}  // namespace

void SvuotaGrigliaRighe(TStringGrid& griglia, int righe) {
  // The minimum of 2 keeps one blank row under the headings when there is nothing to list.
  griglia.RowCount = std::clamp(righe, 2, kRigheMassimeGriglia);
  for (int r = 1; r < griglia.RowCount; ++r)
    for (int c = 0; c < griglia.ColCount; ++c) griglia.Cells(c, r) = "";
}

void CaricaGrigliaRighe(TStringGrid& griglia, bool conDocumento, bool vendita, bool conSerie) {
  ImpostaColonneGrigliaRighe(conDocumento);
  const RecColonneGrigliaRighe& c = ColonneGrigliaRighe;
  griglia.ColCount = kColonneGrigliaRighe + (conDocumento ? 1 : 0);
  // The added row is the heading. An empty list asks for 1 row and gets 2.
  SvuotaGrigliaRighe(griglia, ContaRighe() + 1);

  if (conDocumento) {
    griglia.Cells(c.ColNumDoc, 0) = "N.Doc";
    griglia.Cells(c.ColAnno, 0) = "Anno";
  } else {
    griglia.Cells(0, 0) = "";
  }
  griglia.Cells(c.ColCodice, 0) = "Codice";
  griglia.Cells(c.ColDescrizione, 0) = "Descrizione";
  griglia.Cells(c.ColQuantita, 0) = "Quantità";
  griglia.Cells(c.ColSconto, 0) = "%Sc";
  griglia.Cells(c.ColPrezzo, 0) = vendita ? "Prezzo vend" : "Costo acqu";
  griglia.Cells(c.ColImporto, 0) = "Importo";
  griglia.Cells(c.ColIva, 0) = "IVA";
  griglia.Cells(c.ColUm, 0) = "UM";
  for (int k = 0; k < 4; ++k) griglia.Cells(c.ColCategoria + k, 0) = LeggiTitoloCategoria(kTipiCategoriaGriglia[k]);

  const bool mostraSerie = conSerie || !BollettarioUnico();
  int riga = 0;
  for (RecRigaDoc* p = ListaRigheDoc.PrimaRigaDoc; p; p = p->Psucc) {
    ++riga;
    const RecRigaLista& r = p->Riga;
    if (conDocumento) {
      griglia.Cells(c.ColNumDoc, riga) = FormattaNumero(1, false, p->Progressivo);
      // Undoes the packing of series and year: 20,002,022 divided by 9,999,999 gives series 2 with
      // remainder 2024, shown as "2024/C".
      const int32_t serie = p->Anno / kPassoSerieAnno;
      const int32_t anno = p->Anno % kPassoSerieAnno;
      std::string testoAnno = std::to_string(anno);
      // A one-digit year gets a leading zero, so 5 becomes "05"; longer years stay as they are.
      if (testoAnno.size() < 2) testoAnno.insert(0, 2 - testoAnno.size(), '0');
      if (mostraSerie && serie >= 0 && serie < NUM_BOLLETTARI)
        testoAnno += "/" + std::string(1, static_cast<char>('A' + serie));
      griglia.Cells(c.ColAnno, riga) = testoAnno;
    } else {
      griglia.Cells(0, riga) = std::to_string(riga);
    }
    griglia.Cells(c.ColCodice, riga) = r.Codice;
    griglia.Cells(c.ColDescrizione, riga) = r.Descrizione;
    // Shown by the formats in force; the lines themselves keep what was stored.
    griglia.Cells(c.ColQuantita, riga) = FormattaNumero(ParametriSys.FormatoQuantita, true, r.Quantita);
    griglia.Cells(c.ColSconto, riga) = FormattaScontiTesto(r.Sconto2, r.Sconto3, r.Sconto1);
    griglia.Cells(c.ColPrezzo, riga) = FormattaNumero(LeggiDecimaliPrezzo(), false, r.Prezzo);
    // The amount is calculated here and written back to the node before it is shown, so code that
    // walks the list after a fill finds this value.
    p->Importo = CalcolaImportoRiga(p);
    griglia.Cells(c.ColImporto, riga) = FormattaNumero(LeggiDecimaliImporti(), true, p->Importo);
    griglia.Cells(c.ColIva, riga) = FormattaNumero(OpzioniComuni.FormatoPercentuali, false, r.CodiceIva);
    griglia.Cells(c.ColUm, riga) = r.UnitaMisura;
    for (int k = 0; k < 4; ++k) {
      const int32_t n = CategoriaRigaDiTipo(r, kTipiCategoriaGriglia[k]);
      griglia.Cells(c.ColCategoria + k, riga) = LeggiNomeCategoria(kTipiCategoriaGriglia[k], n, 1);
    }
  }

  // Fitted once in the run; the user's later widths stay.
  if (riga > 0 && !ColonneGrigliaRighe.ColonneAdattate) {
    // An empty list does not reach this point, so the single fitting waits for a fill that has
    // text to measure.
    ColonneGrigliaRighe.ColonneAdattate = true;
    AdattaColonneGrigliaJv(griglia, 0, c.ColIva, 0, griglia.RowCount - 1, c.ColDescrizione, false);
  }
}

TColor ColoreTestoColonna(int col) {
  const RecColonneGrigliaRighe& c = ColonneGrigliaRighe;
  if (col == c.ColCodice || col == c.ColDescrizione) return clNavy;
  if (col == c.ColPrezzo) return clMaroon;
  if (col == c.ColSconto) return clRed;
  return clBlack;
}

TColor ColoreSfondoCella(int col, int riga) {
  TColor colore = riga % 2 == 1 ? clWhite : ParametriSys.ColoreRigheGriglia;
  // Applied on top of the row colour, so the alternation of rows stays visible inside the amount
  // column.
  if (col == ColonneGrigliaRighe.ColImporto) colore = RegolaLuminosita(colore, -6);
  return colore;
}

bool ColonnaADestra(int col) {
  const RecColonneGrigliaRighe& c = ColonneGrigliaRighe;
  return col == c.ColQuantita || col == c.ColSconto || col == c.ColPrezzo || col == c.ColImporto || col == c.ColIva;
}

void DisegnaCellaRighe(TStringGrid& griglia, int col, int riga, TRect rect, TGridDrawState stato) {
  TCanvas* cv = griglia.Canvas;
  if (!cv) return;
  const std::string& testo = griglia.Cells(col, riga);
  // Headings and fixed cells return early, before the column colours. Column 0 counts as a heading
  // in both layouts, so "N.Doc" is drawn this way too.
  if (riga == 0 || col == 0 || (stato & gdFixed)) {
    cv->Brush.Color = ColoriFinestre.ColoreFisso;
    cv->Font.Color = clBlack;
    cv->TextRect(rect, rect.Left + 2, rect.Top + 3, testo);
    return;
  }
  cv->Font.Color = ColoreTestoColonna(col);
  cv->Brush.Color = ColoreSfondoCella(col, riga);
  // The start of right-aligned text is found from its measured width: with the right edge at 100
  // and a text 40 wide, it begins at 57, leaving a margin of 3.
  if (ColonnaADestra(col))
    cv->TextRect(rect, rect.Right - 3 - cv->TextWidth(testo), rect.Top + 3, testo);
  else
    cv->TextRect(rect, rect.Left + 2, rect.Top + 3, testo);
}
