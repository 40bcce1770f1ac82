/*
 * Tests the DOS version check, the reading of arguments and the search for the configuration file
 * against a host held in memory. Find strings the steps together as a run would: parse, then look
 * for the file, then show the error or the usage, and it collects exit code, file name and console
 * text in an Outcome. The tables compare these exactly, including line ends. Each row gets a host
 * of its own, so files and variables do not carry over.
 */
#include "frame/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/run_test_support.h"
#include "host/memory_host.h"
#include "tests/program_text.h"

namespace {

// The three things a user would notice. config stays empty when parsing failed, as the search was
// then never started.
struct Outcome {
  int code = -1;  // -1: FindConfigFile returned
  std::string config;
  std::string console;
};

// Finds the file as the run does, showing the usage or the error as the run
// shows them.
Outcome Find(host::MemoryHost& host, const std::vector<const char*>& args) {
  Console console(host);
  RunError error;
  Outcome outcome;
  CommandLine line;
  // The || stops at a failed parse, so FindConfigFile never sees a half-read line. It is also
  // skipped for requests other than a run. Help and version print nothing here and leave the code
  // at -1.
  if (!ParseCommandLine(static_cast<int>(args.size()), args.data(), &line,
                        &error) ||
      (line.request == Request::kRun &&
       !FindConfigFile(host, line, &outcome.config, &error))) {
    ShowRunError(console, error);
    outcome.code = error.code;
  } else if (line.request == Request::kUsage) {
    ShowUsage(console);
    outcome.code = exit_code::kUsage;
  }
  // Taken last, after the error or usage has been written.
  outcome.console = host.console();
  return outcome;
}

// The minor part counts hundredths, so 3.5 is 305 and too old, while 3.30 is 330 and new enough.
TEST(DosVersionTest, ThreeTenIsTheOldestAccepted) {
  struct Case {
    int major, minor;
    bool ok;
  } cases[] = {{3, 10, true}, {3, 9, false}, {3, 0, false}, {3, 5, false},
               {3, 30, true}, {4, 0, true},  {2, 99, false}, {6, 22, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor));
    EXPECT_EQ(c.ok, IsDosVersionSufficient(c.major, c.minor));
  }
}

// Both places hold the file. The expected name has no directory, which shows that the current one
// was chosen and VELDRIX not consulted.
TEST(FindConfigFileTest, LocalFileWinsOverTheEnvironment) {
  host::MemoryHost host;
  host.AddFile("/cwd/VELDRIX.CFG", "");
  host.AddFile("/mail/VELDRIX.CFG", "");
  host.SetEnv("VELDRIX", "/mail");
  Outcome outcome = Find(host, {});
  EXPECT_EQ(-1, outcome.code);
  EXPECT_EQ("VELDRIX.CFG", outcome.config);
  EXPECT_EQ("", outcome.console);
}

