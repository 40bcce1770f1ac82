/*
 * Runs ParseConfigFile over small configurations held in a memory host and compares the exit code,
 * the console output and the Configuration that results. The fixture provides the files and
 * directories that the default settings and the sample lines need; Parse turns lines into text,
 * ParseText stores it as the configuration file, and ParseFile runs the pass and collects its
 * outcome. Since a progress line is shown for each line read, comparing the full output also
 * proves where the pass stopped. Faults of a line quote that line, while faults found when a
 * region or the file ends carry a message alone.
 */
#include "config/parser.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/keywords.h"
#include "frame/run_test_support.h"
#include "host/fault_host.h"
#include "host/memory_host.h"

namespace {

using Lines = std::vector<std::string>;

/// The progress lines of the first count lines.
std::string Progress(long count) {
  std::string text;
  // Counts from 1 as the parser does; a count of 0 gives an empty text, which is what an empty
  // file shows.
  for (long n = 1; n <= count; ++n) {
    text += "Checking configfile line " + std::to_string(n) + "\r\n";
  }
  return text;
}

/// What a fault of line n shows.
std::string LineReport(long n, const std::string& line,
                       const std::string& message) {
  return Progress(n) + "Error in line " + std::to_string(n) + ":\r\n" + line +
         "\r\n\r\n" + message + "!\r\n";
}

/// What a fault without a line shows after count lines were read.
std::string FatalReport(long count, const std::string& message) {
  return Progress(count) + "Error: " + message + "!\r\n";
}

Lines Join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) {
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

const Lines kGlobal = {"[GLOBAL]", "SYSTEMNAME=Test System",
                       "SYSOPNAME=Test Sysop"};
// AREADIR is needed for a region to pass: it has no default, and CheckAreaRegion fails on an empty
// directory name.
const Lines kArea = {"[AREA]", "AREANAME=Files", "AREADIR=FILES"};

class ParserTest : public ::testing::Test {
 protected:
  ParserTest() {
    // The default settings name these six files, and CheckGlobalRegion checks defaults too.
    // Without them, every configuration that leaves these names alone would fail at its first
    // [AREA] line.
    for (const char* name : {"listhead.tpl", "listfoot.tpl", "areahead.tpl",
                             "areafoot.tpl", "include.lst", "exclude.lst"}) {
      host.AddFile(std::string("/cwd/") + name, "");
    }
    host.AddDirectory("/cwd/FILES");
    host.AddDirectory("/FILES");
    host.AddDirectory("/tmp");
    host.SetEnv("TEMP", "/tmp");
  }

  // Writes to a fixed name, whereas ParseFile reads file_name; a test that changes file_name must
  // call ParseFile itself. Repeated calls in one test are independent, as ParseConfigFile begins
  // by resetting config.
  StepOutcome ParseText(const std::string& contents) {
    host.AddFile("/cwd/VELDRIX.CFG", contents);
    return ParseFile();
  }

  StepOutcome ParseFile() {
    return RunStep(host, [this](RunError* error) {
      Console console(host);
      return ParseConfigFile(host, console, file_name, &config, error);
    });
  }

  StepOutcome Parse(const Lines& lines) { return ParseText(CrLfLines(lines)); }

  host::MemoryHost host;
  std::string file_name = "VELDRIX.CFG";
  Configuration config;
};

// Every line before the last must pass, because the number of lines in a case is also the line
// number expected in the report.
TEST_F(ParserTest, LineFaults) {
  struct Case {
    Lines lines;  // the faulty line is the last one
    std::string message;
  };
  // Far longer than the 255 characters that are kept of a line; the report must show the shortened
  // line.
  const std::string long_line(5000, 'X');
  // Some cases fail for a less obvious reason. WRAPWIDTH=0200 reads as 200, but NumberInRange
  // takes at most three characters. "[AREA] ; first area" has no equals sign, so the whole line is
  // the key. "SYSOPNAME=   " loses its blanks before it is split and has no value left, while
  // "NEWFILESCHAR= x" keeps the inner blank and counts two characters. The line starting with a
  // NUL does not begin with a bracket, so it is taken for a keyword line outside any region.
  const Case cases[] = {
      {{"FL=YES"}, "No region defined"},
      {{"; comment", "", "  fl=yes"}, "No region defined"},
      {{std::string("\0[GLOBAL]", 9)}, "No region defined"},
      {{"[GLOBAL]", "[AREA] ; first area"}, "Unknown region keyword"},
      {{"[GLOBAL]", "[GLOBALS]"}, "Unknown region keyword"},
      {{"[AREA]"}, "Region-keyword at wrong place"},
      {{"[OKFILE]"}, "Region-keyword at wrong place"},
      {{"[GLOBAL]", "[GLOBAL]"}, "Region-keyword at wrong place"},
      {Join({kGlobal, {"[OKFILE]"}}), "Region-keyword at wrong place"},
      {Join({kGlobal, kArea, {"[OKFILE]", "[OKFILE]"}}),
       "Region-keyword at wrong place"},
      {Join({kGlobal, kArea, {"[OKFILE]", "[AREA]"}}),
       "Region-keyword at wrong place"},
      {Join({kGlobal, kArea, {"[LIST]", "[OKFILE]"}}),
       "Region-keyword at wrong place"},
      {Join({kGlobal, kArea, {"[SECALIAS]", "[GLOBAL]"}}),
       "Region-keyword at wrong place"},
      {Join({kGlobal, kArea, {"FLNAME=ALL.TXT"}}), "Keyword in wrong region"},
      {Join({kGlobal, {"AREANAME=x"}}), "Keyword in wrong region"},
      {Join({kGlobal, {"AREADIR=FILES"}}), "Keyword in wrong region"},
      {{"[GLOBAL]", "FL =YES"}, "Unknown keyword"},
      {{"[GLOBAL]", "FLX=YES"}, "Unknown keyword"},
      {{"[GLOBAL]", "FL\t=YES"}, "Unknown keyword"},
      {{"[GLOBAL]", long_line}, "Unknown keyword"},
      {{"[GLOBAL]", "FL= YES"}, "Valid values are only YES or NO"},
      {{"[GLOBAL]", "FL=Y"}, "Valid values are only YES or NO"},
      {{"[GLOBAL]", "FL=YES\t"}, "Valid values are only YES or NO"},
      {{"[GLOBAL]", "FL="}, "YES or NO is missing"},
      {{"[GLOBAL]", "FL"}, "YES or NO is missing"},
      {{"[GLOBAL]", "SYSOPNAME=   "}, "Text is missing"},
      {{"[GLOBAL]", "NEWFILESCHAR=ab"}, "Only one character is allowed"},
      {{"[GLOBAL]", "NEWFILESCHAR= x"}, "Only one character is allowed"},
      {{"[GLOBAL]", "NEWFILESCHAR="}, "Character is missing"},
      {{"[GLOBAL]", "WRAPWIDTH=0200"}, "Range of number: 20-200"},
      {{"[GLOBAL]", "WRAPWIDTH=19"}, "Range of number: 20-200"},
      {{"[GLOBAL]", "WRAPWIDTH=201"}, "Range of number: 20-200"},
      {{"[GLOBAL]", "WRAPWIDTH=$"}, "Range of number: 20-200"},
      {{"[GLOBAL]", "WRAPWIDTH="}, "Number is missing"},
      {{"[GLOBAL]", "BYTESWIDTH=2"}, "Range of number: 3-20"},
      {{"[GLOBAL]", "BYTESWIDTH=21"}, "Range of number: 3-20"},
      {{"[GLOBAL]", "BYTESWIDTH=-0"}, "Range of number: 3-20"},
      {{"[GLOBAL]", "BYTESWIDTH=+"}, "Range of number: 3-20"},
      {{"[GLOBAL]", "DIZLINES=0"}, "Range of number: 1-99"},
      {{"[GLOBAL]", "DIZLINES=100"}, "Range of number: 1-99"},
      {{"[GLOBAL]", "NEWFILESDAYS=-1"}, "Trying to get value failed"},
      {{"[GLOBAL]", "NEWFILESDAYS=256"}, "Trying to get value failed"},
      {{"[GLOBAL]", "NEWFILESDAYS=$"}, "Trying to get value failed"},
      {{"[GLOBAL]", "NEWFILESDAYS=$G1"}, "Trying to get value failed"},
      {{"[GLOBAL]", "NEWFILESDAYS=+"}, "Trying to get value failed"},
      {{"[GLOBAL]", "NEWFILESDAYS=$100"}, "Trying to get value failed"},
      {{"[GLOBAL]", "NEWFILESDAYS=1 2"}, "Trying to get value failed"},
      {{"[GLOBAL]", "FILESBBS="}, "Only filename allowed"},
      {{"[GLOBAL]", "FILESBBS=DIR\\FILES.BBS"}, "Only filename allowed"},
      {{"[GLOBAL]", "LISTHEAD="}, "Filename is missing"},
      {{"[GLOBAL]", "LISTHEAD=nothere.tpl"}, "Couldn't find file"},
      {{"[GLOBAL]", "FLNAME="}, "Filename is missing"},
      {{"[GLOBAL]", "FLNAME=NODIR\\ALL.TXT"}, "Couldn't create file"},
      {{"[GLOBAL]", "TEMPDIR="}, "Directoryname is missing"},
      {{"[GLOBAL]", "TEMPDIR=NODIR"}, "Couldn't find directory"},
      {Join({kGlobal, {"[AREA]", "AREADIR=NODIR"}}), "Couldn't find directory"},
      {Join({kGlobal, {"[AREA]", "AREADIR="}}), "Directoryname is missing"},
      {Join({kGlobal, {"[AREA]", "BYTESWIDTH=99"}}), "Range of number: 3-20"},
      {Join({kGlobal, kArea, {"[AREA]", "INCLUDE=none.lst"}}),
       "Couldn't find file"},
  };
  for (const Case& c : cases) {
    std::string shown = c.lines.back().substr(0, 255);
    SCOPED_TRACE(shown);
    StepOutcome outcome = Parse(c.lines);
    EXPECT_EQ(3, outcome.code);
    EXPECT_EQ(LineReport(static_cast<long>(c.lines.size()), shown, c.message),
              outcome.console);
  }
}

// These faults show up at a region line or after the last line, so all lines of a case have been
// read and the report names no line.
TEST_F(ParserTest, RegionFaults) {
  struct Case {
    std::string name;
    Lines lines;
    std::string message;
  };
  // "Couldn't find " ends in a blank because the missing AREADIR is appended as an empty text. The
  // two description lists with a path differ in treatment: NODIR\FILES.BBS is checked as it
  // stands, while the shorter NODIR\F.BBS is joined to FILES\. Without an AREADIR, even the short
  // one appears unjoined.
  const Case cases[] = {
      {"empty file", {}, "No [GLOBAL] region in configfile"},
      {"only comments", {"; one", "", "   ;two", "  "},
       "No [GLOBAL] region in configfile"},
      {"only [GLOBAL]", kGlobal, "No [AREA] region in configfile"},
      // The last [AREA] region is checked at the end of the file as well.
      {"last area without AREADIR", Join({kGlobal, {"[AREA]", "AREANAME=x"}}),
       "Couldn't find "},
      {"last area's FILESBBS in a missing directory",
       Join({kGlobal, kArea, {"FILESBBS=NODIR\\FILES.BBS"}}),
       "Couldn't find nor create NODIR\\FILES.BBS"},
      {"last area's empty FILESBBS", Join({kGlobal, kArea, {"FILESBBS="}}),
       "Couldn't find nor create "},
      {"area before a list region",
       Join({kGlobal, kArea, {"FILESBBS=NODIR\\FILES.BBS", "[OKFILE]"}}),
       "Couldn't find nor create NODIR\\FILES.BBS"},
      // A short name with a path counts as plain and is joined with AREADIR.
      {"short FILESBBS with a path",
       Join({kGlobal, kArea, {"FILESBBS=NODIR\\F.BBS", "[OKFILE]"}}),
       "Couldn't find nor create FILES\\NODIR\\F.BBS"},
      // Each area starts from GlobalSettings: the first one's AREADIR does
      // not carry over to the second.
      {"second area without AREADIR",
       Join({kGlobal, kArea, {"[AREA]", "AREANAME=Second", "[OKFILE]"}}),
       "Couldn't find "},
      {"FILESBBS is checked before AREADIR",
       Join({kGlobal, {"[AREA]", "FILESBBS=NODIR\\F.BBS"}}),
       "Couldn't find nor create NODIR\\F.BBS"},
      {"second area without AREADIR at the end",
       Join({kGlobal, kArea, {"[AREA]", "AREANAME=Second"}}),
       "Couldn't find "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StepOutcome outcome = Parse(c.lines);
    EXPECT_EQ(3, outcome.code);
    EXPECT_EQ(FatalReport(static_cast<long>(c.lines.size()), c.message),
              outcome.console);
  }
}

TEST_F(ParserTest, RegionChecksRunWhereTheRegionEnds) {
  // A missing default template is found at the first [AREA] line, not later.
  host.RemoveFile("/cwd/listfoot.tpl");
  Lines lines = Join({kGlobal, kArea, {"[AREA]", "AREADIR=NODIR"}});
  StepOutcome outcome = Parse(lines);
  EXPECT_EQ(3, outcome.code);
  EXPECT_EQ(FatalReport(4, "Couldn't find listfoot.tpl"), outcome.console);
}

TEST_F(ParserTest, ReadFailure) {
  host.AddDirectory("/cwd/CFGDIR");
  file_name = "CFGDIR";
  StepOutcome outcome = ParseFile();
  EXPECT_EQ(3, outcome.code);
  EXPECT_EQ("Checking configfile line 1\r\n"
            "Error: Couldn't read configuration file (Is a directory)!\r\n",
            outcome.console);
}

TEST_F(ParserTest, AcceptedLinesAndWhatTheyStore) {
  // "BTPASSWORD=" takes 11 characters and 11 + 244 = 255, so the line is cut exactly before the
  // first b.
  const std::string a244(244, 'a');
  Lines lines = {
      "; a configuration with every kind of value",
      "[global]",
      "  systemname=Test System",
      "SYSOPNAME=  The Op  ",
      "fl=yes",
      "FLNAME=allfiles.txt",
      "NEWFILESCHAR=x",
      "TEMPLATECHAR=#",
      "WRAPWIDTH=200",
      "BYTESWIDTH= 7",
      "NEWFILESDAYS=$1E",
      "PACKPARAMETERS=a -x=1",
      "TEMPDIR=c:\\files",
      "FILESBBS=descript.ion",
      "BTPASSWORD=" + a244 + std::string(45, 'b'),
      "SWAPTOEMS=NO",
      "[AREA]",
      "AREANAME=Files",
      "AREADIR=FILES",
      "NEWFILESDAYS=7",
      "FILESBBS=files.bbs",
      "[AREA]=second",
      "AREADIR=C:",
      "AREANAME=Current directory",
      "[SECLIST]",
      "FL=YES",
      "anything at all = here",
  };
  StepOutcome outcome = Parse(lines);
  // Nothing after this is meaningful unless the pass succeeded, so the test stops here and shows
  // the console text.
  ASSERT_EQ(0, outcome.code) << outcome.console;
  EXPECT_EQ(Progress(static_cast<long>(lines.size())), outcome.console);

  // Holds [GLOBAL] values only. The area's NEWFILESDAYS=7 and FILESBBS=files.bbs went to the
  // scratch copy, so 30 and DESCRIPT.ION must still stand.
  SettingsBlock expected;
  expected.SYSTEMNAME = "Test System";
  expected.SYSOPNAME = "  The Op  ";
  expected.FL = true;
  expected.FLNAME = "ALLFILES.TXT";
  expected.NEWFILESCHAR = 'x';
  expected.TEMPLATECHAR = '#';
  expected.WRAPWIDTH = 200;
  expected.BYTESWIDTH = 7;
  expected.NEWFILESDAYS = 30;
  expected.PACKPARAMETERS = "a -x=1";
  expected.TEMPDIR = "C:\\FILES\\";
  expected.FILESBBS = "DESCRIPT.ION";
  expected.BTPASSWORD = a244;
  expected.SWAPTOEMS = false;
  EXPECT_TRUE(expected == config.global);
  // The probe for the missing files.bbs leaves nothing behind.
  EXPECT_FALSE(host.Exists("/cwd/FILES/FILES.BBS"));
  // An empty directory also rules out a probe file left under some other name.
  EXPECT_TRUE(host.Names("/cwd/FILES").empty());
}

TEST_F(ParserTest, TheConfigurationAsRead) {
  // Must exist before the pass, because AREAHEAD is checked as soon as its line is read.
  host.AddFile("/cwd/games.tpl", "");
  Lines lines = {
      "[GLOBAL]",
      "SYSTEMNAME=S",
      "SYSOPNAME=O",
      "[AREA]",
      "areaname=Games",
      "; not a keyword line",
      "AREADIR=FILES",
      "",
      "AREAHEAD=games.tpl",
      "[AREA]=second",
      "AREADIR=\\FILES",
      "FILESBBS=LISTS\\DOCS.BBS",
      "[OKFILE]",
      "; request comment",
      "",
      "   C:\\EXTRA\\*.* !pw",
      "[list]=named by its key",
      "C:\\FD",
      "[SECALIAS]",
  };
  // LISTS\DOCS.BBS is not joined with AREADIR and the file does not exist, so the directory has to
  // be there for the name to count as creatable.
  host.AddDirectory("/cwd/LISTS");
  StepOutcome outcome = Parse(lines);
  ASSERT_EQ(0, outcome.code) << outcome.console;

  // Each area keeps its keyword lines; its settings start from [GLOBAL].
  ASSERT_EQ(2u, config.areas.size());
  // The comment and the blank line are dropped; the keyword lines stay as typed, case included,
  // because AreaSettings works from them later.
  EXPECT_EQ((std::vector<std::string>{"areaname=Games", "AREADIR=FILES",
                                      "AREAHEAD=games.tpl"}),
            config.areas[0].keyword_lines);
  // Rebuilds the area's settings from the global block and the kept lines. The default files.bbs
  // is joined with the area directory and stays in lower case, while GAMES.TPL comes from a line
  // and is upper-cased.
  SettingsBlock games = AreaSettings(config.global, config.areas[0]);
  EXPECT_EQ("Games", games.AREANAME);
  EXPECT_EQ("FILES\\", games.AREADIR);
  EXPECT_EQ("FILES\\files.bbs", games.FILESBBS);
  EXPECT_EQ("GAMES.TPL", games.AREAHEAD);
  SettingsBlock second = AreaSettings(config.global, config.areas[1]);
  // Empty, because the name set by the first area must not carry over.
  EXPECT_EQ("", second.AREANAME);
  EXPECT_EQ("areahead.tpl", second.AREAHEAD);
  EXPECT_EQ("LISTS\\DOCS.BBS", second.FILESBBS);
  EXPECT_TRUE(config.global.AREADIR.empty());

  // The request-list regions keep every line as it stands.
  ASSERT_EQ(3u, config.request_regions.size());
  EXPECT_EQ(Region::kOkFile, config.request_regions[0].region);
  // In a request-list region even comments, blank lines and leading blanks are content.
  EXPECT_EQ((std::vector<std::string>{"; request comment", "",
                                      "   C:\\EXTRA\\*.* !pw"}),
            config.request_regions[0].lines);
  EXPECT_EQ(Region::kList, config.request_regions[1].region);
  EXPECT_EQ(std::vector<std::string>{"C:\\FD"},
            config.request_regions[1].lines);
  EXPECT_EQ(Region::kSecAlias, config.request_regions[2].region);
  // A region without lines still gets its entry.
  EXPECT_TRUE(config.request_regions[2].lines.empty());

  // The configuration file comes first, then the six [GLOBAL] names in table order, then four
  // names for each area, as LISTHEAD and LISTFOOT belong to [GLOBAL] alone: 1 + 6 + 4 + 4 = 15.
  // Names that repeat are kept.
  EXPECT_EQ((std::vector<std::string>{
                "VELDRIX.CFG", "listhead.tpl", "listfoot.tpl", "areahead.tpl",
                "areafoot.tpl", "include.lst", "exclude.lst",  // [GLOBAL]
                "GAMES.TPL", "areafoot.tpl", "include.lst", "exclude.lst",
                "areahead.tpl", "areafoot.tpl", "include.lst", "exclude.lst"}),
            config.input_files);
  // One entry for each area, noted even though neither file exists yet: a name that can be created
  // is enough.
  EXPECT_EQ((std::vector<std::string>{"FILES\\files.bbs", "LISTS\\DOCS.BBS"}),
            config.description_lists);
}

TEST_F(ParserTest, LineRules) {
  struct Case {
    std::string name;
    std::string text;
    long lines;
  };
  const std::string good = "[GLOBAL]\r\nSYSTEMNAME=S\r\nSYSOPNAME=O\r\n"
                           "[AREA]\r\nAREADIR=FILES";
  const Case cases[] = {
      {"no line end", good, 5},
      {"CR LF", good + "\r\n", 5},
      {"LF alone",
       "[GLOBAL]\nSYSTEMNAME=S\nSYSOPNAME=O\n[AREA]\nAREADIR=FILES\n", 5},
      {"CR alone", "[GLOBAL]\rSYSTEMNAME=S\rSYSOPNAME=O\r[AREA]\rAREADIR=FILES",
       5},
      {"Ctrl-Z ends the file", good + "\r\n\x1a[BOGUS]\r\nFL=maybe\r\n", 5},
      {"Ctrl-Z inside a line", good + "\x1a" + "XYZ\r\n[OKFILE]", 5},
      {"blank lines", "\r\n\r\n" + good + "\r\n\r\n", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StepOutcome outcome = ParseText(c.text);
    EXPECT_EQ(0, outcome.code) << outcome.console;
    EXPECT_EQ(Progress(c.lines), outcome.console);
    EXPECT_EQ("S", config.global.SYSTEMNAME);
  }
}

TEST_F(ParserTest, NulBytesInAValue) {
  // The length is given because the literal would otherwise end at the NUL; the value must keep
  // all 7 characters.
  std::string name("Sys\0tem", 7);
  StepOutcome outcome =
      Parse(Join({{"[GLOBAL]", "SYSTEMNAME=" + name, "SYSOPNAME=O"}, kArea}));
  ASSERT_EQ(0, outcome.code) << outcome.console;
  EXPECT_EQ(name, config.global.SYSTEMNAME);
}

TEST_F(ParserTest, BinaryGarbageEndsWithAConfigurationError) {
  // A fixed seed makes the 50 texts the same in every run, so a failing round can be repeated.
  std::uint32_t seed = 12345;
  for (int round = 0; round < 50; ++round) {
    std::string text;
    std::size_t size = 1 + (seed % 3000);
    for (std::size_t i = 0; i < size; ++i) {
      seed = seed * 1103515245u + 12345u;
      // Takes the top byte, since the low bits of such a generator repeat after short periods.
      text += static_cast<char>(seed >> 24);
    }
    // Odd rounds put a valid configuration in front, so the garbage arrives inside an [AREA]
    // region instead of before any region. Their result depends on the seed: garbage that began
    // with Ctrl-Z would end the file at once and pass.
    if (round % 2 == 1) text = CrLfLines(Join({kGlobal, kArea})) + text;
    SCOPED_TRACE(round);
    StepOutcome outcome = ParseText(text);
    EXPECT_EQ(3, outcome.code);
    EXPECT_NE(std::string::npos, outcome.console.find("Error"));
  }
}

TEST(ParserReadTest, AFileThatCannotBeRead) {
  host::MemoryHost files;
  files.AddFile("/cwd/VELDRIX.CFG", "[GLOBAL]\r\n");
  // Wraps the host and makes its first file read fail. The file itself exists, so the error can
  // only come from that call.
  host::FaultHost faults(files);
  faults.FailCall(host::CallKind::kReadFile, 1);
  Configuration config;
  // The console and RunStep use the plain host; only the parser goes through the failing one, so
  // the output is still collected.
  StepOutcome outcome = RunStep(files, [&](RunError* error) {
    Console console(files);
    return ParseConfigFile(faults, console, "VELDRIX.CFG", &config, error);
  });
  EXPECT_EQ(3, outcome.code);
  EXPECT_EQ("Checking configfile line 1\r\n"
            "Error: Couldn't read configuration file (Input/output error)!\r\n",
            outcome.console);
}

}  // namespace
