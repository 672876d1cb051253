// Shows the window "Importa documento" of sales invoices on a real display.
//   qorvane_mostra_impdoc --program-dir PROGRAMMA
#include <string>

#include "archive/qoglFatt.h"
#include "common/qoGlobal.h"
#include "exchange/qoImpDoc.h"
#include "guarda/Guarda.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ComCtrls.h"

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_impdoc");
  if (!avvio.Valido()) return 2;
  const std::string dati = avvio.Cartella() + "Archivi/";
  ForceDirectories(dati);
  Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = dati;
  DocAttivo.AnnoContabile = 2025;
  TTimer chiudi;
  guarda::ChiudiUltimaFinestra(chiudi, 1500);
  ApriImportaDocumentiTipo(1, "");
  return 0;
}
