// The kill tests' tool: a child killed as it enters its n-th call that changes a file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "support/Processi.h"
#include "support/TestEnv.h"

namespace UccidiAllaChiamata_test {
namespace {

int64_t Dimensione(const std::string& f) {
  struct stat st{};
  return stat(f.c_str(), &st) == 0 ? st.st_size : -1;
}

// Five one-byte writes, each after a read and a stat (never counted), then a forced write.
int CinqueScritture(const std::string& f) {
  const int fd = open(f.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return 1;
  for (int i = 0; i < 5; ++i) {
    struct stat st{};
    char b[8];
    if (stat(f.c_str(), &st) != 0 || pread(fd, b, sizeof b, 0) < 0 || write(fd, "x", 1) != 1) return 2;
  }
  if (fsync(fd) != 0) return 3;
  close(fd);
  return 0;
}

TEST(UccidiAllaChiamata, TheCallsBeforeTheNthAreDoneThatOneAndTheRestAreNot) {
  const std::string f = qortest::NewTempDir("uccidi") + "f";
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    unlink(f.c_str());
    EXPECT_TRUE(qortest::UccidiAllaChiamata([&] { return CinqueScritture(f); }, n));
    EXPECT_EQ(Dimensione(f), n - 1);
  }
  unlink(f.c_str());
  EXPECT_TRUE(qortest::UccidiAllaChiamata([&] { return CinqueScritture(f); }, 6)) << "the forced write counts";
  EXPECT_EQ(Dimensione(f), 5);
  unlink(f.c_str());
  EXPECT_FALSE(qortest::UccidiAllaChiamata([&] { return CinqueScritture(f); }, 7)) << "it ended first";
  EXPECT_EQ(Dimensione(f), 5);
}

// A program the child runs writes as it would untraced, and its writes are not the child's.
TEST(UccidiAllaChiamata, AProgramTheChildRunsWritesFreelyAndIsNotCounted) {
  const std::string d = qortest::NewTempDir("uccidi");
  const std::string altro = d + "altro", f = d + "f";
  EXPECT_TRUE(qortest::UccidiAllaChiamata(
      [&] {
        if (std::system(("printf abc > '" + altro + "' && printf de >> '" + altro + "'").c_str()) != 0) return 4;
        return CinqueScritture(f);
      },
      2));
  EXPECT_EQ(qortest::ReadFileBytes(altro), "abcde");
  EXPECT_EQ(Dimensione(f), 1);
}

// Another child of the test keeps its result for its own wait.
TEST(UccidiAllaChiamata, AnotherChildsResultIsLeftForItsOwnWait) {
  const std::string f = qortest::NewTempDir("uccidi") + "f";
  const pid_t altro = qortest::AvviaFiglio([] { return 7; });
  usleep(50000);
  EXPECT_TRUE(qortest::UccidiAllaChiamata([&] { return CinqueScritture(f); }, 3));
  EXPECT_EQ(qortest::EsitoFiglio(altro), 7);
}

}  // namespace
}  // namespace UccidiAllaChiamata_test
