// Shows the window "Dati di Sistema" on a real display, every page in turn, then the window
// "Salvataggi Dati", each closed by a timer, so that QOR_SCREENSHOT_DIR keeps one picture a page
// (TFormDatSys-0.png ... TFormDatSys-9.png, TFormSavPer.png).
//   qorvane_mostra_datsys --program-dir PROGRAMMA
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "platform/os/Encoding.h"
#include "platform/os/QorFile.h"
#include "platform/qt/QtBackend.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "shell/qoDatSys.h"
#include "shell/qoDatSysForm.h"
#include "shell/qoSavPer.h"
#include "shell/qoSavPerForm.h"

namespace {
template <typename F>
F* Trova() {
  if (auto* f = dynamic_cast<F*>(Screen->ActiveForm())) return f;
  for (TForm* s : Application->ShownForms())
    if (auto* f = dynamic_cast<F*>(s)) return f;
  return nullptr;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || std::strcmp(argv[1], "--program-dir") != 0) {
    std::fprintf(stderr, "Uso: qorvane_mostra_datsys --program-dir PROGRAMMA\n");
    return 2;
  }
  auto backend = CreaBackendQt(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  SetUiBackend(backend.get());
  ImpostaCartellaProgramma(Utf8ToCp1252(argv[2]));
  ForceDirectories(PercorsoProgramma(".Archivi"));
  Cartelle.CartellaDocumenti = PercorsoProgramma(".Archivi");
  const char* cartella = std::getenv("QOR_SCREENSHOT_DIR");

  TTimer chiudi;
  chiudi.Interval = 700;
  int pagina = -1;
  chiudi.OnTimer = [&](TObject*) {
    auto* f = Trova<TFormDatSys>();
    if (!f) return;
    if (pagina >= 0 && cartella)
      SalvaImmagineFinestra(*f, std::string(cartella) + "/TFormDatSys-" + std::to_string(pagina) + ".png");
    if (++pagina >= f->PageControl1.PageCount()) {
      f->BitBtn_Annulla.Click();
      return;
    }
    if (pagina == 0) f->CheckBox10.Checked = true;
    f->PageControl1.SelectPage(pagina);
  };
  ApriDatiSistema(false, true);

  TTimer chiudiSalva;
  chiudiSalva.Interval = 700;
  chiudiSalva.OnTimer = [&](TObject*) {
    auto* f = Trova<TFormSavPer>();
    if (!f) return;
    if (cartella) SalvaImmagineFinestra(*f, std::string(cartella) + "/TFormSavPer.png");
    f->BitBtn_Chiudi.Click();
  };
  ApriSalvataggiDati();
  SetUiBackend(nullptr);
  return 0;
}
