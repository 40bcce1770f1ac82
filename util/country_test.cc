#include "util/country.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/memory_host.h"

namespace {

CountryFormat Format(int order, char date_separator, char time_separator) {
  CountryFormat country;
  country.available = true;
  country.DateOrder = order;
  country.date_separator = date_separator;
  country.time_separator = time_separator;
  return country;
}

TEST(CountryTest, FormatDateText) {
  struct Case {
    CountryFormat country;
    int year, month, day;
    const char* expected;
  };
  const Case cases[] = {
      {Format(1, '.', ':'), 1993, 12, 15, "15.12.93"},
      {Format(0, '/', ':'), 1993, 12, 15, "12/15/93"},
      {Format(2, '-', ':'), 1993, 12, 15, "93-12-15"},
      {CountryFormat{}, 1993, 12, 15, "93-12-15"},
      // A date separator ":" is used unchanged.
      {Format(1, ':', '.'), 1993, 12, 15, "15:12:93"},
      {Format(0, '/', ':'), 2000, 1, 2, "01/02/00"},
      {Format(0, '/', ':'), 2007, 3, 4, "03/04/07"},
      // Orders the country record cannot mean fall back to YY-MM-DD with "-".
      {Format(3, '.', ':'), 1993, 12, 15, "93-12-15"},
      {Format(7, '/', ':'), 2007, 3, 4, "07-03-04"},
      // The last two digits, also outside four-digit years.
      {Format(1, '.', ':'), 980, 1, 1, "01.01.80"},
      {Format(1, '.', ':'), 5, 1, 1, "01.01.05"},
      {Format(1, '.', ':'), 12345, 1, 1, "01.01.45"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.expected));
    EXPECT_EQ(c.expected, FormatDateText(c.country, c.year, c.month, c.day));
  }
}

TEST(CountryTest, FormatClockText) {
  struct Case {
    CountryFormat country;
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {Format(1, '.', ':'), "14:05:09", "14:05:09"},
      {Format(2, '-', '.'), "14:05:09", "14.05.09"},
      {CountryFormat{}, "14:05:09", "14:05:09"},
      // Only the first eight characters are kept, with or without country.
      {Format(0, '/', '.'), "14:05:09xyz", "14.05.09"},
      {CountryFormat{}, "14:05:09xyz", "14:05:09"},
      {Format(0, '/', '-'), "00:00:00", "00-00-00"},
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
  if (!c.available) return;
  EXPECT_EQ(c.order, country.DateOrder);
  EXPECT_EQ(c.date_separator, country.date_separator);
  EXPECT_EQ(c.time_separator, country.time_separator);
}

TEST(CountryTest, CountryFromLocale) {
  struct Case {
    const char* date_format;
    const char* time_format;
    bool available;
    int order;
    char date_separator;
    char time_separator;
  };
  const Case cases[] = {
      // The "C" locale.
      {"%m/%d/%y", "%H:%M:%S", true, 0, '/', ':'},
      {"%d.%m.%Y", "%H:%M:%S", true, 1, '.', ':'},
      {"%Y-%m-%d", "%H:%M:%S", true, 2, '-', ':'},
      {"%d/%m/%Y", "%H:%M:%S", true, 1, '/', ':'},
      {"%d/%m/%y", "%H.%M.%S", true, 1, '/', '.'},
      {"%e.%m.%Y", "%T", true, 1, '.', ':'},
      {"%D", "%T", true, 0, '/', ':'},
      {"%F", "%R", true, 2, '-', ':'},
      {"%F", "%r", true, 2, '-', ':'},
      {"%-d.%-m.%Y", "%k:%M", true, 1, '.', ':'},
      {"%Od/%Om/%EY", "%OH:%OM:%OS", true, 1, '/', ':'},
      {"%m/%d/%Y", "%I:%M:%S %p", true, 0, '/', ':'},
      // Text around the fields does not matter.
      {"(%d-%m-%Y)", "at %H:%M", true, 1, '-', ':'},
      // Formats that give no order or no separators.
      {"", "%H:%M:%S", false, 0, 0, 0},
      {"%m/%d/%y", "", false, 0, 0, 0},
      {"garbage", "garbage", false, 0, 0, 0},
      {"%d %b %Y", "%H:%M:%S", false, 0, 0, 0},
      {"%a %d.%m.%Y", "%H:%M:%S", false, 0, 0, 0},
      {"%Y. %m. %d.", "%H:%M:%S", false, 0, 0, 0},
      {"%d%m%Y", "%H:%M:%S", false, 0, 0, 0},
      {"%d.%m", "%H:%M:%S", false, 0, 0, 0},
      {"%d.%m.%d", "%H:%M:%S", false, 0, 0, 0},
      {"%Y/%d/%m", "%H:%M:%S", false, 0, 0, 0},
      {"%x", "%X", false, 0, 0, 0},
      {"%m/%d/%y", "%M:%H", false, 0, 0, 0},
      {"%m/%d/%y", "%H%M", false, 0, 0, 0},
      {"%m/%d/%y", "%H", false, 0, 0, 0},
      {"%m/%d/%", "%H:%M:%S", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.date_format) + " / " + c.time_format);
    CountryFormat country = CountryFromLocale(c.date_format, c.time_format);
    ExpectCountry(c, country);
  }
}

TEST(CountryTest, LoadCountryFormatFromSetting) {
  struct Case {
    const char* value;
    bool available;
    int order;
    char date_separator;
    char time_separator;
  };
  const Case cases[] = {
      {"DMY.:", true, 1, '.', ':'},
      {"YMD-.", true, 2, '-', '.'},
      {"MDY/:", true, 0, '/', ':'},
      {"DMY :", true, 1, ' ', ':'},
      {"none", false, 0, 0, 0},
      // Malformed values mean no country information.
      {"", false, 0, 0, 0},
      {"dmy.:", false, 0, 0, 0},
      {"NONE", false, 0, 0, 0},
      {"DMY.", false, 0, 0, 0},
      {"DMY.:.", false, 0, 0, 0},
      {"DYM.:", false, 0, 0, 0},
      {"XYZ.:", false, 0, 0, 0},
      {"de_DE", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    host::MemoryHost host;
    // The variable decides over the locale.
    host.SetLocaleFormats("%Y-%m-%d", "%H.%M.%S");
    host.SetEnv("VELDRIX_COUNTRY", c.value);
    CountryFormat country = LoadCountryFormat(host);
    ExpectCountry(c, country);
  }
}

TEST(CountryTest, LoadCountryFormatFromLocale) {
  struct Case {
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
