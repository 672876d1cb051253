#pragma once
// "Documenti da trasferire": the candidates of a transfer run, one row each, to confirm one by one.
#include <string>

// Shows the candidate list; on return only the confirmed candidates keep Selezionato.
bool ApriDocumentiDaTrasferire(const std::string& titolo, const std::string& pulsante, const std::string& guida,
                               int tipo, bool trasferimento);
