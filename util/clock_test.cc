/*
 * Checks the time-of-day text, the difference of two such texts and the day-distance test, each
 * from a table of cases. Where the current time matters it comes from a MemoryHost set with
 * SetNow, so the results do not depend on the day or hour of the run.
 */
#include "util/clock.h"

#include <gtest/gtest.h>

#include <string>

#include "host/memory_host.h"

namespace {

TEST(ClockTest, CurrentTimeText) {
  struct Case {
    host::LocalDateTime now;
    const char* expected;
  };
  // Single-digit parts must be padded with a zero, since TimeDiff reads its digits at fixed
  // positions.
  const Case cases[] = {
      {{1993, 12, 15, 9, 5, 0}, "09:05:00"},
      {{1993, 12, 15, 0, 0, 0}, "00:00:00"},
      {{1993, 12, 15, 23, 59, 59}, "23:59:59"},
      {{2024, 2, 29, 14, 5, 9}, "14:05:09"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    host::MemoryHost host;
    host.SetNow(c.now);
    EXPECT_EQ(c.expected, CurrentTimeText(host));
  }
}

TEST(ClockTest, TimeDiff) {
  struct Case {
    const char* start;
    const char* end;
    const char* expected;
  };
  // From 23:59:30 to 00:00:10 is 10 - 86370 = -86360 seconds; adding a day of 86400 gives 40.
  // Equal times give zero, not a whole day.
  const Case cases[] = {
      {"10:00:00", "11:01:15", "01:01:15"},
      {"10:00:00", "10:00:00", "00:00:00"},
      {"00:00:00", "23:59:59", "23:59:59"},
      {"12:59:59", "13:00:00", "00:00:01"},
      // A run over midnight: the end is on the next day.
      {"23:59:30", "00:00:10", "00:00:40"},
      {"23:00:00", "01:30:00", "02:30:00"},
      {"00:00:01", "00:00:00", "23:59:59"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " .. " + c.end);
    EXPECT_EQ(c.expected, TimeDiff(c.start, c.end));
  }
}

TEST(ClockTest, IsWithinDays) {
  struct Case {
    host::LocalDateTime today;
    int days;
    int year, month, day;
    bool expected;
  };
  const host::LocalDateTime mid_june{1995, 6, 15, 12, 0, 0};
  // Both ends of the range count: 12 June is exactly 3 days from the 15th and is within 3. By
  // month lengths 28 February is day 59 and 1 March day 60 in every year.
  const Case cases[] = {
      {mid_june, 0, 1995, 6, 15, true},
      {mid_june, 0, 1995, 6, 14, false},
      {mid_june, 0, 1995, 6, 16, false},
      {mid_june, 3, 1995, 6, 12, true},
      {mid_june, 3, 1995, 6, 11, false},
      // The future counts like the past.
      {mid_june, 3, 1995, 6, 17, true},
      {mid_june, 3, 1995, 6, 18, true},
      {mid_june, 3, 1995, 6, 19, false},
      {mid_june, 1, 1995, 5, 31, false},
      {{1995, 6, 1, 0, 0, 0}, 1, 1995, 5, 31, true},
      {{1994, 1, 1, 0, 0, 0}, 1, 1993, 12, 31, true},
      // No leap days: 28 February to 1 March is one day, also in 1996.
      {{1996, 3, 1, 0, 0, 0}, 1, 1996, 2, 28, true},
      {{1995, 3, 1, 0, 0, 0}, 1, 1995, 2, 28, true},
      // A calendar year is 365 days.
      {{1996, 6, 15, 0, 0, 0}, 365, 1995, 6, 15, true},
      {{1996, 6, 15, 0, 0, 0}, 364, 1995, 6, 15, false},
      {{1997, 6, 15, 0, 0, 0}, 255, 1995, 6, 15, false},
      {mid_june, 255, 1995, 1, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" +
                 std::to_string(c.day) + " within " + std::to_string(c.days));
    host::MemoryHost host;
    host.SetNow(c.today);
    EXPECT_EQ(c.expected, IsWithinDays(host, c.days, c.year, c.month, c.day));
  }
}

}  // namespace
