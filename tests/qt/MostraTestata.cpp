// Shows the document header window, the second header page and the long description window on a
// real display over a sales invoice made in memory, each closed by a timer, so that
// QOR_SCREENSHOT_DIR keeps their pictures.
//   qorvane_mostra_testata --program-dir PROGRAMMA
#include <string>

#include "archive/qoParDoc.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglFatt.h"
#include "documents/qoFattm1.h"
#include "documents/qoFattm1Form.h"
#include "documents/qoFtDesc.h"
#include "documents/qoFtDescForm.h"
#include "documents/qofattm2.h"
#include "documents/qofattm2Form.h"
#include "guarda/Guarda.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"

// Fills the global invoice header in memory, creates the three windows and opens them one after
// another, with a repeating timer cancelling whichever is visible. The header is cleared before it
// is filled, and the windows are created before the timer is set up and freed only after the last
// has closed.
int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_testata");
  if (!avvio.Valido()) return 2;

  DocAttivo.TipoDocAttivo = 1;
  DocAttivo.AnnoLavoro = 2016;
  AzzeraParametriDocumento();
  ParametriDocumento.GestisciRitenuta = true;
  ParametriDocumento.GestisciFasi = true;
  AzzeraTestata();
  // t is a reference, so every assignment below writes to the global header itself and not to a
  // copy.
  RecTestataDoc& t = TestataDoc;
  t.GiornoDoc = 3;
  t.MeseDoc = 5;
  t.AnnoDoc = 2016;
  t.NumeroDoc = 12;
  t.Progressivo = 12;
  t.NomeDocumento = "Fattura";
  t.NomeDestinatario = "Rossi Forniture S.r.l.";
  t.Indirizzo = "Via Roma 12";
  t.Citta = "MILANO";
  t.Provincia = "MI";
  t.Cap = "20121";
  t.Regione = "LOM";
  t.PartitaIva = "01234560017";
  t.NomeDestinazione = "Magazzino centrale";
  t.IndirizzoDestinazione = "Via Po 3";
  t.CittaDestinazione = "TORINO";
  t.Domande[0] = "Porto";
  t.Risposte[0] = "Franco";
  t.Domande[1] = "Vettore";
  t.Domande[2] = "Causale";
  t.Risposte[2] = "Vendita";
  t.SpeseTrasporto = 12.5;
  t.IvaTrasporto = 22;
  t.SegniUscita = 1;
  // Questions are numbered from 1 but stored from 0. Only odd ones get an answer: q = 5 fills
  // Domande[4] and Risposte[4], while q = 4 leaves its answer blank, so both cases appear.
  for (int q = 4; q <= 12; ++q) {
    t.Domande[q - 1] = "Dato " + std::to_string(q);
    if (q % 2) t.Risposte[q - 1] = "Risposta " + std::to_string(q);
  }
  CreaFinestraTestata();
  CreaFinestraTestata2();
  CreaFinestraDescrizioneLunga();

  TTimer chiudi;
  chiudi.Interval = 1500;
  chiudi.OnTimer = [](TObject*) {
    // Every tick reaches for all three windows, whichever is open, so all must exist for as long
    // as the timer can fire. Only a visible one gets mrCancel, which ends its modal loop.
    for (TForm* f : {static_cast<TForm*>(&FinestraTestata()), static_cast<TForm*>(&FinestraTestata2()),
                     static_cast<TForm*>(&FinestraDescrizioneLunga())})
      if (f->Visible) f->ModalResult = mrCancel;
  };
  MostraTestataDocumento();
  int32_t passo = 1;
  ApriTestataDocumento(passo, true);
  // Runs between the two pages, before the second page is loaded and opened.
  LeggiTestataDaFinestra(true, false);
  CaricaTestata2();
  passo = 2;
  ApriTestata2(passo);
  int32_t lunghezza = 40;
  // The bars separate the lines of the description, and the last line ends with one too.
  ApriDescrizioneLunga("Prima riga della descrizione|seconda riga|terza riga|", lunghezza);
  LiberaFinestraDescrizioneLunga();
  LiberaFinestraTestata2();
  LiberaFinestraTestata();
  return 0;
}
