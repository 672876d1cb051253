#include "platform/os/SerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/os/Clock.h"
#include "platform/os/Encoding.h"

namespace {

int g_writeLimitMs = 5000;
SerialPortFactory g_factory = nullptr;

}  // namespace

SerialPort::~SerialPort() { SerialPort::Close(); }

bool SerialPort::Open(const std::string& device) {
  Close();
  error_ = 0;
  const std::string path = Cp1252ToUtf8(device);
  int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error_ = errno;
    return false;
  }
  // Only a device: a name (or a link) that leads to a data file must never have the bytes written
  // over its start. Checked on what was opened, so nothing can be swapped in between.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) {
    error_ = ENOTTY;
    ::close(fd);
    return false;
  }
  // Nobody else may open it while we write (the old port was opened without sharing).
  if (isatty(fd) && ioctl(fd, TIOCEXCL) != 0) {
    error_ = errno;
    ::close(fd);
    return false;
  }
  termios t{};
  if (tcgetattr(fd, &t) == 0) {
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);  // raw output: CR LF go out as written
    tcsetattr(fd, TCSANOW, &t);
  }
  fd_ = fd;
  return true;
}

long SerialPort::Write(const std::string& data) {
  if (fd_ < 0) {
    error_ = EBADF;
    return -1;
  }
  size_t done = 0;
  int64_t deadline = TickCount() + g_writeLimitMs;
  while (done < data.size()) {
    ssize_t n = ::write(fd_, data.data() + done, data.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      deadline = TickCount() + g_writeLimitMs;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      error_ = errno;
      return done > 0 ? static_cast<long>(done) : -1;
    }
    const int64_t left = deadline - TickCount();
    if (left <= 0) break;
    pollfd p{fd_, POLLOUT, 0};
    int r = ::poll(&p, 1, static_cast<int>(left));
    if (r < 0 && errno != EINTR) {
      error_ = errno;
      break;
    }
    if (r > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL))) {
      error_ = EIO;
      break;
    }
  }
  return static_cast<long>(done);
}

void SerialPort::Close() {
  if (fd_ >= 0) {
    ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    fd_ = -1;
  }
}

std::string SerialPort::LastErrorText() const { return Utf8ToCp1252(std::strerror(error_)); }

int SerialWriteLimitMs() { return g_writeLimitMs; }
void SetSerialWriteLimitMs(int ms) { g_writeLimitMs = ms > 0 ? ms : 0; }

std::unique_ptr<SerialPort> CreateSerialPort() {
  return g_factory ? g_factory() : std::make_unique<SerialPort>();
}
void SetSerialPortFactory(SerialPortFactory factory) { g_factory = factory; }
