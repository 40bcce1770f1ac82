#include "host/dos_path.h"

#include <gtest/gtest.h>

#include "host/memory_host.h"

namespace host {
namespace {

// The host path of a name that must map.
std::string Mapped(Host& fs, const std::string& dos_name) {
  std::string path, err;
  EXPECT_TRUE(HostPath(fs, dos_name, &path, &err)) << err;
  return path;
}

struct DosPathTest : public ::testing::Test {
  DosPathTest() {
    fs.SetEnv("VELDRIX_DRIVE_C", "/srv/fido");
    fs.SetEnv("VELDRIX_DRIVE_E", "/e/");
    fs.AddFile("/srv/fido/FILES/AREA1/README.TXT", "");
    fs.AddFile("/dos/readme.txt", "");
    fs.AddFile("/cwd/Lower/file.bbs", "");
    fs.AddFile("/mix/abc", "");
    fs.AddFile("/mix/Abc", "");
    fs.AddFile("/mix/ABC", "");
    fs.AddDirectory("/e");
  }
  MemoryHost fs;
};

TEST_F(DosPathTest, Mapping) {
  struct Case {
    const char* dos_name;
    const char* host_path;
  } cases[] = {
      {"", ""},
      // Drive roots come from the drive's variable, else from "/".
      {"C:\\FILES\\AREA1\\README.TXT", "/srv/fido/FILES/AREA1/README.TXT"},
      {"c:/files/area1/readme.txt", "/srv/fido/FILES/AREA1/README.TXT"},
      {"C:\\", "/srv/fido"},
      {"C:\\\\FILES\\\\", "/srv/fido/FILES"},
      {"e:\\new\\X.TXT", "/e/new/X.TXT"},
      {"D:\\DOS\\README.TXT", "/dos/readme.txt"},
      {"\\DOS\\README.TXT", "/dos/readme.txt"},
      {"/DOS/README.TXT", "/dos/readme.txt"},
      {"\\", "/"},
      {"\\SRV\\FIDO\\files\\area1\\readme.txt",
       "/srv/fido/FILES/AREA1/README.TXT"},
      // A drive without a separator, and plain names, are relative.
      {"C:", "."},
      {"C:LOWER\\FILE.BBS", "Lower/file.bbs"},
      {"LOWER\\FILE.BBS", "Lower/file.bbs"},
      {"lower/File.Bbs", "Lower/file.bbs"},
      // What does not exist is kept as written.
      {"LOWER\\NEW\\X.TXT", "Lower/NEW/X.TXT"},
      {"NEW.TXT", "NEW.TXT"},
      {"\\NONE\\dos\\README.TXT", "/NONE/dos/README.TXT"},
      // "." and ".." keep their meaning.
      {".\\LOWER\\..\\LOWER\\FILE.BBS", "./Lower/../Lower/file.bbs"},
      {"..\\CWD\\LOWER", "../cwd/Lower"},
      {"..", ".."},
      // An exact match first, else the first in byte order.
      {"\\MIX\\abc", "/mix/abc"},
      {"\\MIX\\Abc", "/mix/Abc"},
      {"\\MIX\\aBC", "/mix/ABC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dos_name);
    EXPECT_EQ(c.host_path, Mapped(fs, c.dos_name));
  }
}

TEST_F(DosPathTest, ExactNamesNeedNoListing) {
  EXPECT_EQ("/srv/fido/FILES/AREA1/README.TXT",
            Mapped(fs, "C:\\FILES\\AREA1\\README.TXT"));
  EXPECT_TRUE(fs.directories_listed.empty());

  // One listing per component found by case, none below a missing one.
  EXPECT_EQ("/dos/readme.txt", Mapped(fs, "\\DOS\\README.TXT"));
  EXPECT_EQ((std::vector<std::string>{"/", "/dos"}), fs.directories_listed);
  fs.directories_listed.clear();
  EXPECT_EQ("/NEW/A/B/C", Mapped(fs, "\\NEW\\A\\B\\C"));
  EXPECT_EQ((std::vector<std::string>{"/"}), fs.directories_listed);
}

TEST_F(DosPathTest, CapitalsAreTriedBeforeAListing) {
  // The spelling in capitals is the one a listing would choose among those
  // equal but for case, so a name written otherwise needs no listing when
  // it is there.
  EXPECT_EQ("/srv/fido/FILES/AREA1/README.TXT",
            Mapped(fs, "C:\\files\\Area1\\readme.txt"));
  EXPECT_TRUE(fs.directories_listed.empty());
  // "mix" is found by listing "/", "ABC" without listing "/mix".
  EXPECT_EQ("/mix/ABC", Mapped(fs, "\\MIX\\aBc"));
  EXPECT_EQ((std::vector<std::string>{"/"}), fs.directories_listed);
  // A dangling link of the name as written is what the listing takes.
  fs.AddSymlink("/mix/abd", "nowhere");
  fs.AddFile("/mix/ABD", "");
  EXPECT_EQ("/mix/abd", Mapped(fs, "\\MIX\\abd"));
  EXPECT_EQ((std::vector<std::string>{"/", "/", "/mix"}),
            fs.directories_listed);
}

TEST_F(DosPathTest, OddNames) {
  // Long and non-ASCII names pass through untouched.
  std::string long_name(5000, 'A');
  EXPECT_EQ(long_name, Mapped(fs, long_name));
  EXPECT_EQ("/dos/\x84\x94\x81.TXT", Mapped(fs, "\\DOS\\\x84\x94\x81.TXT"));
  EXPECT_EQ("1:", Mapped(fs, "1:"));
  EXPECT_EQ("/srv/fido", Mapped(fs, "C:/"));
}

// A name that cannot be looked up is never guessed: a directory on the way
// that cannot be examined, or one that must be read to match letter case.
TEST_F(DosPathTest, LookupFailuresCarryTheReason) {
  fs.AddFile("/locked/F.TXT", "");
  fs.SetStatError("/locked", "Permission denied");
  fs.AddFile("/noread/file.txt", "");
  fs.SetReadError("/noread", "Permission denied");
  std::string path, err;
  EXPECT_FALSE(HostPath(fs, "\\LOCKED\\F.TXT", &path, &err));
  EXPECT_EQ("Permission denied", err);
  err.clear();
  // The exact name is found without reading the directory...
  EXPECT_TRUE(HostPath(fs, "\\NOREAD\\file.txt", &path, &err));
  EXPECT_EQ("/noread/file.txt", path);
  // ...any other spelling needs the listing.
  EXPECT_FALSE(HostPath(fs, "\\NOREAD\\FILE.TXT", &path, &err));
  EXPECT_EQ("Permission denied", err);
}

}  // namespace
}  // namespace host
