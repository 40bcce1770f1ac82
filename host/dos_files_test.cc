/*
 * Checks the questions and deletions of host/dos_files.h against a small tree held in memory. The
 * calls under test go through faults, which counts them, can make them fail and otherwise passes
 * them on to fs. So faults tells which kinds of call were made, while fs tells what the tree, its
 * listings and its writes look like afterwards. Setup and checks of the tree go to fs directly,
 * which keeps them out of those counts.
 */
#include "host/dos_files.h"

#include <gtest/gtest.h>

#include <functional>

#include "host/fault_host.h"
#include "host/memory_host.h"

namespace {

using host::CallKind;

// Each test gets a fresh tree, so one may add, erase or lock entries without touching the next.
// Drive C is mapped to /c; no other drive gets a variable here.
struct DosFilesTest : public ::testing::Test {
  DosFilesTest() : faults(fs) {
    fs.SetEnv("VELDRIX_DRIVE_C", "/c");
    fs.AddFile("/c/FILES/AREA/FILES.BBS", "entries\r\n",
               {1993, 12, 15, 14, 5, 9}, true);
    fs.AddFile("/c/FILES/AREA/READONLY.TXT", "keep\r\n",
               {1992, 1, 2, 3, 4, 5}, false);
    // Asked for as LOWER.TXT or lower.TXT: neither that spelling nor the one in capitals exists,
    // so the lookup has to list the directory to find it.
    fs.AddFile("/c/FILES/AREA/lower.txt", "");
    fs.AddDirectory("/c/FILES/AREA/SUB");
    fs.AddDirectory("/c/FILES/AREA/.hidden");
    fs.AddOther("/c/FILES/AREA/DEVICE");
    // Dangling: the directory of its target exists, the target does not. A create that followed
    // the link would have a place to put the file, so /c/elsewhere is checked for one.
    fs.AddSymlink("/c/FILES/AREA/LINK.TXT", "/c/elsewhere/TARGET.TXT");
    fs.AddDirectory("/c/elsewhere");
    fs.AddDirectory("/c/TEMP");
    fs.AddDirectory("/c/tmp.Xy12AbCd34");
  }
  // Declared before faults, which is built over it: members are constructed in the order of their
  // declaration.
  host::MemoryHost fs;
  host::FaultHost faults;
  std::string err;
};

TEST_F(DosFilesTest, FileExists) {
  struct Case {
    const char* name;
    bool exists;
  } cases[] = {
      {"C:\\FILES\\AREA\\FILES.BBS", true},
      {"c:\\files\\area\\files.bbs", true},
      {"C:\\FILES\\AREA\\LOWER.TXT", true},
      {"C:\\FILES\\AREA\\READONLY.TXT", false},  // read-only attribute
      {"C:\\FILES\\AREA\\SUB", false},           // a directory
      {"C:\\FILES\\AREA\\DEVICE", false},
      {"C:\\FILES\\AREA\\LINK.TXT", false},  // dangling
      {"C:\\FILES\\AREA\\NONE.TXT", false},
      {"C:\\FILES\\AREA\\FILES.BBS\\X", false},
      {"", false},
      {"C:\\FILES\\AREA\\\xe4\xf6.TXT", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.exists, host::FileExists(faults, c.name, &err));
  }
  EXPECT_FALSE(host::FileExists(faults, std::string(70000, 'X'), &err));
  // With its target in place the same link leads to a regular file and the answer turns to true:
  // the link is followed, not judged by itself.
  fs.AddFile("/c/elsewhere/TARGET.TXT", "");
  EXPECT_TRUE(host::FileExists(faults, "C:\\FILES\\AREA\\LINK.TXT", &err));
  EXPECT_EQ(0, faults.Calls(CallKind::kOpenForWriting));
}

// Z: has no variable and still counts, as a root is recognised by its text alone. The total
// includes GetEnv, so not even the drive's mapping may be looked up.
TEST_F(DosFilesTest, DirectoryExistsDriveRootsWithoutDiskAccess) {
  for (const char* root : {"C:", "c:\\", "\\", "Z:", "z:\\", "C:/", "/"}) {
    SCOPED_TRACE(root);
    EXPECT_TRUE(host::DirectoryExists(faults, root, &err));
  }
  EXPECT_EQ(0, faults.TotalCalls());
}

TEST_F(DosFilesTest, DirectoryExists) {
  struct Case {
    const char* name;
    bool exists;
  } cases[] = {
      {"C:\\FILES\\AREA", true},
      {"C:\\FILES\\AREA\\", true},  // tested as C:\FILES\AREA
      {"c:\\files\\area\\sub", true},
      {"C:\\FILES\\AREA\\FILES.BBS", true},     // a file counts as well
      {"C:\\FILES\\AREA\\READONLY.TXT", true},  // read-only too
      {"C:\\FILES\\AREA\\S*", true},            // patterns as DOS matches
      {"C:\\FILES\\AREA\\NONE", false},
      {"C:\\FILES\\AREA\\.hidden", false},
      {"C:\\FILES\\AREA\\DEVICE", false},
      {"C:\\NONE\\AREA", false},
      {"C:\\TMP.XY12ABCD34", true},  // longer than DOS allows, named directly
      {"C:\\TEMP\\.", true},
      {"C:\\TEMP\\..", true},
      {"C:\\FILES\\AREA\\FILES.BBS\\..", false},
      {"", false},
      {"C:\\\\", false},
      {"CC:", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.exists, host::DirectoryExists(faults, c.name, &err));
  }
  // Relative names start at the current directory: from /c/TEMP, ".." is /c and "..\FILES" is
  // /c/FILES.
  fs.SetCurrentDirectory("/c/TEMP");
  EXPECT_TRUE(host::DirectoryExists(faults, ".", &err));
  EXPECT_TRUE(host::DirectoryExists(faults, "..", &err));
  EXPECT_TRUE(host::DirectoryExists(faults, "..\\FILES", &err));
}

TEST_F(DosFilesTest, DirectoryExistsListsNothingForAnExactName) {
  // Each component stands in the tree as written, so a stat settles it; the trailing backslash
  // must not change that.
  EXPECT_TRUE(host::DirectoryExists(faults, "C:\\FILES\\AREA\\SUB\\", &err));
  EXPECT_TRUE(fs.directories_listed.empty());
  // A pattern takes the directory search of the parent.
  EXPECT_TRUE(host::DirectoryExists(faults, "C:\\FILES\\AREA\\S?B", &err));
  EXPECT_EQ((std::vector<std::string>{"/c/FILES/AREA"}),
            fs.directories_listed);
}

TEST_F(DosFilesTest, CanCreateFile) {
  struct Case {
    const char* name;
    bool can;
  } cases[] = {
      {"C:\\FILES\\AREA\\FILES.BBS", true},      // existing, writable
      {"C:\\FILES\\AREA\\READONLY.TXT", false},  // existing, read-only
      {"C:\\NONE\\NEW.TXT", false},              // no such directory
      {"C:\\TEMP\\NEW.TXT", true},               // new name, writable dir
      {"c:\\temp\\new.txt", true},
      {"C:\\FILES\\AREA\\SUB", false},
      {"C:\\FILES\\AREA\\SUB\\", false},
      {"C:\\FILES\\AREA\\DEVICE", false},
      {"C:\\FILES\\AREA\\LINK.TXT", false},  // never created through a link
      {"C:\\FILES\\AREA\\FILES.BBS\\X", false},
      {"", false},
  };
  std::vector<std::string> before_area = fs.Names("/c/FILES/AREA");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.can, host::CanCreateFile(faults, c.name, &err));
  }
  // Nothing is left behind and nothing existing was changed.
  EXPECT_EQ(before_area, fs.Names("/c/FILES/AREA"));
  // Empty although two probes were made here. NEW.TXT was erased before new.txt was asked for, so
  // the second lookup found no match and kept the small letters; hence the two spellings in
  // files_written below.
  EXPECT_TRUE(fs.Names("/c/TEMP").empty());
  EXPECT_TRUE(fs.Names("/c/elsewhere").empty());
  EXPECT_FALSE(fs.Exists("/c/NONE"));
  host::FileStatus bbs = fs.Peek("/c/FILES/AREA/FILES.BBS");
  EXPECT_EQ("entries\r\n", fs.Contents("/c/FILES/AREA/FILES.BBS"));
  // The time is compared too, since equal contents alone would not show a rewrite with the same
  // text.
  EXPECT_EQ(1993, bbs.modified.year);
  EXPECT_TRUE(bbs.owner_writable);
  host::FileStatus ro = fs.Peek("/c/FILES/AREA/READONLY.TXT");
  EXPECT_EQ("keep\r\n", fs.Contents("/c/FILES/AREA/READONLY.TXT"));
  EXPECT_EQ(1992, ro.modified.year);
  EXPECT_FALSE(ro.owner_writable);
  // Only the two new names were ever opened.
  EXPECT_EQ((std::vector<std::string>{"/c/TEMP/NEW.TXT", "/c/TEMP/new.txt"}),
            fs.files_written);
}

