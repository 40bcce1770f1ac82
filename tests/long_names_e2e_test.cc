// A LONGNAMES area on the real, case-sensitive file system: names that
// differ only in letter case are two files, an entry finds its own name
// first and another's only when its own is not there, and the description
// list and the request lists keep every name as it is on disk.

#include <gtest/gtest.h>

#include <string>

#include "tests/disk_mailbox.h"
#include "tests/program_text.h"

namespace {

TEST(LongNames, CaseSensitiveDiskKeepsEveryName) {
  DiskMailbox box;
  const std::time_t old = LocalDate(1993, 2, 1);
  WriteTemplates(box, {}, {}, {}, {});
  WriteFileMasks(box, {"*"}, {"files.*"});
  box.Write("Files/Utils/README.txt", "123", old);
  box.Write("Files/Utils/readme.TXT", "1234", old);
  box.Write("Files/Utils/Tool Box.tar.gz", "12345", old);
  box.Write("Files/Utils/.hidden", "h", old);
  const std::string list = "Readme.txt\tFound without regard to case\n"
                           "README.txt  Found as it is\n";
  box.Write("Files/Utils/files.bbs", list, old);
  const Lines config = {"[GLOBAL]", "SYSTEMNAME=Sys", "SYSOPNAME=Host",
                        "SWAPTOEMS=NO", "SWAPTODISK=NO", "FL=YES",
                        "FLADDTOFL=YES", "FLNAME=ALL.TXT", "LONGNAMES=YES",
                        "BT=YES", "BTAVAILNAME=AVAIL.TXT",
                        "BTOKFILENAME=OK.LST", "BTKREQLISTNAME=OK.LST",
                        "BTPREQLISTNAME=OK.LST", "BTPACKAVAILNAME=A.ZIP",
                        "BTPACKKAVAILNAME=K.ZIP", "BTPACKPAVAILNAME=P.ZIP",
                        "BTADDTOOKFILE=YES", "[AREA]", "AREANAME=Utils",
                        "AREADIR=F:\\FILES\\UTILS"};
  box.Write("VELDRIX.CFG", CrLf(config));
  const EnvChanges env = {{"TEMP", box.Path("")},
                          {"VELDRIX_COUNTRY", "DMY.:"},
                          {"VELDRIX_DRIVE_F", box.root()}};
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    RunResult result = box.Run({}, env);
    ASSERT_EQ(0, result.exit_code) << result.output;
    // readme.TXT: "Readme.txt" found README.txt, which sorts first, so the
    // other file is new; on the second run nothing is.
    EXPECT_EQ(list + "readme.TXT\n\"Tool Box.tar.gz\"\n",
              box.Read("Files/Utils/files.bbs"));
    EXPECT_EQ(CrLf({box.root() + "/Files/Utils/*"}), box.Read("OK.LST"));
  }
  const std::string all = box.Read("ALL.TXT");
  EXPECT_NE(std::string::npos,
            all.find("README.txt          3 01.02.93  Found without regard"));
  EXPECT_NE(std::string::npos,
            all.find("readme.TXT          4 01.02.93  (Description missing)"));
  EXPECT_NE(std::string::npos, all.find("Tool Box.tar.gz        5 01.02.93"));
  EXPECT_EQ(std::string::npos, all.find(".hidden"));
}

}  // namespace
