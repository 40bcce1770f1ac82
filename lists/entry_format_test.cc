/*
 * Checks, byte for byte, the lines that list entries are made of. The first tests call the pure
 * formatters FileEntryLine and OfflineEntryLine with the default charset and compare the returned
 * strings. The rest use a fixture with an in-memory host: an include list is put in as a file,
 * request entries are written through the open output lists, the lists are closed, and the
 * resulting file contents are compared. Entries written to one list within a test accumulate in
 * its file, so the expected text covers every call made before the close.
 */
#include "lists/entry_format.h"

#include <gtest/gtest.h>

#include <string>

#include "config/settings.h"
#include "host/memory_host.h"
#include "lists/list_test_support.h"
#include "util/country.h"
#include "util/strings.h"

using list_test::CloseLists;
using list_test::OpenList;
using list_test::Sp;

TEST(EntryFormat, FileEntryLines) {
  struct Case {
    const char* what;
    std::string name_field;
    std::uint64_t size;
    std::string date;
    char mark;
    std::string description;
    int width;
    std::string want;
  };
  // The blanks before a size are the width less its digits: 12345 in 8 columns gets three, 123456
  // in 3 gets none and moves the date right. Size 0 still prints one digit, hence 19 blanks in a
  // column of 20.
  const Case cases[] = {
      {"the FOO.ZIP example", "FOO.ZIP" + Sp(5), 12345, "01.02.93", '*',
       "A nice file", 8,
       "FOO.ZIP" + Sp(5) + " " + Sp(3) + "12345 01.02.93* A nice file"},
      {"not new: a space for the mark", "FOO.ZIP" + Sp(5), 12345, "01.02.93",
       ' ', "A nice file", 8,
       "FOO.ZIP" + Sp(5) + " " + Sp(3) + "12345 01.02.93  A nice file"},
      {"size fills the column exactly", "A" + Sp(11), 123, "12/31/99", ' ',
       "x", 3, "A" + Sp(11) + " 123 12/31/99  x"},
      {"size wider than the column shifts the line", "A" + Sp(11), 123456,
       "12/31/99", '*', "x", 3, "A" + Sp(11) + " 123456 12/31/99* x"},
      {"sizes beyond 32 bits", "BIG.ISO" + Sp(5), 5000000000ULL, "01.02.93",
       ' ', "DVD", 8, "BIG.ISO" + Sp(5) + " 5000000000 01.02.93  DVD"},
      {"widest column", "A" + Sp(11), 0, "01.02.93", ' ', "d", 20,
       "A" + Sp(11) + " " + Sp(19) + "0 01.02.93  d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.want, FileEntryLine(c.name_field, c.size, c.date, c.mark,
                                    c.description, c.width));
  }
  // The description starts in column W + 25 when the size fits.
  std::string line = FileEntryLine("FOO.ZIP" + Sp(5), 1, "01.02.93", '*', "D", 8);
  // Counted from zero: 12 for the name, a space, 8 for the size, a space, 8 for the date, the mark
  // and a space make 32. The sample has no other 'D', so find can only hit the description.
  EXPECT_EQ(std::string::size_type{8 + 24}, line.find('D'));
}

TEST(EntryFormat, OfflineEntryLines) {
  struct Case {
    const char* what;
    std::string offline;
    std::string description;
    int width;
    std::string want;
  };
  const std::string name = "BAR.ZIP" + Sp(5);
  // The text is centred in W + 10 columns. With W = 3 that is 13, so "AB" leaves 11 blanks, split
  // 5 and 6, and a 20-character text keeps its first 13.
  const Case cases[] = {
      {"the BAR.ZIP example", "[OFFLINE]", "(Description missing)", 8,
       name + " " + Sp(4) + "[OFFLINE]" + Sp(5) + " (Description missing)"},
      {"odd surplus goes to the right", "AB", "d", 3,
       name + " " + Sp(5) + "AB" + Sp(6) + " d"},
      {"a text longer than W + 10 is cut", "0123456789ABCDEFGHIJ", "d", 3,
       name + " 0123456789ABC d"},
      {"an empty text fills the columns", "", "d", 3,
       name + " " + Sp(13) + " d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.want, OfflineEntryLine(name, c.offline, c.description,
                                       c.width));
    // Both entry forms put the description in the same column.
    EXPECT_EQ(c.description,
              c.want.substr(static_cast<std::size_t>(c.width) + 24));
  }
}

TEST(EntryFormat, LinesAreCutAt255) {
  std::string description(400, 'd');
  std::string online =
      FileEntryLine("FOO.ZIP     ", 1, "01.02.93", ' ', description, 8);
  ASSERT_EQ(255u, online.size());
  // The fixed part takes 32 characters at width 8, so 223 of the 400 description characters
  // survive.
  EXPECT_EQ(std::string(255 - 32, 'd'), online.substr(32));
  std::string offline =
      OfflineEntryLine("FOO.ZIP     ", "[OFFLINE]", description, 8);
  ASSERT_EQ(255u, offline.size());
  EXPECT_EQ(std::string(255 - 32, 'd'), offline.substr(32));
}

class RequestEntryTest : public ::testing::Test {
 protected:
  RequestEntryTest() {
    mem.AddDirectory("/out");
    area.AREADIR = "C:\\FILES\\";
    area.INCLUDE = "INCLUDE.LST";
    OpenList(mem, list_run, ListKind::kOkFile, "OKFILE.LST", "/out/OKFILE.LST");
    OpenList(mem, list_run, ListKind::kFdList, "FDLIST.LST", "/out/FDLIST.LST");
  }

