/*
 * Reads and writes single lock slots by loading the whole file, and a write puts the whole file
 * back.
 */
#include "support/SlotInfoMu.h"

#include "support/TestEnv.h"

namespace qortest {

int32_t LeggiSlotInfoMu(const std::string& percorso, int n) {
  const std::string b = ReadFileBytes(percorso);
  const size_t at = 4 * static_cast<size_t>(n);
  // For n = -1, at + 4 wraps to 0 and would pass the size test, so the sign is checked too.
  if (n < 0 || b.size() < at + 4) return 0;
  uint32_t u = 0;
  // Highest byte first: 11 27 00 00 (hex) gives 10001.
  for (int i = 3; i >= 0; --i) u = u << 8 | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
  return static_cast<int32_t>(u);
}

void ScriviSlotInfoMu(const std::string& percorso, int n, int32_t v) {
  std::string b = ReadFileBytes(percorso);
  const size_t at = 4 * static_cast<size_t>(n);
  if (b.size() < at + 4) b.resize(at + 4, '\0');
  for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<char>(static_cast<uint32_t>(v) >> (8 * i));
  WriteFileBytes(percorso, b);
}

}  // namespace qortest
