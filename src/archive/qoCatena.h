#pragma once
// Chained record files with a key file and a free list, the shape shared by the bills of materials
// (qoglProd) and the personalised price lists (qoglLiPe):
//
//   key file      4-byte little-endian records; record c (an owner's internal code, below 1 read
//                 and written as 1) holds the first record of the owner's chain, 99999999 for
//                 none; it grows on demand, the gap filled with 99999999, but never by 120,000
//                 records or more at once (a code that far is refused);
//   detail file   fixed records of one size, each with a 32-bit "next" at a fixed offset; a chain
//                 ends with 99999999. Record 0 heads the free list through its "next"; free
//                 records are chained the same way.
//
// Writing an owner's chain reuses its own records in place, then free records, then appends; what
// is left of the old chain goes in front of the free list. Records are never removed. The caller
// holds its lock slot for the whole write and describes its record format (FormatoCatena): how a
// record of the chain is filled from node i, how a record is freed, and what record 0 of a new
// file holds.
#include <cstdint>
#include <functional>
#include <string>

#include "archive/qoRecBuf.h"
#include "platform/os/QorFile.h"

constexpr int32_t NessunRecordCatena = 99999999;
constexpr int DIM_CHIAVE_CATENA = 4;
// A code this many key records or more past the end of the key file is refused.
constexpr int32_t SaltoMassimoChiave = 120000;

struct FormatoCatena {
  int Dimensione = 0;   // bytes of one detail record
  int OffsetSucc = 0;   // the 32-bit next record
  std::string EtichettaFile;  // the detail file's name in the create question ("Archivio Dettagli ...")
  // Record 0 of a new detail file (the empty free list).
  std::function<void(TRecBuf&)> Testa;
  // A record freed: its own fields cleared as the format wants; its next is set afterwards.
  std::function<void(TRecBuf&)> Libera;
  // For formats whose records name their owner: the record is a line in use of that owner, and
  // the record is free. With them a save follows its old chain only through the owner's own
  // records and takes only free records from the free list, so a damaged key, chain or free list
  // never makes one owner's save write over another's lines.
  std::function<bool(const TRecBuf&, int32_t)> DelProprietario{};
  std::function<bool(const TRecBuf&)> Libero{};
};

// Holds a lock slot (BloccaArchivio for writing) for the life of the object.
struct BloccoSlot {
  explicit BloccoSlot(int slot);
  ~BloccoSlot();
  BloccoSlot(const BloccoSlot&) = delete;
  BloccoSlot& operator=(const BloccoSlot&) = delete;
  int Slot;
  bool Preso;
};

// Opens an existing file of `dimensione`-byte records for reading and writing, up to six tries; a
// file that still does not open is created silently (in network use only when it was missing,
// ChiediCreaFileVuoto with `etichetta`) and, when `iniziale` is given, record 0 written by it.
// False when the file is not open.
bool ApriFileCatena(TQorFile& f, const std::string& percorso, int dimensione, const std::string& etichetta,
                    const std::function<void(TRecBuf&)>& iniziale);

// Number of records in the key file (0 when missing).
int64_t ContaChiaviCatena(const std::string& percorso);
// The code's key can be written: below 99999999 and less than 120,000 records past the end.
bool ChiaveCatenaScrivibile(const std::string& percorso, int32_t codice);
// The key of code max(c, 1); 99999999 when the file does not open or has no such record. With
// avvisa, "Codice interno fuori intervallo" when the code lies `sogliaAvviso` records or more past
// the end. I/O failures are logged with `etichettaLog`.
int32_t LeggiChiaveCatena(const std::string& percorso, int32_t codice, bool avvisa, int64_t sogliaAvviso,
                          const std::string& etichettaLog);
// The key written (the caller holds its slot): a code that cannot be written shows "Codice
// interno fuori intervallo" and writes nothing. The file is created when missing (`etichetta` in
// the create question). True when written.
bool ScriviChiaveCatena(const std::string& percorso, int32_t codice, int32_t valore, const std::string& etichetta,
                        const std::string& etichettaLog);

// Writes `nodi` records as the chain of `proprietario` that starts at `primo` (99999999: none yet)
// in the open detail file: `riempi(i, record)` fills record i of the chain (an old record as read,
// or a fresh zero record); the next fields are the writer's. With no nodes the whole old chain is
// freed. True when the chain's first record changed (new chain, or emptied); primo is then the new
// one.
// Damage is written around, never written over, and described in `danno` (Italian, for the
// user): a file without its record 0 gets a new one; the old chain is followed only while its
// records lie inside the file, are met once and (with DelProprietario) are the owner's, so a key
// pointing nowhere or into another owner's chain starts a new chain and the records past the
// break are left alone; a free-list entry outside the file or (with Libero) in use is not taken.
bool ScriviCatenaRecord(TQorFile& f, const FormatoCatena& formato, int32_t& primo, size_t nodi,
                        const std::function<void(size_t, TRecBuf&)>& riempi,
                        int32_t proprietario = NessunRecordCatena, std::string* danno = nullptr);

// Visits the chain from `primo` as stored, at most as many records as the file holds (a damaged
// chain that loops ends there); `visita` returns false to stop.
void LeggiCatenaRecord(TQorFile& f, const FormatoCatena& formato, int32_t primo,
                       const std::function<bool(int32_t, const TRecBuf&)>& visita);
