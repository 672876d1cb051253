#pragma once
// Whole-file operations the user starts from the menus: deleting a customised archive, choosing
// which customised archive is the fourth one, and importing the system settings or the
// personalisation from another copy's settings file.
#include <string>

// True when an archive was deleted.
bool CancellaArchivio();
// True when another archive was opened as the fourth archive.
bool ApriArchivioContatti();
// sistema: "qoSys.dat", else "qoultima.dat". A file that cannot be read leaves the current
// settings, in memory and on disk, as they were.
void ImportaParametri(bool sistema);

// The work after the choice of a structure file (path as the open dialog gives it); the routines
// above choose and then call these.
bool CancellaArchivioScelto(const std::string& scelto);
bool ApriArchivioContattiScelto(const std::string& scelto);
