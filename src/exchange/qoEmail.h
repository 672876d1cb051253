#pragma once
// The e-mail window: one e-mail composed and handed to the desktop's mail client by one of three
// ways ("Mail" and "Mapi" through the mail hand-over of the platform, "Shell" through a "mailto:"
// link). Callers: the print window (one e-mail a document), the letters editor, the text preview
// and the element window (an address and a text), the main window (clients or suppliers in blind
// copy).
#include <string>

#include "archive/qoglArch.h"

// True when sent ("Invia") or skipped ("Salta"); false after "Annulla", closing, or a failed
// hand-over.
bool ApriEmailFinestra(const std::string& a, const std::string& cc, const std::string& oggetto,
                       const std::string& testo, const std::string& allegati, bool caricaTesti, bool altriSeguono,
                       ELEM* elemento, RecArchivio* archivio);
void ApriEmailTestoFinestra(const std::string& destinatario, const std::string& testo);
bool ApriEmailElencoFinestra(RecArchivio* archivio, bool tutti);
// "EmailCliFor_" + archive number + ".dat" in the program folder.
std::string NomeEmailArchivio(const RecArchivio* archivio);
// The text of a hand-over failure code of the "Mapi" way.
std::string TestoErroreMapi(int codice);
