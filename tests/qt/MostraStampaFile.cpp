// Shows the print dialog on a real display where no printer is known, so that the PDF file is the
// only way to print; a timer keeps its picture in QOR_SCREENSHOT_DIR ("TPrintDialog.png") and
// closes it.
//   qorvane_mostra_stampafile --program-dir PROGRAMMA
#include <QApplication>
#include <QDialog>
#include <QPixmap>
#include <QTimer>

#include <cstdio>
#include <string>

#include "guarda/Guarda.h"
#include "platform/ui/Dialogs.h"

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_stampafile");
  if (!avvio.Valido()) return 2;
  TPrintDialog d;
  d.PrintFileName = avvio.Cartella() + "Fattura-12.pdf";
  QTimer::singleShot(1500, qApp, [] {
    auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dlg) return;
    if (const char* cartella = guarda::CartellaImmagini())
      dlg->grab().save(QString::fromLocal8Bit(cartella) + QStringLiteral("/TPrintDialog.png"), "PNG");
    dlg->reject();
  });
  const bool scelto = d.Execute();
  std::printf("SoloFile=%d scelto=%d\n", d.SoloFile ? 1 : 0, scelto ? 1 : 0);
  return 0;
}
