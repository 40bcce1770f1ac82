#include "util/clock.h"

#include <cstdint>

#include "host/host.h"
#include "util/strings.h"

namespace {

constexpr int kSecondsPerDay = 24 * 60 * 60;

constexpr int kMonthLength[12] = {31, 28, 31, 30, 31, 30,
                                  31, 31, 30, 31, 30, 31};

/// 365 days to every year, no leap days: the lists have always counted so.
std::int64_t DayNumber(int year, int month, int day) {
  std::int64_t number = 365 * static_cast<std::int64_t>(year) + day;
  for (int m = 1; m < month && m <= 12; ++m) number += kMonthLength[m - 1];
  return number;
}

/// The two-digit number at pos of a time text; a character that is not a
/// digit counts as 0 (the texts come from CurrentTimeText, so it never is).
int TwoDigits(const std::string& text, std::size_t pos) {
  int value = 0;
  for (std::size_t k = pos; k < pos + 2; ++k) {
    int digit = k < text.size() && text[k] >= '0' && text[k] <= '9'
                    ? text[k] - '0'
                    : 0;
    value = value * 10 + digit;
  }
  return value;
}

int SecondsOfDay(const std::string& text) {
  return TwoDigits(text, 0) * 3600 + TwoDigits(text, 3) * 60 +
         TwoDigits(text, 6);
}

std::string ClockText(int hour, int minute, int second) {
  return ZeroPad(hour, 2) + ":" + ZeroPad(minute, 2) + ":" +
         ZeroPad(second, 2);
}

}  // namespace

std::string CurrentTimeText(host::Host& host) {
  host::LocalDateTime now = host.Now();
  return ClockText(now.hour, now.minute, now.second);
}

std::string TimeDiff(const std::string& start, const std::string& end) {
  int seconds = SecondsOfDay(end) - SecondsOfDay(start);
  if (seconds < 0) seconds += kSecondsPerDay;  // the run went over midnight
  seconds %= kSecondsPerDay;
  return ClockText(seconds / 3600, seconds / 60 % 60, seconds % 60);
}

bool IsWithinDays(host::Host& host, int days, int year, int month, int day) {
  return IsWithinDaysOf(host.Now(), days, year, month, day);
}

bool IsWithinDaysOf(const host::LocalDateTime& today, int days, int year,
                    int month, int day) {
  std::int64_t distance = DayNumber(today.year, today.month, today.day) -
                          DayNumber(year, month, day);
  if (distance < 0) distance = -distance;
  return distance <= days;
}
