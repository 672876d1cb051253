#pragma once
// The warehouse commands of the detail window: the warehouse of each line ("Scelta Magazzini",
// Ctrl+M, or a click on the warehouse quantities), the move of the lines' goods between
// warehouses ("Sposta Merce fra Magazzini") and the active warehouse ("Scelta Magazzino Attivo",
// or a click on the label "Mag."). All of them only with several warehouses.
class TFormMfat3;

// "Scelta Magazzini" (sposta false: load choice for purchase kinds, unload choice for sales
// kinds; the chosen warehouses go into the warehouse column) or the move (sposta true).
void MagazziniRigheDettaglio(bool sposta);
void ScegliMagazzinoAttivoDettaglio();
// The label "Mag." shown (several warehouses) with the active warehouse of the kind's settings.
void MostraMagazzinoAttivoDettaglio(TFormMfat3& f);
void CollegaComandiMagazzini(TFormMfat3& f);
