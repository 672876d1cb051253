// Shows the warehouse journal windows on a real display, closed by a timer, so that
// QOR_SCREENSHOT_DIR keeps a picture of each: "giornale" the journal window on 25 movements,
// "riscrivi" the rewrite window with its options, "cancella" the delete window.
//   qorvane_mostra_pnotamag --program-dir PROGRAMMA giornale|riscrivi|cancella
#include <string>

#include "archive/qoglPnoM.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "guarda/Guarda.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "warehouse/qoCanPnMForm.h"
#include "warehouse/qoCanPnMWin.h"
#include "warehouse/qoPnotaM.h"
#include "warehouse/qoPnotaMForm.h"

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_pnotamag", "giornale|riscrivi|cancella");
  if (!avvio.Valido()) return 2;
  const std::string vista = avvio.Argomento(0);
  const std::string cartella = avvio.Cartella();
  Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = Cartelle.CartellaPnotaMag = Cartelle.CartellaServer = cartella;
  AggiornaDataOggi();
  TTimer chiudi;
  guarda::ChiudiUltimaFinestra(chiudi);
  if (vista == "giornale") {
    StatoPnotaM.AnnoMostrato = 2025;
    if (!FileExists(PercorsoPnotaMag(2025, false)))
      for (int i = 1; i <= 25; ++i) {
        RecMovMag m;
        m.TipoMov = static_cast<uint16_t>(i % 8);
        m.Giorno = static_cast<uint16_t>(1 + i % 28), m.Mese = 3, m.Anno = 2025;
        m.CodArt = "ART" + std::to_string(i);
        m.DescrArt = "Vite a testa piana " + std::to_string(i);
        m.Qta = i, m.Costo = 1.5, m.Importo = i % 8 >= 3 && i % 8 <= 5 ? 2.75 : 0;
        m.NumDoc = std::to_string(100 + i);
        m.Nominativo = "Rossi Ferramenta srl";
        ScriviMovimentoMag(m, false);
      }
    TFormPnotaM f;
    f.SpinEdit_Anno.Value = 2025;
    InizializzaPnotaMag(f);
    CaricaPaginaPnotaMag(f);
    f.ShowModal();
  } else {
    TFormCanPnM& f = FinestraCanPnM();
    StatoCanPnM.Riscrittura = vista == "riscrivi";
    InizializzaCanPnM();
    if (vista == "riscrivi") {
      f.CheckBox4.Checked = true;
      f.CheckBox1.Checked = true;
      f.CheckBox2.Checked = true;
      f.CheckBox5.Checked = true;
      f.CheckBox_AggCst.Checked = true;
      f.CheckBox7.Checked = true;
    }
    ImpostaFinestraCanPnM();
    DescriviCanPnM();
    f.ShowModal();
    LiberaFinestraCanPnM();
  }
  return 0;
}
