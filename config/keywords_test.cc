/*
 * Compares the region table, the keyword table and the helpers that read configuration lines with
 * expectations written out by hand. The table tests walk the rows in order and look each name up
 * again, so a row and its lookup have to agree. Where a test lists only the exceptions to a
 * general rule, it also counts how many listed names met a row, because a misspelt name would
 * otherwise go unnoticed. The remaining tests follow text from number reading and line splitting
 * to the fields of a SettingsBlock. The tests share no state and can run in any order.
 */
#include "config/keywords.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>


namespace {

// The nine regions in file order: bits from 0x8000 down, each half the one
// before; a region may follow every region above it, [AREA] also itself;
// only [GLOBAL] and [AREA] hold keywords, and only they are required.
TEST(KeywordsTest, RegionTableInFileOrder) {
  const std::vector<std::string> names = {
      "[GLOBAL]", "[AREA]",  "[OKFILE]",  "[KNOWNREQLIST]", "[PROTREQLIST]",
      "[LIST]",   "[ALIAS]", "[SECLIST]", "[SECALIAS]"};
  // This has to be an ASSERT: the loop indexes RegionTable() by the length of names and would read
  // past the end of a shorter table.
  ASSERT_EQ(names.size(), RegionTable().size());
  // Collects the bits of the rows already passed. At [OKFILE], the third row, it holds 0x8000 |
  // 0x4000 = 0xC000, which is that row's whole predecessor mask.
  unsigned above = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    const RegionRow& row = RegionTable()[i];
    EXPECT_EQ(names[i], row.name);
    EXPECT_EQ(0x8000u >> i, row.bit);
    // Having its own bit as a predecessor is what lets [AREA] repeat. For the other rows this
    // stays 0, so HandleRegionLine refuses a second [GLOBAL] or [OKFILE].
    unsigned itself = row.bit == kAreaRegion ? row.bit : 0;
    EXPECT_EQ(above | itself, row.predecessors);
    EXPECT_EQ(i < 2, row.takes_keywords);
    EXPECT_EQ(i < 2, row.required);
    // Addresses are compared, not names, so the lookup must return the table's own row.
    EXPECT_EQ(&row, FindRegion(names[i]));
    // Added after the row's checks; done earlier, every row would be expected to allow itself as a
    // predecessor.
    above |= row.bit;
  }
  EXPECT_EQ(kGlobalRegion, RegionTable()[0].bit);
  EXPECT_EQ(kAreaRegion, RegionTable()[1].bit);
  // Two rows in the hexadecimal form the masks are usually read in.
  EXPECT_EQ(0xC000, FindRegion("[AREA]")->predecessors);
  EXPECT_EQ(0xE000, FindRegion("[KNOWNREQLIST]")->predecessors);
}

