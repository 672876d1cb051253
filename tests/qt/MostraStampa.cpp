// Shows the figure-kind and alignment dialogs and the page picture preview of a short invoice on a
// real display, each closed by a timer, so that QOR_SCREENSHOT_DIR keeps a picture of each.
//   qorvane_mostra_stampa --program-dir PROGRAMMA
#include <string>

#include "archive/qoTestDoc.h"
#include "archive/qoglRighe.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "guarda/Guarda.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "printing/qoAntpSt.h"
#include "printing/qoScAllineam.h"
#include "printing/qoScTipo.h"
#include "printing/qomodpdp.h"
#include "printing/qomodpdpDis.h"
#include "printing/qomodpdpStampa.h"

namespace {

RecParDoc2 Voce(double x, double y, double lung, int size, int stile = 0) {
  RecParDoc2 v;
  v.Cart1 = "Arial";
  v.Size1 = size;
  v.Styl1t = stile;
  v.Alln1 = 1;
  v.x1 = x;
  v.y1 = y;
  v.Lung1 = lung;
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_stampa");
  if (!avvio.Valido()) return 2;
  Cartelle.CartellaDocumenti = CartelleProgramma.CartellaProgramma;
  TTimer chiudi;
  guarda::ChiudiUltimaFinestra(chiudi);

  int tipo = 3;
  ScegliTipoDisegno(tipo);
  // The print-module use first: the picture kept is the layout one's, shown last.
  int codice = 21;
  ScegliAllineamento(codice, true, false);
  codice = 103;
  ScegliAllineamento(codice, false, true);

  // A short invoice on an A4 layout in millimetres: a frame, the client, 25 lines.
  RecParametriModello& m = ParametriModello;
  m = RecParametriModello{};
  m.LarghezzaFoglio = 210;
  m.AltezzaFoglio = 297;
  m.YInizioDettaglio = 100;
  m.YFineDettaglio = 250;
  m.PassoDettaglio = 6;
  m.SpazioSx = 0;
  m.FigureModello[0] = {1, 0, 0, 2, 10, 200, 95, 255};
  m.FigureModello[1] = {3, 0, 0, 1, 110, 200, 30, 60};
  m.VociTestata[0] = Voce(115, 40, 80, 11, 1);
  m.VociTestata[2] = Voce(115, 47, 80, 10);
  m.VociTestata[13] = Voce(80, 262, 60, 10, 1);
  m.VociCostanti[0] = Voce(10, 20, 90, 16, 1);
  m.TestiCostanti[0] = "Fattura";
  m.VociDettaglio[1] = Voce(15, 0, 120, 9);
  SalvaModello(Cartelle.CartellaDocumenti + "Fattura.Pdp");
  TestataDoc.NomeDestinatario = "Rossi S.r.l.";
  TestataDoc.Indirizzo = "Via Roma 1";
  for (int i = 1; i <= 25; ++i) {
    RecRigaDoc* r = NuovaRiga();
    r->Riga.Descrizione = "Articolo di prova numero " + std::to_string(i);
    AccodaRiga(r);
  }
  StampaModello("Fattura.Pdp", true, false, true, 0);
  MostraAnteprimaImmagine(true, TitoloAnteprimaPagine(), StatoStampa.ScalaX, StatoStampa.ScalaY, m.SpazioSx,
                          m.SpazioIniziale, StatoStampa.OffsetDispositivo);
  return 0;
}
