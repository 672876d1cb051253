#include "platform/ui/Dialogs.h"

#include "platform/gfx/Printers.h"
#include "platform/ui/Forms.h"

bool TCommonDialog::Execute() {
  // The print dialog chooses among the printers CUPS knows: with none there is nothing to choose,
  // and the user is told how to go on. Headless runs record their jobs without a printer.
  if (dynamic_cast<TPrintDialog*>(this) && !PrintHeadless() && Printer().Printers().empty()) {
    if (Application && Application->OnException) Application->OnException(kNessunaStampante);
    return false;
  }
  return UiBackend().ExecuteDialog(*this);
}
