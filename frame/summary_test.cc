/*
 * Checks the console line of the run summary for several start times, clock settings and country
 * formats.
 */
#include "frame/summary.h"

#include <gtest/gtest.h>

#include "host/memory_host.h"
#include "util/country.h"

namespace {

TEST(RunSummaryTest, ElapsedTimeWithTheCountryTimeSeparator) {
  struct Case {
    bool available;
    // Takes effect when available is true: the second case sets '.' and still expects colons.
    char separator;
    const char* start;
    host::LocalDateTime now;
    const char* line;
  } cases[] = {
      {true, '.', "10:00:00", {1995, 6, 15, 10, 1, 15},
       "Worked real hard for 00.01.15, but I'm ready now.\r\n"},
      {false, '.', "10:00:00", {1995, 6, 15, 10, 1, 15},
       "Worked real hard for 00:01:15, but I'm ready now.\r\n"},
      // A run over midnight still counts forward.
      {false, ':', "23:59:50", {1995, 6, 16, 0, 0, 5},
       "Worked real hard for 00:00:15, but I'm ready now.\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    host::MemoryHost host;
    // ShowRunSummary asks the host for the present time, so the clock is set first: 10:00:00 to
    // 10:01:15 gives 00:01:15.
    host.SetNow(c.now);
    Console console(host);
    CountryFormat country;
    country.available = c.available;
    country.time_separator = c.separator;
    ShowRunSummary(host, console, country, c.start);
    EXPECT_EQ(c.line, host.console());
  }
}

}  // namespace
