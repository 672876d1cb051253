#pragma once
// Opening and saving of the settings files (with retries and spare copies), the block copy of a
// file, the working-folders file and the first-run marker.
#include <string>

class TQorTextFile;

// Opens a settings file for reading: four immediate attempts on the file, then four on its "Old"
// copy. trovato tells whether the file itself (not the copy) opened. When neither opens and avvisa
// is set, a warning is shown unless this is the first run. True when a file is open.
bool ApriParametriLettura(TQorTextFile& f, bool& trovato, const std::string& percorso, bool avvisa);
// Opens a settings file for writing (four immediate attempts). With copie, the file is first
// copied to its "Old" copy and to one of nine rotating copies ".Sv0" to ".Sv8". Writers pass the
// trovato flag of their reader, so a file read from its "Old" copy (or not at all) is saved without
// copies. True when the file is open. The lines go to a new file of this save's own beside it:
// the writer ends with ChiudiParametriScrittura, which puts them in place.
bool ApriParametriScrittura(TQorTextFile& f, bool copie, const std::string& percorso);
// Ends a file opened by ApriParametriScrittura: when every line was written (scritto) the new file
// takes percorso's place in one step (readers see the old file or the new one, whole); otherwise,
// or when that fails, percorso keeps its old content. True when the new file is in place.
bool ChiudiParametriScrittura(TQorTextFile& f, bool scritto, const std::string& percorso);

// Copies a file block by block; nothing when the two names are one file or the source is missing.
// A failure shows "Nell'apertura del file: " + source. True when the target holds the copy.
bool CopiaFile(const std::string& origine, const std::string& destinazione);
// Creates the file, or empties it. True on success.
bool CreaFileVuoto(const std::string& percorso);

// The first-run marker "D_Install.txt" of the program folder.
std::string PercorsoFileInstallazione();
// At the first call of the run: whether the marker exists (StatoInstallazione 1, else 2 for a first
// run). Later calls return true; StatoInstallazione keeps the answer.
bool EsisteFileInstallazione();
// Rewrites the file with the one line "T:" + today's date.
bool ScriviDataFile(const std::string& percorso);

// "3Dir_Sys.dat" of the program folder: CartellaServer, CartellaPrimaNota, CartellaDocDigitali,
// CartellaScambio and CartellaRegCassa, one a line. Saved with spare copies when CopieParametriOk.
std::string PercorsoCartelleLavoro();
bool SalvaCartelleLavoro();
