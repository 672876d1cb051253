#include "platform/os/Clock.h"

#include <cerrno>
#include <cmath>
#include <ctime>

namespace {

constexpr int64_t kMsPerDay = 86400000;
// Days from 1 January of year 1 to 30 December 1899 (the zero of TDateTime).
constexpr int64_t kDateDelta = 693594;

bool g_fixed = false;
TDateTime g_fixedAt = 0;
SleepHook g_sleepHook = nullptr;

const int kMonthDays[2][12] = {
    {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
};

// Whole milliseconds of a TDateTime, rounded as the old platform did, so that a
// value a hair below midnight falls on the next day instead of 23:59:59.999.
int64_t TotalMs(TDateTime dt) { return static_cast<int64_t>(std::nearbyint(dt * kMsPerDay)); }

// Day count since 1 January of year 1 (that day is 1), as the old platform's time stamp.
int64_t DayNumber(TDateTime dt) { return TotalMs(dt) / kMsPerDay + kDateDelta; }

TDateTime SystemNow() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return LocalDateTimeOf(ts.tv_sec, ts.tv_nsec);
}

}  // namespace

TDateTime LocalDateTimeOf(int64_t unixSeconds, long nanoseconds) {
  tm local{};
  time_t secs = static_cast<time_t>(unixSeconds);
  if (!localtime_r(&secs, &local)) return 0;
  TDateTime d = EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  // A leap second (tm_sec 60) is folded into the last second of the minute.
  int sec = local.tm_sec > 59 ? 59 : local.tm_sec;
  int ms = nanoseconds >= 0 && nanoseconds < 1000000000L ? static_cast<int>(nanoseconds / 1000000) : 0;
  return d + EncodeTime(local.tm_hour, local.tm_min, sec, ms);
}

TDateTime Now() { return g_fixed ? g_fixedAt : SystemNow(); }

TDateTime Date() {
  int64_t ms = TotalMs(Now());
  return static_cast<TDateTime>(ms / kMsPerDay);
}

void SetClock(TDateTime fixed) {
  g_fixed = true;
  g_fixedAt = fixed;
}

void AdvanceClock(double days) {
  if (g_fixed) g_fixedAt += days;
}

void ResetClock() {
  g_fixed = false;
  g_fixedAt = 0;
}

bool ClockIsFixed() { return g_fixed; }

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month) {
  if (month < 1 || month > 12) return 0;
  return kMonthDays[IsLeapYear(year) ? 1 : 0][month - 1];
}

bool IsValidDate(int year, int month, int day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(year, month);
}

bool TryEncodeDate(int year, int month, int day, TDateTime& dt) {
  if (!IsValidDate(year, month, day)) return false;
  const int* table = kMonthDays[IsLeapYear(year) ? 1 : 0];
  int64_t days = day;
  for (int m = 1; m < month; ++m) days += table[m - 1];
  int64_t y = year - 1;
  days += y * 365 + y / 4 - y / 100 + y / 400;
  dt = static_cast<TDateTime>(days - kDateDelta);
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime dt = 0;
  TryEncodeDate(year, month, day, dt);
  return dt;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
  if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999) return 0;
  int64_t ms = ((static_cast<int64_t>(hour) * 60 + min) * 60 + sec) * 1000 + msec;
  return static_cast<TDateTime>(ms) / kMsPerDay;
}

void DecodeDate(TDateTime dt, int& year, int& month, int& day) {
  int64_t n = DayNumber(dt);
  if (!std::isfinite(dt) || n <= 0 || n > 3652059) {  // outside 1/1/1 .. 31/12/9999
    year = month = day = 0;
    return;
  }
  // Split the day number into 400-, 100-, 4- and 1-year cycles.
  int64_t t = n - 1;
  int64_t y = 1;
  y += (t / 146097) * 400;
  t %= 146097;
  int64_t c = t / 36524;
  if (c == 4) c = 3;  // last day of a 400-year cycle
  y += c * 100;
  t -= c * 36524;
  y += (t / 1461) * 4;
  t %= 1461;
  int64_t q = t / 365;
  if (q == 4) q = 3;  // 31 December of a leap year
  y += q;
  t -= q * 365;
  year = static_cast<int>(y);
  const int* table = kMonthDays[IsLeapYear(year) ? 1 : 0];
  int m = 0;
  while (t >= table[m]) {
    t -= table[m];
    ++m;
  }
  month = m + 1;
  day = static_cast<int>(t) + 1;
}

void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec) {
  if (!std::isfinite(dt)) {
    hour = min = sec = msec = 0;
    return;
  }
  // Before 1899 the integer part is negative while the fraction is still the time of day.
  int64_t ms = TotalMs(dt) % kMsPerDay;
  if (ms < 0) ms = -ms;
  hour = static_cast<int>(ms / 3600000);
  min = static_cast<int>(ms / 60000 % 60);
  sec = static_cast<int>(ms / 1000 % 60);
  msec = static_cast<int>(ms % 1000);
}

int DayOfWeek(TDateTime dt) {
  int64_t n = DayNumber(dt);
  int r = static_cast<int>(n % 7);
  if (r < 0) r += 7;
  return r + 1;
}

int64_t TickCount() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void SleepMs(int ms) {
  if (g_sleepHook) {
    g_sleepHook(ms);
    return;
  }
  if (ms <= 0) return;
  timespec req{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
  timespec rem{};
  while (nanosleep(&req, &rem) != 0 && errno == EINTR) req = rem;
}

void SetSleepHook(SleepHook hook) { g_sleepHook = hook; }
