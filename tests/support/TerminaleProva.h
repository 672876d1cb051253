#pragma once
// A pseudo-terminal standing in for a serial device: the program opens Dispositivo() (the far
// end) as it would the real port, and the test reads what arrived. Ferma() stops the output on it
// as a device that takes nothing does (XOFF), Riprendi() lets it flow again.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

namespace qortest {

class TerminaleProva {
 public:
  TerminaleProva() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    const char* nome = ptsname(master_);
    if (!nome) return;
    nome_ = nome;
    // The test's own handle of the far end keeps it alive between the program's openings.
    slave_ = open(nome, O_RDWR | O_NOCTTY);
    termios t{};
    if (slave_ >= 0 && tcgetattr(slave_, &t) == 0) {
      cfmakeraw(&t);
      tcsetattr(slave_, TCSANOW, &t);
    }
  }
  ~TerminaleProva() {
    if (slave_ >= 0) {
      tcflow(slave_, TCOON);
      close(slave_);
    }
    if (master_ >= 0) close(master_);
  }
  TerminaleProva(const TerminaleProva&) = delete;
  TerminaleProva& operator=(const TerminaleProva&) = delete;

  bool Pronto() const { return master_ >= 0 && slave_ >= 0; }
  const std::string& Dispositivo() const { return nome_; }
  void Ferma() { tcflow(slave_, TCOOFF); }
  void Riprendi() { tcflow(slave_, TCOON); }

  // What arrived: reads until atteso bytes came, or nothing more came for a while (the terminal
  // hands bytes on asynchronously, so a read right after the write may find them not yet there).
  std::string Leggi(size_t atteso = 0) {
    std::string s;
    char buf[4096];
    for (;;) {
      if (atteso && s.size() >= atteso) break;
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 300) <= 0) break;
      ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) break;
      s.append(buf, static_cast<size_t>(n));
    }
    return s;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string nome_;
};

}  // namespace qortest
