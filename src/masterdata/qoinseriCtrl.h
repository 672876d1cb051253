#pragma once
// The rules that run while values are typed into the element entry window: the cleaning and
// formatting of a value by the kind of its field, the VAT-number and tax-code checks, the
// duplicate check, the edit rules MODIF of each field, the field formulas LFORM, and the automatic
// codes and barcodes of new elements.
//
// Edit rules MODIF: 0 free; 1 a change in modify mode asks "Confermi variazione"; 2 not
// modifiable by typing (presets, formulas and codes still fill it); 3 mandatory; 4 as 1, and the
// field stays empty on insertion. Every check reports in an error box and never blocks saving.
//
// The window calls these through its hooks (ControlliInser); RegistraControlliCampo fills them.
#include <string>

#include "archive/qoglArch.h"

class TFormInser;

// ---------------------------------------------------------------------------------------------
// Values

// A cleaned value by the kind of its field: a number checked and formatted again with its format
// code (points out and blanks out when that is longer than the field), a date rebuilt (two-digit
// year in a field of 8), a text in its letter style; a VAT code as its digits; with senzaSpazi
// (the VAT-number, tax-code and colour fields) a value longer than the field loses its blanks.
// Never cut: a value still longer than the field is for the caller to refuse.
std::string FormattaValoreCampo(const RecArchivio* archivio, int campo, const std::string& valore, bool senzaSpazi);

// The fiscal checks of a value (its blanks ignored) in the VAT-number field, the tax-code field or
// one field that serves both: the message to show, empty when the value passes or is empty. A
// value of the tax-code field comes back upper-cased; a company's VAT number passes there too.
std::string ControllaDatiFiscali(std::string& valore, bool campoPiva, bool campoCodFisc);

// The next automatic code as text: the highest number + 1 padded with "0" to the smaller of
// LUNG_CODICE_AUT and the field's length; empty when the archive has no valid code field.
std::string CalcolaTestoCodiceAutomatico(RecArchivio* archivio);

// The message of a broken edit rule: "Campo " + name in double quotes + suffisso.
std::string MessaggioCampo(const RecArchivio* archivio, int campo, const std::string& suffisso);

// ---------------------------------------------------------------------------------------------
// On the window (the routines behind its commands; the window's hooks call them)

namespace ControlliCampo {
// What field campo of row riga held before: the row's value on arrival, else the stored record's
// (nothing for a new element).
std::string ValorePrecedente(const TFormInser& f, int campo, int riga);
// Validates the current cell of the main grid; advances to the next row unless a check failed.
// A value wider than its field is refused with a message and the row gets its value back.
void ControllaCampoCorrente(TFormInser& f, bool avanza, bool segnaModificato);
// The edit rules of the row the cursor leaves; then the current row becomes the entry row.
void ControllaUscitaRiga(TFormInser& f);
// Insert mode with "Controlla": a field not to be entered is emptied (the window then refreshes its
// length label).
void ControllaCampoDaNonInserire(TFormInser& f);
// The formulas of every field, in passes until nothing changes (61 at most): the rows shown, then
// the fields without a row.
void CalcolaFormule(TFormInser& f);
// The value of one formula over the window's values.
std::string CalcolaFormulaCampo(TFormInser& f, int campo, const std::string& vecchio, const std::string& formula);
void AssegnaCodiceAutomatico(TFormInser& f);
// A new barcode from the counter; with scriviOpzioni the shared options are written at once,
// else at the next save (UltimoCodBar then differs from PrecCodBar).
void AssegnaCodiceBarre(TFormInser& f, bool scriviOpzioni);
void AssegnaCodiciAutomatici(TFormInser& f);
}  // namespace ControlliCampo

// Puts the routines above into the window's hooks (at start-up; tests too).
void RegistraControlliCampo();
