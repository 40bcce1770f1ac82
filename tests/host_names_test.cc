// DOS names on the host in whole runs in memory: drive letters, both
// separators, letter case, and how a description-list entry finds its file
// as the directory search does. What the real file system shows the search
// (fifos, links, hidden names) is tested end to end (links_e2e_test.cc).

#include <gtest/gtest.h>

#include <string>

#include "tests/memory_mailbox.h"
#include "tests/program_text.h"

namespace {

// A drive from VELDRIX_DRIVE_C, both separators, and letter case: an exact
// name first, else the first match in byte order.
TEST(HostNames, DriveSeparatorsAndLetterCase) {
  MemoryMailbox box;
  WriteTemplates(box, {}, {}, {}, {});
  WriteFileMasks(box, {"*.ZIP"}, {});
  box.Write("mail/Area/FOO.ZIP", "f");
  box.Write("mail/area/BAR.ZIP", "b");
  box.Write("VELDRIX.CFG",
            CrLf({"[GLOBAL]", "SYSTEMNAME=S", "SYSOPNAME=O", "SWAPTOEMS=NO",
                  "SWAPTODISK=NO", "[AREA]", "AREANAME=A",
                  "AREADIR=c:/Mail\\area"}));
  const EnvChanges drive = {{"VELDRIX_DRIVE_C", "/box"}};
  RunResult result = box.Run({}, drive);
  EXPECT_EQ(0, result.exit_code) << result.output;
  // AREA is not on disk as written: "Area" comes before "area".
  EXPECT_EQ(CrLf({"", "FOO.ZIP"}), box.Read("mail/Area/files.bbs"));
  EXPECT_FALSE(box.Exists("mail/area/files.bbs"));

  // Once a name is on disk exactly as written, that one is used.
  box.Write("mail/AREA/EXACT.ZIP", "e");
  result = box.Run({}, drive);
  EXPECT_EQ(0, result.exit_code) << result.output;
  EXPECT_EQ(CrLf({"", "EXACT.ZIP"}), box.Read("mail/AREA/files.bbs"));
}

// How an entry finds its file: a pattern takes the first match in search
// order, a name without extension and the same name with a "." are one
// name, letter case on disk does not matter, a read-only file is found,
// a directory or a name the search cannot see is not.
TEST(HostNames, EntriesFindTheirFilesAsTheDirectorySearchDoes) {
  MemoryMailbox box;
  WriteTemplates(box, {}, {}, {}, {});
  WriteFileMasks(box, {"*"}, {"FILES.*"});
  const host::LocalDateTime old = Day(1993, 2, 1);
  box.Write("AREA/abd.zip", Rep('d', 20), old);
  box.Write("AREA/ABC.ZIP", Rep('c', 10), old);
  box.Write("AREA/README", "readme", old);
  box.Write("AREA/ro.zip", "ro", old, false);
  box.MakeDirectory("AREA/SUBDIR");
  box.Write("AREA/two words", "x", old);
  box.Write("AREA/FILES.BBS",
            CrLf({"AB*.ZIP      pattern", "AB?.ZIP      one more",
                  "README.      with a dot", "readme       without",
                  "RO.ZIP       read-only", "SUBDIR       a directory",
                  "TWO          not seen"}),
            old);
  const Lines config = {"[GLOBAL]",      "SYSTEMNAME=Sys", "SYSOPNAME=Host",
                        "SWAPTOEMS=NO",  "SWAPTODISK=NO",  "FL=YES",
                        "FLADDTOFL=YES", "FLNAME=FILES.TXT", "[AREA]",
                        "AREADIR=AREA"};
  box.Write("VELDRIX.CFG", CrLf(config));
  ExpectFinished(box.Run(), ConsoleAfterChecks(config) + "Processing Area: \r\n");
  const Lines lines = {
      Entry("AB*.ZIP", "10", "01.02.93", ' ', "pattern"),
      Entry("AB?.ZIP", "10", "01.02.93", ' ', "one more"),
      Entry("README.", "6", "01.02.93", ' ', "with a dot"),
      Entry("README", "6", "01.02.93", ' ', "without"),
      Entry("RO.ZIP", "2", "01.02.93", ' ', "read-only"),
      Offline("SUBDIR", "a directory"),
      Offline("TWO", "not seen"),
      // Appended by the maintenance: no line starts with their names.
      Entry("ABC.ZIP", "10", "01.02.93", ' ', kNoDescription),
      Entry("ABD.ZIP", "20", "01.02.93", ' ', kNoDescription),
  };
  EXPECT_EQ(CrLf(lines) + CreditBox(), box.Read("FILES.TXT"));
}

}  // namespace
