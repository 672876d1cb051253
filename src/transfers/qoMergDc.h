#pragma once
// "Elimina dagli ordini gli articoli già consegnati": an order partly delivered is compared with
// the DdT or invoice that delivered it and rewritten to hold only what is still to deliver (the
// delivered items netted off), or with the delivered quantities added as negative lines; the
// committed or incoming quantities follow. Each item is netted by what was delivered of it,
// whatever the delivered price, at most what the order still holds, and never by pieces that the
// netting of another order already took from the same delivery document (a record of what each
// netting took is kept beside the delivery documents, ".EVS").

#include <map>
#include <string>

struct RecRigaDoc;

// The main window's "Evasione Parziale" for kind 3 (customer orders) or 7 (supplier orders).
void ApriEvasioneParziale(int tipo);

// Of an order's lines from `da` on: the negative lines (delivered parts subtracted) offset their
// item's positive lines, and the pieces in `presi` (by trimmed item code) come off them too, from
// the first line on, each line keeping its price; a line netted to nothing goes with the description
// lines that follow it. No negative line is left unless an item holds more returns than pieces.
void NettaRigheOrdine(RecRigaDoc* da, const std::map<std::string, double>& presi = {});

// The cleaning step over the current line list: coded lines of zero quantity removed with the
// description lines that follow them.
void PulisciRigheEvase();
