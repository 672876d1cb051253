/*
 * Counts each beep, then passes it to the hook if one is set.
 */
#include "platform/os/Beep.h"

namespace {
BeepHook g_hook = nullptr;
int g_count = 0;
}  // namespace

void SystemBeep() {
  ++g_count;
  if (g_hook) g_hook();
}

void SetBeepHook(BeepHook hook) { g_hook = hook; }

int BeepCount() { return g_count; }

void ResetBeepCount() { g_count = 0; }
