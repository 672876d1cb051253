#include "platform/os/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <ctime>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/os/Clock.h"
#include "platform/os/Encoding.h"

extern char** environ;

namespace {

int g_lastError = 0;
bool g_recording = false;
int g_answer = 0;  // what a recorded request answers a caller that checks it
std::vector<std::string> g_requests;

bool IsExecutableFile(const std::string& path) {
  struct stat st{};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The file that exec would run for prog (UTF-8), searching PATH as the shell does.
bool FindExecutable(const std::string& prog, std::string& found) {
  if (prog.empty()) return false;
  if (prog.find('/') != std::string::npos) {
    found = prog;
    return IsExecutableFile(prog);
  }
  const char* env = std::getenv("PATH");
  std::string path = env && *env ? env : "/usr/local/bin:/usr/bin:/bin";
  size_t i = 0;
  while (i <= path.size()) {
    size_t j = path.find(':', i);
    if (j == std::string::npos) j = path.size();
    std::string dir = path.substr(i, j - i);
    if (dir.empty()) dir = ".";
    std::string candidate = dir + "/" + prog;
    if (IsExecutableFile(candidate)) {
      found = candidate;
      return true;
    }
    i = j + 1;
  }
  return false;
}

// The file that runs for program (Windows-1252); false with the reason kept.
bool Locate(const std::string& program, std::string& prog, std::string& file) {
  prog = Cp1252ToUtf8(program);
  if (FindExecutable(prog, file)) return true;
  g_lastError = (!file.empty() && access(file.c_str(), F_OK) == 0) ? EACCES : ENOENT;
  return false;
}

bool Spawn(const std::string& file, const std::vector<std::string>& argv, pid_t& pid,
           const posix_spawn_file_actions_t* actions = nullptr, char* const* envp = environ) {
  std::vector<char*> ptrs;
  ptrs.reserve(argv.size() + 1);
  for (const auto& a : argv) ptrs.push_back(const_cast<char*>(a.c_str()));
  ptrs.push_back(nullptr);
  int r = posix_spawn(&pid, file.c_str(), actions, nullptr, ptrs.data(), envp);
  if (r != 0) {
    g_lastError = r;
    return false;
  }
  return true;
}

int WaitChild(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

bool Run(const std::string& file, const std::vector<std::string>& argv, int* exitCode) {
  pid_t pid = 0;
  if (!Spawn(file, argv, pid)) return false;
  int code = WaitChild(pid);
  if (exitCode) *exitCode = code;
  return true;
}

// Our environment with the settings of env ("NAME=value", UTF-8) in place.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& env) {
  auto name = [](const std::string& e) { return e.substr(0, e.find('=')); };
  std::vector<std::string> out;
  for (char** e = environ; e && *e; ++e) {
    std::string v = *e;
    bool replaced = false;
    for (const auto& x : env) replaced = replaced || name(x) == name(v);
    if (!replaced) out.push_back(v);
  }
  out.insert(out.end(), env.begin(), env.end());
  return out;
}

// The exit code of a child that ended (as WaitChild gives it).
int CodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Waits for pid until deadline (TickCount); true with its code when it ended by then. Real short
// naps, not SleepMs: a test's sleep hook must not turn this into a busy loop nor skip the wait.
bool WaitChildUntil(pid_t pid, int64_t deadline, int& code) {
  for (;;) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) {
      code = CodeOf(status);
      return true;
    }
    if (r < 0 && errno != EINTR) {
      code = -1;
      return true;  // nothing left to wait for
    }
    if (TickCount() >= deadline) return false;
    timespec nap{0, 10 * 1000 * 1000};
    nanosleep(&nap, nullptr);
  }
}

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

// xdg-open reads an argument that begins with "-" as one of its options, whatever follows.
bool ShellOpenRefuses(const std::string& target) {
  if (!target.empty() && target[0] != '-') return false;
  g_lastError = EINVAL;
  return true;
}

}  // namespace

