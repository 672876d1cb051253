// A copy from file to file by the kernel (the commit's way from the change set in memory to the
// disk): the bytes land at the same offset and nothing else moves, a source that ends before them
// fails with ENODATA, and a recording of the calls (the power-cut tests) sees them as writes.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/os/FileCalls.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace copiaa_test {

std::string Byte(size_t n, char base) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(base + static_cast<char>(i % 23));
  return s;
}

struct Caso {
  const char* nome;
  int64_t off, n;
  bool riesce;
};

TEST(CopiaA, CopiesTheRangeToTheSameOffsetAndNothingElse) {
  const std::string d = qortest::NewTempDir("copiaa");
  const std::string sorgente = Byte((3 << 20) + 517, 'a');  // more than one piece of a call
  const int mem = memfd_create("copiaa", MFD_CLOEXEC);
  ASSERT_GE(mem, 0);
  ASSERT_TRUE(filecalls::ScriviInMemoria(mem, sorgente.data(), static_cast<int64_t>(sorgente.size()), 0));
  const int64_t fine = static_cast<int64_t>(sorgente.size());
  const std::vector<Caso> casi = {
      {"all of it", 0, fine, true},
      {"a range inside", 4093, 70001, true},
      {"pieces past one call", 1000, (2 << 20) + 9, true},
      {"up to the end", fine - 100, 100, true},
      {"past the source's end", fine - 100, 101, false},
      {"nothing", 5, 0, true},
  };
  for (bool registrato : {false, true}) {
    for (const Caso& c : casi) {
      SCOPED_TRACE(std::string(c.nome) + (registrato ? ", recorded" : ""));
      const std::string p = d + "disco.dat";
      const std::string prima = Byte(static_cast<size_t>(fine) + 4096, 'A');
      qortest::WriteFileBytes(p, prima);
      const int fd = filecalls::Apri(p, O_WRONLY);
      ASSERT_GE(fd, 0);
      std::vector<filecalls::TChiamata> chiamate;
      if (registrato) filecalls::Registra(&chiamate);
      errno = 0;
      const bool ok = filecalls::CopiaA(fd, mem, c.n, c.off);
      filecalls::Registra(nullptr);
      close(fd);
      EXPECT_EQ(ok, c.riesce);
      const std::string dopo = qortest::ReadFileBytes(p);
      if (!c.riesce) {
        EXPECT_EQ(errno, ENODATA);
        continue;
      }
      std::string atteso = prima;
      atteso.replace(static_cast<size_t>(c.off), static_cast<size_t>(c.n), sorgente.substr(static_cast<size_t>(c.off), static_cast<size_t>(c.n)));
      EXPECT_TRUE(dopo == atteso);
      if (registrato) {
        // The record holds the bytes, piece after piece, at their offsets.
        std::string visti;
        int64_t prossimo = c.off;
        for (const filecalls::TChiamata& k : chiamate) {
          ASSERT_EQ(k.tipo, filecalls::Tipo::Scrive);
          EXPECT_EQ(k.off, prossimo);
          prossimo += static_cast<int64_t>(k.dati.size());
          visti += k.dati;
        }
        EXPECT_TRUE(visti == sorgente.substr(static_cast<size_t>(c.off), static_cast<size_t>(c.n)));
      }
    }
  }
  close(mem);
}

}  // namespace copiaa_test
