#pragma once
// Making a new user archive: the window "Crea Nuovo Archivio" (a field list typed or taken from
// a model), and the check of a new archive name that the rename and duplicate share.
#include <string>

// Limits of a new archive: grid rows (fields), field length and record length.
inline constexpr int kRigheNuovoArchivio = 90;
inline constexpr int kLunghMaxCampoNuovo = 99;
inline constexpr int kLunghMaxRecordNuovo = 2032;

// True when a new archive may take the name: not a fixed archive ("Non è possibile selezionare
// l'archivio ...") and no archive of that name, in any letter case, in the data folder ("Esiste
// già un archivio " + name); false after the message otherwise.
bool ControllaNomeNuovoArchivio(const std::string& nome);

// Opens the window; true when an archive was created (it is then the fourth archive of the run).
// Refused on a client station and without the right to change archives.
bool ApriCreaArchivio();
