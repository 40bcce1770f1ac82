#include "util/clock.h"

#include <gtest/gtest.h>

#include <string>

namespace {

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
