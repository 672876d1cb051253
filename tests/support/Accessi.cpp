#include "support/Accessi.h"

#include <string>

#include "archive/qoDatPwo.h"
#include "common/qoGlobal.h"

namespace qortest {

void UtenteConAccesso(int area, char lettera) {
  Utenti.NomeUtente[3] = "MARIO";
  std::string lettere(NumeroAreeAccesso, 'L');
  lettere[static_cast<size_t>(area - 1)] = lettera;
  Utenti.LettereAccesso[3] = lettere;
  Accesso.ControlloAccessiOk = true;
  Accesso.UtenteAttivo = "MARIO";
  Utenti.NumeroUtenteAttivo = 3;
}

}  // namespace qortest
