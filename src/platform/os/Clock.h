#pragma once
// Date and time as the old platform held them, and the one clock of the program.
#include <cstdint>

// Days since 30 December 1899; the fraction is the time of day.
using TDateTime = double;

// Now and today from the clock; tests fix the clock with SetClock.
TDateTime Now();
TDateTime Date();  // Now() without the time of day
void SetClock(TDateTime fixed);  // freezes the clock at the given moment
void AdvanceClock(double days);  // moves a frozen clock on (no effect on the real one)
void ResetClock();               // back to the system clock
bool ClockIsFixed();
// A moment of the system's clock (seconds since 1 January 1970 UTC, and nanoseconds) in local time.
TDateTime LocalDateTimeOf(int64_t unixSeconds, long nanoseconds = 0);

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
bool IsValidDate(int year, int month, int day);
// EncodeDate returns false (and leaves dt alone) for an invalid date.
bool TryEncodeDate(int year, int month, int day, TDateTime& dt);
TDateTime EncodeDate(int year, int month, int day);  // 0 for an invalid date
TDateTime EncodeTime(int hour, int min, int sec, int msec);  // 0 for an invalid time
// 0/0/0 for a moment outside 1 January 1 .. 31 December 9999.
void DecodeDate(TDateTime dt, int& year, int& month, int& day);
void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec);
// 1 = Sunday ... 7 = Saturday, as the old platform counted.
int DayOfWeek(TDateTime dt);

// Milliseconds of a monotonic clock (timers, waits); never affected by SetClock.
int64_t TickCount();
// Sleeps the calling thread; tests may replace waiting through SetSleepHook.
void SleepMs(int ms);
using SleepHook = void (*)(int ms);
void SetSleepHook(SleepHook hook);  // nullptr restores the real sleep
