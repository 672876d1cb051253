#pragma once
// The bill of materials editor "Distinta Base": the components of a composite item with quantity,
// scrap percentage, formula, unit, unit cost and document reference; the product's cost
// (Σ cost × quantity × (1 + scrap / 100)) and weight (Σ quantity × weight) rolled up into the
// item. Two modes: the item's own bill (ApriDistintaBase, on the items chosen in a search) and a
// document line's own copy of it (ModificaDistintaRiga). One product is edited at a time under
// the name lock "DisBas" + kind digit + internal code; a bill that holds its product, directly or
// through other bills, is refused on saving.
#include <cstdint>
#include <string>

struct ELEM;
struct RecArchivio;

// The grid's columns.
enum ColonnaDistinta {
  cdCodice = 1, cdDescrizione, cdQuantita, cdSfrido, cdFormula, cdUnita, cdCosto, cdTotale, cdPeso, cdRiferimento,
  kColonneDistinta
};

// The window's choices live in the preferences (UltProduz, archive/qoParUltMagaz.h), one set for
// item mode and one for line mode, with the photo switch; the help-panel switch is the one the
// settings windows share (UltStampe.MostraPannelloAiuto).
// The product cost of the last confirmed run (cost format); empty when the run gave none.
struct RecStatoProduz {
  std::string CostoProdottoDistinta;
};
extern RecStatoProduz StatoProduz;
void AzzeraStatoProduz();

// The scrap factor of a row: 1 + s / 100, as the cost update, the explosion and the posting use.
double FattoreSfrido(double sfrido);
// The bill of a product contains the product, directly or through the stored bills of its
// components (the list being the bill about to be saved).
bool DistintaContieneProdotto(const ELEM* prodotto);

// Item mode over the items chosen in a search titled "Distinta Base" (access area 25).
void ApriDistintaBase(RecArchivio* archivio, bool modifica);
// Line mode (access area 18): indice is the line's chain in ".dbd" (99999999 or 0 none; negative
// when shared with another line), the chain of the saved copy after a confirmed run. False, with
// indice unchanged, when the run was not confirmed (or the product's bill is open elsewhere).
bool ModificaDistintaRiga(RecArchivio* archivio, ELEM* articolo, int32_t& indice);
// The editor's line-mode preferences the callers follow: the cost back into the line, and the
// price from it with the item's markup.
bool DistintaRigaAggiornaCosto();
bool DistintaRigaAggiornaPrezzo();
