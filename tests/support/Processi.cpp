#include "support/Processi.h"

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>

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

#if defined(__x86_64__)
namespace {

// The system calls that change a file: the ones UccidiAllaChiamata counts.
const std::vector<long> kCambiano = {SYS_write,  SYS_pwrite64, SYS_writev,    SYS_pwritev, SYS_sendfile, SYS_ftruncate,
                                     SYS_rename, SYS_renameat, SYS_renameat2, SYS_unlink,  SYS_unlinkat,
                                     SYS_link,   SYS_linkat,   SYS_fsync,     SYS_fdatasync};
// The calls that reach a file or folder by name (opens, folders made, renames, links, removals):
// the ones AgisciAllaChiamata counts (a call on a descriptor already open reaches what it reached).
#ifndef SYS_openat2
#define SYS_openat2 437
#endif
const std::vector<long> kPerNome = {SYS_open,   SYS_openat,   SYS_openat2,   SYS_mkdir,  SYS_mkdirat,
                                    SYS_rename, SYS_renameat, SYS_renameat2, SYS_unlink, SYS_unlinkat,
                                    SYS_link,   SYS_linkat};

// The calls counted in this process (the child's filter and the tracer's count take the same).
const std::vector<long>* g_contate = &kCambiano;

bool Cambia(long numero) { return std::find(g_contate->begin(), g_contate->end(), numero) != g_contate->end(); }

// A call on a descriptor changes a file only when the descriptor is one: the sanitizers probe
// memory by writing into a pipe of their own, once per type they meet for the first time in a
// process, and those writes would move every kill point by how much ran before in the process.
bool SuUnFile(pid_t pid, long numero, unsigned long long fd) {
  static const long kSuDescrittore[] = {SYS_write,     SYS_pwrite64, SYS_writev, SYS_pwritev,
                                        SYS_sendfile,  SYS_ftruncate, SYS_fsync, SYS_fdatasync};
  if (std::find(std::begin(kSuDescrittore), std::end(kSuDescrittore), numero) == std::end(kSuDescrittore)) return true;
  const std::string percorso = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd);
  struct stat st{};
  if (stat(percorso.c_str(), &st) != 0) return true;  // not known: counted, as before
  return S_ISREG(st.st_mode) || S_ISDIR(st.st_mode) || S_ISBLK(st.st_mode);
}

// In the traced child: from here on only the calls that change a file stop it for the tracer
// (a stop at every call, reads and stats included, costs two task switches each and made the kill
// tests slow). The filter goes to the child's own processes too; the tracer follows them.
bool FiltraChiamate() {
  std::vector<sock_filter> f;
  f.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)));
  f.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0));
  f.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  f.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
  const std::vector<long>& contate = *g_contate;
  const size_t n = contate.size();
  for (size_t i = 0; i < n; ++i)
    f.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<uint32_t>(contate[i]), static_cast<uint8_t>(n - i), 0));
  f.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  f.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRACE));
  const sock_fprog prog{static_cast<unsigned short>(f.size()), f.data()};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &prog) == 0;
}

// Whether this system lets a process filter its calls for a tracer (a container may forbid it):
// tried once in a child of its own.
bool FiltroDisponibile() {
  static const bool si = [] {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) _exit(FiltraChiamate() ? 0 : 1);
    int st = 0;
    return pid > 0 && waitpid(pid, &st, 0) == pid && WIFEXITED(st) && WEXITSTATUS(st) == 0;
  }();
  return si;
}

// Kills and reaps what the child started while traced (followed through its forks): the
// station's processes end with it.
void UccidiDiscendenti(std::vector<pid_t>& discendenti) {
  for (const pid_t d : discendenti) kill(d, SIGKILL);
  for (const pid_t d : discendenti) waitpid(d, nullptr, __WALL);
  discendenti.clear();
}

}  // namespace
#endif

