// The configuration manual names every region, every keyword and every
// placeholder letter the program knows, and gives each keyword the kind, the
// regions and the default the program gives it. A keyword added, removed or
// changed without its entry in the manual fails here.

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "config/keywords.h"
#include "config/settings.h"
#include "host/memory_host.h"
#include "host/posix_host.h"
#include "templates/template_engine.h"
#include "util/country.h"
#include "util/strings.h"

namespace {

constexpr char kConfigPage[] = "/doc/veldrix.cfg.5";

std::vector<std::string> PageLines(const std::string& relative) {
  host::PosixHost host;
  std::string text, err;
  EXPECT_EQ(host::ReadStatus::kOk,
            host.ReadFile(std::string(VELDRIX_SOURCE_DIR) + relative, &text, &err))
      << relative << " " << err;
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The items of one section (from ".SH title" to the next ".SH"): the tag of
// every ".TP" item written as ".B tag", with the line that follows the tag.
std::map<std::string, std::string> SectionItems(
    const std::vector<std::string>& lines, const std::string& title) {
  std::map<std::string, std::string> items;
  bool inside = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind(".SH ", 0) == 0) inside = lines[i] == ".SH " + title;
    if (!inside || lines[i] != ".TP" || i + 1 >= lines.size() ||
        lines[i + 1].rfind(".B ", 0) != 0) {
      continue;
    }
    std::string tag = lines[i + 1].substr(3);
    EXPECT_EQ(items.count(tag), 0u) << tag << " has two entries in " << title;
    items[tag] = i + 2 < lines.size() ? lines[i + 2] : "";
  }
  return items;
}

std::string KindText(ValueKind kind) {
  switch (kind) {
    case ValueKind::kYesNo: return "yes/no";
    case ValueKind::kExistingFile: return "existing file";
    case ValueKind::kPlainFileName: return "file name";
    case ValueKind::kCharacter: return "character";
    case ValueKind::kText: return "text";
    case ValueKind::kNumber3To20: return "number 3 to 20";
    case ValueKind::kNumber20To200: return "number 20 to 200";
    case ValueKind::kNumber0To255: return "number 0 to 255";
    case ValueKind::kNumber1To99: return "number 1 to 99";
    case ValueKind::kCreatableFile: return "output file";
    case ValueKind::kDirectory: return "directory";
    case ValueKind::kNumber12To80: return "number 12 to 80";
    case ValueKind::kCharset: return "character set";
    case ValueKind::kLogFile: return "log file";
  }
  return "a kind the manual has no word for";
}

std::string RegionsText(std::uint16_t regions) {
  std::string text;
  for (const RegionRow& region : RegionTable()) {
    if ((regions & region.bit) == 0) continue;
    if (!text.empty()) text += " and ";
    text += region.name;
  }
  return text;
}

std::string DefaultText(const KeywordRow& row) {
  const SettingsBlock defaults;
  if (row.flag) return defaults.*row.flag ? "default YES" : "default NO";
  if (row.number) return "default " + NumberText(defaults.*row.number);
  if (row.character) return "default " + std::string(1, defaults.*row.character);
  const std::string& text = defaults.*row.text;
  return text.empty() ? "no default" : "default " + text;
}

// The line under each keyword's tag: kind, regions and default.
std::map<std::string, std::string> KeywordEntries() {
  std::map<std::string, std::string> entries;
  for (const KeywordRow& row : KeywordTable()) {
    entries[std::string(row.name)] = KindText(row.kind) + "; " +
                                     RegionsText(row.regions) + "; " +
                                     DefaultText(row) + ".";
  }
  return entries;
}

std::map<std::string, std::string> RegionEntries() {
  std::map<std::string, std::string> entries;
  for (const RegionRow& row : RegionTable()) entries[std::string(row.name)];
  return entries;
}

// The letters that the template engine replaces, found by asking it: in an
// area footer every placeholder applies, and one that stands for nothing
// stays as it is.
std::map<std::string, std::string> PlaceholderEntries() {
  host::MemoryHost host;
  const CountryFormat country;
  const SettingsBlock settings;
  const ListCounts counts;
  std::map<std::string, std::string> entries;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    std::string placeholder = std::string(1, settings.TEMPLATECHAR) + letter;
    std::string expanded;
    RunError error;
    EXPECT_TRUE(ExpandTemplate(host, country, settings, LineScope::kArea,
                               LinePart::kFooter, counts, placeholder + "L00",
                               &expanded, &error))
        << error.message;
    if (expanded != placeholder + "L00") entries[placeholder];
  }
  return entries;
}

TEST(ManualPageTest, ConfigurationPageDocumentsEveryTableRow) {
  const std::vector<std::string> page = PageLines(kConfigPage);
  struct Case {
    std::string section;
    std::map<std::string, std::string> expected;  // tag, line under it
    bool check_line;
  };
  const Case cases[] = {
      {"REGIONS", RegionEntries(), false},
      {"KEYWORDS", KeywordEntries(), true},
      {"PLACEHOLDERS", PlaceholderEntries(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    ASSERT_FALSE(c.expected.empty());
    const std::map<std::string, std::string> documented =
        SectionItems(page, c.section);
    for (const auto& [tag, line] : c.expected) {
      auto found = documented.find(tag);
      if (found == documented.end()) {
        ADD_FAILURE() << tag << " is not documented";
      } else if (c.check_line) {
        EXPECT_EQ(found->second, line) << "under " << tag;
      }
    }
    for (const auto& [tag, line] : documented) {
      EXPECT_EQ(c.expected.count(tag), 1u)
          << tag << " is documented but the program does not know it";
    }
  }
}

}  // namespace
