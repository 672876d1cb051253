#pragma once
// Named configurations of the balance sheet ("~04") and of the cash-journal search ("~11"): the
// state of the windows' controls, one value a line, a block of empty lines and the marker line.
// Loading only sets the controls; the result changes with the next calculation or search.
// Accounts are named by their numbers after the lines of the list positions, which older copies
// wrote and read; a file without those lines is read by position as it always was, and an account
// the file names that is no longer in the list is said once the file is read.
#include <string>

class TFormpBilanc;
class TFormpRicerc;

inline constexpr const char* EstensioneConfigBilancio = "~04";
inline constexpr const char* EstensioneConfigRicerca = "~11";

// Write the whole file (put in place at once, so a failed save keeps the old one); a file that
// cannot be written is logged with "SalvaIn" and false comes back.
bool SalvaConfigBilancio(const TFormpBilanc& f, const std::string& file);
bool SalvaConfigRicerca(const TFormpRicerc& f, const std::string& file);
// Set the controls from the file: a box is clear only on exactly "0"; a number that does not read
// gives 0 and "Dati numerici errati" once the file is read. An unreadable file is logged with
// "CaricaDa" and sets nothing (false).
bool CaricaConfigBilancio(TFormpBilanc& f, const std::string& file);
bool CaricaConfigRicerca(TFormpRicerc& f, const std::string& file);

// The buttons: the configurations dialog, then the save or the load.
void MemorizzaConfigBilancio(TFormpBilanc& f);
void LeggiConfigBilancio(TFormpBilanc& f);
void MemorizzaConfigRicerca(TFormpRicerc& f);
void LeggiConfigRicerca(TFormpRicerc& f);
