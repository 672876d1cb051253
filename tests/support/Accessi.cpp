/*
 * Fills the global user and access state directly, so that the code under test finds user 3
 * active.
 */
#include "support/Accessi.h"

#include <string>

#include "archive/qoDatPwo.h"
#include "common/qoGlobal.h"

namespace qortest {

void UtenteConAccessi(const std::vector<std::pair<int, char>>& aree) {
  Utenti.NomeUtente[3] = "MARIO";
  std::string lettere(NumeroAreeAccesso, 'L');
  // Area 3 changes lettere[2]; area must lie within 1..NumeroAreeAccesso.
  for (auto [area, lettera] : aree) lettere[static_cast<size_t>(area - 1)] = lettera;
  Utenti.LettereAccesso[3] = lettere;
  Accesso.ControlloAccessiOk = true;
  Accesso.UtenteAttivo = "MARIO";
  Utenti.NumeroUtenteAttivo = 3;
}

void UtenteConAccesso(int area, char lettera) { UtenteConAccessi({{area, lettera}}); }

}  // namespace qortest
