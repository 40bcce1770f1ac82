// End-to-end runs of the built program around the description lists, the
// archiver runs and the swap file: every byte of files.bbs and its backup,
// the console picture of packing, exit codes and what is left on disk.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e_support.h"
#include "tests/mailbox_fixture.h"

namespace {

// Templates that put nothing but the entries into the lists, an include
// list that wants *.ZIP and an empty exclude list.
void WriteZipMailbox(MailboxFixture& box) {
  WriteTemplates(box, {}, {}, {}, {});
  WriteFileMasks(box, {"*.ZIP"}, {});
}

int Mode(const MailboxFixture& box, const std::string& relative) {
  struct stat info;
  if (lstat(box.Path(relative).c_str(), &info) != 0) return -1;
  return info.st_mode & 07777;
}

// One area in AREA with the given area lines; lists off, swapping off.
std::vector<std::string> AreaConfig(const std::vector<std::string>& global,
                                    const std::vector<std::string>& area) {
  std::vector<std::string> config = {"[GLOBAL]", "SYSTEMNAME=S",
                                     "SYSOPNAME=O", "SWAPTOEMS=NO",
                                     "SWAPTODISK=NO"};
  config.insert(config.end(), global.begin(), global.end());
  config.push_back("[AREA]");
  config.push_back("AREADIR=AREA");
  config.insert(config.end(), area.begin(), area.end());
  return config;
}

struct AreaFile {
  std::string name;
  std::string contents;
};

TEST(AuditMaintTest, DescriptionListMaintenanceTable) {
  const std::string long_rest(588, 'x');
  struct Case {
    const char* what;
    std::vector<AreaFile> files;   // in AREA
    bool has_list;
    std::string list_name;         // name on disk of the description list
    std::string list;              // its contents before the run
    std::vector<std::string> include;
    std::vector<std::string> exclude;
    std::vector<std::string> global;
    std::vector<std::string> area;
    std::string expected_list;
    std::string backup_name;       // empty: no backup may exist
  } cases[] = {
      {"missing list: created with one empty line, wanted files appended, "
       "the new list itself too",
       {{"FOO.ZIP", "f"}, {"bar.zip", "b"}, {"README", "r"}},
       false, "files.bbs", "",
       {"*.*"}, {},
       {}, {},
       CrLf({"", "bar.zip", "files.bbs", "FOO.ZIP"}),
       ""},
      {"missing list named in capitals; exclude keeps the list out",
       {{"FOO.ZIP", "f"}},
       false, "FILES.BBS", "",
       {"*.*"}, {"FILES.*"},
       {}, {"FILESBBS=FILES.BBS"},
       CrLf({"", "FOO.ZIP"}),
       ""},
      {"DELOFFLINES NO keeps an entry of a missing file",
       {{"FOO.ZIP", "f"}},
       true, "files.bbs", CrLf({"gone.zip     Gone", "foo.zip      Here"}),
       {"*.ZIP"}, {},
       {}, {},
       CrLf({"GONE.ZIP     Gone", "FOO.ZIP      Here"}),
       "files.bak"},
      {"DELOFFLINES YES drops it, and a wildcard entry finding a file stays",
       {{"FOO.ZIP", "f"}},
       true, "files.bbs",
       CrLf({"gone.zip     Gone", "foo.zip      Here", "F*.ZIP       Any"}),
       {"*.ZIP"}, {},
       {"DELOFFLINES=YES"}, {},
       CrLf({"FOO.ZIP      Here", "F*.ZIP       Any"}),
       "files.bak"},
      {"include *.* wants no name without a dot",
       {{"README", "r"}, {"FOO.ZIP", "f"}},
       true, "files.bbs", CrLf({"README       Read me", "FOO.ZIP      Foo"}),
       {"  *.*  ", "; comment", ""}, {},
       {}, {},
       CrLf({"FOO.ZIP      Foo", "files.bak", "files.bbs"}),
       "files.bak"},
      {"a name without a dot in the include list is wanted",
       {{"README", "r"}, {"FOO.ZIP", "f"}},
       true, "files.bbs", CrLf({"readme       Read me"}),
       {"README"}, {},
       {}, {},
       CrLf({"README       Read me"}),
       "files.bak"},
      {"exclude first: an excluded name goes although included",
       {{"FOO.ZIP", "f"}, {"BAR.ZIP", "b"}},
       true, "files.bbs", CrLf({"foo.zip      Foo", "bar.zip      Bar"}),
       {"*.ZIP"}, {"foo.*"},
       {}, {},
       CrLf({"BAR.ZIP      Bar"}),
       "files.bak"},
      {"an empty include list wants nothing",
       {{"FOO.ZIP", "f"}},
       true, "files.bbs",
       CrLf({"--- Heading ---", "foo.zip      Foo", " continued"}),
       {"; only a comment"}, {},
       {}, {},
       CrLf({"--- Heading ---", " continued"}),
       "files.bak"},
      {"twelve dashes are an entry: *.* drops it",
       {{"FOO.ZIP", "f"}},
       true, "files.bbs", CrLf({"------------", "foo.zip      Foo"}),
       {"*.*"}, {"files.*"},
       {}, {},
       CrLf({"FOO.ZIP      Foo"}),
       "files.bak"},
      {"twelve dashes are an entry: * keeps it, DELOFFLINES drops it",
       {{"FOO.ZIP", "f"}},
       true, "files.bbs", CrLf({"------------", "foo.zip      Foo"}),
       {"*"}, {"files.*"},
       {"DELOFFLINES=YES"}, {},
       CrLf({"FOO.ZIP      Foo"}),
       "files.bak"},
      {"twelve dashes kept as an entry",
       {{"FOO.ZIP", "f"}},
       true, "files.bbs", CrLf({"------------", "foo.zip      Foo"}),
       {"*"}, {"files.*"},
       {}, {},
       CrLf({"------------", "FOO.ZIP      Foo"}),
       "files.bak"},
      {"README beside README.TXT counts as listed",
       {{"README", "r"}, {"README.TXT", "t"}, {"READ", "x"}},
       true, "files.bbs", CrLf({"readme.txt   Text"}),
       {"READ*", "READ*.*"}, {},
       {}, {},
       CrLf({"README.TXT   Text"}),
       "files.bak"},
      {"a name that is only the start of a longer line's head is listed; "
       "a longer name is not",
       {{"AB", "a"}, {"ABCD", "b"}},
       true, "files.bbs", CrLf({"ABC"}),
       {"A*"}, {},
       {}, {},
       CrLf({"ABC", "ABCD"}),
       "files.bak"},
      {"LF-only list: backup byte for byte, rewrite with CR LF",
       {{"FOO.ZIP", "f"}},
       true, "files.bbs", "foo.zip      Foo\n  more\nbar\n",
       {"*.ZIP"}, {},
       {}, {},
       CrLf({"FOO.ZIP      Foo", "  more"}),
       "files.bak"},
      {"CR-only lines, a last line without an end and a Ctrl-Z; a blank in "
       "the first twelve columns makes no entry",
       {{"FOO.ZIP", "f"}},
       true, "files.bbs", "foo.zip Foo\r  more\r\n last\x1a" "after\r\n",
       {"*.ZIP"}, {},
       {}, {},
       CrLf({"foo.zip Foo", "  more", " last"}),
       "files.bak"},
      {"a 600-character line stays whole, in the list and the backup",
       {{"FOO.ZIP", "f"}},
       true, "files.bbs",
       CrLf({"foo.zip     " + long_rest, " " + long_rest}),
       {"*.ZIP"}, {},
       {}, {},
       CrLf({"FOO.ZIP     " + long_rest, " " + long_rest}),
       "files.bak"},
      {"national letters upper-cased in the name field only",
       {{"\x84" "BC.ZIP", "f"}},
       true, "files.bbs", CrLf({"\x84" "bc.zip      \x84" "bc"}),
       {"*.ZIP"}, {},
       {}, {},
       CrLf({"\x8e" "BC.ZIP      \x84" "bc"}),
       "files.bak"},
      {"TEMPDIR is the area directory: the list is kept",
       {{"FOO.ZIP", "f"}, {"NEW.ZIP", "n"}},
       true, "files.bbs", CrLf({"foo.zip      Foo"}),
       {"*.ZIP"}, {},
       {"TEMPDIR=AREA"}, {},
       CrLf({"FOO.ZIP      Foo", "NEW.ZIP"}),
       "files.bak"},
      {"TEMPDIR is the area directory, list named in capitals on disk",
       {{"FOO.ZIP", "f"}},
       true, "FILES.BBS", CrLf({"foo.zip      Foo"}),
       {"*.*"}, {"FILES.*"},
       {"TEMPDIR=AREA\\"}, {},
       CrLf({"FOO.ZIP      Foo"}),
       "files.bak"},
      {"TEMPDIR is the area directory and the list is missing",
       {{"FOO.ZIP", "f"}},
       false, "files.bbs", "",
       {"*.ZIP"}, {},
       {"TEMPDIR=AREA"}, {},
       CrLf({"", "FOO.ZIP"}),
       ""},
      {"backup name: a list INDEX gets INDEX.bak, which is then appended",
       {{"FOO.ZIP", "f"}},
       true, "INDEX", CrLf({"foo.zip      Foo"}),
       {"*.*"}, {},
       {}, {"FILESBBS=INDEX"},
       CrLf({"FOO.ZIP      Foo", "INDEX.bak"}),
       "INDEX.bak"},
      {"backup name: a list FILES.B gets FILES.bak",
       {{"FOO.ZIP", "f"}},
       true, "FILES.B", CrLf({"foo.zip      Foo"}),
       {"*.ZIP"}, {},
       {}, {"FILESBBS=FILES.B"},
       CrLf({"FOO.ZIP      Foo"}),
       "FILES.bak"},
      {"backup name: a list FILES.LONG gets FILES.LONG.bak",
       {{"FOO.ZIP", "f"}},
       true, "FILES.LONG", CrLf({"foo.zip      Foo"}),
       {"*.ZIP"}, {},
       {}, {"FILESBBS=FILES.LONG"},
       CrLf({"FOO.ZIP      Foo"}),
       "FILES.LONG.bak"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MailboxFixture box;
    WriteTemplates(box, {}, {}, {}, {});
    box.MakeDirectory("AREA");
    for (const AreaFile& file : c.files) {
      box.Write("AREA/" + file.name, file.contents);
    }
    if (c.has_list) box.Write("AREA/" + c.list_name, c.list);
    WriteFileMasks(box, c.include, c.exclude);
    std::vector<std::string> config = AreaConfig(c.global, c.area);
    box.Write("VELDRIX.CFG", CrLf(config));

    MailboxFixture::Result result = box.Run({});
    ExpectFinished(result,
                   ConsoleAfterChecks(config) + "Processing Area: \r\n");

    EXPECT_EQ(c.expected_list, box.Read("AREA/" + c.list_name));
    if (c.backup_name.empty()) {
      EXPECT_FALSE(box.Exists("AREA/files.bak"));
      EXPECT_FALSE(box.Exists("AREA/FILES.bak"));
    } else {
      EXPECT_EQ(c.list, box.Read("AREA/" + c.backup_name));
    }
    // No working copy is left anywhere.
    EXPECT_FALSE(box.Exists("TMP/files.bbs"));
    EXPECT_FALSE(box.Exists("TMP/files.bbs.tmp"));
    EXPECT_FALSE(box.Exists("AREA/files.bbs.tmp"));
  }
}

// One area in AREA holding FOO.ZIP and a description list that names it, no
// lists; returns the description list as written.
std::string WriteFooArea(MailboxFixture& box) {
  WriteZipMailbox(box);
  box.Write("AREA/FOO.ZIP", "f");
  const std::string list = CrLf({"foo.zip      Foo"});
  box.Write("AREA/files.bbs", list);
  box.Write("VELDRIX.CFG", CrLf(AreaConfig({}, {})));
  return list;
}

// Every later run backs up what the earlier one wrote, byte for byte.
TEST(AuditMaintTest, SecondRunBacksUpTheFirstRunsList) {
  MailboxFixture box;
  WriteZipMailbox(box);
  box.Write("AREA/FOO.ZIP", "f");
  box.Write("VELDRIX.CFG", CrLf(AreaConfig({}, {})));
  ASSERT_EQ(0, box.Run({}).exit_code);
  EXPECT_EQ(CrLf({"", "FOO.ZIP"}), box.Read("AREA/files.bbs"));
  box.Write("AREA/bar.zip", "b");
  ASSERT_EQ(0, box.Run({}).exit_code);
  EXPECT_EQ(CrLf({"", "FOO.ZIP"}), box.Read("AREA/files.bak"));
  EXPECT_EQ(CrLf({"", "FOO.ZIP", "bar.zip"}), box.Read("AREA/files.bbs"));
  ASSERT_EQ(0, box.Run({}).exit_code);
  EXPECT_EQ(CrLf({"", "FOO.ZIP", "BAR.ZIP"}), box.Read("AREA/files.bbs"));
}

// A read-only description list cannot be opened for writing, so it counts as
// missing, and it cannot be created anew either: the checks of the area end
// the run (exit code 3) before any area is processed; the list is untouched.
TEST(AuditMaintTest, ReadOnlyDescriptionList) {
  MailboxFixture box;
  const std::string list = WriteFooArea(box);
  MakeReadOnly(box, "AREA/files.bbs");
  MailboxFixture::Result result = box.Run({});
  EXPECT_EQ(3, result.exit_code);
  EXPECT_EQ(ConsoleAfterChecks(AreaConfig({}, {})) +
                "Error: Couldn't find nor create AREA\\files.bbs!\r\n",
            result.output);
  EXPECT_EQ(list, box.Read("AREA/files.bbs"));
  EXPECT_EQ(0444, Mode(box, "AREA/files.bbs"));
  EXPECT_FALSE(box.Exists("AREA/files.bak"));
  EXPECT_FALSE(box.Exists("TMP/files.bbs"));
}

// A read-only backup cannot be overwritten, also with root's rights.
TEST(AuditMaintTest, ReadOnlyBackupEndsTheRun) {
  MailboxFixture box;
  const std::string list = WriteFooArea(box);
  box.Write("AREA/files.bak", "old backup\r\n");
  MakeReadOnly(box, "AREA/files.bak");
  MailboxFixture::Result result = box.Run({});
  EXPECT_EQ(4, result.exit_code);
  EXPECT_EQ(ConsoleAfterChecks(AreaConfig({}, {})) +
                "Processing Area: \r\n"
                "Error: Couldn't make backup of AREA\\files.bbs!\r\n",
            result.output);
  EXPECT_EQ(list, box.Read("AREA/files.bbs"));
  EXPECT_EQ("old backup\r\n", box.Read("AREA/files.bak"));
}

// The description list is rewritten beside itself, never in the temporary
// directory: what another user planted there is not touched, and nothing is
// left in either place.
TEST(AuditMaintTest, TemporaryDirectoryHoldsNoWorkingCopy) {
  MailboxFixture box;
  const std::string list = WriteFooArea(box);
  box.Write("victim.txt", "precious\r\n");
  ASSERT_EQ(0, symlink(box.Path("victim.txt").c_str(),
                       box.Path("TMP/files.bbs").c_str()));
  ASSERT_EQ(0, chmod(box.Path("AREA/files.bbs").c_str(), 0640));
  MailboxFixture::Result result = box.Run({});
  ExpectFinished(result, ConsoleAfterChecks(AreaConfig({}, {})) +
                             "Processing Area: \r\n");
  EXPECT_EQ("precious\r\n", box.Read("victim.txt"));
  EXPECT_EQ(CrLf({"FOO.ZIP      Foo"}), box.Read("AREA/files.bbs"));
  EXPECT_EQ(list, box.Read("AREA/files.bak"));
  EXPECT_EQ(0640, Mode(box, "AREA/files.bbs"));  // the list keeps its mode
  EXPECT_EQ((std::vector<std::string>{"files.bbs"}), Names(box, "TMP"));
  EXPECT_EQ((std::vector<std::string>{"FOO.ZIP", "files.bak", "files.bbs"}),
            Names(box, "AREA"));
}

// Run by root, a description list or backup that is a symbolic link another
// user planted in the area directory is never written through; the run
// ends with exit code 4 and the file outside the mailbox stays as it was.
TEST(AuditMaintTest, PlantedLinksAreNotWrittenThrough) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to plant another's link";
  for (const char* planted : {"AREA/files.bak", "AREA/files.bbs"}) {
    SCOPED_TRACE(planted);
    MailboxFixture box;
    const std::string list = WriteFooArea(box);
    box.Write("victim.txt", list);
    if (std::string(planted) == "AREA/files.bbs") {
      ASSERT_EQ(0, unlink(box.Path(planted).c_str()));
    }
    ASSERT_EQ(0, symlink(box.Path("victim.txt").c_str(),
                         box.Path(planted).c_str()));
    ASSERT_EQ(0, lchown(box.Path(planted).c_str(), 65534, 65534));
    MailboxFixture::Result result = box.Run({});
    EXPECT_EQ(4, result.exit_code) << result.output;
    const std::string message =
        std::string(planted) == "AREA/files.bak"
            ? "Couldn't make backup of AREA\\files.bbs"
            : "Couldn't replace AREA\\files.bbs";
    EXPECT_EQ(ConsoleAfterChecks(AreaConfig({}, {})) +
                  "Processing Area: \r\nError: " + message +
                  " (Symbolic link owned by another user)!\r\n",
              result.output);
    EXPECT_EQ(list, box.Read("victim.txt"));
    EXPECT_EQ(list, box.Read("AREA/files.bbs"));
  }
}

// --- Packing ---

// An archiver stand-in that records its arguments, says something and makes
// the archive (its first file argument after the parameters).
void WritePacker(MailboxFixture& box, const std::string& extra = "") {
  box.Write("PACKER.SH",
            "#!/bin/sh\necho \"$@\" >> packer.log\necho packing\n"
            "ls -l TMP/veldrix.swp 2>/dev/null | cut -c1-10 >> swap.log\n" +
            extra + "echo archived > \"$2\"\n");
  MakeExecutable(box, "PACKER.SH");
}

std::vector<std::string> PackConfig(const std::vector<std::string>& extra) {
  std::vector<std::string> config = {
      "[GLOBAL]",      "SYSTEMNAME=S",          "SYSOPNAME=O",
      "FL=YES",        "FLADDTOFL=YES",         "FLNAME=ALL.TXT",
      "FLPACKFL=YES",  "FLPACKNAME=ALL.ARC",    "PACKCOMMAND=PACKER.SH",
      "PACKPARAMETERS=-a"};
  config.insert(config.end(), extra.begin(), extra.end());
  config.push_back("[AREA]");
  config.push_back("AREADIR=AREA");
  return config;
}

void WritePackMailbox(MailboxFixture& box) {
  WriteZipMailbox(box);
  box.Write("AREA/FOO.ZIP", "foo");
  box.Write("AREA/files.bbs", CrLf({"FOO.ZIP      Foo"}));
}

// The console of a run of config up to the end of what the archiver that
// WritePacker wrote says, when it packs the one list.
std::string PackingConsole(const std::vector<std::string>& config) {
  return ConsoleAfterChecks(config) +
         "Processing Area: \r\n"
         "Executing:\r\n\r\nPACKER.SH -a ALL.ARC ALL.TXT\r\n"
         "packing\n\r\n";
}

// What follows the archiver's output when the run swapped.
const char kUsedPattern[] =
    "Used [1-9][0-9]* bytes for swapping\\.\r\n\r\n\r\n";

TEST(AuditMaintTest, PackingWithSwapShowsTheUsedLineAndLeavesNoSwapFile) {
  MailboxFixture box;
  WritePackMailbox(box);
  WritePacker(box);
  std::vector<std::string> config = PackConfig({});
  box.Write("VELDRIX.CFG", CrLf(config));
  MailboxFixture::Result result = box.Run({});
  ExpectConsole(result, 0, PackingConsole(config),
                std::string(kUsedPattern) + kSummaryPattern);
  EXPECT_EQ("-a ALL.ARC ALL.TXT\n", box.Read("packer.log"));
  // The swap file was there, private, while the archiver ran, and is gone.
  EXPECT_EQ("-rw-------\n", box.Read("swap.log"));
  EXPECT_FALSE(box.Exists("TMP/veldrix.swp"));
  EXPECT_EQ("archived\n", box.Read("ALL.ARC"));
}

TEST(AuditMaintTest, PackingWithoutSwapHasNoUsedLine) {
  MailboxFixture box;
  WritePackMailbox(box);
  WritePacker(box);
  std::vector<std::string> config =
      PackConfig({"SWAPTOEMS=NO", "SWAPTODISK=NO", "FDPACKFL=YES",
                  "FDPACKFLNAME=FD.ARC", "FDFLNAME=FD.TXT"});
  box.Write("VELDRIX.CFG", CrLf(config));
  MailboxFixture::Result result = box.Run({});
  // FD is NO: its row is skipped whatever FDPACKFL says.
  ExpectFinished(result, PackingConsole(config) + "\r\n\r\n");
  EXPECT_EQ("", box.Read("swap.log"));  // ls found no swap file
  EXPECT_FALSE(box.Exists("TMP/veldrix.swp"));
}

// An archiver that moves the list into the archive: the DELLISTS deletion
// then fails (exit code 5), and the swap file still goes.
TEST(AuditMaintTest, FailedDeletionAfterPackingLeavesNoSwapFile) {
  MailboxFixture box;
  WritePackMailbox(box);
  WritePacker(box, "rm -f \"$3\"\n");
  std::vector<std::string> config = PackConfig({"DELLISTS=YES"});
  box.Write("VELDRIX.CFG", CrLf(config));
  MailboxFixture::Result result = box.Run({});
  ExpectConsole(result, 5, PackingConsole(config),
                std::string(kUsedPattern) +
                    "Error: Couldn't delete FileList!\r\n");
  EXPECT_EQ("-rw-------\n", box.Read("swap.log"));
  EXPECT_FALSE(box.Exists("TMP/veldrix.swp"));
}

// A read-only list is not deleted: DOS refused to erase such a file.
TEST(AuditMaintTest, ReadOnlyListIsNotDeleted) {
  MailboxFixture box;
  WritePackMailbox(box);
  WritePacker(box, "chmod 0444 \"$3\"\n");
  std::vector<std::string> config =
      PackConfig({"DELLISTS=YES", "SWAPTOEMS=NO", "SWAPTODISK=NO"});
  box.Write("VELDRIX.CFG", CrLf(config));
  MailboxFixture::Result result = box.Run({});
  EXPECT_EQ(5, result.exit_code) << result.output;
  EXPECT_NE(std::string::npos,
            result.output.find("packing\n\r\n\r\n\r\nError: Couldn't delete "
                               "FileList!\r\n"))
      << result.output;
  EXPECT_TRUE(box.Exists("ALL.TXT"));
}

// A symbolic link at the swap file's name, to a file or to nowhere, is
// left alone: the swap file takes a name of its own beside it, and the file
// the link points to is neither written nor created.
TEST(AuditMaintTest, SwapFileGoesRoundALink) {
  MailboxFixture box;
  WritePackMailbox(box);
  WritePacker(box);
  box.Write("victim.txt", "precious\r\n");
  const int victim_mode = Mode(box, "victim.txt");
  ASSERT_EQ(0, symlink(box.Path("victim.txt").c_str(),
                       box.Path("TMP/veldrix.swp").c_str()));
  // Nothing to pack: the swap area is reserved all the same.
  std::vector<std::string> config = PackConfig({});
  config[6] = "FLPACKFL=NO";
  box.Write("VELDRIX.CFG", CrLf(config));
  MailboxFixture::Result result = box.Run({});
  ExpectFinished(result, ConsoleAfterChecks(config) + "Processing Area: \r\n");
  EXPECT_EQ("precious\r\n", box.Read("victim.txt"));
  EXPECT_EQ(victim_mode, Mode(box, "victim.txt"));
  EXPECT_TRUE(box.Exists("TMP/veldrix.swp"));  // the link stays as it was
  EXPECT_EQ((std::vector<std::string>{"veldrix.swp"}), Names(box, "TMP"));
  EXPECT_EQ("", box.Read("packer.log"));

  ASSERT_EQ(0, unlink(box.Path("TMP/veldrix.swp").c_str()));
  ASSERT_EQ(0, symlink(box.Path("nowhere.swp").c_str(),
                       box.Path("TMP/veldrix.swp").c_str()));
  result = box.Run({});
  EXPECT_EQ(0, result.exit_code) << result.output;
  EXPECT_FALSE(box.Exists("nowhere.swp"));
  EXPECT_EQ((std::vector<std::string>{"veldrix.swp"}), Names(box, "TMP"));
}

// An archiver that cannot be started: exit code 6 after the command line,
// and the swap file is gone.
TEST(AuditMaintTest, ArchiverThatCannotStart) {
  MailboxFixture box;
  WritePackMailbox(box);
  box.Write("PACKER.SH", "not a program\n");  // not executable
  std::vector<std::string> config = PackConfig({});
  box.Write("VELDRIX.CFG", CrLf(config));
  MailboxFixture::Result result = box.Run({});
  EXPECT_EQ(6, result.exit_code) << result.output;
  EXPECT_EQ(ConsoleAfterChecks(config) +
                "Processing Area: \r\n"
                "Executing:\r\n\r\nPACKER.SH -a ALL.ARC ALL.TXT\r\n"
                "Error: Couldn't pack ALL.TXT!\r\n",
            result.output);
  EXPECT_FALSE(box.Exists("TMP/veldrix.swp"));
}

// --- Country formats in the lists ---

TEST(AuditMaintTest, CountryFormatOfFileDates) {
  struct Case {
    std::map<std::string, std::string> env;
    std::string date;
  } cases[] = {
      {{{"VELDRIX_COUNTRY", "DMY.:"}}, "15.12.93"},
      {{{"VELDRIX_COUNTRY", "MDY/:"}}, "12/15/93"},
      {{{"VELDRIX_COUNTRY", "YMD-."}}, "93-12-15"},
      {{{"VELDRIX_COUNTRY", "DMY:."}}, "15:12:93"},
      {{{"VELDRIX_COUNTRY", "none"}}, "93-12-15"},
      {{{"VELDRIX_COUNTRY", "XYZ.:"}}, "93-12-15"},
      {{{"VELDRIX_COUNTRY", "DMY"}}, "93-12-15"},
      {{{"VELDRIX_COUNTRY", "DMY.:x"}}, "93-12-15"},
      {{{"VELDRIX_COUNTRY", "dmy.:"}}, "93-12-15"},
      {{{"VELDRIX_COUNTRY", "NONE"}}, "93-12-15"},
      // Without the variable the locale decides; "C" gives month-day-year.
      {{{"VELDRIX_COUNTRY", ""}, {"LC_ALL", "C"}}, "12/15/93"},
      {{{"VELDRIX_COUNTRY", ""}, {"LANG", "xx_NOWHERE"}}, "12/15/93"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    MailboxFixture box;
    WriteZipMailbox(box);
    box.Write("AREA/FOO.ZIP", "foo", LocalDate(1993, 12, 15));
    box.Write("AREA/files.bbs", CrLf({"FOO.ZIP      Foo"}));
    box.Write("VELDRIX.CFG",
              CrLf(AreaConfig({"FL=YES", "FLADDTOFL=YES", "FLNAME=ALL.TXT"},
                              {})));
    MailboxFixture::Result result = box.Run({}, c.env);
    EXPECT_EQ(0, result.exit_code) << result.output;
    std::string list = box.Read("ALL.TXT");
    std::string entry = "FOO.ZIP             3 " + c.date + "  Foo\r\n";
    EXPECT_EQ(0u, list.find(entry)) << list;
  }
}

}  // namespace

namespace {

// DOS names on the host: a drive from VELDRIX_DRIVE_C, both separators, and
// letter case: an exact name first, else the first match in byte order.
TEST(AuditMaintTest, DriveSeparatorsAndLetterCase) {
  MailboxFixture box;
  WriteZipMailbox(box);
  box.Write("mail/Area/FOO.ZIP", "f");
  box.Write("mail/area/BAR.ZIP", "b");
  std::vector<std::string> config = {
      "[GLOBAL]",     "SYSTEMNAME=S",          "SYSOPNAME=O",
      "SWAPTOEMS=NO", "SWAPTODISK=NO",         "[AREA]",
      "AREANAME=A",   "AREADIR=c:/Mail\\area"};
  box.Write("VELDRIX.CFG", CrLf(config));
  MailboxFixture::Result result =
      box.Run({}, {{"VELDRIX_DRIVE_C", box.root()}});
  EXPECT_EQ(0, result.exit_code) << result.output;
  // AREA is not on disk as written: "Area" comes before "area".
  EXPECT_EQ(CrLf({"", "FOO.ZIP"}), box.Read("mail/Area/files.bbs"));
  EXPECT_FALSE(box.Exists("mail/area/files.bbs"));

  // Once a name is on disk exactly as written, that one is used.
  box.MakeDirectory("mail/AREA");
  box.Write("mail/AREA/EXACT.ZIP", "e");
  result = box.Run({}, {{"VELDRIX_DRIVE_C", box.root()}});
  EXPECT_EQ(0, result.exit_code) << result.output;
  EXPECT_EQ(CrLf({"", "EXACT.ZIP"}), box.Read("mail/AREA/files.bbs"));
}

}  // namespace
