#pragma once
// Structure and option files of an archive, all text files of one value per line:
//   NAME.A1K   (archives folder)  structure: field count, archive number, record-size code, fields
//   NAME.DAT   (archives folder)  shared options, 31 lines
//   NAME_m.Dat (program folder)   this workstation's options and search history, 66 lines
//   NAME_c.Dat (program folder)   this workstation's active-field flags (multi-user use only)
// The line tables in qoArcStr.cpp give each file's lines in order; one table drives both the
// reader and the writer. A line missing at the end of a short file reads as 0 (or an empty text),
// so older files load. The option files are written aside and put in place whole: a save that
// fails leaves the old file, and the failure (a full disk, a file that cannot be created) is
// logged and shown as "Impossibile salvare il file ...". File names read from these files (a field's table and
// information files, the label layout) must name a file inside the folder; others are refused,
// logged, and the default name is used.
#include <cstdint>
#include <string>

#include "archive/qoglArch.h"

// Structure.
bool LOAD_A1K(const std::string& nome, int32_t& arita, int32_t& codiceRecord, int32_t& numeroArchivio,
              TINF_CAMPI& campi);
// Writes the structure to a new file and puts it in place of the old one only when complete; the
// old one is kept as a backup NAME.Sk0 to NAME.Sk2 (a free name, else the oldest backup). False,
// after logging, when the structure was not saved: the old file is then untouched.
bool SAVE_A1K(const std::string& nome, int32_t arita, int32_t codiceRecord, int32_t numeroArchivio,
              const TINF_CAMPI& campi);
void CalcolaCampiAttivi(RecArchivio* archivio);
bool ControllaFileTabella(TINF_CAMPI& campi, int n);
void ControllaTabelleCampi(TINF_CAMPI& campi);
void CompletaNomiFileCampi(RecArchivio* archivio);
void AzzeraDatiCampi(TINF_CAMPI& campi);

// Names and options.
// False when the file was not saved (told).
bool SaveDatiArchMulti(RecArchivio* archivio);
void LoadDatiArchMulti(RecArchivio* archivio);
void SaveDatiArch(RecArchivio* archivio);
void LoadDatiArchMono(RecArchivio* archivio);
void SalvaDatiArchivio(RecArchivio* archivio);
void SaveCorrispLoc(RecArchivio* archivio);
void LoadCorrispLoc(const std::string& nome, int32_t arita, TINF_CAMPI& campi);
// A new descriptor for a user archive (the previous value of archivio is not freed).
void CreaRecArchivio(RecArchivio*& archivio);
void AzzeraDatiArchMulti(RecArchivio* archivio);
void AzzeraDatiArchMono(RecArchivio* archivio);

// A real in the text-file writer's default form: 23 characters, " 2.10000000000000E+0007".
std::string FormattaRealeEsteso(double x);
