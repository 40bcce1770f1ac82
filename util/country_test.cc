/*
 * Table-driven checks of how a country setting or a pair of locale formats becomes a
 * CountryFormat, and how that format then shapes date and clock text. The two formatters are tried
 * first on hand-built formats, then the parsing of locale formats and of VELDRIX_COUNTRY, and the
 * last test runs the whole path from a host to the finished texts. Rows share no state: each one
 * that needs a host builds its own MemoryHost, so a variable set for one row cannot reach the
 * next.
 */
#include "util/country.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/memory_host.h"

namespace {

// MDY also fills the order column in rows that expect no country information; ExpectCountry
// returns before it would compare it there.
constexpr DateOrder MDY = DateOrder::kMonthDayYear;
constexpr DateOrder DMY = DateOrder::kDayMonthYear;
constexpr DateOrder YMD = DateOrder::kYearMonthDay;

// Sets available, without which both formatters ignore the order and the separators given here.
CountryFormat Format(DateOrder order, char date_separator,
                     char time_separator) {
  CountryFormat country;
  country.available = true;
  country.date_order = order;
  country.date_separator = date_separator;
  country.time_separator = time_separator;
  return country;
}

// A default CountryFormat carries month-day-year and "/" but is not available, so its row must
// still give "93-12-15"; a formatter that used the order without looking at available would give
// "12/15/93". The year is reduced modulo 100 and padded to two digits: 12345 gives "45", 5 gives
// "05" and 2000 gives "00".
TEST(CountryTest, FormatDateText) {
  struct Case {
    CountryFormat country;
    int year, month, day;
    const char* expected;
  };
  const Case cases[] = {
      {Format(DMY, '.', ':'), 1993, 12, 15, "15.12.93"},
      {Format(MDY, '/', ':'), 1993, 12, 15, "12/15/93"},
      {Format(YMD, '-', ':'), 1993, 12, 15, "93-12-15"},
      {CountryFormat{}, 1993, 12, 15, "93-12-15"},
      // A date separator ":" is used unchanged.
      {Format(DMY, ':', '.'), 1993, 12, 15, "15:12:93"},
      {Format(MDY, '/', ':'), 2000, 1, 2, "01/02/00"},
      {Format(MDY, '/', ':'), 2007, 3, 4, "03/04/07"},
      // The last two digits, also outside four-digit years.
      {Format(DMY, '.', ':'), 980, 1, 1, "01.01.80"},
      {Format(DMY, '.', ':'), 5, 1, 1, "01.01.05"},
      {Format(DMY, '.', ':'), 12345, 1, 1, "01.01.45"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.expected));
    // One side is a std::string, so this compares the characters and not the pointers.
    EXPECT_EQ(c.expected, FormatDateText(c.country, c.year, c.month, c.day));
  }
}

// With a country, the digits are taken from positions 0, 3 and 6 of the text and joined by the
// country's separator, so the separators at 2 and 5 are dropped whatever they were. Without one,
// the first eight characters come back with their own separators.
TEST(CountryTest, FormatClockText) {
  struct Case {
    CountryFormat country;
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {Format(DMY, '.', ':'), "14:05:09", "14:05:09"},
      {Format(YMD, '-', '.'), "14:05:09", "14.05.09"},
      {CountryFormat{}, "14:05:09", "14:05:09"},
      // Only the first eight characters are kept, with or without country.
      {Format(MDY, '/', '.'), "14:05:09xyz", "14.05.09"},
      {CountryFormat{}, "14:05:09xyz", "14:05:09"},
      {Format(MDY, '/', '-'), "00:00:00", "00-00-00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " -> " + c.expected);
    EXPECT_EQ(c.expected, FormatClockText(c.country, c.text));
  }
}

// Compares the facts that a case of the two tables below expects: whether
// there is country information, and then its order and separators.
template <typename Case>
void ExpectCountry(const Case& c, const CountryFormat& country) {
  EXPECT_EQ(c.available, country.available);
  // The zero separators in such rows are only filler. A rejected format leaves CountryFormat at
  // its defaults "/" and ":", so comparing them would fail.
  if (!c.available) return;
  EXPECT_EQ(c.order, country.date_order);
  EXPECT_EQ(c.date_separator, country.date_separator);
  EXPECT_EQ(c.time_separator, country.time_separator);
}

// The rejected rows each stop at a different check. In "%Y. %m. %d." two characters stand between
// year and month, so the fields sit at pieces 0 and 3 instead of 0 and 2; "%d%m%Y" has none
// between them. "%Y/%d/%m" reads as "YDM", which has no DateOrder, and "%d.%m.%d" repeats the day.
// The "%" at the end of "%m/%d/%" becomes a conversion without a letter, which is no date field.
TEST(CountryTest, CountryFromLocale) {
  struct Case {
    const char* date_format;
    const char* time_format;
    bool available;
    DateOrder order;
    char date_separator;
    char time_separator;
  };
  const Case cases[] = {
      // The "C" locale.
      {"%m/%d/%y", "%H:%M:%S", true, MDY, '/', ':'},
      {"%d.%m.%Y", "%H:%M:%S", true, DMY, '.', ':'},
      {"%Y-%m-%d", "%H:%M:%S", true, YMD, '-', ':'},
      {"%d/%m/%Y", "%H:%M:%S", true, DMY, '/', ':'},
      {"%d/%m/%y", "%H.%M.%S", true, DMY, '/', '.'},
      {"%e.%m.%Y", "%T", true, DMY, '.', ':'},
      {"%D", "%T", true, MDY, '/', ':'},
      {"%F", "%R", true, YMD, '-', ':'},
      {"%F", "%r", true, YMD, '-', ':'},
      {"%-d.%-m.%Y", "%k:%M", true, DMY, '.', ':'},
      {"%Od/%Om/%EY", "%OH:%OM:%OS", true, DMY, '/', ':'},
      {"%m/%d/%Y", "%I:%M:%S %p", true, MDY, '/', ':'},
      // Text around the fields does not matter.
      {"(%d-%m-%Y)", "at %H:%M", true, DMY, '-', ':'},
      // Formats that give no order or no separators.
      {"", "%H:%M:%S", false, MDY, 0, 0},
      {"%m/%d/%y", "", false, MDY, 0, 0},
      {"garbage", "garbage", false, MDY, 0, 0},
      {"%d %b %Y", "%H:%M:%S", false, MDY, 0, 0},
      {"%a %d.%m.%Y", "%H:%M:%S", false, MDY, 0, 0},
      {"%Y. %m. %d.", "%H:%M:%S", false, MDY, 0, 0},
      {"%d%m%Y", "%H:%M:%S", false, MDY, 0, 0},
      {"%d.%m", "%H:%M:%S", false, MDY, 0, 0},
      {"%d.%m.%d", "%H:%M:%S", false, MDY, 0, 0},
      {"%Y/%d/%m", "%H:%M:%S", false, MDY, 0, 0},
      {"%x", "%X", false, MDY, 0, 0},
      {"%m/%d/%y", "%M:%H", false, MDY, 0, 0},
      {"%m/%d/%y", "%H%M", false, MDY, 0, 0},
      {"%m/%d/%y", "%H", false, MDY, 0, 0},
      {"%m/%d/%", "%H:%M:%S", false, MDY, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.date_format) + " / " + c.time_format);
    CountryFormat country = CountryFromLocale(c.date_format, c.time_format);
    ExpectCountry(c, country);
  }
}

