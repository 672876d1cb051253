#pragma once
// The FatturaPA writer (format 1.2): the current sales invoice and the fields of the e-invoice
// window become one XML file in the exchange folder. Built so far: the output file.
#include <string>

class TFormDocXml;

// The namespace of the prefix "p" in format 1.2.
inline constexpr const char* kNamespaceFatturaPA = "http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2";

// Writes the XML text page of f as the file percorso: every line ended by CR LF, no byte-order
// mark, written aside and put in place whole, so the exchange folder never holds half a file. A
// failure is an error line of the run naming the file ("Impossibile scrivere il file ...") and
// leaves any older file of that name as it was.
bool SalvaFileXml(const TFormDocXml& f, const std::string& percorso);
