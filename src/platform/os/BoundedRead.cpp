/*
 * Opens the file first and checks type and size on the descriptor, so the file checked is the one
 * read; out changes only on Done.
 */
#include "platform/os/BoundedRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os/Encoding.h"

TBoundedRead ReadRegularFile(const std::string& path, std::string& out, int64_t maxBytes) {
  // O_NONBLOCK: opening a FIFO with no writer returns at once instead of waiting for one.
  const int fd = ::open(Cp1252ToUtf8(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return TBoundedRead::Failed;
  struct stat st {};
  TBoundedRead esito = TBoundedRead::Failed;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    if (st.st_size > maxBytes) {
      esito = TBoundedRead::TooBig;
    } else {
      std::string dati(static_cast<size_t>(st.st_size), '\0');
      size_t letti = 0;
      // Starts above zero so that an empty file, which never enters the loop, still passes the
      // test below and gives Done with an empty string.
      ssize_t r = 1;
      while (letti < dati.size()) {
        r = ::read(fd, dati.data() + letti, dati.size() - letti);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        letti += static_cast<size_t>(r);
      }
      if (r >= 0) {
        dati.resize(letti);  // cut short meanwhile: what is there
        out = std::move(dati);
        esito = TBoundedRead::Done;
      }
    }
  }
  ::close(fd);
  return esito;
}
