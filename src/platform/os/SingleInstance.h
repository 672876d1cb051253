#pragma once
// One running copy per program folder: an exclusive flock on a lock file, held until the
// guard is destroyed or the process ends (the kernel drops it even after a crash).
#include <string>

class TSingleInstance {
 public:
  TSingleInstance() = default;
  ~TSingleInstance();
  TSingleInstance(const TSingleInstance&) = delete;
  TSingleInstance& operator=(const TSingleInstance&) = delete;

  // False only when another open of the lock file holds it (another copy is running).
  // When the lock file cannot be made or locked for another reason the guard cannot tell,
  // so start-up goes on: true, with Held() false and LastError() the I/O result.
  bool Acquire(const std::string& path);
  void Release();
  bool Held() const { return fd_ >= 0; }
  int LastError() const { return lastError_; }

 private:
  int fd_ = -1;
  int lastError_ = 0;
};
