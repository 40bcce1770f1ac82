/*
 * Checks the pattern match by itself, then the directory search against a host kept in memory. The
 * fixture builds a directory holding names that must be found beside ones that must stay
 * invisible, and its tests look at selection, order, status, relative paths and the number of
 * listings. Most go through a local helper that treats a missing directory as an empty result; the
 * error test calls the search directly, because there the status and the reason matter.
 */
#include "host/dir_search.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "host/memory_host.h"

namespace host {
namespace {

TEST(DosPatternMatchTest, Cases) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.*", "FILES.BBS", true},
      {"*.*", "README", true},  // a name without "." as well
      {"*.*", "X.", true},
      {"*", "README", true},
      {"*", "FILES.BBS", false},  // "*" alone means no extension
      {"*.BBS", "files.bbs", true},
      {"*.BBS", "FILES", false},
      {"*.BBS", "FILES.BB", false},
      {"FILES.BBS", "FILES.BBS", true},
      {"FILES.BBS", "Files.Bbs", true},
      {"FILES.BBS", "FILES.BBSX", false},
      {"FILES.BBS", "XFILES.BBS", false},
      {"README", "README.TXT", false},
      {"README.", "README", true},
      {"FILE?.BBS", "FILE.BBS", true},  // "?" at the end of a part
      {"FILE?.BBS", "FILE1.BBS", true},
      {"FILE?.BBS", "FILE12.BBS", false},
      {"????????.???", "AB.C", true},
      {"?A", "A", false},
      {"?A", "BA", true},
      {"A*B.TXT", "AXYZ.TXT", true},  // "*" takes the rest of the part
      {"*.Z??", "A.ZIP", true},
      {"*.Z??", "A.Z", true},
      {"*.Z??", "A.ARJ", false},
      {"A.B.*", "A.B.C", true},  // split at the last "."
      {"A.*", "A.B.C", false},
      {"\x84*.*", "\x84X.TXT", true},
      {"", "A", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.name);
    EXPECT_EQ(c.match, DosPatternMatch(c.pattern, c.name));
  }
}

// What the search finds where it can read the directory.
std::vector<FoundFile> FindFiles(Host& fs, const std::string& pattern,
                                 bool with_directories = false) {
  std::vector<FoundFile> found;
  std::string err;
  // The qualifier names the function under test, not this helper of the same name. kNotFound
  // passes here, and callers then see an empty list.
  ReadStatus status = host::FindFiles(fs, pattern, &found, &err, with_directories);
  EXPECT_NE(ReadStatus::kError, status) << err;
  return found;
}

// Directories get a trailing "/", so one list of strings shows both name and kind.
std::vector<std::string> Names(const std::vector<FoundFile>& found) {
  std::vector<std::string> names;
  for (const FoundFile& f : found) {
    names.push_back(f.name + (f.is_directory ? "/" : ""));
  }
  return names;
}

// A tree with entries for the different reasons to be found or skipped. Tests may add to it, but
// new visible names directly in AREA change the expected lists below.
struct FindFilesTest : public ::testing::Test {
  FindFilesTest() {
    // Makes "C:\AREA" lead to /srv/AREA.
    fs.SetEnv("VELDRIX_DRIVE_C", "/srv");
    fs.AddFile("/srv/AREA/README", "r");
    fs.AddFile("/srv/AREA/files.bbs", "lower");
    fs.AddFile("/srv/AREA/FILES.BBS", "upper");
    fs.AddFile("/srv/AREA/b.zip", "bb");
    fs.AddFile("/srv/AREA/A.ZIP", "12345", {1993, 12, 15, 14, 5, 9});
    // Links count as what they lead to: this one is found as a file, DIRLINK as a directory, and
    // DEAD.ZIP, whose target does not exist, is left out without an error.
    fs.AddSymlink("/srv/AREA/LINK.ZIP", "A.ZIP");
    fs.AddSymlink("/srv/AREA/DEAD.ZIP", "GONE.ZIP");
    fs.AddDirectory("/srv/AREA/SUBDIR");
    fs.AddSymlink("/srv/AREA/DIRLINK", "SUBDIR");
    // Never seen: hidden, system and names DOS could not hold.
    fs.AddFile("/srv/AREA/.hidden", "");
    fs.AddDirectory("/srv/AREA/.git");
    fs.AddOther("/srv/AREA/FIFO");
    fs.AddFile("/srv/AREA/LONGFILENAME.TXT", "");
    fs.AddFile("/srv/AREA/A B.TXT", "");
    fs.AddFile("/srv/AREA/TRAIL ", "");
    fs.AddFile("/srv/AREA/A.B.C", "");
    fs.AddFile("/srv/AREA/..\\ETC", "");
    fs.AddFile("/srv/AREA/C:X", "");
    fs.AddFile("/srv/AREA/WHAT?", "");
    fs.AddFile("/srv/AREA/TAB\t", "");
  }
  MemoryHost fs;
};

