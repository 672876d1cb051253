#pragma once
#include <string>
// The window "Dati di Sistema": the system-wide settings (system settings "qoSys.dat" with its
// shared part, the shared settings of the data folder, the preferences and the working folders),
// page by page, with the backups and the holder's heading lines. It works on the live settings:
// filling reads them, "OK" writes them and saves their files, "Annulla" reads them back from the
// files.

// Opens the window, refused without the right to change area 17. soloMultiutenza shows the page
// "Multiutenza" alone (with pagineComplete), pagineComplete every page; (false, false) shows
// "St. Fiscale" alone. True when "OK" closed it.
bool ApriDatiSistema(bool soloMultiutenza, bool pagineComplete);

// The folder chosen for a folder edit as stored: inside the program folder (compared without case)
// it becomes relative, "." followed by the rest without its leading separator and final "/"; the
// program folder itself gives an empty text. Elsewhere the path as chosen, without its final "/".
std::string CartellaSceltaRelativa(const std::string& scelta);
