// Shows the window "Ricevute Bancarie" on a real display with a few receipts, and keeps a picture
// of each of its four pages.
//   qorvane_mostra_riba --program-dir PROGRAMMA
#include <string>
#include <vector>

#include "common/qoDomand.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "guarda/Guarda.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "receivables/qoRiBa.h"
#include "receivables/qoRiBaForm.h"

// Opens a warning and then the receipts window, and drives both from timers, since each call keeps
// the main flow waiting until its window closes. One timer pictures and accepts the warning; the
// other moves a step counter on at each tick, filling the grids, then picturing one page and
// selecting the next, and finally cancelling the window. The handlers must be in place before the
// two calls at the end.
int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_riba");
  if (!avvio.Valido()) return 2;
  for (const char* n : {"RiBaDati.txt", "RiBaDett.txt"})
    CopyFile(std::string(QOR_RESOURCES_DIR) + "/" + n, avvio.Cartella() + n);
  const std::string dati = avvio.Cartella() + "Archivi/";
  ForceDirectories(dati);
  Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = dati;
  AggiornaDataOggi();
  TTimer chiudi;
  guarda::ChiudiUltimaFinestra(chiudi, 8000);
  TTimer passi;
  int passo = 0;
  passi.Interval = 700;
  passi.OnTimer = [&](TObject*) {
    auto* f = guarda::Trova<TFormRiba>();
    // Ticks that find no receipts window return before the counter moves, so those that fall
    // during the warning cost no step.
    if (!f) return;
    if (passo == 0) {
      const std::vector<std::vector<std::string>> righe{
          {"1", "10/03/2025", "33333", "Fattura N.12 del 10/02/2025", "C001", "Rossi Mario & C. srl", "12345670017",
           "Via Roma 1", "20100", "Milano MI", "Credito Lombardo", "05034", "11101", " ", "122501"},
          {"2", "10/04/2025", "33334", "Fattura N.12 del 10/02/2025", "C001", "Rossi Mario & C. srl", "12345670017",
           "Via Roma 1", "20100", "Milano MI", "Credito Lombardo", "05034", "11101", " ", "122502"},
          {"3", "31/03/2025", "55000", "Fattura N.15 del 28/02/2025", "C002", "Banca di Prova spa", "RSSMRA80A01F205X",
           "Corso Italia 10", "10121", "Torino TO", "Banca di Prova", "03069", "01000", "B", "152501"}};
      for (size_t r = 0; r < righe.size(); ++r) {
        std::vector<std::string> d = righe[r];
        // Each row has 15 values and is fitted to the grid's width. The second grid then reads up
        // to d[12] from the resized row, so ColCount must be at least 13.
        d.resize(static_cast<size_t>(f->StringGrid_Dett.ColCount));
        f->StringGrid_Dett.SetRowCells(static_cast<int>(r) + 1, d);
        f->StringGrid1_st.SetRowCells(static_cast<int>(r) + 1,
                                      {std::to_string(r + 1), d[1], d[2], d[3], d[5], d[7], d[8], d[9], "12345670017",
                                       "", d[10], d[11], d[12], "12", "10/02/2025", d[4]});
      }
      f->Label5.Caption = "Totale";
      RicalcolaTotaleRiBa(*f);
      f->Edit_Nfile.Text = "RiBa_marzo";
      f->StringGrid_Dati.Cells(1, 1) = "A1B2C";
      f->StringGrid_Dati.Cells(1, 2) = "03069";
      f->StringGrid_Dati.Cells(1, 10) = "Ditta Creditrice";
      f->PageControl1.ActivePageIndex = 0;
      // The change handler is called directly after the index is set, so its work does not depend
      // on the control raising an event for a change made in code.
      f->PageControl1Change(nullptr);
    } else if (passo <= 4) {
      // The picture is of the page chosen on the previous tick, which gives it 700 ms to be drawn.
      // Tick 1 saves "-0" and selects page 1; tick 4 saves "-3" and selects nothing more; tick 5
      // closes the window.
      guarda::SalvaImmagine(*f, "TFormRiba-" + std::to_string(passo - 1) + ".png");
      if (passo < 4) {
        f->PageControl1.ActivePageIndex = passo;
        f->PageControl1Change(nullptr);
        if (passo == 1) f->StringGrid_Dett.Row = 2;
        f->AdattaColonne();
      }
    } else {
      f->ModalResult = mrCancel;
    }
    ++passo;
  };
  // The warning the opening gives on documents that owe less than their due dates, as it looks.
  TTimer avviso;
  avviso.Interval = 700;
  avviso.OnTimer = [&](TObject*) {
    auto* d = guarda::Trova<TFormDomand>();
    if (!d) return;
    // Switched off only once the warning is found, so earlier ticks simply try again and a later
    // one cannot handle it twice.
    avviso.Enabled = false;
    guarda::SalvaImmagine(*d, "TFormRiba-avviso.png");
    d->ModalResult = mrOk;
  };
  MostraAttenzione(
      "Ri.Ba. solo per quanto è ancora dovuto:\n"
      "Nota di credito N.13 del 10/02/2025: nota di credito di 200,00, nessuna Ri.Ba. (da rimborsare o da detrarre "
      "a mano dalle Ri.Ba. del cliente)\n"
      "Fattura N.14 del 10/02/2025: incassato per intero, nessuna Ri.Ba.\n"
      "Fattura N.15 del 10/02/2025: incassati 200,00 di 500,00, Ri.Ba. per i 300,00 ancora dovuti");
  ApriRicevuteBancarie("");
  return 0;
}
