/*
 * Runs ImportFrontDoorSetup on an in-memory host with records made by BuildSetupFd, and checks the
 * exit code, the console text and the settings. The fixture's Import writes the record to
 * /FD/SETUP.FD and works on the shared settings block, so a test changes that block first to play
 * the configuration. Reset restores both the block and the FD variable between cases; files added
 * to the host stay.
 */
#include "mailers/frontdoor.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/keywords.h"
#include "frame/run_test_support.h"
#include "host/fault_host.h"
#include "host/memory_host.h"
#include "mailers/setup_fd_test.h"

namespace {

// Printed once the file is located, so it also precedes the errors about size, version and names.
const char kReading[] = "Reading /FD\\SETUP.FD\r\n";

class FrontDoorTest : public ::testing::Test {
 protected:
  FrontDoorTest() {
    host.AddDirectory("/FD");
    Reset();
  }

  /// FD on with the file list named, the FD variable set.
  void Reset() {
    settings = SettingsBlock{};
    settings.FD = true;
    // CheckFrontDoorNames fails when neither file list has a name, so one is given from the start.
    settings.FDFLNAME = "FDFILES.LST";
    host.SetEnv("FD", "/FD");
  }

  StepOutcome Import(const std::string& contents) {
    host.AddFile("/FD/SETUP.FD", contents);
    return RunStep(host, [this](RunError* error) {
      Console console(host);
      return ImportFrontDoorSetup(host, console, &settings, error);
    });
  }

