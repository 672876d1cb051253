// Shows the layout editor "Modifica Parametri" on a real display with the shipped invoice layout,
// each of its twelve tabs in turn, closed by a timer, so that QOR_SCREENSHOT_DIR keeps one picture
// a tab (TFormModPdP-01.png .. TFormModPdP-12.png).
//   qorvane_mostra_modpdp --program-dir PROGRAMMA [--layout FILE.Pdp]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "archive/qoglFatt.h"
#include "common/qoGlobal.h"
#include "guarda/Guarda.h"
#include "support/ArchiviDistribuiti.h"
#include "platform/os/Encoding.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "printing/qoModPdP.h"
#include "printing/qoModPdPForm.h"
#include "printing/qomodpdp.h"

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_modpdp", "[--layout FILE.Pdp]");
  if (!avvio.Valido()) return 2;
  DocAttivo.TipoDocAttivo = 1;
  const std::string modello =
      avvio.NumeroArgomenti() == 2 ? Utf8ToCp1252(avvio.Argomento(1)) : qortest::CartellaArchiviDistribuiti() + "Fattura Def.Pdp";
  CreaFinestraModPdP();
  {
    TFormModPdP& f = *FormModPdP;
    StatoModPdP.Percorso = modello;
    CaricaModello(modello);
    MostraModelloInEditor();
    AggiornaImmaginiVisibili();
    AggiornaPreferenzeVisibili();
    AggiornaStrumentiSchema();
    f.Caption = "Modifica File Parametri " + ExtractFileName(modello);
    TTimer chiudi;
    chiudi.Interval = 900;
    int pagina = -1;
    chiudi.OnTimer = [&](TObject*) {
      if (pagina >= 0) {
        char nome[32];
        std::snprintf(nome, sizeof nome, "TFormModPdP-%02d.png", pagina + 1);
        guarda::SalvaImmagine(f, nome);
      }
      if (++pagina >= f.PageControl1.PageCount()) {
        f.BitBtn2.Click();
        return;
      }
      f.PageControl1.ActivePageIndex = pagina;
      for (int g = 1; g <= 9; ++g)
        if (f.PaginaGriglia(g) == f.PageControl1.ActivePage()) {
          f.Griglia(g)->SelectCell(3, 2);
          SelezionaCellaModello(2, 3, g);
        }
    };
    f.ShowModal();
  }
  LiberaFinestraModPdP();
  return 0;
}
