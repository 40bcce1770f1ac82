/*
 * Drives FinishSettings against an in-memory host and compares the exit code, the console text and
 * the settings it leaves behind. The fixture keeps one host and one run; every case starts from
 * Reset, changes settings or environment variables, and then runs the step through Finish. One
 * table covers the refusals and their order, a second where TEMPDIR comes from, and the last test
 * the names taken from the mailer setups.
 */
#include "config/finish.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "config/keywords.h"
#include "frame/run_state.h"
#include "frame/run_test_support.h"
#include "host/memory_host.h"
#include "mailers/setup_fd_test.h"

namespace {

class FinishTest : public ::testing::Test {
 protected:
  // Two temporary directories exist, so that a result shows which variable it came from.
  FinishTest() : run(host) {
    host.AddDirectory("/tmp");
    host.AddDirectory("/tmp2");
    host.AddDirectory("/BT");
    host.AddDirectory("/FD");
    host.AddFile("/cwd/ARJ.EXE", "");
  }

  /// Settings that pass: names given, TEMP set, nothing else switched on.
  void Reset() {
    // The tables run all their cases on one host, so its variables are put back along with the
    // settings; otherwise an emptied TEMP would carry over into the next case.
    SetDefaults(run);
    run.GlobalSettings.SYSTEMNAME = "Test System";
    run.GlobalSettings.SYSOPNAME = "Test Sysop";
    host.SetEnv("TEMP", "/tmp");
    host.UnsetEnv("TMP");
    host.UnsetEnv("BINKLEY");
    host.UnsetEnv("FD");
  }

  StepOutcome Finish() {
    return RunStep(host, [this] { FinishSettings(run); });
  }

  // Must stay declared before run: members are built in this order, and run is constructed from
  // host.
  host::MemoryHost host;
  RunState run;
};

std::string Fatal(const std::string& message) {
  return "Error: " + message + "!\r\n";
}

TEST_F(FinishTest, Checks) {
  using Setup = std::function<void(SettingsBlock&, host::MemoryHost&)>;
  struct Case {
    std::string name;
    Setup setup;
    std::string console;  // empty: the step passes quietly
  };
  const Case cases[] = {
      {"nothing to pack, no packer", [](SettingsBlock&, host::MemoryHost&) {},
       ""},
      {"FD packing counts without FD",
       [](SettingsBlock& s, host::MemoryHost&) {
         // FD itself stays off and PACKPARAMETERS is not given, so the flag alone has to trigger
         // the refusal.
         s.FDPACKFL = true;
         s.PACKCOMMAND = "ARJ.EXE";
       },
       Fatal("Packer definition incomplete")},
      {"FL packing without a command",
       [](SettingsBlock& s, host::MemoryHost&) {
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
         // Three things are wrong here: the packer, the BINKLEY variable and the system name. Only
         // the packer message is expected, which pins that check ahead of the mailer import and
         // the name check.
         s.FLPACKFL = true;
         s.BT = true;
         s.SYSTEMNAME.clear();
       },
       Fatal("Packer definition incomplete")},
      {"no system name",
       [](SettingsBlock& s, host::MemoryHost&) {
         // With both names missing only the system name is reported, since the first failure ends
         // the step.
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
         // BINKLEY is unset, so any attempt to read the mailer's setup would fail with a message;
         // a quiet pass shows that none was made. NODIR was never added to the host, which shows
         // that the names are not checked either.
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
         // The same proof for FrontDoor: the FD variable is unset and NODIR does not exist, yet
         // the step passes.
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
         // Variables that are set but empty must be treated like missing ones.
         h.SetEnv("TEMP", "");
         h.SetEnv("TMP", "");
       },
       Fatal("Couldn't get a temporary directory")},
      {"TEMP names no directory, TMP does",
       [](SettingsBlock&, host::MemoryHost& h) {
         // TMP would do, but it must not be tried once TEMP has a value.
         h.SetEnv("TEMP", "/nothere");
         h.SetEnv("TMP", "/tmp2");
       },
       Fatal("Couldn't find temporary directory")},
      {"TEMPDIR from the configuration stands",
       [](SettingsBlock& s, host::MemoryHost& h) {
         // This directory was never added to the host and TEMP is gone, so passing shows that a
         // configured TEMPDIR is neither replaced nor looked up again.
         h.UnsetEnv("TEMP");
         s.TEMPDIR = "C:\\WORK\\";
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    c.setup(run.GlobalSettings, host);
    StepOutcome outcome = Finish();
    // Every refusal in the table shares exit code 3; the console text is what tells them apart.
    EXPECT_EQ(c.console.empty() ? 0 : 3, outcome.code);
    EXPECT_EQ(c.console, outcome.console);
  }
}

TEST_F(FinishTest, TemporaryDirectory) {
  // The expected directory carries the backslash added on storing; "C:" is expected back
  // unchanged.
  struct Case {
    const char* temp;  // nullptr: not set
    const char* tmp;
    std::string tempdir;
  };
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
    // Reset has just set TEMP, so it is removed first; a row with nullptr then really runs without
    // it. TMP is already unset at this point.
    host.UnsetEnv("TEMP");
    if (c.temp) host.SetEnv("TEMP", c.temp);
    if (c.tmp) host.SetEnv("TMP", c.tmp);
    StepOutcome outcome = Finish();
    EXPECT_EQ(0, outcome.code) << outcome.console;
    EXPECT_EQ(c.tempdir, run.GlobalSettings.TEMPDIR);
  }
}

TEST_F(FinishTest, NamesFromTheMailerSetups) {
  Reset();
  // Both names are emptied so that only the setup files can supply them; otherwise the values from
  // Reset would hide a failed import.
  run.GlobalSettings.SYSTEMNAME.clear();
  run.GlobalSettings.SYSOPNAME.clear();
  run.GlobalSettings.BT = true;
  run.GlobalSettings.BTAVAILNAME = "AVAIL.LST";
  run.GlobalSettings.FD = true;
  run.GlobalSettings.FDFLNAME = "FDFILES.LST";
  host.SetEnv("BINKLEY", "/BT");
  host.AddFile("/BT/BINKLEY.CFG", "System The Binkley Box\r\n");
  host.SetEnv("FD", "/FD");
  host.AddFile("/FD/SETUP.FD", BuildSetupFd(SetupFdNames{}));

  StepOutcome outcome = Finish();
  EXPECT_EQ(0, outcome.code);
  // The order of the lines also pins the order of the imports: BinkleyTerm first, FrontDoor
  // second.
  EXPECT_EQ("Reading /BT\\BINKLEY.CFG\r\nReading /FD\\SETUP.FD\r\n",
            outcome.console);
  EXPECT_EQ("The Binkley Box", run.GlobalSettings.SYSTEMNAME);
  // The BINKLEY.CFG above has no line for a sysop, so this name has to come from SETUP.FD.
  EXPECT_EQ("Fred Door", run.GlobalSettings.SYSOPNAME);
  EXPECT_EQ("C:\\FD\\LIST.FD", run.GlobalSettings.FDLISTNAME);
}

}  // namespace
