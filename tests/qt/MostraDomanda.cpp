// Shows the carry's question naming five delivery notes on a real display, closed by a timer, so
// that QOR_SCREENSHOT_DIR keeps its picture: the box grows to the whole question, what "No" and
// "Annulla" do included.
//   qorvane_mostra_domanda --program-dir PROGRAMMA
#include <string>

#include "common/qoDomand.h"
#include "guarda/Guarda.h"
#include "platform/ui/Forms.h"

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_domanda");
  if (!avvio.Valido()) return 2;
  TTimer chiudi;
  guarda::ChiudiUltimaFinestra(chiudi);
  std::string elenco;
  for (int i = 1; i <= 5; ++i)
    elenco += std::string(i > 1 ? ", " : "") + "vendita N. 0" + std::to_string(i) + " del 2" + std::to_string(i) +
              "/12/2026 (Ferramenta Rossi Mario S.r.l.)";
  ChiediDomanda("Riporto Saldi Magazzino",
                "I seguenti DdT del 2026, movimentati in magazzino, non sono segnati come fatturati: " + elenco +
                    ". Vengono contati come ancora da fatturare al 31/12/2026. Confermi? (No: indica uno per uno "
                    "quelli già fatturati; Annulla: nessun saldo riportato, i DdT si possono segnare come "
                    "\"Trasferito\" nella loro finestra)",
                false, true);
  return 0;
}
