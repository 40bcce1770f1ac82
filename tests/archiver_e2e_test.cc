// The archiver as a real child process of the built program: how it is
// started, what it inherits, and how its failures end the run. Which lists
// are packed and deleted is tested in memory (packing_test.cc).

#include <cctype>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "tests/disk_mailbox.h"
#include "tests/program_text.h"

namespace {

const Lines kGlobal = {"[GLOBAL]", "SYSTEMNAME=Box", "SYSOPNAME=Op"};

void WriteMailboxFiles(DiskMailbox& box) {
  WriteTemplates(box, {"List of %ZL00 (%YL00)"}, {}, {}, {});
  WriteFileMasks(box, {"*.ZIP"}, {});
  box.MakeDirectory("AREA");
}

// The archiver is started itself: no shell, no search path, the tail split
// at runs of blanks (a tab is part of an argument), nothing cut to DOS's
// limits, and the program's environment and standard streams handed on.
TEST(ArchiverProcess, StartedDirectly) {
  DiskMailbox box;
  WriteMailboxFiles(box);
  const std::string deep = "tools/aaaaaaaa/bbbbbbbb/cccccccc/dddddddd/eeeeeeee/"
                           "ffffffff/gggggggg/hhhhhhhh/iiiiiiii";
  box.Write(deep + "/packer.sh",
            "#!/bin/sh\nprintf '%s\\n' \"$@\" > args.txt\n"
            "echo \"$SWEEP_MARK\" > env.txt\ncat > stdin.txt\n"
            "echo 'to standard error' >&2\necho 'to standard output'\n");
  box.SetMode(deep + "/packer.sh", 0755);
  // A program of that name on the search path that must not run.
  box.Write("decoy/packer.sh", "#!/bin/sh\ntouch decoy-ran\n");
  box.SetMode("decoy/packer.sh", 0755);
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
      Join({kGlobal,
            {"SWAPTOEMS=NO", "SWAPTODISK=NO", "FLPACKFL=YES", "FL=YES",
             "FLNAME=ALL.TXT", "FLPACKNAME=ALL.ZIP", "PACKCOMMAND=" + command,
             "PACKPARAMETERS=" + parameters, "[AREA]", "AREADIR=AREA"}});
  box.Write("VELDRIX.CFG", CrLf(config));
  ProgramRun how;
  how.env = {{"SWEEP_MARK", "handed on"},
             {"PATH", box.Path("decoy") + ":/usr/bin:/bin"}};
  how.input = "from standard input\n";
  RunResult result = box.Run(how);
  ExpectConsole(result, 0,
                ConsoleAfterChecks(config) + "Processing Area: \r\n" +
                    "Executing:\r\n\r\n" + command + " " + parameters +
                    " ALL.ZIP ALL.TXT\r\nto standard output\n\r\n\r\n\r\n",
                kSummaryPattern);
  EXPECT_EQ("a;touch${IFS}pwned\n-x=1\n$(touch\npwned)\n`touch\npwned`\n"
            ">out.txt\n*\t\"q\nr\"\n" + long_argument + "\nALL.ZIP\nALL.TXT\n",
            box.Read("args.txt"));
  EXPECT_EQ("handed on\n", box.Read("env.txt"));
  EXPECT_EQ("from standard input\n", box.Read("stdin.txt"));
  EXPECT_EQ("to standard error\n", result.errors);
  EXPECT_FALSE(box.Exists("pwned"));
  EXPECT_FALSE(box.Exists("out.txt"));
  EXPECT_FALSE(box.Exists("decoy-ran"));
}

// An archiver that cannot be started, that fails or that is killed ends the
// run with exit code 6 after its command line, at the first list it was to
// pack: DELLISTS deletes nothing, and the swap file is gone.
TEST(ArchiverProcess, FailuresEndTheRun) {
  struct Case {
    std::string name;
    std::string packer;  // the file's contents
    mode_t mode;
    std::string output;  // what the archiver writes before it ends
    std::string status;  // in the message after the list's name
  };
  const Case cases[] = {
      {"not a program", "not a program\n", 0644, "", ""},
      {"exit code 12", "#!/bin/sh\necho failing\nexit 12\n", 0755,
       "failing\n", " (archiver exit code 12)"},
      {"killed", "#!/bin/sh\nkill -9 $$\n", 0755, "",
       " (archiver ended by signal 9)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DiskMailbox box;
    WriteMailboxFiles(box);
    box.Write("AREA/FOO.ZIP", "foo");
    box.Write("AREA/files.bbs", CrLf({"FOO.ZIP      Foo"}));
    box.Write("PACKER.SH", c.packer);
    box.SetMode("PACKER.SH", c.mode);
    const Lines config =
        Join({kGlobal,
              {"FL=YES", "FLADDTOFL=YES", "FLNAME=ALL.TXT", "FLPACKFL=YES",
               "FLPACKNAME=ALL.ARC", "PACKCOMMAND=PACKER.SH",
               "PACKPARAMETERS=-a", "DELLISTS=YES", "[AREA]", "AREADIR=AREA"}});
    box.Write("VELDRIX.CFG", CrLf(config));
    RunResult result = box.Run();
    EXPECT_EQ(6, result.exit_code);
    EXPECT_EQ(ConsoleAfterChecks(config) +
                  "Processing Area: \r\n"
                  "Executing:\r\n\r\nPACKER.SH -a ALL.ARC ALL.TXT\r\n" +
                  c.output + Fatal("Couldn't pack ALL.TXT" + c.status),
              result.output);
    EXPECT_TRUE(box.Exists("ALL.TXT"));
    EXPECT_EQ(Lines{}, box.Names("TMP"));
  }
}

TEST(ArchiverProcess, RealZipPacksTheList) {
  if (std::system("test -x /usr/bin/zip") != 0) GTEST_SKIP() << "no zip";
  DiskMailbox box;
  WriteMailboxFiles(box);
  box.Write("AREA/FOO.ZIP", "foo", LocalDate(1999, 1, 1));
  box.Write("AREA/FILES.BBS", CrLf({"FOO.ZIP      Foo"}));
  const Lines config = Join(
      {kGlobal,
       {"FL=YES", "FLADDTOFL=YES", "FLNAME=ALL.TXT", "FLPACKFL=YES",
        "FLPACKNAME=ALL.ZIP", "PACKCOMMAND=/USR/BIN/ZIP",
        "PACKPARAMETERS=-q -j", "SWAPTOEMS=NO", "SWAPTODISK=NO", "[AREA]",
        "AREADIR=AREA"}});
  box.Write("VELDRIX.CFG", CrLf(config));
  RunResult result = box.Run();
  if (result.exit_code == 3) GTEST_SKIP() << "zip is read-only for this user";
  ExpectConsole(result, 0,
                ConsoleAfterChecks(config) +
                    "Processing Area: \r\nExecuting:\r\n\r\n"
                    "/USR/BIN/ZIP -q -j ALL.ZIP ALL.TXT\r\n\r\n\r\n\r\n",
                kSummaryPattern);
  EXPECT_EQ(0, std::system(("unzip -tq '" + box.Path("ALL.ZIP") +
                            "' >/dev/null").c_str()));
}

}  // namespace
