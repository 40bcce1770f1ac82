/*
 * Runs ProcessArea against an in-memory host and compares the resulting list files, console text,
 * exit codes and counters with values worked out by hand. AreaWorld sets up the settings,
 * templates and open FileList; a test changes what it needs, adds files and a FILES.BBS, and then
 * processes the area. Scan expects success and returns the closed FileList, while tests of failing
 * runs call Process and read the files themselves. The clock is fixed, so new-file marks depend
 * only on the dates a test gives its files. Expected lines are built column by column: name, size,
 * date with mark, description.
 */
#include "lists/area_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "config/settings.h"
#include "host/memory_host.h"
#include "host/text_file.h"
#include "lists/area_directory.h"
#include "lists/files_bbs.h"
#include "lists/list_test_support.h"
#include "util/country.h"

using list_test::CloseLists;
using list_test::OpenList;
using list_test::Sp;

namespace {

// One mailbox with one area C:\FILES\ (host /FILES), its templates and
// include lists in the current directory, and the FileList open.
struct AreaWorld {
  // Declared before console and list_run, which are constructed from it: members are initialized
  // in declaration order. The same holds for country.
  host::MemoryHost mem;
  Console console{mem};
  CountryFormat country;
  // Copied into area_settings by the constructor, so a later change here does not reach the area.
  // A test that wants a setting in both places has to set it twice.
  SettingsBlock global;
  SettingsBlock area_settings;
  ListRun list_run{mem, country};

  // The order matters in two places: area_settings is copied from global before the area's own
  // names are set, and the FileList is opened last, when its settings are complete.
  AreaWorld() {
    country.available = true;
    country.date_order = DateOrder::kDayMonthYear;
    country.date_separator = '.';
    // Today for every test: a file dated 1995-06-01 is 14 days old, one from 1990 is far outside
    // the new-file days.
    mem.SetNow(host::LocalDateTime{1995, 6, 15, 12, 0, 0});
    mem.AddDirectory("/TMP");
    mem.AddDirectory("/FILES");
    // Expands to the area name, "== Games ==" here. Tests that look only at entry lines replace
    // this template and the footer with empty files.
    mem.AddFile("/cwd/areahead.tpl", "== %AL00 ==\r\n");
    // Takes the counts of the area, not of the run, so it also shows whether the area counters
    // were zeroed before the area.
    mem.AddFile("/cwd/areafoot.tpl",
                "%FL00 files, %NL00 new, %OL00 offline, %BL00 bytes\r\n");
    // Everything is wanted but the description list and its backup.
    mem.AddFile("/cwd/include.lst", "*\r\n");
    mem.AddFile("/cwd/exclude.lst", "FILES.*\r\n");
    SettingsBlock& g = global;
    g.FL = true;
    g.FLADDTOFL = true;
    g.FLNAME = "ALLFILES.TXT";
    g.TEMPDIR = "C:\\TMP\\";
    area_settings = g;
    area().AREANAME = "Games";
    area().AREADIR = "C:\\FILES\\";
    area().FILESBBS = "C:\\FILES\\FILES.BBS";
    OpenList(mem, list_run, ListKind::kFileList, "ALLFILES.TXT",
             "/cwd/ALLFILES.TXT");
  }

  SettingsBlock& area() { return area_settings; }

  void AddAreaFile(const std::string& name, std::size_t size,
                   host::LocalDateTime date) {
    mem.AddFile("/FILES/" + name, std::string(size, 'x'), date);
  }

  // Opens one more list beside the FileList. The area feeds it only when the matching mailer and
  // add settings are on as well.
  void Open(ListKind kind, const std::string& name) {
    OpenList(mem, list_run, kind, name, "/cwd/" + name);
  }

  // Lists the area; the exit code it fails with (shown on the console), or
  // -1.
  int Process() {
    return ExitCodeOf(
        [&](RunError* e) {
          return ProcessArea(console, list_run, area_settings, e);
        },
        -1, &console);
  }

  // Lists the area, closes the lists and returns the FileList.
  std::string Scan() {
    // -1 stands for success, since Process returns the exit code otherwise. The console text is
    // printed with a mismatch, because it holds the error message.
    EXPECT_EQ(-1, Process()) << mem.console();
    return Finish();
  }

