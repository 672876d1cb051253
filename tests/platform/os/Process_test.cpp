#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/os/Clock.h"
#include "platform/os/Process.h"
#include "support/TestEnv.h"

namespace {

using qortest::NewTempDir;
using qortest::ReadFileBytes;
using qortest::WriteFileBytes;

TEST(Process, StartAndWait) {
  int code = -1;
  EXPECT_TRUE(StartProcess("/bin/sh", {"-c", "exit 7"}, true, &code));
  EXPECT_EQ(code, 7);
  EXPECT_TRUE(StartProcess("sh", {"-c", "kill -9 $$"}, true, &code));  // found in PATH
  EXPECT_EQ(code, 128 + 9);

  // Arguments arrive one by one, blanks kept, Windows-1252 turned into UTF-8.
  std::string dir = NewTempDir("proc");
  EXPECT_TRUE(StartProcess("/bin/sh", {"-c", "printf '%s|' \"$@\" > \"$0\"", dir + "out", "a b", "già", ""}, true,
                           &code));
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ReadFileBytes(dir + "out"), "a b|gi\xC3\xA0||");

  EXPECT_FALSE(StartProcess(dir + "missing-program", {}, true, &code));
  EXPECT_EQ(LastProcessError(), ENOENT);
  EXPECT_FALSE(LastProcessErrorText().empty());
  EXPECT_FALSE(StartProcess("no-such-program-qorvane", {}, false));
  WriteFileBytes(dir + "notexec", "true\n");
  EXPECT_FALSE(StartProcess(dir + "notexec", {}, true));
  EXPECT_EQ(LastProcessError(), EACCES);
}

TEST(Process, StartWithoutWaiting) {
  std::string dir = NewTempDir("proc");
  std::string done = dir + "done";
  // The program waits for a file that the test makes only after the call returned: had the call
  // waited for the program, it would find "late" instead.
  const char* script =
      "i=0; while [ ! -e \"$0/go\" ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done;"
      "if [ -e \"$0/go\" ]; then echo ok; else echo late; fi > \"$0/done\"";
  ASSERT_TRUE(StartProcess("/bin/sh", {"-c", script, dir}, false));
  WriteFileBytes(dir + "go", "");
  for (int i = 0; i < 400 && ReadFileBytes(done).empty(); ++i) SleepMs(50);
  EXPECT_EQ(ReadFileBytes(done), "ok\n");
}

TEST(Process, ShellScript) {
  std::string dir = NewTempDir("proc");
  std::string script = dir + "RegCas.sh";
  WriteFileBytes(script, "echo \"$1-$2\" > \"$(dirname \"$0\")/out.txt\"\nexit 3\n");  // not executable
  int code = -1;
  ASSERT_TRUE(RunShellScript(script, {"uno", "due tre"}, &code));
  EXPECT_EQ(code, 3);
  EXPECT_EQ(ReadFileBytes(dir + "out.txt"), "uno-due tre\n");
  EXPECT_FALSE(RunShellScript(dir + "none.sh", {}, &code));
  EXPECT_EQ(LastProcessError(), ENOENT);
}

TEST(Process, RunQuietlyAndKeepTheOutput) {
  const char* home = std::getenv("HOME");
  std::string out;
  int code = -1;
  // Settings of our own replace the program's copy of ours; its input is empty, its errors go nowhere.
  EXPECT_TRUE(RunProgram("sh", {"-c", "printf '%s|%s|' \"$QOR_PROVA\" \"$HOME\"; cat; echo errore >&2; exit 4"},
                         &code, &out, {"QOR_PROVA=sì"}));
  EXPECT_EQ(code, 4);
  EXPECT_EQ(out, "s\xC3\xAC|" + std::string(home ? home : "") + "|");
  // More than a pipe holds, read while the program writes it.
  EXPECT_TRUE(RunProgram("/bin/sh", {"-c", "head -c 200000 /dev/zero"}, &code, &out));
  EXPECT_EQ(out.size(), 200000u);
  EXPECT_TRUE(RunProgram("/bin/sh", {"-c", "echo perso"}, &code));
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(RunProgram("no-such-program-qorvane", {}, &code, &out));
  EXPECT_EQ(LastProcessError(), ENOENT);
}

class ShellOpenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Save("DISPLAY", display_);
    Save("WAYLAND_DISPLAY", wayland_);
    SetShellOpenRecording(false);  // the display rule itself is under test
    ClearShellOpenRequests();
  }
  void TearDown() override {
    Restore("DISPLAY", display_);
    Restore("WAYLAND_DISPLAY", wayland_);
    SetShellOpenRecording(false);
    ClearShellOpenRequests();
  }
  static void Save(const char* name, std::pair<bool, std::string>& keep) {
    const char* v = std::getenv(name);
    keep = {v != nullptr, v ? v : ""};
  }
  static void Restore(const char* name, const std::pair<bool, std::string>& keep) {
    if (keep.first)
      setenv(name, keep.second.c_str(), 1);
    else
      unsetenv(name);
  }
  std::pair<bool, std::string> display_, wayland_;
};

