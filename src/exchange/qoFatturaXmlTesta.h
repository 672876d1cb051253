#pragma once
// The first half of every FatturaPA file: the prolog and "FatturaElettronicaHeader" with the
// transmission data, the supplier with its registrations and contacts, the optional fiscal
// representative and the customer. Transmitter, supplier and representative come from the
// window's fields; the customer from the current document header, completed by the country,
// title, EORI code and person flag that the window holds.
#include <string>

class TFormDocXml;

// Added to the error lines of the transmitter's, the supplier's and the representative's data.
inline constexpr const char* kCodaMittente =
    " (dati del Mittente: si indicano nella scheda \"Mittente\" di questa finestra e si conservano per le "
    "fatture successive con il pulsante \"Parametri\")";

// The transmission format of the window: "FPA12" or "FPR12" (its list's text).
std::string FormatoTrasmissioneXml(const TFormDocXml& f);
// The office code as written, in capitals. With FPR12 a recipient without a code of its own (the
// untouched default "999999", none, or "0000000" / "XXXXXXX" kept) gets "XXXXXXX" when it is
// identified by a foreign id (a VAT id, or a private person abroad with no Italian number),
// "0000000" otherwise (an Italian VAT number or fiscal code, also of someone living abroad).
std::string CodiceDestinatarioXml(const TFormDocXml& f);

// The five prolog lines (declaration and the root's start tag with its namespaces).
void ScriviPrologoXml(const TFormDocXml& f);
// "<FatturaElettronicaHeader>" to "</FatturaElettronicaHeader>".
void ScriviTestataXml(TFormDocXml& f);
