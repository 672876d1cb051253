#pragma once
// The slots of the lock file "InfoMu.dat" as the tests see them: signed 32-bit little-endian
// integers, slot n at byte 4 × n. Read and written straight in the file, as another station would.
#include <cstdint>
#include <string>

namespace qortest {

// The value of slot n; 0 when the file is shorter.
int32_t LeggiSlotInfoMu(const std::string& percorso, int n);
// Writes v into slot n of an existing file (which grows when shorter).
void ScriviSlotInfoMu(const std::string& percorso, int n, int32_t v);
// A slot as this program's runs hold it: a value of the run's own, above 10000 for writing and 2
// to 9999 for reading (1 and 10000 are the plain values of an earlier version's station).
inline bool TenutoInScrittura(int32_t v) { return v > 10000; }
inline bool TenutoInLettura(int32_t v) { return v > 1 && v < 10000; }

}  // namespace qortest
