#include "platform/os/Memory.h"

#include <cstdint>

#include <sys/mman.h>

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
