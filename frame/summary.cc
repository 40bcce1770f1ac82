/*
 * Works out the time elapsed since the start and writes it to the console in the country's format.
 */
#include "frame/summary.h"

#include "util/clock.h"
#include "util/country.h"

void ShowRunSummary(host::Host& host, Console& console,
                    const CountryFormat& country,
                    const std::string& start_time) {
  std::string now = CurrentTimeText(host);
  // Eight characters are the length of hh:mm:ss.
  std::string elapsed = TimeDiff(start_time, now).substr(0, 8);
  elapsed = FormatClockText(country, elapsed);
  console.WriteLine("Worked real hard for " + elapsed + ", but I'm ready now.");
}
