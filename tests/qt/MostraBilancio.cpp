// Shows the balance sheet, the cash-journal search or the balances windows on a real display,
// closed by a timer, so that QOR_SCREENSHOT_DIR keeps a picture of it: two accounts with a year of
// movements, "bilancio" the balance sheet grouped by the first position with the code filter on,
// "ricerca" the search of the receipts after its "Ricerca", "mensili" the monthly balances,
// "totali" the total balances, "riepilogo" the summary sheet after its " Importa ".
//   qorvane_mostra_bilancio --program-dir PROGRAMMA bilancio|ricerca|mensili|totali|riepilogo
#include <string>

#include "archive/qoParUltContab.h"
#include "archive/qoglPnot.h"
#include "cashjournal/qpBilanc.h"
#include "cashjournal/qpBilancForm.h"
#include "cashjournal/qpricerc.h"
#include "cashjournal/qpricercForm.h"
#include "cashjournal/qpsalmen.h"
#include "cashjournal/qpsaltot.h"
#include "cashjournal/qpprnota.h"
#include "cashjournal/qpprnotaForm.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "guarda/Guarda.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"

namespace {

void ScriviDati(const std::string& cartella) {
  WriteWholeFile(cartella + "Conti.Dat", "C0001\r\nCassa\r\nB0002\r\nBanca\r\n");
  WriteWholeFile(cartella + "CodCassa.cmv",
                 "E0001\r\nVendite al banco\r\nE0002\r\nIncassi fatture\r\nE1001\r\nInteressi attivi\r\n"
                 "U0001\r\nAcquisti merce\r\nU0002\r\nAffitto negozio\r\nU1001\r\nImposte e tasse\r\n");
  const char* codici[] = {"E0001", "U0001", "E0002", "U0002", "E1001", "U1001", "E0001"};
  const char* annotazioni[] = {"Vendita al banco", "Acquisto merce", "Incasso fattura", "Affitto",
                               "Interessi", "F24", "Vendita serale"};
  for (int mese = 1; mese <= 12; ++mese) {
    std::string testo;
    for (int i = 0; i < 7; ++i)
      testo += std::to_string(CompattaData(1 + i * 4, mese, 2025)) + "\r\n" +
               std::to_string(25.0 * (i + 1) + mese * 3) + "\r\n" + annotazioni[i] + "\r\n" + codici[i] + "|" +
               std::to_string(1000 + mese * 10 + i) + "\r\n";
    WriteWholeFile(cartella + "M" + FormattaDueCifre(mese) + "00001.25", testo);
  }
}

}  // namespace

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_bilancio", "bilancio|ricerca|mensili|totali|riepilogo");
  if (!avvio.Valido()) return 2;
  const std::string vista = avvio.Argomento(0);
  const std::string cartella = avvio.Cartella();
  Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = Cartelle.CartellaPrimaNota = Cartelle.CartellaServer = cartella;
  AggiornaDataOggi();
  ScriviDati(cartella);
  UltPnot.PnotNumeroConto = "01";
  UltPnot.PnotDescrConto = "Cassa";
  ImpostaTipoContoAttivo('C');
  PrimaNota.MeseAttivo = 3;
  PrimaNota.AnnoAttivo = 2025;
  TTimer chiudi;
  guarda::ChiudiUltimaFinestra(chiudi);
  // Works the window once it is shown, then keeps its picture.
  TTimer lavora;
  lavora.Interval = 500;
  lavora.OnTimer = [&vista, &lavora](TObject*) {
    if (vista == "bilancio") {
      TFormpBilanc* b = guarda::Trova<TFormpBilanc>();
      if (!b) return;
      b->CheckBox8.Checked = true;
      b->CheckBox5.Checked = false;
      b->CheckBox1.Checked = true;
      b->CheckBox7.Checked = true;
      b->CheckBox9.Checked = true;
      b->BitBtn3.Click();
      guarda::SalvaImmagine(*b, "TFormpBilanc_raggruppato.png");
    } else if (vista == "riepilogo") {
      TFormPrNota* p = guarda::Trova<TFormPrNota>();
      if (!p) return;
      ImportaPrNota(*p);
      guarda::SalvaImmagine(*p, "TFormPrNota_importato.png");
    } else if (vista == "ricerca") {
      TFormpRicerc* r = guarda::Trova<TFormpRicerc>();
      if (!r) return;
      r->SpinEdit_anno.Value = 2025;
      r->Edit1.Text = "E";
      r->BitBtn1.Click();
      r->JvSg.SelectCell(crAnnotazione, 3);
      guarda::SalvaImmagine(*r, "TFormpRicerc_trovate.png");
    }
    lavora.Enabled = false;
  };
  chiudi.Interval = 2500;
  if (vista == "bilancio")
    MostraBilancio();
  else if (vista == "ricerca")
    ApriRicercaPrimaNota();
  else if (vista == "riepilogo")
    ApriRiepilogoPrimaNota();
  else if (vista == "mensili")
    MostraSaldiMensili();
  else
    MostraSaldiTotali();
  // The progress window of the calculation goes before the backend.
  LiberaFinestraAttesa();
  return 0;
}
