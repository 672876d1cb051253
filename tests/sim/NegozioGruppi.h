#pragma once
// What each group of the simulator's roads keeps in the plain model, beside the orders, notes and
// invoices of sim/Negozio.h.

namespace Simulatore_test {

// Purchases, credit notes, goods loadings and moves, production (sim/NegozioMagazzino.cpp).
struct ModelloMagazzino {};

// Statements, the cash journal, due dates, collections and payments (sim/NegozioConti.cpp).
struct ModelloConti {};

// The counter's other roads: weighed items, returns, discounts, "Abbuono", "Assegna Totale"
// (sim/NegozioBanco.cpp).
struct ModelloBanco {};

}  // namespace Simulatore_test
