#include "platform/os/FileLock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"

namespace {

void Sveglia(int) {}

// The signal that ends a bounded wait: its handler does nothing and is installed without
// SA_RESTART, so the waiting call returns EINTR.
int SegnaleAttesa() {
  static const int segnale = [] {
    const int s = SIGRTMIN + 3;
    struct sigaction sa{};
    sa.sa_handler = Sveglia;
    sigemptyset(&sa.sa_mask);
    sigaction(s, &sa, nullptr);
    return s;
  }();
  return segnale;
}

// A one-shot timer that sends the signal to this thread alone after ms milliseconds.
class TSveglia {
 public:
  explicit TSveglia(int ms) {
    struct sigevent ev{};
    ev.sigev_notify = SIGEV_THREAD_ID;
    ev.sigev_signo = SegnaleAttesa();
    ev._sigev_un._tid = static_cast<pid_t>(syscall(SYS_gettid));
    if (timer_create(CLOCK_MONOTONIC, &ev, &timer_) != 0) return;
    struct itimerspec t{};
    t.it_value.tv_sec = ms / 1000;
    t.it_value.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
    if (t.it_value.tv_sec == 0 && t.it_value.tv_nsec == 0) t.it_value.tv_nsec = 1;
    armata_ = timer_settime(timer_, 0, &t, nullptr) == 0;
    if (!armata_) timer_delete(timer_);
  }
  ~TSveglia() {
    if (armata_) timer_delete(timer_);
  }
  bool Armata() const { return armata_; }

 private:
  timer_t timer_{};
  bool armata_ = false;
};

}  // namespace

TFileLock::TFileLock(int fd, int64_t start, int64_t length) { Lock(fd, start, length); }

TFileLock::~TFileLock() { Unlock(); }

bool TFileLock::Take(int fd, int64_t start, int64_t length, bool wait, bool shared, int ms) {
  Unlock();
  lastError_ = 0;
  if (fd < 0 || start < 0 || length < 0) {
    lastError_ = fd < 0 ? ioFileNotOpen : ioInvalidParameter;
    return false;
  }
  struct flock fl{};
  fl.l_type = shared ? F_RDLCK : F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = start;
  fl.l_len = length;
  int r;
  if (wait && ms >= 0) {
    // Bounded: the timer's signal breaks the wait off (EINTR); so may another signal, and then the
    // wait goes on for what is left of the time.
    const int64_t fine = TickCount() + ms;
    for (;;) {
      const int64_t resta = fine - TickCount();
      if (resta <= 0) {
        errno = EAGAIN;
        r = -1;
        break;
      }
      TSveglia sveglia(static_cast<int>(resta));
      if (!sveglia.Armata()) {
        r = fcntl(fd, F_SETLK, &fl);  // no timer to be had: one try, no wait
        break;
      }
      r = fcntl(fd, F_SETLKW, &fl);
      if (r == 0 || errno != EINTR) break;
    }
    if (r != 0 && errno == EDEADLK) errno = EAGAIN;  // another waits for this process: taken as held
  } else {
    do {
      r = fcntl(fd, wait ? F_SETLKW : F_SETLK, &fl);
    } while (r != 0 && errno == EINTR);
  }
  if (r != 0) {
    lastError_ = (errno == EACCES || errno == EAGAIN) ? ioLockViolation : IoErrorFromErrno(errno, true);
    return false;
  }
  fd_ = fd;
  start_ = start;
  length_ = length;
  return true;
}

bool TFileLock::Lock(int fd, int64_t start, int64_t length) { return Take(fd, start, length, true, false); }

bool TFileLock::TryLock(int fd, int64_t start, int64_t length) { return Take(fd, start, length, false, false); }

bool TFileLock::LockWithin(int fd, int64_t start, int64_t length, bool shared, int ms) {
  return Take(fd, start, length, true, shared, ms < 0 ? 0 : ms);
}

bool TFileLock::TryLockShared(int fd, int64_t start, int64_t length) {
  return Take(fd, start, length, false, true);
}

bool TFileLock::Share() {
  if (fd_ < 0) {
    lastError_ = ioFileNotOpen;
    return false;
  }
  // The same range taken again by its own process: the kernel changes its kind in one step.
  struct flock fl{};
  fl.l_type = F_RDLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = start_;
  fl.l_len = length_;
  int r;
  do {
    r = fcntl(fd_, F_SETLK, &fl);
  } while (r != 0 && errno == EINTR);
  if (r != 0) {
    lastError_ = IoErrorFromErrno(errno, true);
    return false;
  }
  return true;
}

namespace FileLock {
namespace {
bool Trova(int fd, int64_t start, int64_t length, short tipo, TLockHolder& holder) {
  struct flock fl{};
  fl.l_type = tipo;
  fl.l_whence = SEEK_SET;
  fl.l_start = start;
  fl.l_len = length;
  if (fd < 0 || fcntl(fd, F_GETLK, &fl) != 0 || fl.l_type == F_UNLCK) return false;
  holder.Start = fl.l_start;
  holder.Length = fl.l_len;
  holder.Shared = fl.l_type == F_RDLCK;
  return true;
}
}  // namespace
}  // namespace FileLock

bool FindLockHolder(int fd, int64_t start, int64_t length, TLockHolder& holder) {
  return FileLock::Trova(fd, start, length, F_WRLCK, holder);
}

bool FindWriteLockHolder(int fd, int64_t start, int64_t length, TLockHolder& holder) {
  return FileLock::Trova(fd, start, length, F_RDLCK, holder);
}

void TFileLock::Unlock() {
  if (fd_ < 0) return;
  struct flock fl{};
  fl.l_type = F_UNLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = start_;
  fl.l_len = length_;
  fcntl(fd_, F_SETLK, &fl);
  fd_ = -1;
}
