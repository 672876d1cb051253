#pragma once
// What the master-data and document windows need of the warehouse-journal windows, which live
// above them: the journal search registers itself here at start-up, tests register fakes. Unset,
// the command tells that the function is not available.
#include "common/qoServizi.h"
#include <functional>
#include <string>

// The search "Prima Nota Magazzino - Ricerca" preset on an item code and a name (either may be
// empty); recenti presets the recent movements.
extern Servizio<void(const std::string& codice, const std::string& nome, bool recenti)> ApriRicercaPnotaMag;

