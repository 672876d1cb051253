#pragma once
// Start-up of the program: its folder and the files it ships with.
#include <string>
#include <vector>

#include "archive/qoglArch.h"

// The program folder when none is given: ~/.local/share/qorvane/ (XDG_DATA_HOME when set), as
// the environment spells it (UTF-8).
std::string CartellaProgrammaPredefinita();

// Makes the program folder (with its default data folder "Archivi") when missing and lays into it
// the shipped files of `risorse` that it does not have yet; files already there are never touched.
// False, with the reason in `errore` (the folder that cannot be written and the system's reason),
// when the folder cannot be made; true with `errore` set when it is there but read-only.
bool PreparaCartellaProgramma(const std::string& cartella, const std::string& risorse, std::string& errore);
// Makes the program folder; false, with the folder that cannot be written and the system's reason
// in errore, when it cannot.
bool CreaCartellaMotivata(const std::string& cartella, std::string& errore);

// The network installation: "qoRete.dat" in the program folder, two lines: network use (1 or 0)
// and the number of workstations sharing the data folder (1 to 10). Missing: single-user use.
// Read before the system settings, which hold this workstation's number. A file that is there but
// cannot be read, or whose first line is no number, is reported with a question: Si goes on in
// single-user use, No (false) stops the program, which must not run without locks on a folder
// that other stations may share unless the user says so.
std::string PercorsoImpostazioniRete();
bool CaricaImpostazioniRete();
// The file's two values as they are now, without touching the run's settings. False (and single-user
// use, one station) when the file is there but damaged; a missing file is single-user use.
struct TImpostazioniRete {
  bool Rete = false;
  int Postazioni = 1;
};
bool LeggiImpostazioniRete(TImpostazioniRete& r);
// Writes the file whole (the old one stays when the write fails); true when the new one is in place.
bool SalvaImpostazioniRete(const TImpostazioniRete& r);

// Every piece of program state back to its start value, unit by unit: the options of the general
// routines, the global state and window colours, the window places, the settings of the three
// files, the archives, the documents and the users; the program folder is forgotten. Tests start
// from it; the program itself starts from the initialisers.
void AzzeraStatoProgramma();
// ---------------------------------------------------------------------------------------------
// Start-up and shutdown. The main window's creation runs IniziaDatiProgr, which runs
// IniziaDatiGlobali; its close runs TerminaProgramma. Every step writes its label to the start-up
// trace "D_Avvio.txt" of the program folder. Rete.UscitaRete is the switch telling that the
// program is to end (a second copy, no data folder, no lock record, the user leaving after a
// network failure): every later step tests it and nothing is saved.

struct RecAvvio {
  std::string CartellaRisorse;   // the shipped files laid into a new program folder
  bool PrimoAvvio = false;       // no first-run marker at this start
  // Folders found read-only at start: the user is told once that changes cannot be saved.
  std::vector<std::string> AvvisiScrittura;
};
extern RecAvvio Avvio;
void AzzeraStatoAvvio();

// The system's reason of a failed file operation (errno), in Italian.
std::string MotivoErroreSistema(int codice);
// Whether files can be made in the folder; motivo says why not.
bool CartellaScrivibile(const std::string& cartella, std::string& motivo);
// A working-folder name that could be a path: not empty, no control characters.
bool CartellaPlausibile(const std::string& cartella);

// The date-format flag, the end switch cleared, the shipped files laid into the program folder
// (whose place the main block set), then IniziaDatiGlobali.
void IniziaDatiProgr();
// The network installation, the preferences and the system settings; the data folder check; the
// shared settings, the cash-journal number and, on workstation 1, the lock file; today, the
// working year and series A; the four descriptors; the four archives loaded (compacted and sorted
// in single-user use or at the first start of the day on workstation 1), the statement keys,
// the code-table flags; the photo and archived-file folders of the data folder.
void IniziaDatiGlobali();
// True when the clients archive is not in the archives folder (or the folder's name is no path).
bool MancaArchivioClienti();
// Sorts the archive when its options ask for it; the sort is not a change.
void OrdinaArchivioAvvio(RecArchivio* archivio);
// The fourth archive loaded again under its present name, sorted as at start-up.
void RiapriArchivioContatti();
// The end: the access log's "Fine:" line, this station's slot released, the first-run marker at
// the close of a first run, the preferences and the cash-journal number written, the four
// archives and their descriptors freed, the progress window freed.
void TerminaProgramma();
// The four archives' lists and descriptors freed (also after a start that ended early).
void LiberaDescrittoriArchivi();
// A descriptor as the start-up makes it: kind and name, one field, record-size code 1, no elements.
void CreaDescrittoreArchivio(RecArchivio*& archivio, Tarchivio tipo, const std::string& nome);
// The menu command "Sblocca Archivi": the lock file's record made anew after the right check and
// the user's confirmation.
void SbloccaArchiviMultiutenza();
