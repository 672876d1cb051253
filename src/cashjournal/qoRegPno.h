#pragma once
// A supplier's own cash-journal posting rows: which accounts and codes the taxable amount, the VAT
// and the total of its purchase documents go to, edited with the posting frame and kept in the
// supplier's posting field (the archive's iNcRegPnot).
#include <string>

struct RecArchivio;

// Opens the window on righe (the field's coded text) for the supplier nome (blank: no name shown).
// True when "Salva" closed it; righe is then the new coded text, payment row off. An archive
// without the posting field opens nothing and gives false. The frame's "Modifica" state is kept
// for the next opening of the run; "Salva in default" updates the shared default posting rows.
bool ImpostaPnotaFornitore(RecArchivio* archivio, std::string& righe, const std::string& nome);
// The element window's and the bulk change's call.
void RegistraServiziPnotaFornitore();