TEST_F(ShellOpenTest, HeadlessRequestsAreRecorded) {
  unsetenv("DISPLAY");
  setenv("WAYLAND_DISPLAY", "", 1);  // empty counts as none
  EXPECT_TRUE(ShellOpen("/prog/Pdf/Fattura 1.pdf"));
  EXPECT_TRUE(ShellOpen("https://example.com/"));
  EXPECT_EQ(ShellOpenRequests(), (std::vector<std::string>{"/prog/Pdf/Fattura 1.pdf", "https://example.com/"}));
  ClearShellOpenRequests();
  EXPECT_TRUE(ShellOpenRequests().empty());
}

// A target xdg-open would read as one of its options is never handed on, nor recorded as opened,
// whether a desktop is there or not.
TEST_F(ShellOpenTest, ATargetThatWouldBeAnOptionIsRefused) {
  for (const bool recording : {true, false}) {
    SCOPED_TRACE(recording);
    setenv("DISPLAY", ":99", 1);
    SetShellOpenRecording(recording);
    for (const std::string t : {"--help", "-x", "-", ""}) {
      SCOPED_TRACE(t);
      EXPECT_FALSE(ShellOpen(t));
      EXPECT_EQ(LastProcessError(), EINVAL);
      int codice = 0;
      EXPECT_FALSE(ShellOpenChecked(t, &codice));
      EXPECT_EQ(codice, kShellOpenRefused);
    }
    EXPECT_TRUE(ShellOpenRequests().empty());
  }
}

TEST_F(ShellOpenTest, RecordingWinsOverADisplay) {
  setenv("DISPLAY", ":99", 1);
  SetShellOpenRecording(true);
  EXPECT_TRUE(ShellOpen("/prog/Dati/"));
  EXPECT_EQ(ShellOpenRequests(), (std::vector<std::string>{"/prog/Dati/"}));
}


// An opener that fails slowly (xdg-open on a desktop without a file manager needs seconds to say
// so): its answer is waited for, past the quiet wait, while the caller's loop keeps running; one
// that hands over at once answers at once.
TEST_F(ShellOpenTest, ASlowFailureIsWaitedForWhileTheCallerKeepsRunning) {
  const std::string bin = NewTempDir("opener");
  const char* path = std::getenv("PATH");
  const std::string pathPrima = path ? path : "";
  setenv("DISPLAY", ":97", 1);
  setenv("PATH", bin.c_str(), 1);
  const struct {
    const char* script;
    bool riuscita;
    int codice;
  } casi[] = {{"#!/bin/sh\n/bin/sleep 2.6\nexit 3\n", false, 3}, {"#!/bin/sh\nexit 0\n", true, 0}};
  for (const auto& c : casi) {
    SCOPED_TRACE(c.script);
    WriteFileBytes(bin + "xdg-open", c.script);
    ASSERT_EQ(chmod((bin + "xdg-open").c_str(), 0755), 0);
    int giri = 0, codice = -2;
    EXPECT_EQ(ShellOpenChecked("/tmp", &codice, [&giri] { ++giri; }), c.riuscita);
    EXPECT_EQ(codice, c.codice);
    if (!c.riuscita) {
      EXPECT_GE(giri, kShellOpenQuietWaitMs / kShellOpenPollMs) << "the loop kept running";
    }
  }
  setenv("PATH", pathPrima.c_str(), 1);
}

TEST(Process, WaitWithALimit) {
  std::string dir = NewTempDir("proc");
  int code = 0;
  bool scaduto = true;
  // Ended in time: its code, started without a shell (the arguments arrive as given).
  ASSERT_TRUE(StartProcessWaitLimit("/bin/sh", {"-c", "printf '%s' \"$1\" > \"$0\"; exit 5", dir + "out", "a;b"}, 30000,
                                    &code, &scaduto));
  EXPECT_EQ(code, 5);
  EXPECT_FALSE(scaduto);
  EXPECT_EQ(ReadFileBytes(dir + "out"), "a;b");

  // Still running at the limit: ended with what it started, and told. The child writes its pid and
  // its own child's so the test can see both are gone.
  WriteFileBytes(dir + "lungo", "#!/bin/sh\nsleep 60 &\necho $! > \"$(dirname \"$0\")/figlio\"\nwait\n");
  ASSERT_EQ(chmod((dir + "lungo").c_str(), 0755), 0);
  ASSERT_TRUE(StartProcessWaitLimit(dir + "lungo", {}, 200, &code, &scaduto));
  EXPECT_TRUE(scaduto);
  EXPECT_EQ(code, -1);
  const std::string figlio = ReadFileBytes(dir + "figlio");
  ASSERT_FALSE(figlio.empty());
  const pid_t pid = static_cast<pid_t>(std::atoi(figlio.c_str()));
  bool finito = false;
  for (int i = 0; i < 200 && !finito; ++i) {
    // Gone, or a zombie waiting for whoever adopted it.
    const std::string stato = ReadFileBytes("/proc/" + std::to_string(pid) + "/stat");
    const size_t p = stato.rfind(')');
    finito = kill(pid, 0) != 0 || (p != std::string::npos && p + 2 < stato.size() && stato[p + 2] == 'Z');
    if (!finito) SleepMs(10);
  }
  EXPECT_TRUE(finito) << "what the program started was ended too";

  EXPECT_FALSE(StartProcessWaitLimit(dir + "missing", {}, 100, &code, &scaduto));
  EXPECT_EQ(LastProcessError(), ENOENT);
}

}  // namespace
