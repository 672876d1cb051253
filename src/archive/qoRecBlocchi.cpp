#include "archive/qoRecBlocchi.h"

#include <algorithm>

TRecordInBlocchi::TRecordInBlocchi(TQorFile& f) : f_(f), record_(f.IsOpen() ? f.Size() : 0) {}

const char* TRecordInBlocchi::Record(int64_t rec) {
  if (rec < 0 || rec >= record_) return nullptr;
  if (rec < primo_ || rec >= primo_ + quanti_) {
    // About 192 KB a read (64 headers, or 3,000 keys) when the walk goes on from the last block,
    // up or down; after a jump (a sorted list) the one record, then blocks again if it goes on.
    const int dim = f_.RecordSize();
    const int64_t n = std::max<int64_t>(1, 196608 / dim);
    int64_t da = rec, quanti = 1;
    if (quanti_ > 0 && rec == primo_ + quanti_) {
      quanti = std::min(n, record_ - rec);
    } else if (quanti_ > 0 && rec == primo_ - 1) {
      da = std::max<int64_t>(0, rec - n + 1);
      quanti = rec - da + 1;
    }
    blocco_.resize(static_cast<size_t>(quanti * dim));
    primo_ = -1, quanti_ = 0;
    if (!f_.ReadAt(da, blocco_.data(), quanti)) return nullptr;
    primo_ = da, quanti_ = quanti;
  }
  return blocco_.data() + (rec - primo_) * f_.RecordSize();
}
