#pragma once
// The movement-code chooser of the active cash-journal account: every window that asks for a
// movement code goes through ScegliCodiceMovimento.
#include <string>

// The description of the code the last call chose; empty when nothing was chosen or a group
// pattern was returned.
extern std::string DescrizioneCodiceScelto;

// inserimento: "Ins. Codici" offered (never with the tree-only setting); gruppi: "Gruppi" offered
// where the groups exist; schema: a chosen group comes back as a pattern ("E13**") instead of its
// first code. The chosen code, empty for none. The active account is the same after the call.
std::string ScegliCodiceMovimento(bool inserimento, bool gruppi, bool schema);
// A group of codes chosen in the tree; with ripiego and no tree, the table instead.
std::string ScegliGruppoCodici(bool inserimento, bool ripiego, bool schema);
// True when movement codes are managed as a tree only, or in both ways and the active account's
// code table has its groups file.
bool ControllaRicercaGruppi();
// The groups file of the active account's code table.
std::string PercorsoGruppiCodici();
// What a chosen group (its path from the chosen node up) gives: a pattern or its first code, and
// that code's description.
std::string CodiceGruppoScelto(const std::string& gruppo, bool schema, std::string& descrizione);

// The background of lists of receipt codes and of payment codes.
inline constexpr int ColoreCodiciEntrate = 0xD6FEDC;
inline constexpr int ColoreCodiciUscite = 0xE1E1FF;

// The code choice of the windows below the cash journal.
void RegistraServiziCodiciMovimento();
