// Shows the cash journal's choosers on a real display, each closed by a timer, so that
// QOR_SCREENSHOT_DIR keeps their pictures: "Visualizza scheda del", "Scelta Conto Attivo", the
// movement-code chooser of the cash account, and the posting frame (on a plain window, "Modifica"
// ticked) as the detail window's page holds it.
//   qorvane_mostra_sceltaconti --program-dir PROGRAMMA
#include <string>

#include "archive/qoParUltContab.h"
#include "archive/qoglPnot.h"
#include "cashjournal/qoFrDtPn.h"
#include "cashjournal/qpScCMov.h"
#include "cashjournal/qpscsche.h"
#include "common/qoGlobal.h"
#include "guarda/Guarda.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_sceltaconti");
  if (!avvio.Valido()) return 2;
  const std::string cartella = avvio.Cartella();
  Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = Cartelle.CartellaPrimaNota = cartella;
  WriteWholeFile(cartella + "Conti.Dat",
                 "C0001\r\nCassa\r\nB0002\r\nBanca Popolare di Sondrio\r\nB0003\r\nBanca Intesa\r\nC0004\r\n"
                 "Cassa negozio\r\n");
  WriteWholeFile(cartella + "CodCassa.cmv",
                 "E0001\r\nIncassi vari\r\nE0002\r\nVersamenti soci\r\nEIF01\r\nIncasso fatture\r\nU0001\r\n"
                 "Acquisti merce\r\nU0012\r\nSpese varie\r\nUX001\r\nNota di commento\r\nUPF01\r\nPagamento fornitori\r\n");
  UltPnot.PnotNumeroConto = "01";
  UltPnot.PnotDescrConto = "Cassa";
  ImpostaTipoContoAttivo('C');
  PrimaNota.MeseAttivo = 3;
  PrimaNota.AnnoAttivo = 2025;
  UltConti.ContoRapido1 = 2;
  UltConti.ContoRapido2 = 4;
  TTimer chiudi;
  guarda::ChiudiUltimaFinestra(chiudi);
  ScegliSchedaMese("", true);
  ScegliContoAttivo(true);
  ScegliCodiceMovimento(true, true, false);
  TForm host("TFormFrameDatPnco");
  host.Caption = "Prima Nota";
  host.SetClientSize(580, 204);
  TFrameDatPnco frame(&host);
  frame.Left = 4;
  frame.Top = 4;
  frame.InizioFrameDatPnco("", "", true, false);
  frame.CheckBox1.Checked = true;
  host.ShowModal();
  return 0;
}
