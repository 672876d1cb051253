#pragma once
// The keys of the warehouse movements: which document's posting wrote each movement of a year's
// journal ("PnotaMag.a" + yy) and current-quantity file ("PnotaMag.q" + yy).
//
//   "PnotaMag.k" + yy   one 40-byte record per movement a document's posting wrote, in
//                       CartellaPnotaMag beside the two files it describes (so every copy, backup,
//                       restore and sending of "PnotaMag.*" carries it). Record 0 is a header:
//                       "QKM1" and zeros. Then, little-endian:
//                         0  u8   file: 'a' journal, 'q' current-quantity file
//                         1  u8   warehouse field the posting moved (1..n; 0 none)
//                         2  u8   1 when the line went on the catch-all item "ART-NO-MAG"
//                         3  u8   reserved, 0
//                         4  i32  the movement's record number in its file
//                         8  u64  fingerprint: FNV-1a of the movement's bytes 4 to 293 (all but
//                                 its record number and status)
//                        16  u32  document kind (sales 1-4, purchases 5-7)
//                        20  i32  year of its numbering
//                        24  i32  series 0-5
//                        28  i32  progressive number (its key record)
//                        32  8    reserved, 0
//
// The movement record itself (295 bytes, every byte a field) is not touched: a station of an
// earlier version reads and writes the journal as before and never sees this file. A key whose
// fingerprint no longer matches the movement at its number (a rewrite by such a station, or a
// movement changed by hand) is known to be stale: it is named, never guessed from.
//
// Writers: the posting of a document's lines appends keys for the movements it appends (in the
// same posting); the rewrite of a year's file carries them to the new numbers and fingerprints;
// a movement rewritten in place gets its fingerprint again; a file removed takes its keys along.
// All under the year's slot, as the files they describe.
#include <cstdint>
#include <string>
#include <vector>

constexpr int DIM_CHIAVE_MAG = 40;

// A document, as its postings are known: never by its recipient's name or its number's text.
struct ChiaveDocMag {
  uint32_t Tipo = 0;
  int32_t Anno = 0;
  int32_t Bollettario = 0;
  int32_t Numero = 0;
  bool Valida() const { return Tipo != 0 && Numero > 0; }
  bool operator==(const ChiaveDocMag&) const = default;
};

struct VoceChiaveMag {
  bool Quantita = false;
  uint8_t Magazzino = 0;
  uint8_t Generico = 0;
  int32_t NumRec = 0;
  uint64_t Impronta = 0;
  ChiaveDocMag Doc;
};

std::string PercorsoChiaviMag(int anno);
// The fingerprint of a stored movement of n bytes: all but its record number (the first 4) and
// its status (the last).
uint64_t ImprontaMovimentoMag(const char* record, int n);

// Every key of the year; true with none when there is no file. False when the file cannot be
// read or is not a key file (nothing is then trusted, and the caller says so).
bool LeggiChiaviMag(int anno, std::vector<VoceChiaveMag>& voci);
// Appended at the end (the file made with its header when missing). Throws EInOutError when a
// write fails after the open; false when the file cannot be opened.
bool AggiungiChiaviMag(int anno, const std::vector<VoceChiaveMag>& voci);
// The whole file written again, aside and put in place (empty: removed).
bool RiscriviChiaviMag(int anno, const std::vector<VoceChiaveMag>& voci);

// The keys of a year's file seen against that file, record by record.
class TChiaviFileMag {
 public:
  // Reads the keys of one file of the year (a missing key file: none), whose records are of
  // dimensione bytes.
  bool Carica(int anno, bool quantita, int dimensione);
  bool Letto() const { return letto_; }
  // The key of movement n when its fingerprint matches the bytes; nullptr when it has none.
  // A key that does not match is counted stale.
  const VoceChiaveMag* Di(int32_t n, const char* record);
  // The document has keys in this file (it was posted under this version).
  bool HaChiavi(const ChiaveDocMag& d) const;
  // Keys of the document not matching the movement at their number, so far (Di counts them).
  int StaleDi(const ChiaveDocMag& d) const;
  // Keys of the document whose movement was never seen by Di (the file is shorter).
  int MancantiDi(const ChiaveDocMag& d) const;
  // Whether the file has any key at all (a rewrite carries them only then).
  bool Vuoto() const { return voci_.empty(); }
  // The keys Di never matched (stale or not seen), as they were.
  std::vector<VoceChiaveMag> NonAbbinate() const;

 private:
  bool letto_ = true;
  int dimensione_ = 0;
  std::vector<VoceChiaveMag> voci_;          // of this file, by record number
  std::vector<int32_t> indice_;              // record number -> position in voci_ + 1
  std::vector<uint8_t> esito_;               // per key: 0 not seen, 1 matched, 2 stale
};
