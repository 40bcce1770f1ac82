// The maintenance of the description lists in whole runs in memory: every
// byte of files.bbs and its backup, which files the include and exclude
// lists want, what the scan then lists from the maintained list, areas that
// share a list, and a failure in a later area.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/memory_mailbox.h"
#include "tests/program_text.h"

namespace {

// Files with this date are expected as 01.02.93 with a blank mark, while files dated on the day of
// the run carry '*'.
const host::LocalDateTime kOld = Day(1993, 2, 1);

// One area in AREA with the given area lines; lists off, swapping off.
Lines AreaConfig(const Lines& global, const Lines& area) {
  // The order matters: the global lines go in before [AREA] so that they still belong to [GLOBAL],
  // and the area lines follow it. No AREANAME is set here, which is why a run with this
  // configuration prints "Processing Area: " with nothing after it.
  return Join({{"[GLOBAL]", "SYSTEMNAME=S", "SYSOPNAME=O", "SWAPTOEMS=NO",
                "SWAPTODISK=NO"},
               global, {"[AREA]", "AREADIR=AREA"}, area});
}

// The settings every run needs, and the general file list in ALL.TXT fed by
// every area.
const Lines kGlobalWithFileList = {
    "[GLOBAL]",      "SYSTEMNAME=Sys", "SYSOPNAME=Host", "SWAPTOEMS=NO",
    "SWAPTODISK=NO", "FL=YES",         "FLADDTOFL=YES",  "FLNAME=ALL.TXT"};

// Checks that no working copy of a description list is left: nothing in
// the temporary directory, no hidden name beside the list.
void ExpectNoWorkingCopy(const MemoryMailbox& box, const std::string& dir) {
  EXPECT_EQ(Lines{}, box.Names("TMP"));
  for (const std::string& name : box.Names(dir)) {
    // A non-fatal check, so that one failing run reports each hidden name, not just the first.
    EXPECT_NE('.', name[0]) << name;
  }
}

// A file put into AREA before the run. The spelling of the name matters: a newly appended name
// keeps it, and only a name already in the list is upper-cased.
struct AreaFile {
  std::string name;
  std::string contents;
};

// Each row is one complete run on a mailbox of its own. The list and its backup are compared as
// whole strings, so line ends, letter case, the order of appended names and a stray extra line all
// count.
TEST(Maintenance, DescriptionListTable) {
  // The name field "foo.zip" with its five blanks is twelve characters, so 12 + 588 gives the
  // 600-character line. The continuation line in the same row has one blank before the same text
  // and is 589 long.
  const std::string long_rest(588, 'x');
  // The rows rest on what makes a line an entry: one word from the first column on, with nothing
  // but blanks after it up to column twelve. So "foo.zip      Foo" and "------------" are entries,
  // checked against the include and exclude lists, while "--- Heading ---", " continued", an empty
  // line and "foo.zip Foo" are not and stay as they are.
  struct Case {
    const char* what;
    std::vector<AreaFile> files;  // in AREA
    // False means that the run must create the list. It then starts with one empty line, which a
    // list that was there before does not get.
    bool has_list;
    // This can differ in letter case from the configured name. With FILES.BBS on disk and FILESBBS
    // not set, the run must use that file and not create a second one, yet the backup is named
    // files.bak after the configured spelling.
    std::string list_name;  // name on disk of the description list
    // Written as raw bytes, since some rows need LF, CR or Ctrl-Z as they are. Literals such as
    // "\x1a" "after" are split because a hex escape takes in every hex digit after it, and the "a"
    // would become part of the number.
    std::string list;       // its contents before the run
    // Blanks around a pattern, empty lines and lines starting with a semicolon do not count, so "
    // *.*  " works as *.* and a list holding only a comment wants nothing. Wanted files that no
    // line names yet are appended.
    Lines include;
    // This is asked before the include list: with *.ZIP included and foo.* excluded, foo.zip loses
    // its entry and is not appended again. Many rows exclude files.* so that *.* or * does not
    // append the description list and its backup.
    Lines exclude;
    // Extra lines for [GLOBAL], such as DELOFFLINES or TEMPDIR.
    Lines global;
    Lines area;
    // Kept entries come first in their old order, with the name upper-cased, and new names follow
    // sorted without regard to case: bar.zip, files.bbs, FOO.ZIP. A file counts as named when a
    // line begins with its name, so "README.TXT   Text" also covers README and READ, but "ABC"
    // does not cover ABCD.
    std::string expected_list;
    // An extension of up to three characters is replaced, as in FILES.B to FILES.bak. With no
    // extension or a longer one, ".bak" is added at the end: INDEX.bak, FILES.LONG.bak.
    std::string backup_name;  // empty: no backup may exist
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
    // A new mailbox for each row, so that no list or backup from an earlier row can satisfy a
    // check.
    MemoryMailbox box;
    WriteTemplates(box, {}, {}, {}, {});
    box.MakeDirectory("AREA");
    for (const AreaFile& file : c.files) {
      box.Write("AREA/" + file.name, file.contents);
    }
    if (c.has_list) box.Write("AREA/" + c.list_name, c.list);
    WriteFileMasks(box, c.include, c.exclude);
    // Kept in a variable because the expected console text is built from the same lines that go
    // into the configuration file.
    const Lines config = AreaConfig(c.global, c.area);
    box.Write("VELDRIX.CFG", CrLf(config));

    ExpectFinished(box.Run(),
                   ConsoleAfterChecks(config) + "Processing Area: \r\n");
    EXPECT_EQ(c.expected_list, box.Read("AREA/" + c.list_name));
    if (c.backup_name.empty()) {
      // Both spellings are checked because the rows without a list use both files.bbs and
      // FILES.BBS as the configured name, and the backup name takes its first part from there.
      EXPECT_FALSE(box.Exists("AREA/files.bak"));
      EXPECT_FALSE(box.Exists("AREA/FILES.bak"));
    } else {
      // Compared with the bytes from before the run, not with the rewritten list: the LF-only list
      // must keep its LF here, and text after a Ctrl-Z, which the new list drops, must still be in
      // the backup.
      EXPECT_EQ(c.list, box.Read("AREA/" + c.backup_name));
    }
    // In the rows that set TEMPDIR to AREA, the temporary directory and the directory of the list
    // are the same, so there the look through AREA is the one that finds a leftover.
    ExpectNoWorkingCopy(box, "AREA");
  }
}

// Every later run backs up what the earlier one wrote, byte for byte.
TEST(Maintenance, SecondRunBacksUpTheFirstRunsList) {
  // One mailbox serves all three runs, since each run has to find the list and the backup that the
  // one before it left.
  MemoryMailbox box;
  WriteTemplates(box, {}, {}, {}, {});
  WriteFileMasks(box, {"*.ZIP"}, {});
  box.Write("AREA/FOO.ZIP", "f");
  box.Write("VELDRIX.CFG", CrLf(AreaConfig({}, {})));
  // Fatal, because the checks after it make no sense when the run that should have written the
  // files has failed.
  ASSERT_EQ(0, box.Run().exit_code);
  EXPECT_EQ(CrLf({"", "FOO.ZIP"}), box.Read("AREA/files.bbs"));
  box.Write("AREA/bar.zip", "b");
  ASSERT_EQ(0, box.Run().exit_code);
  EXPECT_EQ(CrLf({"", "FOO.ZIP"}), box.Read("AREA/files.bak"));
  // The new name goes to the end, after FOO.ZIP, and not into its place in the alphabet. It also
  // keeps the lower case it has in the directory.
  EXPECT_EQ(CrLf({"", "FOO.ZIP", "bar.zip"}), box.Read("AREA/files.bbs"));
  ASSERT_EQ(0, box.Run().exit_code);
  // No file was added, but bar.zip is now an entry read from the list, and entries get their name
  // upper-cased when the list is rewritten.
  EXPECT_EQ(CrLf({"", "FOO.ZIP", "BAR.ZIP"}), box.Read("AREA/files.bbs"));
}

// A backup that is not there yet is looked for in every spelling, which
// lists its directory: that is done once, by the check before the run, and
// the maintenance takes the path it found. A spelling that is there in
// other letter case is the backup that is replaced.
// A backup that is there neither as written nor in capitals is looked for
// among the names of the area's own listing, not in a listing of its own.
TEST(Maintenance, AreaDirectoryIsListedOnceWhateverTheBackupsSpelling) {
  // No backup at all, one in a spelling that is neither the configured one nor all capitals, and
  // one spelled exactly as configured.
  for (const char* existing : {"", "Files.Bak", "files.bak"}) {
    SCOPED_TRACE(existing);
    MemoryMailbox box;
    box.dry_run_too = false;  // its own check would list the directory too
    WriteTemplates(box, {}, {}, {}, {});
    WriteFileMasks(box, {"*.ZIP"}, {});
    box.Write("AREA/FOO.ZIP", "f");
    // The second word starts in column ten, inside the name field, so this line is no entry and is
    // left alone. It still begins with the name of the file, so FOO.ZIP counts as listed.
    box.Write("AREA/files.bbs", CrLf({"FOO.ZIP  foo"}));
    if (*existing != '\0') box.Write(std::string("AREA/") + existing, "old");
    box.Write("VELDRIX.CFG", CrLf(AreaConfig({}, {})));
    // Emptied right before the run, so that only listings made by the run itself are counted.
    box.host().directories_listed.clear();
    ASSERT_EQ(0, box.Run().exit_code);
    // Exactly one: the maintenance needs a listing to find new files, and the search for the
    // backup must not add a second one.
    EXPECT_EQ(1, std::count(box.host().directories_listed.begin(),
                            box.host().directories_listed.end(),
                            box.Path("AREA")));
    // An existing backup keeps its own spelling and gets new contents. Only when there is none
    // does the configured name decide.
    const std::string backup = *existing != '\0' ? existing : "files.bak";
    EXPECT_EQ(CrLf({"FOO.ZIP  foo"}), box.Read("AREA/" + backup));
    // The full set of names shows that Files.Bak was replaced and that no files.bak was created
    // beside it.
    EXPECT_EQ((Lines{"FOO.ZIP", backup, "files.bbs"}), box.Names("AREA"));
  }
}

// A file or directory set up before the run. The size and the date matter here because both show
// up in the listing.
struct DatedFile {
  std::string name;  // below the mailbox root
  int size;          // -1: a directory
  // Not used for a directory, which is created by name alone.
  host::LocalDateTime date;
};

// One area per run: what the maintenance leaves in the description list and
// what the scan then lists from it, templates empty.
TEST(Maintenance, ThenScanInOneRun) {
  // The date expected for files the run itself writes: the description list and its backup appear
  // in the listing with today's date and the '*' mark.
  const std::string today = DateText(kToday);
  struct Case {
    const char* what;
    std::vector<DatedFile> files;
    // It need not lie in the area directory: the rows for an empty area keep it in LISTS and name
    // it through FILESBBS.
    std::string list_name;  // the description list, below the mailbox root
    Lines list;
    Lines include;
    Lines exclude;
    Lines area;  // the [AREA] lines after its name
    // An entry with a wildcard does not count as naming the files it finds. With "F*.ZIP" and
    // "?oo.zip" in the list, FAR.ZIP and FOO.ZIP are still appended.
    Lines list_after;
    // A wildcard entry shows the first file found: F*.ZIP gets the 5 bytes of FAR.ZIP, not the 3
    // of FOO.ZIP. Sizes are those after the maintenance. "FOO.ZIP      Foo" has 16 characters, 18
    // with CR LF, which is the size of files.bak. The new list adds two names of 9 characters,
    // each with CR LF, so 18 + 11 + 11 = 40.
    Lines listed;
  } cases[] = {
      {"entries the include list does not want leave the description list "
       "and are not listed; such files are not appended either",
       {{"AREA/FOO.ZIP", 3, kOld}, {"AREA/README.TXT", 6, kOld},
        {"AREA/NOTES", 5, kOld}},
       "AREA/files.bbs",
       {"--- Files ---", "readme.txt   Read me", "foo.zip      Foo",
        "notes        Plain", "bar.arj      Gone"},
       {"*.ZIP"}, {},
       {"AREADIR=AREA"},
       {"--- Files ---", "FOO.ZIP      Foo"},
       {"--- Files ---", Entry("FOO.ZIP", "3", "01.02.93", ' ', "Foo")}},
      {"DELOFFLINES: a pattern that finds a file stays and lists the first "
       "file found; one that finds none, or only a directory, goes",
       {{"AREA/FOO.ZIP", 3, kOld}, {"AREA/FAR.ZIP", 5, kOld},
        {"AREA/SUB.ZIP", -1, kOld}},
       "AREA/files.bbs",
       {"F*.ZIP       Any F", "?oo.zip      One", "Q*.ZIP       None",
        "gone.zip     Gone", "S*.ZIP       A directory only",
        "SUB.ZIP      A directory"},
       {"*.ZIP"}, {},
       {"AREADIR=AREA", "DELOFFLINES=YES"},
       {"F*.ZIP       Any F", "?OO.ZIP      One", "FAR.ZIP", "FOO.ZIP"},
       {Entry("F*.ZIP", "5", "01.02.93", ' ', "Any F"),
        Entry("?OO.ZIP", "3", "01.02.93", ' ', "One"),
        Entry("FAR.ZIP", "5", "01.02.93", ' ', kNoDescription),
        Entry("FOO.ZIP", "3", "01.02.93", ' ', kNoDescription)}},
      {"the same without DELOFFLINES: every wanted entry stays",
       {{"AREA/FOO.ZIP", 3, kOld}, {"AREA/FAR.ZIP", 5, kOld},
        {"AREA/SUB.ZIP", -1, kOld}},
       "AREA/files.bbs",
       {"F*.ZIP       Any F", "?oo.zip      One", "Q*.ZIP       None",
        "gone.zip     Gone", "S*.ZIP       A directory only",
        "SUB.ZIP      A directory"},
       {"*.ZIP"}, {},
       {"AREADIR=AREA"},
       {"F*.ZIP       Any F", "?OO.ZIP      One", "Q*.ZIP       None",
        "GONE.ZIP     Gone", "S*.ZIP       A directory only",
        "SUB.ZIP      A directory", "FAR.ZIP", "FOO.ZIP"},
       {Entry("F*.ZIP", "5", "01.02.93", ' ', "Any F"),
        Entry("?OO.ZIP", "3", "01.02.93", ' ', "One"),
        Offline("Q*.ZIP", "None"), Offline("GONE.ZIP", "Gone"),
        Offline("S*.ZIP", "A directory only"),
        Offline("SUB.ZIP", "A directory"),
        Entry("FAR.ZIP", "5", "01.02.93", ' ', kNoDescription),
        Entry("FOO.ZIP", "3", "01.02.93", ' ', kNoDescription)}},
      {"an area directory without files: every entry is offline",
       {{"EMPTY", -1, kOld}},
       "LISTS/EMPTY.BBS",
       {"Heading line", "one.zip      One", "TWO.ZIP", "   indented"},
       {"*.ZIP"}, {},
       {"AREADIR=EMPTY", "FILESBBS=LISTS\\EMPTY.BBS"},
       {"Heading line", "ONE.ZIP      One", "TWO.ZIP", "   indented"},
       {"Heading line", Offline("ONE.ZIP", "One"),
        Offline("TWO.ZIP", kNoDescription), "   indented"}},
      {"an area directory without files and DELOFFLINES: no entry is left",
       {{"EMPTY", -1, kOld}},
       "LISTS/EMPTY.BBS",
       {"Heading line", "one.zip      One", "TWO.ZIP", "   indented"},
       {"*.ZIP"}, {},
       {"AREADIR=EMPTY", "FILESBBS=LISTS\\EMPTY.BBS", "DELOFFLINES=YES"},
       {"Heading line", "   indented"},
       {"Heading line", "   indented"}},
      {"NEWFILESDAYS 0: only the file dated today is new",
       {{"AREA/TODAY.ZIP", 1, DaysFromToday(0)},
        {"AREA/YESTER.ZIP", 2, DaysFromToday(-1)},
        {"AREA/TOMORROW.ZIP", 3, DaysFromToday(1)}},
       "AREA/files.bbs",
       {"TODAY.ZIP    t", "YESTER.ZIP   y", "TOMORROW.ZIP m"},
       {"*.ZIP"}, {},
       {"AREADIR=AREA", "NEWFILESDAYS=0"},
       {"TODAY.ZIP    t", "YESTER.ZIP   y", "TOMORROW.ZIP m"},
       {Entry("TODAY.ZIP", "1", today, '*', "t"),
        Entry("YESTER.ZIP", "2", DateText(DaysFromToday(-1)), ' ', "y"),
        Entry("TOMORROW.ZIP", "3", DateText(DaysFromToday(1)), ' ', "m")}},
      {"a row of dashes and a lone continuation word are entries: kept when "
       "wanted, looked up and listed offline",
       {{"AREA/FOO.ZIP", 3, kOld}},
       "AREA/files.bbs",
       {"foo.zip      Foo, line one", "------------", "continued",
        "             line two"},
       {"*"}, {"FILES.*"},
       {"AREADIR=AREA"},
       {"FOO.ZIP      Foo, line one", "------------", "CONTINUED",
        "             line two"},
       {Entry("FOO.ZIP", "3", "01.02.93", ' ', "Foo, line one"),
        Offline("------------", kNoDescription),
        Offline("CONTINUED", kNoDescription), "             line two"}},
      {"the description list and its backup are new wanted files: appended "
       "and listed with the area's NODESCRIPTION and their sizes after the "
       "maintenance",
       {{"AREA/FOO.ZIP", 3, kOld}},
       "AREA/files.bbs",
       {"FOO.ZIP      Foo"},
       {"*.*"}, {},
       {"AREADIR=AREA", "NODESCRIPTION=new here"},
       {"FOO.ZIP      Foo", "files.bak", "files.bbs"},
       {Entry("FOO.ZIP", "3", "01.02.93", ' ', "Foo"),
        Entry("FILES.BAK", "18", today, '*', "new here"),
        Entry("FILES.BBS", "40", today, '*', "new here")}},
      {"a line that is no entry but begins with a file's name counts as "
       "naming it: the file is not appended",
       {{"AREA/README", 6, kOld}, {"AREA/READ", 4, kOld}},
       "AREA/files.bbs",
       {"README is the file to read first"},
       {"*"}, {"FILES.*"},
       {"AREADIR=AREA"},
       {"README is the file to read first"},
       {"README is the file to read first"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryMailbox box;
    WriteTemplates(box, {}, {}, {}, {});
    WriteFileMasks(box, c.include, c.exclude);
    for (const DatedFile& file : c.files) {
      if (file.size < 0) {
        box.MakeDirectory(file.name);
      } else {
        // The contents do not matter, only their length, which the listing shows as the size.
        box.Write(file.name, Rep('x', file.size), file.date);
      }
    }
    // Dated long ago on purpose: when the list itself is listed with today's date, that date can
    // only come from the rewrite in this run.
    box.Write(c.list_name, CrLf(c.list), kOld);
    const Lines config =
        Join({kGlobalWithFileList, {"[AREA]", "AREANAME=Files"}, c.area});
    box.Write("VELDRIX.CFG", CrLf(config));
    ExpectFinished(box.Run(),
                   ConsoleAfterChecks(config) + "Processing Area: Files\r\n");
    EXPECT_EQ(CrLf(c.list_after), box.Read(c.list_name));
    // All templates are empty, so the file list holds nothing but the lines of the area and the
    // closing credit box.
    EXPECT_EQ(CrLf(c.listed) + CreditBox(), box.Read("ALL.TXT"));
  }
}

// Two areas on one directory and description list are maintained, scanned
// and listed twice; the second backup holds what the first area wrote. An
// area with its own AREAHEAD gets it, the others the global one.
TEST(Maintenance, TwoAreasShareOneDirectoryAndDescriptionList) {
  MemoryMailbox box;
  // The lists of lines are, in order, the head and foot of the whole file list and the head and
  // foot of an area. The same placeholders count one area in the area foot and the whole run in
  // the last foot.
  WriteTemplates(box, {}, {"Total %FL00 files %BL00 bytes %NL00 new"},
                 {"== %AL00 =="}, {"%AL00: %FL00 files %BL00 bytes"});
  // The template that the second area names in AREAHEAD. The area foot is not replaced, so that
  // area still ends with the global one.
  box.Write("two.tpl", CrLf({"Second look at %AL00 in %IL00"}));
  WriteFileMasks(box, {"*.ZIP"}, {});
  box.Write("AREA/FOO.ZIP", "foo", kOld);
  // In lower case, so that the list after the first area and the list after the second can be told
  // apart.
  box.Write("AREA/new.zip", "new!", kOld);
  box.Write("AREA/files.bbs", CrLf({"foo.zip      Foo"}), kOld);
  box.Write("OTHER/BAR.ZIP", "ba", kOld);
  box.Write("OTHER/files.bbs", CrLf({"BAR.ZIP      Bar"}), kOld);
  const Lines config = Join(
      {kGlobalWithFileList,
       {"[AREA]", "AREANAME=One", "AREADIR=AREA", "[AREA]", "AREANAME=Two",
        "AREADIR=AREA", "AREAHEAD=two.tpl", "NODESCRIPTION=none here",
        "[AREA]", "AREANAME=Three", "AREADIR=OTHER"}});
  box.Write("VELDRIX.CFG", CrLf(config));
  ExpectFinished(box.Run(), ConsoleAfterChecks(config) +
                                "Processing Area: One\r\n"
                                "Processing Area: Two\r\n"
                                "Processing Area: Three\r\n");
  // The shared directory counts once for each area that uses it: 2 + 2 + 1 gives 5 files, and 7 +
  // 7 + 2 gives 16 bytes. The listing shows NEW.ZIP in capitals even for the first area, where the
  // list on disk still has new.zip. The text "none here" applies to the second area alone.
  EXPECT_EQ(CrLf({"== One ==",
                  Entry("FOO.ZIP", "3", "01.02.93", ' ', "Foo"),
                  Entry("NEW.ZIP", "4", "01.02.93", ' ', kNoDescription),
                  "One: 2 files 7 bytes",
                  "Second look at Two in AREA",
                  Entry("FOO.ZIP", "3", "01.02.93", ' ', "Foo"),
                  Entry("NEW.ZIP", "4", "01.02.93", ' ', "none here"),
                  "Two: 2 files 7 bytes",
                  "== Three ==",
                  Entry("BAR.ZIP", "2", "01.02.93", ' ', "Bar"),
                  "Three: 1 files 2 bytes",
                  "Total 5 files 16 bytes 0 new"}) +
                CreditBox(),
            box.Read("ALL.TXT"));
  // The first area appended the name as the directory gave it; the second
  // upper-cased it and backed up the first one's list.
  EXPECT_EQ(CrLf({"FOO.ZIP      Foo", "NEW.ZIP"}), box.Read("AREA/files.bbs"));
  EXPECT_EQ(CrLf({"FOO.ZIP      Foo", "new.zip"}), box.Read("AREA/files.bak"));
}

// Two areas on one description list with different include lists: each
// area's maintenance removes the entries its include list does not want, so
// the second area finds its own files only as bare new entries, and the
// list ends with those alone.
TEST(Maintenance, SharedDescriptionListWithDifferentIncludeLists) {
  MemoryMailbox box;
  WriteTemplates(box, {}, {}, {"== %AL00 =="}, {});
  WriteFileMasks(box, {"*.ZIP"}, {});
  // Set for the second area through INCLUDE. It takes the place of the global *.ZIP there and is
  // not added to it, so FOO.ZIP loses its entry in that area.
  box.Write("arj.lst", CrLf({"*.ARJ"}));
  box.Write("AREA/FOO.ZIP", "foo", kOld);
  box.Write("AREA/BAR.ARJ", "ba", kOld);
  box.Write("AREA/files.bbs",
            CrLf({"foo.zip      Zipped", "bar.arj      Arjed"}), kOld);
  const Lines config =
      Join({kGlobalWithFileList,
            {"[AREA]", "AREANAME=Zips", "AREADIR=AREA", "[AREA]",
             "AREANAME=Arjs", "AREADIR=AREA", "INCLUDE=arj.lst"}});
  box.Write("VELDRIX.CFG", CrLf(config));
  ExpectFinished(box.Run(), ConsoleAfterChecks(config) +
                                "Processing Area: Zips\r\n"
                                "Processing Area: Arjs\r\n");
  // BAR.ARJ has no description any more: the first area removed the line with "Arjed", and the
  // second could only append the bare name from the directory.
  EXPECT_EQ(CrLf({"== Zips ==",
                  Entry("FOO.ZIP", "3", "01.02.93", ' ', "Zipped"),
                  "== Arjs ==",
                  Entry("BAR.ARJ", "2", "01.02.93", ' ', kNoDescription)}) +
                CreditBox(),
            box.Read("ALL.TXT"));
  EXPECT_EQ(CrLf({"BAR.ARJ"}), box.Read("AREA/files.bbs"));
  // The backup is from the second area's maintenance, so it holds the list as the first area left
  // it. The line "bar.arj      Arjed" is therefore in neither file after the run.
  EXPECT_EQ(CrLf({"FOO.ZIP      Zipped"}), box.Read("AREA/files.bak"));
}

// A maintenance failure in a later area (a read-only backup) ends the run:
// the lists stay as they were, the earlier area's description list is
// maintained.
TEST(Maintenance, FailureInALaterArea) {
  MemoryMailbox box;
  WriteTemplates(box, {"head"}, {"foot"}, {"== %AL00 =="}, {"end %AL00"});
  WriteFileMasks(box, {"*.ZIP"}, {});
  box.Write("ONE/FOO.ZIP", "foo", kOld);
  box.Write("ONE/files.bbs", CrLf({"foo.zip      Foo"}), kOld);
  const std::string two = CrLf({"bar.zip      Bar"});
  box.Write("TWO/BAR.ZIP", "bar", kOld);
  box.Write("TWO/files.bbs", two, kOld);
  // The last argument makes the file read-only, so the backup for the second area cannot be
  // replaced.
  box.Write("TWO/files.bak", "old backup\r\n", kOld, false);
  const Lines config =
      Join({kGlobalWithFileList, {"[AREA]", "AREANAME=One", "AREADIR=ONE",
                                  "[AREA]", "AREANAME=Two", "AREADIR=TWO"}});
  box.Write("VELDRIX.CFG", CrLf(config));
  // An ALL.TXT from before the run, so that the check below can tell an untouched list from one
  // that was begun or replaced.
  WritePreviousLists(box, {"ALL.TXT"});
  RunResult result = box.Run();
  // The run ends with exit code 4 when a backup cannot be made.
  EXPECT_EQ(4, result.exit_code);
  // Both areas are announced, because the name is printed before the maintenance of that area
  // starts. The message gives the path with a backslash, as the program writes it.
  EXPECT_EQ(ConsoleAfterChecks(config) +
                "Processing Area: One\r\nProcessing Area: Two\r\n" +
                Fatal("Couldn't make backup of TWO\\files.bbs"),
            result.output);
  ExpectPreviousLists(box, {"ALL.TXT"});
  // The work on the first area is not undone: its name is already in capitals.
  EXPECT_EQ(CrLf({"FOO.ZIP      Foo"}), box.Read("ONE/files.bbs"));
  // Still in lower case. A rewrite would have made it BAR.ZIP, so this shows that the list is not
  // touched until its backup exists.
  EXPECT_EQ(two, box.Read("TWO/files.bbs"));
  EXPECT_EQ("old backup\r\n", box.Read("TWO/files.bak"));
  // The failing run must also clear away its working copy.
  ExpectNoWorkingCopy(box, "TWO");
}

// The include list's patterns against the area's files, one mailbox a
// pattern: a wanted new file is appended to the description list.
TEST(Maintenance, IncludePatternsMatchAsTheWildcardRulesSay) {
  struct Case {
    std::string pattern;
    std::string name;
    bool wanted;
  };
  const Case cases[] = {
      {"*.*", "FOO.ZIP", true},     {"*.*", "README", false},
      {"*.ZIP", "foo.zip", true},   {"FILES.*", "FILES.BBS", true},
      {"FOO*", "FOO", true},        {"???.ZIP", "ABC.ZIP", true},
      {"???.ZIP", "AB.ZIP", false}, {"*S.BBS", "FILES.BBS", true},
      {"*AB", "AAB", false},        {"F*O", "FOO", false},
      {"F*O", "FO", true},          {"*?", "AB", false},
      {"?*", "AB", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern + " " + c.name);
    MemoryMailbox box;
    WriteTemplates(box, {}, {}, {}, {});
    // The exclude pattern keeps the description list and its backup from being appended under *.*,
    // so the list can only gain the one file under test.
    WriteFileMasks(box, {c.pattern}, {"DESCRIPT.*"});
    box.Write("AREA/" + c.name, "x", kOld);
    // Written as an empty file, not left out: a missing list would be created with an empty first
    // line, and the expected text below has none.
    box.Write("AREA/DESCRIPT.ION", "");
    box.Write("VELDRIX.CFG",
              CrLf({"[GLOBAL]", "SYSTEMNAME=Box", "SYSOPNAME=Op",
                    "FILESBBS=DESCRIPT.ION", "[AREA]", "AREADIR=AREA"}));
    RunResult result = box.Run();
    EXPECT_EQ(0, result.exit_code) << result.output;
    // A wanted name appears as the directory spells it, so foo.zip stays in lower case although
    // *.ZIP matched it. An unwanted one leaves the list empty.
    EXPECT_EQ(c.wanted ? CrLf({c.name}) : "", box.Read("AREA/DESCRIPT.ION"));
  }
}

}  // namespace
