// Shows the variation of sales on a real display after an analysis of three years of journals,
// one picture a page (TFormvRpVend-0.png ... TFormvRpVend-3.png), then the quarter view with the
// average (TFormvRpVend-4.png).
//   qorvane_mostra_variazione --program-dir PROGRAMMA
#include <string>

#include "archive/qoDocFile.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglPnoM.h"
#include "archive/qoglRighe.h"
#include "common/qoGlobal.h"
#include "guarda/Guarda.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "statistics/qoVarVend.h"
#include "statistics/qoVarFattForm.h"
#include "statistics/qoVarVendForm.h"

// Writes made-up stock movements, opens the sales variation window on them, then saves made-up
// documents and does the same with the turnover window. Nobody works the windows: a timer handler
// finds the open form, sets its years, starts the analysis and photographs one page per tick. Both
// handlers share the counter pagina, and all data come from plain arithmetic, so each run produces
// the same figures.
int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_variazione");
  if (!avvio.Valido()) return 2;
  Cartelle.CartellaPnotaMag = avvio.Cartella() + "PnotaMag/";
  ForceDirectories(Cartelle.CartellaPnotaMag);
  const char* clienti[] = {"ROSSI SRL", "BIANCHI SPA", "VERDI SNC", "NERI & C."};
  TMovimentiDocumento movimenti;
  for (int anno = 2022; anno <= 2024; ++anno)
    for (int n = 1; n <= 120; ++n) {
      RecMovMag m;
      m.TipoMov = static_cast<uint16_t>(3 + n % 3);
      // The day stays within 1 to 28, so it is valid in every month.
      m.Giorno = static_cast<uint16_t>(n % 28 + 1);
      m.Mese = static_cast<uint16_t>(n % 12 + 1);
      m.Anno = static_cast<uint16_t>(anno);
      m.Qta = 1 + n % 4;
      // The last term raises the amounts by 5 a year: for n = 1 the result is 40 + 49 + 0 = 89 in
      // 2022 and 40 + 51 + 10 = 101 in 2024.
      m.Importo = 40 + (n * 7 + anno) % 60 + 5 * (anno - 2022);
      m.Costo = 30 + n % 20;
      m.Nominativo = clienti[n % 4];
      m.Citta = "ROMA";
      movimenti.Aggiungi(m, false);
    }
  movimenti.Scrivi();
  TTimer t;
  // At -1 the first tick that finds the form sets it up; from 0 on, a tick saves the page prepared
  // by the tick before, which leaves one interval for painting.
  int pagina = -1;
  t.OnTimer = [&](TObject*) {
    auto* f = guarda::Trova<TFormvRpVend>();
    if (!f) return;
    if (pagina < 0) {
      f->SpinEdit_aa1.Value = 2022;
      f->SpinEdit_aa2.Value = 2024;
      f->CheckBox_vpa.Checked = true;
      f->BitBtn3.Click();
    } else {
      guarda::SalvaImmagine(*f, "TFormvRpVend-" + std::to_string(pagina) + ".png");
    }
    // Picture 4 has been saved when the counter reaches 5, and the window closes.
    if (++pagina > 4) {
      f->ModalResult = mrCancel;
      return;
    }
    // The fifth picture is page 0 again with other options, so the analysis is run anew and the
    // picture waits for the next tick.
    if (pagina == 4) {
      f->PageControl1.ActivePageIndex = 0;
      f->CheckBox_med.Checked = true;
      f->CheckBox_trim.Checked = true;
      f->RadioGroup1.ItemIndex = mvRicarico;
      f->BitBtn3.Click();
      return;
    }
    f->PageControl1.ActivePageIndex = pagina;
  };
  t.Interval = 700;
  t.Enabled = true;
  // The timer must already be running here, as its handler is what closes the window.
  ApriVariazioneVendite();
  t.Enabled = false;

  Cartelle.CartellaDocumenti = avvio.Cartella() + "Doc/";
  ForceDirectories(Cartelle.CartellaDocumenti);
  DocAttivo.TipoDocAttivo = 1;
  for (int anno = 2023; anno <= 2024; ++anno) {
    DocAttivo.AnnoLavoro = anno;
    for (int n = 1; n <= 40; ++n) {
      DocAttivo.NumDocAttivo = n;
      AzzeraChiave();
      AzzeraTestata();
      // Code and name use the same remainder, so code 1 always goes with the first name.
      TestataDoc.CodiceDestinatario = ChiaveDoc.CodiceDestinatario = n % 4 + 1;
      TestataDoc.NomeDestinatario = clienti[n % 4];
      TestataDoc.GiornoDoc = static_cast<uint16_t>(n % 28 + 1);
      TestataDoc.MeseDoc = static_cast<uint16_t>(n % 12 + 1);
      TestataDoc.AnnoDoc = static_cast<uint16_t>(anno);
      // For n = 10 this gives 500 + 137 = 637 in 2023 and 697 in 2024; when n is a multiple of 3
      // the two years are equal.
      TestataDoc.TotaleImponibile = 500 + 137 * (n % 9) + 60 * (anno - 2023) * (n % 3);
      TestataDoc.TotaleDocumento = TestataDoc.TotaleImponibile * 1.22;
      SvuotaRighe();
      SalvaDocumento(true);
    }
  }
  TTimer u;
  // The first timer is off, so the counter can start again for the second.
  pagina = -1;
  u.OnTimer = [&](TObject*) {
    auto* f = guarda::Trova<TFormvRpFatt>();
    if (!f) return;
    if (pagina < 0) {
      f->SpinEdit_aa1.Value = 2023;
      f->SpinEdit_aa2.Value = 2024;
      f->CheckBox_vpv.Checked = true;
      f->BitBtn3.Click();
    } else {
      guarda::SalvaImmagine(*f, "TFormvRpFatt-" + std::to_string(pagina) + ".png");
    }
    if (++pagina > 4) {
      f->ModalResult = mrCancel;
      return;
    }
    if (pagina == 4) {
      f->PageControl1.ActivePageIndex = 0;
      f->CheckBox_trim.Checked = true;
      return;
    }
    f->PageControl1.ActivePageIndex = pagina;
  };
  u.Interval = 700;
  u.Enabled = true;
  ApriVariazioneFatturato(1);
  u.Enabled = false;
  return 0;
}
