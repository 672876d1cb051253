// Shows the warehouse journal analysis on a real display after an analysis of two years of
// journals by client and year, one picture a page (TFormvStatis-0.png ... TFormvStatis-6.png).
//   qorvane_mostra_analisimag --program-dir PROGRAMMA
#include <string>

#include "archive/qoglPnoM.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "guarda/Guarda.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "statistics/qoStatMag.h"
#include "statistics/qoStatMagForm.h"

// Writes 300 warehouse movements, 150 for each of two years, then opens the analysis on them and
// lets a timer work it. The movements must be written before the window opens, since its first
// tick already starts the calculation. pagina carries the progress from tick to tick: -1 means not
// yet started, then it is the page on show.
int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_analisimag");
  if (!avvio.Valido()) return 2;
  Cartelle.CartellaPnotaMag = avvio.Cartella() + "PnotaMag/";
  ForceDirectories(Cartelle.CartellaPnotaMag);
  const char* clienti[] = {"ROSSI SRL", "BIANCHI SPA", "VERDI SNC", "NERI & C.", "ROSSI"};
  const char* citta[] = {"ROMA", "MILANO", "TORINO", "ROMA", "NAPOLI"};
  TMovimentiDocumento movimenti;
  for (int anno = 2023; anno <= 2024; ++anno)
    for (int n = 1; n <= 150; ++n) {
      RecMovMag m;
      m.TipoMov = static_cast<uint16_t>(3 + n % 3);
      // The remainder keeps the day between 1 and 28, valid in any month, and the month between 1
      // and 12: n = 28 gives day 1 of month 5.
      m.Giorno = static_cast<uint16_t>(n % 28 + 1);
      m.Mese = static_cast<uint16_t>(n % 12 + 1);
      m.Anno = static_cast<uint16_t>(anno);
      m.Qta = 1 + n % 4;
      m.Importo = 40 + (n * 7 + anno) % 60;
      m.Costo = 30 + n % 20;
      m.Nominativo = clienti[n % 5];
      // The same index as the name, so a client keeps one city, with 30 movements a year each.
      m.Citta = citta[n % 5];
      movimenti.Aggiungi(m, false);
    }
  movimenti.Scrivi();
  TTimer t;
  int pagina = -1;
  t.OnTimer = [&](TObject*) {
    auto* f = guarda::Trova<TFormvStatis>();
    if (!f) return;
    if (pagina < 0) {
      f->DateTimePicker1.Date = CodificaData(1, 1, 2023);
      f->DateTimePicker2.Date = CodificaData(31, 12, 2024);
      f->ComboBox8.Select(18);
      f->CheckBox2.Checked = true;
      f->BitBtn3.Click();
    } else {
      guarda::SalvaImmagine(*f, "TFormvStatis-" + std::to_string(pagina) + ".png");
    }
    // The page just saved gives way to the next, pictured a tick later once painted. After page 6
    // the count reaches 7 and the window closes, on the eighth tick.
    if (++pagina > 6) {
      f->ModalResult = mrCancel;
      return;
    }
    f->PageControl1.ActivePageIndex = pagina;
  };
  t.Interval = 700;
  t.Enabled = true;
  ApriAnalisiMagazzino();
  t.Enabled = false;
  return 0;
}
