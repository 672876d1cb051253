// Shows the warehouse journal windows on a real display, closed by a timer, so that
// QOR_SCREENSHOT_DIR keeps a picture of each: "giornale" the journal window on 25 movements,
// "riscrivi" the rewrite window with its options, "cancella" the delete window.
//   qorvane_mostra_pnotamag --program-dir PROGRAMMA giornale|riscrivi|cancella
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include "archive/qoglPnoM.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "platform/os/Encoding.h"
#include "platform/os/QorFile.h"
#include "platform/qt/QtBackend.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "warehouse/qoCanPnMForm.h"
#include "warehouse/qoCanPnMWin.h"
#include "warehouse/qoPnotaM.h"
#include "warehouse/qoPnotaMForm.h"

int main(int argc, char** argv) {
  if (argc != 4 || std::strcmp(argv[1], "--program-dir") != 0) {
    std::fprintf(stderr, "Uso: qorvane_mostra_pnotamag --program-dir PROGRAMMA giornale|riscrivi|cancella\n");
    return 2;
  }
  const std::string vista = argv[3];
  auto backend = CreaBackendQt(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  SetUiBackend(backend.get());
  const std::string cartella = IncludeTrailingPathDelimiter(Utf8ToCp1252(argv[2]));
  ImpostaCartellaProgramma(cartella);
  Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = Cartelle.CartellaPnotaMag = Cartelle.CartellaServer = cartella;
  AggiornaDataOggi();
  TTimer chiudi;
  chiudi.Interval = 1500;
  chiudi.OnTimer = [&](TObject*) {
    const auto& f = Application->ShownForms();
    if (f.empty()) return;
    f.back()->ModalResult = mrCancel;
  };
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