#if defined(__x86_64__)
namespace {
// Runs corpo traced, the calls of contate counted; at the n-th, azione runs while the child is
// stopped as it enters the call: true ends the child there (killed), false lets it go on. The
// child's result (as EsitoFiglio gives it) into esito. True when the n-th call came.
bool Traccia(const std::function<int()>& corpo, int n, const std::vector<long>& contate,
             const std::function<bool()>& azione, int* esito) {
  g_contate = &contate;
  const bool filtro = FiltroDisponibile();
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    raise(SIGSTOP);
    if (filtro && !FiltraChiamate()) _exit(97);
    int rc = 99;
    try {
      rc = corpo();
    } catch (...) {
    }
    _exit(rc);
  }
  int st = 0;
  if (pid < 0 || waitpid(pid, &st, 0) != pid) return false;
  long opzioni = PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL;
  if (filtro) opzioni |= PTRACE_O_TRACESECCOMP | PTRACE_O_TRACEFORK | PTRACE_O_TRACEVFORK | PTRACE_O_TRACECLONE;
  ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void*>(opzioni));
  // Without the filter every call of the child stops it twice (entry and exit); with it, only the
  // entries of the calls that change a file stop it.
  const __ptrace_request riprendi = filtro ? PTRACE_CONT : PTRACE_SYSCALL;
  std::vector<pid_t> discendenti;
  int quante = 0, segnale = 0;
  bool entrata = true, arrivata = false;
  ptrace(riprendi, pid, nullptr, nullptr);
  for (;;) {
    // Only the child and what it started are waited for (another child of the test, a second
    // station, keeps its result for its own wait). While the child has processes of its own they
    // are served in turn.
    pid_t chi = 0;
    while (chi == 0) {
      if (discendenti.empty()) {
        chi = waitpid(pid, &st, __WALL);
        break;
      }
      for (size_t i = 0; i <= discendenti.size() && chi == 0; ++i) {
        const pid_t p = i == 0 ? pid : discendenti[i - 1];
        chi = waitpid(p, &st, __WALL | WNOHANG);
        if (chi < 0 && p != pid) {  // gone
          discendenti.erase(discendenti.begin() + static_cast<long>(i) - 1);
          chi = 0;
          break;
        }
      }
      if (chi == 0) {
        const timespec attesa{0, 100000};
        nanosleep(&attesa, nullptr);
      }
    }
    if (chi < 0) {
      UccidiDiscendenti(discendenti);
      return arrivata;
    }
    const int evento = WIFSTOPPED(st) ? st >> 16 : 0;
    if (evento == PTRACE_EVENT_FORK || evento == PTRACE_EVENT_VFORK || evento == PTRACE_EVENT_CLONE) {
      unsigned long nuovo = 0;
      ptrace(PTRACE_GETEVENTMSG, chi, nullptr, &nuovo);
      if (nuovo) discendenti.push_back(static_cast<pid_t>(nuovo));
    }
    if (chi != pid) {
      // A process the child started: it runs on as it would untraced, uncounted.
      if (WIFEXITED(st) || WIFSIGNALED(st)) {
        discendenti.erase(std::remove(discendenti.begin(), discendenti.end(), chi), discendenti.end());
        continue;
      }
      int s = 0;
      // Its first stop (SIGSTOP) and the trap after an exec are the tracing's own.
      if (WIFSTOPPED(st) && evento == 0 && WSTOPSIG(st) != SIGSTOP && WSTOPSIG(st) != SIGTRAP) s = WSTOPSIG(st);
      ptrace(PTRACE_CONT, chi, nullptr, reinterpret_cast<void*>(static_cast<long>(s)));
      continue;
    }
    if (WIFEXITED(st) || WIFSIGNALED(st)) {
      UccidiDiscendenti(discendenti);
      if (esito) *esito = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
      return arrivata;
    }
    if (!WIFSTOPPED(st)) continue;
    bool conta = false;
    if (filtro) {
      if (evento == PTRACE_EVENT_SECCOMP) {
        user_regs_struct r{};
        ptrace(PTRACE_GETREGS, pid, nullptr, &r);
        conta = Cambia(static_cast<long>(r.orig_rax)) && SuUnFile(pid, static_cast<long>(r.orig_rax), r.rdi);
      } else if (evento == 0) {
        segnale = WSTOPSIG(st) == SIGSTOP ? 0 : WSTOPSIG(st);
      }
    } else if (WSTOPSIG(st) != (SIGTRAP | 0x80)) {
      segnale = WSTOPSIG(st) == SIGSTOP ? 0 : WSTOPSIG(st);
    } else {
      if (entrata) {
        user_regs_struct r{};
        ptrace(PTRACE_GETREGS, pid, nullptr, &r);
        conta = Cambia(static_cast<long>(r.orig_rax)) && SuUnFile(pid, static_cast<long>(r.orig_rax), r.rdi);
      }
      entrata = !entrata;
    }
    if (conta && ++quante == n) {
      arrivata = true;
      if (azione()) {
        kill(pid, SIGKILL);
        waitpid(pid, &st, __WALL);
        UccidiDiscendenti(discendenti);
        if (esito) *esito = 128 + SIGKILL;
        return true;
      }
    }
    ptrace(riprendi, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(segnale)));
    segnale = 0;
  }
}
}  // namespace
#endif

bool UccidiAllaChiamata(const std::function<int()>& corpo, int n) {
#if defined(__x86_64__)
  return Traccia(corpo, n, kCambiano, [] { return true; }, nullptr);
#else
  (void)corpo;
  (void)n;
  return false;
#endif
}

bool AgisciAllaChiamata(const std::function<int()>& corpo, int n, const std::function<void()>& azione, int* esito) {
#if defined(__x86_64__)
  return Traccia(
      corpo, n, kPerNome,
      [&] {
        azione();
        return false;
      },
      esito);
#else
  (void)corpo;
  (void)n;
  (void)azione;
  (void)esito;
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
