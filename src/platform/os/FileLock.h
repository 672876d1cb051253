#pragma once
// A write lock between processes on a whole file or a byte range of an open descriptor (fcntl
// record lock), held while one read-modify-write runs. The kernel drops it when the process ends.
// Record locks belong to the process: closing any descriptor of the same file in this process
// drops them, so keep the file open for as long as the guard lives. A write lock needs a descriptor
// open for writing.
#include <cstdint>

class TFileLock {
 public:
  TFileLock() = default;
  // Waits for the lock of length bytes from start (length 0: from start to any end, the whole file).
  TFileLock(int fd, int64_t start = 0, int64_t length = 0);
  ~TFileLock();
  TFileLock(const TFileLock&) = delete;
  TFileLock& operator=(const TFileLock&) = delete;

  bool Lock(int fd, int64_t start = 0, int64_t length = 0);     // waits; false on an error
  bool TryLock(int fd, int64_t start = 0, int64_t length = 0);  // false at once when held elsewhere (33)
  void Unlock();
  bool Locked() const { return fd_ >= 0; }
  int LastError() const { return lastError_; }

 private:
  bool Take(int fd, int64_t start, int64_t length, bool wait);

  int fd_ = -1;
  int64_t start_ = 0;
  int64_t length_ = 0;
  int lastError_ = 0;
};
