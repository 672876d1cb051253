#pragma once
// What each group of the simulator's roads keeps in the plain model, beside the orders, notes and
// invoices of sim/Negozio.h.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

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
struct ModelloBanco {
  std::map<int32_t, double> incassi;  // day (yyyymmdd) -> what the counter's sales took, as typed
  int vendite = 0;                    // the sales drawn (their names V1, V2, ...)
};

// Documents imported from a second copy, a second user with partial rights, the year's turn
// (sim/NegozioCopie.cpp).
struct ModelloCopie {
  int importazioni = 0;  // documents imported so far: the next one is X<n+1>
  // The rights of the user who imports here, while the second user's step runs an import (the
  // branch types and exports with its own user); empty: the full user.
  std::vector<std::pair<int, char>> utenteQui;
};

}  // namespace Simulatore_test
