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

}  // namespace qortest
