// Symbolic links, fifos and file modes on the real file system, as the
// built program meets them: lists and description lists replaced where a
// link leads and with their modes kept, links that others planted never
// written through, the swap file beside a link, and what the directory
// search sees.

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "tests/disk_mailbox.h"
#include "tests/program_text.h"

namespace {

// One area in AREA holding FOO.ZIP and a description list that names it;
// returns the description list as written.
std::string WriteFooArea(DiskMailbox& box) {
  WriteTemplates(box, {}, {}, {}, {});
  WriteFileMasks(box, {"*.ZIP"}, {});
  box.Write("AREA/FOO.ZIP", "f");
  const std::string list = CrLf({"foo.zip      Foo"});
  box.Write("AREA/files.bbs", list);
  return list;
}

const Lines kNoLists = {"[GLOBAL]",     "SYSTEMNAME=S",  "SYSOPNAME=O",
                        "SWAPTOEMS=NO", "SWAPTODISK=NO", "[AREA]",
                        "AREADIR=AREA"};

// A list takes the place of the previous one whole: it keeps that list's
// permission bits, and a link of the user's own to it stays a link, with the
// list written where it leads.
TEST(Links, ListsReplaceThePreviousOnesInPlace) {
  DiskMailbox box;
  WriteTemplates(box, {"head"}, {"foot"}, {"area %AL00"}, {"end %FL00"});
  WriteFileMasks(box, {"*.*"}, {"FILES.*"});
  box.Write("AREA/FOO.ZIP", "foo", LocalDate(1993, 2, 1));
  box.Write("AREA/FILES.BBS", CrLf({"FOO.ZIP      Foo"}));
  box.Write("ALL.TXT", "last night's list\r\n");
  box.SetMode("ALL.TXT", 0640);
  box.Write("served/FD.TXT", "last night's FD list\r\n");
  ASSERT_EQ(0, symlink("served/FD.TXT", box.Path("FD.TXT").c_str()));
  const Lines config = {
      "[GLOBAL]", "SYSTEMNAME=Sys", "SYSOPNAME=Host", "SWAPTOEMS=NO",
      "SWAPTODISK=NO", "FL=YES", "FLADDTOFL=YES", "FLNAME=ALL.TXT", "FD=YES",
      "FDADDTOFL=YES", "FDFLNAME=FD.TXT", "FDSECFLNAME=FDSEC.TXT",
      "FDLISTNAME=L.LST", "FDSECLISTNAME=SL.LST", "FDALIASNAME=A.LST",
      "FDSECALIASNAME=SA.LST", "[AREA]", "AREANAME=Files", "AREADIR=AREA"};
  box.Write("VELDRIX.CFG", CrLf(config));
  RunResult result = box.Run();
  ASSERT_EQ(0, result.exit_code) << result.output;
  EXPECT_EQ(CrLf({"head", "area Files",
                  Entry("FOO.ZIP", "3", "01.02.93", ' ', "Foo"), "end 1",
                  "foot"}) +
                CreditBox(),
            box.Read("ALL.TXT"));
  EXPECT_EQ(0640, box.Mode("ALL.TXT"));
  struct stat info;
  ASSERT_EQ(0, lstat(box.Path("FD.TXT").c_str(), &info));
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(box.Read("ALL.TXT"), box.Read("served/FD.TXT"));
  for (const std::string& name : box.Names("")) {
    EXPECT_NE('.', name[0]) << name;
  }
}

// The description list is rewritten beside itself, never in the temporary
// directory: what another user planted there is not touched, nothing is
// left in either place, and the list keeps its mode.
TEST(Links, TemporaryDirectoryHoldsNoWorkingCopy) {
  DiskMailbox box;
  const std::string list = WriteFooArea(box);
  box.Write("VELDRIX.CFG", CrLf(kNoLists));
  box.Write("victim.txt", "precious\r\n");
  ASSERT_EQ(0, symlink(box.Path("victim.txt").c_str(),
                       box.Path("TMP/files.bbs").c_str()));
  box.SetMode("AREA/files.bbs", 0640);
  ExpectConsole(box.Run(), 0,
                ConsoleAfterChecks(kNoLists) + "Processing Area: \r\n",
                kSummaryPattern);
  EXPECT_EQ("precious\r\n", box.Read("victim.txt"));
  EXPECT_EQ(CrLf({"FOO.ZIP      Foo"}), box.Read("AREA/files.bbs"));
  EXPECT_EQ(list, box.Read("AREA/files.bak"));
  EXPECT_EQ(0640, box.Mode("AREA/files.bbs"));
  EXPECT_EQ(Lines{"files.bbs"}, box.Names("TMP"));
  EXPECT_EQ((Lines{"FOO.ZIP", "files.bak", "files.bbs"}), box.Names("AREA"));
}

// Run by root, a description list or backup that is a symbolic link another
// user planted in the area directory is never written through; the run
// ends with exit code 4 and the file outside the mailbox stays as it was.
TEST(Links, PlantedLinksAreNotWrittenThrough) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to plant another's link";
  struct Case {
    std::string planted;
    std::string message;
  };
  const Case cases[] = {
      {"AREA/files.bak", "Couldn't make backup of AREA\\files.bbs"},
      {"AREA/files.bbs", "Couldn't replace AREA\\files.bbs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.planted);
    DiskMailbox box;
    const std::string list = WriteFooArea(box);
    box.Write("VELDRIX.CFG", CrLf(kNoLists));
    box.Write("victim.txt", list);
    unlink(box.Path(c.planted).c_str());
    ASSERT_EQ(0, symlink(box.Path("victim.txt").c_str(),
                         box.Path(c.planted).c_str()));
    ASSERT_EQ(0, lchown(box.Path(c.planted).c_str(), 65534, 65534));
    RunResult result = box.Run();
    EXPECT_EQ(4, result.exit_code) << result.output;
    EXPECT_EQ(ConsoleAfterChecks(kNoLists) + "Processing Area: \r\n" +
                  Fatal(c.message + " (Symbolic link owned by another user)"),
              result.output);
    EXPECT_EQ(list, box.Read("victim.txt"));
    EXPECT_EQ(list, box.Read("AREA/files.bbs"));
  }
}

// A symbolic link at the swap file's name, to a file or to nowhere, is
// left alone: the swap file takes a name of its own beside it, and the file
// the link points to is neither written nor created.
TEST(Links, SwapFileGoesRoundALink) {
  DiskMailbox box;
  WriteFooArea(box);
  box.Write("PACKER.SH", "#!/bin/sh\necho \"$@\" >> packer.log\n");
  box.SetMode("PACKER.SH", 0755);
  box.Write("victim.txt", "precious\r\n");
  const int victim_mode = box.Mode("victim.txt");
  ASSERT_EQ(0, symlink(box.Path("victim.txt").c_str(),
                       box.Path("TMP/veldrix.swp").c_str()));
  // Nothing to pack: the swap area is reserved all the same.
  const Lines config = {"[GLOBAL]",          "SYSTEMNAME=S",
                        "SYSOPNAME=O",       "FL=YES",
                        "FLADDTOFL=YES",     "FLNAME=ALL.TXT",
                        "FLPACKFL=NO",       "FLPACKNAME=ALL.ARC",
                        "PACKCOMMAND=PACKER.SH", "PACKPARAMETERS=-a",
                        "[AREA]",            "AREADIR=AREA"};
  box.Write("VELDRIX.CFG", CrLf(config));
  ExpectConsole(box.Run(), 0,
                ConsoleAfterChecks(config) + "Processing Area: \r\n",
                kSummaryPattern);
  EXPECT_EQ("precious\r\n", box.Read("victim.txt"));
  EXPECT_EQ(victim_mode, box.Mode("victim.txt"));
  EXPECT_EQ(Lines{"veldrix.swp"}, box.Names("TMP"));  // the link stays
  EXPECT_FALSE(box.Exists("packer.log"));

  ASSERT_EQ(0, unlink(box.Path("TMP/veldrix.swp").c_str()));
  ASSERT_EQ(0, symlink(box.Path("nowhere.swp").c_str(),
                       box.Path("TMP/veldrix.swp").c_str()));
  RunResult result = box.Run();
  EXPECT_EQ(0, result.exit_code) << result.output;
  EXPECT_FALSE(box.Exists("nowhere.swp"));
  EXPECT_EQ(Lines{"veldrix.swp"}, box.Names("TMP"));
}

// What the directory search sees: regular files, and links as what they
// point to; never hidden entries, fifos, dangling links, links to
// directories or names that no DOS directory could hold.
TEST(Links, DirectorySearchSeesWhatDosWould) {
  DiskMailbox box;
  WriteTemplates(box, {"List of %ZL00 (%YL00)"}, {}, {}, {});
  WriteFileMasks(box, {"*.ZIP"}, {});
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
  const Lines config = {"[GLOBAL]", "SYSTEMNAME=Box", "SYSOPNAME=Op", "FL=YES",
                        "FLADDTOFL=YES", "FLNAME=ALL.TXT", "[AREA]",
                        "AREADIR=AREA"};
  box.Write("VELDRIX.CFG", CrLf(config));
  ExpectConsole(box.Run(), 0,
                ConsoleAfterChecks(config) + "Processing Area: \r\n",
                kSummaryPattern);
  EXPECT_EQ(CrLf({"List of Box (Op)", Offline("PIPE.ZIP", "fifo"),
                  Entry("LINK.ZIP", "7", "04.03.94", ' ', "link"),
                  Offline("DEAD.ZIP", "dangling"),
                  Offline("DIRLINK.ZIP", "directory"), ".HIDDEN.ZIP  hidden",
                  Entry("FOO.ZIP", "3", "01.02.93", ' ', kNoDescription)}) +
                CreditBox(),
            box.Read("ALL.TXT"));
  EXPECT_EQ(CrLf(Join({entries, {"FOO.ZIP"}})), box.Read("AREA/files.bbs"));
  // The link still points where it did, at the file as it was.
  EXPECT_EQ("targets", box.Read("target.bin"));
}

}  // namespace
