#include "platform/os/FileLock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os/QorFile.h"

TFileLock::TFileLock(int fd, int64_t start, int64_t length) { Lock(fd, start, length); }

TFileLock::~TFileLock() { Unlock(); }

bool TFileLock::Take(int fd, int64_t start, int64_t length, bool wait) {
  Unlock();
  lastError_ = 0;
  if (fd < 0 || start < 0 || length < 0) {
    lastError_ = fd < 0 ? ioFileNotOpen : ioInvalidParameter;
    return false;
  }
  struct flock fl{};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = start;
  fl.l_len = length;
  int r;
  do {
    r = fcntl(fd, wait ? F_SETLKW : F_SETLK, &fl);
  } while (r != 0 && errno == EINTR);
  if (r != 0) {
    lastError_ = (errno == EACCES || errno == EAGAIN) ? ioLockViolation : IoErrorFromErrno(errno, true);
    return false;
  }
  fd_ = fd;
  start_ = start;
  length_ = length;
  return true;
}

bool TFileLock::Lock(int fd, int64_t start, int64_t length) { return Take(fd, start, length, true); }

bool TFileLock::TryLock(int fd, int64_t start, int64_t length) { return Take(fd, start, length, false); }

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
