#pragma once
// Records of a file read in blocks, for the walks over many documents.
#include <cstdint>
#include <string>

#include "platform/os/QorFile.h"

// The records of an open file read in blocks of consecutive records: a walk over a year's documents
// up or down the file costs a read per block, not one per record; after a jump the one record is
// read, then blocks again as the walk goes on. The file is measured once (a year's files do not
// change under its read lock).
class TRecordInBlocchi {
 public:
  explicit TRecordInBlocchi(TQorFile& f);
  // Record rec where it lies in the block, until the next call; null past the end, on a failed
  // read, or when the file is not open.
  const char* Record(int64_t rec);
  int64_t Conta() const { return record_; }

 private:
  TQorFile& f_;
  int64_t record_ = 0;
  std::string blocco_;
  int64_t primo_ = -1, quanti_ = 0;
};
