#pragma once
// Choosing the month and year of a card, and optionally the active cash-journal account
// ("Visualizza scheda del"); choosing the active account alone ("Scelta Conto Attivo").
#include <string>

// True when confirmed: the month and year (and, with conto, the account and the quick accounts)
// are then the active ones. An empty caption keeps the dialog's own.
bool ScegliSchedaMese(const std::string& caption, bool conto);
// The rights to read the cash journal come first. True when confirmed: the chosen account is the
// active one. attivo: caption "Scelta Conto Attivo", else "Conto da movimentare".
bool ScegliContoAttivo(bool attivo);

// The main window's calls of the two dialogs.
void RegistraServiziSceltaConto();
