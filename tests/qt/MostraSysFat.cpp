// Shows the window "Parametri Documento" of the sales invoices on a real display, every page in
// turn, closed by a timer, so that QOR_SCREENSHOT_DIR keeps one picture a page
// (TFormSysFat-Vari.png ... TFormSysFat-Email.png).
//   qorvane_mostra_sysfat --program-dir PROGRAMMA [--kind N]
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "archive/qoglFatt.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "documents/qoSysFat.h"
#include "documents/qoSysFatForm.h"
#include "platform/os/Encoding.h"
#include "platform/os/QorFile.h"
#include "platform/qt/QtBackend.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"

int main(int argc, char** argv) {
  if ((argc != 3 && argc != 5) || std::strcmp(argv[1], "--program-dir") != 0) {
    std::fprintf(stderr, "Uso: qorvane_mostra_sysfat --program-dir PROGRAMMA [--kind N]\n");
    return 2;
  }
  const int tipo = argc == 5 ? std::atoi(argv[4]) : 1;
  auto backend = CreaBackendQt(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  SetUiBackend(backend.get());
  const std::string programma = Utf8ToCp1252(argv[2]);
  ImpostaCartellaProgramma(programma);
  ForceDirectories(PercorsoProgramma(".Archivi"));
  Cartelle.CartellaDocumenti = PercorsoProgramma(".Archivi");

  TTimer chiudi;
  chiudi.Interval = 800;
  int pagina = -1;
  const char* nomi[] = {"Vari", "Dati", "Inizializzare", "Stampa", "Email"};
  chiudi.OnTimer = [&](TObject*) {
    TForm* attiva = Screen->ActiveForm();
    auto* f = dynamic_cast<TFormSysFat*>(attiva);
    if (!f) {
      for (TForm* s : Application->ShownForms())
        if ((f = dynamic_cast<TFormSysFat*>(s))) break;
    }
    if (!f) return;
    if (pagina >= 0) {
      if (const char* d = std::getenv("QOR_SCREENSHOT_DIR"))
        SalvaImmagineFinestra(*f, std::string(d) + "/TFormSysFat-" + nomi[pagina] + ".png");
    }
    if (++pagina >= 5) {
      f->BitBtn_Annulla.Click();
      return;
    }
    if (pagina == 1) {
      f->StringGrid1.Cells(1, 1) = "Vettore";
      f->StringGrid1.Row = 1;
    }
    f->PageControl1.SelectPage(pagina);
  };
  ApriParametriDocumento(tipo);
  SetUiBackend(nullptr);
  return 0;
}
