// Shows the movement-code windows on a real display, closed by a timer, so that
// QOR_SCREENSHOT_DIR keeps a picture of each: "codici" the code table editor, "modifica" the
// quick change window with its table, "gruppi" the groups tree being edited, "alta" the quick change
// window opened after its tall size was stored (TFormpModDaa-270.png), then with its table chosen
// (TFormpModDaa-480.png).
//   qorvane_mostra_codici --program-dir PROGRAMMA codici|modifica|gruppi|alta
#include <string>

#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoglPnot.h"
#include "cashjournal/qoRicCat.h"
#include "cashjournal/qpCodMov.h"
#include "cashjournal/qpmoddaa.h"
#include "cashjournal/qpmoddaaForm.h"
#include "common/HelpHtml.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "guarda/Guarda.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"

namespace {

void ScriviDati(const std::string& c) {
  WriteWholeFile(c + "Conti.Dat", "C0001\r\nCassa\r\nB0002\r\nBanca\r\n");
  WriteWholeFile(c + "CodCassa.cmv",
                 "E0001\r\nVendite al banco\r\nE0002\r\nIncassi fatture\r\nU0001\r\nAcquisti merce\r\nU0002\r\n"
                 "Spese generali\r\nX0001\r\nNota\r\n");
  WriteWholeFile(c + "GruppiCodMovCodCassa.gmv",
                 "15|ENTRATE\r\n\t32|Vendite\r\n\t\t13|Contanti\r\n\t1|Varie\r\n31|USCITE\r\n\t1|Acquisti\r\n"
                 "34|COMMENTI\r\n");
  WriteWholeFile(c + "Tab_pModDaa.tmp",
                 "2\r\n5\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nVx9Ukj\r\n"
                 "dal cod.\r\nal cod.\r\nN.Utilizzato\r\nAnnotazione\r\nDescrizione codice\r\n"
                 "E0009\r\nE0001\r\n12\r\nvecchio incasso\r\n\r\nU0009\r\nU0002\r\n3\r\nspesa\r\n\r\n");
}

}  // namespace

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_codici", "codici|modifica|gruppi|alta");
  if (!avvio.Valido()) return 2;
  const std::string vista = avvio.Argomento(0);
  const std::string cartella = avvio.Cartella();
  Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = Cartelle.CartellaPrimaNota = Cartelle.CartellaServer =
      cartella;
  AggiornaDataOggi();
  ScriviDati(cartella);
  UltPnot.PnotNumeroConto = "01";
  UltPnot.PnotDescrConto = "Cassa";
  ImpostaTipoContoAttivo('C');
  PrimaNota.MeseAttivo = 3;
  PrimaNota.AnnoAttivo = 2025;
  TTimer chiudi;
  if (vista == "alta") {
    // The window was last closed in its table mode: its tall size is what the store gives back.
    ScriviFilePosizione("FormpModDaa", 848, 480, 120, 80, 0);
    int passo = 0;
    chiudi.Interval = 900;
    chiudi.OnTimer = [&](TObject*) {
      auto* f = guarda::Trova<TFormpModDaa>();
      if (!f) return;
      if (passo == 0) {
        guarda::SalvaImmagine(*f, "TFormpModDaa-270.png");
        f->RadioButton4.Checked = true;
      } else {
        guarda::SalvaImmagine(*f, "TFormpModDaa-480.png");
        f->ModalResult = mrCancel;
      }
      ++passo;
    };
    ApriModificaRegistrazioni("E0001", true, 0);
    return 0;
  }
  guarda::ChiudiUltimaFinestra(chiudi);
  if (vista == "codici") {
    ApriTabellaCodici(true);
  } else if (vista == "modifica") {
    // The table shows when its choice is made: the look opens on it through the saved table.
    ApriModificaRegistrazioni("E0001", true, 1);
  } else {
    ParametriSys.GestioneCodiciMovimenti = 2;
    ApriGruppiRicerca(0, false, true, false, true);
  }
  return 0;
}
