#pragma once
// The committed and incoming quantities of items (predefined item fields 47 "ordinata dai Clienti"
// and 49 "ordinata ai Fornitori"): zeroed for chosen items, or recomputed for chosen items from the
// open orders of a range. Both rewrite the items archive of the whole data folder, so in
// multi-user use only the server station runs them.
#include "archive/qoglRighe.h"

// The main window's "Azzera solo ..." for kind 3 (customer orders) or 7 (supplier orders).
void AzzeraQuantitaOrdinata(int tipo);
// "Ricalcola Quantità Impegnata" (kind 3) or "Ricalcola Quantità in Arrivo" (kind 7).
// aggiorna is the menu's flag (false from the menu; it changes nothing here).
void RicalcolaQuantitaOrdinata(int tipo, bool aggiorna);
// Adds the line quantities of each open order of the list (neither fulfilled nor transferred,
// with lines) of the current kind to the quantity of the chosen items (ValidoSel) only; the
// number of orders counted. Each document's year becomes AnnoLavoro as it is read.
int AggiungiOrdiniAperti(const RecListaDoc* lista);
