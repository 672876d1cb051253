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
#include <memory>
#include <string>
#include <vector>

#include "archive/qoglArch.h"

// Structure.
bool LOAD_A1K(const std::string& nome, int32_t& arita, int32_t& codiceRecord, int32_t& numeroArchivio,
              TINF_CAMPI& campi);
// Writes the structure to a new file and puts it in place of the old one only when complete; the
// old one is kept as a backup NAME.Sk0 to NAME.Sk2 (a free name, else the oldest backup). False,
// after logging, when the structure was not saved: the old file is then untouched.
bool SAVE_A1K(const std::string& nome, int32_t arita, int32_t codiceRecord, int32_t numeroArchivio,
              const TINF_CAMPI& campi);
// The layout stored now (field count, record-size code, fields), read quietly: false when there
// is none to read. Another station's structure step shows here before this one reloads.
bool LeggiLayoutSuDisco(const std::string& nome, RecArchivio& layout);
// The same number of fields at the same places (whatever their names).
bool StessePosizioni(const RecArchivio& a, const RecArchivio& b);
// The same fields at the same places under the same names.
bool StessoLayout(const RecArchivio& a, const RecArchivio& b);
// A value stored in one layout stands in another place in the other: the fields differ in count
// or slices, or two traded places (a name changed in place counts for nothing).
bool ValoriAltrove(const RecArchivio& disco, const RecArchivio& memoria);
// The stored layout puts values elsewhere than the descriptor's (read quietly; false when none is
// stored).
bool StrutturaArchivioCambiata(const RecArchivio* archivio);
// For each field of verso, the field of da with its name (the n-th of a name for the n-th), 0
// when da has none: how a value typed or stored in one layout finds its field in another.
std::vector<int> CampiPerNome(const RecArchivio& verso, const RecArchivio& da);
// Each field of verso that mappa names takes the value of its field of da in testo, written into
// base (the other fields of base stay).
void RiportaCampiPerNome(const RecArchivio& da, const std::string& testo, const RecArchivio& verso,
                         const std::vector<int>& mappa, std::string& base);
void CalcolaCampiAttivi(RecArchivio* archivio);
// Hiding a field from the session's user turns its active flags off in memory and keeps the
// stored ones; showing gives them back. The fields as they are to be stored: the hidden ones
// with their stored flags.
void NascondiCampoSessione(INF_CAMPI& campo);
void MostraCampoNascosto(INF_CAMPI& campo);
std::unique_ptr<TINF_CAMPI> CampiComeMemorizzati(const TINF_CAMPI& campi);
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
