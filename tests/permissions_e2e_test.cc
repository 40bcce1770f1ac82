// Read-only files on the real file system, with the rights of whoever runs
// the tests (root included): a file without the owner's write permission is
// neither written nor deleted, as DOS never wrote a read-only file. The
// in-memory host models the same rule for the tests of the run's logic.

#include <gtest/gtest.h>

#include <string>

#include "tests/disk_mailbox.h"
#include "tests/program_text.h"

namespace {

TEST(Permissions, ReadOnlyFilesAreNeverWritten) {
  struct Case {
    std::string name;
    std::string read_only;  // made read-only before the run
    std::string packer;     // the archiver's extra lines; empty: no packing
    int code;
    std::string after_checks;  // the console after the configuration checks
    Lines kept;                // files that must still be there
  };
  const std::string list = CrLf({"foo.zip      Foo"});
  const Case cases[] = {
      // It cannot be opened for writing, so it counts as missing, and it
      // cannot be created anew either: the checks of the area end the run.
      {"description list", "AREA/files.bbs", "", 3,
       Fatal("Couldn't find nor create AREA\\files.bbs"), {}},
      {"backup", "AREA/files.bak", "", 4,
       "Processing Area: \r\n" +
           Fatal("Couldn't make backup of AREA\\files.bbs"),
       {}},
      // DOS refused to erase a read-only file: DELLISTS fails on it.
      {"list to delete", "", "chmod 0444 \"$3\"\n", 5,
       "Processing Area: \r\nExecuting:\r\n\r\nPACKER.SH -a ALL.ARC ALL.TXT\r\n"
       "\r\n\r\n\r\n" +
           Fatal("Couldn't delete FileList"),
       {"ALL.TXT"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DiskMailbox box;
    WriteTemplates(box, {}, {}, {}, {});
    WriteFileMasks(box, {"*.ZIP"}, {});
    box.Write("AREA/FOO.ZIP", "f");
    box.Write("AREA/files.bbs", list);
    box.Write("AREA/files.bak", "old backup\r\n");
    Lines global = {"[GLOBAL]", "SYSTEMNAME=S", "SYSOPNAME=O",
                    "SWAPTOEMS=NO", "SWAPTODISK=NO"};
    if (!c.packer.empty()) {
      box.Write("PACKER.SH", "#!/bin/sh\n" + c.packer);
      box.SetMode("PACKER.SH", 0755);
      global = Join({global,
                     {"FL=YES", "FLADDTOFL=YES", "FLNAME=ALL.TXT",
                      "FLPACKFL=YES", "FLPACKNAME=ALL.ARC",
                      "PACKCOMMAND=PACKER.SH", "PACKPARAMETERS=-a",
                      "DELLISTS=YES"}});
    }
    if (!c.read_only.empty()) box.SetMode(c.read_only, 0444);
    const Lines config = Join({global, {"[AREA]", "AREADIR=AREA"}});
    box.Write("VELDRIX.CFG", CrLf(config));
    RunResult result = box.Run();
    EXPECT_EQ(c.code, result.exit_code);
    EXPECT_EQ(ConsoleAfterChecks(config) + c.after_checks, result.output);
    if (c.code != 5) {
      EXPECT_EQ(list, box.Read("AREA/files.bbs"));
      EXPECT_EQ("old backup\r\n", box.Read("AREA/files.bak"));
    }
    if (!c.read_only.empty()) {
      EXPECT_EQ(0444, box.Mode(c.read_only));
    }
    for (const std::string& name : c.kept) {
      EXPECT_TRUE(box.Exists(name)) << name;
    }
    EXPECT_EQ(Lines{}, box.Names("TMP"));
  }
}

}  // namespace
