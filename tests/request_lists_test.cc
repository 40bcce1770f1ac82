// The request lists of the two mailers that whole runs in memory write:
// pattern and directory entries, lists that share a file, the regions after
// the areas copied as read, and request lists asked for without a name.

#include <gtest/gtest.h>

#include <string>

#include "mailers/setup_fd_test.h"
#include "tests/memory_mailbox.h"
#include "tests/program_text.h"

namespace {

const host::LocalDateTime kOld = Day(1993, 2, 1);

const Lines kGlobalStart = {"[GLOBAL]", "SYSTEMNAME=Sys", "SYSOPNAME=Host",
                            "SWAPTOEMS=NO", "SWAPTODISK=NO"};

// Pattern entries with and without password, directory entries (the root
// as C:), lists that share a name get the entries once, and the regions
// after the areas are copied as read into their lists, shared ones
// included, the region line that ends a region never.
TEST(RequestLists, EntriesAndRegions) {
  MemoryMailbox box;
  WriteTemplates(box, {}, {}, {}, {});
  WriteFileMasks(box, {"*.*"}, {"FILES.*"});
  box.Write("CROOT/FOO.ZIP", "foo", kOld);
  box.Write("inc1.lst", CrLf({"*.ZIP", "; comment", "", "  *.ARJ  "}));
  box.Write("TWO/BAR.ZIP", "bar", kOld);
  box.Write("THREE/BAZ.ZIP", "baz", kOld);
  const Lines config = Join(
      {kGlobalStart,
       {"BT=YES", "BTAVAILNAME=AVAIL.TXT", "BTOKFILENAME=OK.LST",
        "BTKREQLISTNAME=OK.LST", "BTPREQLISTNAME=PROT.LST",
        "BTPACKAVAILNAME=A.ZIP", "BTPACKKAVAILNAME=K.ZIP",
        "BTPACKPAVAILNAME=P.ZIP", "BTADDTOOKFILE=YES", "BTADDTOKREQLIST=YES",
        "FD=YES", "FDFLNAME=FD.TXT", "FDSECFLNAME=FDSEC.TXT",
        "FDLISTNAME=FDLIST.LST", "FDSECLISTNAME=FDLIST.LST",
        "FDALIASNAME=ALIAS.LST", "FDSECALIASNAME=SECALIAS.LST",
        "FDADDTOLIST=YES", "FDADDTOSECLIST=YES",
        "[AREA]", "AREANAME=Root", "AREADIR=C:\\", "BTPASSWORD=secret",
        "BTADDTOPREQLIST=YES", "INCLUDE=inc1.lst",
        "[AREA]", "AREANAME=Two", "AREADIR=TWO",
        "[Area]=third", "AREANAME=Three", "AREADIR=THREE",
        "BTADDTOOKFILE=NO", "BTADDTOPREQLIST=YES", "FDADDTOLIST=NO",
        "[OKFILE]", "; okfile region", "C:\\EXTRA\\*.* !pw", "",
        " [knownreqlist] ", "KNOWN LINE", "[PROTREQLIST]=whatever",
        "  PROT LINE  ", "[LIST]", "LIST LINE", "[ALIAS]", "alias line   ",
        "[SECLIST]", "SECLIST LINE", "[SECALIAS]", "secalias line"}});
  box.Write("VELDRIX.CFG", CrLf(config));
  ExpectFinished(box.Run({}, {{"VELDRIX_DRIVE_C", box.Path("CROOT")}}),
                 ConsoleAfterChecks(config) +
                     "Processing Area: Root\r\n"
                     "Processing Area: Two\r\n"
                     "Processing Area: Three\r\n");
  const Lines root_entries = {"C:\\*.ZIP !secret", "C:\\; comment !secret",
                              "C:\\ !secret", "C:\\  *.ARJ   !secret"};
  // The known list shares the OKFILE list's file: the area entries go in
  // once, for the OKFILE list, and only for areas that add to it.
  EXPECT_EQ(CrLf(Join({root_entries,
                       {"TWO\\*.*", "; okfile region", "C:\\EXTRA\\*.* !pw",
                        "", "KNOWN LINE"}})),
            box.Read("OK.LST"));
  EXPECT_EQ(CrLf(Join({root_entries, {"THREE\\*.*", "  PROT LINE  "}})),
            box.Read("PROT.LST"));
  // The third area asks only for the secure list, which shares the file.
  EXPECT_EQ(CrLf({"C:", "TWO", "LIST LINE", "SECLIST LINE"}),
            box.Read("FDLIST.LST"));
  EXPECT_EQ(CrLf({"alias line   "}), box.Read("ALIAS.LST"));
  EXPECT_EQ(CrLf({"secalias line"}), box.Read("SECALIAS.LST"));
  for (const char* name : {"AVAIL.TXT", "FD.TXT", "FDSEC.TXT"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(box.Exists(name));
    EXPECT_EQ("", box.Read(name));
  }
}

// An area on a bare drive, the current directory: its name in the
// templates, its request entries and its description list all go without
// a backslash.
TEST(RequestLists, AreaOnABareDrive) {
  MemoryMailbox box;
  WriteTemplates(box, {}, {}, {"%AL00 in %IL00|"}, {});
  WriteFileMasks(box, {"*.ZIP"}, {});
  box.Write("FOO.ZIP", "foo", kOld);
  box.Write("files.bbs", CrLf({"foo.zip      Foo"}), kOld);
  const Lines config = Join(
      {kGlobalStart,
       {"FL=YES", "FLADDTOFL=YES", "FLNAME=ALL.TXT", "BT=YES",
        "BTADDTOOKFILE=YES", "BTOKFILENAME=OK.LST", "BTKREQLISTNAME=K.LST",
        "BTPREQLISTNAME=P.LST", "BTAVAILNAME=AV.TXT", "BTKAVAILNAME=KAV.TXT",
        "BTPAVAILNAME=PAV.TXT", "BTPACKAVAILNAME=AV.ZIP",
        "BTPACKKAVAILNAME=KAV.ZIP", "BTPACKPAVAILNAME=PAV.ZIP", "FD=YES",
        "FDADDTOLIST=YES", "FDLISTNAME=FD.LST", "FDSECLISTNAME=FDS.LST",
        "FDALIASNAME=FDA.LST", "FDSECALIASNAME=FDSA.LST", "FDFLNAME=FDFL.TXT",
        "FDSECFLNAME=FDSFL.TXT", "[AREA]", "AREANAME=Root", "AREADIR=C:",
        "BTPASSWORD=pw"}});
  box.Write("VELDRIX.CFG", CrLf(config));
  ExpectFinished(box.Run(),
                 ConsoleAfterChecks(config) + "Processing Area: Root\r\n");
  EXPECT_EQ(CrLf({"Root in C:|", Entry("FOO.ZIP", "3", "01.02.93", ' ', "Foo")}) +
                CreditBox(),
            box.Read("ALL.TXT"));
  EXPECT_EQ(CrLf({"C:*.ZIP !pw"}), box.Read("OK.LST"));
  EXPECT_EQ(CrLf({"C:"}), box.Read("FD.LST"));
  EXPECT_EQ(CrLf({"FOO.ZIP      Foo"}), box.Read("files.bbs"));
  EXPECT_EQ(CrLf({"foo.zip      Foo"}), box.Read("files.bak"));
}

// A request list that an area asks for without a name ends the run after
// the area's footer; the lists stay as they were before the run.
TEST(RequestLists, MissingNames) {
  struct Case {
    Lines area;
    std::string message;
  } cases[] = {
      {{"BTADDTOOKFILE=YES"}, "No OKFILE filename given"},
      {{"BTADDTOKREQLIST=YES"}, "No KNOWNREQLIST filename given"},
      {{"BTADDTOPREQLIST=YES"}, "No PROTREQLIST filename given"},
      {{"FDADDTOLIST=YES"}, "No LIST filename given"},
      {{"FDADDTOSECLIST=YES"}, "No SECLIST filename given"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    MemoryMailbox box;
    WriteTemplates(box, {"head"}, {"foot"}, {"area %AL00"}, {"end %FL00"});
    WriteFileMasks(box, {"*.*"}, {"FILES.*"});
    box.Write("AREA/FOO.ZIP", "foo", kOld);
    box.Write("AREA/FILES.BBS", CrLf({"FOO.ZIP      Foo"}));
    box.Write("BINKLEY.CFG", CrLf({"Sysop Someone"}));
    // Empty list names for the ordinary pair; the secure alias is set.
    box.Write("SETUP.FD", BuildSetupFd("", "", "", "SA.LST"));
    const Lines config = Join(
        {kGlobalStart,
         {"FL=YES", "FLADDTOFL=YES", "FLNAME=ALL.TXT", "BT=YES",
          "BTCFGNAME=BINKLEY.CFG", "BTAVAILNAME=AVAIL.TXT", "FD=YES",
          "FDCFGNAME=SETUP.FD", "FDFLNAME=FD.TXT", "[AREA]", "AREANAME=Files",
          "AREADIR=AREA"},
         c.area});
    box.Write("VELDRIX.CFG", CrLf(config));
    WritePreviousLists(box, {"ALL.TXT", "AVAIL.TXT", "FD.TXT"});
    RunResult result = box.Run();
    EXPECT_EQ(3, result.exit_code);
    EXPECT_EQ(ConsoleAfterChecks(config) +
                  "Reading BINKLEY.CFG\r\nReading SETUP.FD\r\n"
                  "Processing Area: Files\r\n" + Fatal(c.message),
              result.output);
    ExpectPreviousLists(box, {"ALL.TXT", "AVAIL.TXT", "FD.TXT"});
  }
}

}  // namespace
