#include "platform/ui/Dialogs.h"

#include "platform/ui/Forms.h"

bool TCommonDialog::Execute() { return UiBackend().ExecuteDialog(*this); }
