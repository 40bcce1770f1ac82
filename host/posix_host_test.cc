#include "host/posix_host.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace host {
namespace {

/// A fresh directory under the system's temporary directory, removed with
/// everything in it at the end of the test.
struct ScopedTempDir {
  ScopedTempDir() {
    const char* tmp = getenv("TMPDIR");
    std::string pattern =
        std::string(tmp && *tmp ? tmp : "/tmp") + "/veldrix-host-XXXXXX";
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~ScopedTempDir() {
    if (path.empty()) return;
    // Read-only entries must not keep the tree from going.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string path;
};

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void Spit(const std::string& path, const std::string& contents) {
  std::ofstream(path, std::ios::binary) << contents;
}

mode_t ModeOf(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

struct PosixHostTest : public ::testing::Test {
  void SetUp() override { ASSERT_FALSE(dir.path.empty()); }
  std::string At(const std::string& name) { return dir.path + "/" + name; }
  ScopedTempDir dir;
  PosixHost host;
};

TEST_F(PosixHostTest, StatTypesAndDates) {
  Spit(At("FILE.TXT"), "12345");
  mkdir(At("SUB").c_str(), 0755);
  mkfifo(At("FIFO").c_str(), 0644);
  symlink("FILE.TXT", At("LINK").c_str());
  symlink("GONE", At("DEAD").c_str());

  struct tm when = {};
  when.tm_year = 93;
  when.tm_mon = 11;
  when.tm_mday = 15;
  when.tm_hour = 14;
  when.tm_min = 5;
  when.tm_sec = 9;
  when.tm_isdst = -1;
  struct timeval times[2] = {{mktime(&when), 0}, {mktime(&when), 0}};
  ASSERT_EQ(0, utimes(At("FILE.TXT").c_str(), times));

  FileStatus file = host.Stat(At("FILE.TXT"));
  EXPECT_EQ(EntryType::kFile, file.type);
  EXPECT_EQ(5u, file.size);
  EXPECT_EQ(1993, file.modified.year);
  EXPECT_EQ(12, file.modified.month);
  EXPECT_EQ(15, file.modified.day);
  EXPECT_EQ(14, file.modified.hour);
  EXPECT_EQ(5, file.modified.minute);
  EXPECT_EQ(9, file.modified.second);
  EXPECT_TRUE(file.owner_writable);

  EXPECT_EQ(EntryType::kDirectory, host.Stat(At("SUB")).type);
  EXPECT_EQ(EntryType::kOther, host.Stat(At("FIFO")).type);
  EXPECT_EQ(EntryType::kFile, host.Stat(At("LINK")).type);
  EXPECT_EQ(1993, host.Stat(At("LINK")).modified.year);
  EXPECT_EQ(EntryType::kMissing, host.Stat(At("DEAD")).type);
  EXPECT_TRUE(host.Stat(At("LINK")).is_link);
  EXPECT_TRUE(host.Stat(At("DEAD")).is_link);
  EXPECT_FALSE(host.Stat(At("FILE.TXT")).is_link);
  EXPECT_EQ(EntryType::kMissing, host.Stat(At("NONE")).type);
  EXPECT_EQ(EntryType::kMissing, host.Stat(At("FILE.TXT/..")).type);
  EXPECT_EQ(EntryType::kMissing, host.Stat("").type);

  chmod(At("FILE.TXT").c_str(), 0444);
  EXPECT_FALSE(host.Stat(At("FILE.TXT")).owner_writable);
}

TEST_F(PosixHostTest, ListAndRead) {
  Spit(At("A"), "0123456789");
  mkdir(At("B").c_str(), 0755);
  mkfifo(At("FIFO").c_str(), 0644);
  std::vector<std::string> names;
  ASSERT_TRUE(host.ListDirectory(dir.path, &names));
  std::sort(names.begin(), names.end());
  EXPECT_EQ((std::vector<std::string>{"A", "B", "FIFO"}), names);
  EXPECT_FALSE(host.ListDirectory(At("A"), &names));
  EXPECT_FALSE(host.ListDirectory(At("NONE"), &names));
  EXPECT_TRUE(names.empty());

  std::string contents;
  EXPECT_TRUE(host.ReadFile(At("A"), &contents));
  EXPECT_EQ("0123456789", contents);
  EXPECT_TRUE(host.ReadFile(At("A"), &contents, 3));
  EXPECT_EQ("012", contents);
  EXPECT_FALSE(host.ReadFile(At("B"), &contents));
  EXPECT_FALSE(host.ReadFile(At("FIFO"), &contents));  // and does not hang
  EXPECT_FALSE(host.ReadFile(At("NONE"), &contents));

  std::string big(200000, 'x');
  big[199999] = 'y';
  Spit(At("BIG"), big);
  EXPECT_TRUE(host.ReadFile(At("BIG"), &contents));
  EXPECT_EQ(big, contents);
}

TEST_F(PosixHostTest, ReadOnlyDetectionEvenAsRoot) {
  Spit(At("RW"), "a");
  Spit(At("RO"), "b");
  chmod(At("RO").c_str(), 0444);
  mkdir(At("DIR").c_str(), 0755);
  mkfifo(At("FIFO").c_str(), 0644);
  EXPECT_TRUE(host.CanOpenReadWrite(At("RW")));
  EXPECT_FALSE(host.CanOpenReadWrite(At("RO")));
  EXPECT_FALSE(host.CanOpenReadWrite(At("DIR")));
  EXPECT_FALSE(host.CanOpenReadWrite(At("FIFO")));
  EXPECT_FALSE(host.CanOpenReadWrite(At("NONE")));
  EXPECT_EQ("b", Slurp(At("RO")));
}

TEST_F(PosixHostTest, ReadOnlyFileIsNeverWrittenEvenAsRoot) {
  Spit(At("RO"), "keep");
  chmod(At("RO").c_str(), 0444);
  symlink(At("RO").c_str(), At("LINK").c_str());
  for (OpenMode mode : {OpenMode::kTruncate, OpenMode::kAppend,
                        OpenMode::kPrivate, OpenMode::kCreateNew}) {
    EXPECT_LT(host.OpenForWriting(At("RO"), mode), 0);
    EXPECT_LT(host.OpenForWriting(At("LINK"), mode), 0);
  }
  EXPECT_EQ("keep", Slurp(At("RO")));
  EXPECT_EQ(0444u, ModeOf(At("RO")));

  // A dangling link still gets its file in the ordinary modes.
  symlink(At("MADE").c_str(), At("DEAD").c_str());
  FileHandle out = host.OpenForWriting(At("DEAD"), OpenMode::kTruncate);
  ASSERT_GE(out, 0);
  EXPECT_TRUE(host.Write(out, "x"));
  EXPECT_TRUE(host.Close(out));
  EXPECT_EQ("x", Slurp(At("MADE")));
}

TEST_F(PosixHostTest, WritingBuffersUntilClose) {
  FileHandle out = host.OpenForWriting(At("OUT"), OpenMode::kTruncate);
  ASSERT_GE(out, 0);
  EXPECT_TRUE(host.Write(out, "line\r\n"));
  EXPECT_EQ("", Slurp(At("OUT")));  // still in the buffer
  EXPECT_TRUE(host.Close(out));
  EXPECT_EQ("line\r\n", Slurp(At("OUT")));
  EXPECT_FALSE(host.Close(out));
  EXPECT_FALSE(host.Write(out, "x"));

  out = host.OpenForWriting(At("OUT"), OpenMode::kAppend);
  ASSERT_GE(out, 0);
  std::string big(100000, 'z');
  EXPECT_TRUE(host.Write(out, big));
  EXPECT_TRUE(host.Close(out));
  EXPECT_EQ("line\r\n" + big, Slurp(At("OUT")));

  out = host.OpenForWriting(At("OUT"), OpenMode::kTruncate);
  EXPECT_TRUE(host.Close(out));
  EXPECT_EQ("", Slurp(At("OUT")));

  mkdir(At("DIR").c_str(), 0755);
  EXPECT_LT(host.OpenForWriting(At("DIR"), OpenMode::kTruncate), 0);
  EXPECT_LT(host.OpenForWriting(At("NONE/X"), OpenMode::kTruncate), 0);
  EXPECT_LT(host.OpenForWriting("", OpenMode::kTruncate), 0);
  mkfifo(At("FIFO").c_str(), 0644);
  EXPECT_LT(host.OpenForWriting(At("FIFO"), OpenMode::kTruncate), 0);
}

TEST_F(PosixHostTest, FilesStillOpenAreWrittenAtTheEnd) {
  {
    PosixHost other;
    FileHandle out = other.OpenForWriting(At("LEFT"), OpenMode::kTruncate);
    ASSERT_GE(out, 0);
    other.Write(out, "kept");
  }
  EXPECT_EQ("kept", Slurp(At("LEFT")));
}

TEST_F(PosixHostTest, PrivateRefusesALinkAndGivesMode0600) {
  Spit(At("TARGET"), "secret");
  symlink(At("TARGET").c_str(), At("veldrix.swp").c_str());
  symlink(At("GONE").c_str(), At("files.bbs").c_str());
  EXPECT_LT(host.OpenForWriting(At("veldrix.swp"), OpenMode::kPrivate), 0);
  EXPECT_LT(host.OpenForWriting(At("files.bbs"), OpenMode::kPrivate), 0);
  EXPECT_EQ("secret", Slurp(At("TARGET")));
  EXPECT_FALSE(std::filesystem::exists(At("GONE")));

  FileHandle out = host.OpenForWriting(At("WORK"), OpenMode::kPrivate);
  ASSERT_GE(out, 0);
  EXPECT_TRUE(host.Close(out));
  EXPECT_EQ(0600u, ModeOf(At("WORK")));

  // One that was there is emptied and made private.
  Spit(At("OLD"), "old");
  chmod(At("OLD").c_str(), 0644);
  out = host.OpenForWriting(At("OLD"), OpenMode::kPrivate);
  ASSERT_GE(out, 0);
  EXPECT_TRUE(host.Close(out));
  EXPECT_EQ(0600u, ModeOf(At("OLD")));
  EXPECT_EQ("", Slurp(At("OLD")));
}

TEST_F(PosixHostTest, CreateNewTouchesNothingThere) {
  Spit(At("THERE"), "keep");
  symlink(At("GONE").c_str(), At("DEAD").c_str());
  EXPECT_LT(host.OpenForWriting(At("THERE"), OpenMode::kCreateNew), 0);
  EXPECT_LT(host.OpenForWriting(At("DEAD"), OpenMode::kCreateNew), 0);
  EXPECT_EQ("keep", Slurp(At("THERE")));
  EXPECT_FALSE(std::filesystem::exists(At("GONE")));
  FileHandle out = host.OpenForWriting(At("NEW"), OpenMode::kCreateNew);
  ASSERT_GE(out, 0);
  EXPECT_TRUE(host.Close(out));
  EXPECT_TRUE(std::filesystem::exists(At("NEW")));
}

TEST_F(PosixHostTest, RemoveFile) {
  Spit(At("F"), "");
  Spit(At("RO"), "");
  chmod(At("RO").c_str(), 0444);
  mkdir(At("D").c_str(), 0755);
  EXPECT_EQ(0, host.RemoveFile(At("F")));
  EXPECT_FALSE(std::filesystem::exists(At("F")));
  EXPECT_EQ(2, host.RemoveFile(At("F")));
  EXPECT_EQ(2, host.RemoveFile(At("NONE/F")));
  EXPECT_EQ(2, host.RemoveFile(""));
  EXPECT_EQ(5, host.RemoveFile(At("D")));
  // DOS does not delete a read-only file, whatever root's rights allow.
  EXPECT_EQ(5, host.RemoveFile(At("RO")));
  EXPECT_TRUE(std::filesystem::exists(At("RO")));
}

TEST_F(PosixHostTest, ANulByteNeverCutsAPath) {
  Spit(At("F"), "keep");
  std::string cut = At("F") + std::string(1, '\0') + "/../OTHER";
  std::string contents;
  EXPECT_EQ(EntryType::kMissing, host.Stat(cut).type);
  EXPECT_FALSE(host.ReadFile(cut, &contents));
  EXPECT_FALSE(host.CanOpenReadWrite(cut));
  EXPECT_LT(host.OpenForWriting(cut, OpenMode::kTruncate), 0);
  EXPECT_EQ(2, host.RemoveFile(cut));
  EXPECT_EQ("keep", Slurp(At("F")));
}

TEST_F(PosixHostTest, Environment) {
  EXPECT_GT(host.FreeBytes(dir.path), 0);
  EXPECT_EQ(-1, host.FreeBytes(At("NONE")));

  setenv("VELDRIX_HOST_TEST_VAR", "C:\\X", 1);
  EXPECT_EQ("C:\\X", host.GetEnv("VELDRIX_HOST_TEST_VAR").value());
  unsetenv("VELDRIX_HOST_TEST_VAR");
  EXPECT_FALSE(host.GetEnv("VELDRIX_HOST_TEST_VAR"));

  const char* old = getenv("LC_ALL");
  std::string saved = old ? old : "";
  setenv("LC_ALL", "C", 1);
  std::string date, time;
  EXPECT_TRUE(host.LocaleFormats(&date, &time));
  EXPECT_EQ("%m/%d/%y", date);
  EXPECT_EQ("%H:%M:%S", time);
  if (old) {
    setenv("LC_ALL", saved.c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }

  LocalDateTime now = host.Now();
  EXPECT_GE(now.year, 2020);
  EXPECT_GE(now.month, 1);
  EXPECT_LE(now.month, 12);
  EXPECT_GE(host.HeapBytesInUse(), 1u);
}

TEST_F(PosixHostTest, RunChild) {
  EXPECT_EQ(2, host.RunChild(At("NONE"), {}));
  EXPECT_EQ(2, host.RunChild("", {}));
  EXPECT_EQ(0, host.RunChild("/bin/true", {}));
  EXPECT_EQ(0, host.RunChild("/bin/false", {}));  // its own code is not ours
  EXPECT_EQ(5, host.RunChild(dir.path, {}));
  Spit(At("PLAIN"), "not a program");
  EXPECT_EQ(5, host.RunChild(At("PLAIN"), {}));
  chmod(At("PLAIN").c_str(), 0755);
  EXPECT_EQ(11, host.RunChild(At("PLAIN"), {}));
  // No search path: a bare name is not looked for in PATH.
  EXPECT_EQ(2, host.RunChild("true", {}));
}

TEST_F(PosixHostTest, ChildGetsItsArgumentsAndWhatWasWritten) {
  FileHandle out = host.OpenForWriting(At("LIST"), OpenMode::kTruncate);
  ASSERT_GE(out, 0);
  host.Write(out, "written so far");
  EXPECT_EQ(0, host.RunChild("/bin/cp", {At("LIST"), At("with blank")}));
  EXPECT_EQ("written so far", Slurp(At("with blank")));
  EXPECT_TRUE(host.Close(out));
}

}  // namespace
}  // namespace host
