#pragma once
// Notes of any length of the elements of a master archive N (three digits), in the archives folder:
//
//   "Note_N.key"  4-byte records: record c (an internal code, codes below 1 stored at 1) holds the
//                 first text record of the element's notes, 99999999 for none;
//   "Note_N.rec"  50-byte records, each one piece of a line:
//                   0-3   next record of the element (i32), 99999999 after the last piece
//                   4     1 when the piece ends a line, else 0
//                   5-47  the piece: a length byte and up to 42 characters
//                   48-49 zero
//                 record 0 is 50 zero bytes; chains never start at 0.
//
// A line is cut into pieces of 42 characters (an empty line is one empty piece). Rewriting the
// notes reuses the old chain's records in order and appends the rest; records are never freed.
// The element's notes field holds only a summary beginning with "§"; text after "#A" or "#T" there
// is a warning shown when the element is used.
#include <cstdint>
#include <string>
#include <vector>

#include "archive/qoRecTab.h"

struct RecArchivio;
class TMemo;

inline constexpr int DIM_NOTA = 50;
inline constexpr int DIM_PEZZO_NOTA = 42;

struct RecNota {
  int32_t Succ = 99999999;
  uint8_t FineRiga = 0;
  std::string Testo;
};

inline constexpr CampoRecord<RecNota> kCampiNota[] = {
    Campo<&RecNota::Succ>(0),        // i32
    Campo<&RecNota::FineRiga>(4),    // u8
    Testo<&RecNota::Testo>(5, 42),   // s42
    Riservato<RecNota>(48, 2),       // zeros
};
static_assert(ControllaTabellaRecord(kCampiNota, DIM_NOTA));

struct RecStatoArNote {
  const RecArchivio* Archivio = nullptr;  // the archive of the open notes
};
extern RecStatoArNote ArNote;
void AzzeraStatoArNote();

std::string PercorsoNoteChiave(const RecArchivio* archivio);
std::string PercorsoNoteTesto(const RecArchivio* archivio);
std::string PercorsoAppuntiNote();  // "App_Note.tmp" in the Pdf folder

// The stored lines of an element's notes (none when it has none). A chain that loops in a damaged
// file ends after as many records as the file holds.
std::vector<std::string> LeggiRigheNote(const RecArchivio* archivio, int32_t codice);
void LeggiNoteElemento(int32_t codice, const RecArchivio* archivio, TMemo& testo);
// "§" and " " + each trimmed line while shorter than 100 characters.
std::string SommarioNote(const std::vector<std::string>& righe);
// Writes the lines as the element's notes under the archive's exclusive slot; an empty text
// removes the notes. False, with an Italian message and nothing written, when the lock is refused,
// the code lies out of the key file's range or a file cannot be written.
bool SalvaNoteElemento(const RecArchivio* archivio, int32_t codice, const std::vector<std::string>& righe,
                       std::string& sommario);
// The key of a code (nothing for 99999999 or more). The caller holds the archive's slot.
bool ScriviChiaveNote(const RecArchivio* archivio, int32_t codice, int32_t primo);

// The warning text of a notes field ("ATTENZIONE!  " + what follows "#" and its letter), empty
// without "#".
std::string TestoAvvisoNote(const std::string& campoNote);
// Shows or edits an element's notes. risultato starts as the field's value and becomes the trimmed
// summary when the user saved. With avviso the notes only inform, as the archive's TpVisMessNote
// says (0 nothing, 2 message, 3 "Avviso" box, else the window read-only).
void MostraNoteElemento(const std::string& nome, const std::string& campoNote, const RecArchivio* archivio,
                        std::string& risultato, bool avviso, int32_t codice);
