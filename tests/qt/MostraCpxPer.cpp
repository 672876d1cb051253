// Shows the export and restore window on a real display (export with documents chosen, restore of
// everything with the system data and the backup labels), each closed by a timer, so that
// QOR_SCREENSHOT_DIR keeps a picture of each.
//   qorvane_mostra_cpxper --program-dir PROGRAMMA
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include "archive/qoParUlt.h"
#include "archive/qoglFatt.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "platform/os/Encoding.h"
#include "platform/qt/QtBackend.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "shell/qoCpxPerForm.h"

int main(int argc, char** argv) {
  if (argc != 3 || std::strcmp(argv[1], "--program-dir") != 0) {
    std::fprintf(stderr, "Uso: qorvane_mostra_cpxper --program-dir PROGRAMMA\n");
    return 2;
  }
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
  {
    UltArchivi.SceltaEsportazione = "SSSNNSSSNNNNNN0N";
    UltArchivi.CartellaEsportazione = "/media/chiavetta/Qorvane";
    UltArchivi.DataUltimaEsportazione = 45400.4;
    TFormCpxPer f;
    f.ImpostaCopiaDati(false);
    f.ShowModal();
  }
  {
    UltArchivi.SceltaRipristino = "NNNNNNNNNNNNSN0N";
    UltArchivi.CartellaRipristino = "/home/utente/VecchioQorvane/Archivi";
    UltSalva.SalvaUltimo1 = 1013000;
    UltSalva.SalvaUltimo2 = 1012980;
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
