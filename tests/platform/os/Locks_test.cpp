#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "platform/os/Beep.h"
#include "platform/os/Clock.h"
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

// Shared locks let each other in and keep writers out; a write lock made shared in place never lets
// a writer in between; another process sees who holds a range and of which kind.
TEST(FileLock, SharedLocksAndTheirHolder) {
  std::string path = NewTempDir("lock") + "registrazioni.lck";
  TQorFile f;
  ASSERT_TRUE(f.Create(path));
  // In a child: 0 taken, 1 refused as held, 2 another error; `kind` w write, r shared, h the holder.
  auto child = [&](char kind, int64_t start, int64_t length) {
    return qortest::EsitoInFiglio([&] {
      TQorFile g;
      if (!g.OpenReadWrite(path)) return 9;
      if (kind == 'h') {
        TLockHolder h;
        if (!FindLockHolder(g.Handle(), start, length, h)) return 1;
        // The child's answer goes back as its exit code: where the lock starts and its kind.
        return static_cast<int>(h.Start) * 2 + (h.Shared ? 1 : 0) + 10;
      }
      TFileLock l;
      if (kind == 'r' ? l.TryLockShared(g.Handle(), start, length) : l.TryLock(g.Handle(), start, length)) return 0;
      return l.LastError() == ioLockViolation ? 1 : 2;
    });
  };
  EXPECT_EQ(child('h', 0, 0), 1);  // nobody holds it
  TFileLock held;
  ASSERT_TRUE(held.TryLockShared(f.Handle(), 40, 0));
  EXPECT_EQ(child('r', 50, 0), 0);  // shared with another reader
  EXPECT_EQ(child('w', 0, 0), 1);   // a writer of the whole file is kept out
  EXPECT_EQ(child('w', 0, 40), 0);  // but not from the bytes before
  EXPECT_EQ(child('h', 0, 0), 40 * 2 + 1 + 10);
  held.Unlock();
  ASSERT_TRUE(held.TryLock(f.Handle(), 40, 0));
  EXPECT_EQ(child('r', 50, 0), 1);
  EXPECT_EQ(child('h', 0, 0), 40 * 2 + 10);
  ASSERT_TRUE(held.Share());
  EXPECT_TRUE(held.Locked());
  EXPECT_EQ(child('r', 50, 0), 0);
  EXPECT_EQ(child('w', 0, 0), 1);
  EXPECT_EQ(child('h', 0, 0), 40 * 2 + 1 + 10);
  held.Unlock();
  EXPECT_EQ(child('w', 0, 0), 0);
  TFileLock none;
  EXPECT_FALSE(none.Share());
  EXPECT_EQ(none.LastError(), ioFileNotOpen);
}

// A bounded wait gives up after its time, and takes the lock in a short break of a holder that keeps
// taking it again; and at once when the holder dies.
TEST(FileLock, ABoundedWaitEndsInTimeAndGetsTheLockAHolderKeepsRetaking) {
  std::string dir = NewTempDir("lock");
  std::string path = dir + "registrazioni.lck";
  TQorFile f;
  ASSERT_TRUE(f.Create(path));
  const std::string preso = dir + "preso", fine = dir + "fine";
  const pid_t holder = qortest::AvviaFiglio([&] {
    TQorFile g;
    if (!g.OpenReadWrite(path)) return 9;
    bool segnalato = false;
    while (access(fine.c_str(), F_OK) != 0) {
      {
        TFileLock l(g.Handle());
        if (!segnalato) {
          TQorFile s;
          s.Create(preso);
          segnalato = true;
        }
        usleep(20 * 1000);  // held for 20 ms
      }
      usleep(300);  // let go for a moment, as a station between two postings
    }
    return 0;
  });
  while (access(preso.c_str(), F_OK) != 0) usleep(1000);
  TFileLock l;
  const int64_t inizio = TickCount();
  EXPECT_TRUE(l.LockWithin(f.Handle(), 100, 0, true, 5000));
  EXPECT_LT(TickCount() - inizio, 4000);
  l.Unlock();
  // Held without a break: given up after the time.
  TFileLock tenuto;
  const pid_t fermo = qortest::AvviaFiglio([&] {
    TQorFile g;
    if (!g.OpenReadWrite(path)) return 9;
    TFileLock x(g.Handle(), 0, 50);
    TQorFile s;
    s.Create(dir + "fermo");
    pause();
    return 0;
  });
  TQorFile fineFile;
  ASSERT_TRUE(fineFile.Create(fine));
  while (access((dir + "fermo").c_str(), F_OK) != 0) usleep(1000);
  const int64_t t = TickCount();
  EXPECT_FALSE(tenuto.LockWithin(f.Handle(), 0, 0, false, 300));
  EXPECT_EQ(tenuto.LastError(), ioLockViolation);
  EXPECT_GE(TickCount() - t, 290);
  EXPECT_LT(TickCount() - t, 3000);
  kill(fermo, SIGKILL);
  EXPECT_EQ(qortest::EsitiEntro({holder, fermo}, 10000), (std::vector<int>{0, 128 + SIGKILL}));
  // The holder's death lets it go at once.
  EXPECT_TRUE(tenuto.LockWithin(f.Handle(), 0, 0, false, 3000));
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
