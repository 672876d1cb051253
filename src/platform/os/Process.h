#pragma once
// Other programs: start and wait, shell scripts (the batch files' role), and opening a file,
// folder or link with the desktop's program.
#include <functional>
#include <string>
#include <vector>

// Starts program (looked up in PATH when it holds no "/") with args. With wait, returns after it
// ended and gives its exit code (128 + signal when killed); without, the program runs on by itself.
// False when it could not be started (LastProcessError* tell why).
bool StartProcess(const std::string& program, const std::vector<std::string>& args, bool wait = false,
                  int* exitCode = nullptr);
// Starts program directly (no shell; looked up as StartProcess does) and waits at most limitMs
// for its end. A program still running at the limit is ended, with whatever it started (its own
// process group: TERM, then KILL after a second), and timedOut says so; exitCode is then -1.
// False when it could not be started (LastProcessError* tell why).
bool StartProcessWaitLimit(const std::string& program, const std::vector<std::string>& args, int limitMs,
                           int* exitCode = nullptr, bool* timedOut = nullptr);
// Runs a shell script with /bin/sh and waits for its end.
bool RunShellScript(const std::string& script, const std::vector<std::string>& args, int* exitCode = nullptr);
// Runs program (as StartProcess) and waits for its end, quietly: its input is empty, its errors go
// nowhere, its output is kept in output as it wrote it (nullptr: dropped). env holds "NAME=value"
// settings that replace or add to the program's copy of ours.
bool RunProgram(const std::string& program, const std::vector<std::string>& args, int* exitCode,
                std::string* output = nullptr, const std::vector<std::string>& env = {});
int LastProcessError();               // errno of the last failed start
std::string LastProcessErrorText();   // the system's text of it, Windows-1252

// Opens a file, folder or link with the desktop (xdg-open); false when that could not be started.
// Without a display (no DISPLAY nor WAYLAND_DISPLAY) or while recording, nothing is started:
// the request is recorded and the call succeeds. A file or folder goes from "/" (or as a file://
// address): a target that is empty or begins with "-", which xdg-open would take for one of its
// options ("--help" answers as opened), is refused, neither recorded nor handed on (false,
// LastProcessError EINVAL).
bool ShellOpen(const std::string& target);
// The same, telling how it went, for a caller that says so to the user: false when xdg-open is
// missing (LastProcessError ENOENT, exitCode -1), the target is refused as above (exitCode
// kShellOpenRefused) or xdg-open ended with an error within the wait (exitCode its code: 2 no such
// file, 3 no program for it, 4 the program failed); true when it ended well, or still runs after
// the wait (the program it started may stay: that is success).
// The wait is kShellOpenWaitMs when whileWaiting is given (called every kShellOpenPollMs, so
// a window can keep answering), kShellOpenQuietWaitMs otherwise.
constexpr int kShellOpenWaitMs = 10000, kShellOpenQuietWaitMs = 2000, kShellOpenPollMs = 50;
constexpr int kShellOpenRefused = -2;
bool ShellOpenChecked(const std::string& target, int* exitCode = nullptr,
                      const std::function<void()>& whileWaiting = {});
// Recording (tests): requests are kept, nothing is started. Each switch makes them open again.
void SetShellOpenRecording(bool on);
// What a recorded request answers ShellOpenChecked: 0 opened, else xdg-open's exit code (3 no
// program for it) or -1 (no xdg-open), as a desktop that cannot open it would.
void SetShellOpenAnswer(int exitCode);
const std::vector<std::string>& ShellOpenRequests();
void ClearShellOpenRequests();