  // Kept apart from Scan so that a test can let Process fail and still look at the closed
  // FileList.
  std::string Finish() {
    CloseLists(mem, list_run);
    return mem.Contents("/cwd/ALLFILES.TXT");
  }
};

// The array length keeps NUL bytes inside the literal, where construction from a plain pointer
// would stop at the first one. N - 1 leaves out only the terminating NUL.
template <std::size_t N>
std::string Bytes(const char (&text)[N]) {
  return std::string(text, N - 1);
}

// The hour is fixed, as entry lines show only the date.
constexpr host::LocalDateTime Day(int year, int month, int day) {
  return host::LocalDateTime{year, month, day, 10, 0, 0};
}

}  // namespace

// A line is an entry when its first twelve characters form a plain file name. Twelve dashes
// qualify and come out offline, while the indented continuation line passes through unchanged.
// PROGRAM1.ZIP fills all twelve columns, so its description follows without a blank. Wildcard
// entries show the pattern as name, with the size and date of the file they match.
TEST(AreaScan, EntriesOnlineOfflineAndOtherLines) {
  AreaWorld w;
  w.AddAreaFile("FOO.ZIP", 12345, Day(1995, 6, 1));
  w.AddAreaFile("old.arj", 2000, Day(1990, 1, 1));
  w.AddAreaFile("ABC.TXT", 10, Day(1995, 6, 10));
  w.AddAreaFile("README.TXT", 20, Day(1995, 6, 10));
  w.AddAreaFile("PROGRAM1.ZIP", 500, Day(1995, 6, 15));
  w.mem.AddFile("/FILES/FILES.BBS",
                "Games of the month\r\n"
                "foo.zip     A nice file\r\n"
                "OLD.ARJ     Old game   \r\n"
                "BAR.ZIP\r\n"
                "                        continuation line\r\n"
                "------------\r\n"
                "F?O.ZIP     pattern\r\n"
                "*.TXT       texts\r\n"
                "ABC.TXT\r\n"
                "PROGRAM1.ZIPDescription\r\n"
                "README.TXT  Read me\r\n"
                "\r\n");
  std::string list = w.Scan();
  // 4 + 9 + 5 = 18 columns, the same as size (8), blank, date (8) and mark (1), so descriptions
  // line up whether a file is there or not.
  const std::string offline = Sp(4) + "[OFFLINE]" + Sp(5);
  EXPECT_EQ(CrLfLines({
                "== Games ==",
                "Games of the month",
                "FOO.ZIP" + Sp(5) + " " + Sp(3) + "12345 01.06.95* A nice file",
                "OLD.ARJ" + Sp(5) + " " + Sp(4) + "2000 01.01.90  Old game",
                "BAR.ZIP" + Sp(5) + " " + offline + " (Description missing)",
                "                        continuation line",
                "------------ " + offline + " (Description missing)",
                "F?O.ZIP" + Sp(5) + " " + Sp(3) + "12345 01.06.95* pattern",
                "*.TXT" + Sp(7) + " " + Sp(6) + "10 10.06.95* texts",
                "ABC.TXT" + Sp(5) + " " + Sp(6) +
                    "10 10.06.95* (Description missing)",
                "PROGRAM1.ZIP " + Sp(5) + "500 15.06.95* Description",
                "README.TXT" + Sp(2) + " " + Sp(6) + "20 10.06.95* Read me",
                "",
                "7 files, 6 new, 2 offline, 27230 bytes",
            }),
            list);
  EXPECT_EQ("Processing Area: Games\r\n", w.mem.console());
  // No area ran before this one, so the run totals equal the footer. Files matched twice count
  // twice: 12345 + 2000 + 12345 + 10 + 10 + 500 + 20 = 27230 bytes. Only the 1990 file among the
  // seven is not new.
  const ListCounter& c = w.list_run.counters[ListKind::kFileList];
  EXPECT_EQ(7, c.total.files);
  EXPECT_EQ(6, c.total.new_files);
  EXPECT_EQ(2, c.total.offline);
  EXPECT_EQ(27230, c.total.bytes);
}

