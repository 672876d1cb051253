#pragma once
// The program's one message and question box, and the error log.
#include <string>

// 1 Si (or Ok), 2 No, 3 Tutti, 0 Annulla or closed by the close box.
int ChiediDomanda(const std::string& caption, const std::string& domanda, bool mostraTutti, bool mostraAnnulla);
bool ChiediSiNo(const std::string& domanda);
int ChiediSalvaModifiche();
bool ConfermaCancellaRighe();
bool ConfermaRiscrittura(const std::string& nomeFile);

void MostraMessaggioOk(const std::string& caption, const std::string& testo, bool conConferma);
void MostraMessaggio(const std::string& testo);
void MostraAttenzione(const std::string& testo);
void MostraErrore(const std::string& testo);

// Appends a dated line to the error log "ErrorNumGlobal.tmp" of the program folder.
void RegistraErrore(const std::string& testo);
std::string PercorsoLogErrori();
// Appends one line to a text file, creating it; failures are silently skipped.
void ScriviRigaLog(const std::string& riga, const std::string& nomeFile, bool conOra);

// Makes exceptions that escape an event handler appear as error boxes.
void InstallaGestoreEccezioni();
