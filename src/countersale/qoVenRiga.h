#pragma once
// The current line's item on the page "Info" of the counter sale and the row marks: the stock, the
// minimum stock and what remains after the line, the item's notes once per item, and the mark of
// the row in column 15: "1" what remains is below the minimum stock, "2" below zero, "3" a code
// not in the items archive (a composite item that production can make is never "1" nor "2").
//
// Item fields by predefined number: 12 "Scorta Minima", 22 "Quantità Attuale", 59 "Articolo
// composto", 68 "Quantità Disponibile" (what remains counts from it when committed and incoming
// quantities are managed).
#include <initializer_list>
#include <string>

#include "platform/gfx/GfxTypes.h"

class TFormVenDet;
class TLabel;
class TStringGrid;

// Refreshes the panel from the current row (the row above when the cursor stands in column 1 of
// an empty row) and writes that row's mark.
void AggiornaRigaCorrente(TFormVenDet& f);
// The same for row r.
void AggiornaRigaVendita(TFormVenDet& f, int r);
// The item commands on the current line ("Visualizza Articolo" and "Visualizza Foto" need its item,
// "Grafico Esplosione D.B." its bill of materials).
// The item in the element window; once saved, the row takes it again (quantity and discount kept
// as the line entry keeps them) and the panel follows.
void VisualizzaArticoloVendita(TFormVenDet& f);
void VisualizzaFotoVendita(TFormVenDet& f);
// The photo catalogue of the lines' items.
void CatalogoFotoVendita(TFormVenDet& f);
// The photo catalogue of the items of a grid's lines 1 to righe (their codes in column colonna).
void CatalogoFotoRighe(const TStringGrid& g, int righe, int colonna);
// "Analisi Documento" on the lines, titled "Analisi " + the window's caption.
void AnalisiCostiVendita(TFormVenDet& f);
void GraficoDistintaVendita(TFormVenDet& f);
// The line's own copy of its item's bill of materials (column 16, with its check letter): once
// confirmed, the line's cost and price follow the production window's options.
void DistintaBaseVendita(TFormVenDet& f);
// Captions and values of the item labels take the colours of the item fields they show (defaults:
// quantities and prices blue, costs and suppliers navy).
void ColoriEtichetteVendita(TFormVenDet& f);
// An item label (caption, when there is one, and value) and the item field whose colour it takes:
// the caption the field's colour or black, the value the field's colour or the default.
struct EtichettaCampo {
  TLabel* Titolo;
  TLabel* Valore;
  int Campo;
  TColor Predefinito;
};
void ColoraEtichetteCampi(std::initializer_list<EtichettaCampo> etichette);
// "Cancella riga": the current row's cells emptied, the item whose notes were shown forgotten (its
// notes show again), totals and panel refreshed.
void CancellaRigaVendita(TFormVenDet& f);
// The background of a row by its mark.
TColor ColoreMarcaVendita(const std::string& marca, int riga);