bool StartProcess(const std::string& program, const std::vector<std::string>& args, bool wait, int* exitCode) {
  std::string prog, file;
  if (!Locate(program, prog, file)) return false;
  std::vector<std::string> argv;
  if (wait) {
    argv.push_back(prog);
    for (const auto& a : args) argv.push_back(Cp1252ToUtf8(a));
    return Run(file, argv, exitCode);
  }
  // A short-lived shell starts the program in the background and ends, so that the program is
  // nobody's child here: it runs on by itself and never lingers as a zombie.
  argv = {"sh", "-c", "\"$0\" \"$@\" &", file};
  for (const auto& a : args) argv.push_back(Cp1252ToUtf8(a));
  int code = 0;
  if (!Run("/bin/sh", argv, &code)) return false;
  if (code != 0) {
    g_lastError = ECHILD;
    return false;
  }
  return true;
}

bool StartProcessWaitLimit(const std::string& program, const std::vector<std::string>& args, int limitMs,
                           int* exitCode, bool* timedOut) {
  if (timedOut) *timedOut = false;
  std::string prog, file;
  if (!Locate(program, prog, file)) return false;
  std::vector<std::string> argv = {prog};
  for (const auto& a : args) argv.push_back(Cp1252ToUtf8(a));
  std::vector<char*> ptrs;
  for (auto& a : argv) ptrs.push_back(a.data());
  ptrs.push_back(nullptr);
  // A group of its own, so that ending it at the limit also ends what it started.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attr, 0);
  pid_t pid = 0;
  int r = posix_spawn(&pid, file.c_str(), nullptr, &attr, ptrs.data(), environ);
  posix_spawnattr_destroy(&attr);
  if (r != 0) {
    g_lastError = r;
    return false;
  }
  int code = -1;
  if (!WaitChildUntil(pid, TickCount() + (limitMs > 0 ? limitMs : 0), code)) {
    kill(-pid, SIGTERM);
    if (!WaitChildUntil(pid, TickCount() + 1000, code)) {
      kill(-pid, SIGKILL);
      WaitChild(pid);
    }
    kill(-pid, SIGKILL);  // what the group left behind
    code = -1;
    if (timedOut) *timedOut = true;
  }
  if (exitCode) *exitCode = code;
  return true;
}

bool RunShellScript(const std::string& script, const std::vector<std::string>& args, int* exitCode) {
  std::string s = Cp1252ToUtf8(script);
  struct stat st{};
  if (s.empty() || stat(s.c_str(), &st) != 0) {
    g_lastError = s.empty() ? ENOENT : errno;
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    g_lastError = EISDIR;
    return false;
  }
  std::vector<std::string> argv = {"sh", s};
  for (const auto& a : args) argv.push_back(Cp1252ToUtf8(a));
  return Run("/bin/sh", argv, exitCode);
}

