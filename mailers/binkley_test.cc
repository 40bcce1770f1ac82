/*
 * Runs ImportBinkleySetup on an in-memory host and checks three results: the exit code, the
 * console text and the settings afterwards. The fixture keeps one host and one settings block.
 * Import writes BINKLEY.CFG into that host and then runs the step on the block, so whatever a test
 * sets beforehand acts as the configuration. Nothing in Import clears the block, so loops over
 * cases call Reset or Base first. Files and environment variables on the host outlive a Reset and
 * have to be put right separately.
 */
#include "mailers/binkley.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/keywords.h"
#include "frame/run_test_support.h"
#include "host/fault_host.h"
#include "host/memory_host.h"

namespace {

using namespace std::string_literals;

// The directory /BT has no trailing backslash, so one is added before the file name, which gives
// the mixed separators. The line is printed once the file is located and before its contents are
// read, so it also precedes read errors and name errors.
const char kReading[] = "Reading /BT\\BINKLEY.CFG\r\n";

class BinkleyTest : public ::testing::Test {
 protected:
  // Sets up only the directory and the variable; BINKLEY.CFG itself does not exist until Import
  // writes it.
  BinkleyTest() {
    host.AddDirectory("/BT");
    host.SetEnv("BINKLEY", "/BT");
    Reset();
  }

  /// BT on with one list named, every import target empty.
  void Reset() {
    // A fresh block drops what an earlier import filled in. Without that, the old names would
    // stand, because a line only fills an empty setting. BTAVAILNAME is named because
    // CheckBinkleyNames fails when none of the three lists has a name.
    settings = SettingsBlock{};
    settings.BT = true;
    settings.BTAVAILNAME = "AVAIL.LST";
  }

  // Resets the fixture's own settings as a side effect and hands back a copy. A test can turn the
  // copy into the expected result while the import works on the member, both having started out
  // equal.
  SettingsBlock Base() {
    Reset();
    return settings;
  }

  // Writes the contents to the same path on each call and imports into the fixture's settings as
  // they stand. The file is written even when BTCFGNAME or BINKLEY points elsewhere; it is then
  // simply not the one read.
  StepOutcome Import(const std::string& contents) {
    host.AddFile("/BT/BINKLEY.CFG", contents);
    return RunStep(host, [this](RunError* error) {
      Console console(host);
      return ImportBinkleySetup(host, console, &settings, error);
    });
  }

