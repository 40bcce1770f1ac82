// Which configuration file a run reads: the command line, the current
// directory, the variables VELDRIX, BINKLEY and FD, and DOS names on the
// host (drive letters, separators, letter case, "." and ".."). Whole runs in
// memory; each candidate file has a different number of lines, so the
// console tells which one was read.

#include <gtest/gtest.h>

#include <string>

#include "tests/memory_mailbox.h"
#include "tests/program_text.h"

namespace {

// The console after the banner of a run that read a file of n lines holding
// [GLOBAL] and nothing more.
std::string Read(int lines) {
  return CheckingLines(lines) + Fatal("No [AREA] region in configfile");
}

// Each case builds the same tree of candidate files, adds a local file if it names one, runs once
// and compares the exit code and the console. Since the candidates differ in length, reading the
// wrong one shows up as too many or too few progress lines. A new candidate therefore needs a
// length of its own, or it could pass for another.
TEST(ConfigurationSearch, WhichFileARunReads) {
  const std::string local = Read(1);
  const std::string in_sub = Read(2);
  const std::string in_fd = Read(3);
  const std::string deep = Read(4);
  // No progress line comes before this error, because the file it stands for has no lines at all.
  const std::string empty = Fatal("No [GLOBAL] region in configfile");
  struct Case {
    std::string name;
    Lines args;
    EnvChanges env;
    const char* local_file;  // written with [GLOBAL] in the current directory
    // In these cases 1 goes with the usage text for ? and /?, 0 with the help options, 2 with
    // rejected arguments or no file found, and 3 with a file that was read and refused.
    int code;
    std::string after_banner;
    // Kept last with a default, so that a case leaves it out unless it needs a read-only local
    // file.
    bool local_writable = true;
  };
  const Case cases[] = {
      // The command line.
      {"? looks for no file", {"?"}, {{"VELDRIX", "nowhere"}}, nullptr, 1,
       kUsage},
      {"/? as well, before anything else", {"/?"}, {{"VELDRIX", "sub"}},
       "VELDRIX.CFG", 1, kUsage},
      {"?/ is a name", {"?/"}, {}, "VELDRIX.CFG", 2, "Couldn't find ?/\r\n"},
      {"-? is an unknown option", {"-?"}, {}, "VELDRIX.CFG", 2,
       kUsage + Fatal("Unknown option -?")},
      {"--help wants no file", {"--help"}, {}, nullptr, 0, kUsage},
      {"-h beside a file that is not there", {"-h", "nothere.cfg"}, {},
       nullptr, 0, kUsage},
      {"./-name is a file name", {"./-x.cfg"}, {}, nullptr, 2,
       "Couldn't find ./-x.cfg\r\n"},
      {"help in lower case is a name", {"/h"}, {}, nullptr, 2,
       "Couldn't find /h\r\n"},
      {"two arguments", {"a", "b"}, {}, nullptr, 2,
       Fatal("Too many parameters")},
      {"help needs exactly one argument", {"?", "sub"}, {}, nullptr, 2,
       Fatal("Too many parameters")},
      // A file named on the command line.
      {"a missing argument has no fall-back", {"other.cfg"}, {},
       "VELDRIX.CFG", 2, "Couldn't find other.cfg\r\n"},
      {"found whatever its case on disk", {"SUB\\REAL.CFG"}, {}, nullptr, 3,
       empty},
      {"on a drive", {"C:\\SUB\\Real.Cfg"}, {{"VELDRIX_DRIVE_C", "/box"}},
       nullptr, 3, empty},
      {"with a lower-case drive", {"c:\\SUB\\veldrix.CFG"},
       {{"VELDRIX_DRIVE_C", "/box"}}, nullptr, 3, in_sub},
      {"with forward slashes", {"Sub/VelDrix.cfg"}, {}, nullptr, 3, in_sub},
      {"naming a directory", {"sub"}, {}, nullptr, 2, "Couldn't find sub\r\n"},
      // Opened for reading and writing, or not there at all.
      {"read-only", {"sub\\ro.cfg"}, {}, nullptr, 2,
       "Couldn't find sub\\ro.cfg\r\n"},
      // The current directory, then the variables in their order.
      {"none anywhere", {}, {}, nullptr, 2, "Couldn't find VELDRIX.CFG\r\n"},
      {"local file first, whatever VELDRIX says", {}, {{"VELDRIX", "fd"}},
       "VELDRIX.CFG", 3, local},
      {"lower-case local file", {}, {{"VELDRIX", "sub"}}, "veldrix.cfg", 3,
       local},
      {"read-only local file: the variable's is used", {}, {{"VELDRIX", "sub"}},
       "VELDRIX.CFG", 3, in_sub, false},
      {"BINKLEY names a drive directory; FD is not asked", {},
       {{"BINKLEY", "C:\\SUB"}, {"FD", "fd"}, {"VELDRIX_DRIVE_C", "/box"}},
       nullptr, 3, in_sub},
      {"BINKLEY on a drive without its variable", {},
       {{"BINKLEY", "C:\\MAIL"}}, nullptr, 2,
       "Couldn't find C:\\MAIL\\VELDRIX.CFG\r\n"},
      {"VELDRIX set but empty counts as unset", {},
       {{"VELDRIX", ""}, {"BINKLEY", "C:\\SUB"}, {"VELDRIX_DRIVE_C", "/box"}},
       nullptr, 3, in_sub},
      {"VELDRIX and BINKLEY empty, FD asked", {},
       {{"VELDRIX", ""}, {"BINKLEY", ""}, {"FD", "fd"}}, nullptr, 3, in_fd},
      {"FD is asked last", {}, {{"FD", "sub\\"}}, nullptr, 3, in_sub},
      {"all three empty: the current directory", {},
       {{"VELDRIX", ""}, {"BINKLEY", ""}, {"FD", ""}}, nullptr, 2,
       "Couldn't find VELDRIX.CFG\r\n"},
      {"lower-case drive and directory", {},
       {{"VELDRIX", "c:\\sub"}, {"VELDRIX_DRIVE_C", "/box"}}, nullptr, 3,
       in_sub},
      {"drive-relative directory", {}, {{"BINKLEY", "c:sub"}}, nullptr, 3,
       in_sub},
      {"bare drive", {}, {{"FD", "c:"}}, nullptr, 2,
       "Couldn't find c:VELDRIX.CFG\r\n"},
      {"bare drive with a local file", {}, {{"FD", "c:"}}, "Veldrix.Cfg", 3,
       local},
      {"drive root without its variable", {}, {{"VELDRIX", "c:\\nosuch\\"}},
       nullptr, 2, "Couldn't find c:\\nosuch\\VELDRIX.CFG\r\n"},
      // DOS names on the host.
      {"drive root without its variable is /",
       {"C:\\box\\SUB\\deep\\veldrix.cfg"}, {}, nullptr, 3, deep},
      {"drive variable set but empty is / too",
       {"c:/box/SUB/deep/veldrix.cfg"}, {{"VELDRIX_DRIVE_C", ""}}, nullptr, 3,
       deep},
      {"drive root from its variable", {"D:\\Sub\\DEEP\\Veldrix.Cfg"},
       {{"VELDRIX_DRIVE_D", "/box"}}, nullptr, 3, deep},
      {"lower-case drive letter, same variable", {"d:/sub/deep/veldrix.cfg"},
       {{"VELDRIX_DRIVE_D", "/box"}}, nullptr, 3, deep},
      {"a name from the root", {"\\box\\SUB\\deep\\veldrix.cfg"}, {}, nullptr,
       3, deep},
      {"dot and dot-dot", {".\\SUB\\..\\sub\\.\\DEEP\\VELDRIX.CFG"}, {},
       nullptr, 3, deep},
      {"drive-relative", {"E:SUB\\DEEP\\VELDRIX.CFG"},
       {{"VELDRIX_DRIVE_E", "/nowhere"}}, nullptr, 3, deep},
      {"the drive's variable, not another's", {"E:\\SUB\\DEEP\\VELDRIX.CFG"},
       {{"VELDRIX_DRIVE_D", "/box"}}, nullptr, 2,
       "Couldn't find E:\\SUB\\DEEP\\VELDRIX.CFG\r\n"},
      {"the variable's letter is a capital", {"d:\\SUB\\DEEP\\VELDRIX.CFG"},
       {{"VELDRIX_DRIVE_d", "/box"}}, nullptr, 2,
       "Couldn't find d:\\SUB\\DEEP\\VELDRIX.CFG\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh mailbox for each case keeps one case's local file from being found by the next. The
    // cases reach its files both by relative names and below /box.
    MemoryMailbox box;
    box.Write("sub/veldrix.cfg", CrLf({"; the one in sub", "[GLOBAL]"}));
    // Being empty, this file ends in code 3 with the missing [GLOBAL] error, which tells "found
    // but empty" apart from "not found" with code 2.
    box.Write("sub/real.cfg", "");
    // The contents would be accepted as far as [GLOBAL], so only the missing write permission can
    // lead to "Couldn't find".
    box.Write("sub/ro.cfg", CrLf({"[GLOBAL]"}), std::nullopt, false);
    // Blank lines count as lines too, giving four. The mixed case of Deep lets DEEP and deep in
    // the cases test the directory part of a name as well.
    box.Write("sub/Deep/VELDRIX.CFG", CrLf({"; deep", "", "", "[GLOBAL]"}));
    box.Write("fd/VELDRIX.CFG", CrLf({"; fd", "", "[GLOBAL]"}));
    // A null name leaves the current directory without a configuration file, so the search has to
    // go on to the variables or fail.
    if (c.local_file) {
      box.Write(c.local_file, CrLf({"[GLOBAL]"}), std::nullopt,
                c.local_writable);
    }
    RunResult result = box.Run(c.args, c.env);
    EXPECT_EQ(c.code, result.exit_code);
    // The whole console is compared, not just its end, so an extra progress line or a second
    // message fails the case.
    EXPECT_EQ(kBanner + c.after_banner, result.output);
  }
}

}  // namespace
