#ifndef VELDRIX_UTIL_CLOCK_H_
#define VELDRIX_UTIL_CLOCK_H_

#include <string>

namespace host {
struct Host;
struct LocalDateTime;
}

/// The current time of day as "hh:mm:ss".
std::string CurrentTimeText(host::Host& host);

/// The time from start to end ("hh:mm:ss" both) as "hh:mm:ss"; an end earlier
/// than the start (a run over midnight) adds 24 hours.
std::string TimeDiff(const std::string& start, const std::string& end);

/// The date lies at most days days before or after today (365-day years, no
/// leap days).
bool IsWithinDays(host::Host& host, int days, int year, int month, int day);

/// IsWithinDays against a date read from the clock once, for a run of files.
bool IsWithinDaysOf(const host::LocalDateTime& today, int days, int year,
                    int month, int day);

#endif  // VELDRIX_UTIL_CLOCK_H_
