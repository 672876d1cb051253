// Shows the company data window on a real display, every page in turn, then the field
// definitions window in both modes, each closed by a timer, so that QOR_SCREENSHOT_DIR keeps one
// picture a page (TFormSysAzi-0.png ... TFormSysAzi-4.png, TFormArchDt-dati.png,
// TFormArchDt-nomi.png).
//   qorvane_mostra_sysazi --program-dir PROGRAMMA
#include <cstdlib>
#include <cstring>
#include <string>

#include "archive/qoglArch.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "guarda/Guarda.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "shell/qoArchDtForm.h"
#include "shell/qoSysAzi.h"
#include "shell/qoSysAziForm.h"

// Photographs the company data window page by page, then builds an eight-field archive in memory
// and shows the field definitions window on it twice. The first window is stepped by a timer whose
// state is pagina; each pass of the final loop has its own window and timer. Nothing is loaded
// from disk for the archive, so its fields must be filled in before the loop.
int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_sysazi");
  if (!avvio.Valido()) return 2;
  ForceDirectories(PercorsoProgramma(".Archivi"));
  Cartelle.CartellaDocumenti = PercorsoProgramma(".Archivi");
  OpzioniComuni.DatiIntestatario[0] = "Rossi Mario s.r.l.";
  OpzioniComuni.DatiIntestatario[1] = "Via Roma 1 - 00100 Roma";

  TTimer chiudi;
  chiudi.Interval = 700;
  int pagina = -1;
  chiudi.OnTimer = [&](TObject*) {
    auto* f = guarda::Trova<TFormSysAzi>();
    if (!f) return;
    // Saves the page selected by the previous tick, which has had time to paint. pagina starts at
    // -1, so the first tick only selects page 0, and five pages take six ticks.
    if (pagina >= 0) guarda::SalvaImmagine(*f, "TFormSysAzi-" + std::to_string(pagina) + ".png");
    if (++pagina >= f->PageControl1.PageCount()) {
      f->BitBtn_Annulla.Click();
      return;
    }
    // Filled in just before page 1 is selected, so its picture shows a chosen activity and a
    // search text.
    if (pagina == 1) {
      f->RadioAttivita[atAltro].Checked = true;
      f->Edit_Cerca.Text = "pell";
    }
    f->PageControl1.SelectPage(pagina);
  };
  ApriDatiAttivita(true, false);
  // Stopped once the window has closed, so this handler does not tick during the field windows
  // below.
  chiudi.Enabled = false;

  RecArchivio a;
  a.TipoArc7 = AClienti7;
  a.NOME_ARCH7 = "Clienti";
  const char* nomi[] = {"Ragione Sociale", "Indirizzo", "Città", "Telefono", "Fido", "Sconto %", "Scadenza", "Note"};
  a.Arita = 8;
  for (int i = 1; i <= 8; ++i) {
    // Field definitions are used from 1 while nomi counts from 0: i = 5 takes nomi[4], "Fido", the
    // field that the formula below refers to by name.
    a.DatiCampi[i].NomeCampo = nomi[i - 1];
    a.DatiCampi[i].LunghCampo = 20;
  }
  a.DatiCampi[5].NUMOK = 1;
  a.DatiCampi[5].ARRNM = 12;
  a.DatiCampi[6].NUMOK = 1;
  a.DatiCampi[6].LFORM = "[Fido] * 0,1";
  a.DatiCampi[7].NUMOK = 2;
  a.DatiCampi[4].Colore = 4227327;
  for (bool dati : {true, false}) {
    TFormArchDt f;
    f.Archivio = &a;
    f.ModoDati = dati;
    f.Caption = dati ? "Modifica dati campi dell'archivio Clienti" : "Rinomina campi Clienti";
    // The archive and the mode are set before the grid is filled and the visibility updated, since
    // both calls take no arguments and can only work from the form's own state.
    f.RiempiGrigliaCampi();
    f.AggiornaVisibilita();
    if (!dati) f.Width = 300;
    f.StringGrid1.Row = 5;
    f.AggiornaControlliCampo();
    TTimer t;
    t.Interval = 700;
    t.OnTimer = [&](TObject*) {
      guarda::SalvaImmagine(f, std::string("TFormArchDt-") + (dati ? "dati" : "nomi") + ".png");
      f.ModalResult = mrCancel;
    };
    f.ShowModal();
  }
  return 0;
}
