// Shows the code-table window on a real display, closed by a timer, so that QOR_SCREENSHOT_DIR
// keeps a picture of it: "commenti" a table of numbered comments (the one-column view), "due" a
// table of codes and comments (both columns), "modifica" the same while editing.
//   qorvane_mostra_tabella --program-dir PROGRAMMA commenti|due|modifica
#include <string>

#include "common/qoGlobal.h"
#include "common/qoTabell.h"
#include "common/qoTabellForm.h"
#include "guarda/Guarda.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_tabella", "commenti|due|modifica");
  if (!avvio.Valido()) return 2;
  const std::string vista = avvio.Argomento(0);
  const std::string cartella = avvio.Cartella();
  Cartelle.CartellaArchivi = cartella;
  {
    TQorTextFile f;
    f.Create(cartella + "Prova.tab");
    if (vista == "commenti") {
      for (const char* r : {"1", "Pagamento alla consegna", "2", "Bonifico a 30 giorni", "3", "Ricevuta bancaria 60 giorni"})
        f.WriteLine(r);
    } else if (vista == "due") {
      for (const char* r : {"IVA22", "Aliquota 22% // ordinaria", "IVA10", "Aliquota 10%", "IVA4", "Aliquota 4%",
                            "ESE10", "Esente art. 10", "\"", "Nessuna aliquota"})
        f.WriteLine(r);
    }
    f.Close();
  }
  // "modifica": the empty table opens for editing at once.
  CreaFinestraTabella();
  TTimer chiudi;
  guarda::ChiudiUltimaFinestra(chiudi);
  std::string valore;
  ApriTabella("Prova", "Prova", "", false, true, true, -1, valore);
  LiberaFinestraTabella();
  return 0;
}
