/*
 * Builds the console text and list text that end-to-end runs are compared with, and prepares the
 * mailbox files those runs read. The expected console is put together from the start: banner, one
 * progress line per configuration line, then whatever the test adds. ExpectConsole compares that
 * head byte for byte and leaves only the rest to a pattern, since the elapsed time varies.
 */
#include "tests/e2e_support.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <regex>

#include <gtest/gtest.h>

std::string CheckingLines(int count) {
  std::string text;
  for (int n = 1; n <= count; ++n) {
    text += "Checking configfile line " + std::to_string(n) + "\r\n";
  }
  return text;
}

// Each element of config must be one line of the file, as the vector's size gives the number of
// progress lines.
std::string ConsoleAfterChecks(const std::vector<std::string>& config) {
  return kBanner + CheckingLines(static_cast<int>(config.size()));
}

void ExpectConsole(const MailboxFixture::Result& result, int code,
                   const std::string& head, const std::string& tail_pattern) {
  EXPECT_EQ(code, result.exit_code) << result.output;
  // Stops here on short output, because substr below throws when head.size() lies past the end.
  ASSERT_GE(result.output.size(), head.size()) << result.output;
  EXPECT_EQ(head, result.output.substr(0, head.size()));
  std::string tail = result.output.substr(head.size());
  EXPECT_TRUE(std::regex_match(tail, std::regex(tail_pattern))) << tail;
}

void ExpectFinished(const MailboxFixture::Result& result,
                    const std::string& before_summary) {
  ExpectConsole(result, 0, before_summary, kSummaryPattern);
}

std::string CreditBox() {
  std::string top = " \xC9" + std::string(76, '\xCD') + "\xBB";
  std::string text = "Compiled by Arbelon V1.00";
  // The text has 25 characters, so 51 blanks remain: 25 go before it and the odd one makes 26
  // after it.
  std::size_t before = (76 - text.size()) / 2;
  std::string middle = " \xBA" + std::string(before, ' ') + text +
                       std::string(76 - text.size() - before, ' ') + "\xBA";
  std::string bottom = " \xC8" + std::string(76, '\xCD') + "\xBC";
  return CrLf({"", top, middle, bottom});
}

std::string DateText(std::time_t when) {
  char text[16];
  std::strftime(text, sizeof text, "%d.%m.%y", std::localtime(&when));
  return text;
}

void WriteTemplates(MailboxFixture& box,
                    const std::vector<std::string>& list_head,
                    const std::vector<std::string>& list_foot,
                    const std::vector<std::string>& area_head,
                    const std::vector<std::string>& area_foot) {
  box.Write("listhead.tpl", CrLf(list_head));
  box.Write("listfoot.tpl", CrLf(list_foot));
  box.Write("areahead.tpl", CrLf(area_head));
  box.Write("areafoot.tpl", CrLf(area_foot));
}

void WriteFileMasks(MailboxFixture& box,
                    const std::vector<std::string>& include,
                    const std::vector<std::string>& exclude) {
  box.Write("include.lst", CrLf(include));
  box.Write("exclude.lst", CrLf(exclude));
}

void MakeReadOnly(const MailboxFixture& box, const std::string& relative) {
  // A failed ASSERT leaves only this helper; the calling test runs on.
  ASSERT_EQ(0, chmod(box.Path(relative).c_str(), 0444)) << relative;
}

void MakeExecutable(const MailboxFixture& box, const std::string& relative) {
  ASSERT_EQ(0, chmod(box.Path(relative).c_str(), 0755)) << relative;
}

std::vector<std::string> Names(const MailboxFixture& box,
                               const std::string& relative) {
  std::vector<std::string> names;
  // A directory that can't be opened gives an empty result, just like an empty one.
  if (DIR* dir = opendir(box.Path(relative).c_str())) {
    while (struct dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
  }
  // readdir promises no order, so sorting keeps comparisons stable.
  std::sort(names.begin(), names.end());
  return names;
}