// The checks after each region go through the table in this order, so it
// decides which of several faults a run reports.
TEST(KeywordsTest, KeywordTableOrderAndLookup) {
  // Moving a row changes which message a user sees, since CheckGlobalRegion and CheckAreaRegion
  // stop at the first name that fails. FILESBBS stands before AREADIR, for example, so an area
  // with both at fault reports its description list.
  const std::vector<std::string> order = {
      "FL", "FLADDTOFL", "FLPACKFL", "FLNAME", "FLPACKNAME", "BT",
      "BTADDTOAVAIL", "BTADDTOKAVAIL", "BTADDTOPAVAIL", "BTADDTOOKFILE",
      "BTADDTOKREQLIST", "BTADDTOPREQLIST", "BTPACKAVAIL", "BTPACKKAVAIL",
      "BTPACKPAVAIL", "BTCFGNAME", "BTAVAILNAME", "BTKAVAILNAME",
      "BTPAVAILNAME", "BTPACKAVAILNAME", "BTPACKKAVAILNAME", "BTPACKPAVAILNAME",
      "BTOKFILENAME", "BTKREQLISTNAME", "BTPREQLISTNAME", "FD", "FDADDTOFL",
      "FDADDTOSECFL", "FDADDTOLIST", "FDADDTOSECLIST", "FDPACKFL",
      "FDPACKSECFL", "FDCFGNAME", "FDFLNAME", "FDSECFLNAME", "FDPACKFLNAME",
      "FDPACKSECFLNAME", "FDLISTNAME", "FDSECLISTNAME", "FDALIASNAME",
      "FDSECALIASNAME", "SYSTEMNAME", "SYSOPNAME", "LISTHEAD", "LISTFOOT",
      "AREAHEAD", "AREAFOOT", "INCLUDE", "EXCLUDE", "PACKCOMMAND",
      "PACKPARAMETERS", "SWAPTOEMS", "SWAPTODISK", "DELLISTS", "DELOFFLINES",
      "NEWFILESDAYS", "NEWFILESCHAR", "TEMPLATECHAR", "BTPASSWORD", "FILESBBS",
      "OFFLINEDESCR", "NODESCRIPTION", "WRAPDESCRIPTION", "WRAPWIDTH",
      "BYTESWIDTH", "AREANAME", "AREADIR", "TEMPDIR", "LONGNAMES",
      "NAMEWIDTH", "CHARSET", "LISTCHARSET", "LOGFILE", "DIZ", "DIZLINES",
      "NEWLISTNAME", "JSONLISTNAME"};
  ASSERT_EQ(order.size(), KeywordTable().size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    SCOPED_TRACE(order[i]);
    const KeywordRow& row = KeywordTable()[i];
    EXPECT_EQ(order[i], row.name);
    EXPECT_EQ(&row, FindKeyword(order[i]));
  }
}

// Every keyword is allowed in [GLOBAL] only, except those that an area may
// set for itself (both regions) and the two that only an area has.
TEST(KeywordsTest, RegionsOfEveryKeyword) {
  const std::set<std::string> both = {
      "FLADDTOFL",     "BTADDTOAVAIL",    "BTADDTOKAVAIL",   "BTADDTOPAVAIL",
      "BTADDTOOKFILE", "BTADDTOKREQLIST", "BTADDTOPREQLIST", "FDADDTOFL",
      "FDADDTOSECFL",  "FDADDTOLIST",     "FDADDTOSECLIST",  "AREAHEAD",
      "AREAFOOT",      "INCLUDE",         "EXCLUDE",         "DELOFFLINES",
      "NEWFILESDAYS",  "BTPASSWORD",      "FILESBBS",        "OFFLINEDESCR",
      "NODESCRIPTION", "WRAPDESCRIPTION", "WRAPWIDTH",       "BYTESWIDTH",
      "LONGNAMES",     "NAMEWIDTH",       "DIZ",             "DIZLINES"};
  const std::set<std::string> area_only = {"AREANAME", "AREADIR"};
  std::size_t listed_found = 0;
  for (const KeywordRow& row : KeywordTable()) {
    std::string name(row.name);
    SCOPED_TRACE(name);
    unsigned expected = kGlobalRegion;
    if (both.count(name)) expected = kGlobalRegion | kAreaRegion;
    if (area_only.count(name)) expected = kAreaRegion;
    // The two sets have no name in common, so a row adds 0 or 1. With 28 and 2 names the sum must
    // reach 30; a listed name without a row leaves it short.
    listed_found += both.count(name) + area_only.count(name);
    EXPECT_EQ(expected, row.regions);
  }
  EXPECT_EQ(both.size() + area_only.size(), listed_found);
  EXPECT_EQ(0xC000, FindKeyword("FILESBBS")->regions);
  EXPECT_EQ(0x4000, FindKeyword("AREADIR")->regions);
  EXPECT_EQ(0x8000, FindKeyword("TEMPDIR")->regions);
}

