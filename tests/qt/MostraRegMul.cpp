// Shows the registration on several accounts and its list of descriptions on a real display, each
// closed by a timer, so that QOR_SCREENSHOT_DIR keeps their pictures: "registrazione" the window
// in the documents mode with a purchase filled in, "elenco" the list of descriptions.
//   qorvane_mostra_regmul --program-dir PROGRAMMA registrazione|elenco
#include <string>

#include "archive/qoParUltContab.h"
#include "archive/qoglPnot.h"
#include "cashjournal/qoTabP_N.h"
#include "cashjournal/qpRegMul.h"
#include "cashjournal/qpRegMulForm.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "guarda/Guarda.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_regmul", "registrazione|elenco");
  if (!avvio.Valido()) return 2;
  const std::string vista = avvio.Argomento(0);
  const std::string cartella = avvio.Cartella();
  Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = Cartelle.CartellaPrimaNota = Cartelle.CartellaServer = cartella;
  AggiornaDataOggi();
  WriteWholeFile(cartella + "Conti.Dat",
                 "C0001\r\nCassa\r\nB0002\r\nBanca\r\nC0003\r\nFornitori\r\nC0004\r\nAcquisti\r\nC0005\r\nIVA\r\n"
                 "C0006\r\nDebiti\r\nC0007\r\nVarie\r\nC0008\r\nIncassi/Pagamenti\r\n");
  WriteWholeFile(cartella + "CodCassa.cmv", "U0001\r\nAcquisti merce\r\nU0002\r\nIVA acquisti\r\nE0001\r\nIncasso\r\n");
  WriteWholeFile(cartella + "CodBanca.cmv", "U0009\r\nBonifico\r\n");
  UltPnot.PnotNumeroConto = "01";
  UltPnot.PnotDescrConto = "Cassa";
  ImpostaTipoContoAttivo('C');
  for (const char* t : {"Fattura fornitore", "Affitto", "Versamento contanti", "Canone software"})
    AggiungiRegistrazioneElenco(std::string(t) + "|01/02/2024|12|S|100|04|U0001|S|22|22|05|U0002|S|122|06|U0001|N||"
                                "|01|||S|122|01/02/2024|02|U0009|N|S|N|0|",
                                -1);
  TTimer chiudi;
  guarda::ChiudiUltimaFinestra(chiudi);
  if (vista == "registrazione") {
    TFormRegMultipla f;
    IniziaRegistrazioneMultipla(f);
    f.RadioGroup1.ItemIndex = 0;
    f.EditT1.Text = "Fattura fornitore";
    f.EditT2.Text = "12";
    f.EditA1.Text = "100,00";
    f.EditA1.OnExit(&f.EditA1);
    f.EditA2.Text = "U0001";
    f.EditE2.Text = "U0009";
    f.ShowModal();
  } else {
    std::string esito;
    ApriElencoDescrizioni("Elenco Descrizioni", -1, esito);
  }
  return 0;
}