// Each file has its own size from 1 to 4, so the size in a line tells which file a pattern found.
TEST(AreaScan, PatternsTakeTheFirstFileInSearchOrder) {
  AreaWorld w;
  w.mem.AddFile("/cwd/areahead.tpl", "");
  w.mem.AddFile("/cwd/areafoot.tpl", "");
  // Search order is by name: AB before AB-X, abc.txt before ABD.TXT.
  w.AddAreaFile("AB-X", 2, Day(1990, 1, 1));
  // Added after AB-X, and ABD.TXT before abc.txt, so that the order of adding cannot give the
  // expected result. The lower-case name also rules out plain byte order, in which ABD.TXT would
  // come before abc.txt.
  w.AddAreaFile("AB", 1, Day(1990, 1, 1));
  w.AddAreaFile("ABD.TXT", 4, Day(1990, 1, 1));
  w.AddAreaFile("abc.txt", 3, Day(1990, 1, 1));
  w.mem.AddFile("/FILES/FILES.BBS",
                "AB*         p1\r\nAB?.TXT     p2\r\n*.TXT       p3\r\n"
                "ab.         p4\r\nAB-X        x\r\nABC.TXT     c\r\n"
                "ABD.TXT     d\r\nZ*          none\r\n");
  // Builds a line for a one-digit size: seven blanks and the digit fill the eight-column size
  // field. The name is shown in upper case and as listed, so "ab." becomes "AB." although the file
  // found is AB.
  auto line = [](const std::string& name, char size, const std::string& d) {
    return name + Sp(12 - static_cast<int>(name.size())) + " " + Sp(7) +
           std::string(1, size) + " 01.01.90  " + d;
  };
  EXPECT_EQ(
      CrLfLines({line("AB*", '1', "p1"), line("AB?.TXT", '3', "p2"),
                 line("*.TXT", '3', "p3"), line("AB.", '1', "p4"),
                 line("AB-X", '2', "x"), line("ABC.TXT", '3', "c"),
                 line("ABD.TXT", '4', "d"),
                 "Z*" + Sp(10) + " " + Sp(4) + "[OFFLINE]" + Sp(5) + " none"}),
      w.Scan());
}

