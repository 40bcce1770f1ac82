// The console of whole runs in memory: progress lines in a file and over
// one another on a terminal, reports, long area names, and the summary in
// the country's format. A real terminal, pipe and closed streams are tested
// end to end (standard_streams_e2e_test.cc).

#include <gtest/gtest.h>

#include <string>

#include "tests/memory_mailbox.h"
#include "tests/program_text.h"

namespace {

// The escape sequences that put a status text over the previous line.
const char kOver[] = "\x1b[1A\r\x1b[K";

void WriteMailboxFiles(MemoryMailbox& box) {
  WriteTemplates(box, {"List of %ZL00 (%YL00)"}, {}, {}, {});
  WriteFileMasks(box, {"*.ZIP"}, {});
  box.MakeDirectory("AREA");
}

const Lines kGood = {"[GLOBAL]",     "SYSTEMNAME=Box", "SYSOPNAME=Op",
                     "[AREA]",       "AREANAME=One",   "AREADIR=AREA"};

// A run of config with args, its console redirected to a file and then on
// a terminal.
struct ConsoleCase {
  std::string name;
  Lines args;
  Lines config;
  int code;
  std::string file;      // the console redirected to a file
  std::string terminal;  // the console on a terminal
};

void ExpectConsoles(const ConsoleCase& c, const std::string& before) {
  SCOPED_TRACE(c.name);
  MemoryMailbox box;
  WriteMailboxFiles(box);
  box.Write("VELDRIX.CFG", CrLf(c.config));
  RunResult in_file = box.Run(c.args);
  EXPECT_EQ(c.code, in_file.exit_code);
  EXPECT_EQ(before + c.file, in_file.output);
  box.host().SetTerminal(true);
  RunResult on_terminal = box.Run(c.args);
  EXPECT_EQ(c.code, on_terminal.exit_code);
  EXPECT_EQ(before + c.terminal, on_terminal.output);
}

TEST(ConsoleOutput, InAFileAndOnATerminal) {
  using Case = ConsoleCase;
  std::string whole_run;
  for (int n = 1; n <= 6; ++n) {
    whole_run += kOver + std::string("Checking configfile line ") +
                 std::to_string(n) + "\r\n";
  }
  // Every status text over the one before, the summary on a line of its
  // own below the last one.
  whole_run += kOver + std::string("Processing Area: One\r\n") + Summary();
  const Case cases[] = {
      {"usage", {"?"}, {}, 1, kUsage, kOver + std::string(kUsage)},
      {"not found", {"none.cfg"}, {}, 2, "Couldn't find none.cfg\r\n",
       std::string(kOver) + "Couldn't find none.cfg\r\n"},
      {"too many parameters", {"a", "b"}, {}, 2,
       Fatal("Too many parameters"),
       std::string(kOver) + Fatal("Too many parameters")},
      // The report replaces the progress line of the faulty line.
      {"a faulty line", {}, {"[GLOBAL]", "FL=maybe"}, 3,
       LineReport(2, "FL=maybe", "Valid values are only YES or NO"),
       std::string(kOver) + "Checking configfile line 1\r\n" + kOver +
           "Checking configfile line 2\r\n" + kOver +
           "Error in line 2:\r\nFL=maybe\r\n\r\nValid values are only YES or "
           "NO!\r\n"},
      {"a whole run", {}, kGood, 0,
       CheckingLines(6) + "Processing Area: One\r\n" + Summary(), whole_run},
  };
  for (const Case& c : cases) ExpectConsoles(c, kBanner);
}

// The progress line is cut at 255 characters: the name keeps 238 of them.
TEST(ConsoleOutput, LongAreaNameIsCutOnTheProgressLine) {
  MemoryMailbox box;
  WriteMailboxFiles(box);
  const Lines config = {"[GLOBAL]", "SYSTEMNAME=Box", "SYSOPNAME=Op", "[AREA]",
                        "AREADIR=AREA", "AREANAME=" + std::string(300, 'a')};
  box.Write("VELDRIX.CFG", CrLf(config));
  ExpectFinished(box.Run(), ConsoleAfterChecks(config) + "Processing Area: " +
                                std::string(238, 'a') + "\r\n");
}

// The summary writes the elapsed time with the country's time separator,
// with colons when there is no country information.
TEST(ConsoleOutput, SummaryFollowsTheCountry) {
  struct Case {
    std::optional<std::string> country;
    bool c_locale;  // the "C" locale's formats, else no locale
    char separator;
  };
  const Case cases[] = {
      {"YMD-.", false, '.'},       {"MDY/ ", false, ' '},
      {"none", true, ':'},         {std::nullopt, true, ':'},
      {std::nullopt, false, ':'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.country.value_or("(unset)") +
                 (c.c_locale ? ", C locale" : ""));
    MemoryMailbox box;
    WriteMailboxFiles(box);
    if (c.c_locale) box.host().SetLocaleFormats("%m/%d/%y", "%H:%M:%S");
    box.Write("VELDRIX.CFG", CrLf(kGood));
    RunResult result = box.Run({}, {{"VELDRIX_COUNTRY", c.country}});
    EXPECT_EQ(0, result.exit_code);
    EXPECT_EQ(ConsoleAfterChecks(kGood) + "Processing Area: One\r\n" +
                  Summary(c.separator),
              result.output);
  }
}

// --version and --help answer at once; -q leaves nothing on the console but
// errors, and an error after a quiet start has no progress line to replace.
TEST(ConsoleOutput, VersionHelpAndQuiet) {
  using Case = ConsoleCase;
  const std::string not_found = "Couldn't find none.cfg\r\n";
  const Case cases[] = {
      {"version", {"--version"}, kGood, 0, "Arbelon V1.00\r\n",
       "Arbelon V1.00\r\n"},
      {"version, short, beside a file", {"x.cfg", "-V"}, kGood, 0,
       "Arbelon V1.00\r\n", "Arbelon V1.00\r\n"},
      {"help", {"--help"}, kGood, 0, kBanner + std::string(kUsage),
       kBanner + std::string(kOver) + kUsage},
      {"quiet help is still help", {"-q", "-h"}, kGood, 0,
       kBanner + std::string(kUsage), kBanner + std::string(kOver) + kUsage},
      {"quiet run", {"-q"}, kGood, 0, "", ""},
      {"quiet run that fails", {"--quiet", "none.cfg"}, kGood, 2, not_found,
       not_found},
      {"quiet run with a faulty line", {"-q"}, {"[GLOBAL]", "FL=maybe"}, 3,
       "Error in line 2:\r\nFL=maybe\r\n\r\nValid values are only YES or "
       "NO!\r\n",
       "Error in line 2:\r\nFL=maybe\r\n\r\nValid values are only YES or "
       "NO!\r\n"},
      {"unknown option", {"--verbose"}, kGood, 2,
       kBanner + std::string(kUsage) + Fatal("Unknown option --verbose"),
       kBanner + std::string(kOver) + kUsage + kOver +
           Fatal("Unknown option --verbose")},
  };
  for (const Case& c : cases) ExpectConsoles(c, "");
}

// The message of a fatal error also goes to standard error, lines ending in
// LF, unless standard error is the console itself; the console's bytes are
// the same either way, and a run that finishes writes nothing there.
TEST(ConsoleOutput, FatalMessageAlsoOnStandardError) {
  struct Case {
    std::string name;
    Lines args;
    Lines config;
    std::string errors;
  };
  const Case cases[] = {
      {"finished", {}, kGood, ""},
      {"not found", {"none.cfg"}, kGood, "Couldn't find none.cfg\n"},
      {"unknown option", {"-x"}, kGood, "Error: Unknown option -x!\n"},
      {"a faulty line", {}, {"[GLOBAL]", "FL=maybe"},
       "Error in line 2:\nFL=maybe\n\nValid values are only YES or NO!\n"},
      {"after the checks", {}, {"[GLOBAL]", "SYSOPNAME=Op", "[AREA]",
       "AREANAME=One", "AREADIR=AREA"}, "Error: No Systemname defined!\n"},
      {"quiet", {"-q"}, {"[GLOBAL]"}, "Error: No [AREA] region in configfile!\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryMailbox box;
    WriteMailboxFiles(box);
    box.Write("VELDRIX.CFG", CrLf(c.config));
    RunResult apart = box.Run(c.args);
    EXPECT_EQ(c.errors, apart.errors);
    box.host().SetErrorsAreConsole(true);
    RunResult same = box.Run(c.args);
    EXPECT_EQ("", same.errors);
    EXPECT_EQ(apart.output, same.output);
    EXPECT_EQ(apart.exit_code, same.exit_code);
  }
}

}  // namespace
