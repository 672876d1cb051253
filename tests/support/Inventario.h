#pragma once
// The warehouse's inventory windows driven as a user drives them: "Calcola Dati per Inventario"
// and "Riporta Saldi iniziali nel Magazzino". The questions they ask are answered by what the
// caller queued (Rispondi), but for the per-warehouse runs, each answered "Sì".

namespace qortest {

// "Calcola Dati per Inventario" of year anno into "Quantità Inventario" and "Costo Medio
// Inventario". altriCampi: "Aggiornare anche gli altri campi dell'anagrafica" (the load and sale
// figures too). magazzini above 1: into each warehouse's inventory quantity, warehouse 1 then the
// next "in successione", then the item's whole "Quantità Inventario".
void CalcolaInventario(int anno, bool altriCampi = false, int magazzini = 1);

// "Riporta Saldi iniziali nel Magazzino" into year anno, carrying quantity item voce of the window
// (0 "Quantità Inventario", 1 "Quantità Attuale") at "Costo Medio Inventario".
void RiportaSaldi(int anno, int voce);

}  // namespace qortest
