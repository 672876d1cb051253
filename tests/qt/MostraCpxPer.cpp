// Shows the export and restore window on a real display, closed by a timer, so that
// QOR_SCREENSHOT_DIR keeps a picture: export with documents chosen, or (with "ripristino") restore
// of everything with the system data and the backup labels.
//   qorvane_mostra_cpxper --program-dir PROGRAMMA [ripristino]
#include <string>

#include "archive/qoParUlt.h"
#include "archive/qoglFatt.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "guarda/Guarda.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "shell/qoCpxPerForm.h"

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_cpxper", "[ripristino]");
  if (!avvio.Valido()) return 2;
  const bool ripristino = avvio.Argomento(0) == "ripristino";
  const std::string prog = CartelleProgramma.CartellaProgramma;
  Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = prog + "Archivi";
  DocAttivo.AnnoLavoro = 2024;
  TTimer chiudi;
  guarda::ChiudiUltimaFinestra(chiudi);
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
  return 0;
}
