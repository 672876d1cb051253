#pragma once
// Documents on the user's road through the document windows, instead of each test scripting them:
// a new document typed in the detail window, an invoice posted by the print window, an invoice
// cancelled with its warehouse posting.
#include <cstdint>
#include <vector>

#include "archive/qoglFatt.h"

namespace qortest {

// A row typed in the detail grid; VAT code 22.
struct RigaDigitata {
  const char* codice;
  const char* descrizione;
  const char* quantita;
  const char* prezzo;
};

// A new document of the kind: the detail window opened (the hooks of the number and recipient
// windows, set by the test, choose its number and header), the rows typed, "Salva" pressed.
// False, with a test failure, when the window did not run.
bool DigitaNuovoDocumento(TipoDocumento tipo, const std::vector<RigaDigitata>& righe);
// "Stampa" of invoice n with "Magazzino" ticked, as the print window runs it.
void StampaFatturaMagazzino(int32_t numero);
// "Cancella Documento" of invoice n with its warehouse posting.
bool CancellaFatturaMagazzino(int32_t numero);

}  // namespace qortest
