#include "archive/qoRecBlocchi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestEnv.h"

namespace {

// A file of n records of `dim` bytes, each filled with its own number.
std::string FileDiRecord(int n, int dim) {
  std::string dati;
  for (int i = 0; i < n; ++i) {
    std::string r = std::to_string(i);
    r.resize(static_cast<size_t>(dim), '.');
    dati += r;
  }
  const std::string p = qortest::NewTempDir("blocchi") + "r.dat";
  qortest::WriteFileBytes(p, dati);
  return p;
}

}  // namespace

// Every walk gives each record as a read of that record alone does: up and down across blocks,
// after jumps, and nothing past the ends.
TEST(RecordInBlocchi, EveryWalkReadsWhatASingleReadReads) {
  constexpr int kRecord = 5000, kDim = 100;  // about 1,966 records a block: three blocks
  const std::string p = FileDiRecord(kRecord, kDim);
  struct Caso {
    const char* nome;
    std::vector<int64_t> giro;
  };
  std::vector<int64_t> su, giu, salti;
  for (int64_t i = 0; i < kRecord; ++i) su.push_back(i);
  for (int64_t i = kRecord - 1; i >= 0; --i) giu.push_back(i);
  for (int64_t i : {4000, 4001, 4002, 10, 11, 4999, 0, 1966, 1965, 1964, 2500, 2499}) salti.push_back(i);
  const Caso casi[] = {{"in su", su}, {"in giu'", giu}, {"a salti", salti}, {"fuori", {-1, kRecord, kRecord + 7}}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    TQorFile f, g;
    ASSERT_TRUE(f.OpenRead(p, kDim));
    ASSERT_TRUE(g.OpenRead(p, kDim));
    TRecordInBlocchi b(f);
    EXPECT_EQ(b.Conta(), kRecord);
    std::string atteso(kDim, '\0');
    for (int64_t rec : c.giro) {
      const char* r = b.Record(rec);
      if (rec < 0 || rec >= kRecord) {
        EXPECT_EQ(r, nullptr) << rec;
        continue;
      }
      ASSERT_NE(r, nullptr) << rec;
      ASSERT_TRUE(g.ReadAt(rec, atteso.data()));
      EXPECT_EQ(std::string(r, kDim), atteso) << rec;
    }
  }
  TQorFile chiuso;
  TRecordInBlocchi nessuno(chiuso);
  EXPECT_EQ(nessuno.Record(0), nullptr) << "a file not open has no records";
}