TEST_F(FindFilesTest, EverythingVisibleInOrder) {
  EXPECT_EQ((std::vector<std::string>{"A.ZIP", "b.zip", "FILES.BBS",
                                      "files.bbs", "LINK.ZIP", "README"}),
            Names(FindFiles(fs, "C:\\AREA\\*.*")));
  EXPECT_EQ((std::vector<std::string>{"A.ZIP", "b.zip", "DIRLINK/",
                                      "FILES.BBS", "files.bbs", "LINK.ZIP",
                                      "README", "SUBDIR/"}),
            Names(FindFiles(fs, "C:\\AREA\\*.*", true)));
}

// Letter case is ignored in directories as well as in file names, and "/" separates like "\".
// "C:\AREA\*" finds README alone, the one visible file without an extension. Invisible names stay
// so even when spelled out exactly, as with "A.B.C".
TEST_F(FindFilesTest, Patterns) {
  struct Case {
    const char* pattern;
    std::vector<std::string> names;
  } cases[] = {
      {"C:\\AREA\\*.ZIP", {"A.ZIP", "b.zip", "LINK.ZIP"}},
      {"C:\\area\\files.bbs", {"FILES.BBS", "files.bbs"}},
      {"c:/Area/Readme", {"README"}},
      {"C:\\AREA\\*", {"README"}},
      {"\\SRV\\AREA\\?.ZIP", {"A.ZIP", "b.zip"}},
      {"C:\\AREA\\SUBDIR", {}},  // a directory only when asked for
      {"C:\\AREA\\FIFO", {}},
      {"C:\\AREA\\.hidden", {}},
      {"C:\\AREA\\A.B.C", {}},
      {"C:\\AREA\\DEAD.ZIP", {}},
      {"C:\\AREA\\", {}},
      {"C:\\NONE\\*.*", {}},
      {"C:\\AREA\\README\\*.*", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(c.names, Names(FindFiles(fs, c.pattern)));
  }
}

TEST_F(FindFilesTest, SizeAndDate) {
  std::vector<FoundFile> found = FindFiles(fs, "C:\\AREA\\A.ZIP");
  ASSERT_EQ(1u, found.size());
  // The five bytes of "12345"; the date is the one given to AddFile.
  EXPECT_EQ(5u, found[0].size);
  EXPECT_EQ(1993, found[0].modified.year);
  EXPECT_EQ(12, found[0].modified.month);
  EXPECT_EQ(15, found[0].modified.day);
  EXPECT_EQ(14, found[0].modified.hour);
  EXPECT_EQ(5, found[0].modified.minute);
  EXPECT_EQ(9, found[0].modified.second);
  EXPECT_FALSE(found[0].is_directory);
}

// Covers a bare pattern, a drive without a separator, which means that drive's current directory,
// and a path that climbs through "..".
TEST_F(FindFilesTest, RelativeToTheCurrentDirectory) {
  fs.SetCurrentDirectory("/srv/AREA");
  EXPECT_EQ((std::vector<std::string>{"A.ZIP", "b.zip", "LINK.ZIP"}),
            Names(FindFiles(fs, "*.zip")));
  EXPECT_EQ((std::vector<std::string>{"README"}),
            Names(FindFiles(fs, "C:README")));
  EXPECT_EQ((std::vector<std::string>{"SUBDIR/"}),
            Names(FindFiles(fs, "..\\AREA\\SUB*", true)));
}

TEST_F(FindFilesTest, ListsTheDirectoryOnce) {
  // A file below SUBDIR, so that a search descending into it would show up as a second listing.
  fs.AddFile("/srv/AREA/SUBDIR/X.TXT", "");
  FindFiles(fs, "C:\\AREA\\*.*", true);
  EXPECT_EQ((std::vector<std::string>{"/srv/AREA"}), fs.directories_listed);
  EXPECT_TRUE(fs.files_read.empty());
}

// Not there is an empty answer; not readable is an error with the reason,
// never an empty directory.
TEST_F(FindFilesTest, MissingIsEmptyUnreadableIsAnError) {
  std::vector<FoundFile> found;
  std::string err;
  EXPECT_EQ(ReadStatus::kNotFound,
            host::FindFiles(fs, "C:\\NONE\\*.*", &found, &err));
  EXPECT_EQ(ReadStatus::kNotFound,
            host::FindFiles(fs, "C:\\AREA\\README\\*.*", &found, &err));
  // A missing directory, or a file used as one, leaves no reason behind.
  EXPECT_EQ("", err);

  fs.SetReadError("/srv/AREA", "Permission denied");
  EXPECT_EQ(ReadStatus::kError, host::FindFiles(fs, "C:\\AREA\\*.*", &found, &err));
  EXPECT_EQ("Permission denied", err);
  EXPECT_TRUE(found.empty());

  MemoryHost other;
  other.AddFile("/area/A.ZIP", "");
  other.AddFile("/area/B.ZIP", "");
  // One entry whose status fails spoils the whole search: A.ZIP can be examined, yet it is not
  // delivered either.
  other.SetStatError("/area/B.ZIP", "Input/output error");
  EXPECT_EQ(ReadStatus::kError, host::FindFiles(other, "\\AREA\\*.*", &found, &err));
  EXPECT_EQ("B.ZIP: Input/output error", err);
  EXPECT_TRUE(found.empty());
  // An error on a directory above the searched one is passed on too, with the reason alone and no
  // entry name.
  other.AddDirectory("/locked/area");
  other.SetStatError("/locked", "Permission denied");
  EXPECT_EQ(ReadStatus::kError,
            host::FindFiles(other, "\\LOCKED\\AREA\\*.*", &found, &err));
  EXPECT_EQ("Permission denied", err);
}

TEST(FindFilesLargeTest, ManyFilesStaySorted) {
  MemoryHost fs;
  // Added from the highest number down and with mixed letter case, so neither the order of adding
  // nor plain byte order gives the expected result.
  for (int i = 9999; i >= 0; --i) {
    std::string name = std::to_string(i) + (i % 2 ? ".zip" : ".ZIP");
    fs.AddFile("/big/" + name, "");
  }
  std::vector<FoundFile> found = FindFiles(fs, "\\BIG\\*.ZIP");
  ASSERT_EQ(10000u, found.size());
  EXPECT_EQ("0.ZIP", found[0].name);
  EXPECT_EQ("1.zip", found[1].name);
  // Order is by bytes, not by number: "1.ZIP" precedes "10.ZIP" because "." sorts before "0", and
  // "10.ZIP" comes well ahead of "2.ZIP".
  EXPECT_EQ("10.ZIP", found[2].name);
  // Two listings are expected in total: the root, to find "big" for "BIG", and the directory
  // itself, however many files it holds.
  EXPECT_EQ(1u, fs.directories_listed.size() - 1);  // "/" by HostPath
}

}  // namespace
}  // namespace host
