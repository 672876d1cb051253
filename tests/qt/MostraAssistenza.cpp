// Shows the support windows on a real display (the log viewer, the document records viewer, the
// About window, the support folder and the working folder), each closed by a timer, so that
// QOR_SCREENSHOT_DIR keeps a picture of each.
//   qorvane_mostra_assistenza --program-dir PROGRAMMA
#include <string>

#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "guarda/Guarda.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "shell/qoAbout.h"
#include "shell/qoInvDat.h"
#include "shell/qoLogDoc.h"
#include "shell/qoDirLav.h"
#include "shell/qoVisLog.h"

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_assistenza");
  if (!avvio.Valido()) return 2;
  const std::string prog = CartelleProgramma.CartellaProgramma;
  Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = prog;
  TTimer chiudi;
  guarda::ChiudiUltimaFinestra(chiudi);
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
  return 0;
}
