#pragma once
// What each group of the simulator's roads keeps in the plain model, beside the orders, notes and
// invoices of sim/Negozio.h.

#include <cstdint>
#include <map>

namespace Simulatore_test {

// Purchases, credit notes, goods loadings and moves, production (sim/NegozioMagazzino.cpp).
struct ModelloMagazzino {};

// Statements, the cash journal, due dates, collections and payments (sim/NegozioConti.cpp).
struct ModelloConti {};

// The counter's other roads: weighed items, returns, discounts, "Abbuono", "Assegna Totale"
// (sim/NegozioBanco.cpp).
struct ModelloBanco {
  std::map<int32_t, double> incassi;  // day (yyyymmdd) -> what the counter's sales took, as typed
  int vendite = 0;                    // the sales drawn (their names V1, V2, ...)
};

// Documents imported from a second copy, a second user with partial rights, the year's turn
// (sim/NegozioCopie.cpp).
struct ModelloCopie {};

}  // namespace Simulatore_test
