#include "platform/os/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os/Encoding.h"
#include "platform/os/QorFile.h"

TSingleInstance::~TSingleInstance() { Release(); }

bool TSingleInstance::Acquire(const std::string& path) {
  Release();
  lastError_ = 0;
  // Close-on-exec: programs started later must not inherit the lock and outlive us with it.
  int fd = open(Cp1252ToUtf8(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    lastError_ = IoErrorFromErrno(errno, true);
    return true;
  }
  int r;
  do {
    r = flock(fd, LOCK_EX | LOCK_NB);
  } while (r != 0 && errno == EINTR);
  if (r != 0) {
    int err = errno;
    close(fd);
    if (err == EWOULDBLOCK) {
      lastError_ = ioSharingViolation;
      return false;
    }
    lastError_ = IoErrorFromErrno(err, true);
    return true;
  }
  fd_ = fd;
  return true;
}

void TSingleInstance::Release() {
  if (fd_ >= 0) {
    close(fd_);  // closing the only descriptor of the open file drops the lock
    fd_ = -1;
  }
}
