// Shows the turnover analysis on a real display after an analysis of a year of invoices, one
// picture a page (TFormvStatisFatt-0.png ... TFormvStatisFatt-4.png).
//   qorvane_mostra_fatturato --program-dir PROGRAMMA
#include <string>

#include "archive/qoDocFile.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "guarda/Guarda.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "statistics/qoStatFatt.h"
#include "statistics/qoStatFattForm.h"

// Saves forty made-up 2024 invoices through the global document records, then opens the turnover
// window and lets a timer drive it. The page counter starts at -1, so the first tick that finds
// the window sets the year's dates and starts the analysis; later ticks picture the current page,
// then select the next. An invalid command line ends with 2.
int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_fatturato");
  if (!avvio.Valido()) return 2;
  Cartelle.CartellaDocumenti = avvio.Cartella() + "Doc/";
  ForceDirectories(Cartelle.CartellaDocumenti);
  DocAttivo.TipoDocAttivo = 1;
  DocAttivo.AnnoLavoro = 2024;
  const char* clienti[] = {"ROSSI SRL", "BIANCHI SPA", "VERDI SNC", "NERI & C."};
  const char* citta[] = {"ROMA", "MILANO", "TORINO", "ROMA"};
  for (int n = 1; n <= 40; ++n) {
    DocAttivo.NumDocAttivo = n;
    AzzeraChiave();
    AzzeraTestata();
    // The code is the array index plus one and goes into both key and heading: n = 3 gives code 4,
    // NERI & C., ROMA.
    TestataDoc.CodiceDestinatario = ChiaveDoc.CodiceDestinatario = n % 4 + 1;
    TestataDoc.NomeDestinatario = clienti[n % 4];
    TestataDoc.Citta = citta[n % 4];
    // Days stay within 1 to 28, so the date exists in every month: n = 30 gives 3 July.
    TestataDoc.GiornoDoc = static_cast<uint16_t>(n % 28 + 1);
    TestataDoc.MeseDoc = static_cast<uint16_t>(n % 12 + 1);
    TestataDoc.AnnoDoc = 2024;
    TestataDoc.TotaleImponibile = 500 + 137 * (n % 9);
    TestataDoc.TotaleDocumento = TestataDoc.TotaleImponibile * 1.22;
    SvuotaRighe();
    SalvaDocumento(true);
  }
  TTimer t;
  int pagina = -1;
  t.OnTimer = [&](TObject*) {
    auto* f = guarda::Trova<TFormvStatisFatt>();
    if (!f) return;
    if (pagina < 0) {
      f->DateTimePicker1.Date = CodificaData(1, 1, 2024);
      f->DateTimePicker2.Date = CodificaData(31, 12, 2024);
      f->BitBtn3.Click();
    } else {
      guarda::SalvaImmagine(*f, "TFormvStatisFatt-" + std::to_string(pagina) + ".png");
    }
    // Page 4 is saved before pagina reaches 5 and closes the window: six ticks, five pictures.
    if (++pagina > 4) {
      f->ModalResult = mrCancel;
      return;
    }
    f->PageControl1.ActivePageIndex = pagina;
  };
  t.Interval = 700;
  t.Enabled = true;
  ApriAnalisiFatturato(1);
  t.Enabled = false;
  return 0;
}
