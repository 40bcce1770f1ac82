#include "config/keywords.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame/run_state.h"
#include "host/memory_host.h"

namespace {

TEST(KeywordsTest, RegionTableInFileOrder) {
  struct Row {
    std::string name;
    unsigned bit, predecessors;
    bool keywords, required;
  };
  const std::vector<Row> expected = {
      {"[GLOBAL]", 0x8000, 0x0000, true, true},
      {"[AREA]", 0x4000, 0xC000, true, true},
      {"[OKFILE]", 0x2000, 0xC000, false, false},
      {"[KNOWNREQLIST]", 0x1000, 0xE000, false, false},
      {"[PROTREQLIST]", 0x0800, 0xF000, false, false},
      {"[LIST]", 0x0400, 0xF800, false, false},
      {"[ALIAS]", 0x0200, 0xFC00, false, false},
      {"[SECLIST]", 0x0100, 0xFE00, false, false},
      {"[SECALIAS]", 0x0080, 0xFF00, false, false},
  };
  ASSERT_EQ(expected.size(), RegionTable().size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    const RegionRow& row = RegionTable()[i];
    EXPECT_EQ(expected[i].name, row.name);
    EXPECT_EQ(expected[i].bit, row.bit);
    EXPECT_EQ(expected[i].predecessors, row.predecessors);
    EXPECT_EQ(expected[i].keywords, row.takesKeywords);
    EXPECT_EQ(expected[i].required, row.required);
  }
}

TEST(KeywordsTest, KeywordTableInOrderWithRegionsAndKinds) {
  using K = ValueKind;
  const unsigned G = 0x8000, A = 0x4000, GA = 0xC000;
  struct Row {
    std::string name;
    unsigned regions;
    ValueKind kind;
  };
  const std::vector<Row> expected = {
      {"FL", G, K::YesNo},
      {"FLADDTOFL", GA, K::YesNo},
      {"FLPACKFL", G, K::YesNo},
      {"FLNAME", G, K::CreatableFile},
      {"FLPACKNAME", G, K::CreatableFile},
      {"BT", G, K::YesNo},
      {"BTADDTOAVAIL", GA, K::YesNo},
      {"BTADDTOKAVAIL", GA, K::YesNo},
      {"BTADDTOPAVAIL", GA, K::YesNo},
      {"BTADDTOOKFILE", GA, K::YesNo},
      {"BTADDTOKREQLIST", GA, K::YesNo},
      {"BTADDTOPREQLIST", GA, K::YesNo},
      {"BTPACKAVAIL", G, K::YesNo},
      {"BTPACKKAVAIL", G, K::YesNo},
      {"BTPACKPAVAIL", G, K::YesNo},
      {"BTCFGNAME", G, K::ExistingFile},
      {"BTAVAILNAME", G, K::CreatableFile},
      {"BTKAVAILNAME", G, K::CreatableFile},
      {"BTPAVAILNAME", G, K::CreatableFile},
      {"BTPACKAVAILNAME", G, K::CreatableFile},
      {"BTPACKKAVAILNAME", G, K::CreatableFile},
      {"BTPACKPAVAILNAME", G, K::CreatableFile},
      {"BTOKFILENAME", G, K::CreatableFile},
      {"BTKREQLISTNAME", G, K::CreatableFile},
      {"BTPREQLISTNAME", G, K::CreatableFile},
      {"FD", G, K::YesNo},
      {"FDADDTOFL", GA, K::YesNo},
      {"FDADDTOSECFL", GA, K::YesNo},
      {"FDADDTOLIST", GA, K::YesNo},
      {"FDADDTOSECLIST", GA, K::YesNo},
      {"FDPACKFL", G, K::YesNo},
      {"FDPACKSECFL", G, K::YesNo},
      {"FDCFGNAME", G, K::ExistingFile},
      {"FDFLNAME", G, K::CreatableFile},
      {"FDSECFLNAME", G, K::CreatableFile},
      {"FDPACKFLNAME", G, K::CreatableFile},
      {"FDPACKSECFLNAME", G, K::CreatableFile},
      {"FDLISTNAME", G, K::CreatableFile},
      {"FDSECLISTNAME", G, K::CreatableFile},
      {"FDALIASNAME", G, K::CreatableFile},
      {"FDSECALIASNAME", G, K::CreatableFile},
      {"SYSTEMNAME", G, K::Text},
      {"SYSOPNAME", G, K::Text},
      {"LISTHEAD", G, K::ExistingFile},
      {"LISTFOOT", G, K::ExistingFile},
      {"AREAHEAD", GA, K::ExistingFile},
      {"AREAFOOT", GA, K::ExistingFile},
      {"INCLUDE", GA, K::ExistingFile},
      {"EXCLUDE", GA, K::ExistingFile},
      {"PACKCOMMAND", G, K::ExistingFile},
      {"PACKPARAMETERS", G, K::Text},
      {"SWAPTOEMS", G, K::YesNo},
      {"SWAPTODISK", G, K::YesNo},
      {"DELLISTS", G, K::YesNo},
      {"DELOFFLINES", GA, K::YesNo},
      {"NEWFILESDAYS", GA, K::Number0To255},
      {"NEWFILESCHAR", G, K::Character},
      {"TEMPLATECHAR", G, K::Character},
      {"BTPASSWORD", GA, K::Text},
      {"FILESBBS", GA, K::PlainFileName},
      {"OFFLINEDESCR", GA, K::Text},
      {"NODESCRIPTION", GA, K::Text},
      {"WRAPDESCRIPTION", GA, K::YesNo},
      {"WRAPWIDTH", GA, K::Number20To200},
      {"BYTESWIDTH", GA, K::Number3To20},
      {"AREANAME", A, K::Text},
      {"AREADIR", A, K::Directory},
      {"TEMPDIR", G, K::Directory},
  };
  ASSERT_EQ(expected.size(), KeywordTable().size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    const KeywordRow& row = KeywordTable()[i];
    EXPECT_EQ(expected[i].name, row.name);
    EXPECT_EQ(expected[i].regions, row.regions);
    EXPECT_EQ(expected[i].kind, row.kind);
    EXPECT_EQ(&row, FindKeyword(expected[i].name));
  }
}

// Each row fills its own field: the pointer of its kind is set, the others
// are not, and no two rows share a field.
TEST(KeywordsTest, EveryRowHasItsOwnTargetOfTheRightType) {
  std::vector<const KeywordRow*> rows;
  for (const KeywordRow& row : KeywordTable()) {
    SCOPED_TRACE(std::string(row.name));
    int targets = (row.flag != nullptr) + (row.text != nullptr) +
                  (row.number != nullptr) + (row.character != nullptr);
    EXPECT_EQ(1, targets);
    switch (row.kind) {
      case ValueKind::YesNo: EXPECT_NE(nullptr, row.flag); break;
      case ValueKind::Character: EXPECT_NE(nullptr, row.character); break;
      case ValueKind::Number3To20:
      case ValueKind::Number20To200:
      case ValueKind::Number0To255: EXPECT_NE(nullptr, row.number); break;
      default: EXPECT_NE(nullptr, row.text); break;
    }
    for (const KeywordRow* other : rows) {
      bool shared = (row.flag && row.flag == other->flag) ||
                    (row.text && row.text == other->text) ||
                    (row.number && row.number == other->number) ||
                    (row.character && row.character == other->character);
      EXPECT_FALSE(shared) << "shares a field with " << other->name;
    }
    rows.push_back(&row);
  }
}

TEST(KeywordsTest, LookupsAreExact) {
  EXPECT_NE(nullptr, FindKeyword("FL"));
  EXPECT_EQ(nullptr, FindKeyword("fl"));
  EXPECT_EQ(nullptr, FindKeyword("FL "));
  EXPECT_EQ(nullptr, FindKeyword(""));
  EXPECT_NE(nullptr, FindRegion("[GLOBAL]"));
  EXPECT_EQ(nullptr, FindRegion("[global]"));
  EXPECT_EQ(nullptr, FindRegion("GLOBAL"));
}

TEST(KeywordsTest, SetDefaultsResetsAndBindsGlobalSettings) {
  host::MemoryHost host;
  RunState run(host);
  SettingsBlock other;
  run.GlobalSettings.FL = true;
  run.GlobalSettings.LISTHEAD = "X";
  run.GlobalSettings.WRAPWIDTH = 99;
  run.bound_settings = &other;
  SetDefaults(run);
  EXPECT_EQ(&run.GlobalSettings, run.bound_settings);
  EXPECT_TRUE(run.GlobalSettings == SettingsBlock{});
  const SettingsBlock& s = run.GlobalSettings;
  EXPECT_FALSE(s.FL);
  EXPECT_TRUE(s.SWAPTOEMS);
  EXPECT_TRUE(s.SWAPTODISK);
  EXPECT_EQ("listhead.tpl", s.LISTHEAD);
  EXPECT_EQ("listfoot.tpl", s.LISTFOOT);
  EXPECT_EQ("areahead.tpl", s.AREAHEAD);
  EXPECT_EQ("areafoot.tpl", s.AREAFOOT);
  EXPECT_EQ("include.lst", s.INCLUDE);
  EXPECT_EQ("exclude.lst", s.EXCLUDE);
  EXPECT_EQ("files.bbs", s.FILESBBS);
  EXPECT_EQ("[OFFLINE]", s.OFFLINEDESCR);
  EXPECT_EQ("(Description missing)", s.NODESCRIPTION);
  EXPECT_EQ(30, s.NEWFILESDAYS);
  EXPECT_EQ(47, s.WRAPWIDTH);
  EXPECT_EQ(8, s.BYTESWIDTH);
  EXPECT_EQ('*', s.NEWFILESCHAR);
  EXPECT_EQ('%', s.TEMPLATECHAR);
  EXPECT_EQ("", s.TEMPDIR);
}

TEST(KeywordsTest, ReadConfigNumber) {
  struct Case {
    std::string text;
    bool ok;
    int value;
  };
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
  host::MemoryHost host;
  RunState run(host);
  SetDefaults(run);
  const std::vector<std::string> lines = {
      "fl=yes",           "swaptoems=NO",          "flname=all.txt",
      "filesbbs=d\\f.b",  "tempdir=c:\\temp",      "newfileschar=x",
      "templatechar=#  ", "sysopname=  The Op  ",  "packparameters=a -x=1",
      "newfilesdays=$1E", "wrapwidth= 60",         "byteswidth=+9",
      "unknown=value",    "fl =no",
  };
  for (const std::string& line : lines) ApplyKeywordLine(run, line);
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
  EXPECT_TRUE(expected == run.GlobalSettings);
  EXPECT_EQ("C:\\TEMP\\", run.GlobalSettings.TEMPDIR);
}

TEST(KeywordsTest, ApplyKeywordLineGoesToTheBoundBlock) {
  host::MemoryHost host;
  RunState run(host);
  SetDefaults(run);
  SettingsBlock area = run.GlobalSettings;
  BindKeywordTable(run, &area);
  ApplyKeywordLine(run, "AREADIR=C:");
  ApplyKeywordLine(run, "AreaName=Games");
  ApplyKeywordLine(run, "fladdtofl=YES");
  EXPECT_EQ("C:", area.AREADIR);
  EXPECT_EQ("Games", area.AREANAME);
  EXPECT_TRUE(area.FLADDTOFL);
  EXPECT_TRUE(run.GlobalSettings == SettingsBlock{});
}

}  // namespace
