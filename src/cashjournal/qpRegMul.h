#pragma once
// The registration on several accounts: one entry (a document with taxable amount, VAT, total and
// payment, a withdrawal paid into another account, or any split) becomes up to five cash-journal
// movements (groups A to E), each on its own account and code, the payments optionally mirrored
// on the collections and payments account. Each registration is a line of 30 fields (qoTabP_N.h)
// kept in the year's summary and, when asked, in the list of descriptions.
//
// The templates of the three modes are the preferences UltConti.RegMulVal1 ("Documenti"),
// RegMulVal2 ("Prelevamenti/Versamenti") and RegMulVal3 ("Altro"): each the registration line
// last left in that mode, empty for the mode's defaults.
#include <string>

class TFormRegMultipla;

// The window "Registrazioni su più conti della Prima Nota" (module 9 with modification rights).
void ApriRegistrazioneMultipla();

// Taxable, VAT (from the rate when daAliquota) and total, the total copied into D and E.
void RicalcolaImportiMultipla(TFormRegMultipla& f, bool daAliquota);
// Every checked group has an account and a code; else "Conti e/o codici movimento non definiti".
bool ControllaContiCodici(TFormRegMultipla& f);
// Posts the checked groups as one posting and appends the line to the lists; false when nothing
// was written. The cards of every group (and of its mirror) are taken first: one given up after
// the busy question writes nothing, told with its account and amount, the window kept as it is.
bool RegistraMultipla(TFormRegMultipla& f);
std::string ComponiRigaMultipla(TFormRegMultipla& f);
void ImpostaRigaMultipla(TFormRegMultipla& f, const std::string& riga);
void ImpostaDefaultMultipla(TFormRegMultipla& f);
// Prepares a new window: accounts, the template of its mode, captions, today's dates.
void IniziaRegistrazioneMultipla(TFormRegMultipla& f);
