// The program's main block: the options, the program folder, the application title, the main
// window (whose creation runs the start-up), the message loop, and the close.
#include <clocale>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <unistd.h>

#include "common/HelpHtml.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qolibPath.h"
#include "platform/os/Encoding.h"
#include "platform/os/QorFile.h"
#include "platform/qt/QtBackend.h"
#include "platform/ui/Forms.h"
#include "shell/Qor_Pgm.h"
#include "shell/Qor_PgmForm.h"
#include "shell/qoResidenti.h"
#include "shell/qoinizia.h"
#include "exchange/qoEditor.h"

namespace {
void Uso(FILE* f) { std::fprintf(f, "Uso: qorvane [--program-dir CARTELLA]\n"); }

std::string FileProgramma(const char* argv0) {
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string(argv0);
}
}  // namespace

int main(int argc, char** argv) {
  std::string cartella;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--program-dir") == 0 && i + 1 < argc) {
      cartella = argv[++i];
    } else if (std::strcmp(argv[i], "--help") == 0) {
      Uso(stdout);
      return 0;
    } else {
      // An option the program does not know must not start it on the default folder.
      std::fprintf(stderr, "qorvane: opzione non riconosciuta: %s\n", argv[i]);
      Uso(stderr);
      return 2;
    }
  }
  // Names from the command line and the environment are UTF-8; in memory they are Windows-1252.
  const std::string cartellaUtf8 = cartella.empty() ? CartellaProgrammaPredefinita() : cartella;
  cartella = IncludeTrailingPathDelimiter(Utf8ToCp1252(cartellaUtf8));

  auto backend = CreaBackendQt(argc, argv);
  // Qt takes the user's locale; numbers in files are read and written with "." whatever it is.
  std::setlocale(LC_NUMERIC, "C");
  SetUiBackend(backend.get());
  InstallaGestoreEccezioni();
  Application->Title = "Qorvane";
  Application->ExeName = Utf8ToCp1252(FileProgramma(argv[0]));

  std::string errore;
  if (Cp1252ToUtf8(cartella) != IncludeTrailingPathDelimiter(cartellaUtf8))
    errore = "Il nome della cartella del programma \"" + cartella + "\" contiene caratteri non ammessi";
  if (!errore.empty() || !CreaCartellaMotivata(cartella, errore)) {
    // No program folder, so no error log: the box only.
    MostraMessaggioOk("Errore", "Errore: " + errore, false);
    SetUiBackend(nullptr);
    return 1;
  }
  ImpostaCartellaProgramma(cartella);
  Avvio.CartellaRisorse = Utf8ToCp1252(QOR_RESOURCES_DIR);
  InstallaPosizioniFinestre();

  RegistraServiziAvvio();
  auto principale = std::make_unique<TForm1>();
  principale->FormCreate(principale.get());
  CreaFinestreResidenti();
  // The letters editor lives for the run.
  CreaEditorLettere();
  Application->MainForm = principale.get();
  Application->Run();
  // However the window went (the window system, the session), the close runs once.
  if (!principale->ChiusuraFatta && !Rete.UscitaRete) {
    TCloseAction azione = caHide;
    principale->FormClose(principale.get(), azione);
  }
  LiberaEditorLettere();
  LiberaFinestreResidenti();
  LiberaDescrittoriArchivi();
  LiberaFinestraAttesa();
  principale.reset();
  SetUiBackend(nullptr);
  return 0;
}
