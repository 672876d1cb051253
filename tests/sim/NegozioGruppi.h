#pragma once
// What each group of the simulator's roads keeps in the plain model, beside the orders, notes and
// invoices of sim/Negozio.h.

#include <cstdint>
#include <map>
#include <string>

namespace Simulatore_test {

// Purchases, credit notes, goods loadings and moves, production (sim/NegozioMagazzino.cpp).
struct OrdineFornitoreModello {
  int32_t numero = 0;
  std::map<std::string, double> arrivo;  // by item: what is still to come
  double imponibile = 0;                  // as the program showed it when it was saved
  bool aperto = true;
};
struct DdtFornitoreModello {
  int32_t numero = 0;
  double imponibile = 0;  // as the program showed it when it was saved
  bool fatturato = false;
};
struct ModelloMagazzino {
  std::map<std::string, OrdineFornitoreModello> ordini;  // supplier orders by name ("OF1")
  std::map<std::string, DdtFornitoreModello> ddt;         // purchase delivery notes ("DF1")
  std::string arrivoRicalcolato;  // what the last rebuild of the incoming quantity agreed with
  int prossimoOrdine = 1, prossimoDdt = 1, prossimaFattura = 1, prossimaNota = 1, prossimoCarico = 1,
      prossimoLancio = 1;
};

// Statements, the cash journal, due dates, collections and payments (sim/NegozioConti.cpp).
struct ModelloConti {};

// The counter's other roads: weighed items, returns, discounts, "Abbuono", "Assegna Totale"
// (sim/NegozioBanco.cpp).
struct ModelloBanco {};

// Documents imported from a second copy, a second user with partial rights, the year's turn
// (sim/NegozioCopie.cpp).
struct ModelloCopie {};

}  // namespace Simulatore_test
