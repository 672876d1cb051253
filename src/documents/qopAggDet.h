#pragma once
// "Aggiorna Dettaglio": which item data the document lines take again from the items archive.
#include <string>

// voci: the entry names separated by "|" (at least one entry even when empty). scelta: one "S" or
// "N" per entry; an empty text or a missing character ticks the entry. True on "Aggiorna", which
// rewrites scelta; "Annulla" leaves it as it was.
bool ScegliDatiDaAggiornare(const std::string& voci, std::string& scelta);
