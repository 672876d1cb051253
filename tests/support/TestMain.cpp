#include <gtest/gtest.h>

#include "common/qoMessagg.h"
#include "common/qoServizi.h"
#include "common/qoTabell.h"
#include "platform/gfx/Printers.h"
#include "platform/os/Mail.h"
#include "platform/os/Process.h"
#include "support/TestEnv.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
// Whatever a test registered, the next one starts with every hook empty (or at its default).
class SvuotaServizi : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { AzzeraServizi(); }
};

// Every test starts away from the machine's desktop and printers, display or not: what the
// program would open or mail is recorded, print jobs stay in the print folder. A test before may
// have put the printer back to its automatic rule (ResetPrinter), which follows DISPLAY. Tests of
// the real hand-over switch these off themselves.
class LontanoDalDesktop : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    SetPrintHeadless(true);
    SetShellOpenRecording(true);
    ClearShellOpenRequests();
    SetMailRecording(true);
    ClearMailRequests();
  }
};

// With QOR_TEST_CPU=file, each test's processor time (user and system, of this process and of the
// children it waited for) and wall time are added to that file, one line a test: where the suite's
// time goes, to keep it within what a machine of two cores runs in reasonable time.
class TempoPerProva : public ::testing::EmptyTestEventListener {
 public:
  explicit TempoPerProva(const char* file) : file_(file) {}

 private:
  static double Processore() {
    double s = 0;
    for (const int chi : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
      rusage u{};
      getrusage(chi, &u);
      s += static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    }
    return s;
  }
  void OnTestStart(const ::testing::TestInfo&) override {
    cpu_ = Processore();
    inizio_ = std::chrono::steady_clock::now();
  }
  void OnTestEnd(const ::testing::TestInfo& t) override {
    const double cpu = Processore() - cpu_;
    const double muro = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio_).count();
    if (FILE* f = std::fopen(file_.c_str(), "a")) {
      std::fprintf(f, "%.3f\t%.3f\t%s.%s\n", cpu, muro, t.test_suite_name(), t.name());
      std::fclose(f);
    }
  }
  std::string file_;
  double cpu_ = 0;
  std::chrono::steady_clock::time_point inizio_;
};
}  // namespace

// The tests force nothing to the disk: no test can see whether a forced write reached it (a killed
// process's writes are in the page cache for the next one; a power cut is built from the recorded
// calls), and on a disk shared with builds each forced write waits for whatever else is in flight,
// which made the kill and power-cut tests slow and their times erratic. The program's forced writes
// still go through its own code, are counted and recorded, and each still makes its system call,
// on no file (a tracer killing the child at every call that changes a file still stops there), and
// answers as the real one for a descriptor that is not open. QOR_TEST_FSYNC=1 makes them real.
namespace {
bool g_forzatureVere = std::getenv("QOR_TEST_FSYNC") != nullptr;
int Forza(long chiamata, int fd) {
  if (g_forzatureVere) return static_cast<int>(syscall(chiamata, fd));
  const int prima = errno;
  syscall(chiamata, -1);
  if (fcntl(fd, F_GETFD) < 0) return -1;  // EBADF, as the real call
  errno = prima;
  return 0;
}
}  // namespace
void qortest::ForzatureVere(bool vere) { g_forzatureVere = vere || std::getenv("QOR_TEST_FSYNC") != nullptr; }
extern "C" int fsync(int fd) { return Forza(SYS_fsync, fd); }
extern "C" int fdatasync(int fd) { return Forza(SYS_fdatasync, fd); }
extern "C" int syncfs(int fd) __THROW { return Forza(SYS_syncfs, fd); }

#ifdef QOR_ASAN_RUNTIME
// The stacks AddressSanitizer keeps of each allocation and release, 4 frames deep instead of 30:
// the kill and full-disk tests fork the test process thousands of times, and each child, as it
// allocates, writes into the parent's table of stacks and copies each page of it that it touches
// (a page fault and a flush of the other processors' tables each); with shorter stacks there are
// fewer of them, and those tests take a third less time than at 10 frames. What is caught is the
// same and an error's own stack is still whole; ASAN_OPTIONS=malloc_context_size=30 brings the
// long allocation stacks back.
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {
  return "malloc_context_size=4";
}
#endif

// With QOR_TEST_CARTELLA=<folder of tests/>, the run keeps only the tests written in that folder
// (one test program holds every folder; ctest runs each folder as its own entries). A filter given
// on the command line or by a death test's child is left as it is. False when the folder has no
// test: an entry that runs nothing must not pass.
namespace {
bool TieniSoloCartella() {
  const char* cartella = std::getenv("QOR_TEST_CARTELLA");
  if (!cartella || !*cartella || GTEST_FLAG_GET(filter) != "*") return true;
  namespace fs = std::filesystem;
  const fs::path voluta = (fs::path(QOR_TESTS_DIR) / cartella).lexically_normal();
  std::string filtro;
  int tenute = 0;
  const ::testing::UnitTest& tutte = *::testing::UnitTest::GetInstance();
  for (int i = 0; i < tutte.total_test_suite_count(); ++i) {
    const ::testing::TestSuite& suite = *tutte.GetTestSuite(i);
    std::string nomi;
    int qui = 0;
    for (int j = 0; j < suite.total_test_count(); ++j) {
      const ::testing::TestInfo& t = *suite.GetTestInfo(j);
      if (fs::path(t.file()).lexically_normal().parent_path() != voluta) continue;
      ++qui;
      nomi += std::string(nomi.empty() ? "" : ":") + suite.name() + "." + t.name();
    }
    if (qui == 0) continue;
    tenute += qui;
    if (!filtro.empty()) filtro += ':';
    filtro += qui == suite.total_test_count() ? std::string(suite.name()) + ".*" : nomi;
  }
  if (tenute == 0) {
    std::fprintf(stderr, "QOR_TEST_CARTELLA=%s: nessuna prova in %s\n", cartella, voluta.c_str());
    return false;
  }
  GTEST_FLAG_SET(filter, filtro);
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!TieniSoloCartella()) return 1;
  qortest::InitTestEnvironment();
  ::testing::UnitTest::GetInstance()->listeners().Append(new SvuotaServizi);
  ::testing::UnitTest::GetInstance()->listeners().Append(new LontanoDalDesktop);
  if (const char* f = std::getenv("QOR_TEST_CPU"); f && *f)
    ::testing::UnitTest::GetInstance()->listeners().Append(new TempoPerProva(f));
  const int esito = RUN_ALL_TESTS();
  // The resident code-table window and the progress window live for the run; freed here, before
  // the static application and backend that their controls tell of their end go away (the order
  // of statics across units is not fixed).
  LiberaFinestraTabella();
  LiberaFinestraAttesa();
  return esito;
}
