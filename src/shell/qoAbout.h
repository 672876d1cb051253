#pragma once
// The About window: product name and version, the program file's date, the maker's pages, the
// manual and the lessons, and the preference that shows it at start-up.
#include <string>

// "Q O R   8": every letter of the short name followed by a space, two spaces, the version.
std::string NomeProdottoSpaziato();
// Creates the window, shows it modally, keeps the start-up preference, frees it.
void ApriVersione();
