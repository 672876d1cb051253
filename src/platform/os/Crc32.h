#pragma once
// CRC-32 of the usual polynomial (as zlib's crc32 and gzip reckon it), the check the document
// store's completeness marks, the posting journal's records and its fingerprints of changed bytes
// are made with. Where the processor multiplies without carries (PCLMULQDQ) the bulk of the bytes
// is folded sixteen at a time, several times faster than zlib's table walk; the result is the same
// bit for bit, so files and journals written either way read alike.
#include <cstddef>
#include <cstdint>

namespace crc32x {

// As zlib's crc32(crc, p, n): crc is the value so far (0 to start).
uint32_t Crc32(uint32_t crc, const void* p, size_t n);

// Whether the folding path is in use on this processor (the tests check both paths).
bool Veloce();
// The table walk alone, as a yardstick for the tests.
uint32_t Crc32Tabella(uint32_t crc, const void* p, size_t n);

}  // namespace crc32x
