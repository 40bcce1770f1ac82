// The file lists that whole runs in memory write, byte for byte: entry
// lines, wrapping, placeholders in templates, descriptions and settings,
// per-list counters, dates in the country's format, and the faults that end
// a run while the lists are written (the previous lists then stay whole).

#include <gtest/gtest.h>

#include <string>

#include "mailers/setup_fd_test.h"
#include "tests/memory_mailbox.h"
#include "tests/program_text.h"

namespace {

const host::LocalDateTime kOld = Day(1993, 2, 1);

// The settings every run needs before its own lines.
const Lines kGlobalStart = {"[GLOBAL]", "SYSTEMNAME=Sys", "SYSOPNAME=Host",
                            "SWAPTOEMS=NO", "SWAPTODISK=NO"};

// The general file list in ALL.TXT, fed by every area.
const Lines kFileList = {"FL=YES", "FLADDTOFL=YES", "FLNAME=ALL.TXT"};

// The four templates, an include list that wants every file and an exclude
// list that keeps the description lists and their backups out.
void WriteMailboxFiles(MemoryMailbox& box, const Lines& list_head,
                       const Lines& list_foot, const Lines& area_head,
                       const Lines& area_foot) {
  WriteTemplates(box, list_head, list_foot, area_head, area_foot);
  WriteFileMasks(box, {"*.*"}, {"FILES.*"});
}

// One area with a present new file, a present old file, a missing file and
// a heading line; every file list in the global set. The description list
// keeps its entries by the rules, names upper-cased, the new wanted file
// appended; the backup holds the list as it was.
TEST(ListFormats, ListsAndDescriptionListOfOneArea) {
  MemoryMailbox box;
  WriteTemplates(box, {"List of %ZL00 (%YL00)"},
                 {"%FR05 files, %BL00 bytes, %NL00 new, %OL00 offline"},
                 {"Area %AL00 in %IL00"}, {"%FL00 files here"});
  WriteFileMasks(box, {"*.ZIP"}, {"FILES.*"});
  box.Write("AREA/FOO.ZIP", Rep('f', 12345), kToday);
  box.Write("AREA/old.zip", "old", kOld);
  box.Write("AREA/NEW.ZIP", "brand new", kOld);
  box.Write("AREA/notes.txt", "not wanted", kOld);
  box.Write("AREA/files.bbs",
            CrLf({"--- Utilities ---", "foo.zip      A nice file",
                  "OLD.ZIP", "bar.zip      Gone for good"}),
            kOld);
  const Lines config = {
      "[GLOBAL]", "SYSTEMNAME=Test Box", "SYSOPNAME=Sam Sysop", "FL=YES",
      "FLADDTOFL=YES", "FLNAME=allfiles.txt", "BT=YES", "BTADDTOAVAIL=YES",
      "BTADDTOOKFILE=YES", "BTAVAILNAME=AVAIL.TXT", "BTKAVAILNAME=KNOWN.TXT",
      "BTPAVAILNAME=PROT.TXT", "BTOKFILENAME=OKFILE.LST",
      "BTKREQLISTNAME=OKFILE.LST", "BTPREQLISTNAME=OKFILE.LST",
      "BTPACKAVAILNAME=AVAIL.ZIP", "BTPACKKAVAILNAME=KNOWN.ZIP",
      "BTPACKPAVAILNAME=PROT.ZIP", "SWAPTOEMS=NO", "SWAPTODISK=NO", "[AREA]",
      "AREANAME=Utilities", "AREADIR=area", "BTPASSWORD=pw", "[OKFILE]",
      "; by request", "EXTRA\\*.*"};
  box.Write("VELDRIX.CFG", CrLf(config));
  ExpectFinished(box.Run(),
                 ConsoleAfterChecks(config) + "Processing Area: Utilities\r\n");

  const Lines list = {
      "List of Test Box (Sam Sysop)",
      "Area Utilities in AREA",
      "--- Utilities ---",
      Entry("FOO.ZIP", "12345", DateText(kToday), '*', "A nice file"),
      Entry("OLD.ZIP", "3", "01.02.93", ' ', kNoDescription),
      Offline("BAR.ZIP", "Gone for good"),
      Entry("NEW.ZIP", "9", "01.02.93", ' ', kNoDescription),
      "3 files here",
      "    3 files, 12357 bytes, 1 new, 1 offline",
  };
  // A new list is created under its name in capitals.
  EXPECT_EQ(CrLf(list) + CreditBox(), box.Read("ALLFILES.TXT"));
  EXPECT_EQ(CrLf(list) + CreditBox(), box.Read("AVAIL.TXT"));
  EXPECT_EQ("", box.Read("KNOWN.TXT"));
  EXPECT_EQ(CrLf({"AREA\\*.ZIP !pw", "; by request", "EXTRA\\*.*"}),
            box.Read("OKFILE.LST"));
  EXPECT_EQ(CrLf({"--- Utilities ---", "FOO.ZIP      A nice file", "OLD.ZIP",
                  "BAR.ZIP      Gone for good", "NEW.ZIP"}),
            box.Read("AREA/files.bbs"));
  EXPECT_EQ(CrLf({"--- Utilities ---", "foo.zip      A nice file", "OLD.ZIP",
                  "bar.zip      Gone for good"}),
            box.Read("AREA/files.bak"));
  EXPECT_EQ(Lines{}, box.Names("TMP"));
}

// Both entry forms at the default width and at a narrow one: the name field,
// size column (a wider size shifts the line), date, mark (future dates
// within the limit count as new), description trimmed of blanks only,
// NODESCRIPTION, the offline text centred and cut.
TEST(ListFormats, EntryLines) {
  MemoryMailbox box;
  WriteMailboxFiles(box, {}, {}, {}, {});
  box.Write("AREA/FOO.ZIP", Rep('f', 12345), kToday);
  box.Write("AREA/OLD.ZIP", "old", kOld);
  box.Write("AREA/files.bbs",
            CrLf({"FOO.ZIP      A nice file", "BAR.ZIP",
                  "old.zip        blanks around   ",
                  "LONGNAME.TXTNo space needed", "  indented line", "",
                  "OLD.ZIP     \tTab kept\t "}),
            kOld);
  const host::LocalDateTime soon = DaysFromToday(2);
  const host::LocalDateTime later = DaysFromToday(3);
  box.Write("NARROW/BIG.ZIP", Rep('b', 1234567), kOld);
  box.Write("NARROW/SOON.ZIP", "soon!", soon);
  box.Write("NARROW/LATE.ZIP", "la", later);
  box.Write("NARROW/FILES.BBS",
            CrLf({"BIG.ZIP      Big one", "SOON.ZIP", "LATE.ZIP     Later",
                  "GONE.ZIP"}),
            kOld);
  const Lines config = Join(
      {kGlobalStart,
       {"FL=YES", "FLADDTOFL=YES", "FLNAME=FILES.TXT", "NEWFILESCHAR=*",
        "[AREA]", "AREANAME=Main", "AREADIR=AREA", "[AREA]",
        "AREANAME=Narrow", "AREADIR=NARROW", "BYTESWIDTH=3",
        "OFFLINEDESCR=Not here at the moment", "NODESCRIPTION=-",
        "NEWFILESDAYS=2"}});
  box.Write("VELDRIX.CFG", CrLf(config));
  ExpectFinished(box.Run(), ConsoleAfterChecks(config) +
                                "Processing Area: Main\r\n"
                                "Processing Area: Narrow\r\n");

  const Lines lines = {
      // The examples of the list format: FOO.ZIP present and new, BAR.ZIP
      // missing and without description.
      Entry("FOO.ZIP", "12345", DateText(kToday), '*', "A nice file"),
      Offline("BAR.ZIP", kNoDescription),
      Entry("OLD.ZIP", "3", "01.02.93", ' ', "blanks around"),
      "LONGNAME.TXT " + Sp(4) + "[OFFLINE]" + Sp(5) + " No space needed",
      "  indented line",
      "",
      Entry("OLD.ZIP", "3", "01.02.93", ' ', "\tTab kept\t"),
      "BIG.ZIP" + Sp(5) + " 1234567 01.02.93  Big one",
      Entry("SOON.ZIP", "5", DateText(soon), '*', "-", 3),
      Entry("LATE.ZIP", "2", DateText(later), ' ', "Later", 3),
      "GONE.ZIP" + Sp(4) + " Not here at t -",
  };
  EXPECT_EQ(CrLf(lines) + CreditBox(), box.Read("FILES.TXT"));
}

// The wrap rule at the exact columns: the first piece up to WRAPWIDTH +
// EntryIndent, continuation lines indented, a word ending right at the width
// moved on, a space at the width followed by another, lines of the
// description list that are no entries, a rest of blanks only, and wrapping
// done on the text before its placeholders are expanded.
TEST(ListFormats, WrappingCutsAtTheDescriptionColumns) {
  MemoryMailbox box;
  WriteMailboxFiles(box, {}, {}, {}, {});
  box.Write("WIDE/FOO.ZIP", Rep('f', 100), kOld);
  const std::string x37 = Rep('x', 37);
  const std::string y30 = Rep('y', 30);
  const std::string q39 = Rep('q', 39);
  box.Write("WIDE/files.bbs",
            CrLf({"FOO.ZIP      " + x37 + " " + y30,
                  "WORD.ZIP     " + Rep('w', 100), "  " + Rep('-', 90),
                  " heading" + Sp(90), "FOO.ZIP      %DL00 " + q39 + " tail"}),
            kOld);
  box.Write("NARROW/BAZ.ZIP", "baz1234", kOld);
  box.Write("NARROW/files.bbs",
            CrLf({"BAZ.ZIP      " + Rep('a', 10) + " " + Rep('b', 9) + " " +
                      Rep('c', 5),
                  "BAZ.ZIP      " + Rep('d', 19) + "  " + Rep('e', 5) + " " +
                      Rep('f', 10)}),
            kOld);
  const Lines config = Join(
      {kGlobalStart,
       {"FL=YES", "FLADDTOFL=YES", "FLNAME=FILES.TXT", "WRAPDESCRIPTION=YES",
        "[AREA]", "AREANAME=Wide", "AREADIR=WIDE", "[AREA]",
        "AREANAME=Narrow", "AREADIR=NARROW", "WRAPWIDTH=20", "BYTESWIDTH=3"}});
  box.Write("VELDRIX.CFG", CrLf(config));
  ExpectFinished(box.Run(), ConsoleAfterChecks(config) +
                                "Processing Area: Wide\r\n"
                                "Processing Area: Narrow\r\n");

  const std::string foo = Entry("FOO.ZIP", "100", "01.02.93", ' ', "");
  const std::string word = Offline("WORD.ZIP", "");
  const std::string baz = Entry("BAZ.ZIP", "7", "01.02.93", ' ', "", 3);
  ASSERT_EQ(32u, foo.size());
  ASSERT_EQ(32u, word.size());
  ASSERT_EQ(27u, baz.size());
  const Lines lines = {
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
      foo + DateText(kToday) + " " + q39 + " ",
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

// Wrapping is an area setting: each area wraps by its own switch and widths;
// list and area frames are never wrapped, whatever their length.
TEST(ListFormats, WrappingPerArea) {
  MemoryMailbox box;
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
  const Lines config = Join(
      {kGlobalStart, kFileList,
       {"WRAPDESCRIPTION=YES", "[AREA]", "AREANAME=One", "AREADIR=ONE",
        "[AREA]", "AREANAME=Two", "AREADIR=TWO", "WRAPDESCRIPTION=NO",
        "[AREA]", "AREANAME=Three", "AREADIR=THREE", "BYTESWIDTH=3",
        "WRAPWIDTH=20"}});
  box.Write("VELDRIX.CFG", CrLf(config));
  ExpectFinished(box.Run(), ConsoleAfterChecks(config) +
                                "Processing Area: One\r\n"
                                "Processing Area: Two\r\n"
                                "Processing Area: Three\r\n");
  const std::string foo = Entry("FOO.ZIP", "3", "01.02.93", ' ', "");
  ASSERT_EQ(32u, foo.size());
  const std::string foot = " foot " + Repeat("======== ", 10);
  std::string trimmed = Repeat(unit, 8);
  trimmed.pop_back();
  const Lines lines = {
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
      foo + trimmed,
      "Two" + foot,
      // A size wider than its column: the cut does not adjust to it.
      Entry("BIG.ZIP", "1234567", "01.02.93", ' ', "one two three ", 3),
      Sp(27) + "four five six seven",
      "Three" + foot,
  };
  EXPECT_EQ(CrLf(lines) + CreditBox(), box.Read("ALL.TXT"));
}

// The placeholder table with SYSOPNAME Host, and which letters apply in
// which scope and part; placeholders in descriptions expand too.
TEST(ListFormats, PlaceholdersByScopeAndPart) {
  MemoryMailbox box;
  WriteMailboxFiles(
      box,
      {"%YL10:", "%yr10", "%YC10|", "%YC09|", "%YL00|", "%YL02|", "%YR02|",
       "%XL05 %YQ05 %AL00 %IL00 %FR05 %NL00", "%ZL00 %MR03 %DL00"},
      {"%AL00 %IL00 %FR05 %bl00"}, {"%AL00 in %IL00, %FR05 %ml00 %zc05|"},
      {"%FR05|%fl00|%BL00"});
  box.Write("CDRIVE/FILES/UTIL/FOO.ZIP", "foo", kOld);
  box.Write("CDRIVE/FILES/UTIL/files.bbs",
            CrLf({"FOO.ZIP      By %YL00 %FL00 %AR07"}), kOld);
  const Lines config =
      Join({kGlobalStart,
            {"FL=YES", "FLADDTOFL=YES", "FLNAME=FILES.TXT", "[AREA]",
             "AREANAME=Utils", "AREADIR=C:\\FILES\\UTIL", "NEWFILESDAYS=7"}});
  box.Write("VELDRIX.CFG", CrLf(config));
  ExpectFinished(box.Run({}, {{"VELDRIX_DRIVE_C", box.Path("CDRIVE")}}),
                 ConsoleAfterChecks(config) + "Processing Area: Utils\r\n");
  const Lines lines = {
      "Host      :",
      "      Host",
      "   Host   |",
      "  Host   |",
      "Host|",
      "Ho|",
      "Ho|",
      "%XL05 %YQ05 %AL00 %IL00 %FR05 %NL00",
      "Sys  30 " + DateText(kToday),
      "Utils in C:\\FILES\\UTIL, %FR05 7  Sys |",
      Entry("FOO.ZIP", "3", "01.02.93", ' ', "By Host %FL00   Utils"),
      "    1|1|3",
      "%AL00 %IL00     1 3",
  };
  EXPECT_EQ(CrLf(lines) + CreditBox(), box.Read("FILES.TXT"));
}

// Values that are empty, another template character that leaves "%" alone
// in descriptions and frames, and the clock placeholders.
TEST(ListFormats, EmptyValuesAndAnotherTemplateCharacter) {
  MemoryMailbox box;
  WriteTemplates(box, {"%YL00 #yr06 100%", "#TL00|#DL00"}, {"#FL00 in all"},
                 {"[#AL00#ZL00] [#AL00 #ZL00] [#AC04] [%AL00]"},
                 {"#FL00 files, 50% of #ZL00"});
  WriteFileMasks(box, {"*.ZIP"}, {});
  box.Write("AREA/FOO.ZIP", "foo", kOld);
  box.Write("AREA/files.bbs", CrLf({"FOO.ZIP      100% pure #YL00 #FL00"}),
            kOld);
  // No AREANAME: its value is empty.
  const Lines config = Join(
      {kGlobalStart, kFileList, {"TEMPLATECHAR=#", "[AREA]", "AREADIR=AREA"}});
  box.Write("VELDRIX.CFG", CrLf(config));
  ExpectFinished(box.Run(), ConsoleAfterChecks(config) + "Processing Area: \r\n");
  EXPECT_EQ(CrLf({
                "%YL00   Host 100%",
                // The clock line: the time of the run and today's date.
                "12:00:00|" + DateText(kToday),
                // The second placeholder starts where the empty value was
                // and is not seen.
                "[#ZL00] [ Sys] [    ] [%AL00]",
                Entry("FOO.ZIP", "3", "01.02.93", ' ', "100% pure Host #FL00"),
                "1 files, 50% of Sys",
                "1 in all",
            }) + CreditBox(),
            box.Read("ALL.TXT"));
}

// Texts of the settings that reach the lists pass through the expansion like
// every other text: the area's name, NODESCRIPTION and OFFLINEDESCR, which
// is centred before its placeholder is replaced. A value is scanned again
// from its second character on.
TEST(ListFormats, SettingsTextsAreExpandedInTheLines) {
  MemoryMailbox box;
  WriteTemplates(box, {}, {}, {"[%AL00]"}, {});
  WriteFileMasks(box, {"*.ZIP"}, {});
  box.Write("ONE/FOO.ZIP", "foo", kOld);
  box.Write("ONE/files.bbs", CrLf({"FOO.ZIP", "GONE.ZIP     Gone"}), kOld);
  box.Write("TWO/files.bbs", CrLf({"Nothing here", "LOST.ZIP"}), kOld);
  box.Write("THREE/files.bbs", "", kOld);
  // The texts of one area are back at their defaults in the next; an area
  // without a name has an empty one.
  const Lines config = Join(
      {kGlobalStart, kFileList,
       {"[AREA]", "AREANAME=A%ZL00", "AREADIR=ONE", "NODESCRIPTION=by %YL00",
        "OFFLINEDESCR=%ZL00", "[AREA]", "AREANAME=%ZL00", "AREADIR=TWO",
        "[AREA]", "AREADIR=THREE"}});
  box.Write("VELDRIX.CFG", CrLf(config));
  ExpectFinished(box.Run(), ConsoleAfterChecks(config) +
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

// Footers count per list: an area left out of AVAIL is missing from it and
// from its counts; a list that only some areas feed has their frames and
// entries only, without list header, list footer and credit box.
TEST(ListFormats, CountersPerListAndListsFedBySomeAreas) {
  MemoryMailbox box;
  WriteMailboxFiles(
      box, {"Head %FR05"},
      {"Total: %FL00 files %BL00 bytes %NL00 new %OL00 offline"},
      {"== %AL00 =="},
      {"%AL00: %FL00 files %BL00 bytes %NL00 new %OL00 offline"});
  box.Write("ONE/A.ZIP", Rep('a', 100), kToday);
  box.Write("ONE/B.ZIP", Rep('b', 20), kOld);
  box.Write("ONE/FILES.BBS",
            CrLf({"A.ZIP        a", "B.ZIP        b", "MISS.ZIP     m"}), kOld);
  box.Write("TWO/C.ZIP", Rep('c', 1000), kToday);
  box.Write("TWO/FILES.BBS", CrLf({"C.ZIP        c", "D1.ZIP       d",
                                   "--- rule ---", "D2.ZIP       d"}),
            kOld);
  box.Write("THREE/E.ZIP", Rep('e', 5), kOld);
  box.Write("THREE/FILES.BBS", CrLf({"E.ZIP        e"}), kOld);
  const Lines config = Join(
      {kGlobalStart,
       {"FL=YES", "FLADDTOFL=YES", "FLNAME=ALL.TXT", "BT=YES",
        "BTADDTOAVAIL=YES", "BTAVAILNAME=AVAIL.TXT", "BTKAVAILNAME=KNOWN.TXT",
        "BTPAVAILNAME=PROT.TXT", "BTOKFILENAME=OK.LST",
        "BTKREQLISTNAME=KREQ.LST", "BTPREQLISTNAME=PREQ.LST",
        "BTPACKAVAILNAME=A.ZIP", "BTPACKKAVAILNAME=K.ZIP",
        "BTPACKPAVAILNAME=P.ZIP", "[AREA]", "AREANAME=One", "AREADIR=ONE",
        "[AREA]", "AREANAME=Two", "AREADIR=TWO", "BTADDTOAVAIL=NO",
        "BTADDTOKAVAIL=YES", "[AREA]", "AREANAME=Three", "AREADIR=THREE"}});
  box.Write("VELDRIX.CFG", CrLf(config));
  ExpectFinished(box.Run(), ConsoleAfterChecks(config) +
                                "Processing Area: One\r\n"
                                "Processing Area: Two\r\n"
                                "Processing Area: Three\r\n");
  const std::string t = DateText(kToday);
  const Lines one = {
      "== One ==",
      Entry("A.ZIP", "100", t, '*', "a"),
      Entry("B.ZIP", "20", "01.02.93", ' ', "b"),
      Offline("MISS.ZIP", "m"),
      "One: 2 files 120 bytes 1 new 1 offline",
  };
  const Lines two = {
      "== Two ==",
      Entry("C.ZIP", "1000", t, '*', "c"),
      Offline("D1.ZIP", "d"),
      "--- rule ---",
      Offline("D2.ZIP", "d"),
      "Two: 1 files 1000 bytes 1 new 2 offline",
  };
  const Lines three = {
      "== Three ==",
      Entry("E.ZIP", "5", "01.02.93", ' ', "e"),
      "Three: 1 files 5 bytes 0 new 0 offline",
  };
  EXPECT_EQ(CrLf(Join({{"Head %FR05"}, one, two, three,
                       {"Total: 4 files 1125 bytes 2 new 3 offline"}})) +
                CreditBox(),
            box.Read("ALL.TXT"));
  EXPECT_EQ(CrLf(Join({{"Head %FR05"}, one, three,
                       {"Total: 3 files 125 bytes 1 new 1 offline"}})) +
                CreditBox(),
            box.Read("AVAIL.TXT"));
  EXPECT_EQ(CrLf(two), box.Read("KNOWN.TXT"));
  for (const char* name : {"PROT.TXT", "OK.LST", "KREQ.LST", "PREQ.LST"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(box.Exists(name));
    EXPECT_EQ("", box.Read(name));
  }
}

// File dates in the country's format: VELDRIX_COUNTRY when it is set and
// of the right form, else none, and without it the locale's formats.
TEST(ListFormats, CountryFormatOfFileDates) {
  struct Case {
    std::optional<std::string> country;
    bool c_locale;  // the "C" locale's formats, else no locale
    std::string date;
  };
  const Case cases[] = {
      {"DMY.:", false, "15.12.93"},   {"MDY/:", false, "12/15/93"},
      {"YMD-.", false, "93-12-15"},   {"DMY:.", false, "15:12:93"},
      {"none", true, "93-12-15"},     {"XYZ.:", true, "93-12-15"},
      {"DMY", true, "93-12-15"},      {"DMY.:x", true, "93-12-15"},
      {"dmy.:", true, "93-12-15"},    {"NONE", true, "93-12-15"},
      {std::nullopt, true, "12/15/93"}, {std::nullopt, false, "93-12-15"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.country.value_or("(unset)") +
                 (c.c_locale ? ", C locale" : ""));
    MemoryMailbox box;
    WriteTemplates(box, {}, {}, {}, {});
    WriteFileMasks(box, {"*.ZIP"}, {});
    if (c.c_locale) box.host().SetLocaleFormats("%m/%d/%y", "%H:%M:%S");
    box.Write("AREA/FOO.ZIP", "foo", Day(1993, 12, 15));
    box.Write("AREA/files.bbs", CrLf({"FOO.ZIP      Foo"}));
    box.Write("VELDRIX.CFG",
              CrLf(Join({kGlobalStart, kFileList, {"[AREA]", "AREADIR=AREA"}})));
    RunResult result = box.Run({}, {{"VELDRIX_COUNTRY", c.country}});
    EXPECT_EQ(0, result.exit_code) << result.output;
    EXPECT_EQ(CrLf({Entry("FOO.ZIP", "3", c.date, ' ', "Foo")}) + CreditBox(),
              box.Read("ALL.TXT"));
  }
}

// The mailbox of the runs that end in an area: "head" and "foot" around the
// lists, the given area frames, FOO.ZIP in AREA and its description list.
void WriteFooArea(MemoryMailbox& box, const Lines& area_head,
                  const Lines& area_foot, const Lines& files_bbs) {
  WriteMailboxFiles(box, {"head"}, {"foot"}, area_head, area_foot);
  box.Write("AREA/FOO.ZIP", "foo", kOld);
  box.Write("AREA/FILES.BBS", CrLf(files_bbs));
}

// A malformed placeholder in a description, in a list header, or a
// template character that occurs in the credit box ends the run with exit
// code 7 where the line is written; every list stays as it was before the
// run, and a list header fails before any area is maintained.
TEST(ListFormats, MalformedPlaceholders) {
  struct Case {
    std::string name;
    Lines list_head;
    Lines files_bbs;
    Lines global;  // besides the names and the lists
    std::string processing;
    std::string message;
    std::string sysop = "Host";
  };
  const Lines lists = {"FD=YES", "FDADDTOFL=YES", "FDFLNAME=FD.TXT",
                       "FDSECFLNAME=FDSEC.TXT", "FDLISTNAME=L.LST",
                       "FDSECLISTNAME=SL.LST", "FDALIASNAME=A.LST",
                       "FDSECALIASNAME=SA.LST"};
  const Case cases[] = {
      {"percent sign in a description",
       {},
       {"FOO.ZIP      first", "BAD.ZIP      100% pure", "AFTER.ZIP    never"},
       {},
       "Processing Area: Files\r\n",
       "% pur"},
      {"placeholder in a description cut by wrapping",
       {},
       {"FOO.ZIP      " + Rep('x', 44) + "%DL08 more"},
       {"WRAPDESCRIPTION=YES"},
       "Processing Area: Files\r\n",
       "%DL"},
      {"at the end of a description line",
       {},
       {"Heading %"},
       {},
       "Processing Area: Files\r\n",
       "%"},
      {"a letter that is no placeholder in the list header",
       {"first", "%YL5x tail"},
       {"foo.zip      Foo"},
       {},
       "",
       "%YL5x"},
      {"a placeholder at the end of the list header",
       {"line ends in %YL5"},
       {"foo.zip      Foo"},
       {},
       "",
       "%YL5"},
      {"a percent sign at the end of the list header",
       {"first", "second", "line ends in %"},
       {"foo.zip      Foo"},
       {},
       "",
       "%"},
      // The value inserts itself again and again until the cut at 255
      // leaves the placeholder without its second digit.
      {"a value that holds its own placeholder",
       {"%YL00"},
       {"foo.zip      Foo"},
       {},
       "",
       "%YL0",
       "A%YL00"},
      // The credit box is scanned like every other line.
      {"template character C in the credit box",
       {},
       {"FOO.ZIP      Foo"},
       {"TEMPLATECHAR=C"},
       "Processing Area: Files\r\nProcessing Area: Second\r\n",
       "Compi"},
      {"template character of the box frame",
       {},
       {"FOO.ZIP      Foo"},
       {"TEMPLATECHAR=\xCD"},
       "Processing Area: Files\r\nProcessing Area: Second\r\n",
       Rep('\xCD', 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryMailbox box;
    WriteFooArea(box, {"area"}, {"end"}, c.files_bbs);
    if (!c.list_head.empty()) box.Write("listhead.tpl", CrLf(c.list_head));
    const Lines config =
        Join({{"[GLOBAL]", "SYSTEMNAME=Sys", "SYSOPNAME=" + c.sysop,
               "SWAPTOEMS=NO", "SWAPTODISK=NO"},
              kFileList, lists, c.global,
              {"[AREA]", "AREANAME=Files", "AREADIR=AREA", "[AREA]",
               "AREANAME=Second", "AREADIR=AREA"}});
    box.Write("VELDRIX.CFG", CrLf(config));
    const std::string files_bbs = box.Read("AREA/FILES.BBS");
    WritePreviousLists(box, {"ALL.TXT", "FD.TXT", "L.LST"});
    RunResult result = box.Run();
    EXPECT_EQ(7, result.exit_code);
    EXPECT_EQ(ConsoleAfterChecks(config) + c.processing + "Error: " +
                  c.message + " is not a valid template!\r\n",
              result.output);
    ExpectPreviousLists(box, {"ALL.TXT", "FD.TXT", "L.LST"});
    if (c.processing.empty()) {
      EXPECT_EQ(files_bbs, box.Read("AREA/FILES.BBS"));
      EXPECT_EQ((Lines{"FILES.BBS", "FOO.ZIP"}), box.Names("AREA"));
    }
  }
}

// A file list that an area adds itself to without a name ends the run at
// the first line written for it, here the area header; the other lists stay
// as they were before the run.
TEST(ListFormats, MissingFileListNames) {
  struct Case {
    Lines area;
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
    MemoryMailbox box;
    WriteFooArea(box, {"area %AL00"}, {"end %FL00"}, {"FOO.ZIP      Foo"});
    box.Write("SETUP.FD", BuildSetupFd("L.LST", "A.LST", "SL.LST", "SA.LST"));
    Lines global = {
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
    const Lines config =
        Join({kGlobalStart, global,
              {"[AREA]", "AREANAME=Files", "AREADIR=AREA"}, c.area});
    box.Write("VELDRIX.CFG", CrLf(config));
    WritePreviousLists(box, {"KNOWN.TXT", "OK.LST"});
    RunResult result = box.Run();
    EXPECT_EQ(3, result.exit_code);
    EXPECT_EQ(ConsoleAfterChecks(config) +
                  "Reading SETUP.FD\r\nProcessing Area: Files\r\n" +
                  Fatal(c.message),
              result.output);
    ExpectPreviousLists(box, {"KNOWN.TXT", "OK.LST"});
  }
}

// FL and FLADDTOFL without FLNAME: the first line for the list ends the
// run. With a list header that is before any area; with empty templates it
// is the area's first entry line, after the area's maintenance.
TEST(ListFormats, FileListWithoutName) {
  struct Case {
    Lines list_head;
    std::string processing;
    std::string list_after;
    bool backup;
  } cases[] = {
      {{"head"}, "", CrLf({"foo.zip      Foo"}), false},
      {{}, "Processing Area: Files\r\n", CrLf({"FOO.ZIP      Foo"}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.processing);
    MemoryMailbox box;
    WriteTemplates(box, c.list_head, {}, {}, {});
    WriteFileMasks(box, {"*.ZIP"}, {});
    box.Write("AREA/FOO.ZIP", "foo", kOld);
    box.Write("AREA/files.bbs", CrLf({"foo.zip      Foo"}), kOld);
    const Lines config = Join({kGlobalStart,
                               {"FL=YES", "FLADDTOFL=YES", "[AREA]",
                                "AREANAME=Files", "AREADIR=AREA"}});
    box.Write("VELDRIX.CFG", CrLf(config));
    RunResult result = box.Run();
    EXPECT_EQ(3, result.exit_code);
    EXPECT_EQ(ConsoleAfterChecks(config) + c.processing +
                  Fatal("No FileList-name given"),
              result.output);
    EXPECT_EQ(c.list_after, box.Read("AREA/files.bbs"));
    EXPECT_EQ(c.backup, box.Exists("AREA/files.bak"));
  }
}

}  // namespace
