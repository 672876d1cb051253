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
  // A shared (read) lock, which other shared locks of the range do not keep out; fd open for
  // reading. False at once when a write lock of another process holds part of the range (33).
  bool TryLockShared(int fd, int64_t start = 0, int64_t length = 0);
  // Waits at most ms milliseconds for the lock (shared or not), blocked in the kernel, so that it is
  // had as soon as it is let go: polling would lose it, again and again, to a process that takes it
  // once more at once. False when the time passed (33) or on an error.
  bool LockWithin(int fd, int64_t start, int64_t length, bool shared, int ms);
  // The write lock held becomes shared without being let go in between (no writer slips in).
  bool Share();
  void Unlock();
  bool Locked() const { return fd_ >= 0; }
  int LastError() const { return lastError_; }

 private:
  bool Take(int fd, int64_t start, int64_t length, bool wait, bool shared, int ms = -1);

  int fd_ = -1;
  int64_t start_ = 0;
  int64_t length_ = 0;
  int lastError_ = 0;
};

// A lock of another process that keeps a write lock of the range from being taken now: where it
// starts, how long it is (0: to any end) and whether it is shared.
struct TLockHolder {
  int64_t Start = 0;
  int64_t Length = 0;
  bool Shared = false;
};
// True, with the holder, when such a lock is there; false when the range is free (or on an error).
bool FindLockHolder(int fd, int64_t start, int64_t length, TLockHolder& holder);
// The same for a shared lock: only a write lock of another process keeps it out.
bool FindWriteLockHolder(int fd, int64_t start, int64_t length, TLockHolder& holder);