  host::MemoryHost host;
  SettingsBlock settings;
};

// Each case is a file of one line. The whole settings block is compared, so a value that lands in
// the wrong field fails as surely as a missing one.
TEST_F(BinkleyTest, WhatALineFills) {
  using S = SettingsBlock;
  struct Case {
    std::string line;
    std::string S::*field;  // nullptr: the line fills nothing
    std::string value;
  };
  // The first blank ends the keyword. "Sysop\tThe Op" therefore has the keyword "SYSOP\tTHE",
  // which matches nothing, and "Sysop\tOperator" has no blank, so the line is dropped. "Sysop "
  // does match, but its value is empty and the field stays empty. A "; old" behind a value is not
  // cut off as a comment. Byte 0x84 becomes 0x8E in an AVAIL name through NationalUpperText, but
  // stays as it is in System, which keeps its case.
  const Case cases[] = {
      {"Avail c:\\bt\\files.zip", &S::BTPACKAVAILNAME, "C:\\BT\\FILES.ZIP"},
      {"Sysop The Operator", &S::SYSOPNAME, "The Operator"},
      // Values aligned in columns begin after the whole run of blanks.
      {"AVAIL  x.zip", &S::BTPACKAVAILNAME, "X.ZIP"},
      {"Sysop     Stephan Example  ", &S::SYSOPNAME, "Stephan Example  "},
      {"OKFile        C:\\BT\\OKFILE.LST", &S::BTOKFILENAME,
       "C:\\BT\\OKFILE.LST"},
      {"   KnownAvail k.zip", &S::BTPACKKAVAILNAME, "K.ZIP"},
      {"ProtAvail p.zip   ", &S::BTPACKPAVAILNAME, "P.ZIP"},
      {"KnownReqList known.lst", &S::BTKREQLISTNAME, "KNOWN.LST"},
      {"PROTREQLIST   prot.lst", &S::BTPREQLISTNAME, "PROT.LST"},
      {"system My  Own   System", &S::SYSTEMNAME, "My  Own   System"},
      {"  System \x84rger Box ", &S::SYSTEMNAME, "\x84rger Box "},
      {"avail \x84.zip", &S::BTPACKAVAILNAME, "\x8e.ZIP"},
      {"Avail a.zip ; old", &S::BTPACKAVAILNAME, "A.ZIP ; OLD"},
      {"Sysop x\ty", &S::SYSOPNAME, "x\ty"},
      {"Sysop\tThe Op", nullptr, ""},
      {"Sysop\tOperator", nullptr, ""},
      {"Sysop", nullptr, ""},
      {"   Sysop", nullptr, ""},
      {"Sysop ", nullptr, ""},
      {"; Sysop Nobody", nullptr, ""},
      {";Sysop Nobody", nullptr, ""},
      {"SysopName Nobody", nullptr, ""},
      {"Avail=a.zip b", nullptr, ""},
      {"", nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Has to come before Import: Base resets the member, and the copy must show the state before
    // the import.
    SettingsBlock expected = Base();
    if (c.field != nullptr) expected.*c.field = c.value;
    StepOutcome outcome = Import(c.line + "\r\n");
    EXPECT_EQ(0, outcome.code);
    EXPECT_EQ(kReading, outcome.console);
    // Locating the file settles BTCFGNAME even when the line fills nothing, so the expected block
    // needs it in each case.
    expected.BTCFGNAME = "/BT\\BINKLEY.CFG";
    EXPECT_TRUE(expected == settings);
  }
}

TEST_F(BinkleyTest, SetValuesStandAndTheFirstLineWins) {
  // Stands for a name given in the configuration. TakeBinkleyLine leaves a target that is not
  // empty alone, which also explains why the second Avail and System lines lose.
  settings.SYSOPNAME = "Config Op";
  StepOutcome outcome = Import(
      "Sysop Other Op\r\nAvail first.zip\r\nAvail second.zip\r\n"
      "System First\r\nSystem Second\r\n");
  EXPECT_EQ(0, outcome.code);
  EXPECT_EQ("Config Op", settings.SYSOPNAME);
  EXPECT_EQ("FIRST.ZIP", settings.BTPACKAVAILNAME);
  EXPECT_EQ("First", settings.SYSTEMNAME);
}

// Checks how the path is put together from BINKLEY or taken from BTCFGNAME. A backslash is added
// only when the directory lacks one, and a name from the configuration works with BINKLEY unset.
TEST_F(BinkleyTest, LocatingTheFile) {
  struct Case {
    std::string name;
    const char* binkley;    // nullptr: not set
    std::string btcfgname;  // as given in the configuration
    std::string read;       // BTCFGNAME after the import
  };
  // Added once, ahead of the loop; Import only rewrites BINKLEY.CFG, so this file is still there
  // for the last case.
  host.AddFile("/BT/OTHER.CFG", "Sysop Other\r\n");
  const Case cases[] = {
      {"directory without backslash", "/BT", "", "/BT\\BINKLEY.CFG"},
      {"directory with backslash", "C:\\BT\\", "", "C:\\BT\\BINKLEY.CFG"},
      {"drive-form directory", "C:\\BT", "", "C:\\BT\\BINKLEY.CFG"},
      {"named in the configuration", nullptr, "C:\\BT\\OTHER.CFG",
       "C:\\BT\\OTHER.CFG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    // Unset first, so that a case with nullptr does not inherit the directory of the case before
    // it.
    host.UnsetEnv("BINKLEY");
    if (c.binkley) host.SetEnv("BINKLEY", c.binkley);
    // Must follow Reset, which would clear the name again.
    settings.BTCFGNAME = c.btcfgname;
    StepOutcome outcome = Import("Sysop Binkley\r\n");
    EXPECT_EQ(0, outcome.code) << outcome.console;
    EXPECT_EQ("Reading " + c.read + "\r\n", outcome.console);
    EXPECT_EQ(c.read, settings.BTCFGNAME);
  }
}

// Covers the ways the step can fail, with a few passing cases between them. Several cases break
// two rules at once, and the expected message then pins down which check runs first.
TEST_F(BinkleyTest, Failures) {
  struct Case {
    std::string name;
    // A plain function pointer, which the lambdas convert to because they capture nothing. They
    // change the settings and the host through the references they are given.
    void (*setup)(SettingsBlock&, host::MemoryHost&);
    std::string contents;
    std::string console;
  };
  // Cases that fail while locating the file expect no Reading line; later failures do. With two
  // unusable request lists, KNOWN.LST is reported although ProtReqList stands first in the file,
  // because CheckBinkleyNames follows its own order and not that of the lines.
  const Case cases[] = {
      {"BINKLEY unset",
       [](SettingsBlock&, host::MemoryHost& h) { h.UnsetEnv("BINKLEY"); }, "",
       "Error: Environment variable for BinkleyTerm not found!\r\n"},
      {"BINKLEY empty",
       [](SettingsBlock&, host::MemoryHost& h) { h.SetEnv("BINKLEY", ""); },
       "", "Error: Environment variable for BinkleyTerm not found!\r\n"},
      {"no such file",
       [](SettingsBlock&, host::MemoryHost& h) { h.SetEnv("BINKLEY", "/X"); },
       "", "Error: Couldn't open /X\\BINKLEY.CFG!\r\n"},
      {"a directory of that name",
       [](SettingsBlock& s, host::MemoryHost& h) {
         // A directory under the wanted name gets the same message as a missing file.
         h.AddDirectory("/BT/DIR.CFG");
         s.BTCFGNAME = "/BT/DIR.CFG";
       },
       "", "Error: Couldn't open /BT/DIR.CFG!\r\n"},
      {"read-only file",
       [](SettingsBlock& s, host::MemoryHost& h) {
         // The last argument makes the file read-only. It is turned down while being located, so
         // its Sysop line is not reached, even though the import would only read it.
         h.AddFile("/BT/RO.CFG", "Sysop X\r\n", {}, false);
         s.BTCFGNAME = "/BT/RO.CFG";
       },
       "", "Error: Couldn't open /BT/RO.CFG!\r\n"},
      // The names are tested as they stand, from wherever they came.
      {"archive name from the configuration",
       [](SettingsBlock& s, host::MemoryHost&) {
         // This name and the OKFile name from the file both lie in a missing directory.
         // BTPACKKAVAILNAME stands before BTOKFILENAME in the list of names to probe, so it is the
         // one reported.
         s.BTPACKKAVAILNAME = "NODIR\\K.ZIP";
       },
       "OKFile NODIR\\OK.LST\r\n",
       std::string(kReading) + "Error: Couldn't create NODIR\\K.ZIP!\r\n"},
      {"request list from the file", [](SettingsBlock&, host::MemoryHost&) {},
       "ProtReqList nodir\\prot.lst\r\nKnownReqList nodir\\known.lst\r\n",
       std::string(kReading) + "Error: Couldn't create NODIR\\KNOWN.LST!\r\n"},
      {"no BinkleyTerm list",
       [](SettingsBlock& s, host::MemoryHost&) {
         // Packing is on without a packed name as well, so two checks would fail; the missing list
         // is tested first.
         s.BTAVAILNAME.clear();
         s.BTPACKAVAIL = true;
       },
       "",
       std::string(kReading) +
           "Error: No filelistname defined for BinkleyTerm!\r\n"},
      {"only the PROTAVAIL list",
       [](SettingsBlock& s, host::MemoryHost&) {
         // One list name out of the three is enough, whichever it is.
         s.BTAVAILNAME.clear();
         s.BTPAVAILNAME = "PAVAIL.LST";
       },
       "", std::string(kReading)},
      {"AVAIL packed without a name",
       [](SettingsBlock& s, host::MemoryHost&) {
         // KnownAvail gives the second archive its name, which leaves only the AVAIL name missing.
         s.BTPACKAVAIL = true;
         s.BTPACKKAVAIL = true;
       },
       "KnownAvail k.zip\r\n",
       std::string(kReading) + "Error: No packed AVAIL filename defined!\r\n"},
      {"KNOWNAVAIL packed without a name",
       [](SettingsBlock& s, host::MemoryHost&) {
         // Neither archive has a name. KNOWNAVAIL is tested before PROTAVAIL, so its message
         // appears. In the next case the AVAIL name is given, so the AVAIL message there can only
         // come from the PROTAVAIL test.
         s.BTPACKKAVAIL = true;
         s.BTPACKPAVAIL = true;
       },
       "",
       std::string(kReading) +
           "Error: No packed KNOWNAVAIL filename defined!\r\n"},
      {"PROTAVAIL packed without a name",
       [](SettingsBlock& s, host::MemoryHost&) { s.BTPACKPAVAIL = true; },
       "Avail a.zip\r\nKnownAvail k.zip\r\n",
       std::string(kReading) + "Error: No packed AVAIL filename defined!\r\n"},
      {"packed names from the file",
       [](SettingsBlock& s, host::MemoryHost&) {
         // The pack flags are tested after the lines have been taken in, so names that come from
         // the file satisfy them.
         s.BTPACKAVAIL = s.BTPACKKAVAIL = s.BTPACKPAVAIL = true;
       },
       "Avail a.zip\r\nKnownAvail k.zip\r\nProtAvail p.zip\r\n",
       std::string(kReading)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Earlier cases unset the variable or point it elsewhere, and Reset does not touch it. It has
    // to be restored before the case's own setup runs.
    host.SetEnv("BINKLEY", "/BT");
    Reset();
    c.setup(settings, host);
    StepOutcome outcome = Import(c.contents);
    // The expected text decides the expected code: a text with "Error" in it goes with 3, any
    // other with 0.
    bool passes = c.console.find("Error") == std::string::npos;
    EXPECT_EQ(passes ? 0 : 3, outcome.code);
    EXPECT_EQ(c.console, outcome.console);
  }
}

// A configuration as a mailbox keeps it: comments, tabs, blank lines, other
// keywords, values aligned in columns, a decoy or two.
TEST_F(BinkleyTest, RealisticConfiguration) {
  // The decoys check one rule each. Tabbed Sysop, System and ProtReqList lines match no keyword,
  // ";Avail" is a different word from "Avail", and repeated lines near the end come too late to
  // replace what the first ones filled.
  const std::vector<std::string> lines = {
      ";",
      "; BINKLEY.CFG -- Example Box, 2:246/1234",
      ";",
      "; Last change: 12 Mar 1994",
      "",
      ";---------------------------------------------------------------",
      "; Who we are",
      ";---------------------------------------------------------------",
      "Sysop\tNobody At All",
      "System\t\tThe Tabbed Box",
      "Sysop        Stephan Example",
      "System       The Example Box   ",
      "Address      2:246/1234.0@fidonet",
      "Address      2:246/1234.0@fidonet.org",
      "Address      44:8000/12@ournet",
      "Key          !SECRET 2:246/0",
      "Boss         2:246/1",
      "Point        0",
      "",
      "; Modem",
      "Port         1",
      "Baud         38400",
      "LockBaud",
      "Init         ATZ|",
      "Busy         v~~^`ATH1|",
      "Prefix       ATDT",
      "Reset        ATZ|",
      "Answer       ATA|",
      "PreDial      v``^",
      "ModemTrans   2:246/* ATDT   ",
      "  ; indented comment",
      "\t; tab-indented comment",
      "NoCollide",
      "CurMudgeon",
      "Carrier      80",
      "",
      "; Paths",
      "Netmail      C:\\MAIL\\NETMAIL\\",
      "Downloads    C:\\BT\\INBOUND\\",
      "NetFile      C:\\BT\\INBOUND\\",
      "KnownInbound C:\\BT\\KNOWN\\",
      "ProtInbound  C:\\BT\\PROT\\",
      "Hold         C:\\BT\\OUTBOUND\\",
      "StatusLog    C:\\BT\\BINKLEY.LOG",
      "CaptureFile  C:\\BT\\CAPTURE.LOG",
      "LogLevel     5",
      "Nodelist     C:\\NODELIST\\",
      "Version7",
      "Gong",
      "",
      "; File requests",
      ";Avail       C:\\OLD\\OLDFILES.ZIP",
      "Avail        C:\\BT\\files.zip",
      "KnownAvail   C:\\BT\\KNOWN.ZIP",
      "ProtAvail    C:\\BT\\prot.zip",
      "OKFile       C:\\BT\\OKFILE.LST",
      "KnownReqList C:\\BT\\KNOWNREQ.LST",
      "ProtReqList\tC:\\BT\\TABBED.LST",
      "ProtReqList  C:\\BT\\PROTREQ.LST    ",
      "Avail        C:\\BT\\SECOND.ZIP",
      "ReqTemplate  C:\\BT\\FREQ.TPL",
      "KnownReqTpl  C:\\BT\\KFREQ.TPL",
      "ProtReqTpl   C:\\BT\\PFREQ.TPL",
      "ReqOnUs",
      "MaxReq       10",
      "MaxBytes     3000000",
      "",
      "; Events",
      "Event All 00:00 24:00 B=500",
      "Event Mon 02:00 03:00 X=0 F",
      "",
      "; Screen",
      "Screen",
      "ScreenBlank  Key",
      "Colors       1 2 3 4 5 6 7 8",
      "Macro 1      ATZ|",
      "Macro 2      ATH0|",
      "Extern       C:\\BBS\\RUNBBS.BAT",
      "BBS          Spawn",
      "BBSNote      Press Esc twice for the BBS",
      "Banner       Welcome to The Example Box",
      "Unattended",
      "",
      "; Timings",
      "TimeOut      1200",
      "NoZones",
      "AutoBaud",
      "MaxBusy      60",
      "Hard38400",
      "SlowModem",
      "",
      "; Tail",
      "Include      C:\\BT\\EVENTS.CFG",
      "Sysop        Somebody Else",
      "System       Another Box",
      "OKFile       C:\\BT\\OTHER.LST",
      "; end of file",
      "",
      "",
  };
  // Keeps the sample from shrinking to a few lines; the assertion ends the test at once if it
  // does.
  ASSERT_GE(lines.size(), 95u);
  SettingsBlock expected = Base();
  // The file closes with a Ctrl-Z byte, the DOS end-of-file mark, which must not turn into a value
  // or an error.
  StepOutcome outcome = Import(CrLfLines(lines) + "\x1a");
  EXPECT_EQ(0, outcome.code) << outcome.console;
  EXPECT_EQ(kReading, outcome.console);

  expected.BTCFGNAME = "/BT\\BINKLEY.CFG";
  expected.SYSOPNAME = "Stephan Example";
  // The trailing blanks belong to the value, since names of people and systems are not trimmed at
  // the end. The ProtReqList value, which also ends in blanks, loses them.
  expected.SYSTEMNAME = "The Example Box   ";
  // Taken from the first Avail line and put in capitals; SECOND.ZIP further down finds the field
  // filled.
  expected.BTPACKAVAILNAME = "C:\\BT\\FILES.ZIP";
  expected.BTPACKKAVAILNAME = "C:\\BT\\KNOWN.ZIP";
  expected.BTPACKPAVAILNAME = "C:\\BT\\PROT.ZIP";
  expected.BTOKFILENAME = "C:\\BT\\OKFILE.LST";
  expected.BTKREQLISTNAME = "C:\\BT\\KNOWNREQ.LST";
  expected.BTPREQLISTNAME = "C:\\BT\\PROTREQ.LST";
  EXPECT_TRUE(expected == settings);
  // The creatability probes leave nothing behind.
  EXPECT_TRUE(host.Names("/BT") == std::vector<std::string>{"BINKLEY.CFG"});
}

// Feeds the reader odd line ends, NUL bytes, overlong lines and noise. Well-formed lines around
// them must still be taken and nothing may fail in an unexpected way.
TEST_F(BinkleyTest, BadInput) {
  struct Case {
    std::string name;
    std::string contents;
    std::string sysop;  // what SYSOPNAME holds afterwards
  };
  // Longer than a line may be. "Sysop " takes 6 characters and the expected value 249, so 6 + 249
  // = 255 characters of the line are used and the rest is cut off.
  const std::string long_name(300, 'n');
  std::string garbage;
  // A fixed seed gives the same bytes on each run, so a failure can be repeated. The
  // multiplication is meant to wrap, which is well defined for unsigned, and the shift by 24 picks
  // the top byte of a 32-bit value.
  unsigned seed = 7;
  for (int i = 0; i < 4000; ++i) {
    seed = seed * 1103515245u + 12345u;
    garbage += static_cast<char>(seed >> 24);
  }
  // The s suffix keeps the bytes behind an embedded NUL; a plain literal turned into a string
  // would end there. A NUL inside the keyword makes it a different word, so the next Sysop line is
  // the one that counts.
  const Case cases[] = {
      {"no line end", "Avail a.zip\r\nSysop Last Line", "Last Line"},
      {"LF alone", "Avail a.zip\nSysop Unix Style\n", "Unix Style"},
      {"CR alone", "Avail a.zip\rSysop Mac Style\r", "Mac Style"},
      {"NUL in a value", "Sysop A\0B\r\n"s, "A\0B"s},
      {"NUL in the keyword", "Sys\0op X\r\nSysop Y\r\n"s, "Y"},
      {"Ctrl-Z ends the file", "Avail a.zip\r\n\x1aSysop Hidden\r\n", ""},
      {"a line of 300 characters", "Sysop " + long_name + "\r\n",
       long_name.substr(0, 249)},
      {"a line of 100000 characters, then a short one",
       std::string(100000, 'x') + " y\r\nSysop After\r\n", "After"},
      {"garbage", garbage, ""},
      {"garbage, then a line", garbage + "\r\nSysop After Garbage\r\n", ""},
      {"empty file", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    StepOutcome outcome = Import(c.contents);
    // Garbage may name unusable files; anything else passes.
    if (c.name.find("garbage") == std::string::npos) {
      EXPECT_EQ(0, outcome.code) << outcome.console;
      // The sysop column is compared only here; for the garbage cases it is left unchecked.
      EXPECT_EQ(c.sysop, settings.SYSOPNAME);
    } else {
      // Noise may happen to hold a keyword with an unusable name, so success and the configuration
      // error are both accepted, but no other code.
      EXPECT_TRUE(outcome.code == 0 || outcome.code == 3);
    }
  }
}

// Uses a host of its own, wrapped so that a read can be made to fail. The file exists and is
// located normally, so the error arises only when its contents are fetched.
TEST(BinkleyReadTest, AFileThatCannotBeRead) {
  host::MemoryHost files;
  files.AddFile("/BT/BINKLEY.CFG", "Sysop X\r\n");
  files.SetEnv("BINKLEY", "/BT");
  host::FaultHost faults(files);
  faults.FailCall(host::CallKind::kReadFile, 1);
  SettingsBlock settings;
  settings.BT = true;
  settings.BTAVAILNAME = "AVAIL.LST";
  // The import goes through the failing wrapper, while the console and RunStep use the plain host
  // underneath and are not disturbed by the fault.
  StepOutcome outcome = RunStep(files, [&](RunError* error) {
    Console console(files);
    return ImportBinkleySetup(faults, console, &settings, error);
  });
  EXPECT_EQ(3, outcome.code);
  EXPECT_EQ(
      std::string(kReading) +
          "Error: Couldn't read /BT\\BINKLEY.CFG (Input/output error)!\r\n",
      outcome.console);
}

}  // namespace
