// Shows the window "Parametri Documento" of the sales invoices on a real display, every page in
// turn, closed by a timer, so that QOR_SCREENSHOT_DIR keeps one picture a page
// (TFormSysFat-Vari.png ... TFormSysFat-Email.png).
//   qorvane_mostra_sysfat --program-dir PROGRAMMA [--kind N]
#include <cstdlib>
#include <cstring>
#include <string>

#include "archive/qoglFatt.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "documents/qoSysFat.h"
#include "documents/qoSysFatForm.h"
#include "guarda/Guarda.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_sysfat", "[--kind N]");
  if (!avvio.Valido()) return 2;
  const int tipo = avvio.NumeroArgomenti() == 2 ? std::atoi(avvio.Argomento(1).c_str()) : 1;
  ForceDirectories(PercorsoProgramma(".Archivi"));
  Cartelle.CartellaDocumenti = PercorsoProgramma(".Archivi");

  TTimer chiudi;
  chiudi.Interval = 800;
  int pagina = -1;
  const char* nomi[] = {"Vari", "Dati", "Inizializzare", "Stampa", "Email"};
  chiudi.OnTimer = [&](TObject*) {
    auto* f = guarda::Trova<TFormSysFat>();
    if (!f) return;
    if (pagina >= 0) {
      guarda::SalvaImmagine(*f, std::string("TFormSysFat-") + nomi[pagina] + ".png");
    }
    if (++pagina >= 5) {
      f->BitBtn_Annulla.Click();
      return;
    }
    if (pagina == 1) {
      f->StringGrid1.Cells(1, 1) = "Vettore";
      f->StringGrid1.Row = 1;
    }
    f->PageControl1.SelectPage(pagina);
  };
  ApriParametriDocumento(tipo);
  return 0;
}
