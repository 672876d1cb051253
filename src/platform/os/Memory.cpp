#include "platform/os/Memory.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

void AdviseLargePages(const void* p, size_t bytes) {
#ifdef MADV_HUGEPAGE
  constexpr uintptr_t kGrande = uintptr_t{2} << 20;
  const uintptr_t inizio = (reinterpret_cast<uintptr_t>(p) + kGrande - 1) & ~(kGrande - 1);
  const uintptr_t fine = (reinterpret_cast<uintptr_t>(p) + bytes) & ~(kGrande - 1);
  if (fine > inizio) madvise(reinterpret_cast<void*>(inizio), fine - inizio, MADV_HUGEPAGE);
#else
  (void)p, (void)bytes;
#endif
}

void* PrendiMemoria(size_t bytes) {
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  AdviseLargePages(p, bytes);
  return p;
}

void LiberaMemoria(void* p, size_t bytes) {
  if (p) munmap(p, bytes);
}

namespace {
constexpr int kNormalTopPad = 128 * 1024;     // the allocator's own padding of each growth
constexpr int kBlocksMmapThreshold = 1 << 20;  // above the largest block a load allocates
// Once a setting is given, the allocator stops raising by itself the size it maps apart (and the
// free top it keeps) as large blocks are freed. Left at its first 128 KB, every large buffer of a
// window (a list's texts, a grid's columns, a file's bytes) would be mapped fresh and faulted in a
// page at a time at each opening, and given back at its close. These are the values its own
// adjustment reaches (its ceiling, and twice that kept on top): such buffers are reused instead.
// A window over all the rows of archives that large takes about what their load took, which is
// then kept on top too.
constexpr int kWindowsMmapThreshold = 32 << 20;
constexpr int64_t kWindowsTrimThreshold = 64 << 20;
// The free top kept after the largest reserve so far: a later, smaller load must not lower it, or
// the large buffers of windows over the larger archives still held would be given back at each
// close and faulted in afresh, a page at a time, at each opening.
std::atomic<int64_t> freeTopKept{0};
}  // namespace

// A page under the threshold: the allocator's own header goes with the block.
size_t LargestReusedBlock() { return static_cast<size_t>(kWindowsMmapThreshold) - 4096; }

int64_t HeapReserveForArchives(int64_t bytes) {
  if (bytes < (8 << 20)) return 0;
  return std::min<int64_t>(bytes + bytes / 4 + (2 << 20), 1LL << 30);
}

THeapReserve::THeapReserve(int64_t bytes) {
  if (bytes <= 0 || mallopt(M_TOP_PAD, static_cast<int>(bytes)) != 1) return;
  riserva_ = bytes;
  mallopt(M_MMAP_THRESHOLD, kBlocksMmapThreshold);
  // Blocks below the mapping threshold until the break moves: that growth carries the padding.
  char* before = static_cast<char*>(sbrk(0));
  std::vector<void*> blocks;
  int64_t taken = 0;
  char* after = before;
  while (after == before && taken < bytes) {
    void* b = std::malloc(64 * 1024);
    after = static_cast<char*>(sbrk(0));
    if (!b || static_cast<char*>(b) >= after) {
      std::free(b);
      break;  // not from the break
    }
    blocks.push_back(b);
    taken += 64 * 1024;
  }
  // Freed with the padding still asked for, the grown top stays the heap's.
  for (void* b : blocks) std::free(b);
  if (after <= before) return;
  // Those frees may already have given back the last pages: the advice is for those still there.
  after = std::min(after, static_cast<char*>(sbrk(0)));
  const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t from = (reinterpret_cast<uintptr_t>(before) + page - 1) & ~(page - 1);
  const uintptr_t to = reinterpret_cast<uintptr_t>(after) & ~(page - 1);
  if (to <= from) return;
  // Not filled beforehand: a fresh page costs the same when it is first written, and a load that
  // keeps less than its files hold (texts without their trailing blanks) touches only part of it.
#ifdef MADV_HUGEPAGE
  madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#endif
}

THeapReserve::~THeapReserve() {
  if (riserva_ <= 0) return;
  mallopt(M_TOP_PAD, kNormalTopPad);
  mallopt(M_MMAP_THRESHOLD, kWindowsMmapThreshold);
  const int64_t kept = std::clamp<int64_t>(riserva_, kWindowsTrimThreshold, 1LL << 30);
  int64_t before = freeTopKept.load();
  while (before < kept && !freeTopKept.compare_exchange_weak(before, kept)) {
  }
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(std::max(before, kept)));
}
