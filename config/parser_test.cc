#include "config/parser.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/keywords.h"
#include "frame/run_state.h"
#include "frame/run_test_support.h"
#include "host/fault_host.h"
#include "host/memory_host.h"

namespace {

using Lines = std::vector<std::string>;

/// The progress lines of the first count lines.
std::string Progress(long count) {
  std::string text;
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
const Lines kArea = {"[AREA]", "AREANAME=Files", "AREADIR=FILES"};

class ParserTest : public ::testing::Test {
 protected:
  ParserTest() : run(host) {
    for (const char* name : {"listhead.tpl", "listfoot.tpl", "areahead.tpl",
                             "areafoot.tpl", "include.lst", "exclude.lst"}) {
      host.AddFile(std::string("/cwd/") + name, "");
    }
    host.AddDirectory("/cwd/FILES");
    host.AddDirectory("/FILES");
    host.AddDirectory("/tmp");
    host.SetEnv("TEMP", "/tmp");
    SetDefaults(run);
    run.ConfigFileName = "VELDRIX.CFG";
  }

  StepOutcome ParseText(const std::string& contents) {
    host.AddFile("/cwd/VELDRIX.CFG", contents);
    return RunStep(host, [this] { ParseConfigFile(run); });
  }

  StepOutcome Parse(const Lines& lines) { return ParseText(CrLfLines(lines)); }

  host::MemoryHost host;
  RunState run;
};

TEST_F(ParserTest, LineFaults) {
  struct Case {
    Lines lines;  // the faulty line is the last one
    std::string message;
  };
  const std::string long_line(5000, 'X');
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
    SetDefaults(run);
    StepOutcome outcome = Parse(c.lines);
    EXPECT_EQ(3, outcome.code);
    EXPECT_EQ(LineReport(static_cast<long>(c.lines.size()), shown, c.message),
              outcome.console);
    EXPECT_EQ(&run.GlobalSettings, run.bound_settings);
  }
}

TEST_F(ParserTest, RegionFaults) {
  struct Case {
    std::string name;
    Lines lines;
    std::string message;
  };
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
    SetDefaults(run);
    StepOutcome outcome = Parse(c.lines);
    EXPECT_EQ(3, outcome.code);
    EXPECT_EQ(FatalReport(static_cast<long>(c.lines.size()), c.message),
              outcome.console);
    EXPECT_EQ(&run.GlobalSettings, run.bound_settings);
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
  run.ConfigFileName = "CFGDIR";
  StepOutcome outcome = RunStep(host, [this] { ParseConfigFile(run); });
  EXPECT_EQ(3, outcome.code);
  EXPECT_EQ("Checking configfile line 1\r\n"
            "Error: Couldn't read configuration file (Is a directory)!\r\n",
            outcome.console);
}

TEST_F(ParserTest, AcceptedLinesAndWhatTheyStore) {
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
  ASSERT_EQ(0, outcome.code) << outcome.console;
  EXPECT_EQ(Progress(static_cast<long>(lines.size())), outcome.console);
  EXPECT_EQ(&run.GlobalSettings, run.bound_settings);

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
  EXPECT_TRUE(expected == run.GlobalSettings);
  // The probe for the missing files.bbs leaves nothing behind.
  EXPECT_FALSE(host.Exists("/cwd/FILES/FILES.BBS"));
  EXPECT_TRUE(host.Names("/cwd/FILES").empty());
}

TEST_F(ParserTest, TemporaryDirectoryFromTheEnvironmentAfterThePass) {
  StepOutcome outcome = Parse(Join({kGlobal, kArea}));
  ASSERT_EQ(0, outcome.code) << outcome.console;
  EXPECT_EQ(Progress(6), outcome.console);
  EXPECT_EQ("/tmp\\", run.GlobalSettings.TEMPDIR);
}

TEST_F(ParserTest, FinishSettingsRunsAfterThePass) {
  Lines lines = Join({{"[GLOBAL]", "SYSTEMNAME=x"}, kArea});
  StepOutcome outcome = Parse(lines);
  EXPECT_EQ(3, outcome.code);
  EXPECT_EQ(FatalReport(5, "No Sysopname defined"), outcome.console);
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
    SetDefaults(run);
    StepOutcome outcome = ParseText(c.text);
    EXPECT_EQ(0, outcome.code) << outcome.console;
    EXPECT_EQ(Progress(c.lines), outcome.console);
    EXPECT_EQ("S", run.GlobalSettings.SYSTEMNAME);
  }
}

TEST_F(ParserTest, NulBytesInAValue) {
  std::string name("Sys\0tem", 7);
  StepOutcome outcome =
      Parse(Join({{"[GLOBAL]", "SYSTEMNAME=" + name, "SYSOPNAME=O"}, kArea}));
  ASSERT_EQ(0, outcome.code) << outcome.console;
  EXPECT_EQ(name, run.GlobalSettings.SYSTEMNAME);
}

TEST_F(ParserTest, BinaryGarbageEndsWithAConfigurationError) {
  std::uint32_t seed = 12345;
  for (int round = 0; round < 50; ++round) {
    std::string text;
    std::size_t size = 1 + (seed % 3000);
    for (std::size_t i = 0; i < size; ++i) {
      seed = seed * 1103515245u + 12345u;
      text += static_cast<char>(seed >> 24);
    }
    if (round % 2 == 1) text = CrLfLines(Join({kGlobal, kArea})) + text;
    SCOPED_TRACE(round);
    SetDefaults(run);
    StepOutcome outcome = ParseText(text);
    EXPECT_EQ(3, outcome.code);
    EXPECT_NE(std::string::npos, outcome.console.find("Error"));
    EXPECT_EQ(&run.GlobalSettings, run.bound_settings);
  }
}

TEST(ParserReadTest, AFileThatCannotBeRead) {
  host::MemoryHost files;
  files.AddFile("/cwd/VELDRIX.CFG", "[GLOBAL]\r\n");
  host::FaultHost faults(files);
  faults.FailCall(host::CallKind::kReadFile, 1);
  RunState run(faults);
  SetDefaults(run);
  run.ConfigFileName = "VELDRIX.CFG";
  StepOutcome outcome = RunStep(files, [&run] { ParseConfigFile(run); });
  EXPECT_EQ(3, outcome.code);
  EXPECT_EQ("Checking configfile line 1\r\n"
            "Error: Couldn't read configuration file (Input/output error)!\r\n",
            outcome.console);
  EXPECT_EQ(&run.GlobalSettings, run.bound_settings);
}

}  // namespace
