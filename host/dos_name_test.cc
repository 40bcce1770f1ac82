/*
 * Tables of names and expected results for the pure text rules of host/dos_name.h. No host or
 * fixture is needed, and each row stands alone, so a new edge case is one more row.
 */
#include "host/dos_name.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(DosNameTest, SameIgnoringAsciiCaseOnly) {
  EXPECT_TRUE(SameIgnoringAsciiCase("readme.txt", "README.TXT"));
  EXPECT_TRUE(SameIgnoringAsciiCase("", ""));
  EXPECT_FALSE(SameIgnoringAsciiCase("README", "README."));
  EXPECT_FALSE(SameIgnoringAsciiCase("A_B", "A-B"));
  // National letters are not folded: \x84 and \x8E stay two names.
  EXPECT_FALSE(SameIgnoringAsciiCase("\x84" "BC", "\x8E" "BC"));
}

// The limit is 12 characters: ABCDEFGHIJKL passes and ABCDEFGHIJKLM, with 13, does not. Blanks are
// dropped at the end only, so "FILES.BBS   " passes while " FILES" fails on its leading blank.
TEST(IsPlainFileNameTest, Cases) {
  struct Case {
    const char* name;
    bool plain;
  } cases[] = {
      {"FILES.BBS", true},
      {"README", true},
      {"ABCDEFGHIJKL", true},
      {"FILES.BBS   ", true},
      {"C:\\A.BBS", true},  // paths are not looked at
      {"A.", true},
      {"ABCDEFGHIJKLM", false},
      {".BBS", false},
      {"A.B.C", false},
      {"FILES BBS", false},
      {" FILES", false},
      {"", false},
      {"   ", false},
      {"..", false},
      {"\x8e\x99.TXT", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.plain, IsPlainFileName(c.name));
  }
}

// A name ending in a separator or a bare drive has an empty last component; ".." is returned like
// a name.
TEST(DosNameTest, LastComponent) {
  struct Case {
    const char* name;
    const char* last;
  } cases[] = {
      {"C:\\FILES\\FILES.BBS", "FILES.BBS"}, {"C:FILES.BBS", "FILES.BBS"},
      {"FILES/AREA/X", "X"},                 {"C:\\FILES\\", ""},
      {"FILES.BBS", "FILES.BBS"},            {"..", ".."},
      {"C:", ""},                            {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.last, LastComponent(c.name));
  }
}

TEST(DosNameTest, DriveRoots) {
  for (const char* root : {"C:", "c:\\", "\\", "z:/", "/"}) {
    EXPECT_TRUE(IsDriveRoot(root)) << root;
  }
  // "CC:" has the length of "C:\" but no colon in second place, "1:" has no letter, and two
  // backslashes are not one root.
  for (const char* other : {"", "C", "C:\\X", "1:", "CC:", "\\\\"}) {
    EXPECT_FALSE(IsDriveRoot(other)) << other;
  }
}

TEST(BackslashTest, AddBackslash) {
  struct Case {
    const char* name;
    const char* result;
  } cases[] = {
      {"C:\\FILES", "C:\\FILES\\"}, {"C:\\FILES\\", "C:\\FILES\\"},
      {"D:", "D:"},                 {"FILES", "FILES\\"},
      {"C:FILES", "C:FILES\\"},     {"", "\\"},
      {"\\", "\\"},                 {"C:\\", "C:\\"},
      {"A\\B:", "A\\B:\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.result, AddBackslash(c.name));
  }
}

// One backslash goes per call, so a doubled one leaves a single one behind.
TEST(BackslashTest, RemoveBackslash) {
  struct Case {
    const char* name;
    const char* result;
  } cases[] = {
      {"C:\\FILES\\", "C:\\FILES"}, {"C:\\", "C:"},
      {"C:\\FILES\\\\", "C:\\FILES\\"}, {"C:\\FILES", "C:\\FILES"},
      {"", ""},                     {"\\", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.result, RemoveBackslash(c.name));
  }
}

}  // namespace
}  // namespace host
