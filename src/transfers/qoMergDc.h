#pragma once
// "Elimina dagli ordini gli articoli già consegnati": an order partly delivered is compared with
// the DdT or invoice that delivered it and rewritten to hold only what is still to deliver (the
// delivered items netted off), or with the delivered quantities added as negative lines; the
// committed or incoming quantities follow.

// The main window's "Evasione Parziale" for kind 3 (customer orders) or 7 (supplier orders).
void ApriEvasioneParziale(int tipo);

// The cleaning step over the current line list: lines of one item at one price merged, coded
// lines of zero quantity removed with the description lines that follow them.
void PulisciRigheEvase();
