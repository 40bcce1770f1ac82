#include "frame/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/run_test_support.h"
#include "host/memory_host.h"

namespace {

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
  switch (FindConfigFile(host, static_cast<int>(args.size()), args.data(),
                         &outcome.config, &error)) {
    case ConfigSearch::kFound:
      break;
    case ConfigSearch::kUsage:
      ShowUsage(console);
      outcome.code = exit_code::kUsage;
      break;
    case ConfigSearch::kFailed:
      ShowRunError(console, error);
      outcome.code = error.code;
      break;
  }
  outcome.console = host.console();
  return outcome;
}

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
    host.SetEnv("VELDRIX_DRIVE_C", "/drive-c");
    host.AddFile("/drive-c/mail/veldrix.cfg", "");
    host.AddFile("/cwd/VELDRIX.CFG.OLD", "");
    if (c.veldrix) host.SetEnv("VELDRIX", c.veldrix);
    if (c.binkley) host.SetEnv("BINKLEY", c.binkley);
    if (c.fd) host.SetEnv("FD", c.fd);
    Outcome outcome = Find(host, {});
    EXPECT_EQ(c.expected, outcome.config);
    if (outcome.code != -1) {
      EXPECT_EQ(2, outcome.code);
      EXPECT_EQ(std::string("Couldn't find ") + c.expected + "\r\n",
                outcome.console);
    }
  }
}

TEST(FindConfigFileTest, CommandLine) {
  struct Case {
    std::vector<const char*> args;
    int code;
    std::string config;
    std::string console;
  } cases[] = {
      {{"?"}, 1, "",
       "Usage:  VELDRIX [ZANTU.CFG]\r\n\r\nSee doc for more information.\r\n\r\n"},
      {{"/?"}, 1, "",
       "Usage:  VELDRIX [ZANTU.CFG]\r\n\r\nSee doc for more information.\r\n\r\n"},
      {{"?", "x"}, 2, "", "Error: Too many parameters!\r\n"},
      {{"a", "b"}, 2, "", "Error: Too many parameters!\r\n"},
      {{"nothere.cfg"}, 2, "nothere.cfg", "Couldn't find nothere.cfg\r\n"},
      {{"-?"}, 2, "-?", "Couldn't find -?\r\n"},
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
    host.AddFile("/c/x/y.cfg", "");
    Outcome outcome = Find(host, c.args);
    EXPECT_EQ(c.code, outcome.code);
    EXPECT_EQ(c.config, outcome.config);
    EXPECT_EQ(c.console, outcome.console);
  }
}

}  // namespace
