#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "platform/os/Beep.h"
#include "platform/os/FileLock.h"
#include "platform/os/QorFile.h"
#include "platform/os/SingleInstance.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace {

using qortest::NewTempDir;

TEST(SingleInstance, OneHolderAtATime) {
  std::string lock = NewTempDir("single") + "qorvane.lock";
  TSingleInstance a;
  ASSERT_TRUE(a.Acquire(lock));
  EXPECT_TRUE(a.Held());

  // Another process is refused while we hold it.
  EXPECT_EQ(qortest::EsitoInFiglio([&] {
              TSingleInstance b;
              return b.Acquire(lock) ? 1 : (b.Held() ? 2 : 0);
            }),
            0);
  // So is a second open in this process: the lock belongs to the open file.
  TSingleInstance c;
  EXPECT_FALSE(c.Acquire(lock));
  EXPECT_FALSE(c.Held());

  a.Release();
  EXPECT_EQ(qortest::EsitoInFiglio([&] {
              TSingleInstance b;
              return b.Acquire(lock) && b.Held() ? 0 : 1;
            }),
            0);
  // A process that ends without releasing leaves the lock free.
  EXPECT_EQ(qortest::EsitoInFiglio([&] {
              static TSingleInstance leaked;
              return leaked.Acquire(lock) ? 0 : 1;
            }),
            0);
  EXPECT_TRUE(c.Acquire(lock));
}

TEST(SingleInstance, AnUnusableLockFileDoesNotStopTheProgram) {
  TSingleInstance a;
  EXPECT_TRUE(a.Acquire(NewTempDir("single") + "none/qorvane.lock"));
  EXPECT_FALSE(a.Held());
  EXPECT_NE(a.LastError(), 0);
}

TEST(FileLock, ReadModifyWriteAcrossProcesses) {
  std::string path = NewTempDir("lock") + "InfoMu.dat";
  {
    TQorFile f;
    ASSERT_TRUE(f.Create(path, 4));
    int32_t zero = 0;
    ASSERT_TRUE(f.Write(&zero));
  }
  // Several processes, released together, add 1 to one counter many times, pausing between read
  // and write; the guard makes every increment count.
  const int kProcs = 4, kRounds = 100;
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  std::vector<pid_t> kids;
  for (int p = 0; p < kProcs; ++p) {
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
      close(go[1]);
      char c;
      if (read(go[0], &c, 1) != 0) _exit(5);  // waits for the start
      TQorFile f;
      if (!f.OpenReadWrite(path, 4)) _exit(1);
      for (int i = 0; i < kRounds; ++i) {
        TFileLock guard(f.Handle());
        if (!guard.Locked()) _exit(2);
        int32_t v = 0;
        if (!f.ReadAt(0, &v)) _exit(3);
        usleep(50);
        ++v;
        if (!f.WriteAt(0, &v)) _exit(4);
      }
      _exit(0);
    }
    kids.push_back(pid);
  }
  close(go[0]);
  close(go[1]);  // start
  for (pid_t pid : kids) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  TQorFile f;
  ASSERT_TRUE(f.OpenRead(path, 4));
  int32_t v = 0;
  ASSERT_TRUE(f.ReadAt(0, &v));
  EXPECT_EQ(v, kProcs * kRounds);
}

TEST(FileLock, RangesAndRelease) {
  std::string path = NewTempDir("lock") + "slots.dat";
  TQorFile f;
  ASSERT_TRUE(f.Create(path));
  ASSERT_TRUE(f.WriteBytes("0123456789", 10));

  TFileLock held;
  ASSERT_TRUE(held.Lock(f.Handle(), 0, 4));
  auto childTry = [&](int64_t start, int64_t length) {
    return qortest::EsitoInFiglio([&] {
      TQorFile g;
      if (!g.OpenReadWrite(path)) return 9;
      TFileLock l;
      if (l.TryLock(g.Handle(), start, length)) return 0;
      return l.LastError() == ioLockViolation ? 1 : 2;
    });
  };
  EXPECT_EQ(childTry(0, 4), 1);  // the same bytes
  EXPECT_EQ(childTry(2, 1), 1);  // overlapping
  EXPECT_EQ(childTry(0, 0), 1);  // the whole file
  EXPECT_EQ(childTry(4, 4), 0);  // other bytes are free
  held.Unlock();
  EXPECT_FALSE(held.Locked());
  EXPECT_EQ(childTry(0, 0), 0);
  {
    TFileLock whole(f.Handle());
    EXPECT_TRUE(whole.Locked());
    EXPECT_EQ(childTry(8, 2), 1);
  }
  EXPECT_EQ(childTry(8, 2), 0);  // released by the destructor

  TFileLock bad;
  EXPECT_FALSE(bad.Lock(-1));
  EXPECT_EQ(bad.LastError(), ioFileNotOpen);
}

int g_hookCalls = 0;

TEST(Beep, CountedAndHandedToTheBackend) {
  ResetBeepCount();
  SystemBeep();
  SystemBeep();
  EXPECT_EQ(BeepCount(), 2);
  SetBeepHook([] { ++g_hookCalls; });
  SystemBeep();
  SetBeepHook(nullptr);
  EXPECT_EQ(g_hookCalls, 1);
  EXPECT_EQ(BeepCount(), 3);
  ResetBeepCount();
  EXPECT_EQ(BeepCount(), 0);
}

}  // namespace