  // Writes the entries as the area scan does; the exit code it fails with
  // (shown on the console), or -1.
  int Patterns(ListKind list, const std::string& password) {
    area.BTPASSWORD = password;
    return ExitCodeOf(
        [&](RunError* e) {
          return WritePatternEntries(list_run, area, list, e);
        },
        -1, &console);
  }

  // Members are built in the order declared: mem has to precede console and list_run, and country
  // has to precede list_run, as they are constructed from them.
  host::MemoryHost mem;
  Console console{mem};
  CountryFormat country;
  SettingsBlock area;
  ListRun list_run{mem, country};
};

TEST_F(RequestEntryTest, PatternEntriesTakeEveryIncludeLineAsRead) {
  // Comment, empty line, blanks around a pattern, a CR LF and a LF line end,
  // and a last line without a line end.
  mem.AddFile("/cwd/INCLUDE.LST",
              "*.ZIP\r\n; archives\r\n\r\n  *.LZH \n*.TXT");
  Patterns(ListKind::kOkFile, "");
  // The second pass appends to the same open list, so ten lines are expected. A blank at the end
  // of a pattern stays in front of the password's own, giving two before the "!".
  Patterns(ListKind::kOkFile, "secret");
  CloseLists(mem, list_run);
  EXPECT_EQ(
      CrLfLines({"C:\\FILES\\*.ZIP", "C:\\FILES\\; archives", "C:\\FILES\\",
                 "C:\\FILES\\  *.LZH ", "C:\\FILES\\*.TXT",
                 "C:\\FILES\\*.ZIP !secret", "C:\\FILES\\; archives !secret",
                 "C:\\FILES\\ !secret", "C:\\FILES\\  *.LZH  !secret",
                 "C:\\FILES\\*.TXT !secret"}),
      mem.Contents("/out/OKFILE.LST"));
  // One read of the include list per call.
  EXPECT_EQ(2u, mem.files_read.size());
}

TEST_F(RequestEntryTest, PatternEntriesAreCutAt255) {
  mem.AddFile("/cwd/INCLUDE.LST", std::string(300, 'A') + "\r\n");
  // AREADIR takes 9 characters and the pattern 300, so the password would start past the cut and
  // is lost with the rest of the pattern.
  Patterns(ListKind::kOkFile, "pw");
  CloseLists(mem, list_run);
  EXPECT_EQ(CrLfLines({CutShort("C:\\FILES\\" + std::string(255, 'A'))}),
            mem.Contents("/out/OKFILE.LST"));
}

// A file without any line gives no entry, not even the password, whereas an empty line inside a
// list still gives AREADIR.
TEST_F(RequestEntryTest, EmptyIncludeListWritesNothing) {
  mem.AddFile("/cwd/INCLUDE.LST", "");
  Patterns(ListKind::kOkFile, "pw");
  CloseLists(mem, list_run);
  EXPECT_EQ("", mem.Contents("/out/OKFILE.LST"));
}

// INCLUDE.LST is never added to the host, so the read fails before any entry is appended.
TEST_F(RequestEntryTest, MissingIncludeListEndsTheRun) {
  EXPECT_EQ(3, Patterns(ListKind::kOkFile, ""));
  EXPECT_EQ("Error: Couldn't read INCLUDE.LST!\r\n", mem.console());
}

TEST_F(RequestEntryTest, SharedAndMissingListFiles) {
  mem.AddFile("/cwd/INCLUDE.LST", "*.ZIP\r\n");
  // KNOWNREQLIST shares the OKFILE's file; PROTREQLIST was never created.
  list_run.lists[ListKind::kKnownReqList].name = "OKFILE.LST";
  // The owner is the index of the list whose file is shared, which is why the entry turns up in
  // OKFILE.LST.
  list_run.lists[ListKind::kKnownReqList].owner =
      static_cast<int>(ListKind::kOkFile);
  Patterns(ListKind::kKnownReqList, "");
  // Appending to a list that was not opened adds nothing, so only the line of the call before is
  // expected.
  Patterns(ListKind::kProtReqList, "");
  CloseLists(mem, list_run);
  EXPECT_EQ(CrLfLines({"C:\\FILES\\*.ZIP"}), mem.Contents("/out/OKFILE.LST"));
}

TEST_F(RequestEntryTest, DirectoryEntries) {
  struct Case {
    std::string areadir;
    std::string want;
  };
  const Case cases[] = {
      {"C:\\FILES\\", "C:\\FILES"},
      {"C:\\", "C:"},
      {"D:", "D:"},
      {"\\UPLOADS\\NEW\\", "\\UPLOADS\\NEW"},
  };
  // Collects the expected line of each case, as all four go to the one FDLIST file. A root such as
  // "C:\" loses its backslash too, and "D:" has none to lose.
  std::string want;
  for (const Case& c : cases) {
    area.AREADIR = c.areadir;
    RunError error;
    EXPECT_TRUE(WriteDirectoryEntry(list_run, area, ListKind::kFdList, &error));
    want += c.want + "\r\n";
  }
  CloseLists(mem, list_run);
  EXPECT_EQ(want, mem.Contents("/out/FDLIST.LST"));
}
