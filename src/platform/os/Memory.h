#pragma once
// Advice to the system on memory the program is about to fill.
#include <cstddef>
#include <cstdint>

// The whole 2 MB extents of [p, p + bytes) asked for as large pages: a buffer of tens of
// megabytes filled at once then costs a page fault per 2 MB instead of one per 4 KB. Only advice:
// nothing changes where the system does not offer them.
void AdviseLargePages(const void* p, size_t bytes);

// Memory for many buffers filled as they are taken (a pass's blocks), apart from the heap and
// asked for as large pages; null when the system refuses. Given back whole with LiberaMemoria.
void* PrendiMemoria(size_t bytes);
void LiberaMemoria(void* p, size_t bytes);

// While one lives, the heap's next growth is about `bytes`, asked for as large pages: many small
// allocations adding up to that much (a large archive's load) then take a page fault each 2 MB
// instead of one each 4 KB, and only for what they use. When it goes, the padding is
// put back; the allocator no longer adjusts by itself the size above which it maps blocks apart,
// nor the free top it keeps, so both are fixed where its own adjustment would take them (32 MB,
// and 64 MB kept, or as much as the largest reserve so far if more): a window's large buffers are
// reused from one opening to the next instead of mapped and faulted in afresh. What the load did
// not use beyond that returns to the system at a later free. Nothing is done for 0 bytes, or when
// the allocator does not take its memory from the program break (a sanitizer's allocator).
class THeapReserve {
 public:
  explicit THeapReserve(int64_t bytes);
  ~THeapReserve();
  THeapReserve(const THeapReserve&) = delete;
  THeapReserve& operator=(const THeapReserve&) = delete;

 private:
  int64_t riserva_ = 0;
};

// The reserve for loading archives whose files hold `bytes` in all: that size, a quarter more for
// the load's own structures, and 2 MB; none below 8 MB (the faults cost little), at most 1 GB.
int64_t HeapReserveForArchives(int64_t bytes);

// The largest block the heap hands out again, once a reserve has gone: a larger one is mapped and
// faulted in afresh at each allocation. A buffer given room for the worst case, when its usual fill
// is smaller, is best given at most this much and left to grow past it.
size_t LargestReusedBlock();
