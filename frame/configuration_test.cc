/*
 * Runs FinishConfiguration and ReadConfiguration against an in-memory host and compares exit code,
 * console text and the resulting settings. The fixture tests share one host and one configuration
 * between table rows, so Reset restores a passing baseline, a row changes what it is about, and
 * Finish runs the step. The ReadConfiguration table builds a fresh host per case because it starts
 * from the text of a configuration file. The last test calls FinishConfiguration directly to see
 * which files it records as inputs.
 */
#include "frame/configuration.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/keywords.h"
#include "frame/run_test_support.h"
#include "host/memory_host.h"
#include "mailers/setup_fd_test.h"

namespace {

class FinishConfigurationTest : public ::testing::Test {
 protected:
  // Directories and files are added once and Reset does not remove them. A case that adds a file
  // leaves it there for the rows after it, so the table cases change settings and environment
  // variables instead.
  FinishConfigurationTest() {
    host.AddDirectory("/tmp");
    host.AddDirectory("/tmp2");
    host.AddDirectory("/BT");
    host.AddDirectory("/FD");
    host.AddFile("/cwd/ARJ.EXE", "");
  }

  /// Settings that pass: names given, TEMP set, nothing else switched on.
  void Reset() {
    // A fresh Configuration drops whatever the previous row switched on; without it a packing flag
    // would fail the rows that follow.
    config = Configuration{};
    config.global.SYSTEMNAME = "Test System";
    config.global.SYSOPNAME = "Test Sysop";
    host.SetEnv("TEMP", "/tmp");
    // The host keeps its environment between rows, so the variables a row may set or rely on being
    // absent are cleared here.
    host.UnsetEnv("TMP");
    host.UnsetEnv("BINKLEY");
    host.UnsetEnv("FD");
  }

  // The rows compare the console text whole although they share a host, so the outcome must hold
  // the output of this one step alone.
  StepOutcome Finish() {
    return RunStep(host, [this](RunError* error) {
      Console console(host);
      return FinishConfiguration(host, console, &config, error);
    });
  }