// The kind of every keyword: flags are YES/NO values, the names of the
// lists and archives are files to create, and the rest as listed.
TEST(KeywordsTest, KindOfEveryKeyword) {
  using K = ValueKind;
  const std::map<std::string, ValueKind> listed = {
      {"NEWFILESDAYS", K::kNumber0To255},  {"WRAPWIDTH", K::kNumber20To200},
      {"BYTESWIDTH", K::kNumber3To20},     {"NEWFILESCHAR", K::kCharacter},
      {"TEMPLATECHAR", K::kCharacter},     {"BTCFGNAME", K::kExistingFile},
      {"FDCFGNAME", K::kExistingFile},     {"LISTHEAD", K::kExistingFile},
      {"LISTFOOT", K::kExistingFile},      {"AREAHEAD", K::kExistingFile},
      {"AREAFOOT", K::kExistingFile},      {"INCLUDE", K::kExistingFile},
      {"EXCLUDE", K::kExistingFile},       {"PACKCOMMAND", K::kExistingFile},
      {"SYSTEMNAME", K::kText},            {"SYSOPNAME", K::kText},
      {"PACKPARAMETERS", K::kText},        {"BTPASSWORD", K::kText},
      {"OFFLINEDESCR", K::kText},          {"NODESCRIPTION", K::kText},
      {"AREANAME", K::kText},              {"FILESBBS", K::kPlainFileName},
      {"AREADIR", K::kDirectory},          {"TEMPDIR", K::kDirectory},
      {"NAMEWIDTH", K::kNumber12To80},     {"CHARSET", K::kCharset},
      {"LISTCHARSET", K::kCharset},        {"LOGFILE", K::kLogFile},
      {"DIZLINES", K::kNumber1To99}};
  std::size_t listed_found = 0;
  std::size_t creatable = 0;
  for (const KeywordRow& row : KeywordTable()) {
    std::string name(row.name);
    SCOPED_TRACE(name);
    auto it = listed.find(name);
    // The branches run from special to general: a listed name must have its listed kind, another
    // row with a flag must be YES/NO, and whatever is left must be a file to create. A new text or
    // number keyword therefore has to be added to the list above.
    if (it != listed.end()) {
      ++listed_found;
      EXPECT_EQ(it->second, row.kind);
    } else if (row.flag != nullptr) {
      EXPECT_EQ(K::kYesNo, row.kind);
    } else {
      ++creatable;
      EXPECT_EQ(K::kCreatableFile, row.kind);
      // substr throws if the name is shorter than four characters, so a short name such as DIZ
      // must be caught by an earlier branch.
      EXPECT_EQ("NAME", name.substr(name.size() - 4));
    }
  }
  EXPECT_EQ(listed.size(), listed_found);
  // FL, BT and FD names of lists and archives: 2 + 9 + 8; the list of new
  // files and the JSON list.
  EXPECT_EQ(21u, creatable);
}

// What SetDefaults leaves in every keyword's field, read through the row:
// every flag NO but the two swap switches, every text empty but the
// template, pattern list and description list names and the two texts of
// the entries, and the numbers and characters as listed.
TEST(KeywordsTest, DefaultOfEveryKeyword) {
  // Construction alone has to set the defaults; nothing else is called on the block.
  const SettingsBlock defaults;
  // The values are written as text so that one map serves flags, numbers, characters and strings
  // alike.
  const std::map<std::string, std::string> set = {
      {"SWAPTOEMS", "YES"},
      {"SWAPTODISK", "YES"},
      {"LISTHEAD", "listhead.tpl"},
      {"LISTFOOT", "listfoot.tpl"},
      {"AREAHEAD", "areahead.tpl"},
      {"AREAFOOT", "areafoot.tpl"},
      {"INCLUDE", "include.lst"},
      {"EXCLUDE", "exclude.lst"},
      {"FILESBBS", "files.bbs"},
      {"OFFLINEDESCR", "[OFFLINE]"},
      {"NODESCRIPTION", "(Description missing)"},
      {"NEWFILESDAYS", "30"},
      {"WRAPWIDTH", "47"},
      {"BYTESWIDTH", "8"},
      {"NEWFILESCHAR", "*"},
      {"TEMPLATECHAR", "%"},
      {"NAMEWIDTH", "12"},
      {"CHARSET", "CP437"},
      {"DIZLINES", "10"}};
  std::size_t set_found = 0;
  for (const KeywordRow& row : KeywordTable()) {
    std::string name(row.name);
    SCOPED_TRACE(name);
    const SettingsBlock& s = defaults;
    std::string value;
    // Stays empty except for flags. A text keyword missing from the map must thus be empty by
    // default, while a number or character missing from it fails, since even 0 is turned into the
    // text "0".
    std::string unset;
    if (row.flag != nullptr) {
      value = s.*row.flag ? "YES" : "NO";
      unset = "NO";
    } else if (row.number != nullptr) {
      value = std::to_string(s.*row.number);
    } else if (row.character != nullptr) {
      value = std::string(1, s.*row.character);
    } else {
      value = s.*row.text;
    }
    auto it = set.find(name);
    set_found += it != set.end();
    EXPECT_EQ(it != set.end() ? it->second : unset, value);
  }
  EXPECT_EQ(set.size(), set_found);
}

