#pragma once
// The editor of a code table of the cash journal ("Codici Movimento"): the receipt and payment
// codes of the active account's table, checked, sorted, printed, imported and written back.
#include <string>

// The editor (or, with codes managed as a tree only, the groups tree); true when the code table
// was written. cambioConto lets the user switch to another account's table.
bool ApriCodiciMovimento(bool cambioConto);
bool ApriTabellaCodici(bool cambioConto);
// What a code changed "su tutte le schede" leaves behind: the accounts sharing the code table
// whose cards (any month) still hold codice, and the table's standard registrations when a row
// holds it; "" when none.
std::string AvvisoCodiceRimasto(const std::string& tabella, const std::string& codice);

// A typed code made whole: the grid's letter put in front when it has none ("E" for receipts,
// "U" for payments), a sign made "E" or "U", two- and three-character codes padded. Empty stays
// empty; lunghezzaOk tells whether the result has five characters.
std::string NormalizzaTestoCodice(const std::string& testo, bool entrate, bool& lunghezzaOk);
