#pragma once
// The analysis of the current document's lines: net price, amount, cost, total cost, profit and
// mark-up per line (optionally grouped by item), with totals and averages; for sales documents
// it can also put one of the five item price lists into the lines.
#include <string>

// Shows the window on ListaRigheDoc. vendita: a sales document (headings, colours, the price
// lists); applicabile: the lines may be changed, so the price lists are offered. True when a
// price list was applied, so that the lines' prices changed.
bool ApriAnalisiDocumento(const std::string& titolo, bool vendita, bool applicabile = true);