// Fails the open, the close and the erase of the probe in turn; true needs all three to succeed.
TEST_F(DosFilesTest, CanCreateFileNeedsAllThreeSteps) {
  struct Case {
    CallKind kind;
  } cases[] = {{CallKind::kOpenForWriting}, {CallKind::kClose},
               {CallKind::kRemoveFile}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    faults.FailCall(c.kind, 1);
    EXPECT_FALSE(host::CanCreateFile(faults, "C:\\TEMP\\PROBE.TXT", &err));
    faults.ClearFailures();
    // A failed step can leave the probe behind, and the next round would then ask about an
    // existing file. Going to fs directly is neither counted nor failed.
    fs.RemoveFile("/c/TEMP/PROBE.TXT");
  }
  EXPECT_TRUE(host::CanCreateFile(faults, "C:\\TEMP\\PROBE.TXT", &err));
  EXPECT_FALSE(fs.Exists("/c/TEMP/PROBE.TXT"));
}

TEST_F(DosFilesTest, CanCreateFileNeverProbesWhatItCannotExamine) {
  // The first Stat maps the name; the second, which is to tell whether
  // anything is there, fails: no probe is made over what may be a file.
  fs.SetCurrentDirectory("/c/TEMP");
  fs.AddFile("/c/TEMP/LATE.TXT", "precious");
  faults.FailCall(CallKind::kStat, 2);
  EXPECT_FALSE(host::CanCreateFile(faults, "LATE.TXT", &err));
  EXPECT_EQ("Input/output error", err);
  EXPECT_EQ(2, faults.Calls(CallKind::kStat));
  EXPECT_EQ(0, faults.Calls(CallKind::kOpenForWriting));
  EXPECT_EQ("precious", fs.Contents("/c/TEMP/LATE.TXT"));
}

