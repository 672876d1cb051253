#pragma once
// The choice of the price list a document applies (1 to 5, 6 none, 7 the last cost), or in band
// mode of the discount band (1 to 10, -1 the discount field of the client), each with a note kept
// in the preferences.
#include <cstdint>

// AggiornaPrezzi: on entry whether the box to update the lines' prices is offered, on return
// whether it was offered, ticked and confirmed. Listino: the choice, unchanged when cancelled.
// True when confirmed.
bool ScegliListino(uint8_t& AggiornaPrezzi, int& Listino, uint8_t FasciaSconto);
