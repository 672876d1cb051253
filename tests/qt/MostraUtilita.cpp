// Shows the small utility windows (the quick column change, the video lessons) on a real
// display, each closed by a timer, so that QOR_SCREENSHOT_DIR keeps a picture of each.
//   qorvane_mostra_utilita --program-dir PROGRAMMA
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/qoCartProg.h"
#include "common/qoModCol.h"
#include "common/qoVdMulti.h"
#include "platform/os/Encoding.h"
#include "platform/qt/QtBackend.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"

int main(int argc, char** argv) {
  if (argc != 3 || std::strcmp(argv[1], "--program-dir") != 0) {
    std::fprintf(stderr, "Uso: qorvane_mostra_utilita --program-dir PROGRAMMA\n");
    return 2;
  }
  auto backend = CreaBackendQt(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  SetUiBackend(backend.get());
  ImpostaCartellaProgramma(Utf8ToCp1252(argv[2]));
  TTimer chiudi;
  chiudi.Interval = 1500;
  chiudi.OnTimer = [](TObject*) {
    const auto& f = Application->ShownForms();
    if (!f.empty()) f.back()->ModalResult = mrCancel;
  };
  {
    TForm base("TFormGriglia");
    TStringGrid g(&base);
    g.ColCount = 3;
    g.RowCount = 4;
    g.Cells(1, 0) = "Prezzo";
    g.Cells(1, 1) = "100,00";
    g.Col = 1;
    ModificaColonnaGriglia(g, 12, 3, {});
  }
  // The chooser shows when the program folder's "Film" holds two lessons or more.
  MostraFilmati();
  SetUiBackend(nullptr);
  return 0;
}
