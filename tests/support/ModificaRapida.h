#pragma once
// The bulk change of a field ("Modifica rapida dell'anagrafica") run as the user runs it.
#include <functional>

#include "archive/qoglArch.h"

class TFormArModR;

namespace qortest {

// The elements with ValidoSel handed over by the search, the entry of predefined field def chosen
// as the field to change, the kind chosen and its page filled by prepara, "Modifica" clicked with
// the key-field question (when asked) answered "Sì".
void ModificaDaFinestra(RecArchivio* a, int def, int tipo, const std::function<void(TFormArModR&)>& prepara);

}  // namespace qortest
