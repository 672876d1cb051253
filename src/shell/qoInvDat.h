#pragma once
// The support data folder: chosen data files copied into "InvioDati-" + today (day-month-year,
// no leading zeros) in the program folder, which is then shown in the file manager. Nothing is
// sent: compressing and mailing the folder is the user's.
#include <string>

// "InvioDati-5-3-2017" on 5 March 2017.
std::string NomeCartellaInvio();
// The window; true when the folder was made (then the program folder is shown).
bool ApriInvioAssistenza();

// Copies into the target folder, each showing "Copia di " + mask: every matching file of the data
// folder; those of the data folder newer than their copy; those of the program folder newer than
// their copy. Extensions backups leave out are never copied.
void CopiaDaDati(const std::string& destinazione, const std::string& maschera);
void CopiaDaDatiRecenti(const std::string& destinazione, const std::string& maschera);
void CopiaDaProgramma(const std::string& destinazione, const std::string& maschera);
