#include "lists/long_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Which lines of a Linux-kept description list are entries, and what name
// and description they give.
TEST(LongEntryTest, RecognisesEntriesAndEverythingElse) {
  struct Case {
    std::string line;
    Charset charset;
    bool entry;
    std::string name;
    std::string description;
  };
  const Case cases[] = {
      {"fidonet-policy4.txt  FidoNet Policy 4.07", Charset::kCp437, true,
       "fidonet-policy4.txt", "FidoNet Policy 4.07"},
      {"2all.zip 12/15/2010 All in one", Charset::kCp437, true, "2all.zip",
       "12/15/2010 All in one"},
      {"README.TXT\tRead this first", Charset::kCp437, true, "README.TXT",
       "Read this first"},
      {"\"release notes.txt\" Notes", Charset::kCp437, true,
       "release notes.txt", "Notes"},
      {"\"a b\"", Charset::kCp437, true, "a b", ""},
      {"pkzip.exe", Charset::kCp437, true, "pkzip.exe", ""},
      {"old/legacy.zip  Moved", Charset::kCp437, true, "old/legacy.zip",
       "Moved"},
      {"Отчёт.txt \t Годовой отчёт \t", Charset::kUtf8, true, "Отчёт.txt",
       "Годовой отчёт"},
      {"\xA1\xA0\xA7\xA0.zip \x8E\xAF\xA8\xE1", Charset::kCp866, true,
       "\xA1\xA0\xA7\xA0.zip", "\x8E\xAF\xA8\xE1"},
      // Never entries.
      {"", Charset::kCp437, false, "", ""},
      {" continued", Charset::kCp437, false, "", ""},
      {"\tcontinued", Charset::kCp437, false, "", ""},
      {"+ continued", Charset::kCp437, false, "", ""},
      {"| continued", Charset::kCp437, false, "", ""},
      {"> quoted", Charset::kCp437, false, "", ""},
      {"; comment", Charset::kCp437, false, "", ""},
      {"==== Utilities ====", Charset::kCp437, false, "", ""},
      {"---", Charset::kCp437, false, "", ""},
      {"*** New ***", Charset::kCp437, false, "", ""},
      {"═══ Утилиты ═══", Charset::kUtf8, false, "", ""},
      {"\xCD\xCD\xCD Utilities", Charset::kCp437, false, "", ""},
      {"\xCD\xCD\xCD Utilities", Charset::kCp866, false, "", ""},
      {"\"unclosed name", Charset::kCp437, false, "", ""},
      {"\"\" empty", Charset::kCp437, false, "", ""},
      {"bell\x07.zip x", Charset::kCp437, false, "", ""},
      // A letter of CP850 in the range of the box characters is a name.
      {"\xB5\xB5 x", Charset::kCp850, true, "\xB5\xB5", "x"},
      // A box character of UTF-8 is a name in a code page.
      {"═══ x", Charset::kCp437, true, "═══", "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    LongEntry entry;
    ASSERT_EQ(c.entry, ParseLongEntry(c.line, c.charset, &entry));
    if (!c.entry) continue;
    EXPECT_EQ(c.name, entry.name);
    EXPECT_EQ(c.description, LongEntryDescription(c.line, entry));
  }
}

// Appended names read back as themselves: bare where they can, quoted where
// a blank or a leading mark would change them, not at all where no form
// can.
TEST(LongEntryTest, AppendedNamesReadBack) {
  struct Case {
    std::string name;
    bool ok;
    std::string written;
  };
  const Case cases[] = {
      {"pkzip.exe", true, "pkzip.exe"},
      {"release notes.txt", true, "\"release notes.txt\""},
      {"tab\there", false, ""},
      {"+plus.txt", true, "\"+plus.txt\""},
      {";semi", true, "\";semi\""},
      {"----", true, "\"----\""},
      {"\"quoted\"", false, ""},
      {"say \"hi\".txt", false, ""},
      {"a\"b.txt", true, "a\"b.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string written;
    ASSERT_EQ(c.ok, LongEntryName(c.name, Charset::kUtf8, &written));
    if (!c.ok) continue;
    EXPECT_EQ(c.written, written);
    LongEntry entry;
    ASSERT_TRUE(ParseLongEntry(written, Charset::kUtf8, &entry));
    EXPECT_EQ(c.name, entry.name);
  }
}

// Lines keep their own ends; a Ctrl-Z ends the text.
TEST(LongEntryTest, LinesKeepTheirEnds) {
  const std::string text = "a\r\nb\nc\rd\n\ne";
  LongLineReader reader(text);
  std::vector<std::string> got;
  std::string_view line, end;
  while (reader.Next(&line, &end)) {
    got.push_back(std::string(line) + "|" + std::string(end));
  }
  const std::vector<std::string> expected = {"a|\r\n", "b|\n", "c|\r",
                                             "d|\n",   "|\n",  "e|"};
  EXPECT_EQ(expected, got);
  EXPECT_EQ(3u, LongTextEnd("ab\n\x1A" "cd"));
  EXPECT_EQ(4u, LongTextEnd("ab\nc"));
}

}  // namespace
