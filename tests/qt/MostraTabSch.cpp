// Shows the standard registrations window on a real display, closed by a timer, so that
// QOR_SCREENSHOT_DIR keeps a picture of it: "tabella" as the card opens it, "modifica" after
// "Modifica".
//   qorvane_mostra_tabsch --program-dir PROGRAMMA tabella|modifica
#include <string>

#include "archive/qoParUltContab.h"
#include "archive/qoglPnot.h"
#include "cashjournal/qoTabSch.h"
#include "cashjournal/qoTabSchForm.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "guarda/Guarda.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_tabsch", "tabella|modifica");
  if (!avvio.Valido()) return 2;
  const std::string vista = avvio.Argomento(0);
  const std::string cartella = avvio.Cartella();
  Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = Cartelle.CartellaPrimaNota = Cartelle.CartellaServer = cartella;
  AggiornaDataOggi();
  UltPnot.PnotNumeroConto = "01";
  UltPnot.PnotDescrConto = "Cassa";
  ImpostaTipoContoAttivo('C');
  WriteWholeFile(cartella + "Tab_CodCassa.tab",
                 "Affitto negozio|01|U0004||800,00|\r\nogni mese\r\n"
                 "Canone telefono|15|U0007||45,90|\r\nbimestrale\r\n"
                 "Incasso abbonamenti||E0002|120,00||\r\n\r\n"
                 "Commissioni bancarie|28|U0003||2,50|\r\nconto corrente\r\n");
  TTimer chiudi;
  guarda::ChiudiUltimaFinestra(chiudi);
  if (vista == "tabella") {
    std::string esito;
    ApriTabellaRegistrazioni("Tabella relativa al conto: Cassa", NomeTabellaRegistrazioni(), "", esito);
  } else {
    TFormTabSch f;
    f.Percorso = cartella + "Tab_CodCassa.tab";
    f.CaricaTabella(f.Percorso);
    f.Caption = "Tabella relativa al conto: Cassa";
    f.ApplicaVista();
    f.Button1.Click();
    f.ShowModal();
  }
  return 0;
}