TEST(AreaScan, NewFileMark) {
  struct Case {
    const char* what;
    int days;
    host::LocalDateTime date;
    char want_mark;
  };
  // Today is 1995-06-15. 16 May is exactly 30 days back and still new, 15 May is 31 and not.
  // Future dates are measured the same way: 18 June is 3 days ahead and within 5, 25 June is 10
  // ahead and beyond. 15 October 1994 lies 243 days back, inside 255.
  const Case cases[] = {
      {"NEWFILESDAYS 0: today", 0, Day(1995, 6, 15), '+'},
      {"NEWFILESDAYS 0: yesterday", 0, Day(1995, 6, 14), ' '},
      {"NEWFILESDAYS 0: tomorrow", 0, Day(1995, 6, 16), ' '},
      {"at the limit", 30, Day(1995, 5, 16), '+'},
      {"one day beyond", 30, Day(1995, 5, 15), ' '},
      {"future within the days", 5, Day(1995, 6, 18), '+'},
      {"future beyond the days", 5, Day(1995, 6, 25), ' '},
      {"NEWFILESDAYS 255", 255, Day(1994, 10, 15), '+'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AreaWorld w;
    w.mem.AddFile("/cwd/areahead.tpl", "");
    w.mem.AddFile("/cwd/areafoot.tpl", "%NL00 new\r\n");
    w.area().NEWFILESDAYS = static_cast<std::uint8_t>(c.days);
    // Differs from the '*' the other tests see, so the mark must come from the setting.
    w.area().NEWFILESCHAR = '+';
    w.AddAreaFile("A.ZIP", 1, c.date);
    w.mem.AddFile("/FILES/FILES.BBS", "A.ZIP       d\r\n");
    // Day and month are padded to two digits. The year needs no padding, as the cases use only
    // 1994 and 1995.
    std::string date = std::string(c.date.day < 10 ? "0" : "") +
                       std::to_string(c.date.day) + "." +
                       (c.date.month < 10 ? "0" : "") +
                       std::to_string(c.date.month) + "." +
                       std::to_string(c.date.year % 100);
    // The footer has to agree with the mark: the same decision sets the character in the line and
    // the count of new files.
    EXPECT_EQ(CrLfLines({"A.ZIP" + Sp(7) + " " + Sp(7) + "1 " + date +
                             std::string(1, c.want_mark) + " d",
                         std::string(c.want_mark == '+' ? "1" : "0") + " new"}),
              w.Scan());
  }
}

TEST(AreaScan, AreaLayoutSettings) {
  AreaWorld w;
  w.mem.AddFile("/cwd/areahead.tpl", "");
  w.mem.AddFile("/cwd/areafoot.tpl", "");
  // Narrower than one of the sizes: 123456 is shown whole and pushes its line to the right, while
  // 12 is padded to three columns.
  w.area().BYTESWIDTH = 3;
  // Longer than its field, which shrinks with BYTESWIDTH: 3 + 1 + 8 + 1 = 13 columns, so the text
  // is cut to "--- file is n".
  w.area().OFFLINEDESCR = "--- file is not here ---";
  w.area().NODESCRIPTION = "no words";
  w.AddAreaFile("BIG.ZIP", 123456, Day(1990, 1, 1));
  w.AddAreaFile("SMALL.ZIP", 12, Day(1990, 1, 1));
  w.mem.AddFile("/FILES/FILES.BBS",
                "BIG.ZIP     big\r\nSMALL.ZIP   \r\nGONE.ZIP    gone\r\n");
  EXPECT_EQ(CrLfLines({
                "BIG.ZIP" + Sp(5) + " 123456 01.01.90  big",
                "SMALL.ZIP" + Sp(3) + " " + Sp(1) + "12 01.01.90  no words",
                "GONE.ZIP" + Sp(4) + " --- file is n gone",
            }),
            w.Scan());
}

TEST(AreaScan, CountsOnlyTheListsTheAreaFeeds) {
  AreaWorld w;
  SettingsBlock& g = w.global;
  g.BT = true;
  g.BTADDTOAVAIL = true;
  g.BTAVAILNAME = "AVAIL.TXT";
  w.area().BT = true;
  w.area().BTAVAILNAME = "AVAIL.TXT";
  // ProcessArea goes by the area's settings, so this switch wins over the one in global.
  w.area().BTADDTOAVAIL = false;  // this area leaves itself out of AVAIL
  w.Open(ListKind::kAvail, "AVAIL.TXT");
  w.AddAreaFile("A.ZIP", 100, Day(1995, 6, 15));
  w.mem.AddFile("/FILES/FILES.BBS", "A.ZIP       d\r\nB.ZIP\r\n");
  // Run totals from earlier areas stay; area values start again.
  ListCounter& fl = w.list_run.counters[ListKind::kFileList];
  // Stands for areas listed earlier: the total must grow from 10 to 11, whereas the area count of
  // 4 must be dropped and end at 1.
  fl.total.files = 10;
  fl.area.files = 4;
  // Beyond 32 bits, so the sum is right only if the byte count is carried in a wider type.
  fl.total.bytes = 5000000000LL;
  fl.area.bytes = 7;
  std::string list = w.Scan();
  // The list was open during the run, yet not even the area header went into it.
  EXPECT_EQ("", w.mem.Contents("/cwd/AVAIL.TXT"));
  EXPECT_EQ(CrLfLines({"== Games ==",
                       "A.ZIP" + Sp(7) + " " + Sp(5) + "100 15.06.95* d",
                       "B.ZIP" + Sp(7) + " " + Sp(4) + "[OFFLINE]" + Sp(5) +
                           " (Description missing)",
                       "1 files, 1 new, 1 offline, 100 bytes"}),
            list);
  EXPECT_EQ(11, fl.total.files);
  EXPECT_EQ(1, fl.area.files);
  EXPECT_EQ(5000000100LL, fl.total.bytes);
  EXPECT_EQ(100, fl.area.bytes);
  const ListCounter& avail = w.list_run.counters[ListKind::kAvail];
  EXPECT_EQ(0, avail.total.files);
  EXPECT_EQ(0, avail.total.offline);
  EXPECT_EQ(0, avail.total.bytes);
}

TEST(AreaScan, RequestEntries) {
  AreaWorld w;
  // Two patterns give two lines per BinkleyTerm list. The second shows that a leading semicolon
  // and a blank are taken as part of the pattern.
  w.mem.AddFile("/cwd/include.lst", "*\r\n; all\r\n");
  w.mem.AddFile("/FILES/FILES.BBS", "");
  SettingsBlock& a = w.area();
  a.BT = true;
  a.BTOKFILENAME = "OKFILE.LST";
  a.BTKREQLISTNAME = "OKFILE.LST";  // shares the OKFILE
  a.BTPREQLISTNAME = "PROT.LST";
  a.BTADDTOOKFILE = true;
  a.BTADDTOKREQLIST = true;
  a.BTADDTOPREQLIST = true;
  a.BTPASSWORD = "Secret";
  a.FD = true;
  a.FDLISTNAME = "FDLIST.LST";
  a.FDSECLISTNAME = "FDLIST.LST";  // shares the LIST
  a.FDADDTOLIST = true;
  a.FDADDTOSECLIST = true;
  w.Open(ListKind::kOkFile, "OKFILE.LST");
  // Marks the list as sharing the file opened for the OKFILE, by name and owner.
  // WriteRequestEntries itself compares only the names in the area settings.
  w.list_run.lists[ListKind::kKnownReqList].name = "OKFILE.LST";
  w.list_run.lists[ListKind::kKnownReqList].owner =
      static_cast<int>(ListKind::kOkFile);
  w.Open(ListKind::kProtReqList, "PROT.LST");
  w.Open(ListKind::kFdList, "FDLIST.LST");
  w.list_run.lists[ListKind::kFdSecList].name = "FDLIST.LST";
  w.list_run.lists[ListKind::kFdSecList].owner =
      static_cast<int>(ListKind::kFdList);
  w.Scan();
  // Each pattern appears once although two settings name this file; without the check for an
  // earlier equal name the lines would be there twice. PROT.LST has a name of its own and gets the
  // full set again.
  EXPECT_EQ(CrLfLines({"C:\\FILES\\* !Secret", "C:\\FILES\\; all !Secret"}),
            w.mem.Contents("/cwd/OKFILE.LST"));
  EXPECT_EQ(CrLfLines({"C:\\FILES\\* !Secret", "C:\\FILES\\; all !Secret"}),
            w.mem.Contents("/cwd/PROT.LST"));
  // FrontDoor lists take the directory alone, without its trailing backslash and without patterns.
  EXPECT_EQ(CrLfLines({"C:\\FILES"}), w.mem.Contents("/cwd/FDLIST.LST"));
}

// The names and add switches are set but the mailers are off, so each row is skipped before its
// name is looked at.
TEST(AreaScan, RequestListsNeedTheirMailer) {
  AreaWorld w;
  w.mem.AddFile("/FILES/FILES.BBS", "");
  SettingsBlock& a = w.area();
  a.BTOKFILENAME = "OKFILE.LST";
  a.BTADDTOOKFILE = true;  // BT is NO
  a.FDLISTNAME = "FDLIST.LST";
  a.FDADDTOLIST = true;  // FD is NO
  w.Open(ListKind::kOkFile, "OKFILE.LST");
  w.Open(ListKind::kFdList, "FDLIST.LST");
  w.Scan();
  EXPECT_EQ("", w.mem.Contents("/cwd/OKFILE.LST"));
  EXPECT_EQ("", w.mem.Contents("/cwd/FDLIST.LST"));
}

// Each case switches on one add setting and leaves its name empty. The empty name has to be
// reported before names are compared: in the KNOWNREQLIST, PROTREQLIST and SECLIST cases the
// earlier names are empty too, and equal names would otherwise pass as a shared list.
TEST(AreaScan, MissingRequestListNameEndsTheRunAfterTheArea) {
  struct Case {
    const char* message;
    void (*set)(SettingsBlock&);
  };
  const Case cases[] = {
      {"No OKFILE filename given",
       [](SettingsBlock& a) { a.BT = a.BTADDTOOKFILE = true; }},
      {"No KNOWNREQLIST filename given",
       [](SettingsBlock& a) { a.BT = a.BTADDTOKREQLIST = true; }},
      {"No PROTREQLIST filename given",
       [](SettingsBlock& a) { a.BT = a.BTADDTOPREQLIST = true; }},
      {"No LIST filename given",
       [](SettingsBlock& a) { a.FD = a.FDADDTOLIST = true; }},
      {"No SECLIST filename given",
       [](SettingsBlock& a) { a.FD = a.FDADDTOSECLIST = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    AreaWorld w;
    w.mem.AddFile("/FILES/FILES.BBS", "Just a line\r\n");
    c.set(w.area());
    // Request entries are written last, after the footer, so the failure comes when the area's own
    // text is already done.
    EXPECT_EQ(3, w.Process());
    EXPECT_EQ("Processing Area: Games\r\nError: " + std::string(c.message) +
                  "!\r\n",
              w.mem.console());
    // The area itself is complete in the file lists.
    EXPECT_EQ(CrLfLines({"== Games ==", "Just a line",
                         "0 files, 0 new, 0 offline, 0 bytes"}),
              w.Finish());
  }
}

TEST(AreaScan, SizeAndDateOfTheFileAsItIsAfterMaintenance) {
  AreaWorld w;
  w.mem.AddFile("/cwd/areahead.tpl", "");
  w.mem.AddFile("/cwd/areafoot.tpl", "");
  // Replaces the FILES.* exclusion, so the description list is no longer left out of its own area.
  w.mem.AddFile("/cwd/exclude.lst", "");
  // The description list names itself; maintenance rewrites it (and adds
  // its backup), so the size listed is that of the rewritten list.
  w.mem.AddFile("/FILES/FILES.BBS", "FILES.BBS   this list\r\n",
                Day(1990, 1, 1));
  std::string list = w.Scan();
  // Expected size and date are read back after the scan, since the test cannot know beforehand
  // what the maintenance writes.
  std::string written = w.mem.Contents("/FILES/FILES.BBS");
  std::string size = std::to_string(written.size());
  host::FileStatus status = w.mem.Peek("/FILES/FILES.BBS");
  // The year is built digit by digit so that it keeps two digits: 1995 gives 9 and 5.
  std::string date = (status.modified.day < 10 ? "0" : "") +
                     std::to_string(status.modified.day) + "." +
                     (status.modified.month < 10 ? "0" : "") +
                     std::to_string(status.modified.month) + "." +
                     std::to_string(status.modified.year % 100 / 10) +
                     std::to_string(status.modified.year % 10);
  // Only the first line is compared; the maintenance may have added entries below it.
  std::string first = list.substr(0, list.find("\r\n"));
  // The '*' is part of the check: with its old date of 1990 the file would carry no mark.
  EXPECT_EQ("FILES.BBS" + Sp(3) + " " + Sp(8 - static_cast<int>(size.size())) +
                size + " " + date + "* this list",
            first);
}

TEST(AreaScan, WrappedEntriesAndOtherLines) {
  AreaWorld w;
  w.mem.AddFile("/cwd/areahead.tpl", "");
  w.mem.AddFile("/cwd/areafoot.tpl", "");
  w.area().WRAPDESCRIPTION = true;
  // Counts the description column only. It starts at column 32 (12 + 1 + 8 + 1 + 8 + 1 + 1), so a
  // full line is 52 wide. "one two three four " takes 19 columns and "five" no longer fits. The
  // heading has no name column and fills all 52 before its first break; its further lines are
  // indented like those of an entry.
  w.area().WRAPWIDTH = 20;
  w.AddAreaFile("A.ZIP", 1, Day(1990, 1, 1));
  w.mem.AddFile("/FILES/FILES.BBS",
                "A.ZIP       one two three four five six\r\n"
                "A heading line that is long enough to be wrapped as well, "
                "since every line is\r\n");
  EXPECT_EQ(
      CrLfLines({
          "A.ZIP" + Sp(7) + " " + Sp(7) + "1 01.01.90  one two three four ",
          Sp(32) + "five six",
          "A heading line that is long enough to be wrapped as ",
          Sp(32) + "well, since every ",
          Sp(32) + "line is",
      }),
      w.Scan());
}

TEST(AreaScan, EachDirectoryIsSearchedOncePerArea) {
  // The scan adds no directory search and no read per entry to what the
  // maintenance of the description list does: it reads the templates and the
  // maintained list once, for 3 entries as for 600.
  auto world = [](AreaWorld& w, int entries) {
    std::string bbs;
    for (int i = 0; i < entries; ++i) {
      std::string name = "F" + std::to_string(i) + ".ZIP";
      // Every other entry is offline, so looking up a name that is not there must not cost a
      // search either.
      if (i % 2 == 0) w.AddAreaFile(name, 1, Day(1990, 1, 1));
      bbs += name + Sp(12 - static_cast<int>(name.size())) + "file " +
             std::to_string(i) + "\r\n";
    }
    // Wildcards have to be answered from the listing the maintenance already made, like plain
    // names.
    bbs += "*.ZIP       all of them\r\nF?.ZIP\r\n*.ZIP\r\n";
    w.mem.AddFile("/FILES/FILES.BBS", bbs);
  };
  for (int entries : {3, 600}) {
    SCOPED_TRACE(entries);
    // Baseline: an equal world in which only the maintenance runs. What the scan does beyond it is
    // the difference between the two hosts' records.
    AreaWorld maintained;
    world(maintained, entries);
    AreaDirectory directory;
    RunError error;
    EXPECT_TRUE(MaintainFilesBbs(maintained.mem, maintained.area(), &directory,
                                 &error));

    AreaWorld scanned;
    world(scanned, entries);
    scanned.Scan();
    EXPECT_EQ(maintained.mem.directories_listed,
              scanned.mem.directories_listed);
    // The whole sequence is compared, so both the number of reads and their order count: header
    // template, maintained list, footer template.
    std::vector<std::string> reads = maintained.mem.files_read;
    reads.insert(reads.end(), {"/cwd/areahead.tpl", "/FILES/FILES.BBS",
                               "/cwd/areafoot.tpl"});
    EXPECT_EQ(reads, scanned.mem.files_read);
  }
}

TEST(AreaScan, HostileDescriptionListsNeverBreakTheScan) {
  // Covers NUL and high bytes, text after a 0x1A byte, overlong lines, a missing line end, names
  // made only of wildcards and dots, and stray CR and LF. The literal is split after \x1a because
  // the A of AFTER would otherwise be read as another hex digit.
  const std::string cases[] = {
      Bytes("BIN.ZIP     \x01\x02\xff\xfe binary\r\n\0\0\0\r\nA\0B.ZIP x\r\n"),
      "BEFORE.ZIP before\r\n\x1a" "AFTER.ZIP after\r\n",
      std::string(5000, 'A') + "\r\n" + std::string(3000, ' ') + "x\r\n",
      std::string(10000, 'B'),  // no line end at all
      "*\r\n?\r\n*.*\r\n????????.???\r\n**.**\r\n.\r\n..\r\n*.\r\n.ZIP\r\n",
      "\r\r\r\n\n\n\r",
      std::string(300, '*') + "\r\n" + std::string(12, '?') + "\r\n",
  };
  for (const std::string& bbs : cases) {
    // Cut to 40 characters, as some cases are thousands of bytes long.
    SCOPED_TRACE(bbs.substr(0, 40));
    AreaWorld w;
    w.mem.AddFile("/cwd/areahead.tpl", "");
    w.mem.AddFile("/cwd/areafoot.tpl", "");
    w.AddAreaFile("A.ZIP", 1, Day(1990, 1, 1));
    w.AddAreaFile("BIN.ZIP", 1, Day(1990, 1, 1));
    w.mem.AddFile("/FILES/FILES.BBS", bbs);
    std::string list = w.Scan();
    host::TextLineReader reader(list);
    std::string line;
    int lines = 0;
    while (reader.NextWhole(&line)) {
      ++lines;
      EXPECT_LE(line.size(), 255u);
    }
    // Bounds the output for the long inputs: 10000 bytes would make 40 lines even if split into
    // pieces of 255.
    EXPECT_LT(lines, 100);
    // Text behind the 0x1A byte must not reach the list.
    EXPECT_EQ(std::string::npos, list.find("AFTER.ZIP"));
  }
}

// The entry lines before a line that ends the run were written before it:
// when they cannot be written, that failure is the one shown.
TEST(AreaScan, AFailedWriteOfEarlierLinesComesBeforeALaterFault) {
  // A header larger than what the maintenance holds at its peak, so that
  // room short of the end of the run is short only for the entry lines.
  std::string header;
  for (int i = 0; i < 20; ++i) header += std::string(200, 'h') + "\r\n";
  auto prepare = [&](AreaWorld& w) {
    w.mem.AddFile("/cwd/areahead.tpl", header);
    w.AddAreaFile("A.ZIP", 1, Day(1990, 1, 1));
    // The first entry is good and is still being gathered when %Q in the second ends the run with
    // a template error.
    w.mem.AddFile("/FILES/FILES.BBS",
                  "A.ZIP       fine\r\nB.ZIP       broken %Q\r\n");
  };
  std::uintmax_t used = 0;
  {
    SCOPED_TRACE("room for everything");
    AreaWorld w;
    prepare(w);
    // The good line is in the file despite the error, because EndEntries writes the gathered lines
    // on failure too.
    EXPECT_EQ(exit_code::kTemplate, w.Process());
    used = w.mem.UsedBytes();
    EXPECT_EQ(header + CrLfLines({"A.ZIP" + Sp(7) + " " + Sp(7) +
                                  "1 01.01.90  fine"}),
              w.mem.Contents("/cwd/ALLFILES.TXT"));
  }
  {
    SCOPED_TRACE("no room for the first entry line");
    AreaWorld w;
    prepare(w);
    // One byte less than the complete run used. The header still fits, and the entry line, written
    // last, does not.
    w.mem.SetCapacityBytes(static_cast<std::int64_t>(used) - 1);
    // The failed write replaces the template error that was found first, since the lines it
    // concerns come earlier in the area.
    EXPECT_EQ(exit_code::kOutputList, w.Process());
    EXPECT_EQ("Processing Area: Games\r\nError: Couldn't write to ALLFILES.TXT!\r\n",
              w.mem.console());
  }
}

// A hand-over of gathered lines in the middle of an area that the second
// file cannot take names that file's list, and ends the area there.
TEST(AreaScan, AFailedHandOverInTheMiddleNamesItsList) {
  // Headers larger than what the maintenance holds at its peak, so that
  // the room is short only when the lines are handed over.
  std::string header;
  for (int i = 0; i < 150; ++i) header += std::string(200, 'h') + "\r\n";
  auto prepare = [&](AreaWorld& w) {
    w.mem.AddFile("/cwd/areahead.tpl", header);
    w.mem.AddFile("/cwd/areafoot.tpl", "");
    std::string bbs;
    for (int i = 0; i < 2000; ++i) {
      bbs += "F" + std::to_string(i) + ".ZIP    x\r\n";
    }
    w.mem.AddFile("/FILES/FILES.BBS", bbs);
    // Makes the area feed AVAIL.TXT besides the FileList, so every gathered block goes to two
    // files.
    w.area().BT = w.area().BTADDTOAVAIL = true;
    w.area().BTAVAILNAME = "AVAIL.TXT";
    w.Open(ListKind::kAvail, "AVAIL.TXT");
  };
  std::uintmax_t room = 0;
  {
    SCOPED_TRACE("room for everything");
    AreaWorld w;
    prepare(w);
    ASSERT_EQ(-1, w.Process()) << w.mem.console();
    const std::string list = w.mem.Contents("/cwd/ALLFILES.TXT");
    // Both files hold the same bytes, which lets the sum below work with the length of one of
    // them.
    ASSERT_EQ(list, w.mem.Contents("/cwd/AVAIL.TXT"));
    // The first hand-over: the lines up to the first that ends 64 KiB or
    // more after the header.
    const std::size_t first =
        list.find("\r\n", header.size() + 64 * 1024 - 2) + 2 - header.size();
    // Lines must remain after the first hand-over, or the failure would come at the end of the
    // area instead of in its middle. The search above starts two bytes early so that a line ending
    // at exactly 64 KiB counts.
    ASSERT_LT(first, list.size() - header.size());
    // Takes the entry lines of both files off the full use and adds one first block and 10 spare
    // bytes. The FileList can take its block; AVAIL.TXT needs just as much and finds only 10
    // bytes.
    room = w.mem.UsedBytes() - 2 * (list.size() - header.size()) + first + 10;
  }
  {
    SCOPED_TRACE("room for the first file's first hand-over only");
    AreaWorld w;
    prepare(w);
    w.mem.SetCapacityBytes(static_cast<std::int64_t>(room));
    EXPECT_EQ(exit_code::kOutputList, w.Process());
    EXPECT_EQ("Processing Area: Games\r\nError: Couldn't write to AVAIL.TXT!\r\n",
              w.mem.console());
    // Nothing of the block was written to the second file, which still ends after its header.
    EXPECT_EQ(header, w.mem.Contents("/cwd/AVAIL.TXT"));
  }
}
