#include "support/Processi.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

namespace qortest {

pid_t AvviaFiglio(const std::function<int()>& corpo) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    int rc = 99;
    try {
      rc = corpo();
    } catch (...) {
    }
    _exit(rc);
  }
  return pid;
}

int EsitoFiglio(pid_t pid) {
  int st = 0;
  if (pid <= 0 || waitpid(pid, &st, 0) != pid) return -1;
  return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
}

int EsitoInFiglio(const std::function<int()>& corpo) { return EsitoFiglio(AvviaFiglio(corpo)); }

void LimitaDimensioneFile(int64_t byte) {
  std::signal(SIGXFSZ, SIG_IGN);
  const rlimit limite{static_cast<rlim_t>(byte), static_cast<rlim_t>(byte)};
  setrlimit(RLIMIT_FSIZE, &limite);
}

}  // namespace qortest
