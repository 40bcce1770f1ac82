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

}  // namespace
