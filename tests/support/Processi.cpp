#include "support/Processi.h"

#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>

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

std::vector<int> EsitiEntro(const std::vector<pid_t>& figli, int millisecondi) {
  std::vector<int> esiti(figli.size(), -1);
  auto finiti = [&] { return std::find(esiti.begin(), esiti.end(), -1) == esiti.end(); };
  for (int ms = 0; ms < millisecondi && !finiti(); ms += 10) {
    for (size_t i = 0; i < figli.size(); ++i) {
      int st = 0;
      if (esiti[i] < 0 && waitpid(figli[i], &st, WNOHANG) == figli[i])
        esiti[i] = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    }
    usleep(10000);
  }
  for (size_t i = 0; i < figli.size(); ++i)
    if (esiti[i] < 0) {
      kill(figli[i], SIGKILL);
      EsitoFiglio(figli[i]);
    }
  return esiti;
}

void LimitaDimensioneFile(int64_t byte) {
  std::signal(SIGXFSZ, SIG_IGN);
  const rlimit limite{static_cast<rlim_t>(byte), static_cast<rlim_t>(byte)};
  setrlimit(RLIMIT_FSIZE, &limite);
}

bool UccidiAllaChiamata(const std::function<int()>& corpo, int n) {
#if defined(__x86_64__)
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    raise(SIGSTOP);
    int rc = 99;
    try {
      rc = corpo();
    } catch (...) {
    }
    _exit(rc);
  }
  int st = 0;
  if (pid < 0 || waitpid(pid, &st, 0) != pid) return false;
  ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL));
  int contate = 0, segnale = 0;
  bool entrata = true;
  for (;;) {
    ptrace(PTRACE_SYSCALL, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(segnale)));
    segnale = 0;
    if (waitpid(pid, &st, 0) != pid || WIFEXITED(st) || WIFSIGNALED(st)) return false;
    if (!WIFSTOPPED(st)) continue;
    if (WSTOPSIG(st) != (SIGTRAP | 0x80)) {
      segnale = WSTOPSIG(st) == SIGSTOP ? 0 : WSTOPSIG(st);
      continue;
    }
    if (entrata) {
      user_regs_struct r{};
      ptrace(PTRACE_GETREGS, pid, nullptr, &r);
      switch (static_cast<long>(r.orig_rax)) {
        case SYS_write: case SYS_pwrite64: case SYS_writev: case SYS_pwritev: case SYS_ftruncate:
        case SYS_rename: case SYS_renameat: case SYS_renameat2: case SYS_unlink: case SYS_unlinkat:
        case SYS_link: case SYS_linkat:
        case SYS_fsync: case SYS_fdatasync:
          if (++contate == n) {
            kill(pid, SIGKILL);
            waitpid(pid, &st, 0);
            return true;
          }
          break;
        default: break;
      }
    }
    entrata = !entrata;
  }
#else
  (void)corpo;
  (void)n;
  return false;
#endif
}

std::string UscitaComando(const std::string& comando) {
  std::string out;
  if (FILE* p = popen(comando.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

}  // namespace qortest
