// Shows the export and restore window on a real display, closed by a timer, so that
// QOR_SCREENSHOT_DIR keeps a picture: export with documents chosen, or (with "ripristino") restore
// of everything with the system data and the backup labels.
//   qorvane_mostra_cpxper --program-dir PROGRAMMA [ripristino]
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include "archive/qoParUlt.h"
#include "archive/qoglFatt.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "platform/os/Encoding.h"
#include "platform/qt/QtBackend.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "shell/qoCpxPerForm.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4 || std::strcmp(argv[1], "--program-dir") != 0) {
    std::fprintf(stderr, "Uso: qorvane_mostra_cpxper --program-dir PROGRAMMA [ripristino]\n");
    return 2;
  }
  const bool ripristino = argc == 4 && std::strcmp(argv[3], "ripristino") == 0;
  auto backend = CreaBackendQt(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  SetUiBackend(backend.get());
  ImpostaCartellaProgramma(Utf8ToCp1252(argv[2]));
  const std::string prog = CartelleProgramma.CartellaProgramma;
  Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = prog + "Archivi";
  DocAttivo.AnnoLavoro = 2024;
  TTimer chiudi;
  chiudi.Interval = 1500;
  chiudi.OnTimer = [](TObject*) {
    const auto& f = Application->ShownForms();
    if (!f.empty()) f.back()->ModalResult = mrCancel;
  };
  if (!ripristino) {
    UltArchivi.SceltaEsportazione = "SSSNNSSSNNNNNN0N";
    UltArchivi.CartellaEsportazione = "/media/chiavetta/Qorvane";
    UltArchivi.DataUltimaEsportazione = 45400.4;
    TFormCpxPer f;
    f.ImpostaCopiaDati(false);
    f.ShowModal();
  }
  if (ripristino) {
    UltArchivi.SceltaRipristino = "NNNNNNNNNNNNSN0N";
    UltArchivi.CartellaRipristino = "/home/utente/VecchioQorvane/Archivi";
    UltSalva.SalvaUltimo1 = CompattaData(2, 5, 2024);
    UltSalva.SalvaUltimo2 = CompattaData(28, 4, 2024);
    TFormCpxPer f;
    f.ImpostaCopiaDati(true);
    f.CheckBox13.Checked = true;
    f.CheckBox_Salvataggi.Checked = true;
    f.Edit_DirSys.Text = "/home/utente/VecchioQorvane";
    f.AggiornaControlli();
    f.ShowModal();
  }
  SetUiBackend(nullptr);
  return 0;
}
