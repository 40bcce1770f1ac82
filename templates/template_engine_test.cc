/*
 * Compares whole result strings of placeholder expansion, run on an in-memory host set to a fixed
 * time. An Expansion holds the host, country, settings and counts of one run; Expand passes them
 * to ExpandTemplate for lines that must succeed, FailingExpand for lines that must end in an
 * error. Tests change its fields before they expand. Table tests build a new Expansion for each
 * case, so neither settings nor console text carry over. FormatField is called directly, without
 * host or settings.
 */
#include "templates/template_engine.h"

#include <gtest/gtest.h>

#include <string>

#include "config/settings.h"
#include "frame/run_test_support.h"
#include "host/memory_host.h"
#include "util/country.h"

namespace {

struct Expansion {
  host::MemoryHost host;
  CountryFormat country;
  SettingsBlock settings;
  ListCounts total;  // the counts of the whole run
  ListCounts area;   // the counts of the current area

  Expansion() {
    settings.SYSOPNAME = "Host";
    settings.SYSTEMNAME = "Sys";
    settings.AREANAME = "Games";
    settings.AREADIR = "C:\\FILES\\UTIL\\";
    // All eight counts differ, so a wrong scope or letter shows in the result. 5000000000 does not
    // fit in 32 bits.
    total = {7, 6, 5, 5000000000};
    area = {3, 2, 1, 4096};
    // Month, hour, minute and second have one digit, so the expected 15.06.95 and 09:08:07 also
    // prove the zero padding.
    host.SetNow({1995, 6, 15, 9, 8, 7});
    country.available = true;
    country.date_order = DateOrder::kDayMonthYear;
    country.date_separator = '.';
    country.time_separator = ':';
  }

  std::string Expand(const std::string& line,
                     LineScope scope = LineScope::kList,
                     LinePart part = LinePart::kHeader) {
    std::string result;
    RunError error;
    EXPECT_TRUE(ExpandTemplate(host, country, settings, scope, part,
                               Counts(scope), line, &result, &error))
        << error.message;
    return result;
  }

  // The footer counts of the scope, as the list writer hands them over.
  const ListCounts& Counts(LineScope scope) const {
    return scope == LineScope::kArea ? area : total;
  }

