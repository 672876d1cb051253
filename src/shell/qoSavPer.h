#pragma once
// Backups of the data: the periodic one at start, at exit or at an hour of the day copies the data
// folder, the cash-journal and digital-documents folders, the item photos and the settings files
// into the most overdue of up to three backup folders. No archive file is made: files are copied
// one by one, keeping their last-write times, beside "0-Data.txt" with the moment of the backup.
//
// Days are counted in day keys (CompattaData: day + 35 * month + 500 * year), so the step from
// the last day of a month to the first of the next is more than one. Data files land flat in the
// backup folder (a restore reads them there); a file of the cash-journal or digital-documents
// folder whose name a data file already took goes into a sub-folder named after its source folder.
// From the listing of the folders until every file has been read no posting of any station commits
// (TSospendiRegistrazioni), so a backup holds a state the books were in.
#include <set>
#include <string>

#include "platform/os/Clock.h"

// Extensions never copied: none, not 2 or 3 characters long, or "EXE", "DLL", "HLP", "RTF", "INF",
// "DB", "CAP" (case ignored).
bool EstensioneEsclusa(const std::string& nomeFile);
// Copies one file into the folder under the backup rules (with "Ottimizzare controllando la data
// di archiviazione" a copy known to hold the source as it is now, CopiaInvariata, is left alone).
// True when copied.
bool CopiaFileAggiornato(const std::string& cartella, const std::string& origine, TDateTime dataOrigine);
// copia holds what origine holds now: a regular file of the same size whose last-write time is the
// source's cut down to a medium's step (exFAT 10 ms or 1 s, FAT 2 s) and whose bytes are the
// source's, since a change of the same size within that step leaves size and time as they were. A
// copy newer or older than the source, or of another size, is not (a restore puts older files
// back). A whole copy into a folder (TCopiaInCartella::Invariata) first asks the folder's record,
// which spares the reading.
bool CopiaInvariata(const std::string& origine, const std::string& copia);
// The same, telling a file left alone by the rules from one that could not be copied (reported).
enum class EsitoCopiaFile { Copiato, Saltato, Errore };
EsitoCopiaFile CopiaFileAggiornatoEsito(const std::string& cartella, const std::string& origine, TDateTime dataOrigine);
// The same rules, the copy planned into a whole copy of a folder (qoCopiaCartella.h) instead of
// made now: Copiato when planned.
class TCopiaInCartella;
EsitoCopiaFile PianificaFileAggiornato(TCopiaInCartella& copia, const std::string& origine, TDateTime dataOrigine);
// Writes "0-Data.txt": " >>> Ultimo salvataggio >>> " and the present date and time.
void ScriviDataSalvataggio(const std::string& cartella);
// The whole text of "0-Data.txt" written now (its one line and line end).
std::string TestoDataSalvataggio();
// Copies the files of a folder (not its sub-folders) that match the mask ("" every file), in one
// step that a kill, a full disk or a power cut leaves whole or absent, "0-Data.txt" last
// (qoCopiaCartella.h). False when the target cannot be made (after an error naming it), when the
// source lists nothing (nothing is copied then), when a copy failed (after an error naming the
// file; the target keeps what it held), or when the postings could not be kept still while it
// reads (told why; nothing copied).
// giaCopiati, when given, holds the names (upper case) already in the target from this backup: a
// file whose name is there goes into the sub-folder `sottocartella` instead; the copied names are
// added.
bool CopiaCartella(const std::string& origine, const std::string& destinazione, const std::string& maschera,
                   bool mostraAttesa, std::set<std::string>* giaCopiati = nullptr,
                   const std::string& sottocartella = "");
// The same with every file copied whatever its date.
bool CopiaCartellaCompleta(const std::string& origine, const std::string& destinazione, const std::string& maschera,
                           bool mostraAttesa);
// The item photos "Dati\d0" to "Dati\d9" ("F*.jpg"), when photos are saved, one by one. False when
// a photo could not be copied (told, naming it).
bool CopiaFotoDati(const std::string& origine, const std::string& destinazione);
// "qoSys.dat", "qoultima.dat" and the three column files of the program folder.
void CopiaFileImpostazioni(const std::string& destinazione);
// Which folder (1 to 3) the periodic backup of today would fill, 0 for none.
int ScegliCartellaSalvataggio();
// The periodic backup.
void EseguiSalvataggioPeriodico();
// At start: a backup into one of the settings' folders that was cut short is undone there (the
// user told), so that the folder holds its last complete backup.
void RecuperaSalvataggiInterrotti();

// What a backup did. A backup lands in its folder in one step: every file and "0-Data.txt" last,
// or, when it stops anywhere, the folder's earlier backup whole (TCopiaInCartella).
enum class EsitoSalvataggio {
  Eseguito,           // every file was copied, the folder's date is today
  Disattivo,          // backups are off
  NonDovuto,          // no folder due (or none set)
  Rifiutato,          // the user said "No" to the confirmation
  CartellaNonCreata,  // the backup folder could not be made
  DatiNonLetti,       // the data folder listed nothing
  CopiaNonRiuscita,   // a file could not be copied (told, naming it): the folder keeps its earlier
                      // backup and its date
  RegistrazioniNonFermate  // the postings of the stations could not be kept still while the data were
                           // read (told why): nothing copied, the folder keeps its earlier backup
};
// The periodic backup, telling what it did.
EsitoSalvataggio EseguiSalvataggio();

// The sub-folder of the manual backup: 0 none, 1 "Salvataggio " + the product's short name, 2 the
// same followed by " " and today's stamp.
std::string SottocartellaSalvataggio(int scelta);
// The backup at once into folder `cartella` (1 to 3) set to `percorso` (+ "/" + sottocartella when
// given), whatever its interval, with "Ottimizzare controllando la data di archiviazione" as given;
// the settings are as before afterwards. The folder's last-backup date becomes today only when
// percorso is the settings' own folder. Ends with "Salvataggio Dati terminato" or with why nothing
// was saved.
EsitoSalvataggio EseguiSalvataggioManuale(int cartella, const std::string& percorso, bool ottimizza,
                                          const std::string& sottocartella);
// The window "Salvataggi Dati", refused without the right of area 17.
void ApriSalvataggiDati();