bool RunProgram(const std::string& program, const std::vector<std::string>& args, int* exitCode, std::string* output,
                const std::vector<std::string>& env) {
  std::string prog, file;
  if (!Locate(program, prog, file)) return false;
  std::vector<std::string> argv = {prog};
  for (const auto& a : args) argv.push_back(Cp1252ToUtf8(a));
  std::vector<std::string> settings;
  for (const auto& e : env) settings.push_back(Cp1252ToUtf8(e));
  std::vector<std::string> envs = EnvironmentWith(settings);
  std::vector<char*> envp;
  for (auto& e : envs) envp.push_back(e.data());
  envp.push_back(nullptr);

  int pipeFds[2] = {-1, -1};
  if (output && pipe2(pipeFds, O_CLOEXEC) != 0) {
    g_lastError = errno;
    return false;
  }
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  if (output)
    posix_spawn_file_actions_adddup2(&fa, pipeFds[1], 1);
  else
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  bool started = Spawn(file, argv, pid, &fa, envp.data());
  posix_spawn_file_actions_destroy(&fa);
  if (output) {
    close(pipeFds[1]);  // the program holds the only writing end now: its end is our end of file
    if (started) {
      output->clear();
      char buf[4096];
      for (;;) {
        ssize_t n = read(pipeFds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        output->append(buf, static_cast<size_t>(n));
      }
    }
    close(pipeFds[0]);
  }
  if (!started) return false;
  int code = WaitChild(pid);
  if (exitCode) *exitCode = code;
  return true;
}

int LastProcessError() { return g_lastError; }

std::string LastProcessErrorText() {
  char buf[256];
  const char* msg = strerror_r(g_lastError, buf, sizeof buf);
  return Utf8ToCp1252(msg ? msg : "");
}

bool ShellOpen(const std::string& target) {
  if (ShellOpenRefuses(target)) return false;
  if (g_recording || !HasDisplay()) {
    g_requests.push_back(target);
    return true;
  }
  return StartProcess("xdg-open", {target}, false);
}

bool ShellOpenChecked(const std::string& target, int* exitCode, const std::function<void()>& whileWaiting) {
  if (exitCode) *exitCode = -1;
  if (ShellOpenRefuses(target)) {
    if (exitCode) *exitCode = kShellOpenRefused;
    return false;
  }
  if (g_recording || !HasDisplay()) {
    g_requests.push_back(target);
    if (exitCode) *exitCode = g_answer;
    if (g_answer == 0) return true;
    g_lastError = g_answer < 0 ? ENOENT : ECHILD;
    return false;
  }
  std::string prog, file;
  if (!Locate("xdg-open", prog, file)) return false;
  int fds[2] = {-1, -1};
  if (pipe2(fds, O_CLOEXEC) != 0) {
    g_lastError = errno;
    return false;
  }
  // A short-lived shell leaves a background one that runs xdg-open and writes its exit code to
  // descriptor 3: nothing lingers as our child, and the wait below is ours to bound.
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fds[1], 3);
  const std::vector<std::string> argv = {
      "sh", "-c", "( \"$0\" \"$@\" </dev/null >/dev/null 2>&1 3>&-; echo $? >&3 ) &", file, Cp1252ToUtf8(target)};
  pid_t pid = 0;
  const bool started = Spawn("/bin/sh", argv, pid, &fa);
  posix_spawn_file_actions_destroy(&fa);
  close(fds[1]);
  if (!started) {
    close(fds[0]);
    return false;
  }
  WaitChild(pid);
  // xdg-open ends at once when it hands over to a desktop, and within seconds when it finds no
  // program (2.3 s for a folder on a bare system); in its generic mode it waits for the program it
  // started, which is no failure. The caller's window keeps living meanwhile (whileWaiting).
  std::string risposta;
  pollfd p{fds[0], POLLIN, 0};
  const int limite = whileWaiting ? kShellOpenWaitMs : kShellOpenQuietWaitMs;
  for (int attesa = 0; attesa < limite; attesa += kShellOpenPollMs) {
    if (whileWaiting) whileWaiting();
    const int r = poll(&p, 1, kShellOpenPollMs);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) continue;
    char buf[16];
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    risposta.append(buf, static_cast<size_t>(n));
    if (risposta.find('\n') != std::string::npos) break;
  }
  close(fds[0]);
  if (risposta.empty()) {
    if (exitCode) *exitCode = -1;
    return true;
  }
  const int code = std::atoi(risposta.c_str());
  if (exitCode) *exitCode = code;
  if (code != 0) g_lastError = ECHILD;
  return code == 0;
}

void SetShellOpenRecording(bool on) {
  g_recording = on;
  g_answer = 0;
}

void SetShellOpenAnswer(int exitCode) { g_answer = exitCode; }

const std::vector<std::string>& ShellOpenRequests() { return g_requests; }

void ClearShellOpenRequests() { g_requests.clear(); }