  // The exit code of an expansion that must fail; the console shows the
  // error as the run would.
  int FailingExpand(const std::string& line, LineScope scope = LineScope::kList,
                    LinePart part = LinePart::kHeader) {
    std::string result;
    Console console(host);
    // -1 is handed in as the result for success, so getting it back means that the line expanded
    // although it had to fail.
    int code = ExitCodeOf(
        [&](RunError* error) {
          return ExpandTemplate(host, country, settings, scope, part,
                                Counts(scope), line, &result, error);
        },
        -1, &console);
    if (code == -1) ADD_FAILURE() << "expanded to \"" << result << "\"";
    return code;
  }
};

TEST(TemplateEngineTest, ValuesAndAlignment) {
  struct Case {
    std::string line;
    std::string expected;
  };
  // Centring puts the odd blank on the right: %YC09 has 5 blanks to place around Host, 2 before
  // and 3 after. A width below the value's keeps its first characters, even with R. The 30 of
  // %ML00 is the default of NEWFILESDAYS, which the fixture leaves alone.
  const Case cases[] = {
      {"%YL10:", "Host      :"},
      {"%yr10", "      Host"},
      {"%YC10", "   Host   "},
      {"%YC09", "  Host   "},
      {"%yc09", "  Host   "},
      {"%YL00", "Host"},
      {"%YL02", "Ho"},
      {"%YR02", "Ho"},
      {"%YC02", "Ho"},
      {"Sysop: %YL00.", "Sysop: Host."},
      {"%YL00 runs %ZL00", "Host runs Sys"},
      {"%ZR05", "  Sys"},
      {"%ML00 days", "30 days"},
      {"%MR04", "  30"},
      {"%DL00", "15.06.95"},
      {"%DC10", " 15.06.95 "},
      {"%TL00", "09:08:07"},
      {"%tr09", " 09:08:07"},
      // Unknown letters and alignments are no error and stay as they are.
      {"%XL05", "%XL05"},
      {"%YQ05", "%YQ05"},
      {"%yq05 %YL00", "%yq05 Host"},
      {"%Y 05", "%Y 05"},
      {"no placeholder at all", "no placeholder at all"},
      {"", ""},
      // Scope List: area values and counters do not apply.
      {"%AL00 %IL00", "%AL00 %IL00"},
      {"%FR05 %BL00 %NL00 %OL00", "%FR05 %BL00 %NL00 %OL00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Expansion e;
    EXPECT_EQ(c.expected, e.Expand(c.line));
  }
}

TEST(TemplateEngineTest, ScopeAndPartDecideWhatExpands) {
  struct Case {
    LineScope scope;
    LinePart part;
    std::string expected;
  };
  const std::string line = "%AL00|%IL00|%FR05|%BL00|%NL00|%OL00|%YL00";
  // Area name and directory depend on the scope alone, counters on the part alone; the scope then
  // picks which counts a footer shows, 7 files for the run or 3 for the area.
  const Case cases[] = {
      {LineScope::kList, LinePart::kHeader,
       "%AL00|%IL00|%FR05|%BL00|%NL00|%OL00|Host"},
      {LineScope::kList, LinePart::kEntry,
       "%AL00|%IL00|%FR05|%BL00|%NL00|%OL00|Host"},
      {LineScope::kList, LinePart::kFooter,
       "%AL00|%IL00|    7|5000000000|6|5|Host"},
      {LineScope::kArea, LinePart::kHeader,
       "Games|C:\\FILES\\UTIL|%FR05|%BL00|%NL00|%OL00|Host"},
      {LineScope::kArea, LinePart::kEntry,
       "Games|C:\\FILES\\UTIL|%FR05|%BL00|%NL00|%OL00|Host"},
      {LineScope::kArea, LinePart::kFooter,
       "Games|C:\\FILES\\UTIL|    3|4096|2|1|Host"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.part));
    Expansion e;
    EXPECT_EQ(c.expected, e.Expand(line, c.scope, c.part));
  }
}

TEST(TemplateEngineTest, DateAndTimeFollowTheCountry) {
  Expansion e;
  e.country.date_order = DateOrder::kYearMonthDay;
  e.country.date_separator = '-';
  e.country.time_separator = '.';
  EXPECT_EQ("95-06-15 09.08.07", e.Expand("%DL00 %TL00"));
  // The separator fields keep their values, yet the time is expected with colons again:
  // time_separator does not count while available is false.
  e.country.available = false;
  EXPECT_EQ("95-06-15 09:08:07", e.Expand("%DL00 %TL00"));
}

TEST(TemplateEngineTest, OtherTemplateCharacter) {
  Expansion e;
  e.settings.TEMPLATECHAR = '#';
  // With % as the template character this line would fail at its first percent sign, as the fourth
  // and fifth characters from there are Y and L, not digits.
  EXPECT_EQ("100% %YL00 Host", e.Expand("100% %YL00 #YL00"));
}

TEST(TemplateEngineTest, MalformedPlaceholdersEndTheRun) {
  struct Case {
    std::string line;
    std::string text;  // what the message shows
  };
  // The digits are checked before the letter, so %XLab fails although %XL05 is left alone. The
  // message quotes at most five characters from the template character on, fewer where the line
  // ends.
  const Case cases[] = {
      {"%YL5x", "%YL5x"},
      {"line ends in %YL5", "%YL5"},
      {"line ends in %", "%"},
      {"100% sure", "% sur"},
      {"%X", "%X"},
      {"%XLab", "%XLab"},
      {"%YL00 then %YL0", "%YL0"},
      // The second template character needs its own digits.
      {"%%L05", "%L05"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Expansion e;
    EXPECT_EQ(exit_code::kTemplate, e.FailingExpand(c.line));
    EXPECT_EQ("Error: " + c.text + " is not a valid template!\r\n",
              e.host.console());
  }
}

TEST(TemplateEngineTest, ValueHoldingTheTemplateCharacter) {
  Expansion e;
  // The value's own first character is not looked at again ...
  e.settings.SYSOPNAME = "%ZL00";
  EXPECT_EQ("%ZL00", e.Expand("%YL00"));
  // ... but the rest of it is.
  e.settings.SYSOPNAME = "x%ZL00";
  EXPECT_EQ("xSys", e.Expand("%YL00"));
}

TEST(TemplateEngineTest, SelfInsertingValueEndsAtTheLengthLimit) {
  Expansion e;
  // Each round swaps five characters for six and moves the placeholder one to the right. After 250
  // rounds the line is 255 long; the next cuts off the last 0, and the remaining %YL0 is
  // malformed.
  e.settings.SYSOPNAME = "A%YL00";
  EXPECT_EQ(exit_code::kTemplate, e.FailingExpand("%YL00"));
  EXPECT_EQ("Error: %YL0 is not a valid template!\r\n", e.host.console());
}

TEST(TemplateEngineTest, EmptyValueRemovesThePlaceholder) {
  Expansion e;
  e.settings.SYSOPNAME = "";
  EXPECT_EQ("[]", e.Expand("[%YL00]"));
  EXPECT_EQ("[     ]", e.Expand("[%YC05]"));
  // The next placeholder now starts at the scan position and is not seen.
  EXPECT_EQ("%ZL00", e.Expand("%YL00%ZL00"));
  EXPECT_EQ(" Sys", e.Expand("%YL00 %ZL00"));
}

TEST(TemplateEngineTest, LinesAreCutAt255) {
  Expansion e;
  std::string head(250, 'x');
  // The line is exactly 255 long before expansion. The field of ten would make it 260, so the last
  // five blanks are cut.
  EXPECT_EQ(head + "Host ", e.Expand(head + "%YL10"));
  EXPECT_EQ(std::string(255, 'y'), e.Expand(std::string(300, 'y')));
}

TEST(TemplateEngineTest, SpaceAsTemplateCharacter) {
  Expansion e;
  e.settings.TEMPLATECHAR = ' ';
  EXPECT_EQ("ab", e.Expand("ab"));
  EXPECT_EQ("Host", e.Expand(" YL00"));
  EXPECT_EQ(exit_code::kTemplate, e.FailingExpand("a b"));
  // Two blanks follow the colon: the message's own and the template character it quotes.
  EXPECT_EQ("Error:  b is not a valid template!\r\n", e.host.console());
}

TEST(FormatFieldTest, ReplacesFiveCharacters) {
  struct Case {
    std::string line;
    int position;
    char alignment;
    int width;
    std::string value;
    std::string expected;
  };
  // Positions count from 1, so 3 replaces the third to seventh characters. Alignment and width
  // come from the arguments; the digits in the line are not read.
  const Case cases[] = {
      {"ab%YL05cd", 3, 'L', 5, "xy", "abxy   cd"},
      {"ab%YR05cd", 3, 'R', 5, "xy", "ab   xycd"},
      {"ab%YC05cd", 3, 'C', 5, "xy", "ab xy  cd"},
      {"ab%YL00cd", 3, 'L', 0, "value", "abvaluecd"},
      {"ab%YL00cd", 3, 'L', 0, "", "abcd"},
      {"ab%YL03cd", 3, 'L', 3, "value", "abvalcd"},
      {"ab%YQ05cd", 3, 'Q', 5, "xy", "ab%YQ05cd"},
      {"%YL05", 1, 'L', 5, "", "     "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(c.expected,
              FormatField(c.line, c.position, c.alignment, c.width, c.value));
  }
  // Padding to 99 gives a line of 349 characters, and the cut at 255 leaves just the value.
  EXPECT_EQ(std::string(250, 'x') + "12345",
            FormatField(std::string(250, 'x') + "%YL99", 251, 'L', 99,
                        "12345"));
}

}  // namespace
