#pragma once
// The payment-code builder "Crea codice scadenze": the code from the number of instalments, the
// reference day, the spacing, the skipped instalments, the extra days and the anticipation, and
// the due dates it gives from a test date.
#include <string>

// Opens the builder on vecchio. codice is vecchio unless modificabile is set and the user closed
// with "Riporta": then it is the built code.
void CreaCodiceScadenzaFinestra(const std::string& vecchio, bool modificabile, std::string& codice);
