// Shows the document cancellation windows on a real display, closed by a timer, so that
// QOR_SCREENSHOT_DIR keeps a picture of each: "serie" the series window deleting, "controllo" the
// same checking, "ddt" the delivery note window, "fattura" the invoice window with its rows.
//   qorvane_mostra_cancella --program-dir PROGRAMMA serie|controllo|ddt|fattura
#include <string>

#include "archive/qoglFatt.h"
#include "common/qoGlobal.h"
#include "documents/qoCancDcForm.h"
#include "documents/qoDdtCanForm.h"
#include "documents/qoFtCancForm.h"
#include "guarda/Guarda.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_cancella", "serie|controllo|ddt|fattura");
  if (!avvio.Valido()) return 2;
  const std::string vista = avvio.Argomento(0);
  const std::string cartella = avvio.Cartella();
  Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = cartella;
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile = 2025;
  TTimer chiudi;
  guarda::ChiudiUltimaFinestra(chiudi);
  if (vista == "serie" || vista == "controllo") {
    DocAttivo.TipoDocAttivo = 2;
    TFormCancDc f;
    f.Inizia(vista == "serie" ? 0 : 3);
    f.ShowModal();
  } else if (vista == "ddt") {
    DocAttivo.TipoDocAttivo = 2;
    TFormDdtCan f;
    f.Inizia(false, 0, 0, 0);
    f.ShowModal();
  } else {
    DocAttivo.TipoDocAttivo = 5;
    TFormFtCanc f;
    f.SoloAggiornamenti = true;
    f.Inizia(false, 0, 0, 0);
    f.CheckBox1.Checked = true;
    f.CheckBox5_pn.Checked = true;
    f.CheckBox2_mg.Checked = true;
    f.ShowModal();
  }
  return 0;
}
