#include "platform/ui/Dialogs.h"

#include <sys/stat.h>

#include "platform/gfx/Printers.h"
#include "platform/os/Encoding.h"
#include "platform/ui/Forms.h"

namespace Dialogs {

// A print to a file with no printer to fall back on: a name must be given, and an existing file is
// replaced only when the user says so. False sends the user back to the dialog.
bool FileStampaAccettato(const TPrintDialog& d) {
  if (d.PrintFileName.empty()) {
    if (Application && Application->OnException) Application->OnException(kNomeFilePdfMancante);
    return false;
  }
  struct stat st{};
  if (stat(Cp1252ToUtf8(d.PrintFileName).c_str(), &st) != 0) return true;
  const std::string domanda = "Il file " + d.PrintFileName + " esiste già: sostituirlo?";
  return Application && Application->OnQuestion && Application->OnQuestion(domanda);
}

}  // namespace Dialogs

bool TCommonDialog::Execute() {
  auto* stampa = dynamic_cast<TPrintDialog*>(this);
  if (!stampa) return UiBackend().ExecuteDialog(*this);
  // With no printer known the dialog still opens, to print to a PDF file: that is then the only
  // way to print. Headless runs record their jobs without a printer and are not asked.
  stampa->SoloFile = !PrintHeadless() && Printer().Printers().empty();
  for (;;) {
    if (!UiBackend().ExecuteDialog(*this)) return false;
    if (!stampa->SoloFile) return true;
    if (Dialogs::FileStampaAccettato(*stampa)) break;
  }
  Printer().OutputFile = stampa->PrintFileName;
  return true;
}
