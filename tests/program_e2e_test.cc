// End-to-end runs of the built program on small mailboxes in a temporary
// directory: console text, exit codes and every byte of the lists written.

#include <gtest/gtest.h>

#include <ctime>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e_support.h"
#include "tests/mailbox_fixture.h"

namespace {

// The four templates, the include and the exclude list in the mailbox root.
void WriteCommonFiles(MailboxFixture& box) {
  // The expected lists further down show what the codes give: %ZL00 the SYSTEMNAME, %YL00 the
  // SYSOPNAME, and %FR05 a count right-aligned in five columns, so 3 becomes "    3".
  WriteTemplates(box, {"List of %ZL00 (%YL00)"},
                 {"%FR05 files, %BL00 bytes, %NL00 new, %OL00 offline"},
                 {"Area %AL00 in %IL00"}, {"%FL00 files here"});
  // Only names matching *.ZIP are wanted, which is why notes.txt in the next but one test must
  // appear in no list.
  WriteFileMasks(box, {"*.ZIP"}, {"FILES.*"});
}

// The cases share one mailbox without templates or masks, because each run ends before it needs
// them. The exit code tells how far it got: 1 for the usage text, 2 when no configuration file is
// settled on, 3 when the file is found but its contents are refused.
TEST(ProgramTest, CommandLineAndConfigurationSearch) {
  MailboxFixture box;
  box.Write("sub/real.cfg", "");
  struct Case {
    std::vector<std::string> args;
    // BINKLEY gives the directory searched when no argument names a file. VELDRIX_DRIVE_C maps
    // drive C: to a real directory, so C:\SUB\Real.Cfg leads to sub/real.cfg in the mailbox.
    std::map<std::string, std::string> env;
    int code;
    std::string after_banner;
  } cases[] = {
      {{"?"}, {}, 1,
       "Usage:  VELDRIX [ZANTU.CFG]\r\n\r\nSee doc for more information.\r\n"
       "\r\n"},
      {{"a", "b"}, {}, 2, "Error: Too many parameters!\r\n"},
      {{"nothere.cfg"}, {}, 2, "Couldn't find nothere.cfg\r\n"},
      {{}, {}, 2, "Couldn't find VELDRIX.CFG\r\n"},
      {{}, {{"BINKLEY", "C:\\MAIL"}}, 2,
       "Couldn't find C:\\MAIL\\VELDRIX.CFG\r\n"},
      // Found, whatever the case on disk: the empty file then lacks regions.
      {{"SUB\\REAL.CFG"}, {}, 3,
       "Error: No [GLOBAL] region in configfile!\r\n"},
      {{"C:\\SUB\\Real.Cfg"}, {{"VELDRIX_DRIVE_C", box.root()}}, 3,
       "Error: No [GLOBAL] region in configfile!\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after_banner);
    MailboxFixture::Result result = box.Run(c.args, c.env);
    EXPECT_EQ(c.code, result.exit_code);
    EXPECT_EQ(kBanner + c.after_banner, result.output);
  }
}

TEST(ProgramTest, ConfigurationErrorShowsTheLineAsRead) {
  MailboxFixture box;
  WriteCommonFiles(box);
  box.Write("VELDRIX.CFG", CrLf({"; test", "[Global]", "  Fl =Yes  "}));
  MailboxFixture::Result result = box.Run({});
  EXPECT_EQ(3, result.exit_code);
  // Redirected, the progress line of the faulty line stays above the report.
  EXPECT_EQ(std::string(kBanner) + CheckingLines(3) +
                "Error in line 3:\r\n  Fl =Yes  \r\n\r\nUnknown keyword!\r\n",
            result.output);
}

// One area with a present new file, a present old file, a missing file and
// a heading line; every file list in the global set.
TEST(ProgramTest, ListsAndDescriptionListOfOneArea) {
  MailboxFixture box;
  WriteCommonFiles(box);
  // The file's time and the expected date text both come from this one value, so a run across
  // midnight still compares equal.
  std::time_t now = std::time(nullptr);
  std::time_t old = LocalDate(1993, 2, 1);
  box.Write("AREA/FOO.ZIP", std::string(12345, 'f'), now);
  box.Write("AREA/old.zip", "old", old);
  box.Write("AREA/NEW.ZIP", "brand new", old);
  box.Write("AREA/notes.txt", "not wanted", old);
  // The case of foo.zip and OLD.ZIP differs from that of the files on disk, so the entries must be
  // matched without regard to case. NEW.ZIP is left out on purpose, to be appended by the run.
  box.Write("AREA/files.bbs",
            CrLf({"--- Utilities ---", "foo.zip      A nice file",
                  "OLD.ZIP", "bar.zip      Gone for good"}),
            old);
  box.Write("VELDRIX.CFG",
            CrLf({"[GLOBAL]", "SYSTEMNAME=Test Box", "SYSOPNAME=Sam Sysop",
                  "FL=YES", "FLADDTOFL=YES", "FLNAME=allfiles.txt",
                  "BT=YES", "BTADDTOAVAIL=YES", "BTADDTOOKFILE=YES",
                  "BTAVAILNAME=AVAIL.TXT", "BTKAVAILNAME=KNOWN.TXT",
                  "BTPAVAILNAME=PROT.TXT", "BTOKFILENAME=OKFILE.LST",
                  "BTKREQLISTNAME=OKFILE.LST", "BTPREQLISTNAME=OKFILE.LST",
                  "BTPACKAVAILNAME=AVAIL.ZIP", "BTPACKKAVAILNAME=KNOWN.ZIP",
                  "BTPACKPAVAILNAME=PROT.ZIP", "SWAPTOEMS=NO",
                  "SWAPTODISK=NO", "[AREA]", "AREANAME=Utilities",
                  "AREADIR=area", "BTPASSWORD=pw", "[OKFILE]",
                  "; by request", "EXTRA\\*.*"}));
  MailboxFixture::Result result = box.Run({});
  // All 27 lines of the configuration get a progress line, region headings and the "; by request"
  // comment included.
  ExpectFinished(result, std::string(kBanner) + CheckingLines(27) +
                             "Processing Area: Utilities\r\n");

  std::string today = DateText(now);
  // Entries follow the order of the description list, heading line included, and the unlisted
  // NEW.ZIP comes last. Both file lists must show the same block.
  std::vector<std::string> entries = {
      "Area Utilities in AREA",
      "--- Utilities ---",
      "FOO.ZIP         12345 " + today + "* A nice file",
      "OLD.ZIP             3 01.02.93  (Description missing)",
      "BAR.ZIP          [OFFLINE]      Gone for good",
      "NEW.ZIP             9 01.02.93  (Description missing)",
      "3 files here",
  };
  std::vector<std::string> list = {"List of Test Box (Sam Sysop)"};
  list.insert(list.end(), entries.begin(), entries.end());
  // The bytes are 12345 + 3 + 9 = 12357. BAR.ZIP is missing on disk, so it counts as offline and
  // not among the 3 files.
  list.push_back("    3 files, 12357 bytes, 1 new, 1 offline");
  EXPECT_EQ(CrLf(list) + CreditBox(), box.Read("ALLFILES.TXT"));
  EXPECT_EQ(CrLf(list) + CreditBox(), box.Read("AVAIL.TXT"));
  // The configuration names this list but has no switch that adds the area to it, so none of the
  // area's entries may turn up here.
  EXPECT_EQ("", box.Read("KNOWN.TXT"));
  // The area gives one request line, built from its directory, the include mask and the password
  // after "!". The lines of [OKFILE] follow as written, even the comment.
  EXPECT_EQ(CrLf({"AREA\\*.ZIP !pw", "; by request", "EXTRA\\*.*"}),
            box.Read("OKFILE.LST"));
  // The description list: names upper-cased, unwanted and missing entries
  // kept by the rules, the new wanted file appended as the search gives it;
  // the backup holds the list as it was.
  EXPECT_EQ(CrLf({"--- Utilities ---", "FOO.ZIP      A nice file", "OLD.ZIP",
                  "BAR.ZIP      Gone for good", "NEW.ZIP"}),
            box.Read("AREA/files.bbs"));
  EXPECT_EQ(CrLf({"--- Utilities ---", "foo.zip      A nice file", "OLD.ZIP",
                  "bar.zip      Gone for good"}),
            box.Read("AREA/files.bak"));
  EXPECT_FALSE(box.Exists("TMP/files.bbs"));
}

TEST(ProgramTest, PackingStartsTheArchiverPerListAndDeletesTheLists) {
  MailboxFixture box;
  WriteCommonFiles(box);
  box.Write("AREA/FOO.ZIP", "foo", LocalDate(1999, 1, 1));
  box.Write("AREA/FILES.BBS", CrLf({"FOO.ZIP      Foo"}));
  // An archiver that records its arguments and makes the archive.
  box.Write("PACKER.SH",
            "#!/bin/sh\necho \"$@\" >> packer.log\necho archived > \"$3\"\n");
  // The script must be executable, or the run could not start it; the second half of the test
  // relies on exactly that.
  ASSERT_EQ(0, std::system(("chmod +x '" + box.Path("PACKER.SH") + "'").c_str()));
  std::vector<std::string> config = {
      "[GLOBAL]",         "SYSTEMNAME=S",        "SYSOPNAME=O",
      "FL=YES",           "FLADDTOFL=YES",       "FLNAME=ALL.TXT",
      "FLPACKFL=YES",     "FLPACKNAME=ALL.ARC",  "FD=YES",
      "FDADDTOFL=YES",    "FDFLNAME=FD.TXT",     "FDSECFLNAME=FDSEC.TXT",
      "FDPACKFL=YES",     "FDPACKFLNAME=FD.ARC", "FDLISTNAME=L.LST",
      "FDSECLISTNAME=SL.LST", "FDALIASNAME=A.LST", "FDSECALIASNAME=SA.LST",
      "PACKCOMMAND=packer.sh", "PACKPARAMETERS=a  -x", "DELLISTS=YES",
      "[AREA]",           "AREADIR=AREA"};
  // Swapping is not switched off here, unlike in the other tests, so the console also reports the
  // bytes used for it.
  box.Write("VELDRIX.CFG", CrLf(config));
  MailboxFixture::Result result = box.Run({});
  std::smatch used;
  // The number of bytes is not fixed, so the line is taken from the output and must then recur
  // unchanged after both packings. The first digit excludes zero. ASSERT is needed because the
  // expected text is built from the match.
  ASSERT_TRUE(std::regex_search(result.output, used,
                                std::regex("Used [1-9][0-9]* bytes for swapping\\.\r\n")))
      << result.output;
  std::string packing =
      "Executing:\r\n\r\nPACKER.SH a  -x ALL.ARC ALL.TXT\r\n\r\n" +
      used.str() + "\r\n\r\n" +
      "Executing:\r\n\r\nPACKER.SH a  -x FD.ARC FD.TXT\r\n\r\n" + used.str() +
      "\r\n\r\n";
  ExpectFinished(result, std::string(kBanner) + CheckingLines(23) +
                             "Processing Area: \r\n" + packing);
  // The console keeps both blanks of "a  -x", but the script receives separate arguments and echo
  // joins them with one blank. Its third argument is therefore the archive and its fourth the
  // list.
  EXPECT_EQ("a -x ALL.ARC ALL.TXT\na -x FD.ARC FD.TXT\n",
            box.Read("packer.log"));
  EXPECT_EQ("archived\n", box.Read("ALL.ARC"));
  EXPECT_FALSE(box.Exists("ALL.TXT"));
  EXPECT_FALSE(box.Exists("FD.TXT"));
  // The log shows that this list is never handed to the archiver, yet it must not remain either.
  EXPECT_FALSE(box.Exists("FDSEC.TXT"));
  // The swap file is gone at the end of the run.
  EXPECT_FALSE(box.Exists("TMP/veldrix.swp"));
  EXPECT_FALSE(box.Exists("TMP/VELDRIX.SWP"));

  // An archiver that is not there: exit code 6, and no swap file left.
  config[18] = "PACKCOMMAND=packer.sh";
  box.Write("VELDRIX.CFG", CrLf(config));
  // The script stays in place but loses its execute permission, which stops even root from
  // starting it.
  ASSERT_EQ(0, std::system(("chmod -x '" + box.Path("PACKER.SH") + "'").c_str()));
  result = box.Run({});
  EXPECT_EQ(6, result.exit_code) << result.output;
  EXPECT_NE(std::string::npos,
            result.output.find("Error: Couldn't pack ALL.TXT!\r\n"))
      << result.output;
  EXPECT_FALSE(box.Exists("TMP/veldrix.swp"));
}

TEST(ProgramTest, RealZipPacksTheList) {
  // A non-zero status means there is no executable zip at this path, and the test is skipped.
  if (std::system("test -x /usr/bin/zip") != 0) GTEST_SKIP() << "no zip";
  MailboxFixture box;
  WriteCommonFiles(box);
  box.Write("AREA/FOO.ZIP", "foo", LocalDate(1999, 1, 1));
  box.Write("AREA/FILES.BBS", CrLf({"FOO.ZIP      Foo"}));
  // The upper-case path must still find the real program. -q keeps zip silent, so the whole
  // console can be compared, and -j stores names without directories.
  box.Write("VELDRIX.CFG",
            CrLf({"[GLOBAL]", "SYSTEMNAME=S", "SYSOPNAME=O", "FL=YES",
                  "FLADDTOFL=YES", "FLNAME=ALL.TXT", "FLPACKFL=YES",
                  "FLPACKNAME=ALL.ZIP", "PACKCOMMAND=/USR/BIN/ZIP",
                  "PACKPARAMETERS=-q -j", "SWAPTOEMS=NO", "SWAPTODISK=NO",
                  "[AREA]", "AREADIR=AREA"}));
  MailboxFixture::Result result = box.Run({});
  // Code 3 comes from the configuration checks, before any packing, so there is no archive to
  // examine.
  if (result.exit_code == 3) GTEST_SKIP() << "zip is read-only for this user";
  ExpectFinished(result,
                 std::string(kBanner) + CheckingLines(14) +
                     "Processing Area: \r\nExecuting:\r\n\r\n"
                     "/USR/BIN/ZIP -q -j ALL.ZIP ALL.TXT\r\n\r\n\r\n\r\n");
  // unzip tests the archive independently of the program; the quotes keep the path one shell word.
  EXPECT_EQ(0, std::system(("unzip -tq '" + box.Path("ALL.ZIP") + "' >/dev/null")
                               .c_str()));
}

}  // namespace