TEST(FindConfigFileTest, EnvironmentSearchOrder) {
  struct Case {
    const char* veldrix;
    const char* binkley;
    const char* fd;
    const char* expected;
  } cases[] = {
      {"C:\\MAIL", "C:\\BT", "C:\\FD", "C:\\MAIL\\VELDRIX.CFG"},
      {nullptr, "C:\\MAIL", "C:\\FD", "C:\\MAIL\\VELDRIX.CFG"},
      {"", "C:\\MAIL", nullptr, "C:\\MAIL\\VELDRIX.CFG"},  // empty is unset
      {nullptr, nullptr, "C:\\MAIL\\", "C:\\MAIL\\VELDRIX.CFG"},
      {nullptr, nullptr, "D:", "D:VELDRIX.CFG"},
      {nullptr, nullptr, nullptr, "VELDRIX.CFG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    host::MemoryHost host;
    // Maps drive C: to a directory of the host, so C:\MAIL\VELDRIX.CFG can lead to the file added
    // in the next line, whatever its letter case.
    host.SetEnv("VELDRIX_DRIVE_C", "/drive-c");
    host.AddFile("/drive-c/mail/veldrix.cfg", "");
    // A near miss in the current directory. If it were taken for the configuration file, the
    // search would stop there and not reach the variables.
    host.AddFile("/cwd/VELDRIX.CFG.OLD", "");
    // nullptr leaves the variable unset, while "" sets it to nothing; both must make the search go
    // on.
    if (c.veldrix) host.SetEnv("VELDRIX", c.veldrix);
    if (c.binkley) host.SetEnv("BINKLEY", c.binkley);
    if (c.fd) host.SetEnv("FD", c.fd);
    Outcome outcome = Find(host, {});
    EXPECT_EQ(c.expected, outcome.config);
    // The last row, with no variable set, ends here: the message has to name the file that was
    // looked for.
    if (outcome.code != -1) {
      EXPECT_EQ(2, outcome.code);
      EXPECT_EQ(std::string("Couldn't find ") + c.expected + "\r\n",
                outcome.console);
    }
  }
}

// Calls the parser alone, with no host. In the row with --version and -h, help wins although it
// comes second.
TEST(CommandLineTest, OptionsAndRequests) {
  struct Case {
    std::vector<const char*> args;
    Request request;
    bool quiet, check;
    const char* config;  // nullptr: none named
  } cases[] = {
      {{}, Request::kRun, false, false, nullptr},
      {{"-q"}, Request::kRun, true, false, nullptr},
      {{"--quiet", "--check", "x.cfg"}, Request::kRun, true, true, "x.cfg"},
      {{"x.cfg", "--check"}, Request::kRun, false, true, "x.cfg"},
      {{"-h"}, Request::kHelp, false, false, nullptr},
      {{"x.cfg", "--help"}, Request::kHelp, false, false, "x.cfg"},
      // Help and version win over "?" and over a second file name.
      {{"a", "b", "-V"}, Request::kVersion, false, false, nullptr},
      {{"--version", "-h"}, Request::kHelp, false, false, nullptr},
      {{"?", "--check"}, Request::kUsage, false, true, nullptr},
      {{"/?"}, Request::kUsage, false, false, nullptr},
      {{"./-q"}, Request::kRun, false, false, "./-q"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
    CommandLine line;
    RunError error;
    // ASSERT, since the fields of line say nothing useful after a failed parse.
    ASSERT_TRUE(ParseCommandLine(static_cast<int>(c.args.size()),
                                 c.args.data(), &line, &error))
        << error.message;
    EXPECT_EQ(c.request, line.request);
    EXPECT_EQ(c.quiet, line.quiet);
    EXPECT_EQ(c.check, line.check);
    // The parser records a file only for a run, so for other requests the config column is not
    // compared.
    if (line.request == Request::kRun) {
      EXPECT_EQ(c.config != nullptr, line.has_config);
      if (c.config != nullptr) {
        EXPECT_EQ(c.config, line.config);
      }
    }
  }
}

// Runs whole command lines through Find. "/h" is looked for as a file, because only "-" begins an
// option.
TEST(FindConfigFileTest, CommandLine) {
  struct Case {
    std::vector<const char*> args;
    int code;
    // Filled even for a file that is not there, as with nothere.cfg.
    std::string config;
    std::string console;
  } cases[] = {
      {{"?"}, 1, "", kUsage},
      {{"/?"}, 1, "", kUsage},
      {{"?", "x"}, 2, "", "Error: Too many parameters!\r\n"},
      {{"a", "b"}, 2, "", "Error: Too many parameters!\r\n"},
      {{"-q", "a", "--check", "b"}, 2, "", "Error: Too many parameters!\r\n"},
      {{"nothere.cfg"}, 2, "nothere.cfg", "Couldn't find nothere.cfg\r\n"},
      {{"-?"}, 2, "", "Error: Unknown option -?!\r\n"},
      {{"my.cfg", "--quiet=yes"}, 2, "", "Error: Unknown option --quiet=yes!\r\n"},
      {{"-"}, 2, "", "Error: Unknown option -!\r\n"},
      // Options stand anywhere beside the configuration file.
      {{"-q", "my.cfg", "--check"}, -1, "my.cfg", ""},
      {{"--check", "nothere.cfg"}, 2, "nothere.cfg",
       "Couldn't find nothere.cfg\r\n"},
      {{"-q", "?"}, 1, "", kUsage},
      {{"/h"}, 2, "/h", "Couldn't find /h\r\n"},
      // Letter case on disk does not matter; the name keeps its typed case.
      {{"my.cfg"}, -1, "my.cfg", ""},
      {{"C:\\X\\Y.CFG"}, -1, "C:\\X\\Y.CFG", ""},
      // No fall-back to the default name after a missing argument.
      {{"other.cfg"}, 2, "other.cfg", "Couldn't find other.cfg\r\n"},
      // A read-only configuration file counts as not found.
      {{"RO.CFG"}, 2, "RO.CFG", "Couldn't find RO.CFG\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "" : c.args[0]);
    host::MemoryHost host;
    host.AddFile("/cwd/VELDRIX.CFG", "");
    host.AddFile("/cwd/MY.CFG", "");
    host.AddFile("/cwd/RO.CFG", "", {}, /*writable=*/false);
    host.SetEnv("VELDRIX_DRIVE_C", "/c");
    // Lower case on disk, yet reached as C:\X\Y.CFG through the drive mapping set above.
    host.AddFile("/c/x/y.cfg", "");
    Outcome outcome = Find(host, c.args);
    EXPECT_EQ(c.code, outcome.code);
    EXPECT_EQ(c.config, outcome.config);
    EXPECT_EQ(c.console, outcome.console);
  }
}

}  // namespace
