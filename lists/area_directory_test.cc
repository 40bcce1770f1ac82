#include "lists/area_directory.h"

#include <gtest/gtest.h>

#include "host/memory_host.h"

#include <cstdio>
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
    const AreaFile* file = directory.Find(c.name);
    if (c.found == nullptr) {
      EXPECT_EQ(nullptr, file);
    } else {
      ASSERT_NE(nullptr, file);
      EXPECT_EQ(c.found, directory.Name(*file));
    }
  }
}

TEST(AreaDirectoryTest, ReadsWhatTheDirectorySearchFinds) {
  // Names whose upper-cased order, lookup keys and national letters make
  // the three orders differ; hidden, long and system entries are left out.
  host::MemoryHost fs;
  const char* names[] = {"b.zip", "B.ZIP", "A", "a.", "A-B", "a_b.txt",
                         "ABCDEFGH.ZIP", "abcdefgh.zi", "\x84" "RGER.TXT",
                         "\x8e" "RGER.TXT", "Z", "z.Z", "ZZ", "1.TXT",
                         ".hidden", "much too long a name.zip"};
  int size = 0;
  for (const char* name : names) {
    fs.AddFile(std::string("/AREA/") + name, std::string(++size, 'x'));
  }
  fs.AddDirectory("/AREA/SUB");
  fs.AddOther("/AREA/DEV");
  std::vector<host::FoundFile> found;
  std::string err;
  ASSERT_EQ(host::ReadStatus::kOk,
            host::FindFiles(fs, "\\AREA\\*.*", &found, &err));
  AreaDirectory directory;
  ASSERT_EQ(host::ReadStatus::kOk, directory.Read(fs, "\\AREA\\", Charset::kCp437, false, &err));
  ASSERT_EQ(found.size(), directory.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    SCOPED_TRACE(found[i].name);
    EXPECT_EQ(found[i].name, directory.Name(i));
    EXPECT_EQ(found[i].size, directory.file(i).size);
  }
  AreaDirectory assigned;
  assigned.Assign(found);
  for (const char* name : {"B.ZIP", "a", "A.", "a-b", "A_B.TXT", "abcdefgh.zip",
                           "\x84" "rger.txt", "z.z", "*.TXT", "A*", "?.*"}) {
    SCOPED_TRACE(name);
    const AreaFile* read = directory.Find(name);
    const AreaFile* given = assigned.Find(name);
    ASSERT_EQ(read == nullptr, given == nullptr);
    if (read != nullptr) {
      EXPECT_EQ(assigned.Name(*given), directory.Name(*read));
    }
  }
  EXPECT_EQ(host::ReadStatus::kNotFound, directory.Read(fs, "\\NONE\\", Charset::kCp437, false, &err));
  EXPECT_EQ(0u, directory.size());
}

TEST(AreaDirectoryTest, CaselessLookupTakesTheExactNameFirst) {
  AreaDirectory directory;
  directory.Assign(Listing({"FILES.BBS", "files.bbs", "Files.Bbs"}));
  EXPECT_EQ("files.bbs", directory.Name(*directory.FindCaseless("files.bbs")));
  EXPECT_EQ("FILES.BBS", directory.Name(*directory.FindCaseless("fILES.bbs")));
  EXPECT_EQ(nullptr, directory.FindCaseless("FILES.BAK"));
}

}  // namespace

namespace {

// A file written into the directory after it was listed takes its place in
// search order, or brings its entry up to date; the lookups see it, also
// where the lookup keys are in an order of their own ("A" is "A." there,
// after "A-B").
TEST(AreaDirectoryTest, PutFileKeepsSearchOrderAndLookups) {
  AreaDirectory directory;
  directory.Assign(Listing({"A", "A-B", "FOO.ZIP"}));
  directory.PutFile("files.bak", 7, host::LocalDateTime{});
  directory.PutFile("A.B", 2, host::LocalDateTime{});
  directory.PutFile("FOO.ZIP", 9, host::LocalDateTime{});
  std::vector<std::string> names;
  for (std::size_t i = 0; i < directory.size(); ++i) {
    names.emplace_back(directory.Name(i));
  }
  EXPECT_EQ((std::vector<std::string>{"A", "A-B", "A.B", "files.bak",
                                      "FOO.ZIP"}),
            names);
  for (const char* name : {"A", "A-B", "A.B", "FILES.BAK", "foo.zip"}) {
    SCOPED_TRACE(name);
    ASSERT_NE(nullptr, directory.Find(name));
  }
  EXPECT_EQ(7u, directory.Find("FILES.BAK")->size);
  EXPECT_EQ(9u, directory.Find("FOO.ZIP")->size);
  EXPECT_EQ("files.bak", directory.Name(*directory.Find("F*.*")));

  // Keys in search order: a name spelled like one there comes after it and
  // is not the one found; a name that breaks the key order is found too.
  AreaDirectory ordered;
  ordered.Assign(Listing({"A-B", "BAR.ZIP", "FOO.ZIP"}));
  ordered.PutFile("foo.zip", 5, host::LocalDateTime{});
  ordered.PutFile("CAT.ZIP", 3, host::LocalDateTime{});
  EXPECT_EQ("FOO.ZIP", ordered.Name(*ordered.Find("Foo.Zip")));
  EXPECT_EQ(3u, ordered.Find("cat.zip")->size);
  ordered.PutFile("A", 1, host::LocalDateTime{});
  ASSERT_NE(nullptr, ordered.Find("a"));
  EXPECT_EQ("A", ordered.Name(*ordered.Find("a")));
  EXPECT_EQ("A-B", ordered.Name(*ordered.Find("A-B")));
  EXPECT_EQ("FOO.ZIP", ordered.Name(*ordered.Find("FOO.ZIP")));
}

}  // namespace

namespace {

// Lookups in any order find what a lookup on a fresh index finds: in the
// listing's order with names missing between them (the search goes on from
// the last file found), backwards, and jumping far ahead and back.
TEST(AreaDirectoryTest, LookupsInAnyOrderFindTheSameFiles) {
  std::vector<std::string> names;
  for (int i = 0; i < 1000; i += 3) {
    char name[16];
    std::snprintf(name, sizeof name, "F%04d.ZIP", i);
    names.push_back(name);
  }
  AreaDirectory directory;
  directory.Assign(Listing(names));
  std::vector<int> ahead, back, jumps;
  for (int i = 0; i < 1000; ++i) ahead.push_back(i);
  for (int i = 999; i >= 0; --i) back.push_back(i);
  for (int i = 0; i < 500; ++i) jumps.push_back(i % 2 == 0 ? i : 999 - i);
  for (const auto* order : {&ahead, &back, &jumps}) {
    for (int i : *order) {
      char name[16];
      std::snprintf(name, sizeof name, "f%04d.zip", i);
      SCOPED_TRACE(name);
      const AreaFile* found = directory.Find(name);
      if (i % 3 != 0) {
        EXPECT_EQ(nullptr, found);
      } else {
        ASSERT_NE(nullptr, found);
        EXPECT_EQ(names[static_cast<std::size_t>(i / 3)],
                  directory.Name(*found));
      }
    }
  }
}

}  // namespace
