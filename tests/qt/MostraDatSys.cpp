// Shows the window "Dati di Sistema" on a real display, every page in turn, then the window
// "Salvataggi Dati", each closed by a timer, so that QOR_SCREENSHOT_DIR keeps one picture a page
// (TFormDatSys-0.png ... TFormDatSys-9.png, TFormSavPer.png).
//   qorvane_mostra_datsys --program-dir PROGRAMMA
#include <cstdlib>
#include <string>

#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "guarda/Guarda.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "shell/qoDatSys.h"
#include "shell/qoDatSysForm.h"
#include "shell/qoSavPer.h"
#include "shell/qoSavPerForm.h"

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_datsys");
  if (!avvio.Valido()) return 2;
  ForceDirectories(PercorsoProgramma(".Archivi"));
  Cartelle.CartellaDocumenti = PercorsoProgramma(".Archivi");

  TTimer chiudi;
  chiudi.Interval = 700;
  int pagina = -1;
  chiudi.OnTimer = [&](TObject*) {
    auto* f = guarda::Trova<TFormDatSys>();
    if (!f) return;
    if (pagina >= 0) guarda::SalvaImmagine(*f, "TFormDatSys-" + std::to_string(pagina) + ".png");
    if (++pagina >= f->PageControl1.PageCount()) {
      f->BitBtn_Annulla.Click();
      return;
    }
    if (pagina == 0) f->CheckBox10.Checked = true;
    f->PageControl1.SelectPage(pagina);
  };
  ApriDatiSistema(false, true);

  TTimer chiudiSalva;
  chiudiSalva.Interval = 700;
  chiudiSalva.OnTimer = [&](TObject*) {
    auto* f = guarda::Trova<TFormSavPer>();
    if (!f) return;
    guarda::SalvaImmagine(*f, "TFormSavPer.png");
    f->BitBtn_Chiudi.Click();
  };
  ApriSalvataggiDati();
  return 0;
}
