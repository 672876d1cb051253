#pragma once
// What the code tables need of the windows above common. The windows register themselves at
// start-up (tests register fakes); while a hook is unset its button is not offered.
#include "common/qoServizi.h"
#include <functional>
#include <string>

// The due-date code builder ("Crea codice scadenze") opened on vecchio with today's date: codice
// starts as vecchio; when modificabile is set and the user confirms, codice is the built code.
// Registered by the due-date windows; unset, the table window hides "Scadenze".
extern Servizio<void(const std::string& vecchio, bool modificabile, std::string& codice)> CreaCodiceScadenza;
// The due-date card "Scadenze" on the loaded current register: modo 0 edits ("Salva"), 1 browses
// ("Avanti"); convertiImporti offers the amount conversion; paginaGuida is its help page.
// Registered by the due-date windows; unset, "Visualizza" says the function is not available.
extern Servizio<void(int modo, bool convertiImporti, const std::string& paginaGuida)> ApriScadenze;

// The category-name editor for category kind 0 to 6 ("Personalizza Categorie"). Registered by the
// categories window; unset, nothing happens.
extern Servizio<void(int tipo)> ApriCategorie;