  host::MemoryHost host;
  SettingsBlock settings;
};

TEST_F(FrontDoorTest, TakesTheNames) {
  // Copied before the two changes below, so the expected block is built up field by field from the
  // plain starting state.
  SettingsBlock expected = settings;
  settings.FDLISTNAME = "MINE.LST";  // replaced: the setup decides
  settings.SYSOPNAME = "Config Op";  // kept
  StepOutcome outcome = Import(BuildSetupFd(SetupFdNames{}));
  EXPECT_EQ(0, outcome.code);
  EXPECT_EQ(kReading, outcome.console);

  expected.FDCFGNAME = "/FD\\SETUP.FD";
  expected.FDLISTNAME = "C:\\FD\\LIST.FD";
  expected.FDALIASNAME = "C:\\FD\\ALIAS.FD";
  expected.FDSECLISTNAME = "C:\\FD\\SECLIST.FD";
  expected.FDSECALIASNAME = "C:\\FD\\SECALIAS.FD";
  expected.SYSOPNAME = "Config Op";
  expected.SYSTEMNAME = "Door System";
  EXPECT_TRUE(expected == settings);
  // The creatability probes leave nothing behind.
  EXPECT_TRUE(host.Names("/FD") == std::vector<std::string>{"SETUP.FD"});
}

TEST_F(FrontDoorTest, TextFields) {
  struct Case {
    std::string name;
    SetupFdNames names;
    std::string sysop, system, list, alias;  // expected
  };
  // Shows that names come over as written: blanks at either end and lower case stay, in file names
  // too.
  SetupFdNames as_written;
  as_written.sysop = "  fred door  ";
  as_written.system = "mixed Case System";
  as_written.list = "c:\\fd\\list.fd";
  SetupFdNames empty;
  empty.sysop = empty.system = empty.list = empty.alias = "";
  SetupFdNames full;
  // Only the 37 characters that fit the field come back; the other three are lost.
  full.sysop = std::string(40, 'S');   // wider than its field
  full.system = std::string(50, 'Y');  // exactly its width
  // Fills the field to its last byte, and the alias field follows directly, so a reader that
  // looked for a NUL alone would run on into the alias.
  full.list = std::string(71, 'L');
  // One less than the width of 71, which leaves room for a closing NUL.
  full.alias = std::string(70, 'A');
  const Case cases[] = {
      {"as written", as_written, "  fred door  ", "mixed Case System",
       "c:\\fd\\list.fd", "C:\\FD\\ALIAS.FD"},
      {"empty fields", empty, "", "", "", ""},
      {"fields without NUL", full, std::string(37, 'S'), std::string(50, 'Y'),
       std::string(71, 'L'), std::string(70, 'A')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Needed in each round: a sysop or system name left by the previous case would be kept and
    // hide the new one.
    Reset();
    StepOutcome outcome = Import(BuildSetupFd(c.names));
    EXPECT_EQ(0, outcome.code) << outcome.console;
    EXPECT_EQ(c.sysop, settings.SYSOPNAME);
    EXPECT_EQ(c.system, settings.SYSTEMNAME);
    EXPECT_EQ(c.list, settings.FDLISTNAME);
    EXPECT_EQ(c.alias, settings.FDALIASNAME);
  }
}

TEST_F(FrontDoorTest, Failures) {
  const std::string good = BuildSetupFd(SetupFdNames{});
  std::string random;
  // Fixed, so the bytes are the same on each run. The record has the full size and must be refused
  // for its contents, not its length.
  unsigned seed = 99;
  for (std::size_t i = 0; i < kFrontDoorSetupSize; ++i) {
    seed = seed * 1103515245u + 12345u;
    random += static_cast<char>(seed >> 24);
  }
  // Overwrites as many bytes as it is given, so the record keeps its length and the other fields
  // their places. A case then differs from the good record only in the bytes under test.
  auto with = [&good](std::size_t offset, const std::string& bytes) {
    std::string record = good;
    record.replace(offset, bytes.size(), bytes);
    return record;
  };
  // Both names lie in a missing directory. The secure list is probed before the alias, so
  // SECLIST.FD is the one reported.
  SetupFdNames bad_seclist;
  bad_seclist.seclist = "NODIR\\SECLIST.FD";
  bad_seclist.alias = "NODIR\\ALIAS.FD";
  const std::string kWrong =
      "Error: Can't handle SETUP.FD: wrong version or fingerprint!\r\n";

  struct Case {
    std::string name;
    void (*setup)(SettingsBlock&, host::MemoryHost&);
    std::string contents;
    std::string console;
  };
  auto none = [](SettingsBlock&, host::MemoryHost&) {};
  // The version is stored low byte first: bytes 00 02 mean 0200h. Such strings are built with a
  // length of 2, because a NUL would otherwise end them. The record one byte short, at 14698,
  // fails, while 5000 extra bytes do no harm.
  const Case cases[] = {
      {"FD unset",
       [](SettingsBlock&, host::MemoryHost& h) { h.UnsetEnv("FD"); }, good,
       "Error: Environment variable for FrontDoor not found!\r\n"},
      {"FD empty",
       [](SettingsBlock&, host::MemoryHost& h) { h.SetEnv("FD", ""); }, good,
       "Error: Environment variable for FrontDoor not found!\r\n"},
      {"no such file",
       [](SettingsBlock&, host::MemoryHost& h) { h.SetEnv("FD", "/NOFD"); },
       good, "Error: Couldn't open /NOFD\\SETUP.FD!\r\n"},
      {"a directory",
       [](SettingsBlock& s, host::MemoryHost& h) {
         h.AddDirectory("/FD/SETUPDIR");
         s.FDCFGNAME = "/FD/SETUPDIR";
       },
       good, "Error: Couldn't open /FD/SETUPDIR!\r\n"},
      {"read-only",
       [](SettingsBlock& s, host::MemoryHost& h) {
         // Left empty on purpose of the case: a read-only file is refused before its size matters.
         h.AddFile("/FD/RO.FD", "", {}, false);
         s.FDCFGNAME = "/FD/RO.FD";
       },
       good, "Error: Couldn't open /FD/RO.FD!\r\n"},
      {"empty file", none, "",
       std::string(kReading) + "Error: Couldn't read /FD\\SETUP.FD!\r\n"},
      {"one byte short", none, good.substr(0, kFrontDoorSetupSize - 1),
       std::string(kReading) + "Error: Couldn't read /FD\\SETUP.FD!\r\n"},
      {"longer than a record", none, good + std::string(5000, '\0'),
       std::string(kReading)},
      {"fingerprint case", none, with(0, "QeLU"), kReading + kWrong},
      {"fingerprint without NUL", none, with(4, "!"), kReading + kWrong},
      {"version 0200h", none, with(5, std::string("\x00\x02", 2)),
       kReading + kWrong},
      {"version 0001h", none, with(5, std::string("\x01\x00", 2)),
       kReading + kWrong},
      {"random bytes", none, random, kReading + kWrong},
      {"all NUL", none, std::string(kFrontDoorSetupSize, '\0'),
       kReading + kWrong},
      {"file list not creatable",
       [](SettingsBlock& s, host::MemoryHost&) {
         // The pack name is missing too, but the file lists are probed first.
         s.FDSECFLNAME = "NODIR\\SFL.TXT";
         s.FDPACKFL = true;
       },
       good,
       kReading + std::string("Error: Couldn't create NODIR\\SFL.TXT!\r\n")},
      {"file list packed without a name",
       [](SettingsBlock& s, host::MemoryHost&) {
         // Both packed names are missing and the record holds unusable names; the plain file list
         // is the first of these to be tested.
         s.FDPACKFL = true;
         s.FDPACKSECFL = true;
       },
       BuildSetupFd(bad_seclist),
       kReading +
           std::string("Error: No packed FD filelist name defined!\r\n")},
      {"secure list packed without a name",
       [](SettingsBlock& s, host::MemoryHost&) {
         // With the first archive named, the secure one is reached, still ahead of the probe that
         // would refuse SECLIST.FD.
         s.FDPACKFL = true;
         s.FDPACKFLNAME = "FL.ZIP";
         s.FDPACKSECFL = true;
       },
       BuildSetupFd(bad_seclist),
       kReading +
           std::string(
               "Error: No packed FD secure-filelist name defined!\r\n")},
      {"list names in their order, before the file-list test",
       [](SettingsBlock& s, host::MemoryHost&) { s.FDFLNAME.clear(); },
       BuildSetupFd(bad_seclist),
       kReading +
           std::string("Error: Couldn't create NODIR\\SECLIST.FD!\r\n")},
      {"no FrontDoor file list",
       [](SettingsBlock& s, host::MemoryHost&) { s.FDFLNAME.clear(); }, good,
       kReading + std::string("Error: No FD filelistname defined!\r\n")},
      {"only the secure file list",
       [](SettingsBlock& s, host::MemoryHost&) {
         // Either of the two file lists is enough.
         s.FDFLNAME.clear();
         s.FDSECFLNAME = "SECURE.LST";
       },
       good, kReading},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    // Must run after Reset, which would undo the case's settings and its FD variable.
    c.setup(settings, host);
    StepOutcome outcome = Import(c.contents);
    bool passes = c.console.find("Error") == std::string::npos;
    EXPECT_EQ(passes ? 0 : 3, outcome.code);
    EXPECT_EQ(c.console, outcome.console);
  }
}

TEST_F(FrontDoorTest, SetupNamedInTheConfiguration) {
  // With the variable gone, the file can be found only through FDCFGNAME. The step is run
  // directly, as Import would also write a SETUP.FD that has no part here.
  host.UnsetEnv("FD");
  host.AddFile("/FD/OTHER.FD", BuildSetupFd(SetupFdNames{}));
  settings.FDCFGNAME = "C:\\FD\\OTHER.FD";
  StepOutcome outcome = RunStep(host, [this](RunError* error) {
    Console console(host);
    return ImportFrontDoorSetup(host, console, &settings, error);
  });
  EXPECT_EQ(0, outcome.code);
  EXPECT_EQ("Reading C:\\FD\\OTHER.FD\r\n", outcome.console);
  EXPECT_EQ("C:\\FD\\OTHER.FD", settings.FDCFGNAME);
  EXPECT_EQ("Fred Door", settings.SYSOPNAME);
}

TEST(FrontDoorReadTest, AFileThatCannotBeRead) {
  host::MemoryHost files;
  files.AddFile("/FD/SETUP.FD", BuildSetupFd(SetupFdNames{}));
  files.SetEnv("FD", "/FD");
  host::FaultHost faults(files);
  // The file is there and is located, so the failure comes from the read. Unlike the message for a
  // short record, this one carries the host's reason in brackets.
  faults.FailCall(host::CallKind::kReadFile, 1);
  SettingsBlock settings;
  settings.FD = true;
  settings.FDFLNAME = "FDFILES.LST";
  StepOutcome outcome = RunStep(files, [&](RunError* error) {
    Console console(files);
    return ImportFrontDoorSetup(faults, console, &settings, error);
  });
  EXPECT_EQ(3, outcome.code);
  EXPECT_EQ(std::string(kReading) +
                "Error: Couldn't read /FD\\SETUP.FD (Input/output error)!\r\n",
            outcome.console);
}

}  // namespace
