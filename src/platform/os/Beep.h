#pragma once
// The system beep of message boxes and warnings.

using BeepHook = void (*)();

// Sounds the beep through the hook of the GUI backend; every beep is also counted.
void SystemBeep();
void SetBeepHook(BeepHook hook);  // nullptr: beeps are only counted (headless, tests)
int BeepCount();
void ResetBeepCount();
