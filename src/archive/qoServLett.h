#pragma once
// What the master-data and document windows need of the letters, e-mail and document-import
// windows, which live above them: those windows register themselves here at start-up, tests
// register fakes. While a hook is unset the command that needs it tells that the function is not
// available. (The e-mail window on a recipient and a body is ApriEmailTesto in
// common/qoServStampa.h.)
#include "common/qoServizi.h"
#include <functional>
#include <string>
#include <vector>

struct RecArchivio;
struct ELEM;

// The internal letters editor on a file (the element window hands it the element's e-mail value).
extern Servizio<void(const std::string& testo)> ApriEditorLettere;
// "Lettere/Documenti": letters or documents for elements of an archive (the archive's cursor
// element is the element in hand). stampa shows the print controls (off: the models alone are
// edited); ricerca chooses the elements first; email prepares a text for the e-mail window;
// singolo takes the cursor element alone.
extern Servizio<void(RecArchivio* archivio, bool stampa, bool ricerca, bool email, bool singolo)> ApriScriviLettere;
// The e-mail window on the elements of an archive: all of them (tutti 1) or those of a search (0).
extern Servizio<void(RecArchivio* archivio, int tutti)> ApriEmailElenco;
// The import of documents of a kind (the second argument is 0 for every caller here).
extern Servizio<void(int tipo, int modo)> ApriImportaDocumenti;

// The e-invoice window for the current document (the print window's "Fattura PA"; batch when it
// works on a range of more than one): true when the document's FatturaPA file was written, without
// errors, during the call.
extern Servizio<bool(bool batch)> ApriDocumentoXml;
// The print window starts a batch: the e-invoice window's automatic mode of the batch before ends.
extern Servizio<void()> AzzeraCreaTuttiXml;
// What the e-invoice window found to tell of the documents made since AzzeraCreaTuttiXml (a VAT
// number or tax code that is no longer the client's), one text a document: the print window shows
// them at the end of its batch.
extern Servizio<std::vector<std::string>()> AvvisiDocumentiXml;

// "Gestore di Posta Elettronica" prefilled: attachments are "|"-separated paths; with caricaTesti
// the subject and body come from the document kind's e-mail texts; altriSeguono shows the button
// that goes on with the next document. True when the e-mail was sent.
extern Servizio<bool(const std::string& a, const std::string& cc, const std::string& oggetto,
                     const std::string& testo, const std::string& allegati, bool caricaTesti, bool altriSeguono,
                     ELEM* elemento, RecArchivio* archivio)>
    ApriEmail;
