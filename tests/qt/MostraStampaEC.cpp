// Shows the statement batch window in each operation with its selection shown, and the statements
// summary with a few rows, on a real display; a picture of each is kept when QOR_SCREENSHOT_DIR is
// set (TFormStEstC_<n>.png, TFormRpEstC.png), then closes them.
//   qorvane_mostra_stampaec --program-dir PROGRAMMA
#include <string>

#include "archive/qoArcCar.h"
#include "archive/qoArcEle.h"
#include "archive/qoglArch.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "guarda/Guarda.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "receivables/qoRpEstC.h"
#include "receivables/qoRpEstCForm.h"
#include "receivables/qoStEstC.h"
#include "receivables/qoStEstCForm.h"
#include "support/ArchiviDistribuiti.h"

// Runs six modal windows one after another, with a single repeating timer closing each of them.
// Every ShowModal call blocks main, so the timer handler does the work meanwhile: it finds the
// open window, saves its picture and sets ModalResult, which ends the modal loop. The two sides
// share the string nome, which must hold the picture's file name before a window opens. The client
// archive is loaded first, because the batch windows point to it, and is released after the last
// window.
int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_stampaec", "");
  if (!avvio.Valido()) return 2;
  const std::string cartella = avvio.Cartella();
  const std::string dati = cartella + "Archivi/";
  qortest::CopiaArchiviDistribuiti(dati);
  Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = Cartelle.CartellaEstC = dati;
  CartelleProgramma.CartellaProgramma = cartella;
  AggiornaDataOggi();
  ArchClienti = new RecArchivio;
  ArchClienti->TipoArc7 = AClienti7;
  if (!CaricaArchivio(ArchClienti, "CLIENTI", false, true)) return 1;
  TTimer chiudi;
  chiudi.Interval = 1200;
  std::string nome;
  // nome is captured by reference, so each tick uses the name set just before the window now open,
  // not the one current when the handler was assigned.
  chiudi.OnTimer = [&](TObject*) {
    if (auto* f = guarda::Trova<TFormStEstC>()) {
      guarda::SalvaImmagine(*f, nome);
      f->ModalResult = mrCancel;
    } else if (auto* r = guarda::Trova<TFormRpEstC>()) {
      guarda::SalvaImmagine(*r, nome);
      r->ModalResult = mrCancel;
    }
  };
  chiudi.Enabled = true;
  for (int op = 0; op < 5; ++op) {
    TFormStEstC f;
    f.Operazione = op;
    f.Archivio = ArchClienti;
    f.PiuElementi = true;
    f.RadioGroup4.ItemIndex = 1;
    PreparaStampaEC(f);
    // Set after PreparaStampaEC, so that nothing that call does to these controls can replace the
    // choices wanted in the picture.
    f.RadioButton2.Checked = true;
    f.CheckBox_boll.Checked = false;
    f.RadioGroup3.ItemIndex = 3;
    nome = "TFormStEstC_" + std::to_string(op) + ".png";
    f.ShowModal();
  }
  AggiungiRigaRiepilogoEC("> > >  001 - Rossi Mario / Milano", 0, 0);
  AggiungiRigaRiepilogoEC("001 - (12-10/01/2025) Fattura", 1220, 0);
  AggiungiRigaRiepilogoEC("001 - (-15/02/2025) Incasso fattura 12", 0, 1000);
  // The totals travel only as text here: both amounts are 0, unlike the two rows above, which pass
  // 1220 and 1000 as numbers.
  AggiungiRigaRiepilogoEC("001 - Totali ---> Dare 1.220,00   ---> Avere 1.000,00", 0, 0);
  AggiungiRigaRiepilogoEC("", 0, 0);
  nome = "TFormRpEstC.png";
  ApriRiepilogoEstrattiConto("", true);
  chiudi.Enabled = false;
  // The elements go before the record they are reached through, and the global pointer is then
  // cleared so it does not dangle.
  LiberaElementi(ArchClienti);
  delete ArchClienti;
  ArchClienti = nullptr;
  return 0;
}
