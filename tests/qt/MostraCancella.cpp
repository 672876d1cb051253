// Shows the document cancellation windows on a real display, closed by a timer, so that
// QOR_SCREENSHOT_DIR keeps a picture of each: "serie" the series window deleting, "controllo" the
// same checking, "ddt" the delivery note window, "fattura" the invoice window with its rows.
//   qorvane_mostra_cancella --program-dir PROGRAMMA serie|controllo|ddt|fattura
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include "archive/qoglFatt.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "documents/qoCancDcForm.h"
#include "documents/qoDdtCanForm.h"
#include "documents/qoFtCancForm.h"
#include "platform/os/Encoding.h"
#include "platform/os/QorFile.h"
#include "platform/qt/QtBackend.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"

int main(int argc, char** argv) {
  if (argc != 4 || std::strcmp(argv[1], "--program-dir") != 0) {
    std::fprintf(stderr, "Uso: qorvane_mostra_cancella --program-dir PROGRAMMA serie|controllo|ddt|fattura\n");
    return 2;
  }
  const std::string vista = argv[3];
  auto backend = CreaBackendQt(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  SetUiBackend(backend.get());
  const std::string cartella = IncludeTrailingPathDelimiter(Utf8ToCp1252(argv[2]));
  ImpostaCartellaProgramma(cartella);
  Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = cartella;
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile = 2025;
  TTimer chiudi;
  chiudi.Interval = 1500;
  chiudi.OnTimer = [&](TObject*) {
    const auto& f = Application->ShownForms();
    if (f.empty()) return;
    f.back()->ModalResult = mrCancel;
  };
  if (vista == "serie" || vista == "controllo") {
    DocAttivo.TipoDocAttivo = 2;
    TFormCancDc f;
    f.Inizia(vista == "serie" ? 0 : 3);
    f.ShowModal();
  } else if (vista == "ddt") {
    DocAttivo.TipoDocAttivo = 2;
    TFormDdtCan f;
    f.Inizia(false, 0, 0, 0);
    f.ShowModal();
  } else {
    DocAttivo.TipoDocAttivo = 5;
    TFormFtCanc f;
    f.SoloAggiornamenti = true;
    f.Inizia(false, 0, 0, 0);
    f.CheckBox1.Checked = true;
    f.CheckBox5_pn.Checked = true;
    f.CheckBox2_mg.Checked = true;
    f.ShowModal();
  }
  SetUiBackend(nullptr);
  return 0;
}
