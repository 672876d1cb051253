/*
 * Checks the conversion between calendar dates and serial day numbers, where day 0 is 30/12/1899
 * and the fraction is the time of day, and then the clock, local time and sleep functions built
 * around it. The date tests work on plain values and can run in any order. The fixed clock, the TZ
 * variable and the sleep hook outlive a single test, so the tests that change them restore them in
 * their last lines. Those tests use EXPECT checks only, so a failed check still reaches the
 * restoring lines.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/os/Clock.h"

namespace {

struct Ymd {
  int y, m, d;
};

Ymd Decode(TDateTime dt) {
  Ymd r{};
  DecodeDate(dt, r.y, r.m, r.d);
  return r;
}

TEST(Clock, KnownDates) {
  struct Case {
    int y, m, d;
    double serial;
  } cases[] = {
      {1899, 12, 30, 0},      {1899, 12, 31, 1},     {1900, 1, 1, 2},         {1900, 3, 1, 61},
      {2000, 1, 1, 36526},    {2000, 2, 29, 36585},  {2000, 3, 1, 36586},     {2024, 2, 29, 45351},
      {1899, 12, 29, -1},     {1800, 1, 1, -36522},  {1, 1, 1, -693593},      {9999, 12, 31, 2958465},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.m) + "-" + std::to_string(c.d));
    // Whole day numbers are exact in a double, so no tolerance is needed. 1/1/1900 is 2 and
    // 1/3/1900 is 61, which leaves 59 days for January and February: 1900 has no 29 February.
    EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.serial);
    Ymd back = Decode(c.serial);
    EXPECT_EQ(back.y, c.y);
    EXPECT_EQ(back.m, c.m);
    EXPECT_EQ(back.d, c.d);
  }
}

TEST(Clock, EveryDayRoundTripsAndFollowsTheCalendar) {
  // Walk day by day from 1/1/1 to 31/12/9999: decoding gives the next calendar day each time.
  int y = 1, m = 1, d = 1;
  for (int64_t n = -693593; n <= 2958465; ++n) {
    Ymd got = Decode(static_cast<double>(n));
    // ASSERT stops at the first wrong day; EXPECT could report millions of them.
    ASSERT_TRUE(got.y == y && got.m == m && got.d == d) << "serial " << n << " gave " << got.y << "-" << got.m
                                                        << "-" << got.d << ", expected " << y << "-" << m << "-" << d;
    ASSERT_EQ(EncodeDate(y, m, d), static_cast<double>(n));
    // The expected date advances through DaysInMonth, so the walk depends on it too: after
    // 28/2/1900, d becomes 29, exceeds 28 and turns into 1/3.
    if (++d > DaysInMonth(y, m)) {
      d = 1;
      if (++m > 12) {
        m = 1;
        ++y;
      }
    }
  }
}

TEST(Clock, LeapYearsAndInvalidDates) {
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_TRUE(IsLeapYear(2024));
  EXPECT_FALSE(IsLeapYear(2100));
  EXPECT_EQ(DaysInMonth(2024, 2), 29);
  EXPECT_EQ(DaysInMonth(1900, 2), 28);
  EXPECT_EQ(DaysInMonth(2023, 13), 0);

  for (auto [y, m, d] : {Ymd{1900, 2, 29}, Ymd{2023, 2, 29}, Ymd{2024, 4, 31}, Ymd{2024, 0, 1}, Ymd{2024, 13, 1},
                         Ymd{2024, 1, 0}, Ymd{0, 1, 1}, Ymd{10000, 1, 1}}) {
    SCOPED_TRACE(std::to_string(y) + "-" + std::to_string(m) + "-" + std::to_string(d));
    EXPECT_FALSE(IsValidDate(y, m, d));
    // A value with a fraction, which no encoded date has, so any write to dt would show.
    TDateTime dt = 123.5;
    EXPECT_FALSE(TryEncodeDate(y, m, d, dt));
    EXPECT_EQ(dt, 123.5);  // left alone
    // 0 is also the serial of 30/12/1899, so only the result of TryEncodeDate tells a refused date
    // from that day.
    EXPECT_EQ(EncodeDate(y, m, d), 0);
  }
  Ymd outside = Decode(-693594);  // the day before 1/1/1
  EXPECT_EQ(outside.y + outside.m + outside.d, 0);
  outside = Decode(2958466);  // 1/1/10000
  EXPECT_EQ(outside.y + outside.m + outside.d, 0);
}

TEST(Clock, DayOfWeekCountsFromSunday) {
  EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 30)), 7);  // Saturday
  // Serial -6: six days before a 7 must give 1, where a plain remainder of a negative number would
  // go below the range.
  EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 24)), 1);  // Sunday, before the zero
  EXPECT_EQ(DayOfWeek(EncodeDate(1800, 1, 1)), 4);    // Wednesday
  EXPECT_EQ(DayOfWeek(EncodeDate(2000, 3, 1)), 4);    // Wednesday
  EXPECT_EQ(DayOfWeek(EncodeDate(2024, 1, 1)), 2);    // Monday
  EXPECT_EQ(DayOfWeek(EncodeDate(2024, 1, 1) + 0.99), 2);
  EXPECT_EQ(DayOfWeek(EncodeDate(2024, 1, 6)), 7);  // Saturday
}

TEST(Clock, TimeOfDay) {
  EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
  EXPECT_EQ(EncodeTime(6, 0, 0, 0), 0.25);
  EXPECT_EQ(EncodeTime(24, 0, 0, 0), 0);
  EXPECT_EQ(EncodeTime(10, 60, 0, 0), 0);
  EXPECT_EQ(EncodeTime(-1, 0, 0, 0), 0);

  int h, mi, s, ms;
  TDateTime dt = EncodeDate(2024, 2, 29) + EncodeTime(23, 59, 59, 999);
  DecodeTime(dt, h, mi, s, ms);
  EXPECT_EQ((std::vector<int>{h, mi, s, ms}), (std::vector<int>{23, 59, 59, 999}));
  Ymd day = Decode(dt);
  EXPECT_EQ(day.d, 29);

  // A hair below midnight is midnight of the next day, not 23:59:59.999 of this one.
  dt = EncodeDate(2024, 2, 29) + 1 - 1e-10;
  DecodeTime(dt, h, mi, s, ms);
  EXPECT_EQ(h + mi + s + ms, 0);
  // The date has to carry over together with the time, or the pair would read 29/2 at 0:00, a
  // whole day early.
  day = Decode(dt);
  EXPECT_EQ(day.m, 3);
  EXPECT_EQ(day.d, 1);

  // Before 1899 the integer part counts back while the fraction is still the time of day.
  DecodeTime(-1.25, h, mi, s, ms);
  // -1.25 is day -1 plus a quarter of a day, 6:00 on 29/12/1899; rounding down to -2 would give
  // 18:00 on the 28th.
  EXPECT_EQ(h, 6);
  EXPECT_EQ(mi, 0);
  day = Decode(-1.25);
  EXPECT_EQ(day.y, 1899);
  EXPECT_EQ(day.d, 29);
}

TEST(Clock, FixedClock) {
  TDateTime at = EncodeDate(2024, 5, 31) + EncodeTime(18, 30, 0, 0);
  SetClock(at);
  EXPECT_TRUE(ClockIsFixed());
  EXPECT_EQ(Now(), at);
  EXPECT_EQ(Date(), EncodeDate(2024, 5, 31));
  // Six hours after 18:30 is 0:30 of the next day, which here also changes the month.
  AdvanceClock(0.25);
  EXPECT_EQ(Date(), EncodeDate(2024, 6, 1));
  Ymd d = Decode(Now());
  EXPECT_EQ(d.m, 6);

  ResetClock();
  EXPECT_FALSE(ClockIsFixed());
  AdvanceClock(1000);  // no effect on the real clock
  TDateTime real = Now();
  EXPECT_GT(real, EncodeDate(2020, 1, 1));
  EXPECT_LT(real, EncodeDate(2200, 1, 1));
  EXPECT_EQ(Date(), std::floor(Now()));
}

TEST(Clock, SystemMomentsInLocalTime) {
  // A zone given by rule, so that the test needs no zone files: one hour east, two in summer.
  const char* before = std::getenv("TZ");
  // Copied because setenv may invalidate the text that getenv returned; afterwards the pointer
  // only tells whether TZ was set.
  std::string saved = before ? before : "";
  setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  tzset();
  struct Case {
    int64_t secs;
    long nsec;
    TDateTime want;
  } cases[] = {
      {0, 0, EncodeDate(1970, 1, 1) + EncodeTime(1, 0, 0, 0)},
      {1719835200, 123456789, EncodeDate(2024, 7, 1) + EncodeTime(14, 0, 0, 123)},  // summer time
      {1735689599, 999999999, EncodeDate(2025, 1, 1) + EncodeTime(0, 59, 59, 999)},
      {1735689600, -5, EncodeDate(2025, 1, 1) + EncodeTime(1, 0, 0, 0)},  // nonsense nanoseconds
  };
  // The tolerance is about 0.09 ms, so a wrong millisecond fails. Nanoseconds are cut, not
  // rounded: 999999999 stays at 999 ms.
  for (const Case& c : cases) EXPECT_NEAR(LocalDateTimeOf(c.secs, c.nsec), c.want, 1e-9) << c.secs;
  if (before)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

int g_slept = 0;

TEST(Clock, TicksAndSleep) {
  int64_t t0 = TickCount();
  SleepMs(15);
  // Only a lower bound, since a busy machine may sleep longer.
  EXPECT_GE(TickCount() - t0, 15);

  g_slept = 0;
  SetSleepHook([](int ms) { g_slept += ms; });
  SleepMs(500);
  SleepMs(1000);
  EXPECT_EQ(g_slept, 1500);
  SetSleepHook(nullptr);
}

}  // namespace
