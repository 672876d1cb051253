// Shows the layout chooser on the shipped layouts, then the table print window of a long list, its
// data page and the page preview of the table, each closed by a timer, so that QOR_SCREENSHOT_DIR
// keeps a picture of each (TFormLeggiPdp.png, TFormAntStGrf-Parametri.png, TFormAntStGrf-Dati.png,
// TFormAntpSt.png).
//   qorvane_mostra_stampa_tabella --program-dir PROGRAMMA
#include <string>

#include "archive/qoglFatt.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "common/qoServStampa.h"
#include "documents/qoSysFatStampa.h"
#include "guarda/Guarda.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "printing/qoAStGrf.h"
#include "printing/qoAStGrfForm.h"
#include "printing/qoAntpStForm.h"
#include "printing/qoLegPdp.h"
#include "printing/qoLegPdpForm.h"

// Drives the layout chooser and then the table print window from one repeating timer, while main
// waits inside the two calls that open them. Each tick looks for the windows in a fixed order and
// acts on the first one found; the counter passo remembers how far the print window has got. The
// layouts must be copied and the services registered before either window is opened.
int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_stampa_tabella");
  if (!avvio.Valido()) return 2;
  Cartelle.CartellaDocumenti = CartelleProgramma.CartellaProgramma;
  for (const char* n : {"Fattura Def", "DdT Def", "Ordine Def", "Preventivo Def"})
    CopyFile(std::string(QOR_RESOURCES_DIR) + "/Archivi/" + n + ".Pdp", Cartelle.CartellaDocumenti + n + ".Pdp");
  // The same layout copied again under a second name, so the chooser has a fifth file to list.
  CopyFile(std::string(QOR_RESOURCES_DIR) + "/Archivi/Fattura Def.Pdp",
           Cartelle.CartellaDocumenti + "F-lg-ca   Fattura con logo.Pdp");
  RegistraServiziLegPdp();
  RegistraStampaGriglia();

  int passo = 0;
  TTimer t;
  t.Interval = 900;
  t.OnTimer = [&](TObject*) {
    // The preview is tested first because it is opened from the print window, which can still be
    // found beneath it.
    if (auto* f = guarda::Trova<TFormAntpSt>()) {
      guarda::SalvaImmagine(*f, "TFormAntpSt.png");
      f->ModalResult = mrCancel;
      return;
    }
    if (auto* f = guarda::Trova<TFormLeggiPdp>()) {
      guarda::SalvaImmagine(*f, "TFormLeggiPdp.png");
      f->BitBtn_Annulla.Click();
      return;
    }
    if (auto* f = guarda::Trova<TFormAntStGrf>()) {
      // passo advances before the action runs, so a tick arriving while a click is still being
      // handled already sees the next step: 0 saves the parameters, 1 saves the data and opens the
      // preview, later values close.
      switch (passo++) {
        case 0: guarda::SalvaImmagine(*f, "TFormAntStGrf-Parametri.png"); f->PageControl1.SelectPage(1); break;
        case 1: guarda::SalvaImmagine(*f, "TFormAntStGrf-Dati.png"); f->Button_Anteprima.Click(); break;
        default: f->Button_Chiudi.Click(); break;
      }
    }
  };
  DocAttivo.TipoDocAttivo = 1;
  ScegliModelloStampa(true, "Fattura Def", "1");

  TStringGrid g;
  g.ColCount = 4;
  g.RowCount = 151;
  g.SetRowCells(0, {"Codice", "Descrizione", "Quantità", "Prezzo"});
  // Row 0 holds the headings, so 151 rows give 150 articles. Row 10, for example, becomes A1010,
  // quantity 10 % 7 + 1 = 4 and price 30,50.
  for (int r = 1; r <= 150; ++r)
    g.SetRowCells(r, {"A" + std::to_string(1000 + r), "Articolo di prova numero " + std::to_string(r),
                      std::to_string(r % 7 + 1), std::to_string(r * 3) + ",50"});
  ParametriStampaGriglia p;
  p.Titolo = "Elenco articoli";
  p.ColonneTesto = {0, 1};
  p.UltimaRigaCornice = -3;
  std::string colonne;
  StampaGriglia(g, p, colonne);
  return 0;
}