// Each row fills its own field: the pointer of its kind is set, the others
// are not, and no two rows share a field.
TEST(KeywordsTest, EveryRowHasItsOwnTargetOfTheRightType) {
  std::vector<const KeywordRow*> rows;
  for (const KeywordRow& row : KeywordTable()) {
    SCOPED_TRACE(std::string(row.name));
    // Each comparison counts as 0 or 1, so a row without a target gives 0 and a row with two gives
    // 2; both fail.
    int targets = (row.flag != nullptr) + (row.text != nullptr) +
                  (row.number != nullptr) + (row.character != nullptr);
    EXPECT_EQ(1, targets);
    // The default branch stands for the kinds stored as text. A new number kind needs its own case
    // here, or its row would be expected to have a text field.
    switch (row.kind) {
      case ValueKind::kYesNo: EXPECT_NE(nullptr, row.flag); break;
      case ValueKind::kCharacter: EXPECT_NE(nullptr, row.character); break;
      case ValueKind::kNumber3To20:
      case ValueKind::kNumber20To200:
      case ValueKind::kNumber0To255:
      case ValueKind::kNumber12To80:
      case ValueKind::kNumber1To99: EXPECT_NE(nullptr, row.number); break;
      default: EXPECT_NE(nullptr, row.text); break;
    }
    for (const KeywordRow* other : rows) {
      // The null test comes first because two null member pointers compare equal: without it, any
      // two flag rows would seem to share their unset text field.
      bool shared = (row.flag && row.flag == other->flag) ||
                    (row.text && row.text == other->text) ||
                    (row.number && row.number == other->number) ||
                    (row.character && row.character == other->character);
      EXPECT_FALSE(shared) << "shares a field with " << other->name;
    }
    rows.push_back(&row);
  }
}

// The lookups neither change case nor trim, so callers must pass the upper-cased key from
// SplitConfigLine. The key "FL " is what "fl = yes" yields, which is why a blank before the equals
// sign makes a keyword unknown.
TEST(KeywordsTest, LookupsAreExact) {
  EXPECT_NE(nullptr, FindKeyword("FL"));
  EXPECT_EQ(nullptr, FindKeyword("fl"));
  EXPECT_EQ(nullptr, FindKeyword("FL "));
  EXPECT_EQ(nullptr, FindKeyword(""));
  EXPECT_NE(nullptr, FindRegion("[GLOBAL]"));
  EXPECT_EQ(nullptr, FindRegion("[global]"));
  EXPECT_EQ(nullptr, FindRegion("GLOBAL"));
}

TEST(KeywordsTest, ReadConfigNumber) {
  struct Case {
    std::string text;
    bool ok;
    int value;
  };
  // Accepted are leading blanks, one sign, an optional $ for hexadecimal, then digits up to the
  // very end: $1E is 1 * 16 + 14 = 30, and 0200 is decimal 200, not octal. The text with a NUL is
  // built with its length, because a plain literal would stop at the NUL and leave a valid "7".
  const Case cases[] = {
      {"7", true, 7},      {" 7", true, 7},     {"  7", true, 7},
      {"+5", true, 5},     {"-1", true, -1},    {"-0", true, 0},
      {"$FF", true, 255},  {"$ff", true, 255},  {"$1E", true, 30},
      {"+$A", true, 10},   {"-$1", true, -1},   {"0200", true, 200},
      {"", false, 0},      {" ", false, 0},     {"+", false, 0},
      {"-", false, 0},     {"$", false, 0},     {"$G1", false, 0},
      {"1 ", false, 0},    {"1A", false, 0},    {"--1", false, 0},
      {"+-1", false, 0},   {"$-1", false, 0},   {"1.5", false, 0},
      {"\t7", false, 0},   {std::string("7\0", 2), false, 0},
      {"99999999999", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\"");
    // No case expects this number, so a call that reports success without storing anything is
    // noticed.
    int value = -12345;
    EXPECT_EQ(c.ok, ReadConfigNumber(c.text, &value));
    if (c.ok) {
      EXPECT_EQ(c.value, value);
    }
  }
}

