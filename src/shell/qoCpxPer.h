#pragma once
// Export and restore of the data files. Export copies chosen archives, account statements and
// documents of a year (or every data file) from the data folder into a folder; restore brings them
// back from a folder (a backup folder, the data folder of another installation) and can take over
// that installation's system settings, preferences and window layouts.
//
// A restore never leaves the data folder half replaced: the chosen files are first copied whole
// into a scratch folder beside the data folder; only when every one is there are the current files
// put aside (a safety copy beside the data folder) and the new ones renamed in
// (SostituisciFileCartella). A file that cannot be read stops the restore with the data folder as
// it was.
#include <string>

// The choices string kept in the preferences: box n (0-based) is ticked when its letter is "S";
// a letter beyond the end of the string reads as not ticked.
bool SceltaCopiaAttiva(const std::string& scelte, int n);
// The folder without a final "\Archivi" or "/Archivi" (with or without its last separator).
std::string TogliCartellaArchivi(const std::string& cartella);
// The backup folder n (1 to 3) as offered by the window's labels: resolved from the program
// folder; the third with its month when the monthly third folder is on.
std::string CartellaSalvataggioCopia(int n);

// "Esporta Archivi": the window in export mode (right of area 17).
void ApriCopiaDatiPalmare();
// "Importa e Ripristina Archivi": true when a restore copied anything (the program must then be
// started again). Refused on a client station of a network installation.
bool RipristinaArchiviSalvati();
// At start: the way back of a restore cut short after its commit (a kill or a power cut) is
// finished, each file it replaced moved into its folder beside the data folder and the folder,
// once whole, given its name; the user is told where it is.
void ConcludiRipristiniInterrotti();
