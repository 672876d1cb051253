#pragma once
// The window that edits the attributes of every field of one master-data archive (kind of value,
// rounding or letter style, change rule, help, formula, information and table files, place in the
// info view, colour, entry page), or in its second mode only renames the fields. Everything is
// saved into the archive's structure file; field positions and lengths are the structure
// editor's.
//
// Formulas as written here: field values are "[" + field name + "]", "[DATA OGGI]" and
// "[ORA OGGI]" today's date and time, a leading "#" fills only an empty field. While typing, "$"
// and a field number stand for "[" + that field's name + "]", and a first "à" or "è" becomes "#"
// or "[".
#include <string>
#include <vector>

struct RecArchivio;

// Opens the window on the archive: dataMode edits every attribute, otherwise the names only.
// Refused without the right to change area 16 or when the archives of its kind cannot be loaded.
void ApriDatiCampi(RecArchivio* archivio, bool dataMode);

// The number-format code chosen by the three rounding groups: " Arrotondamento " item 0
// "migliaia" to 9 "6 decim." (4 "nessuno"), the decimals item (0 "se diverse da zero" to 3
// "minimo due"; below 0 counts as 0) and the zeros item (0 "no", 1 "si due zeri").
int CodiceArrotondamento(int arrotondamento, int decimali, int zeri);
// The inverse for a stored code: the three items (decimals -1 when the code has none, zeros 0
// unless the code shows two zeros).
void ScomponiCodiceArrotondamento(int codice, int& arrotondamento, int& decimali, int& zeri);

// A typed formula converted: a first "à" or "è" becomes "#" or "[", and each "$" followed by a
// field number (the longest that names a field, 1 to nomi.size() - 1; nomi[n] is field n's name)
// becomes "[" + that name + "]", in one pass (the names put in are not looked at again). The
// result trimmed.
std::string ConvertiFormula(const std::string& formula, const std::vector<std::string>& nomi);
// True when every bracketed name of the formula is "DATA OGGI", "ORA OGGI" or one of the names
// (case and outer blanks ignored); "[]" or a "]" before the first "[" make it wrong; an opening
// bracket without a closing one ends the check.
bool FormulaCorretta(const std::string& formula, const std::vector<std::string>& nomi);
// Each "[" + vecchio + "]" (exact case) becomes "[" + nuovo + "]".
std::string RinominaRiferimento(const std::string& formula, const std::string& vecchio, const std::string& nuovo);
