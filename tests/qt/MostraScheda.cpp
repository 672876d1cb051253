// Shows the month card on a real display, closed by a timer, so that QOR_SCREENSHOT_DIR keeps a
// picture of it: "scheda" the card of March 2025 of the cash account with a dozen movements, opened
// as the menu opens it; "preferenze" the window on its preferences page.
//   qorvane_mostra_scheda --program-dir PROGRAMMA scheda|preferenze
#include <string>

#include "archive/qoParUlt.h"
#include "archive/qoParUltContab.h"
#include "archive/qoglPnot.h"
#include "cashjournal/qpscheda.h"
#include "cashjournal/qpschedaForm.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "guarda/Guarda.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"

namespace {

void ScriviScheda() {
  const char* annotazioni[] = {"Vendita al banco", "Affitto negozio", "Incasso fattura 12", "Nota: verifica cassa",
                               "Acquisto cancelleria", "Versamento in banca"};
  std::string testo;
  for (int i = 1; i <= 12; ++i) {
    const char* codice = i % 6 == 4 ? "X0001" : i % 2 ? "E0001" : "U0001";
    testo += std::to_string(CompattaData(i * 2, 3, 2025)) + "\r\n" + std::to_string(i * 37.5) + "\r\n" +
             annotazioni[i % 6] + "\r\n" + codice + "|" + std::to_string(1000 + i) + "\r\n";
  }
  WriteWholeFile(PercorsoScheda(3, 2025), testo);
  WriteWholeFile(PercorsoSaldi("01", 2025), "500\r\n250\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"
                                             "120\r\n80\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n");
}

}  // namespace

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_scheda", "scheda|preferenze");
  if (!avvio.Valido()) return 2;
  const std::string vista = avvio.Argomento(0);
  const std::string cartella = avvio.Cartella();
  Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = Cartelle.CartellaPrimaNota = Cartelle.CartellaServer = cartella;
  AggiornaDataOggi();
  UltPnot.PnotNumeroConto = "01";
  UltPnot.PnotDescrConto = "Cassa";
  ImpostaTipoContoAttivo('C');
  PrimaNota.MeseAttivo = 3;
  PrimaNota.AnnoAttivo = 2025;
  TTimer chiudi;
  guarda::ChiudiUltimaFinestra(chiudi);
  if (vista == "scheda") {
    ScriviScheda();
    ApriSchedaMensile();
  } else {
    TFormScheda f;
    f.PageControl1.ActivePage = &f.TabSheet_Pref;
    f.ShowModal();
  }
  return 0;
}
