#pragma once
// The working-folder window: where start-up lets the user point the program at its data folder.
#include <string>

// Shows the window with the folder proposed; on "OK" the four working folders take the text and
// the system settings are written. True when confirmed.
bool ApriCartellaLavoro(const std::string& cartella);
// The layer's folder chooser starting at the present folder: the chosen folder with a trailing
// separator, or the present text when cancelled.
std::string ScegliCartellaDati(const std::string& attuale, const std::string& titolo);
