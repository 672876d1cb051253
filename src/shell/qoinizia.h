#pragma once
// Start-up of the program: its folder and the files it ships with.
#include <string>

#include "archive/qoglArch.h"

// The program folder when none is given: ~/.local/share/qorvane/ (XDG_DATA_HOME when set), as
// the environment spells it (UTF-8).
std::string CartellaProgrammaPredefinita();

// Makes the program folder (with its default data folder "Archivi") when missing and lays into it
// the shipped files of `risorse` that it does not have yet; files already there are never touched.
// False, with the reason in `errore`, when the folder cannot be made.
bool PreparaCartellaProgramma(const std::string& cartella, const std::string& risorse, std::string& errore);

// The network installation: "qoRete.dat" in the program folder, two lines: network use (1 or 0)
// and the number of workstations sharing the data folder (1 to 10). Missing: single-user use.
// Read before the system settings, which hold this workstation's number. A file that is there but
// cannot be read, or whose first line is no number, is reported with a question: Si goes on in
// single-user use, No (false) stops the program, which must not run without locks on a folder
// that other stations may share unless the user says so.
std::string PercorsoImpostazioniRete();
bool CaricaImpostazioniRete();

// The start of the program's data: today's date, the first-run marker, the network installation,
// then the settings in the order the program has always read them: the preferences "qoultima.dat",
// the system settings "qoSys.dat" (with the working folders and, in network use, the shared
// "qoSysMul.dat"), then the shared settings "qouMulti.dat" of the data folder, which is made when
// missing. Each missing file keeps its defaults; on a first run the three files are written.
// Workstation 1 of a network recreates the lock file (three attempts; the network is given up
// when it cannot) and empties the named-lock list. False when the user chose to stop at a damaged
// network installation: nothing else is read or written.
bool CaricaImpostazioniAvvio();
// What the program keeps when it ends: the workstation's release in the lock file, the
// first-run marker and the preferences.
void SalvaImpostazioniChiusura();

// Every piece of program state back to its start value, unit by unit: the options of the general
// routines, the global state and window colours, the window places, the settings of the three
// files, the archives, the documents and the users; the program folder is forgotten. Tests start
// from it; the program itself starts from the initialisers.
void AzzeraStatoProgramma();
// The start of the archives: the four descriptors, then clients, suppliers and items loaded
// (compaction allowed in single-user use or on the first start of the day, with the automatic
// sort of the main archives), then the code-table flags of the three.
void IniziaDatiGlobali();
// The fourth archive loaded again under its current name, sorted as at start-up.
void RiapriArchivioContatti();
// The end: the lists and the descriptors of the four archives freed.
void TerminaProgramma();
// A descriptor as the start-up makes it: kind and name, one field, record-size code 1, no elements.
void CreaDescrittoreArchivio(RecArchivio*& archivio, Tarchivio tipo, const std::string& nome);
