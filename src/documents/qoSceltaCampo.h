#pragma once
// The field choice of the archive structure editor, which lives above the document windows: the
// shell registers it at start-up, tests fake it. It returns the number of the field the user
// picked in the archive, 0 when none; unset, the windows report the function as not available.
#include "common/qoServizi.h"
#include <functional>

struct RecArchivio;

extern Servizio<int(RecArchivio* archivio)> ScegliCampoArchivio;
