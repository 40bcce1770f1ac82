#include "lists/appended_entry.h"

#include <gtest/gtest.h>

#include "config/settings.h"
#include "diz/archive_builder_test.h"
#include "host/memory_host.h"

namespace {

// The appended lines of one archive by the area's settings: the area's own
// template character and indent, the line count, the list's line end, and
// DIZ off (the file is not even opened).
TEST(AppendedEntry, FollowsTheAreaSettings) {
  const std::string diz = "50% off #1 tool\r\n second\r\nthird\r\n";
  host::MemoryHost h;
  h.AddFile("/a/LONGNAME.ZIP", BuildLha({{"FILE_ID.DIZ", diz}}));
  const host::FoundFile file{"LONGNAME.ZIP",
                             h.Peek("/a/LONGNAME.ZIP").size, {}, false};
  struct Case {
    const char* label;
    bool diz;
    char template_char;
    int lines;
    int indent;
    std::string line_end;
    std::string expected;
  };
  const Case cases[] = {
      {"defaults", true, '%', 10, 32, "\r\n",
       "LONGNAME.ZIP 50  off #1 tool\r\n" + std::string(32, ' ') +
           " second\r\n" + std::string(32, ' ') + "third\r\n"},
      {"another template character, two lines, LF", true, '#', 2, 27, "\n",
       "LONGNAME.ZIP 50% off  1 tool\n" + std::string(27, ' ') + " second\n"},
      {"without DIZ", false, '%', 10, 32, "\r\n", "LONGNAME.ZIP\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SettingsBlock area;
    area.DIZ = c.diz;
    area.TEMPLATECHAR = c.template_char;
    area.DIZLINES = static_cast<std::uint8_t>(c.lines);
    h.ranges_read.clear();
    std::string note = "left over";
    const std::vector<std::string> description =
        AppendedDescription(h, area, "/a", file, &note);
    EXPECT_EQ(c.expected,
              AppendedLines(file.name, description, c.indent, c.line_end));
    EXPECT_EQ("", note);
    EXPECT_EQ(c.diz, !h.ranges_read.empty());
  }
}

// The conversion that the mailbox's character set selects: code page 437
// stays as it is, UTF-8 gets the box characters as such.
TEST(AppendedEntry, DizLinesAreConvertedFromCodePage437) {
  const std::vector<std::string> lines = {"\xC9\xCD\xBB 100%", "f\x81r"};
  EXPECT_EQ((std::vector<std::string>{"\xC9\xCD\xBB 100 ", "f\x81r"}),
            DizLinesForList(lines, Charset::kCp437, '%'));
  EXPECT_EQ((std::vector<std::string>{
                "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 100 ",
                "f\xC3\xBCr"}),
            DizLinesForList(lines, Charset::kUtf8, '%'));
}

}  // namespace
