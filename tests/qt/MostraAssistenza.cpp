// Shows the support windows on a real display (the log viewer, the document records viewer, the
// About window, the support folder and the working folder), each closed by a timer, so that
// QOR_SCREENSHOT_DIR keeps a picture of each.
//   qorvane_mostra_assistenza --program-dir PROGRAMMA
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "platform/os/Encoding.h"
#include "platform/os/QorFile.h"
#include "platform/qt/QtBackend.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "shell/qoAbout.h"
#include "shell/qoInvDat.h"
#include "shell/qoLogDoc.h"
#include "shell/qoDirLav.h"
#include "shell/qoVisLog.h"

int main(int argc, char** argv) {
  if (argc != 3 || std::strcmp(argv[1], "--program-dir") != 0) {
    std::fprintf(stderr, "Uso: qorvane_mostra_assistenza --program-dir PROGRAMMA\n");
    return 2;
  }
  auto backend = CreaBackendQt(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  SetUiBackend(backend.get());
  ImpostaCartellaProgramma(Utf8ToCp1252(argv[2]));
  const std::string prog = CartelleProgramma.CartellaProgramma;
  Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = prog;
  TTimer chiudi;
  chiudi.Interval = 1500;
  chiudi.OnTimer = [](TObject*) {
    const auto& f = Application->ShownForms();
    if (!f.empty()) f.back()->ModalResult = mrCancel;
  };
  std::string testo;
  for (int i = 1; i <= 60; ++i)
    testo += "05/03/2024 10:" + std::to_string(10 + i % 50) + " [1] Fattura n. " + std::to_string(i) +
             " salvata -> FT24A1\r\n" + (i % 7 == 0 ? "\r\n" : "");
  WriteWholeFile(prog + "Log.dat", testo);
  MostraFileLog("Log Vendite/Acquisti", prog + "Log.dat", true);
  MostraRecordDocumenti();
  ApriVersione();
  ApriInvioAssistenza();
  ApriCartellaLavoro(".Archivi");
  SetUiBackend(nullptr);
  return 0;
}
