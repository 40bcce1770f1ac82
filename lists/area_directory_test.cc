#include "lists/area_directory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<host::FoundFile> Listing(const std::vector<std::string>& names) {
  std::vector<host::FoundFile> files;
  for (const std::string& name : names) {
    host::FoundFile file;
    file.name = name;
    files.push_back(file);
  }
  return files;
}

TEST(AreaDirectoryTest, DirectoryLookupKey) {
  EXPECT_EQ("FOO.ZIP", DirectoryLookupKey("foo.zip"));
  // A name without extension is one name with the same name and a ".".
  EXPECT_EQ("README.", DirectoryLookupKey("ReadMe"));
  EXPECT_EQ("README.", DirectoryLookupKey("README."));
  EXPECT_EQ("\x8e" "BC.ZIP", DirectoryLookupKey("\x84" "bc.zip"));
}

TEST(AreaDirectoryTest, FindsWhatTheDirectorySearchWouldDeliverFirst) {
  AreaDirectory directory;
  // In the order of the directory search: by upper-cased name, then by name.
  directory.Assign(Listing({"ABC.ZIP", "abc.zip", "PIC01.GIF", "PIC02.GIF",
                            "README", "readme."}));
  struct Case {
    const char* name;
    const char* found;  // nullptr: nothing
  } cases[] = {
      {"abc.zip", "ABC.ZIP"},
      {"Abc.Zip", "ABC.ZIP"},
      {"README", "README"},
      {"README.", "README"},
      {"PIC*.GIF", "PIC01.GIF"},
      {"pic?2.gif", "PIC02.GIF"},
      {"*.*", "ABC.ZIP"},
      {"DOC*.TXT", nullptr},
      {"NONE.ZIP", nullptr},
      // A name with a path is no file of the area, pattern or not.
      {"SUB\\ABC.ZIP", nullptr},
      {"*\\README", nullptr},
      {"*/README", nullptr},
      {"*:README", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const host::FoundFile* file = directory.Find(c.name);
    if (c.found == nullptr) {
      EXPECT_EQ(nullptr, file);
    } else {
      ASSERT_NE(nullptr, file);
      EXPECT_EQ(c.found, file->name);
    }
  }
}

TEST(AreaDirectoryTest, CaselessLookupTakesTheExactNameFirst) {
  AreaDirectory directory;
  directory.Assign(Listing({"FILES.BBS", "files.bbs", "Files.Bbs"}));
  EXPECT_EQ("files.bbs", directory.FindCaseless("files.bbs")->name);
  EXPECT_EQ("FILES.BBS", directory.FindCaseless("fILES.bbs")->name);
  EXPECT_EQ(nullptr, directory.FindCaseless("FILES.BAK"));
}

}  // namespace
