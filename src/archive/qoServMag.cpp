/*
 * Defines the hook for the warehouse-journal search, unset until registered.
 */
#include "archive/qoServMag.h"

Servizio<void(const std::string&, const std::string&, bool)> ApriRicercaPnotaMag{"ApriRicercaPnotaMag"};
