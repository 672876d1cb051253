#pragma once
// Advice to the system on memory the program is about to fill.
#include <cstddef>

// The whole 2 MB extents of [p, p + bytes) asked for as large pages: a buffer of tens of
// megabytes filled at once then costs a page fault per 2 MB instead of one per 4 KB. Only advice:
// nothing changes where the system does not offer them.
void AdviseLargePages(const void* p, size_t bytes);