TEST(KeywordsTest, SplitConfigLine) {
  struct Case {
    std::string line, prepared, key, value, raw_value;
  };
  // Outer blanks are dropped and the text upper-cased before the cut at the first equals sign;
  // later ones stay in the value. raw_value comes from the line as read and keeps case and
  // trailing blanks: "  fl = yes  " gives the value " YES" but the raw value " yes  ". A tab is
  // not trimmed.
  const Case cases[] = {
      {"FL=YES", "FL=YES", "FL", "YES", "YES"},
      {"  fl = yes  ", "FL = YES", "FL ", " YES", " yes  "},
      {"PackParameters=a -x=1", "PACKPARAMETERS=A -X=1", "PACKPARAMETERS",
       "A -X=1", "a -x=1"},
      {"fl", "FL", "FL", "", ""},
      {"fl=", "FL=", "FL", "", ""},
      {"[area]=ignored", "[AREA]=IGNORED", "[AREA]", "IGNORED", "ignored"},
      {"   ", "", "", "", ""},
      {"\tfl=yes", "\tFL=YES", "\tFL", "YES", "yes"},
      {"sysopname=\x84rger ", "SYSOPNAME=\x8eRGER", "SYSOPNAME", "\x8eRGER",
       "\x84rger "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.line + "\"");
    ConfigLine line = SplitConfigLine(c.line);
    EXPECT_EQ(c.prepared, line.prepared);
    EXPECT_EQ(c.key, line.key);
    EXPECT_EQ(c.value, line.value);
    EXPECT_EQ(c.raw_value, line.raw_value);
  }
}

TEST(KeywordsTest, ApplyKeywordLineStoresByKind) {
  SettingsBlock settings;
  // All lines go into one block in turn. The last two must change nothing: "unknown" is no
  // keyword, and "fl =no" has the key "FL ", so FL keeps the YES of the first line. Names are
  // stored upper-cased, free text and characters as typed, and a directory gains a closing
  // backslash.
  const std::vector<std::string> lines = {
      "fl=yes",           "swaptoems=NO",          "flname=all.txt",
      "filesbbs=d\\f.b",  "tempdir=c:\\temp",      "newfileschar=x",
      "templatechar=#  ", "sysopname=  The Op  ",  "packparameters=a -x=1",
      "newfilesdays=$1E", "wrapwidth= 60",         "byteswidth=+9",
      "unknown=value",    "fl =no",
  };
  for (const std::string& line : lines) ApplyKeywordLine(line, &settings);
  SettingsBlock expected;
  expected.FL = true;
  expected.SWAPTOEMS = false;
  expected.FLNAME = "ALL.TXT";
  expected.FILESBBS = "D\\F.B";
  expected.TEMPDIR = "C:\\TEMP\\";
  expected.NEWFILESCHAR = 'x';
  expected.TEMPLATECHAR = '#';
  expected.SYSOPNAME = "  The Op  ";
  expected.PACKPARAMETERS = "a -x=1";
  expected.NEWFILESDAYS = 30;
  expected.WRAPWIDTH = 60;
  expected.BYTESWIDTH = 9;
  // Comparing the whole block also catches a line that changed a field other than its own.
  EXPECT_TRUE(expected == settings);
  EXPECT_EQ("C:\\TEMP\\", settings.TEMPDIR);
}

}  // namespace
