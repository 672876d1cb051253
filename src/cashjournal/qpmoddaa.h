#pragma once
// Quick change and deletion of the cash-journal movements of one account over a period: one code
// into another, codes by a table of pairs, amounts into lire, or every movement deleted. Card by
// card, each under its lock; the month's totals follow what is left on the card.
#include <string>
#include <utility>
#include <vector>

enum class AzioneModificaRapida { Codice, Converti, Cancella, Tabella };

struct EsitoModificaRapida {
  int Modificate = 0;                  // movements changed (a movement changed twice counts twice)
  std::vector<std::string> Saltate;    // cards whose lock was refused: "Marzo 2024", "scheda unica"
};

// Runs the action on the active account's cards from the start date to the end date, both
// included. daCodice / aCodice for a single change, tabella the pairs "dal cod." / "al cod." in
// table order.
EsitoModificaRapida ModificaRegistrazioniPeriodo(int g1, int m1, int a1, int g2, int m2, int a2,
                                                 AzioneModificaRapida azione, const std::string& daCodice,
                                                 const std::string& aCodice,
                                                 const std::vector<std::pair<std::string, std::string>>& tabella);

// The window: codice the initial "from" code, modo 0 change only, 2 deletion only, else both.
// Gives the initial code, or the code it became when a change turned that very code into another.
std::string ApriModificaRegistrazioni(const std::string& codice, bool mostraConto, int modo);
