// End-to-end runs of the built program that compare every list byte for
// byte: entry lines, wrapping, placeholders, per-list counters, request
// lists with their regions, and a malformed placeholder in a description.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <string>
#include <vector>

#include "mailers/setup_fd_test.h"
#include "tests/e2e_support.h"
#include "tests/mailbox_fixture.h"

namespace {

// Local noon, n days from today (n may be negative).
std::time_t DaysFromToday(int n) {
  std::time_t now = std::time(nullptr);
  std::tm today = *std::localtime(&now);
  return LocalDate(today.tm_year + 1900, today.tm_mon + 1, today.tm_mday + n);
}

std::string Sp(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

std::string Rep(char c, int n) {
  return std::string(static_cast<std::size_t>(n), c);
}

// The four templates, an include list that wants every file and an exclude
// list that keeps the description lists and their backups out.
void WriteMailboxFiles(MailboxFixture& box,
                       const std::vector<std::string>& list_head,
                       const std::vector<std::string>& list_foot,
                       const std::vector<std::string>& area_head,
                       const std::vector<std::string>& area_foot) {
  WriteTemplates(box, list_head, list_foot, area_head, area_foot);
  WriteFileMasks(box, {"*.*"}, {"FILES.*"});
}

// The settings every run needs before its own lines.
std::vector<std::string> GlobalStart() {
  return {"[GLOBAL]", "SYSTEMNAME=Sys", "SYSOPNAME=Host", "SWAPTOEMS=NO",
          "SWAPTODISK=NO"};
}

std::vector<std::string> Join(std::vector<std::string> a,
                              const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Last night's lists, as a fatal error must leave them: whole, and without
// a temporary file beside them.
void WritePreviousLists(MailboxFixture& box,
                        const std::vector<std::string>& lists) {
  for (const std::string& list : lists) box.Write(list, "last night's " + list);
}

void ExpectPreviousLists(const MailboxFixture& box,
                         const std::vector<std::string>& lists) {
  for (const std::string& list : lists) {
    EXPECT_EQ("last night's " + list, box.Read(list));
  }
  for (const std::string& name : Names(box, ".")) {
    EXPECT_NE('.', name[0]) << name;
  }
}

// Both entry forms at the default width and at a narrow one: the name field,
// size column (a wider size shifts the line), date, mark (future dates
// within the limit count as new), description trimmed of blanks only,
// NODESCRIPTION, the offline text centred and cut.
TEST(AuditListsTest, EntryLinesFollowTheListFormat) {
  MailboxFixture box;
  WriteMailboxFiles(box, {}, {}, {}, {});
  std::time_t today = DaysFromToday(0);
  std::time_t old = LocalDate(1993, 2, 1);
  box.Write("AREA/FOO.ZIP", Rep('f', 12345), today);
  box.Write("AREA/OLD.ZIP", "old", old);
  box.Write("AREA/files.bbs",
            CrLf({"FOO.ZIP      A nice file", "BAR.ZIP",
                  "old.zip        blanks around   ",
                  "LONGNAME.TXTNo space needed", "  indented line", "",
                  "OLD.ZIP     \tTab kept\t "}),
            old);
  std::time_t soon = DaysFromToday(2);
  std::time_t later = DaysFromToday(3);
  box.Write("NARROW/BIG.ZIP", Rep('b', 1234567), old);
  box.Write("NARROW/SOON.ZIP", "soon!", soon);
  box.Write("NARROW/LATE.ZIP", "la", later);
  box.Write("NARROW/FILES.BBS",
            CrLf({"BIG.ZIP      Big one", "SOON.ZIP", "LATE.ZIP     Later",
                  "GONE.ZIP"}),
            old);
  std::vector<std::string> config = Join(
      GlobalStart(),
      {"FL=YES", "FLADDTOFL=YES", "FLNAME=FILES.TXT", "NEWFILESCHAR=*",
       "[AREA]", "AREANAME=Main", "AREADIR=AREA", "[AREA]", "AREANAME=Narrow",
       "AREADIR=NARROW", "BYTESWIDTH=3", "OFFLINEDESCR=Not here at the moment",
       "NODESCRIPTION=-", "NEWFILESDAYS=2"});
  box.Write("VELDRIX.CFG", CrLf(config));
  MailboxFixture::Result result = box.Run({});
  ExpectFinished(result, ConsoleAfterChecks(config) +
                             "Processing Area: Main\r\n"
                             "Processing Area: Narrow\r\n");

  const std::string offline = Sp(4) + "[OFFLINE]" + Sp(5);
  std::vector<std::string> lines = {
      // The examples of the list format: FOO.ZIP present and new, BAR.ZIP
      // missing and without description.
      "FOO.ZIP" + Sp(5) + " " + Sp(3) + "12345 " + DateText(today) +
          "* A nice file",
      "BAR.ZIP" + Sp(5) + " " + offline + " (Description missing)",
      "OLD.ZIP" + Sp(5) + " " + Sp(7) + "3 01.02.93  blanks around",
      "LONGNAME.TXT " + offline + " No space needed",
      "  indented line",
      "",
      "OLD.ZIP" + Sp(5) + " " + Sp(7) + "3 01.02.93  \tTab kept\t",
      "BIG.ZIP" + Sp(5) + " 1234567 01.02.93  Big one",
      "SOON.ZIP" + Sp(4) + "   5 " + DateText(soon) + "* -",
      "LATE.ZIP" + Sp(4) + "   2 " + DateText(later) + "  Later",
      "GONE.ZIP" + Sp(4) + " Not here at t -",
  };
  EXPECT_EQ(CrLf(lines) + CreditBox(), box.Read("FILES.TXT"));
}

// The wrap rule at the exact columns: the first piece up to WRAPWIDTH +
// EntryIndent, continuation lines indented, a word ending right at the width
// moved on, a space at the width followed by another, lines of the
// description list that are no entries, a rest of blanks only, and wrapping
// done on the text before its placeholders are expanded.
TEST(AuditListsTest, WrappingCutsAtTheDescriptionColumns) {
  MailboxFixture box;
  WriteMailboxFiles(box, {}, {}, {}, {});
  std::time_t old = LocalDate(1993, 2, 1);
  std::time_t today = DaysFromToday(0);
  box.Write("WIDE/FOO.ZIP", Rep('f', 100), old);
  const std::string x37 = Rep('x', 37);
  const std::string y30 = Rep('y', 30);
  const std::string q39 = Rep('q', 39);
  const std::string w100 = Rep('w', 100);
  const std::string dashes = Rep('-', 90);
  box.Write("WIDE/files.bbs",
            CrLf({"FOO.ZIP      " + x37 + " " + y30,
                  "WORD.ZIP     " + w100,
                  "  " + dashes,
                  " heading" + Sp(90),
                  "FOO.ZIP      %DL00 " + q39 + " tail"}),
            old);
  box.Write("NARROW/BAZ.ZIP", "baz1234", old);
  box.Write("NARROW/files.bbs",
            CrLf({"BAZ.ZIP      " + Rep('a', 10) + " " + Rep('b', 9) + " " +
                      Rep('c', 5),
                  "BAZ.ZIP      " + Rep('d', 19) + "  " + Rep('e', 5) + " " +
                      Rep('f', 10)}),
            old);
  std::vector<std::string> config = Join(
      GlobalStart(),
      {"FL=YES", "FLADDTOFL=YES", "FLNAME=FILES.TXT", "WRAPDESCRIPTION=YES",
       "[AREA]", "AREANAME=Wide", "AREADIR=WIDE", "[AREA]",
       "AREANAME=Narrow", "AREADIR=NARROW", "WRAPWIDTH=20", "BYTESWIDTH=3"});
  box.Write("VELDRIX.CFG", CrLf(config));
  MailboxFixture::Result result = box.Run({});
  ExpectFinished(result, ConsoleAfterChecks(config) +
                             "Processing Area: Wide\r\n"
                             "Processing Area: Narrow\r\n");

  const std::string foo = "FOO.ZIP" + Sp(5) + " " + Sp(5) + "100 01.02.93  ";
  const std::string word = "WORD.ZIP" + Sp(4) + " " + Sp(4) + "[OFFLINE]" +
                           Sp(5) + " ";
  const std::string baz = "BAZ.ZIP" + Sp(5) + "   7 01.02.93  ";
  ASSERT_EQ(32u, foo.size());
  ASSERT_EQ(32u, word.size());
  ASSERT_EQ(27u, baz.size());
  std::vector<std::string> lines = {
      // 100 characters, a space at column 70 and none from 71 to 79.
      foo + x37 + " ",
      Sp(32) + y30,
      // One word longer than the width: the first line ends with the space
      // before the description.
      word,
      Sp(32) + Rep('w', 47),
      Sp(32) + Rep('w', 47),
      Sp(32) + Rep('w', 6),
      // No entry line, wrapped by the same widths.
      "  ",
      Sp(32) + Rep('-', 47),
      Sp(32) + Rep('-', 43),
      " heading" + Sp(71),
      Sp(32) + Sp(19),
      // Cut at column 78 before %DL00 became eight characters long.
      foo + DateText(today) + " " + q39 + " ",
      Sp(32) + "tail",
      // The word that ends at column 47 goes on to the next line.
      baz + Rep('a', 10) + " ",
      Sp(27) + Rep('b', 9) + " " + Rep('c', 5),
      // A space at column 47 and another after it.
      baz + Rep('d', 19) + " ",
      Sp(27) + " " + Rep('e', 5) + " " + Rep('f', 10),
  };
  EXPECT_EQ(CrLf(lines) + CreditBox(), box.Read("FILES.TXT"));
}

// The placeholder table with SYSOPNAME Host, and which letters apply in
// which scope and part; placeholders in descriptions expand too.
TEST(AuditListsTest, PlaceholdersByScopeAndPart) {
  MailboxFixture box;
  WriteMailboxFiles(
      box,
      {"%YL10:", "%yr10", "%YC10|", "%YC09|", "%YL00|", "%YL02|", "%YR02|",
       "%XL05 %YQ05 %AL00 %IL00 %FR05 %NL00", "%ZL00 %MR03 %DL00"},
      {"%AL00 %IL00 %FR05 %bl00"},
      {"%AL00 in %IL00, %FR05 %ml00 %zc05|"},
      {"%FR05|%fl00|%BL00"});
  std::time_t old = LocalDate(1993, 2, 1);
  box.Write("CDRIVE/FILES/UTIL/FOO.ZIP", "foo", old);
  box.Write("CDRIVE/FILES/UTIL/files.bbs",
            CrLf({"FOO.ZIP      By %YL00 %FL00 %AR07"}), old);
  std::vector<std::string> config =
      Join(GlobalStart(),
           {"FL=YES", "FLADDTOFL=YES", "FLNAME=FILES.TXT", "[AREA]",
            "AREANAME=Utils", "AREADIR=C:\\FILES\\UTIL", "NEWFILESDAYS=7"});
  box.Write("VELDRIX.CFG", CrLf(config));
  MailboxFixture::Result result =
      box.Run({}, {{"VELDRIX_DRIVE_C", box.Path("CDRIVE")}});
  ExpectFinished(result, ConsoleAfterChecks(config) +
                             "Processing Area: Utils\r\n");
  std::string date = DateText(DaysFromToday(0));
  std::vector<std::string> lines = {
      "Host      :",
      "      Host",
      "   Host   |",
      "  Host   |",
      "Host|",
      "Ho|",
      "Ho|",
      "%XL05 %YQ05 %AL00 %IL00 %FR05 %NL00",
      "Sys  30 " + date,
      "Utils in C:\\FILES\\UTIL, %FR05 7  Sys |",
      "FOO.ZIP" + Sp(5) + " " + Sp(7) + "3 01.02.93  By Host %FL00   Utils",
      "    1|1|3",
      "%AL00 %IL00     1 3",
  };
  EXPECT_EQ(CrLf(lines) + CreditBox(), box.Read("FILES.TXT"));
}

// Footers count per list: an area left out of AVAIL is missing from it and
// from its counts; a list that only some areas feed has their frames and
// entries only, without list header, list footer and credit box.
TEST(AuditListsTest, CountersPerListAndListsFedBySomeAreas) {
  MailboxFixture box;
  WriteMailboxFiles(box, {"Head %FR05"}, {"Total: %FL00 files %BL00 bytes "
                                       "%NL00 new %OL00 offline"},
                 {"== %AL00 =="},
                 {"%AL00: %FL00 files %BL00 bytes %NL00 new %OL00 offline"});
  std::time_t old = LocalDate(1993, 2, 1);
  std::time_t today = DaysFromToday(0);
  box.Write("ONE/A.ZIP", Rep('a', 100), today);
  box.Write("ONE/B.ZIP", Rep('b', 20), old);
  box.Write("ONE/FILES.BBS", CrLf({"A.ZIP        a", "B.ZIP        b",
                                   "MISS.ZIP     m"}), old);
  box.Write("TWO/C.ZIP", Rep('c', 1000), today);
  box.Write("TWO/FILES.BBS", CrLf({"C.ZIP        c", "D1.ZIP       d",
                                   "--- rule ---", "D2.ZIP       d"}), old);
  box.Write("THREE/E.ZIP", Rep('e', 5), old);
  box.Write("THREE/FILES.BBS", CrLf({"E.ZIP        e"}), old);
  std::vector<std::string> config = Join(
      GlobalStart(),
      {"FL=YES", "FLADDTOFL=YES", "FLNAME=ALL.TXT", "BT=YES",
       "BTADDTOAVAIL=YES", "BTAVAILNAME=AVAIL.TXT", "BTKAVAILNAME=KNOWN.TXT",
       "BTPAVAILNAME=PROT.TXT", "BTOKFILENAME=OK.LST",
       "BTKREQLISTNAME=KREQ.LST", "BTPREQLISTNAME=PREQ.LST",
       "BTPACKAVAILNAME=A.ZIP", "BTPACKKAVAILNAME=K.ZIP",
       "BTPACKPAVAILNAME=P.ZIP", "[AREA]", "AREANAME=One", "AREADIR=ONE",
       "[AREA]", "AREANAME=Two", "AREADIR=TWO", "BTADDTOAVAIL=NO",
       "BTADDTOKAVAIL=YES", "[AREA]", "AREANAME=Three", "AREADIR=THREE"});
  box.Write("VELDRIX.CFG", CrLf(config));
  MailboxFixture::Result result = box.Run({});
  ExpectFinished(result, ConsoleAfterChecks(config) +
                             "Processing Area: One\r\n"
                             "Processing Area: Two\r\n"
                             "Processing Area: Three\r\n");
  const std::string t = DateText(today);
  const std::string offline = " " + Sp(4) + "[OFFLINE]" + Sp(5) + " ";
  std::vector<std::string> one = {
      "== One ==",
      "A.ZIP" + Sp(7) + " " + Sp(5) + "100 " + t + "* a",
      "B.ZIP" + Sp(7) + " " + Sp(6) + "20 01.02.93  b",
      "MISS.ZIP" + Sp(4) + offline + "m",
      "One: 2 files 120 bytes 1 new 1 offline",
  };
  std::vector<std::string> two = {
      "== Two ==",
      "C.ZIP" + Sp(7) + " " + Sp(4) + "1000 " + t + "* c",
      "D1.ZIP" + Sp(6) + offline + "d",
      "--- rule ---",
      "D2.ZIP" + Sp(6) + offline + "d",
      "Two: 1 files 1000 bytes 1 new 2 offline",
  };
  std::vector<std::string> three = {
      "== Three ==",
      "E.ZIP" + Sp(7) + " " + Sp(7) + "5 01.02.93  e",
      "Three: 1 files 5 bytes 0 new 0 offline",
  };
  std::vector<std::string> all = {"Head %FR05"};
  all = Join(Join(Join(all, one), two), three);
  all.push_back("Total: 4 files 1125 bytes 2 new 3 offline");
  EXPECT_EQ(CrLf(all) + CreditBox(), box.Read("ALL.TXT"));

  std::vector<std::string> avail = {"Head %FR05"};
  avail = Join(Join(avail, one), three);
  avail.push_back("Total: 3 files 125 bytes 1 new 1 offline");
  EXPECT_EQ(CrLf(avail) + CreditBox(), box.Read("AVAIL.TXT"));

  EXPECT_EQ(CrLf(two), box.Read("KNOWN.TXT"));
  for (const char* name : {"PROT.TXT", "OK.LST", "KREQ.LST", "PREQ.LST"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(box.Exists(name));
    EXPECT_EQ("", box.Read(name));
  }
}

// A SETUP.FD record with the given list and alias names, and no sysop or
// system name.
std::string SetupRecord(const std::string& list, const std::string& alias,
                        const std::string& sec_list,
                        const std::string& sec_alias) {
  SetupFdNames names;
  names.list = list;
  names.alias = alias;
  names.seclist = sec_list;
  names.secalias = sec_alias;
  names.sysop = names.system = "";
  return BuildSetupFd(names);
}

// Request lists: pattern entries with and without password, directory
// entries (the root as C:), lists that share a name get the entries once,
// and the regions after the areas are copied as read into their lists,
// shared ones included, the region line that ends a region never.
TEST(AuditListsTest, RequestListsAndTheirRegions) {
  MailboxFixture box;
  WriteMailboxFiles(box, {}, {}, {}, {});
  std::time_t old = LocalDate(1993, 2, 1);
  box.Write("CROOT/FOO.ZIP", "foo", old);
  box.Write("inc1.lst", CrLf({"*.ZIP", "; comment", "", "  *.ARJ  "}));
  box.Write("TWO/BAR.ZIP", "bar", old);
  box.Write("THREE/BAZ.ZIP", "baz", old);
  std::vector<std::string> config = Join(
      GlobalStart(),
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
       "[SECLIST]", "SECLIST LINE", "[SECALIAS]", "secalias line"});
  box.Write("VELDRIX.CFG", CrLf(config));
  MailboxFixture::Result result =
      box.Run({}, {{"VELDRIX_DRIVE_C", box.Path("CROOT")}});
  ExpectFinished(result, ConsoleAfterChecks(config) +
                             "Processing Area: Root\r\n"
                             "Processing Area: Two\r\n"
                             "Processing Area: Three\r\n");
  std::vector<std::string> root_entries = {
      "C:\\*.ZIP !secret", "C:\\; comment !secret", "C:\\ !secret",
      "C:\\  *.ARJ   !secret"};
  // The known list shares the OKFILE list's file: the area entries go in
  // once, for the OKFILE list, and only for areas that add to it.
  EXPECT_EQ(CrLf(Join(root_entries, {"TWO\\*.*", "; okfile region",
                                     "C:\\EXTRA\\*.* !pw", "", "KNOWN LINE"})),
            box.Read("OK.LST"));
  EXPECT_EQ(CrLf(Join(root_entries, {"THREE\\*.*", "  PROT LINE  "})),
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

// The mailbox of the runs that end in an area: "head" and "foot" around the
// lists, the given area frames, FOO.ZIP in AREA and its description list.
void WriteFooArea(MailboxFixture& box,
                  const std::vector<std::string>& area_head,
                  const std::vector<std::string>& area_foot,
                  const std::vector<std::string>& files_bbs) {
  WriteMailboxFiles(box, {"head"}, {"foot"}, area_head, area_foot);
  box.Write("AREA/FOO.ZIP", "foo", LocalDate(1993, 2, 1));
  box.Write("AREA/FILES.BBS", CrLf(files_bbs));
}

// A request list that an area asks for without a name ends the run after
// the area's footer; the lists stay as they were before the run.
TEST(AuditListsTest, MissingRequestListNames) {
  struct Case {
    std::vector<std::string> area;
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
    MailboxFixture box;
    WriteFooArea(box, {"area %AL00"}, {"end %FL00"}, {"FOO.ZIP      Foo"});
    box.Write("BINKLEY.CFG", CrLf({"Sysop Someone"}));
    // Empty list names for the ordinary pair; the secure alias is set.
    box.Write("SETUP.FD", SetupRecord("", "", "", "SA.LST"));
    std::vector<std::string> config = Join(
        GlobalStart(),
        {"FL=YES", "FLADDTOFL=YES", "FLNAME=ALL.TXT", "BT=YES",
         "BTCFGNAME=BINKLEY.CFG", "BTAVAILNAME=AVAIL.TXT", "FD=YES",
         "FDCFGNAME=SETUP.FD", "FDFLNAME=FD.TXT", "[AREA]", "AREANAME=Files",
         "AREADIR=AREA"});
    config = Join(config, c.area);
    box.Write("VELDRIX.CFG", CrLf(config));
    WritePreviousLists(box, {"ALL.TXT", "AVAIL.TXT", "FD.TXT"});
    MailboxFixture::Result result = box.Run({});
    EXPECT_EQ(3, result.exit_code);
    EXPECT_EQ(ConsoleAfterChecks(config) +
                  "Reading BINKLEY.CFG\r\nReading SETUP.FD\r\n"
                  "Processing Area: Files\r\nError: " + c.message + "!\r\n",
              result.output);
    ExpectPreviousLists(box, {"ALL.TXT", "AVAIL.TXT", "FD.TXT"});
  }
}

// A list takes the place of the previous one whole: it keeps that list's
// permission bits, and a link of the user's own to it stays a link, with the
// list written where it leads.
TEST(AuditListsTest, ListsReplaceThePreviousOnesInPlace) {
  MailboxFixture box;
  WriteFooArea(box, {"area %AL00"}, {"end %FL00"}, {"FOO.ZIP      Foo"});
  box.Write("ALL.TXT", "last night's list\r\n");
  ASSERT_EQ(0, chmod(box.Path("ALL.TXT").c_str(), 0640));
  box.Write("served/FD.TXT", "last night's FD list\r\n");
  ASSERT_EQ(0, symlink("served/FD.TXT", box.Path("FD.TXT").c_str()));
  std::vector<std::string> config =
      Join(GlobalStart(),
           {"FL=YES", "FLADDTOFL=YES", "FLNAME=ALL.TXT", "FD=YES",
            "FDADDTOFL=YES", "FDFLNAME=FD.TXT", "FDSECFLNAME=FDSEC.TXT",
            "FDLISTNAME=L.LST", "FDSECLISTNAME=SL.LST", "FDALIASNAME=A.LST",
            "FDSECALIASNAME=SA.LST", "[AREA]", "AREANAME=Files",
            "AREADIR=AREA"});
  box.Write("VELDRIX.CFG", CrLf(config));
  MailboxFixture::Result result = box.Run({});
  ASSERT_EQ(0, result.exit_code) << result.output;
  const std::string list =
      CrLf({"head", "area Files",
            "FOO.ZIP" + Sp(5) + " " + Sp(7) + "3 01.02.93  Foo", "end 1"});
  EXPECT_EQ(list, box.Read("ALL.TXT").substr(0, list.size()));
  struct stat info;
  ASSERT_EQ(0, stat(box.Path("ALL.TXT").c_str(), &info));
  EXPECT_EQ(0640u, info.st_mode & 07777u);
  ASSERT_EQ(0, lstat(box.Path("FD.TXT").c_str(), &info));
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(box.Read("ALL.TXT"), box.Read("served/FD.TXT"));
  for (const std::string& name : Names(box, ".")) {
    EXPECT_NE('.', name[0]) << name;
  }
}

// A malformed placeholder in a description ends the run with exit code 7;
// every list stays as it was before the run.
TEST(AuditListsTest, BadPlaceholderInADescription) {
  struct Case {
    std::string name;
    std::vector<std::string> files_bbs;
    bool wrap;
    std::string message;
  } cases[] = {
      {"percent sign",
       {"FOO.ZIP      first", "BAD.ZIP      100% pure", "AFTER.ZIP    never"},
       false,
       "% pur"},
      {"placeholder cut by wrapping",
       {"FOO.ZIP      " + Rep('x', 44) + "%DL08 more"},
       true,
       "%DL"},
      {"at the end of a line", {"Heading %"}, false, "%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MailboxFixture box;
    WriteFooArea(box, {"area"}, {"end"}, c.files_bbs);
    std::vector<std::string> config = Join(
        GlobalStart(),
        {"FL=YES", "FLADDTOFL=YES", "FLNAME=ALL.TXT", "FD=YES",
         "FDADDTOFL=YES", "FDFLNAME=FD.TXT", "FDSECFLNAME=FDSEC.TXT",
         "FDLISTNAME=L.LST", "FDSECLISTNAME=SL.LST", "FDALIASNAME=A.LST",
         "FDSECALIASNAME=SA.LST", c.wrap ? "WRAPDESCRIPTION=YES" : ";",
         "[AREA]", "AREANAME=Files", "AREADIR=AREA", "[AREA]",
         "AREANAME=Never", "AREADIR=AREA"});
    box.Write("VELDRIX.CFG", CrLf(config));
    WritePreviousLists(box, {"ALL.TXT", "FD.TXT", "L.LST"});
    MailboxFixture::Result result = box.Run({});
    EXPECT_EQ(7, result.exit_code);
    EXPECT_EQ(ConsoleAfterChecks(config) +
                  "Processing Area: Files\r\nError: " + c.message +
                  " is not a valid template!\r\n",
              result.output);
    ExpectPreviousLists(box, {"ALL.TXT", "FD.TXT", "L.LST"});
  }
}

}  // namespace

// A file list that an area adds itself to without a name ends the run at
// the first line written for it, here the area header; the other lists stay
// as they were before the run.
TEST(AuditListsTest, MissingFileListNames) {
  struct Case {
    std::vector<std::string> area;
    std::string message;
  } cases[] = {
      {{"FLADDTOFL=YES"}, "No FileList-name given"},
      {{"BTADDTOAVAIL=YES"}, "No BinkleyTerm AVAIL-name given"},
      {{"BTADDTOKAVAIL=YES"}, "No BinkleyTerm KNOWNAVAIL-name given"},
      {{"BTADDTOPAVAIL=YES"}, "No BinkleyTerm PROTAVAIL-name given"},
      {{"FDADDTOFL=YES"}, "No FrontDoor filelist-name given"},
      {{"FDADDTOSECFL=YES"}, "No FrontDoor secure-filelist-name given"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    MailboxFixture box;
    WriteFooArea(box, {"area %AL00"}, {"end %FL00"}, {"FOO.ZIP      Foo"});
    box.Write("SETUP.FD", SetupRecord("L.LST", "A.LST", "SL.LST", "SA.LST"));
    std::vector<std::string> global = {
        "FL=YES", "BT=YES", "BTKAVAILNAME=KNOWN.TXT", "BTOKFILENAME=OK.LST",
        "BTKREQLISTNAME=K.LST", "BTPREQLISTNAME=P.LST",
        "BTPACKAVAILNAME=A.ZIP", "BTPACKKAVAILNAME=K.ZIP",
        "BTPACKPAVAILNAME=P.ZIP", "FD=YES", "FDCFGNAME=SETUP.FD",
        "FDSECFLNAME=FDSEC.TXT"};
    // The list of the case goes unnamed; the others that the area asks
    // for have names, and KNOWNAVAIL takes every area.
    if (c.message.find("KNOWNAVAIL") != std::string::npos) {
      global[2] = "BTAVAILNAME=AVAIL.TXT";
      global.push_back("BTPAVAILNAME=PROT.TXT");
    } else if (c.message.find("secure") != std::string::npos) {
      global[11] = "FDFLNAME=FD.TXT";
      global.push_back("BTADDTOKAVAIL=YES");
    } else {
      global.push_back("BTADDTOKAVAIL=YES");
    }
    std::vector<std::string> config = Join(Join(GlobalStart(), global),
                                           {"[AREA]", "AREANAME=Files",
                                            "AREADIR=AREA"});
    config = Join(config, c.area);
    box.Write("VELDRIX.CFG", CrLf(config));
    WritePreviousLists(box, {"KNOWN.TXT", "OK.LST"});
    MailboxFixture::Result result = box.Run({});
    EXPECT_EQ(3, result.exit_code);
    EXPECT_EQ(ConsoleAfterChecks(config) +
                  "Reading SETUP.FD\r\nProcessing Area: Files\r\nError: " +
                  c.message + "!\r\n",
              result.output);
    ExpectPreviousLists(box, {"KNOWN.TXT", "OK.LST"});
  }
}

// How an entry finds its file: a pattern takes the first match in search
// order, a name without extension and the same name with a "." are one
// name, letter case on disk does not matter, a read-only file is found,
// a directory or a name the search cannot see is not.
TEST(AuditListsTest, EntriesAreLookedUpLikeTheDirectorySearch) {
  MailboxFixture box;
  WriteMailboxFiles(box, {}, {}, {}, {});
  box.Write("include.lst", CrLf({"*"}));
  box.Write("exclude.lst", CrLf({"FILES.*"}));
  std::time_t old = LocalDate(1993, 2, 1);
  box.Write("AREA/abd.zip", Rep('d', 20), old);
  box.Write("AREA/ABC.ZIP", Rep('c', 10), old);
  box.Write("AREA/README", "readme", old);
  box.Write("AREA/ro.zip", "ro", old);
  ASSERT_EQ(0, std::system(("chmod a-w '" + box.Path("AREA/ro.zip") + "'")
                               .c_str()));
  box.MakeDirectory("AREA/SUBDIR");
  box.Write("AREA/two words", "x", old);
  box.Write("AREA/FILES.BBS",
            CrLf({"AB*.ZIP      pattern", "AB?.ZIP      one more",
                  "README.      with a dot", "readme       without",
                  "RO.ZIP       read-only", "SUBDIR       a directory",
                  "TWO          not seen"}),
            old);
  std::vector<std::string> config =
      Join(GlobalStart(), {"FL=YES", "FLADDTOFL=YES", "FLNAME=FILES.TXT",
                           "[AREA]", "AREADIR=AREA"});
  box.Write("VELDRIX.CFG", CrLf(config));
  MailboxFixture::Result result = box.Run({});
  ExpectFinished(result, ConsoleAfterChecks(config) +
                             "Processing Area: \r\n");
  const std::string offline = " " + Sp(4) + "[OFFLINE]" + Sp(5) + " ";
  std::vector<std::string> lines = {
      "AB*.ZIP" + Sp(5) + " " + Sp(6) + "10 01.02.93  pattern",
      "AB?.ZIP" + Sp(5) + " " + Sp(6) + "10 01.02.93  one more",
      "README." + Sp(5) + " " + Sp(7) + "6 01.02.93  with a dot",
      "README" + Sp(6) + " " + Sp(7) + "6 01.02.93  without",
      "RO.ZIP" + Sp(6) + " " + Sp(7) + "2 01.02.93  read-only",
      "SUBDIR" + Sp(6) + offline + "a directory",
      "TWO" + Sp(9) + offline + "not seen",
      // Appended by the maintenance: no line starts with their names.
      "ABC.ZIP" + Sp(5) + " " + Sp(6) + "10 01.02.93  (Description missing)",
      "ABD.ZIP" + Sp(5) + " " + Sp(6) + "20 01.02.93  (Description missing)",
  };
  EXPECT_EQ(CrLf(lines) + CreditBox(), box.Read("FILES.TXT"));
  std::system(("chmod u+w '" + box.Path("AREA/ro.zip") + "'").c_str());
}
