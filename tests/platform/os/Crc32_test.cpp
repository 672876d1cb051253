// The folding CRC against zlib's table walk: the journals, fingerprints and completeness marks
// written by one must read alike by the other, so every length that takes a different path through
// the folding (under 64 bytes, the tail past a multiple of 16, one and many 64-byte rounds), every
// alignment, and a CRC carried on from an earlier piece must give zlib's result bit for bit.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/os/Crc32.h"

namespace Crc32_test {
namespace {

std::vector<unsigned char> Casuali(size_t n, uint64_t seme) {
  std::mt19937_64 r(seme);
  std::vector<unsigned char> v(n);
  for (unsigned char& c : v) c = static_cast<unsigned char>(r());
  return v;
}

TEST(Crc32, KnownValues) {
  const std::string nove = "123456789";
  EXPECT_EQ(crc32x::Crc32(0, nove.data(), nove.size()), 0xCBF43926u);
  EXPECT_EQ(crc32x::Crc32(0, nullptr, 0), 0u);
  EXPECT_EQ(crc32x::Crc32(0x12345678u, nullptr, 0), 0x12345678u);
  // 64 bytes and more go through the folding where the processor has it.
  const std::string zeri(4096, '\0');
  EXPECT_EQ(crc32x::Crc32(0, zeri.data(), zeri.size()), crc32x::Crc32Tabella(0, zeri.data(), zeri.size()));
}

TEST(Crc32, SameAsTheTableWalkForEveryLengthAlignmentAndStart) {
  const std::vector<unsigned char> dati = Casuali((1 << 20) + 64, 7);
  const size_t lunghezze[] = {1,   15,  16,  17,   31,   48,   63,   64,   65,   79,    80,         127, 128,
                              129, 191, 192, 255,  256,  257,  511,  512,  513,  1023,  2982,       4096,
                              4103, 65536 + 5, (1 << 20) - 1, 1 << 20};
  const uint32_t inizi[] = {0u, 0xFFFFFFFFu, 0x9E3779B9u};
  for (size_t n : lunghezze)
    for (size_t off = 0; off < 16; off += (n > 4096 ? 5 : 1))
      for (uint32_t c : inizi) {
        SCOPED_TRACE("n=" + std::to_string(n) + " off=" + std::to_string(off) + " crc=" + std::to_string(c));
        ASSERT_EQ(crc32x::Crc32(c, dati.data() + off, n), crc32x::Crc32Tabella(c, dati.data() + off, n));
      }
}

TEST(Crc32, CarriedOnAcrossPiecesAsOverTheWhole) {
  const std::vector<unsigned char> dati = Casuali(3000, 11);
  const uint32_t intero = crc32x::Crc32Tabella(0, dati.data(), dati.size());
  for (size_t taglio : {size_t{0}, size_t{1}, size_t{63}, size_t{64}, size_t{100}, size_t{512}, size_t{2999}, size_t{3000}}) {
    SCOPED_TRACE(taglio);
    const uint32_t prima = crc32x::Crc32(0, dati.data(), taglio);
    EXPECT_EQ(crc32x::Crc32(prima, dati.data() + taglio, dati.size() - taglio), intero);
  }
}

TEST(Crc32, TheFoldingIsUsedWhereTheProcessorHasIt) {
  if (!__builtin_cpu_supports("pclmul") || !__builtin_cpu_supports("sse4.1")) GTEST_SKIP() << "no carry-less multiply";
  EXPECT_TRUE(crc32x::Veloce());
}

}  // namespace
}  // namespace Crc32_test