// The value must be exactly five characters with an upper-case order in the first three. "de_DE"
// has the right length and fails only on "de_", while "DMY." and "DMY.:." fail on length alone. A
// blank is accepted as a separator, as in "DMY :".
TEST(CountryTest, LoadCountryFormatFromSetting) {
  struct Case {
    const char* value;
    bool available;
    DateOrder order;
    char date_separator;
    char time_separator;
  };
  const Case cases[] = {
      {"DMY.:", true, DMY, '.', ':'},
      {"YMD-.", true, YMD, '-', '.'},
      {"MDY/:", true, MDY, '/', ':'},
      {"DMY :", true, DMY, ' ', ':'},
      {"none", false, MDY, 0, 0},
      // Malformed values mean no country information.
      {"", false, MDY, 0, 0},
      {"dmy.:", false, MDY, 0, 0},
      {"NONE", false, MDY, 0, 0},
      {"DMY.", false, MDY, 0, 0},
      {"DMY.:.", false, MDY, 0, 0},
      {"DYM.:", false, MDY, 0, 0},
      {"XYZ.:", false, MDY, 0, 0},
      {"de_DE", false, MDY, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    host::MemoryHost host;
    // The variable decides over the locale.
    host.SetLocaleFormats("%Y-%m-%d", "%H.%M.%S");
    host.SetEnv("VELDRIX_COUNTRY", c.value);
    // The locale set above is a valid one, so a malformed value that fell through to it would come
    // back as available and fail its row.
    CountryFormat country = LoadCountryFormat(host);
    ExpectCountry(c, country);
  }
}

// Goes from the host to the finished texts, so a fallback shows as "93-12-15" with the clock text
// unchanged. In the "none" row the locale's time separator is ".", and the expected "14:05:09"
// shows that it was not used.
TEST(CountryTest, LoadCountryFormatFromLocale) {
  struct Case {
    // No value leaves the variable unset, so the locale decides; an empty string sets it, and the
    // locale is then not asked.
    std::optional<std::string> setting;
    std::optional<std::pair<std::string, std::string>> locale;
    const char* date;  // 15 December 1993 as the run would write it
    const char* time;  // 14:05:09 likewise
  };
  using Locale = std::pair<std::string, std::string>;
  const Case cases[] = {
      {std::nullopt, Locale{"%m/%d/%y", "%H:%M:%S"}, "12/15/93", "14:05:09"},
      {std::nullopt, Locale{"%d.%m.%Y", "%H:%M:%S"}, "15.12.93", "14:05:09"},
      {std::nullopt, Locale{"%Y-%m-%d", "%H.%M.%S"}, "93-12-15", "14.05.09"},
      {std::nullopt, Locale{"%d/%m/%Y", "%T"}, "15/12/93", "14:05:09"},
      {std::nullopt, Locale{"garbage", "%H:%M:%S"}, "93-12-15", "14:05:09"},
      {std::nullopt, std::nullopt, "93-12-15", "14:05:09"},
      // An empty variable is set all the same: no country information.
      {"", Locale{"%d.%m.%Y", "%H:%M:%S"}, "93-12-15", "14:05:09"},
      {"none", Locale{"%d.%m.%Y", "%H.%M.%S"}, "93-12-15", "14:05:09"},
      {"DMY.:", std::nullopt, "15.12.93", "14:05:09"},
      {"YMD-.", std::nullopt, "93-12-15", "14.05.09"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.date) + " " + c.time);
    host::MemoryHost host;
    if (c.setting) host.SetEnv("VELDRIX_COUNTRY", *c.setting);
    if (c.locale) host.SetLocaleFormats(c.locale->first, c.locale->second);
    CountryFormat country = LoadCountryFormat(host);
    EXPECT_EQ(c.date, FormatDateText(country, 1993, 12, 15));
    EXPECT_EQ(c.time, FormatClockText(country, "14:05:09"));
  }
}

}  // namespace
