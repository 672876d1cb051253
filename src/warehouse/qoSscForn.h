#pragma once
// The under-stock search of a supplier order's detail window: the supplier's items, those below
// their minimum stock, then the quantities to order.
#include <string>

// True when the user confirmed the quantities: the chosen items are the ones to insert.
bool RicercaSottoscortaFornitore(const std::string& fornitore);
