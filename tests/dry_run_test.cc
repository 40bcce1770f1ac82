// --check in memory: the report of what a run would change, the same exit
// code as the run, and nothing changed. (Every other run of the tests in
// memory is also run as a dry run first: tests/memory_mailbox.cc.)

#include <gtest/gtest.h>

#include <string>

#include "tests/memory_mailbox.h"
#include "tests/program_text.h"

namespace {

// One area with an entry in small letters, one for a file that is gone
// (DELOFFLINES), one the include list does not want and a new file; the
// file list is packed and, with DELLISTS, deleted.
void WriteMailbox(MemoryMailbox& box, const Lines& extra) {
  WriteTemplates(box, {"List"}, {}, {}, {});
  WriteFileMasks(box, {"*.ZIP"}, {});
  box.Write("PACKER.SH", "");
  box.Write("AREA/KEEP.ZIP", "keep");
  box.Write("AREA/NEW.ZIP", "new");
  box.Write("AREA/NOTE.TXT", "note");
  box.Write("AREA/files.bbs", CrLf({"keep.zip     Kept", "GONE.ZIP     Gone",
                                    "NOTE.TXT     Not wanted", "-- a remark"}));
  box.Write("VELDRIX.CFG",
            CrLf(Join({{"[GLOBAL]", "SYSTEMNAME=S", "SYSOPNAME=O", "FL=YES",
                        "FLNAME=ALL.TXT", "FLADDTOFL=YES", "FLPACKFL=YES",
                        "FLPACKNAME=ALL.ARC",
                        "PACKCOMMAND=PACKER.SH", "PACKPARAMETERS=-a",
                        "DELLISTS=YES", "DELOFFLINES=YES"},
                       extra,
                       {"[AREA]", "AREANAME=Files", "AREADIR=AREA"}})));
}

TEST(DryRun, ReportsWhatARunWouldChangeAndChangesNothing) {
  MemoryMailbox box;
  WriteMailbox(box, {});
  box.Write("ALL.TXT", "last night's list");
  const RunResult dry = box.Run({"--check"});
  EXPECT_EQ(0, dry.exit_code);
  const std::string report =
      "\r\nChecked: nothing on disk was changed. A run would have done "
      "this:\r\n"
      "  Area Files (AREA\\files.bbs): 2 entries, 1 new file appended, "
      "2 entries removed, 1 name upper-cased\r\n"
      "  Wrote ALL.TXT\r\n"
      "  Packed ALL.TXT into ALL.ARC\r\n"
      "  Deleted ALL.TXT\r\n"
      "\r\n";
  EXPECT_NE(std::string::npos, dry.output.find(report + Summary()))
      << dry.output;
  EXPECT_TRUE(box.host().child_calls.empty());
  EXPECT_EQ("last night's list", box.Read("ALL.TXT"));
  EXPECT_FALSE(box.Exists("AREA/files.bak"));
  EXPECT_EQ(CrLf({"keep.zip     Kept", "GONE.ZIP     Gone",
                  "NOTE.TXT     Not wanted", "-- a remark"}),
            box.Read("AREA/files.bbs"));

  // The run then does what the dry run told.
  const RunResult run = box.Run();
  EXPECT_EQ(0, run.exit_code);
  EXPECT_EQ(CrLf({"KEEP.ZIP     Kept", "-- a remark", "NEW.ZIP"}),
            box.Read("AREA/files.bbs"));
  EXPECT_FALSE(box.Exists("ALL.TXT"));
}

// A dry run ends with the run's exit code, and quiet it shows only the
// error; the areas done before the failure are reported.
TEST(DryRun, EndsAsTheRunWould) {
  struct Case {
    std::string name;
    Lines args;
    Lines area_head;
    int code;
    std::string output;  // "": not compared
  };
  const Case cases[] = {
      {"a bad placeholder", {"--check", "-q"}, {"100%"}, 7,
       Fatal("% is not a valid template")},
      {"quiet and fine", {"-q", "--check"}, {}, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryMailbox box;
    WriteMailbox(box, {});
    if (!c.area_head.empty()) box.Write("listhead.tpl", CrLf(c.area_head));
    const RunResult dry = box.Run(c.args);
    EXPECT_EQ(c.code, dry.exit_code);
    EXPECT_EQ(c.output, dry.output);
  }
}

}  // namespace
