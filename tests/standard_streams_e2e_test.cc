// The built program with its standard streams on a terminal, on a pipe
// nobody reads, and closed when it starts: what only the operating system
// shows. The console's text is tested in memory (console_output_test.cc).

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "tests/disk_mailbox.h"
#include "tests/program_text.h"

namespace {

// One area with FOO.ZIP, the general file list packed by packer.sh (which
// the test writes), with or without a swap file.
void WritePackingMailbox(DiskMailbox& box, const std::string& packer,
                         bool swapping) {
  WriteTemplates(box, {"List of %ZL00 (%YL00)"}, {}, {"Area %AL00"}, {});
  WriteFileMasks(box, {"*.ZIP"}, {});
  box.Write("AREA/FOO.ZIP", "foo", LocalDate(1999, 1, 1));
  box.Write("AREA/files.bbs", CrLf({"FOO.ZIP      Foo file"}));
  box.Write("packer.sh", "#!/bin/sh\n" + packer);
  box.SetMode("packer.sh", 0755);
  const Lines swap_off = {"SWAPTOEMS=NO", "SWAPTODISK=NO"};
  box.Write("VELDRIX.CFG",
            CrLf(Join({{"[GLOBAL]", "SYSTEMNAME=Box", "SYSOPNAME=Op", "FL=YES",
                        "FLADDTOFL=YES", "FLNAME=ALL.TXT", "FLPACKFL=YES",
                        "FLPACKNAME=ALL.ZIP", "PACKCOMMAND=packer.sh",
                        "PACKPARAMETERS=a"},
                       swapping ? Lines{} : swap_off,
                       {"[AREA]", "AREANAME=One", "AREADIR=AREA"}})));
}

// On a terminal every status text goes over the one before, the summary on
// a line of its own below the last one.
TEST(StandardStreams, ProgressOnATerminal) {
  DiskMailbox box;
  WriteTemplates(box, {}, {}, {}, {});
  WriteFileMasks(box, {"*.ZIP"}, {});
  box.MakeDirectory("AREA");
  box.Write("VELDRIX.CFG",
            CrLf({"[GLOBAL]", "SYSTEMNAME=Box", "SYSOPNAME=Op", "[AREA]",
                  "AREANAME=One", "AREADIR=AREA"}));
  ProgramRun how;
  how.terminal = true;
  const std::string over = "\x1b[1A\r\x1b[K";
  std::string expected = kBanner;
  for (int n = 1; n <= 6; ++n) {
    expected += over + "Checking configfile line " + std::to_string(n) + "\r\n";
  }
  expected += over + "Processing Area: One\r\n";
  ExpectConsole(box.Run(how), 0, expected, kSummaryPattern);
}

// Nobody reads the console: the run still does all its work and ends with
// its own exit code, and the archiver starts with the default signal
// handling.
TEST(StandardStreams, ConsoleThatNobodyReads) {
  DiskMailbox box;
  WritePackingMailbox(box, "grep SigIgn /proc/$$/status > signals.txt\n",
                      false);
  int ends[2];
  ASSERT_EQ(0, pipe(ends));
  close(ends[0]);
  ProgramRun how;
  how.set_streams = [&ends] { dup2(ends[1], 1); };
  EXPECT_EQ(0, box.Run(how).exit_code);
  std::string list = box.Read("ALL.TXT");
  EXPECT_NE(std::string::npos,
            list.find("FOO.ZIP             3 01.01.99  Foo file\r\n"))
      << list;
  EXPECT_EQ(CrLf({"FOO.ZIP      Foo file"}), box.Read("AREA/files.bbs"));
  // SIGPIPE (13) is not ignored in the child.
  std::string ignored = box.Read("signals.txt");
  ASSERT_EQ(0u, ignored.rfind("SigIgn:\t", 0)) << ignored;
  unsigned long long mask = std::strtoull(ignored.c_str() + 8, nullptr, 16);
  EXPECT_EQ(0u, mask & (1ull << (SIGPIPE - 1))) << ignored;

  box.Write("VELDRIX.CFG", CrLf({"[GLOBAL]", "FL=maybe"}));
  EXPECT_EQ(3, box.Run(how).exit_code);
  close(ends[1]);
}

// Standard input, output and error closed when the program starts (">&-"):
// they are opened on /dev/null first. Otherwise the first files the run
// opens take their descriptors: console lines could land in a list, and the
// archiver, which inherits the three, would read the configuration file as
// its input and fail to write its output.
TEST(StandardStreams, ClosedWhenTheProgramStarts) {
  std::string lists[2];
  for (int closed = 0; closed < 2; ++closed) {
    SCOPED_TRACE(closed ? "closed" : "open");
    DiskMailbox box;
    WritePackingMailbox(box,
                        "cat > stdin.txt\necho to standard error >&2\n"
                        "echo packing\n",
                        true);
    ProgramRun how;
    if (closed) {
      how.set_streams = [] {
        close(0);
        close(1);
        close(2);
      };
    }
    EXPECT_EQ(0, box.Run(how).exit_code);
    EXPECT_EQ("", box.Read("stdin.txt"));
    lists[closed] = box.Read("ALL.TXT");
  }
  EXPECT_EQ(lists[0], lists[1]);
}

}  // namespace
