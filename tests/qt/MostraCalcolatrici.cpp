// Shows the calculators one after the other on a real display, each closed by a timer, so that
// QOR_SCREENSHOT_DIR keeps a picture of each.
//   qorvane_mostra_calcolatrici --program-dir PROGRAMMA
#include <clocale>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "common/qoCalcIn.h"
#include "common/qoCalcol.h"
#include "common/qocalcdt.h"
#include "platform/os/Encoding.h"
#include "platform/qt/QtBackend.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "common/qoCartProg.h"

int main(int argc, char** argv) {
  if (argc != 3 || std::strcmp(argv[1], "--program-dir") != 0) {
    std::fprintf(stderr, "Uso: qorvane_mostra_calcolatrici --program-dir PROGRAMMA\n");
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
  MostraCalcolatrice("12,5*2", true);
  MostraCalcolaDate("10/05/2021", false, true);
  bool riportato = false;
  MostraCalcoloInteressi(riportato, "10.000,00");
  MostraCalcolaDate("10/05/2021", true, false);
  MostraCalcolatrice("12,5*2", true);
  SetUiBackend(nullptr);
  return 0;
}
