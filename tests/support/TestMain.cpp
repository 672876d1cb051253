#include <gtest/gtest.h>

#include "common/qoMessagg.h"
#include "common/qoServizi.h"
#include "common/qoTabell.h"
#include "platform/gfx/Printers.h"
#include "platform/os/Mail.h"
#include "platform/os/Process.h"
#include "support/TestEnv.h"

namespace {
// Whatever a test registered, the next one starts with every hook empty (or at its default).
class SvuotaServizi : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { AzzeraServizi(); }
};

// Every test starts away from the machine's desktop and printers, display or not: what the
// program would open or mail is recorded, print jobs stay in the print folder. A test before may
// have put the printer back to its automatic rule (ResetPrinter), which follows DISPLAY. Tests of
// the real hand-over switch these off themselves.
class LontanoDalDesktop : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    SetPrintHeadless(true);
    SetShellOpenRecording(true);
    ClearShellOpenRequests();
    SetMailRecording(true);
    ClearMailRequests();
  }
};
}  // namespace

#ifdef QOR_ASAN_RUNTIME
// The stacks AddressSanitizer keeps of each allocation and release, 10 frames deep instead of 30:
// the kill and full-disk tests fork the test process hundreds of times, and each child copies the
// pages of the stack store it touches; with shorter stacks those tests take a fifth less time. An
// error's own stack is still whole; ASAN_OPTIONS=malloc_context_size=30 brings the long ones back.
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {
  return "malloc_context_size=10";
}
#endif

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  qortest::InitTestEnvironment();
  ::testing::UnitTest::GetInstance()->listeners().Append(new SvuotaServizi);
  ::testing::UnitTest::GetInstance()->listeners().Append(new LontanoDalDesktop);
  const int esito = RUN_ALL_TESTS();
  // The resident code-table window and the progress window live for the run; freed here, before
  // the static application and backend that their controls tell of their end go away (the order
  // of statics across units is not fixed).
  LiberaFinestraTabella();
  LiberaFinestraAttesa();
  return esito;
}
