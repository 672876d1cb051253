#pragma once
// Renaming the fourth archive, duplicating an archive (structure, options and optionally its
// records) and copying chosen elements of the fourth archive into another archive field by field.
#include <string>

enum ModoDuplicaArch { kDaRinomina = 1, kDaDuplica = 2, kDaCopiaElementi = 3 };

// Opens the window in the mode, on the current fourth archive as origin; true when it was closed
// with "OK" after the step succeeded (the fourth archive is then opened again under the result
// name). Refused on a client station and without the right to change archives.
bool ApriDuplicaArchivio(int modo);