// "Cannot tell" is never "no": each test says why it could not answer.
TEST_F(DosFilesTest, AnswersThatCannotBeGivenCarryTheReason) {
  fs.AddFile("/c/LOCKED/F.TXT", "");
  fs.AddDirectory("/c/LOCKED/SUB");
  fs.SetStatError("/c/LOCKED", "Permission denied");
  // Stats in this directory still work, only listing it fails. NEW.TXT is missing and already in
  // capitals, so its lookup must list the directory and is refused, though the name itself is
  // free.
  fs.SetReadError("/c/FILES/AREA", "Permission denied");
  struct Case {
    const char* title;
    std::function<bool(std::string*)> test;
  } cases[] = {
      {"FileExists", [this](std::string* e) {
         return host::FileExists(faults, "C:\\LOCKED\\F.TXT", e); }},
      {"DirectoryExists", [this](std::string* e) {
         return host::DirectoryExists(faults, "C:\\LOCKED\\SUB", e); }},
      {"DirectoryExists, pattern", [this](std::string* e) {
         return host::DirectoryExists(faults, "C:\\FILES\\AREA\\S*", e); }},
      {"CanCreateFile", [this](std::string* e) {
         return host::CanCreateFile(faults, "C:\\LOCKED\\NEW.TXT", e); }},
      {"CanCreateFile, case lookup", [this](std::string* e) {
         return host::CanCreateFile(faults, "C:\\FILES\\AREA\\NEW.TXT", e); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // New for each case, so that a reason left by an earlier one cannot satisfy the check.
    std::string reason;
    EXPECT_FALSE(c.test(&reason));
    EXPECT_EQ("Permission denied", reason);
  }
  std::string contents;
  EXPECT_EQ(host::ReadStatus::kError,
            host::ReadDosFile(faults, "C:\\LOCKED\\F.TXT", &contents, &err));
  // EraseFile has no err to fill, so a failed lookup shows only as 5, and the file must still be
  // there.
  EXPECT_EQ(5, host::EraseFile(faults, "C:\\LOCKED\\F.TXT"));
  EXPECT_TRUE(fs.Exists("/c/LOCKED/F.TXT"));
}

TEST_F(DosFilesTest, EraseFile) {
  EXPECT_EQ(2, host::EraseFile(faults, "C:\\FILES\\AREA\\NONE.TXT"));
  EXPECT_EQ(2, host::EraseFile(faults, "C:\\NONE\\X.TXT"));
  EXPECT_EQ(2, host::EraseFile(faults, ""));
  EXPECT_EQ(5, host::EraseFile(faults, "C:\\FILES\\AREA\\SUB"));
  EXPECT_TRUE(fs.files_removed.empty());
  EXPECT_EQ(0, host::EraseFile(faults, "c:\\files\\area\\lower.TXT"));
  EXPECT_FALSE(fs.Exists("/c/FILES/AREA/lower.txt"));
  // Counted from this point, whatever was removed before. FaultHost then returns its dos_error
  // without passing the call on, so the file stays.
  faults.FailCall(CallKind::kRemoveFile, 1);
  EXPECT_EQ(5, host::EraseFile(faults, "C:\\FILES\\AREA\\FILES.BBS"));
  EXPECT_TRUE(fs.Exists("/c/FILES/AREA/FILES.BBS"));
}

}  // namespace
