// Shows the window "Esporta dati contabili" on a real display with a credit note's registration
// filled in (every amount negative, an amount at code 0 in the third VAT row), and keeps a
// picture of both its pages.
//   qorvane_mostra_contab --program-dir PROGRAMMA
#include <string>

#include "guarda/Guarda.h"
#include "exchange/qoContabForm.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_contab");
  if (!avvio.Valido()) return 2;
  TFormContab f;
  f.Caption = "Esporta i dati contabili della fattura di vendita n.12/2025";
  f.Edit1.Text = "3";
  f.Edit2.Text = "Fattura di vendita Rossi Mario & C. srl";
  f.Edit3.Text = f.Edit4.Text = "12";
  f.Edit5.Text = "C050";
  f.Edit6.Text = "Rossi Mario & C. srl";
  f.Edit7.Text = "12345670017";
  f.Edit72.Text = "Via Roma 1";
  f.Edit73.Text = "Milano";
  f.Edit74.Text = "MI";
  f.Edit75.Text = "20100";
  f.Edit8.Text = "-1 300,00";
  f.Imponibile[0].Text = "-1 000,00";
  f.CodiceIva[0].Text = f.Aliquota[0].Text = "22";
  f.Imposta[0].Text = "-220,00";
  f.DescrizioneIva[0].Text = "Iva 22%";
  // Code 0 goes in without a rate; the total still adds up: -1 000,00 - 220,00 - 80,00 = -1
  // 300,00.
  f.Imponibile[1].Text = "-80,00";
  f.CodiceIva[1].Text = "0";
  f.DescrizioneIva[1].Text = "Esente";
  f.Edit26.Text = "-1 300,00";
  // Debit account, credit account, description, amount. The two credit rows balance the debit one:
  // -220,00 - 1 080,00 = -1 300,00, where -1 080,00 joins both taxable amounts.
  const char* righe[][4] = {{"03/C050", "", "Rossi Mario & C. srl", "-1 300,00"},
                            {"", "02/10/001", "Iva Vendite", "-220,00"},
                            {"", "04/01", "Merci", "-1 080,00"}};
  for (int r = 0; r < 3; ++r) {
    f.ContoDare[r].Text = righe[r][0];
    f.ContoAvere[r].Text = righe[r][1];
    f.DescrizioneConto[r].Text = righe[r][2];
    f.Importo[r].Text = righe[r][3];
    f.DescrizioneMovimento[r].Text = f.Edit2.Text;
  }
  // Kept after the loop, so that the totals are worked out with all three amounts in place.
  f.RicalcolaTotaliContabili();
  f.Edit64.Text = "12";
  f.Label_Cartella.Caption = avvio.Cartella();
  TTimer passi;
  int passo = 0;
  passi.Interval = 700;
  passi.OnTimer = [&](TObject*) {
    // The tick at 0 only counts, so the first picture waits for the second one, about 1400 ms in.
    if (passo == 1) {
      guarda::SalvaImmagine(f, "TFormContab-dati.png");
      // The page changes now but its picture is taken one tick later, leaving it time to be drawn.
      f.PageControl1.ActivePageIndex = 1;
    } else if (passo == 2) {
      guarda::SalvaImmagine(f, "TFormContab-parametri.png");
    } else if (passo == 3) {
      // Ends ShowModal on the fourth tick; otherwise the program would wait for someone to close
      // the window.
      f.ModalResult = mrCancel;
    }
    ++passo;
  };
  f.ShowModal();
  return 0;
}
