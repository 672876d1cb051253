#pragma once
// "Riepilogo Articoli" / "Merce da Ordinare": the quantities of the lines of a set of documents of
// one kind summed item by item, with each item's unit, minimum stock and stock; for customer
// orders and quotes the quantity to order, written on request as item lists (".Laa", one per
// supplier if asked) that any document can load.

// The main window's "Riepilogo Articoli" of a kind (1 to 7), "Merce da Ordinare" for kind 3.
void ApriRiepilogoArticoli(int tipo);
