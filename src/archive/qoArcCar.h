#pragma once
// Whole archives: loading an archive's structure, records, options and predefined names into its
// descriptor; compacting its record file; saving a changed structure; freeing the lists; loading
// the main archives a window needs. Beside them live three small families: numbers written with
// a check letter, the progressive-number files and the saved column widths of the search grid.
//
// Progressive-number file: NAME.dat in the documents folder, one line, the next number to hand
// out. Read, incremented and written under an OS lock of the file, so two workstations never
// take the same number.
//
// Search-grid column widths "LarCol" + n + ".DAT" in the program folder (n the archive number):
// lines 1 to 91 the widths of the columns of physical fields 0 to 90, line 92 the check value of
// the grid layout written as a real in the writer's long form and read back as a whole number.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "archive/qoglArch.h"

// Loads the archive named nome into the descriptor; false when its structure or record file could
// not be read (the list then stays empty). With compattaOk a record file with many deleted
// records is compacted (in single-user use or on workstation 1 only).
bool CaricaArchivio(RecArchivio* archivio, const std::string& nome, bool compattaOk, bool mostraErrore);
// Rewrites the record file in list order without deleted records. The new file is written aside
// and put in place only when complete; the old one stays as the backup NAME.Sr0 to NAME.Sr8. The
// archive's write lock is held throughout and the other stations are told at release. False when
// nothing changed on disk (the records then keep their numbers).
bool RiscriviArchivio(RecArchivio* archivio);
// LiberaElementi of the four main archives.
void LiberaArchivi();
// Makes sure the main archives of a kind set are loaded and current; false, after "Archivio ...
// non trovato", when one could not be loaded.
bool CaricaArchiviTipo(Tarchivio tipo);
// The work of CaricaArchiviTipo: true when a needed archive failed to load. liberaPrima frees
// the four lists first, forcing a full reload.
bool CaricaArchiviTipoInterno(Tarchivio tipo, bool liberaPrima);
// Saves the structure (SAVE_A1K); conAttesa shows "Salvo i dati" meanwhile and refreshes the
// code-table flags; ricarica loads the archive again, without compaction and error box.
void SalvaStrutturaArchivio(RecArchivio* archivio, bool ricarica, bool conAttesa);

// ---------------------------------------------------------------------------------------------
// Numbers with a check letter ("C12"): the letter follows the check-character rule of the Italian
// tax code over the digits.

// '*' for an empty text or one with a character other than A-Z, 0-9 and "-".
char CalcolaLetteraControllo(const std::string& testo);
std::string FormattaCodiceControllo(int32_t numero);  // empty for 0
bool ControllaLetteraControllo(const std::string& codice);
// 0 for an empty code or a wrong letter (errore untouched); else the number, errore set when bad.
int32_t LeggiNumeroControllo(const std::string& codice, bool& errore);
// The same, reporting a bad number ("Valore numerico errato (...)").
int32_t LeggiNumeroControlloMsg(const std::string& codice);

// ---------------------------------------------------------------------------------------------
// Progressive numbers

// Takes the next number of the file named nome (extension made "dat") in the documents folder.
// A missing file is a first use (1). True when the number came from the file and its successor
// was written. False after a report when the file could not be read (the number then goes on from
// the highest this workstation handed out) or when the successor could not be written (the number
// would be handed out again: the caller must not use it).
bool LoadNumProgMulti(int32_t& numero, const std::string& nome);
// Writes numero as the next number to hand out; false (logged) when it could not be written.
bool SaveNumProgMulti(int32_t numero, const std::string& nome);
std::string PercorsoNumProg(const std::string& nome);

// The counter files behind every progressive number shared by the stations (the routines above,
// the cash-journal registration number): one line, the next number to hand out. The whole
// read-increment-write runs under an OS lock of the file. A missing file starts at primo; an
// unreadable one is reported ("Dati numerici errati") and the count goes on from ultimo, the
// highest number this station knows, which the call raises to the number taken. The result is as
// LoadNumProgMulti's; the labels go to the debug log with a failed read or write. A file number
// above NumeroProgressivoMassimo is unreadable too; when no number is left to hand out the call
// says "Numerazione progressiva esaurita in: " and the path, gives 0 and writes nothing.
constexpr int32_t NumeroProgressivoMassimo = INT32_MAX - 1;  // its successor still fits in 32 bits
bool PrendiNumeroFile(const std::string& percorso, int32_t primo, int32_t& ultimo, int32_t& numero,
                      const std::string& etichettaLettura, const std::string& etichettaScrittura);
// Writes numero as the next number to hand out, under the same lock; false (logged) on a failure.
bool ScriviNumeroFile(const std::string& percorso, int32_t numero, const std::string& etichetta);

// ---------------------------------------------------------------------------------------------
// Saved column widths of the search grid

constexpr int NumLarghColSG = 91;  // physical fields 0 to 90
struct StatoColonneSG {
  std::array<int32_t, NumLarghColSG> LarghColSG{};
  double ScalaColSG = 0;  // check value of the grid layout
};
extern StatoColonneSG ColonneSG;

std::string PercorsoLarghColSG(int n);
void AzzeraLarghColSG();
// Zeroes the widths, then reads the file; true when it was opened.
bool LoadLarghColSG(int n);
void SaveLarghColSG(int n);

// This unit's state back to its start (tests, and the program's one reset).
void AzzeraStatoCaricamento();
