#pragma once
// "Riepilogo Dettaglio Documenti": the lines of a list of documents one by one, filtered by the
// criteria (qoRpDRic.h), optionally with equal items grouped, totalled, printed, saved as an item
// list and, for sales, exported as a tab-separated file with the recipients' addresses.
//
// Export file: Windows-1252 text, CR LF, one line per grid row from the headings, each of its
// fourteen fields followed by a tab: client code, name, street, postcode, town, province, VAT
// number, the date's digits, document number, item code, description, unit, quantity, and the
// free-of-charge quantity (a following row of the same client, item and document with a quantity
// and no price, which it takes in; else "0"; "Omaggio" on the headings line).
#include <cstdint>
#include <string>

#include "archive/qoglRighe.h"

// The hub's entry: the criteria asked, then the window over the list (freed after it closes; left
// as it is when the criteria are cancelled). nome: the text to contain; suTutti: in any header
// text; fase: the processing phase wanted (0 any).
void ApriRiepilogoDettaglio(const std::string& nome, RecListaDoc*& lista, bool suTutti, int32_t primoAnno,
                            int32_t ultimoAnno, int fase);
// The proposed export name: "File_" + dd + "-" + mm + "-" + yyyy + ".txt" of today.
std::string NomeEsportazioneDettaglio();
