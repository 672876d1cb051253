// The program's main block: program folder, application title, main window, message loop.
#include <clocale>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "archive/qoDatPwo.h"
#include "common/HelpHtml.h"
#include "common/qoDomand.h"
#include "common/qoMessagg.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/os/Encoding.h"
#include "platform/qt/QtBackend.h"
#include "platform/ui/Forms.h"
#include "shell/qoinizia.h"

namespace {
// Until the main window's own unit comes, the main form is a plain window with the title.
class TForm1 : public TForm {
 public:
  TForm1() : TForm("TForm1") {
    Caption = "Qorvane";
    Position = poScreenCenter;
    SetClientSize(800, 560);
  }
};

void Uso() { std::fprintf(stderr, "Uso: qorvane [--program-dir CARTELLA]\n"); }
}  // namespace

int main(int argc, char** argv) {
  std::string cartella;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--program-dir") == 0 && i + 1 < argc) {
      cartella = argv[++i];
    } else if (std::strcmp(argv[i], "--help") == 0) {
      Uso();
      return 0;
    }
  }
  // Names from the command line and the environment are UTF-8; in memory they are Windows-1252.
  const std::string cartellaUtf8 = cartella.empty() ? CartellaProgrammaPredefinita() : cartella;
  cartella = Utf8ToCp1252(cartellaUtf8);

  auto backend = CreaBackendQt(argc, argv);
  // Qt takes the user's locale; numbers in files are read and written with "." whatever it is.
  std::setlocale(LC_NUMERIC, "C");
  SetUiBackend(backend.get());
  InstallaGestoreEccezioni();
  Application->Title = "Qorvane";

  std::string errore;
  if (Cp1252ToUtf8(cartella) != cartellaUtf8) {
    errore = "Il nome della cartella del programma \"" + cartella + "\" contiene caratteri non ammessi";
  }
  if (!errore.empty() || !PreparaCartellaProgramma(cartella, Utf8ToCp1252(QOR_RESOURCES_DIR), errore)) {
    // No program folder yet, so no error log: the box only.
    MostraMessaggioOk("Errore", "Errore: " + errore, false);
    SetUiBackend(nullptr);
    return 1;
  }
  ImpostaCartellaProgramma(cartella);
  InstallaPosizioniFinestre();
  if (!CaricaImpostazioniAvvio()) {
    SetUiBackend(nullptr);
    return 0;
  }
  // With access control on, nobody goes further without a valid user and password.
  if (!ChiediAccessoUtente(false)) {
    SetUiBackend(nullptr);
    return 0;
  }

  auto principale = std::make_unique<TForm1>();
  Application->MainForm = principale.get();
  Application->Run();

  SalvaImpostazioniChiusura();
  LiberaFinestraAttesa();
  principale.reset();
  SetUiBackend(nullptr);
  return 0;
}
