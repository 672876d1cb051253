#pragma once
// The cost and weight of composite items from their bills of materials, written into the items,
// with the unit costs of the bills refreshed from the component items on request.
#include <string>
#include <vector>

struct RecArchivio;

struct OpzioniCostoProduzione {
  bool CostoUltimo = true;  // item field 28 gets the computed cost
  bool Peso = true;         // item field 48 gets the computed weight
  bool Composto = true;     // item field 59 gets "S" or "N"
  bool CostoDistinta = true;  // the bills store each component's current cost
  int SceltaCosto = 0;      // component cost: 0 "Ultimo" (28), 1 "Medio attuale" (52), 2 "Medio storico" (31)
};

// Over the selected items from the archive's cursor element on; the lines for the panel, the
// first "Sono stati aggiornati:".
std::vector<std::string> AggiornaCostiComposti(RecArchivio* articoli, const OpzioniCostoProduzione& o);
// The window "Aggiornamento Costo di Produzione" (access area 18; items chosen by a search unless
// the item searches are off).
void AggiornaCostoProduzione(RecArchivio* articoli);