  host::MemoryHost host;
  Configuration config;
};

// The frame that an error message gets on redirected output, where no cursor sequence precedes it.
std::string Fatal(const std::string& message) {
  return "Error: " + message + "!\r\n";
}

TEST_F(FinishConfigurationTest, Checks) {
  using Setup = std::function<void(SettingsBlock&, host::MemoryHost&)>;
  struct Case {
    std::string name;
    Setup setup;
    // The same field decides the expected exit code: 0 when empty, 3 otherwise.
    std::string console;  // empty: the step passes quietly
  };
  const Case cases[] = {
      {"nothing to pack, no packer", [](SettingsBlock&, host::MemoryHost&) {},
       ""},
      {"FD packing counts without FD",
       [](SettingsBlock& s, host::MemoryHost&) {
         // The command is given but the parameters are not, and FD itself stays off: the packing
         // flag alone demands a full definition.
         s.FDPACKFL = true;
         s.PACKCOMMAND = "ARJ.EXE";
       },
       Fatal("Packer definition incomplete")},
      {"FL packing without a command",
       [](SettingsBlock& s, host::MemoryHost&) {
         // The other half: parameters without a command fail with the same message.
         s.FLPACKFL = true;
         s.PACKPARAMETERS = "a";
       },
       Fatal("Packer definition incomplete")},
      {"AVAIL packing", [](SettingsBlock& s,
                           host::MemoryHost&) { s.BTPACKAVAIL = true; },
       Fatal("Packer definition incomplete")},
      {"KNOWNAVAIL packing", [](SettingsBlock& s,
                                host::MemoryHost&) { s.BTPACKKAVAIL = true; },
       Fatal("Packer definition incomplete")},
      {"PROTAVAIL packing", [](SettingsBlock& s,
                               host::MemoryHost&) { s.BTPACKPAVAIL = true; },
       Fatal("Packer definition incomplete")},
      {"secure list packing", [](SettingsBlock& s,
                                 host::MemoryHost&) { s.FDPACKSECFL = true; },
       Fatal("Packer definition incomplete")},
      {"packer complete",
       [](SettingsBlock& s, host::MemoryHost&) {
         s.FLPACKFL = true;
         s.PACKCOMMAND = "ARJ.EXE";
         s.PACKPARAMETERS = "a";
       },
       ""},
      {"packer first, BINKLEY missing second",
       [](SettingsBlock& s, host::MemoryHost&) {
         // Three things are wrong at once: no packer, no BINKLEY variable and no system name. The
         // packer message alone is expected, which pins the order of the steps.
         s.FLPACKFL = true;
         s.BT = true;
         s.SYSTEMNAME.clear();
       },
       Fatal("Packer definition incomplete")},
      {"no system name",
       [](SettingsBlock& s, host::MemoryHost&) {
         // Both names are missing, yet one message appears: the system name is checked before the
         // sysop name.
         s.SYSTEMNAME.clear();
         s.SYSOPNAME.clear();
       },
       Fatal("No Systemname defined")},
      {"no sysop name",
       [](SettingsBlock& s, host::MemoryHost&) { s.SYSOPNAME.clear(); },
       Fatal("No Sysopname defined")},
      {"BT with a target empty and no BINKLEY",
       [](SettingsBlock& s, host::MemoryHost&) { s.BT = true; },
       Fatal("Environment variable for BinkleyTerm not found")},
      {"BT with all eight set reads nothing and checks nothing",
       [](SettingsBlock& s, host::MemoryHost&) {
         // Reset has unset BINKLEY, so passing shows that the variable is not needed once the
         // names are given. NODIR is not a directory of the host, and the name still passes.
         s.BT = true;
         s.BTOKFILENAME = "OK";
         s.BTKREQLISTNAME = "KREQ";
         s.BTPREQLISTNAME = "PREQ";
         s.BTPACKAVAILNAME = "NODIR\\A.ZIP";
         s.BTPACKKAVAILNAME = "K.ZIP";
         s.BTPACKPAVAILNAME = "P.ZIP";
       },
       ""},
      {"FD with a name empty and no FD variable",
       [](SettingsBlock& s, host::MemoryHost&) { s.FD = true; },
       Fatal("Environment variable for FrontDoor not found")},
      {"FD with all six set reads nothing and checks nothing",
       [](SettingsBlock& s, host::MemoryHost&) {
         // The same for FD: the variable is unset and NODIR does not exist, yet the step is quiet.
         s.FD = true;
         s.FDFLNAME = "NODIR\\FL.TXT";
         s.FDSECFLNAME = "SFL.TXT";
         s.FDLISTNAME = "L";
         s.FDSECLISTNAME = "SL";
         s.FDALIASNAME = "A";
         s.FDSECALIASNAME = "SA";
       },
       ""},
      {"TEMP missing, TMP missing",
       [](SettingsBlock&, host::MemoryHost& h) { h.UnsetEnv("TEMP"); },
       Fatal("Couldn't get a temporary directory")},
      {"TEMP empty, TMP empty",
       [](SettingsBlock&, host::MemoryHost& h) {
         // An empty value counts as a missing one and gives the same message as the row before.
         h.SetEnv("TEMP", "");
         h.SetEnv("TMP", "");
       },
       Fatal("Couldn't get a temporary directory")},
      {"TEMP names no directory, TMP does",
       [](SettingsBlock&, host::MemoryHost& h) {
         // TMP is no fallback for a bad TEMP: once TEMP has a value it is the one checked, though
         // /tmp2 exists.
         h.SetEnv("TEMP", "/nothere");
         h.SetEnv("TMP", "/tmp2");
       },
       Fatal("Couldn't find temporary directory")},
      {"TEMPDIR from the configuration stands",
       [](SettingsBlock& s, host::MemoryHost& h) {
         // TMP is unset as well, so nothing in the environment could supply a directory; the
         // configured value is enough.
         h.UnsetEnv("TEMP");
         s.TEMPDIR = "C:\\WORK\\";
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset must come before setup, or it would undo the change under test.
    Reset();
    c.setup(config.global, host);
    StepOutcome outcome = Finish();
    EXPECT_EQ(c.console.empty() ? 0 : 3, outcome.code);
    EXPECT_EQ(c.console, outcome.console);
  }
}

TEST_F(FinishConfigurationTest, TemporaryDirectory) {
  struct Case {
    const char* temp;  // nullptr: not set
    const char* tmp;
    std::string tempdir;
  };
  // TEMP wins over TMP, and an unset or empty TEMP falls through to TMP. A backslash is appended,
  // so "/tmp" becomes "/tmp\", but "C:" stays as it is: "C:\" would mean the root of the drive
  // instead of its current directory.
  const Case cases[] = {
      {"/tmp", nullptr, "/tmp\\"},
      {"/tmp", "/tmp2", "/tmp\\"},
      {nullptr, "/tmp2", "/tmp2\\"},
      {"", "/tmp2", "/tmp2\\"},
      {"C:", nullptr, "C:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.temp ? c.temp : "(unset)") + " " +
                 (c.tmp ? c.tmp : "(unset)"));
    Reset();
    // Reset has just set TEMP to /tmp, so it is removed again for the rows that leave it out. TMP
    // needs no such step because Reset unsets it.
    host.UnsetEnv("TEMP");
    if (c.temp) host.SetEnv("TEMP", c.temp);
    if (c.tmp) host.SetEnv("TMP", c.tmp);
    StepOutcome outcome = Finish();
    EXPECT_EQ(0, outcome.code) << outcome.console;
    EXPECT_EQ(c.tempdir, config.global.TEMPDIR);
  }
}

TEST_F(FinishConfigurationTest, NamesFromTheMailerSetups) {
  Reset();
  // With both names cleared, the step passes only if the mailer setups supply them.
  config.global.SYSTEMNAME.clear();
  config.global.SYSOPNAME.clear();
  config.global.BT = true;
  // The other BT and FD names are not set here; a name still empty is what makes the step read the
  // setups.
  config.global.BTAVAILNAME = "AVAIL.LST";
  config.global.FD = true;
  config.global.FDFLNAME = "FDFILES.LST";
  host.SetEnv("BINKLEY", "/BT");
  host.AddFile("/BT/BINKLEY.CFG", "System The Binkley Box\r\n");
  host.SetEnv("FD", "/FD");
  host.AddFile("/FD/SETUP.FD", BuildSetupFd(SetupFdNames{}));

  StepOutcome outcome = Finish();
  EXPECT_EQ(0, outcome.code);
  // BinkleyTerm is read before FrontDoor. The path is the variable's value, a backslash and the
  // file name, so "/BT" gives "/BT\BINKLEY.CFG", which the host resolves to the file added above.
  EXPECT_EQ("Reading /BT\\BINKLEY.CFG\r\nReading /FD\\SETUP.FD\r\n",
            outcome.console);
  // BINKLEY.CFG holds just a System line, so the sysop name has to come from SETUP.FD. The system
  // name found first is still in place after the second setup is read.
  EXPECT_EQ("The Binkley Box", config.global.SYSTEMNAME);
  EXPECT_EQ("Fred Door", config.global.SYSOPNAME);
  EXPECT_EQ("C:\\FD\\LIST.FD", config.global.FDLISTNAME);
}

// The whole reading: the checking pass, then the steps after it.
TEST(ReadConfigurationTest, TheStepsAfterThePassRunOnItsResult) {
  struct Case {
    const char* name;
    std::string text;
    std::string tail;  // what the console shows after the progress lines
    std::string tempdir;
  };
  const std::string area = "[AREA]\r\nAREADIR=FILES\r\n";
  const Case cases[] = {
      {"the temporary directory from the environment",
       "[GLOBAL]\r\nSYSTEMNAME=x\r\nSYSOPNAME=y\r\n" + area, "", "/tmp\\"},
      {"a missing sysop name", "[GLOBAL]\r\nSYSTEMNAME=x\r\n" + area,
       "Error: No Sysopname defined!\r\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::MemoryHost host;
    for (const char* name : {"listhead.tpl", "listfoot.tpl", "areahead.tpl",
                             "areafoot.tpl", "include.lst", "exclude.lst"}) {
      host.AddFile(std::string("/cwd/") + name, "");
    }
    // AREADIR=FILES is relative and resolves against /cwd, as does the name VELDRIX.CFG below.
    host.AddDirectory("/cwd/FILES");
    host.AddDirectory("/tmp");
    host.SetEnv("TEMP", "/tmp");
    host.AddFile("/cwd/VELDRIX.CFG", c.text);
    Configuration config;
    StepOutcome outcome = RunStep(host, [&](RunError* error) {
      Console console(host);
      return ReadConfiguration(host, console, "VELDRIX.CFG", &config, error);
    });
    std::string progress;
    // One progress line per line of the file: the first text has three lines in [GLOBAL] and two
    // in the area, 5 in all; the second lacks SYSOPNAME and has 4.
    for (int n = 1; n <= (c.tail.empty() ? 5 : 4); ++n) {
      progress += "Checking configfile line " + std::to_string(n) + "\r\n";
    }
    EXPECT_EQ(c.tail.empty() ? 0 : 3, outcome.code);
    EXPECT_EQ(progress + c.tail, outcome.console);
    // The failing case expects an empty TEMPDIR although TEMP is set: the names are checked first,
    // and the step stops there.
    EXPECT_EQ(c.tempdir, config.global.TEMPDIR);
  }
}

TEST(ReadConfigurationTest, MailerSetupsAreInputsOfTheRun) {
  host::MemoryHost host;
  host.AddDirectory("/BT");
  host.AddDirectory("/FD");
  host.SetEnv("BINKLEY", "/BT");
  host.AddFile("/BT/BINKLEY.CFG", "System The Binkley Box\r\n");
  host.SetEnv("FD", "/FD");
  host.AddFile("/FD/SETUP.FD", BuildSetupFd(SetupFdNames{}));
  host.AddDirectory("/tmp");
  host.SetEnv("TEMP", "/tmp");
  Configuration config;
  config.global.BT = true;
  config.global.BTAVAILNAME = "AVAIL.LST";
  config.global.FD = true;
  config.global.FDFLNAME = "FDFILES.LST";
  // The checking pass does not run here, so its entry is put in by hand; the setups must be
  // appended after it, not replace it.
  config.input_files = {"VELDRIX.CFG"};
  Console console(host);
  RunError error;
  ASSERT_TRUE(FinishConfiguration(host, console, &config, &error))
      << error.message;
  // The parentheses keep the macro from splitting the braced list at its commas. The setups follow
  // in reading order, spelled as the progress lines show them.
  EXPECT_EQ((std::vector<std::string>{"VELDRIX.CFG", "/BT\\BINKLEY.CFG",
                                      "/FD\\SETUP.FD"}),
            config.input_files);
}

}  // namespace
