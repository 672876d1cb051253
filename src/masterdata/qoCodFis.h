#pragma once
// The tax-code calculator "Calcolo Codice Fiscale": the Italian personal tax code of a person from
// surname, first name, sex, date and town of birth (the town's cadastral code from the tax-code
// town list).
#include <string>

// The code: three letters of the surname, three of the first name, year, month letter, day (plus
// 40 for a woman), the cadastral code and the check letter ("*" when the fifteen characters before
// it are not all there or not valid). A day outside 1-31 or a month outside 1-12 gives "****" for
// the date part.
std::string CalcolaCodice(const std::string& cognome, const std::string& nome, bool femmina, int giorno, int mese,
                          int anno, const std::string& catastale);
// The three letters of a surname (nome false) or first name (nome true).
std::string LettereCodiceFiscale(const std::string& testo, bool nome);

// Opens the window with the name split into surname and first name and the town; the result is
// the computed code when closed with "Riporta" (shown only when editable), else the current code.
void CalcolaCodiceFiscale(const std::string& nome, const std::string& citta, const std::string& attuale,
                          std::string& risultato, bool modificabile);
