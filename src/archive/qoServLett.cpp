/*
 * Defines the hooks through which lower code reaches the letters, e-mail and document windows.
 * Each one starts with its name alone and gets its function at registration, so a caller has to
 * test it before the call.
 */
#include "archive/qoServLett.h"

Servizio<void(const std::string&)> ApriEditorLettere{"ApriEditorLettere"};
Servizio<void(RecArchivio*, bool, bool, bool, bool)> ApriScriviLettere{"ApriScriviLettere"};
Servizio<void(RecArchivio*, int)> ApriEmailElenco{"ApriEmailElenco"};
Servizio<void(int, int)> ApriImportaDocumenti{"ApriImportaDocumenti"};
Servizio<bool(bool)> ApriDocumentoXml{"ApriDocumentoXml"};
Servizio<void()> AzzeraCreaTuttiXml{"AzzeraCreaTuttiXml"};
Servizio<std::vector<std::string>()> AvvisiDocumentiXml{"AvvisiDocumentiXml"};
Servizio<bool(const std::string&, const std::string&, const std::string&, const std::string&, const std::string&, bool,
              bool, ELEM*, RecArchivio*)>
    ApriEmail{"ApriEmail"};
