// End-to-end runs of the built program where the maintenance of the
// description lists, the area scan, the templates and the wrapping meet in
// one run: every byte of the lists and of files.bbs, and the console.

#include <gtest/gtest.h>

#include <ctime>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e_support.h"
#include "tests/mailbox_fixture.h"

namespace {

std::string Sp(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

std::string Rep(char c, int n) {
  return std::string(static_cast<std::size_t>(n), c);
}

std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string Repeat(const std::string& text, int n) {
  std::string result;
  for (int i = 0; i < n; ++i) result += text;
  return result;
}

// Local noon, n days from today (n may be negative).
std::time_t DaysFromToday(int n) {
  std::time_t now = std::time(nullptr);
  std::tm today = *std::localtime(&now);
  return LocalDate(today.tm_year + 1900, today.tm_mon + 1, today.tm_mday + n);
}

const std::time_t kOld = LocalDate(1993, 2, 1);

std::vector<std::string> Join(std::vector<std::string> a,
                              const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The settings every run needs, and the general file list in ALL.TXT fed by
// every area.
std::vector<std::string> GlobalStart() {
  return {"[GLOBAL]",     "SYSTEMNAME=Sys", "SYSOPNAME=Host",
          "SWAPTOEMS=NO", "SWAPTODISK=NO",  "FL=YES",
          "FLADDTOFL=YES", "FLNAME=ALL.TXT"};
}

// A file entry line: name field, size right-aligned in width columns, date,
// mark, description.
std::string Entry(const std::string& name, const std::string& size,
                  const std::string& date, char mark,
                  const std::string& description, int width = 8) {
  std::string size_field = size;
  if (static_cast<int>(size.size()) < width) {
    size_field = Sp(width - static_cast<int>(size.size())) + size;
  }
  return name + Sp(12 - static_cast<int>(name.size())) + " " + size_field +
         " " + date + std::string(1, mark) + " " + description;
}

// An offline entry line with the default [OFFLINE] at the default width.
std::string Offline(const std::string& name, const std::string& description) {
  return name + Sp(12 - static_cast<int>(name.size())) + " " + Sp(4) +
         "[OFFLINE]" + Sp(5) + " " + description;
}

const char kNoDescription[] = "(Description missing)";

struct AreaFile {
  std::string name;  // below the mailbox root
  int size;          // -1: a directory
  std::time_t date;
};

// One area per run: what the maintenance leaves in the description list and
// what the scan then lists from it, templates empty.
TEST(SweepListsTest, MaintenanceThenScanInOneRun) {
  const std::string today = DateText(DaysFromToday(0));
  struct Case {
    const char* what;
    std::vector<AreaFile> files;
    std::string list_name;  // the description list, below the mailbox root
    std::vector<std::string> list;
    std::vector<std::string> include;
    std::vector<std::string> exclude;
    std::vector<std::string> area;  // the [AREA] lines after its name
    std::vector<std::string> list_after;
    std::vector<std::string> listed;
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
        {"AREA/SUB.ZIP", -1, 0}},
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
        {"AREA/SUB.ZIP", -1, 0}},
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
       {{"EMPTY", -1, 0}},
       "LISTS/EMPTY.BBS",
       {"Heading line", "one.zip      One", "TWO.ZIP", "   indented"},
       {"*.ZIP"}, {},
       {"AREADIR=EMPTY", "FILESBBS=LISTS\\EMPTY.BBS"},
       {"Heading line", "ONE.ZIP      One", "TWO.ZIP", "   indented"},
       {"Heading line", Offline("ONE.ZIP", "One"),
        Offline("TWO.ZIP", kNoDescription), "   indented"}},
      {"an area directory without files and DELOFFLINES: no entry is left",
       {{"EMPTY", -1, 0}},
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
    MailboxFixture box;
    WriteTemplates(box, {}, {}, {}, {});
    WriteFileMasks(box, c.include, c.exclude);
    for (const AreaFile& file : c.files) {
      if (file.size < 0) {
        box.MakeDirectory(file.name);
      } else {
        box.Write(file.name, Rep('x', file.size), file.date);
      }
    }
    box.Write(c.list_name, CrLf(c.list), kOld);
    std::vector<std::string> config =
        Join(Join(GlobalStart(), {"[AREA]", "AREANAME=Files"}), c.area);
    box.Write("VELDRIX.CFG", CrLf(config));
    MailboxFixture::Result result = box.Run({});
    ExpectFinished(result,
                   ConsoleAfterChecks(config) + "Processing Area: Files\r\n");
    EXPECT_EQ(CrLf(c.list_after), box.Read(c.list_name));
    EXPECT_EQ(CrLf(c.listed) + CreditBox(), box.Read("ALL.TXT"));
  }
}

// Two areas on one directory and description list are maintained, scanned
// and listed twice; the second backup holds what the first area wrote. An
// area with its own AREAHEAD gets it, the others the global one.
TEST(SweepListsTest, TwoAreasShareOneDirectoryAndDescriptionList) {
  MailboxFixture box;
  WriteTemplates(box, {}, {"Total %FL00 files %BL00 bytes %NL00 new"},
                 {"== %AL00 =="}, {"%AL00: %FL00 files %BL00 bytes"});
  box.Write("two.tpl", CrLf({"Second look at %AL00 in %IL00"}));
  WriteFileMasks(box, {"*.ZIP"}, {});
  box.Write("AREA/FOO.ZIP", "foo", kOld);
  box.Write("AREA/new.zip", "new!", kOld);
  box.Write("AREA/files.bbs", CrLf({"foo.zip      Foo"}), kOld);
  box.Write("OTHER/BAR.ZIP", "ba", kOld);
  box.Write("OTHER/files.bbs", CrLf({"BAR.ZIP      Bar"}), kOld);
  std::vector<std::string> config = Join(
      GlobalStart(),
      {"[AREA]", "AREANAME=One", "AREADIR=AREA", "[AREA]", "AREANAME=Two",
       "AREADIR=AREA", "AREAHEAD=two.tpl", "NODESCRIPTION=none here",
       "[AREA]", "AREANAME=Three", "AREADIR=OTHER"});
  box.Write("VELDRIX.CFG", CrLf(config));
  MailboxFixture::Result result = box.Run({});
  ExpectFinished(result, ConsoleAfterChecks(config) +
                             "Processing Area: One\r\n"
                             "Processing Area: Two\r\n"
                             "Processing Area: Three\r\n");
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

// Wrapping is an area setting: each area wraps by its own switch and widths;
// list and area frames are never wrapped, whatever their length.
TEST(SweepListsTest, WrappingPerArea) {
  MailboxFixture box;
  const std::string long_head = "List head " + Repeat("-------- ", 10);
  const std::string long_foot = "%AL00 foot " + Repeat("======== ", 10);
  WriteTemplates(box, {long_head}, {}, {}, {long_foot});
  WriteFileMasks(box, {"*.ZIP"}, {});
  box.Write("ONE/FOO.ZIP", "foo", kOld);
  const std::string desc47 = Rep('a', 20) + " " + Rep('b', 26);
  const std::string desc48 = Rep('c', 40) + " " + Rep('d', 7);
  const std::string unit = Rep('w', 9) + " ";
  box.Write("ONE/files.bbs",
            CrLf({"FOO.ZIP      " + desc47, "FOO.ZIP      " + desc48,
                  // 303 characters: read as 255, the entry cut at 255.
                  "FOO.ZIP      " + Repeat(unit, 29),
                  "FOO.ZIP      " + Rep('p', 44) + " %YL10|"}),
            kOld);
  box.Write("TWO/FOO.ZIP", "foo", kOld);
  box.Write("TWO/files.bbs", CrLf({"FOO.ZIP      " + Repeat(unit, 8)}), kOld);
  box.Write("THREE/BIG.ZIP", Rep('b', 1234567), kOld);
  box.Write("THREE/files.bbs",
            CrLf({"BIG.ZIP      one two three four five six seven"}), kOld);
  std::vector<std::string> config = Join(
      GlobalStart(),
      {"WRAPDESCRIPTION=YES", "[AREA]", "AREANAME=One", "AREADIR=ONE",
       "[AREA]", "AREANAME=Two", "AREADIR=TWO", "WRAPDESCRIPTION=NO",
       "[AREA]", "AREANAME=Three", "AREADIR=THREE", "BYTESWIDTH=3",
       "WRAPWIDTH=20"});
  box.Write("VELDRIX.CFG", CrLf(config));
  MailboxFixture::Result result = box.Run({});
  ExpectFinished(result, ConsoleAfterChecks(config) +
                             "Processing Area: One\r\n"
                             "Processing Area: Two\r\n"
                             "Processing Area: Three\r\n");
  const std::string foo = Entry("FOO.ZIP", "3", "01.02.93", ' ', "");
  ASSERT_EQ(32u, foo.size());
  const std::string foot = " foot " + Repeat("======== ", 10);
  std::vector<std::string> lines = {
      long_head,
      // 79 characters stay whole; 80 are cut at the last space.
      foo + desc47,
      foo + Rep('c', 40) + " ",
      Sp(32) + Rep('d', 7),
      // Cut at 255 before wrapping: 22 units and three letters are left.
      foo + Repeat(unit, 4),
      Sp(32) + Repeat(unit, 4),
      Sp(32) + Repeat(unit, 4),
      Sp(32) + Repeat(unit, 4),
      Sp(32) + Repeat(unit, 4),
      Sp(32) + Repeat(unit, 2) + "www",
      // The placeholder counts unexpanded, moves on whole and expands there.
      foo + Rep('p', 44) + " ",
      Sp(32) + "Host      |",
      "One" + foot,
      foo + TrimRight(Repeat(unit, 8)),
      "Two" + foot,
      // A size wider than its column: the cut does not adjust to it.
      Entry("BIG.ZIP", "1234567", "01.02.93", ' ', "one two three ", 3),
      Sp(27) + "four five six seven",
      "Three" + foot,
  };
  EXPECT_EQ(CrLf(lines) + CreditBox(), box.Read("ALL.TXT"));
}

// Last night's list, as a failed run must leave it: whole, with no
// temporary file beside it.
const char kLastNight[] = "last night's list\r\n";

void ExpectLastNightsList(const MailboxFixture& box) {
  EXPECT_EQ(kLastNight, box.Read("ALL.TXT"));
  for (const std::string& name : Names(box, ".")) {
    EXPECT_NE('.', name[0]) << name;
  }
}

// A malformed placeholder in a list header ends the run before any area:
// the list and the description list stay as they were.
TEST(SweepListsTest, MalformedPlaceholderInTheListHeader) {
  struct Case {
    std::vector<std::string> list_head;
    std::string sysop;
    std::string message;
  } cases[] = {
      {{"first", "%YL5x tail"}, "Host", "%YL5x"},
      {{"line ends in %YL5"}, "Host", "%YL5"},
      {{"first", "second", "line ends in %"}, "Host", "%"},
      // The value inserts itself again and again until the cut at 255
      // leaves the placeholder without its second digit.
      {{"%YL00"}, "A%YL00", "%YL0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    MailboxFixture box;
    WriteTemplates(box, c.list_head, {}, {}, {});
    WriteFileMasks(box, {"*.ZIP"}, {});
    box.Write("AREA/FOO.ZIP", "foo", kOld);
    const std::string list = CrLf({"foo.zip      Foo"});
    box.Write("AREA/files.bbs", list, kOld);
    std::vector<std::string> config = Join(
        {"[GLOBAL]", "SYSTEMNAME=Sys", "SYSOPNAME=" + c.sysop, "SWAPTOEMS=NO",
         "SWAPTODISK=NO", "FL=YES", "FLADDTOFL=YES", "FLNAME=ALL.TXT"},
        {"[AREA]", "AREANAME=Files", "AREADIR=AREA"});
    box.Write("VELDRIX.CFG", CrLf(config));
    box.Write("ALL.TXT", kLastNight);
    MailboxFixture::Result result = box.Run({});
    EXPECT_EQ(7, result.exit_code);
    EXPECT_EQ(ConsoleAfterChecks(config) + "Error: " + c.message +
                  " is not a valid template!\r\n",
              result.output);
    ExpectLastNightsList(box);
    EXPECT_EQ(list, box.Read("AREA/files.bbs"));
    EXPECT_FALSE(box.Exists("AREA/files.bak"));
  }
}

// Values that are empty, another template character that leaves "%" alone
// in descriptions and frames, and the clock placeholders.
TEST(SweepListsTest, EmptyValuesAndAnotherTemplateCharacter) {
  MailboxFixture box;
  WriteTemplates(box, {"%YL00 #yr06 100%", "#TL00|#DL00"}, {"#FL00 in all"},
                 {"[#AL00#ZL00] [#AL00 #ZL00] [#AC04] [%AL00]"},
                 {"#FL00 files, 50% of #ZL00"});
  WriteFileMasks(box, {"*.ZIP"}, {});
  box.Write("AREA/FOO.ZIP", "foo", kOld);
  box.Write("AREA/files.bbs", CrLf({"FOO.ZIP      100% pure #YL00 #FL00"}),
            kOld);
  // No AREANAME: its value is empty.
  std::vector<std::string> config = Join(
      GlobalStart(), {"TEMPLATECHAR=#", "[AREA]", "AREADIR=AREA"});
  box.Write("VELDRIX.CFG", CrLf(config));
  MailboxFixture::Result result = box.Run({});
  ExpectFinished(result, ConsoleAfterChecks(config) + "Processing Area: \r\n");
  std::string list = box.Read("ALL.TXT");
  // The clock line: the time of the run and today's date.
  const std::string first = "%YL00   Host 100%\r\n";
  const std::regex clock("[0-2][0-9]:[0-5][0-9]:[0-5][0-9]\\|" +
                         DateText(DaysFromToday(0)) + "\r\n");
  ASSERT_EQ(0u, list.find(first)) << list;
  std::size_t clock_end = list.find("\r\n", first.size()) + 2;
  EXPECT_TRUE(std::regex_match(
      list.substr(first.size(), clock_end - first.size()), clock))
      << list;
  EXPECT_EQ(CrLf({
                // The second placeholder starts where the empty value was
                // and is not seen.
                "[#ZL00] [ Sys] [    ] [%AL00]",
                Entry("FOO.ZIP", "3", "01.02.93", ' ',
                      "100% pure Host #FL00"),
                "1 files, 50% of Sys",
                "1 in all",
            }) + CreditBox(),
            list.substr(clock_end));
}

// FL and FLADDTOFL without FLNAME: the first line for the list ends the
// run. With a list header that is before any area; with empty templates it
// is the area's first entry line, after the area's maintenance.
TEST(SweepListsTest, FileListWithoutName) {
  struct Case {
    std::vector<std::string> list_head;
    std::string processing;
    std::string list_after;
    bool backup;
  } cases[] = {
      {{"head"}, "", CrLf({"foo.zip      Foo"}), false},
      {{}, "Processing Area: Files\r\n", CrLf({"FOO.ZIP      Foo"}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.processing);
    MailboxFixture box;
    WriteTemplates(box, c.list_head, {}, {}, {});
    WriteFileMasks(box, {"*.ZIP"}, {});
    box.Write("AREA/FOO.ZIP", "foo", kOld);
    box.Write("AREA/files.bbs", CrLf({"foo.zip      Foo"}), kOld);
    std::vector<std::string> config = {
        "[GLOBAL]",      "SYSTEMNAME=Sys", "SYSOPNAME=Host", "SWAPTOEMS=NO",
        "SWAPTODISK=NO", "FL=YES",         "FLADDTOFL=YES",  "[AREA]",
        "AREANAME=Files", "AREADIR=AREA"};
    box.Write("VELDRIX.CFG", CrLf(config));
    MailboxFixture::Result result = box.Run({});
    EXPECT_EQ(3, result.exit_code);
    EXPECT_EQ(ConsoleAfterChecks(config) + c.processing +
                  "Error: No FileList-name given!\r\n",
              result.output);
    EXPECT_EQ(c.list_after, box.Read("AREA/files.bbs"));
    EXPECT_EQ(c.backup, box.Exists("AREA/files.bak"));
  }
}

// An area on a bare drive, the current directory: its name in the
// templates, its request entries and its description list all go without
// a backslash.
TEST(SweepListsTest, AreaOnABareDrive) {
  MailboxFixture box;
  WriteTemplates(box, {}, {}, {"%AL00 in %IL00|"}, {});
  WriteFileMasks(box, {"*.ZIP"}, {});
  box.Write("FOO.ZIP", "foo", kOld);
  box.Write("files.bbs", CrLf({"foo.zip      Foo"}), kOld);
  std::vector<std::string> config = Join(
      GlobalStart(),
      {"BT=YES", "BTADDTOOKFILE=YES", "BTOKFILENAME=OK.LST",
       "BTKREQLISTNAME=K.LST", "BTPREQLISTNAME=P.LST", "BTAVAILNAME=AV.TXT",
       "BTKAVAILNAME=KAV.TXT", "BTPAVAILNAME=PAV.TXT",
       "BTPACKAVAILNAME=AV.ZIP", "BTPACKKAVAILNAME=KAV.ZIP",
       "BTPACKPAVAILNAME=PAV.ZIP", "FD=YES", "FDADDTOLIST=YES",
       "FDLISTNAME=FD.LST", "FDSECLISTNAME=FDS.LST", "FDALIASNAME=FDA.LST",
       "FDSECALIASNAME=FDSA.LST", "FDFLNAME=FDFL.TXT",
       "FDSECFLNAME=FDSFL.TXT", "[AREA]", "AREANAME=Root", "AREADIR=C:",
       "BTPASSWORD=pw"});
  box.Write("VELDRIX.CFG", CrLf(config));
  MailboxFixture::Result result = box.Run({});
  ExpectFinished(result, ConsoleAfterChecks(config) + "Processing Area: Root\r\n");
  EXPECT_EQ(CrLf({"Root in C:|", Entry("FOO.ZIP", "3", "01.02.93", ' ', "Foo")}) +
                CreditBox(),
            box.Read("ALL.TXT"));
  EXPECT_EQ(CrLf({"C:*.ZIP !pw"}), box.Read("OK.LST"));
  EXPECT_EQ(CrLf({"C:"}), box.Read("FD.LST"));
  EXPECT_EQ(CrLf({"FOO.ZIP      Foo"}), box.Read("files.bbs"));
  EXPECT_EQ(CrLf({"foo.zip      Foo"}), box.Read("files.bak"));
}

// Texts of the settings that reach the lists pass through the expansion like
// every other text: the area's name, NODESCRIPTION and OFFLINEDESCR, which
// is centred before its placeholder is replaced. A value is scanned again
// from its second character on.
TEST(SweepListsTest, SettingsTextsAreExpandedInTheLines) {
  MailboxFixture box;
  WriteTemplates(box, {}, {}, {"[%AL00]"}, {});
  WriteFileMasks(box, {"*.ZIP"}, {});
  box.Write("ONE/FOO.ZIP", "foo", kOld);
  box.Write("ONE/files.bbs", CrLf({"FOO.ZIP", "GONE.ZIP     Gone"}), kOld);
  box.Write("TWO/files.bbs", CrLf({"Nothing here", "LOST.ZIP"}), kOld);
  box.Write("THREE/files.bbs", "", kOld);
  // The texts of one area are back at their defaults in the next; an area
  // without a name has an empty one.
  std::vector<std::string> config = Join(
      GlobalStart(),
      {"[AREA]", "AREANAME=A%ZL00", "AREADIR=ONE", "NODESCRIPTION=by %YL00",
       "OFFLINEDESCR=%ZL00", "[AREA]", "AREANAME=%ZL00", "AREADIR=TWO",
       "[AREA]", "AREADIR=THREE"});
  box.Write("VELDRIX.CFG", CrLf(config));
  MailboxFixture::Result result = box.Run({});
  ExpectFinished(result, ConsoleAfterChecks(config) +
                             "Processing Area: A%ZL00\r\n"
                             "Processing Area: %ZL00\r\n"
                             "Processing Area: \r\n");
  EXPECT_EQ(CrLf({"[ASys]", Entry("FOO.ZIP", "3", "01.02.93", ' ', "by Host"),
                  "GONE.ZIP" + Sp(4) + " " + Sp(6) + "Sys" + Sp(7) + " Gone",
                  "[%ZL00]", "Nothing here", Offline("LOST.ZIP", kNoDescription),
                  "[]"}) +
                CreditBox(),
            box.Read("ALL.TXT"));
}

// A maintenance failure in a later area ends the run: the lists stay as
// they were, the earlier area's description list is maintained.
TEST(SweepListsTest, MaintenanceFailureInALaterArea) {
  MailboxFixture box;
  WriteTemplates(box, {"head"}, {"foot"}, {"== %AL00 =="}, {"end %AL00"});
  WriteFileMasks(box, {"*.ZIP"}, {});
  box.Write("ONE/FOO.ZIP", "foo", kOld);
  box.Write("ONE/files.bbs", CrLf({"foo.zip      Foo"}), kOld);
  const std::string two = CrLf({"bar.zip      Bar"});
  box.Write("TWO/BAR.ZIP", "bar", kOld);
  box.Write("TWO/files.bbs", two, kOld);
  box.Write("TWO/files.bak", "old backup\r\n");
  MakeReadOnly(box, "TWO/files.bak");
  std::vector<std::string> config =
      Join(GlobalStart(), {"[AREA]", "AREANAME=One", "AREADIR=ONE", "[AREA]",
                           "AREANAME=Two", "AREADIR=TWO"});
  box.Write("VELDRIX.CFG", CrLf(config));
  box.Write("ALL.TXT", kLastNight);
  MailboxFixture::Result result = box.Run({});
  EXPECT_EQ(4, result.exit_code);
  EXPECT_EQ(ConsoleAfterChecks(config) +
                "Processing Area: One\r\nProcessing Area: Two\r\n"
                "Error: Couldn't make backup of TWO\\files.bbs!\r\n",
            result.output);
  ExpectLastNightsList(box);
  EXPECT_EQ(CrLf({"FOO.ZIP      Foo"}), box.Read("ONE/files.bbs"));
  EXPECT_EQ(two, box.Read("TWO/files.bbs"));
  EXPECT_EQ("old backup\r\n", box.Read("TWO/files.bak"));
}

// Two areas on one description list with different include lists: each
// area's maintenance removes the entries its include list does not want, so
// the second area finds its own files only as bare new entries, and the
// list ends with those alone.
TEST(SweepListsTest, SharedDescriptionListWithDifferentIncludeLists) {
  MailboxFixture box;
  WriteTemplates(box, {}, {}, {"== %AL00 =="}, {});
  WriteFileMasks(box, {"*.ZIP"}, {});
  box.Write("arj.lst", CrLf({"*.ARJ"}));
  box.Write("AREA/FOO.ZIP", "foo", kOld);
  box.Write("AREA/BAR.ARJ", "ba", kOld);
  box.Write("AREA/files.bbs",
            CrLf({"foo.zip      Zipped", "bar.arj      Arjed"}), kOld);
  std::vector<std::string> config =
      Join(GlobalStart(), {"[AREA]", "AREANAME=Zips", "AREADIR=AREA", "[AREA]",
                           "AREANAME=Arjs", "AREADIR=AREA", "INCLUDE=arj.lst"});
  box.Write("VELDRIX.CFG", CrLf(config));
  MailboxFixture::Result result = box.Run({});
  ExpectFinished(result, ConsoleAfterChecks(config) +
                             "Processing Area: Zips\r\n"
                             "Processing Area: Arjs\r\n");
  EXPECT_EQ(CrLf({"== Zips ==",
                  Entry("FOO.ZIP", "3", "01.02.93", ' ', "Zipped"),
                  "== Arjs ==",
                  Entry("BAR.ARJ", "2", "01.02.93", ' ', kNoDescription)}) +
                CreditBox(),
            box.Read("ALL.TXT"));
  EXPECT_EQ(CrLf({"BAR.ARJ"}), box.Read("AREA/files.bbs"));
  EXPECT_EQ(CrLf({"FOO.ZIP      Zipped"}), box.Read("AREA/files.bak"));
}

// The credit box is scanned like every other line: a template character
// that occurs in it ends every run there, and the list stays as it was.
TEST(SweepListsTest, TemplateCharacterInTheCreditBox) {
  struct Case {
    std::string template_char;
    std::string message;
  } cases[] = {
      {"C", "Compi"},
      {"\xCD", Rep('\xCD', 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    MailboxFixture box;
    WriteTemplates(box, {}, {"foot"}, {}, {});
    WriteFileMasks(box, {"*.ZIP"}, {});
    box.Write("AREA/FOO.ZIP", "foo", kOld);
    box.Write("AREA/files.bbs", CrLf({"FOO.ZIP      Foo"}), kOld);
    std::vector<std::string> config = Join(
        GlobalStart(), {"TEMPLATECHAR=" + c.template_char, "[AREA]",
                        "AREANAME=Files", "AREADIR=AREA"});
    box.Write("VELDRIX.CFG", CrLf(config));
    box.Write("ALL.TXT", kLastNight);
    MailboxFixture::Result result = box.Run({});
    EXPECT_EQ(7, result.exit_code);
    EXPECT_EQ(ConsoleAfterChecks(config) + "Processing Area: Files\r\nError: " +
                  c.message + " is not a valid template!\r\n",
              result.output);
    ExpectLastNightsList(box);
  }
}

}  // namespace
