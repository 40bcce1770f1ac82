// End-to-end runs of the built program on the real host: the command line,
// the console on a terminal and in a file, the configuration checks, the
// mailer imports, the archiver runs and what the host layer promises about
// names, text files, country formats and child programs.

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "mailers/setup_fd_test.h"
#include "tests/e2e_support.h"
#include "tests/mailbox_fixture.h"

namespace {

using Lines = std::vector<std::string>;
// Environment changes of one run: a value sets the variable (an empty one
// too), nothing removes it.
using EnvChanges = std::map<std::string, std::optional<std::string>>;

Lines Join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

std::string Fatal(const std::string& message) {
  return "Error: " + message + "!\r\n";
}

// Checking lines up to the faulty line n, then the four-line report.
std::string LineReport(int n, const std::string& line,
                       const std::string& message) {
  return CheckingLines(n) + "Error in line " + std::to_string(n) + ":\r\n" +
         line + "\r\n\r\n" + message + "!\r\n";
}

struct RunOptions {
  Lines args;
  EnvChanges env;
  bool terminal = false;   // standard output on a pseudo terminal
  std::string input;       // what standard input holds
};

RunOptions With(Lines args, EnvChanges env = {}) {
  RunOptions options;
  options.args = std::move(args);
  options.env = std::move(env);
  return options;
}

struct RunOutput {
  int code = -1;
  std::string out;  // standard output, byte for byte
  std::string err;  // standard error
};

std::string ReadAll(const std::string& path) {
  std::string text;
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return text;
  char buffer[4096];
  ssize_t got;
  while ((got = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, got);
  close(fd);
  return text;
}

// Runs the program in the mailbox like MailboxFixture::Run, but with
// variables that may be set and empty, standard input from a file, standard
// error kept apart, and standard output on a file or on a pseudo terminal in
// raw mode (so the bytes arrive as written).
RunOutput RunProgram(const MailboxFixture& box, const RunOptions& options) {
  std::map<std::string, std::string> variables = {
      {"PATH", "/usr/bin:/bin"},
      {"TEMP", box.root() + "/TMP"},
      {"VELDRIX_COUNTRY", "DMY.:"},
  };
  if (const char* tz = std::getenv("TZ")) variables["TZ"] = tz;
  for (const auto& [name, value] : options.env) {
    if (value) {
      variables[name] = *value;
    } else {
      variables.erase(name);
    }
  }
  std::vector<std::string> env_text;
  for (const auto& [name, value] : variables) env_text.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (std::string& text : env_text) envp.push_back(text.data());
  envp.push_back(nullptr);

  std::string program = VELDRIX_BINARY;
  Lines argv_text = {program};
  argv_text.insert(argv_text.end(), options.args.begin(), options.args.end());
  std::vector<char*> argv;
  for (std::string& text : argv_text) argv.push_back(text.data());
  argv.push_back(nullptr);

  const std::string out_path = box.root() + "/.sweep-out";
  const std::string err_path = box.root() + "/.sweep-err";
  const std::string in_path = box.root() + "/.sweep-in";
  {
    int in = open(in_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in >= 0) {
      if (write(in, options.input.data(), options.input.size()) < 0) {
        ADD_FAILURE() << "input not written";
      }
      close(in);
    }
  }
  int master = -1;
  std::string slave_name;
  if (options.terminal) {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
      ADD_FAILURE() << "no pseudo terminal";
      return {};
    }
    slave_name = ptsname(master);
  }

  RunOutput output;
  pid_t child = fork();
  if (child == 0) {
    int out;
    if (options.terminal) {
      setsid();
      out = open(slave_name.c_str(), O_RDWR);
      struct termios raw;
      if (out < 0 || tcgetattr(out, &raw) != 0) _exit(127);
      cfmakeraw(&raw);
      if (tcsetattr(out, TCSANOW, &raw) != 0) _exit(127);
    } else {
      out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int in = open(in_path.c_str(), O_RDONLY);
    if (out < 0 || err < 0 || in < 0 || chdir(box.root().c_str()) != 0) {
      _exit(127);
    }
    dup2(out, 1);
    dup2(err, 2);
    dup2(in, 0);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  if (options.terminal) {
    // Read until the last holder of the terminal's other end is gone.
    char buffer[4096];
    for (;;) {
      ssize_t got = read(master, buffer, sizeof buffer);
      if (got > 0) {
        output.out.append(buffer, got);
      } else if (got < 0 && errno == EINTR) {
        continue;
      } else {
        break;
      }
    }
    close(master);
  }
  int status = 0;
  waitpid(child, &status, 0);
  output.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (!options.terminal) output.out = ReadAll(out_path);
  output.err = ReadAll(err_path);
  unlink(out_path.c_str());
  unlink(err_path.c_str());
  unlink(in_path.c_str());
  return output;
}


// Templates that frame a list with its system and sysop names, and the
// include and exclude lists.
void WriteMailboxFiles(MailboxFixture& box) {
  WriteTemplates(box, {"List of %ZL00 (%YL00)"}, {}, {}, {});
  WriteFileMasks(box, {"*.ZIP"}, {});
}

const Lines kNames = {"SYSTEMNAME=Box", "SYSOPNAME=Op"};
const Lines kArea = {"[AREA]", "AREANAME=One", "AREADIR=AREA"};

// --- The command line and the search for the configuration file ---

// Which file a run reads; each candidate has a different number of lines,
// so the console tells which one it was.
TEST(SweepCoreTest, ConfigurationFileSearch) {
  const std::string local = CheckingLines(1) + Fatal("No [AREA] region in configfile");
  const std::string in_mail = CheckingLines(2) + Fatal("No [AREA] region in configfile");
  const std::string in_fd = CheckingLines(3) + Fatal("No [AREA] region in configfile");
  const std::string usage =
      "Usage:  VELDRIX [ZANTU.CFG]\r\n\r\nSee doc for more information.\r\n"
      "\r\n";
  struct Case {
    std::string name;
    Lines args;
    EnvChanges env;
    bool local_file;
    int code;
    std::string after_banner;
  };
  const Case cases[] = {
      {"local file first, whatever VELDRIX says", {}, {{"VELDRIX", "fd"}},
       true, 3, local},
      {"BINKLEY names a drive directory; FD is not asked", {},
       {{"BINKLEY", "C:\\MAIL"}, {"FD", "fd"}}, false, 3, in_mail},
      {"VELDRIX set but empty counts as unset", {},
       {{"VELDRIX", ""}, {"BINKLEY", "C:\\MAIL"}}, false, 3, in_mail},
      {"VELDRIX and BINKLEY empty, FD asked", {},
       {{"VELDRIX", ""}, {"BINKLEY", ""}, {"FD", "fd"}}, false, 3, in_fd},
      {"all three empty: the current directory", {},
       {{"VELDRIX", ""}, {"BINKLEY", ""}, {"FD", ""}}, false, 2,
       "Couldn't find VELDRIX.CFG\r\n"},
      {"a missing argument has no fall-back", {"other.cfg"}, {}, true, 2,
       "Couldn't find other.cfg\r\n"},
      {"-? is a name", {"-?"}, {}, true, 2, "Couldn't find -?\r\n"},
      {"? looks for no file", {"?"}, {{"VELDRIX", "nowhere"}}, false, 1,
       usage},
      {"/? as well", {"/?"}, {}, true, 1, usage},
      {"?/ is a name", {"?/"}, {}, true, 2, "Couldn't find ?/\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MailboxFixture box;
    box.Write("mail/veldrix.cfg", CrLf({"; mail", "[GLOBAL]"}));
    box.Write("fd/VELDRIX.CFG", CrLf({"; fd", "", "[GLOBAL]"}));
    if (c.local_file) box.Write("VELDRIX.CFG", CrLf({"[GLOBAL]"}));
    EnvChanges env = c.env;
    env["VELDRIX_DRIVE_C"] = box.root();
    RunOutput result = RunProgram(box, With(c.args, env));
    EXPECT_EQ(c.code, result.code);
    EXPECT_EQ(kBanner + c.after_banner, result.out);
  }
}

// DOS names of the configuration file on the host: a drive root with and
// without its variable, a name from the root, "." and "..".
TEST(SweepCoreTest, ConfigurationFileNamesOnTheHost) {
  MailboxFixture box;
  box.Write("sub/Deep/VELDRIX.CFG", CrLf({"[GLOBAL]"}));
  std::string from_root = box.root() + "/SUB/deep/veldrix.cfg";
  std::string backslashed = from_root;
  for (char& c : backslashed) {
    if (c == '/') c = '\\';
  }
  const std::string found =
      CheckingLines(1) + Fatal("No [AREA] region in configfile");
  struct Case {
    std::string name;
    std::string arg;
    EnvChanges env;
    int code;
  };
  const Case cases[] = {
      {"drive root without its variable is /", "C:" + backslashed, {}, 3},
      {"drive variable set but empty is / too", "c:" + from_root,
       {{"VELDRIX_DRIVE_C", ""}}, 3},
      {"drive root from its variable", "D:\\Sub\\DEEP\\Veldrix.Cfg",
       {{"VELDRIX_DRIVE_D", box.root()}}, 3},
      {"lower-case drive letter, same variable", "d:/sub/deep/veldrix.cfg",
       {{"VELDRIX_DRIVE_D", box.root()}}, 3},
      {"a name from the root", backslashed, {}, 3},
      {"dot and dot-dot", ".\\SUB\\..\\sub\\.\\DEEP\\VELDRIX.CFG", {}, 3},
      {"drive-relative", "E:SUB\\DEEP\\VELDRIX.CFG",
       {{"VELDRIX_DRIVE_E", "/nowhere"}}, 3},
      {"the drive's variable, not another's", "E:\\SUB\\DEEP\\VELDRIX.CFG",
       {{"VELDRIX_DRIVE_D", box.root()}}, 2},
      {"the variable's letter is a capital", "d:\\SUB\\DEEP\\VELDRIX.CFG",
       {{"VELDRIX_DRIVE_d", box.root()}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunOutput result = RunProgram(box, With({c.arg}, c.env));
    EXPECT_EQ(c.code, result.code);
    EXPECT_EQ(kBanner + (c.code == 3 ? found : "Couldn't find " + c.arg + "\r\n"),
              result.out);
  }
}

// --- The console ---

// The escape sequences that put a status text over the previous line.
const char kOver[] = "\x1b[1A\r\x1b[K";

TEST(SweepCoreTest, ConsoleOnATerminalAndInAFile) {
  MailboxFixture box;
  WriteMailboxFiles(box);
  box.MakeDirectory("AREA");
  struct Case {
    std::string name;
    Lines args;
    Lines config;
    int code;
    std::string file;      // the console redirected to a file
    std::string terminal;  // the console on a terminal
  };
  const Lines good = Join({{"[GLOBAL]"}, kNames, kArea});
  const Case cases[] = {
      {"usage", {"?"}, {}, 1,
       "Usage:  VELDRIX [ZANTU.CFG]\r\n\r\nSee doc for more information."
       "\r\n\r\n",
       std::string(kOver) +
           "Usage:  VELDRIX [ZANTU.CFG]\r\n\r\nSee doc for more information."
           "\r\n\r\n"},
      {"not found", {"none.cfg"}, {}, 2, "Couldn't find none.cfg\r\n",
       std::string(kOver) + "Couldn't find none.cfg\r\n"},
      {"too many parameters", {"a", "b"}, {}, 2,
       "Error: Too many parameters!\r\n",
       std::string(kOver) + "Error: Too many parameters!\r\n"},
      // The report replaces the progress line of the faulty line.
      {"a faulty line", {}, {"[GLOBAL]", "FL=maybe"}, 3,
       CheckingLines(2) +
           "Error in line 2:\r\nFL=maybe\r\n\r\nValid values are only YES or "
           "NO!\r\n",
       std::string(kOver) + "Checking configfile line 1\r\n" + kOver +
           "Checking configfile line 2\r\n" + kOver +
           "Error in line 2:\r\nFL=maybe\r\n\r\nValid values are only YES or "
           "NO!\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    box.Write("VELDRIX.CFG", CrLf(c.config));
    RunOutput in_file = RunProgram(box, With(c.args));
    EXPECT_EQ(c.code, in_file.code);
    EXPECT_EQ(kBanner + c.file, in_file.out);
    RunOptions terminal = With(c.args);
    terminal.terminal = true;
    RunOutput on_terminal = RunProgram(box, terminal);
    EXPECT_EQ(c.code, on_terminal.code);
    EXPECT_EQ(kBanner + c.terminal, on_terminal.out);
  }

  // A whole run: every status text over the one before, the summary on a
  // line of its own below the last one.
  box.Write("VELDRIX.CFG", CrLf(good));
  RunOptions terminal;
  terminal.terminal = true;
  RunOutput result = RunProgram(box, terminal);
  std::string expected = kBanner;
  for (int n = 1; n <= 6; ++n) {
    expected += kOver + std::string("Checking configfile line ") +
                std::to_string(n) + "\r\n";
  }
  expected += kOver + std::string("Processing Area: One\r\n");
  ExpectConsole({result.code, result.out}, 0, expected, kSummaryPattern);
}

// The line number of a report counts every line: empty lines, comments and
// blank-only lines included.
TEST(SweepCoreTest, ReportedLineNumberCountsEveryLine) {
  MailboxFixture box;
  const Lines config = {"", "; comment", "   ", "[GLOBAL]", "", "\tFL=YES"};
  box.Write("VELDRIX.CFG", CrLf(config));
  RunOutput result = RunProgram(box, With({}));
  EXPECT_EQ(3, result.code);
  EXPECT_EQ(kBanner + LineReport(6, "\tFL=YES", "Unknown keyword"),
            result.out);
}

// The summary writes the elapsed time with the country's time separator,
// with colons when there is no country information.
TEST(SweepCoreTest, SummaryFollowsTheCountry) {
  struct Case {
    EnvChanges env;
    std::string summary;
  };
  const Case cases[] = {
      {{{"VELDRIX_COUNTRY", "YMD-."}},
       "Worked real hard for 00\\.00\\.0[0-9], but I'm ready now\\.\r\n"},
      {{{"VELDRIX_COUNTRY", "MDY/ "}},
       "Worked real hard for 00 00 0[0-9], but I'm ready now\\.\r\n"},
      {{{"VELDRIX_COUNTRY", "none"}},
       "Worked real hard for 00:00:0[0-9], but I'm ready now\\.\r\n"},
      {{{"VELDRIX_COUNTRY", std::nullopt}, {"LC_ALL", "C"}},
       "Worked real hard for 00:00:0[0-9], but I'm ready now\\.\r\n"},
      {{{"VELDRIX_COUNTRY", std::nullopt}, {"LANG", "xx_NOWHERE.UTF-8"}},
       "Worked real hard for 00:00:0[0-9], but I'm ready now\\.\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.summary);
    MailboxFixture box;
    WriteMailboxFiles(box);
    box.MakeDirectory("AREA");
    const Lines config = Join({{"[GLOBAL]"}, kNames, kArea});
    box.Write("VELDRIX.CFG", CrLf(config));
    RunOutput result = RunProgram(box, With({}, c.env));
    ExpectConsole({result.code, result.out}, 0,
                  ConsoleAfterChecks(config) + "Processing Area: One\r\n",
                  c.summary);
  }
}

// --- The configuration checks ---

// Local noon, n days from today (n may be negative).
std::time_t DaysFromToday(int n) {
  std::time_t now = std::time(nullptr);
  std::tm today = *std::localtime(&now);
  return LocalDate(today.tm_year + 1900, today.tm_mon + 1, today.tm_mday + n);
}

std::string Sp(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// Faults of the configuration, each with the whole console of its run.
TEST(SweepCoreTest, ConfigurationFaults) {
  struct Case {
    std::string name;
    Lines config;
    std::string after_banner;
    Lines args = {};
    std::function<void(MailboxFixture&)> setup = nullptr;
  };
  const Lines global = Join({{"[GLOBAL]"}, kNames});
  const Case cases[] = {
      {"[AREA] before [GLOBAL]", {"; areas first", "[AREA]"},
       LineReport(2, "[AREA]", "Region-keyword at wrong place")},
      {"a second [GLOBAL]", Join({global, {"[Global]"}}),
       LineReport(4, "[Global]", "Region-keyword at wrong place")},
      {"[OKFILE] twice", Join({global, kArea, {"[OKFILE]", "x", "[OKFILE]"}}),
       LineReport(9, "[OKFILE]", "Region-keyword at wrong place")},
      {"[LIST] before [OKFILE]", Join({global, kArea, {"[LIST]", "[OKFILE]"}}),
       LineReport(8, "[OKFILE]", "Region-keyword at wrong place")},
      {"AREANAME in [GLOBAL]", {"[GLOBAL]", "AREANAME=One"},
       LineReport(2, "AREANAME=One", "Keyword in wrong region")},
      {"FL= without a value", {"[GLOBAL]", "FL="},
       LineReport(2, "FL=", "YES or NO is missing")},
      {"FL alone", {"[GLOBAL]", "FL"},
       LineReport(2, "FL", "YES or NO is missing")},
      {"a text of blanks only", {"[GLOBAL]", "SYSOPNAME=    "},
       LineReport(2, "SYSOPNAME=    ", "Text is missing")},
      {"an empty FILESBBS in [GLOBAL]", {"[GLOBAL]", "FILESBBS="},
       LineReport(2, "FILESBBS=", "Only filename allowed")},
      // In an area the empty name passes the line and fails at the region's
      // end: it can neither be found nor created.
      {"an empty FILESBBS in an area",
       Join({global, kArea, {"FILESBBS=", "[OKFILE]"}}),
       CheckingLines(8) + Fatal("Couldn't find nor create ")},
      {"a read-only list name", {"[GLOBAL]", "FLNAME=ro.txt"},
       LineReport(2, "FLNAME=ro.txt", "Couldn't create file"), {},
       [](MailboxFixture& box) {
         box.Write("RO.TXT", "kept");
         MakeReadOnly(box, "RO.TXT");
       }},
      // The defaults name files in the current directory, checked in table
      // order at the first [AREA] line.
      {"no listhead.tpl", Join({global, kArea}),
       CheckingLines(4) + Fatal("Couldn't find listhead.tpl"), {},
       [](MailboxFixture& box) { unlink(box.Path("listhead.tpl").c_str()); }},
      {"no areahead.tpl", Join({global, kArea}),
       CheckingLines(4) + Fatal("Couldn't find areahead.tpl"), {},
       [](MailboxFixture& box) { unlink(box.Path("areahead.tpl").c_str()); }},
      {"no include.lst", Join({global, kArea}),
       CheckingLines(4) + Fatal("Couldn't find include.lst"), {},
       [](MailboxFixture& box) { unlink(box.Path("include.lst").c_str()); }},
      {"no exclude.lst", Join({global, kArea}),
       CheckingLines(4) + Fatal("Couldn't find exclude.lst"), {},
       [](MailboxFixture& box) { unlink(box.Path("exclude.lst").c_str()); }},
      {"none of them: the first in table order", Join({global, kArea}),
       CheckingLines(4) + Fatal("Couldn't find listhead.tpl"), {},
       [](MailboxFixture& box) {
         for (const char* name : {"listhead.tpl", "listfoot.tpl",
                                  "areahead.tpl", "areafoot.tpl",
                                  "include.lst", "exclude.lst"}) {
           unlink(box.Path(name).c_str());
         }
       }},
      // Not beside the configuration file: in the current directory.
      {"defaults only beside the configuration file", Join({global, kArea}),
       CheckingLines(4) + Fatal("Couldn't find listhead.tpl"),
       {"CFG\\VELDRIX.CFG"},
       [](MailboxFixture& box) {
         for (const char* name : {"listhead.tpl", "listfoot.tpl",
                                  "areahead.tpl", "areafoot.tpl",
                                  "include.lst", "exclude.lst"}) {
           box.Write(std::string("CFG/") + name, "");
           unlink(box.Path(name).c_str());
         }
       }},
      // The packer is checked before the BinkleyTerm setup is looked for.
      {"packer incomplete and no BINKLEY",
       Join({global, {"BT=YES", "BTPACKAVAIL=YES", "PACKCOMMAND=packer.exe"},
             kArea}),
       CheckingLines(9) + Fatal("Packer definition incomplete"), {},
       [](MailboxFixture& box) { box.Write("packer.exe", ""); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MailboxFixture box;
    WriteMailboxFiles(box);
    box.MakeDirectory("AREA");
    if (c.setup) c.setup(box);
    const std::string config_name =
        c.args.empty() ? "VELDRIX.CFG" : "CFG/VELDRIX.CFG";
    box.Write(config_name, CrLf(c.config));
    RunOutput result = RunProgram(box, With(c.args));
    EXPECT_EQ(3, result.code);
    EXPECT_EQ(kBanner + c.after_banner, result.out);
  }
}

// The creation test of a missing description list leaves nothing behind,
// also when a later check ends the run.
TEST(SweepCoreTest, DescriptionListProbeLeavesNoFile) {
  MailboxFixture box;
  WriteMailboxFiles(box);
  box.MakeDirectory("AREA");
  box.MakeDirectory("AREA2");
  const Lines config = {"[GLOBAL]", "SYSTEMNAME=Box", "[AREA]",
                        "AREADIR=AREA", "[AREA]", "AREADIR=AREA2",
                        "FILESBBS=LIST.TXT"};
  box.Write("VELDRIX.CFG", CrLf(config));
  RunOutput result = RunProgram(box, With({}));
  EXPECT_EQ(3, result.code);
  EXPECT_EQ(kBanner + CheckingLines(7) + Fatal("No Sysopname defined"),
            result.out);
  EXPECT_FALSE(box.Exists("AREA/files.bbs"));
  EXPECT_FALSE(box.Exists("AREA/FILES.BBS"));
  EXPECT_FALSE(box.Exists("AREA2/LIST.TXT"));
}

// Values of every kind as they reach the lists: letter case of keys and
// region names, texts with their blanks, a small NEWFILESCHAR, a hex day
// count in an area, directories on drive C: and the current directory as
// C:, list entries that look like keywords, and a list named in small
// letters that is on disk in small letters. With every BinkleyTerm and
// FrontDoor name set, neither setup file is read (neither variable is set)
// and none of their checks is made: no AVAIL list is named.
TEST(SweepCoreTest, AcceptedValuesAsTheRunUsesThem) {
  MailboxFixture box;
  WriteMailboxFiles(box);
  const std::time_t recent = DaysFromToday(-20);
  const std::time_t old = LocalDate(1993, 2, 1);
  box.Write("CDRIVE/FILES/NEW.ZIP", "new", recent);
  box.Write("CDRIVE/FILES/OLD.ZIP", "old!", old);
  box.Write("CDRIVE/FILES/FILES.BBS",
            CrLf({"NEW.ZIP      Recent", "OLD.ZIP      Older"}), old);
  box.Write("HERE.ZIP", "here", recent);
  box.Write("allfiles.txt", "stale");
  const Lines config = {
      "; every kind of value",
      "[global]",
      "systemname=The B\x94x \xff",
      "SysOpName=  The Op  ",
      "fl=yes",
      "FLADDTOFL=YES",
      "FLNAME=allfiles.txt",
      "NEWFILESCHAR=x",
      "NEWFILESDAYS=5",
      "WRAPWIDTH=200",
      "SWAPTOEMS=NO",
      "SWAPTODISK=NO",
      "BT=YES",
      "BTADDTOOKFILE=YES",
      "BTOKFILENAME=OK.LST",
      "BTKREQLISTNAME=KREQ.LST",
      "BTPREQLISTNAME=PREQ.LST",
      "BTPACKAVAILNAME=A.ZIP",
      "BTPACKKAVAILNAME=K.ZIP",
      "BTPACKPAVAILNAME=P.ZIP",
      "FD=YES",
      "FDADDTOLIST=YES",
      "FDFLNAME=FD.TXT",
      "FDSECFLNAME=FDSEC.TXT",
      "FDLISTNAME=LIST.LST",
      "FDSECLISTNAME=SECLIST.LST",
      "FDALIASNAME=ALIAS.LST",
      "FDSECALIASNAME=SECALIAS.LST",
      "[AREA]=first area",
      "AREANAME=Drive C",
      "AREADIR=c:\\files",
      "NEWFILESDAYS=$1E",
      "[area]",
      "AREANAME=Current",
      "AREADIR=C:",
      "[OKFILE]",
      "FL=YES",
      "[LIST]",
      "fl=no",
  };
  box.Write("VELDRIX.CFG", CrLf(config));
  RunOutput result = RunProgram(
      box, With({}, {{"VELDRIX_DRIVE_C", box.Path("CDRIVE")}}));
  ExpectConsole({result.code, result.out}, 0,
                ConsoleAfterChecks(config) +
                    "Processing Area: Drive C\r\nProcessing Area: Current\r\n",
                kSummaryPattern);
  // A new description list in the current directory: its empty first
  // line, then the one wanted file; the area's day count is the global 5.
  // Texts pass as the bytes they are, national letters included.
  EXPECT_EQ(CrLf({"List of The B\x94x \xff (  The Op  )",
                  "NEW.ZIP" + Sp(5) + " " + Sp(7) + "3 " +
                      DateText(recent) + "x Recent",
                  "OLD.ZIP" + Sp(5) + " " + Sp(7) + "4 01.02.93  Older", "",
                  "HERE.ZIP" + Sp(4) + " " + Sp(7) + "4 " + DateText(recent) +
                      "  (Description missing)"}) +
                CreditBox(),
            box.Read("allfiles.txt"));
  EXPECT_FALSE(box.Exists("ALLFILES.TXT"));
  EXPECT_EQ(CrLf({"C:\\FILES\\*.ZIP", "C:*.ZIP", "FL=YES"}),
            box.Read("OK.LST"));
  EXPECT_EQ(CrLf({"C:\\FILES", "C:", "fl=no"}), box.Read("LIST.LST"));
  for (const char* name : {"KREQ.LST", "PREQ.LST", "FD.TXT", "FDSEC.TXT",
                           "SECLIST.LST", "ALIAS.LST", "SECALIAS.LST"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(box.Exists(name));
    EXPECT_EQ("", box.Read(name));
  }
}

// Line ends of the configuration file as the host reads text files: CR LF,
// CR alone or LF alone end a line, a Ctrl-Z ends the file, and a last line
// without an end counts.
TEST(SweepCoreTest, ConfigurationLineEnds) {
  struct Case {
    std::string name;
    std::string text;
    int lines;
  };
  const Case cases[] = {
      {"LF alone",
       "[GLOBAL]\nSYSTEMNAME=Box\nSYSOPNAME=Op\n[AREA]\nAREANAME=One\n"
       "AREADIR=AREA\n",
       6},
      {"CR alone, no end on the last line",
       "[GLOBAL]\rSYSTEMNAME=Box\rSYSOPNAME=Op\r[AREA]\rAREANAME=One\r"
       "AREADIR=AREA",
       6},
      {"mixed, with empty lines; LF CR is two line ends",
       "[GLOBAL]\r\n\nSYSTEMNAME=Box\r\rSYSOPNAME=Op\n\r[AREA]\r\n"
       "AREANAME=One\nAREADIR=AREA",
       9},
      {"Ctrl-Z ends the file",
       "[GLOBAL]\r\nSYSTEMNAME=Box\r\nSYSOPNAME=Op\r\n[AREA]\r\n"
       "AREANAME=One\r\nAREADIR=AREA\r\n\x1a[BOGUS]\r\nFL=maybe\r\n",
       6},
      {"Ctrl-Z within the last line",
       "[GLOBAL]\r\nSYSTEMNAME=Box\r\nSYSOPNAME=Op\r\n[AREA]\r\n"
       "AREANAME=One\r\nAREADIR=AREA\x1aXYZ\r\n",
       6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MailboxFixture box;
    WriteMailboxFiles(box);
    box.MakeDirectory("AREA");
    box.Write("VELDRIX.CFG", c.text);
    RunOutput result = RunProgram(box, With({}));
    ExpectConsole({result.code, result.out}, 0,
                  kBanner + CheckingLines(c.lines) + "Processing Area: One\r\n",
                  kSummaryPattern);
  }
}

// --- The mailer setups ---

// What BINKLEY.CFG and SETUP.FD give, seen in the list header (sysop, then
// system) and in the request list the setup names.
TEST(SweepCoreTest, NamesFromTheMailerSetups) {
  struct Case {
    std::string name;
    Lines global;  // after [GLOBAL]
    std::string binkley_cfg;  // empty: not written
    SetupFdNames setup_fd;
    std::string reading;  // the name on the "Reading " line
    std::string sysop;
    std::string system;
    std::string request_list;  // where the area's request entry goes
    std::string request_entry;
  };
  const Lines bt = {"BT=YES", "BTADDTOAVAIL=YES", "BTAVAILNAME=LIST.TXT",
                    "BTADDTOOKFILE=YES"};
  const Lines fd = {"FD=YES", "FDADDTOFL=YES", "FDFLNAME=LIST.TXT",
                    "FDADDTOLIST=YES"};
  SetupFdNames only_list;
  only_list.list = "fd\\list.fd";
  only_list.alias = only_list.seclist = only_list.secalias = "";
  const std::string long_name(300, 'n');
  const Case cases[] = {
      {"BINKLEY.CFG with LF line ends", bt,
       "Sysop The Operator\nSystem Unix Box\nOKFile ok.lst\n", {},
       "bt\\BINKLEY.CFG", "The Operator", "Unix Box", "OK.LST",
       "AREA\\*.ZIP"},
      {"BINKLEY.CFG with CR line ends and a Ctrl-Z", bt,
       "System Mac Box\rOKFile mac.lst\rSysop Mac Op\x1aSysop Hidden\r", {},
       "bt\\BINKLEY.CFG", "Mac Op", "Mac Box", "MAC.LST", "AREA\\*.ZIP"},
      {"the configuration's sysop stands",
       Join({{"SYSOPNAME=Config Op"}, bt}),
       "Sysop Other Op\r\nSystem Sys\r\nOKFile ok.lst\r\n", {},
       "bt\\BINKLEY.CFG", "Config Op", "Sys", "OK.LST", "AREA\\*.ZIP"},
      {"only the first 255 characters of a line", bt,
       "System S\r\nOKFile ok.lst\r\nSysop " + long_name + "\r\n", {},
       "bt\\BINKLEY.CFG", long_name.substr(0, 249), "S", "OK.LST",
       "AREA\\*.ZIP"},
      {"lines that fill nothing", bt,
       "SysopNobody\r\n;Sysop Nobody\r\nSysop\tTabbed\r\nSysop Real\r\n"
       "System S\r\nOKFile ok.lst\r\n",
       {}, "bt\\BINKLEY.CFG", "Real", "S", "OK.LST", "AREA\\*.ZIP"},
      // Empty alias and secure names are taken, and not tested.
      {"SETUP.FD: the configuration's sysop stands",
       Join({{"SYSOPNAME=Config Op"}, fd}), "", only_list, "fd\\SETUP.FD",
       "Config Op", "Door System", "fd/list.fd", "AREA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MailboxFixture box;
    WriteTemplates(box, {"%YL00", "%ZL00"}, {}, {}, {});
    WriteFileMasks(box, {"*.ZIP"}, {});
    box.Write("AREA/FOO.ZIP", "foo", LocalDate(1999, 1, 1));
    box.Write("AREA/files.bbs", CrLf({"FOO.ZIP      Foo"}));
    if (!c.binkley_cfg.empty()) box.Write("bt/binkley.cfg", c.binkley_cfg);
    box.Write("fd/setup.fd", BuildSetupFd(c.setup_fd));
    const Lines config = Join({{"[GLOBAL]", "SWAPTOEMS=NO", "SWAPTODISK=NO"},
                               c.global,
                               {"[AREA]", "AREANAME=One", "AREADIR=AREA"}});
    box.Write("VELDRIX.CFG", CrLf(config));
    RunOutput result =
        RunProgram(box, With({}, {{"BINKLEY", "bt"}, {"FD", "fd"}}));
    ExpectConsole({result.code, result.out}, 0,
                  ConsoleAfterChecks(config) + "Reading " + c.reading +
                      "\r\nProcessing Area: One\r\n",
                  kSummaryPattern);
    EXPECT_EQ(CrLf({c.sysop, c.system,
                    "FOO.ZIP             3 01.01.99  Foo"}) +
                  CreditBox(),
              box.Read("LIST.TXT"));
    EXPECT_EQ(CrLf({c.request_entry}), box.Read(c.request_list));
    // Nothing was made for the empty names: only the list beside the setup.
    if (c.reading == "fd\\SETUP.FD") {
      EXPECT_EQ((Lines{"list.fd", "setup.fd"}), Names(box, "fd"));
    }
  }
}

// --- Packing ---

// An archiver that notes its arguments, one run a line, and ends with the
// exit code given.
void WriteNotingPacker(MailboxFixture& box, int exit_code) {
  box.Write("packer.sh",
            "#!/bin/sh\nprintf '%s|' \"$@\" >> packer.log\n"
            "echo >> packer.log\nexit " + std::to_string(exit_code) + "\n");
  MakeExecutable(box, "packer.sh");
}

// The rows of the pack table and the deletions, by their switches and
// names.
TEST(SweepCoreTest, PackTableAndDeletions) {
  struct Case {
    std::string name;
    Lines global;
    Lines runs;  // archive and list of each archiver run, in order
    Lines kept;     // files that are there after the run
    Lines deleted;  // files that are not
  };
  const Lines bt_names = {"BTOKFILENAME=OK.LST", "BTKREQLISTNAME=KREQ.LST",
                          "BTPREQLISTNAME=PREQ.LST"};
  const Lines bt_lists = {"BT=YES", "BTAVAILNAME=AVAIL.TXT",
                          "BTKAVAILNAME=KNOWN.TXT", "BTPAVAILNAME=PROT.TXT"};
  const Lines fd_names = {"FD=YES",
                          "FDFLNAME=FD.TXT",
                          "FDSECFLNAME=FDSEC.TXT",
                          "FDLISTNAME=L.LST",
                          "FDSECLISTNAME=SL.LST",
                          "FDALIASNAME=A.LST",
                          "FDSECALIASNAME=SA.LST"};
  const Case cases[] = {
      {"FileList packed with FL off",
       {"FLPACKFL=YES", "FLNAME=ALL.TXT", "FLPACKNAME=ALL.ZIP"},
       {"ALL.ZIP ALL.TXT"}, {}, {"ALL.TXT"}},
      {"KNOWNAVAIL's archive is AVAIL's, though AVAIL is not packed",
       Join({bt_lists, bt_names,
             {"BTPACKKAVAIL=YES", "BTPACKPAVAIL=YES",
              "BTPACKAVAILNAME=SAME.ZIP", "BTPACKKAVAILNAME=SAME.ZIP",
              "BTPACKPAVAILNAME=SAME.ZIP"}}),
       {}, {"AVAIL.TXT", "KNOWN.TXT", "PROT.TXT"}, {}},
      {"PROTAVAIL's archive is KNOWNAVAIL's only",
       Join({bt_lists, bt_names,
             {"BTPACKAVAIL=YES", "BTPACKKAVAIL=YES", "BTPACKPAVAIL=YES",
              "BTPACKAVAILNAME=A.ZIP", "BTPACKKAVAILNAME=K.ZIP",
              "BTPACKPAVAILNAME=K.ZIP"}}),
       {"A.ZIP AVAIL.TXT", "K.ZIP KNOWN.TXT"}, {"PROT.TXT"}, {}},
      {"BT off: neither its rows nor its deletions",
       {"BTPACKAVAIL=YES", "BTPACKKAVAIL=YES", "BTAVAILNAME=AVAIL.TXT",
        "BTKAVAILNAME=KNOWN.TXT", "BTPACKAVAILNAME=A.ZIP",
        "BTPACKKAVAILNAME=K.ZIP", "FL=YES", "FLNAME=ALL.TXT", "DELLISTS=YES"},
       {}, {"AVAIL.TXT", "KNOWN.TXT"}, {"ALL.TXT"}},
      {"DELLISTS deletes lists that were not packed",
       Join({bt_lists, bt_names,
             {"BTPACKAVAILNAME=A.ZIP", "BTPACKKAVAILNAME=K.ZIP",
              "BTPACKPAVAILNAME=P.ZIP", "DELLISTS=YES"}}),
       {}, {}, {"AVAIL.TXT", "KNOWN.TXT", "PROT.TXT"}},
      // With all six names set SETUP.FD is not read and its checks are not
      // made: the list is packed under the empty archive name.
      {"FrontDoor names all set, no archive name",
       Join({fd_names, {"FDPACKFL=YES"}}), {" FD.TXT"}, {"FD.TXT"}, {}},
      {"the secure list's archive is the FD list's",
       Join({fd_names,
             {"FDPACKFL=YES", "FDPACKSECFL=YES", "FDPACKFLNAME=FD.ZIP",
              "FDPACKSECFLNAME=FD.ZIP", "DELLISTS=YES"}}),
       {"FD.ZIP FD.TXT"}, {}, {"FD.TXT", "FDSEC.TXT"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MailboxFixture box;
    WriteMailboxFiles(box);
    WriteNotingPacker(box, 0);
    box.MakeDirectory("AREA");
    // Lists of switched-off families that are there from before.
    box.Write("AVAIL.TXT", "kept\r\n");
    box.Write("KNOWN.TXT", "kept\r\n");
    const Lines config =
        Join({{"[GLOBAL]"}, kNames,
              {"SWAPTOEMS=NO", "SWAPTODISK=NO", "PACKCOMMAND=packer.sh",
               "PACKPARAMETERS=-a"},
              c.global, {"[AREA]", "AREADIR=AREA"}});
    box.Write("VELDRIX.CFG", CrLf(config));
    RunOutput result = RunProgram(box, With({}, {{"FD", std::nullopt}}));
    std::string packing;
    std::string log;
    for (const std::string& run : c.runs) {
      packing += "Executing:\r\n\r\nPACKER.SH -a " + run + "\r\n\r\n\r\n\r\n";
      std::string args = "-a " + run;
      std::string joined;
      for (std::size_t at = 0; at < args.size();) {
        std::size_t blank = args.find(' ', at);
        if (blank == std::string::npos) blank = args.size();
        if (blank > at) joined += args.substr(at, blank - at) + "|";
        at = blank + 1;
      }
      log += joined + "\n";
    }
    ExpectConsole({result.code, result.out}, 0,
                  ConsoleAfterChecks(config) + "Processing Area: \r\n" + packing,
                  kSummaryPattern);
    EXPECT_EQ(log, box.Read("packer.log"));
    for (const std::string& name : c.kept) {
      EXPECT_TRUE(box.Exists(name)) << name;
    }
    for (const std::string& name : c.deleted) {
      EXPECT_FALSE(box.Exists(name)) << name;
    }
  }
}

// An archiver that fails has not packed its list: the run ends with exit
// code 6 and the archiver's status, at the first failing row, and DELLISTS
// deletes nothing.
TEST(SweepCoreTest, FailingArchiverEndsTheRun) {
  MailboxFixture box;
  WriteMailboxFiles(box);
  WriteNotingPacker(box, 12);
  box.MakeDirectory("AREA");
  const Lines config =
      Join({{"[GLOBAL]"}, kNames,
            {"SWAPTOEMS=NO", "SWAPTODISK=NO", "PACKCOMMAND=packer.sh",
             "PACKPARAMETERS=-a", "FL=YES", "FLNAME=ALL.TXT", "FLPACKFL=YES",
             "FLPACKNAME=ALL.ZIP", "BT=YES", "BTAVAILNAME=AVAIL.TXT",
             "BTPACKAVAIL=YES", "BTPACKAVAILNAME=A.ZIP", "DELLISTS=YES"},
            {"BTOKFILENAME=OK.LST", "BTKREQLISTNAME=KREQ.LST",
             "BTPREQLISTNAME=PREQ.LST", "BTPACKKAVAILNAME=K.ZIP",
             "BTPACKPAVAILNAME=P.ZIP"},
            {"[AREA]", "AREADIR=AREA"}});
  box.Write("VELDRIX.CFG", CrLf(config));
  RunOutput result = RunProgram(box, With({}, {{"FD", std::nullopt}}));
  EXPECT_EQ(6, result.code);
  EXPECT_EQ(ConsoleAfterChecks(config) +
                "Processing Area: \r\nExecuting:\r\n\r\n"
                "PACKER.SH -a ALL.ZIP ALL.TXT\r\n"
                "Error: Couldn't pack ALL.TXT (archiver exit code 12)!\r\n",
            result.out);
  EXPECT_EQ("-a|ALL.ZIP|ALL.TXT|\n", box.Read("packer.log"));
  EXPECT_TRUE(box.Exists("ALL.TXT"));
  EXPECT_TRUE(box.Exists("AVAIL.TXT"));
}

// The archiver is started itself: no shell, no search path, the tail split
// at runs of blanks (a tab is part of an argument), nothing cut to DOS's
// limits, and the program's environment and standard streams handed on.
TEST(SweepCoreTest, ArchiverIsStartedDirectly) {
  MailboxFixture box;
  WriteMailboxFiles(box);
  box.MakeDirectory("AREA");
  const std::string deep = "tools/aaaaaaaa/bbbbbbbb/cccccccc/dddddddd/eeeeeeee/"
                           "ffffffff/gggggggg/hhhhhhhh/iiiiiiii";
  box.Write(deep + "/packer.sh",
            "#!/bin/sh\nprintf '%s\\n' \"$@\" > args.txt\n"
            "echo \"$SWEEP_MARK\" > env.txt\ncat > stdin.txt\n"
            "echo 'to standard error' >&2\necho 'to standard output'\n");
  MakeExecutable(box, deep + "/packer.sh");
  // A program of that name on the search path that must not run.
  box.Write("decoy/packer.sh", "#!/bin/sh\ntouch decoy-ran\n");
  MakeExecutable(box, "decoy/packer.sh");
  std::string command = deep + "/PACKER.SH";
  for (char& c : command) {
    if (c == '/') c = '\\';
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  ASSERT_GT(command.size(), 79u);
  const std::string long_argument(150, 'x');
  // Everything after the first "=" is the value, further ones included.
  const std::string parameters = "a;touch${IFS}pwned -x=1 $(touch pwned) "
                                 "`touch pwned`  >out.txt *\t\"q r\" " +
                                 long_argument;
  const Lines config =
      Join({{"[GLOBAL]"}, kNames,
            {"SWAPTOEMS=NO", "SWAPTODISK=NO", "FLPACKFL=YES", "FL=YES",
             "FLNAME=ALL.TXT", "FLPACKNAME=ALL.ZIP", "PACKCOMMAND=" + command,
             "PACKPARAMETERS=" + parameters, "[AREA]", "AREADIR=AREA"}});
  box.Write("VELDRIX.CFG", CrLf(config));
  RunOptions options = With(
      {}, {{"SWEEP_MARK", "handed on"},
           {"PATH", box.Path("decoy") + ":/usr/bin:/bin"}});
  options.input = "from standard input\n";
  RunOutput result = RunProgram(box, options);
  ExpectConsole({result.code, result.out}, 0,
                ConsoleAfterChecks(config) + "Processing Area: \r\n" +
                    "Executing:\r\n\r\n" + command + " " + parameters +
                    " ALL.ZIP ALL.TXT\r\nto standard output\n\r\n\r\n\r\n",
                kSummaryPattern);
  EXPECT_EQ("a;touch${IFS}pwned\n-x=1\n$(touch\npwned)\n`touch\npwned`\n>out.txt\n"
            "*\t\"q\nr\"\n" + long_argument + "\nALL.ZIP\nALL.TXT\n",
            box.Read("args.txt"));
  EXPECT_EQ("handed on\n", box.Read("env.txt"));
  EXPECT_EQ("from standard input\n", box.Read("stdin.txt"));
  EXPECT_EQ("to standard error\n", result.err);
  EXPECT_FALSE(box.Exists("pwned"));
  EXPECT_FALSE(box.Exists("out.txt"));
  EXPECT_FALSE(box.Exists("decoy-ran"));
}

// The swap file lies in the temporary directory the run settled on, is
// private while the archiver runs, and is gone afterwards.
TEST(SweepCoreTest, SwapFileInTheTemporaryDirectory) {
  struct Case {
    std::string name;
    Lines global;
    EnvChanges env;
    std::string seen;  // where the archiver saw the swap file
  };
  const Case cases[] = {
      {"TEMP unset: TMP", {}, {{"TEMP", std::nullopt}, {"TMP", "OTHER"}},
       "OTHER 600 regular empty file\n"},
      {"TEMP empty: TMP", {}, {{"TEMP", ""}, {"TMP", "OTHER/"}},
       "OTHER 600 regular empty file\n"},
      {"TEMP before TMP", {}, {{"TEMP", "TMP"}, {"TMP", "OTHER"}},
       "TMP 600 regular empty file\n"},
      {"TEMPDIR from the configuration", {"TEMPDIR=other"},
       {{"TMP", "TMP"}}, "OTHER 600 regular empty file\n"},
      // Without expanded memory the file serves whichever switch is on.
      {"SWAPTODISK off: the file serves all the same", {"SWAPTODISK=NO"}, {},
       "TMP 600 regular empty file\n"},
      {"SWAPTOEMS off", {"SWAPTOEMS=NO"}, {}, "TMP 600 regular empty file\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MailboxFixture box;
    WriteMailboxFiles(box);
    box.MakeDirectory("AREA");
    box.MakeDirectory("OTHER");
    box.Write("packer.sh",
              "#!/bin/sh\nfor d in TMP OTHER; do\n"
              "  [ -e $d/veldrix.swp ] && stat -c \"$d %a %F\" $d/veldrix.swp\n"
              "done > swap.txt\nexit 0\n");
    MakeExecutable(box, "packer.sh");
    const Lines config =
        Join({{"[GLOBAL]"}, kNames,
              {"FLPACKFL=YES", "FLNAME=ALL.TXT", "FLPACKNAME=ALL.ZIP",
               "PACKCOMMAND=packer.sh", "PACKPARAMETERS=a"},
              c.global, {"[AREA]", "AREADIR=AREA"}});
    box.Write("VELDRIX.CFG", CrLf(config));
    RunOutput result = RunProgram(box, With({}, c.env));
    ExpectConsole({result.code, result.out}, 0,
                  ConsoleAfterChecks(config) + "Processing Area: \r\n"
                  "Executing:\r\n\r\nPACKER.SH a ALL.ZIP ALL.TXT\r\n\r\n",
                  std::string("Used [1-9][0-9]* bytes for swapping\\.\r\n"
                              "\r\n\r\n") +
                      kSummaryPattern);
    EXPECT_EQ(c.seen, box.Read("swap.txt"));
    EXPECT_EQ(Lines{}, Names(box, "TMP"));
    EXPECT_EQ(Lines{}, Names(box, "OTHER"));
  }
}

// --- Names on the host ---

// What the directory search sees: regular files, and links as what they
// point to; never hidden entries, fifos, dangling links, links to
// directories or names that no DOS directory could hold.
TEST(SweepCoreTest, DirectorySearchSeesWhatDosWould) {
  MailboxFixture box;
  WriteMailboxFiles(box);
  const std::time_t old = LocalDate(1993, 2, 1);
  box.Write("AREA/FOO.ZIP", "foo", old);
  box.Write("AREA/.HIDDEN.ZIP", "hidden", old);
  box.Write("AREA/toolongname1.zip", "long", old);
  box.Write("AREA/TWO.DOTS.ZIP", "dots", old);
  box.Write("target.bin", "targets", LocalDate(1994, 3, 4));
  box.MakeDirectory("somedir.zip");
  ASSERT_EQ(0, mkfifo(box.Path("AREA/PIPE.ZIP").c_str(), 0644));
  ASSERT_EQ(0, symlink("../target.bin", box.Path("AREA/LINK.ZIP").c_str()));
  ASSERT_EQ(0, symlink("nowhere", box.Path("AREA/DEAD.ZIP").c_str()));
  ASSERT_EQ(0, symlink("../somedir.zip", box.Path("AREA/DIRLINK.ZIP").c_str()));
  const Lines entries = {"PIPE.ZIP     fifo", "LINK.ZIP     link",
                         "DEAD.ZIP     dangling", "DIRLINK.ZIP  directory",
                         ".HIDDEN.ZIP  hidden"};
  box.Write("AREA/files.bbs", CrLf(entries), old);
  const Lines config =
      Join({{"[GLOBAL]"}, kNames,
            {"FL=YES", "FLADDTOFL=YES", "FLNAME=ALL.TXT", "[AREA]",
             "AREADIR=AREA"}});
  box.Write("VELDRIX.CFG", CrLf(config));
  RunOutput result = RunProgram(box, With({}));
  ExpectConsole({result.code, result.out}, 0,
                ConsoleAfterChecks(config) + "Processing Area: \r\n",
                kSummaryPattern);
  const std::string offline = " " + Sp(4) + "[OFFLINE]" + Sp(5) + " ";
  EXPECT_EQ(CrLf({"List of Box (Op)", "PIPE.ZIP" + Sp(4) + offline + "fifo",
                  "LINK.ZIP" + Sp(4) + " " + Sp(7) + "7 04.03.94  link",
                  "DEAD.ZIP" + Sp(4) + offline + "dangling",
                  "DIRLINK.ZIP" + Sp(1) + offline + "directory",
                  ".HIDDEN.ZIP  hidden",
                  "FOO.ZIP" + Sp(5) + " " + Sp(7) +
                      "3 01.02.93  (Description missing)"}) +
                CreditBox(),
            box.Read("ALL.TXT"));
  EXPECT_EQ(CrLf(Join({entries, {"FOO.ZIP"}})), box.Read("AREA/files.bbs"));
  // The link still points where it did, at the file as it was.
  EXPECT_EQ("targets", box.Read("target.bin"));
}

// The include list's patterns against the area's files, one mailbox a
// pattern: a wanted new file is appended to the description list.
TEST(SweepCoreTest, IncludePatternsMatchAsTheWildcardRulesSay) {
  struct Case {
    std::string pattern;
    std::string name;
    bool wanted;
  };
  const Case cases[] = {
      {"*.*", "FOO.ZIP", true},   {"*.*", "README", false},
      {"*.ZIP", "foo.zip", true}, {"FILES.*", "FILES.BBS", true},
      {"FOO*", "FOO", true},      {"???.ZIP", "ABC.ZIP", true},
      {"???.ZIP", "AB.ZIP", false}, {"*S.BBS", "FILES.BBS", true},
      {"*AB", "AAB", false},      {"F*O", "FOO", false},
      {"F*O", "FO", true},        {"*?", "AB", false},
      {"?*", "AB", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern + " " + c.name);
    MailboxFixture box;
    WriteTemplates(box, {}, {}, {}, {});
    WriteFileMasks(box, {c.pattern}, {"DESCRIPT.*"});
    box.Write("AREA/" + c.name, "x", LocalDate(1993, 2, 1));
    box.Write("AREA/DESCRIPT.ION", "");
    const Lines config =
        Join({{"[GLOBAL]"}, kNames,
              {"FILESBBS=DESCRIPT.ION", "[AREA]", "AREADIR=AREA"}});
    box.Write("VELDRIX.CFG", CrLf(config));
    RunOutput result = RunProgram(box, With({}));
    EXPECT_EQ(0, result.code) << result.out;
    EXPECT_EQ(c.wanted ? CrLf({c.name}) : "", box.Read("AREA/DESCRIPT.ION"));
  }
}

}  // namespace
