#include "util/country.h"

#include <optional>
#include <vector>

#include "host/host.h"
#include "util/strings.h"

namespace {

/// One piece of a strftime-style format: a conversion letter (its flags,
/// width and E/O modifiers dropped) or a literal character.
struct FormatPiece {
  bool conversion = false;
  char c = 0;
};

/// Splits a format into pieces, expanding the composite conversions that a
/// locale may use for its numeric date and time (%D, %F, %T, %R, %r).
std::vector<FormatPiece> SplitFormat(const std::string& format) {
  std::vector<FormatPiece> pieces;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      pieces.push_back({false, format[i]});
      continue;
    }
    ++i;
    // glibc flags (%-d, %_d, %0d, %^d, %#d), a field width and the E/O
    // modifiers change only how a field is spelled, not which field it is.
    while (i < format.size() &&
           (format[i] == '-' || format[i] == '_' || format[i] == '0' ||
            format[i] == '^' || format[i] == '#' ||
            (format[i] >= '1' && format[i] <= '9'))) {
      ++i;
    }
    if (i < format.size() && (format[i] == 'E' || format[i] == 'O')) ++i;
    if (i >= format.size()) {
      pieces.push_back({true, 0});  // a lone "%" at the end: unusable
      break;
    }
    const char* expansion = nullptr;
    switch (format[i]) {
      case '%': pieces.push_back({false, '%'}); continue;
      case 'D': expansion = "%m/%d/%y"; break;
      case 'F': expansion = "%Y-%m-%d"; break;
      case 'T': expansion = "%H:%M:%S"; break;
      case 'R': expansion = "%H:%M"; break;
      case 'r': expansion = "%I:%M:%S %p"; break;
      default: pieces.push_back({true, format[i]}); continue;
    }
    std::vector<FormatPiece> inner = SplitFormat(expansion);
    pieces.insert(pieces.end(), inner.begin(), inner.end());
  }
  return pieces;
}

/// The order that three letters "MDY", "DMY" or "YMD" name; nothing for
/// any other text.
std::optional<DateOrder> OrderOf(const std::string& letters) {
  if (letters == "MDY") return DateOrder::kMonthDayYear;
  if (letters == "DMY") return DateOrder::kDayMonthYear;
  if (letters == "YMD") return DateOrder::kYearMonthDay;
  return std::nullopt;
}

/// The numeric date field a conversion gives: 'D'ay, 'M'onth, 'Y'ear, or 0.
char DateField(char conversion) {
  switch (conversion) {
    case 'd': case 'e': return 'D';
    case 'm': return 'M';
    case 'y': case 'Y': return 'Y';
    default: return 0;
  }
}

/// Order and separator from a date format, or nothing
/// when the format does not give exactly one numeric day, month and year
/// with one character between the first two.
std::optional<std::pair<DateOrder, char>> ReadDateFormat(
    const std::string& format) {
  std::vector<FormatPiece> pieces = SplitFormat(format);
  std::string order;
  std::vector<std::size_t> positions;
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    if (!pieces[k].conversion) continue;
    char field = DateField(pieces[k].c);
    // A month name, a weekday or anything else we cannot write as digits.
    if (field == 0) return std::nullopt;
    if (order.find(field) != std::string::npos) return std::nullopt;
    order += field;
    positions.push_back(k);
  }
  if (order.size() != 3) return std::nullopt;
  if (positions[1] != positions[0] + 2) return std::nullopt;
  char separator = pieces[positions[0] + 1].c;
  std::optional<DateOrder> date_order = OrderOf(order);
  if (!date_order) return std::nullopt;  // one the date texts cannot express
  return std::make_pair(*date_order, separator);
}

/// The character between the hour and the minute of a time format, or
/// nothing when the format does not have an hour, one character, a minute.
std::optional<char> ReadTimeFormat(const std::string& format) {
  std::vector<FormatPiece> pieces = SplitFormat(format);
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    if (!pieces[k].conversion) continue;
    char c = pieces[k].c;
    bool hour = c == 'H' || c == 'I' || c == 'k' || c == 'l';
    if (!hour) return std::nullopt;
    if (k + 2 >= pieces.size() || pieces[k + 1].conversion ||
        !pieces[k + 2].conversion || pieces[k + 2].c != 'M') {
      return std::nullopt;
    }
    return pieces[k + 1].c;
  }
  return std::nullopt;
}

/// The VELDRIX_COUNTRY value: "none", or the order MDY, DMY or YMD and the
/// two separators. Anything else, the empty value too, is taken as no
/// country information: a date in an order the operator did not ask for
/// would be worse than the neutral year-month-day fallback.
CountryFormat CountryFromSetting(const std::string& value) {
  CountryFormat country;
  country.available = false;
  if (value.size() != 5) return country;
  std::optional<DateOrder> order = OrderOf(value.substr(0, 3));
  if (!order) return country;
  country.available = true;
  country.date_order = *order;
  country.date_separator = value[3];
  country.time_separator = value[4];
  return country;
}

}  // namespace

CountryFormat CountryFromLocale(const std::string& date_format,
                                const std::string& time_format) {
  CountryFormat country;
  country.available = false;
  std::optional<std::pair<DateOrder, char>> date = ReadDateFormat(date_format);
  std::optional<char> time = ReadTimeFormat(time_format);
  if (!date || !time) return country;
  country.available = true;
  country.date_order = date->first;
  country.date_separator = date->second;
  country.time_separator = *time;
  return country;
}

CountryFormat LoadCountryFormat(host::Host& host) {
  // A value that is set decides, whatever it is.
  std::optional<std::string> setting = host.GetEnv("VELDRIX_COUNTRY");
  if (setting) {
    if (*setting == "none") return CountryFormat{};
    return CountryFromSetting(*setting);
  }
  std::string date_format;
  std::string time_format;
  if (!host.LocaleFormats(&date_format, &time_format)) return CountryFormat{};
  return CountryFromLocale(date_format, time_format);
}

std::string FormatDateText(const CountryFormat& country, int year, int month,
                           int day) {
  // The last two digits of the year, also for a year below 1000, which the
  // fixed-width text would otherwise give with a blank.
  std::string yy = ZeroPad((year < 0 ? -year : year) % 100, 2);
  std::string mm = ZeroPad(month, 2);
  std::string dd = ZeroPad(day, 2);
  if (country.available) {
    std::string s(1, country.date_separator);
    switch (country.date_order) {
      case DateOrder::kMonthDayYear: return mm + s + dd + s + yy;
      case DateOrder::kDayMonthYear: return dd + s + mm + s + yy;
      case DateOrder::kYearMonthDay: return yy + s + mm + s + dd;
    }
  }
  return yy + "-" + mm + "-" + dd;
}

std::string FormatClockText(const CountryFormat& country,
                            const std::string& text) {
  std::string clock = text.substr(0, 8);
  if (!country.available) return clock;
  clock.resize(8, ' ');
  std::string s(1, country.time_separator);
  return clock.substr(0, 2) + s + clock.substr(3, 2) + s + clock.substr(6, 2);
}
