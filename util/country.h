#ifndef VELDRIX_UTIL_COUNTRY_H_
#define VELDRIX_UTIL_COUNTRY_H_

#include <string>

namespace host {
struct Host;
}

/// The order of day, month and year in a date text.
enum class DateOrder { kMonthDayYear, kDayMonthYear, kYearMonthDay };

/// The country's date order and separators, read once at start-up.
struct CountryFormat {
  bool available = false;
  DateOrder date_order = DateOrder::kMonthDayYear;
  char date_separator = '/';
  char time_separator = ':';
};

/// From VELDRIX_COUNTRY ("none", or order letters + date separator + time
/// separator, such as "DMY.:"), else from the C library's locale. Never fails.
CountryFormat LoadCountryFormat(host::Host& host);

/// Reads a D_FMT/T_FMT pair ("%d.%m.%Y", "%H:%M:%S") into a format; available
/// is false when they do not give an order and both separators.
CountryFormat CountryFromLocale(const std::string& date_format,
                                const std::string& time_format);

/// 8 characters: the date in the country's order, two-digit year.
std::string FormatDateText(const CountryFormat& country, int year, int month,
                           int day);

/// The hh:mm:ss text with the country's time separator.
std::string FormatClockText(const CountryFormat& country,
                            const std::string& text);

#endif  // VELDRIX_UTIL_COUNTRY_H_
