#include "host/posix_host.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/temp_directory.h"

namespace host {
namespace {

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

// Runs check as an ordinary user, as whom permission bits hold: in a child
// process that gives up root's rights when the tests run as root (as in
// CI). check returns what went wrong, empty when nothing did.
std::string AsOrdinaryUser(const std::function<std::string()>& check) {
  if (geteuid() != 0) return check();
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return "no pipe";
  pid_t pid = fork();
  if (pid == 0) {
    close(pipe_fds[0]);
    std::string result = "could not become nobody";
    if (setgid(65534) == 0 && setuid(65534) == 0) result = check();
    if (!result.empty() && write(pipe_fds[1], result.data(), result.size()) < 0) {
      _exit(2);
    }
    _exit(0);
  }
  close(pipe_fds[1]);
  std::string result;
  char buffer[256];
  ssize_t got;
  while ((got = read(pipe_fds[0], buffer, sizeof(buffer))) > 0) {
    result.append(buffer, static_cast<std::size_t>(got));
  }
  close(pipe_fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return result;
}

struct PosixHostTest : public ::testing::Test {
  void SetUp() override { ASSERT_FALSE(dir.path.empty()); }
  std::string At(const std::string& name) { return dir.path + "/" + name; }
  TempDirectory dir{"veldrix-host"};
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
  symlink("LOOP", At("LOOP").c_str());
  EXPECT_EQ(EntryType::kMissing, host.Stat(At("LOOP")).type);
  EXPECT_EQ(host.Stat(At("LINK")).inode, host.Stat(At("FILE.TXT")).inode);
  EXPECT_NE(host.Stat(At("SUB")).inode, host.Stat(At("FILE.TXT")).inode);
  EXPECT_TRUE(host.Stat(At("LINK")).is_link);
  EXPECT_TRUE(host.Stat(At("DEAD")).is_link);
  EXPECT_FALSE(host.Stat(At("FILE.TXT")).is_link);
  EXPECT_EQ(EntryType::kMissing, host.Stat(At("NONE")).type);
  EXPECT_EQ(EntryType::kMissing, host.Stat(At("FILE.TXT/..")).type);
  EXPECT_EQ(EntryType::kMissing, host.Stat("").type);

  chmod(At("FILE.TXT").c_str(), 0444);
  EXPECT_FALSE(host.Stat(At("FILE.TXT")).owner_writable);
}

// File dates are local times, and the local time of a file must be the
// system's own conversion in any zone: across the change to and from summer
// time, in a zone east and west of UTC, on either side of 1970, and in a
// zone that counts leap seconds. Each zone is tried in a thread of its own,
// which starts with nothing remembered of another zone.
TEST_F(PosixHostTest, FileDatesAreTheSystemsLocalTimeInEveryZone) {
  const time_t times[] = {
      0,          -1,          -86400 * 400 + 12345, 760000000,
      1616893199, 1616893200,  1616896799, 1616896800,  // 2021-03-28 about 01:00 UTC
      1635638399, 1635638400,  1635641999, 1635642000,  // 2021-10-31 about 01:00 UTC
      1700000000, 1700003600,  4102444800, 946684799};
  for (std::size_t i = 0; i < sizeof times / sizeof times[0]; ++i) {
    Spit(At("F" + std::to_string(i)), "x");
    struct timeval tv[2] = {{times[i], 0}, {times[i], 0}};
    ASSERT_EQ(0, utimes(At("F" + std::to_string(i)).c_str(), tv));
  }
  // The last two need the system's zone files; without them the zone is
  // UTC on both sides.
  for (const char* zone : {"UTC0", "CET-1CEST,M3.5.0,M10.5.0/3",
                           "EST5EDT,M3.2.0,M11.1.0", "<+0545>-5:45",
                           "right/UTC", "Europe/Berlin"}) {
    SCOPED_TRACE(zone);
    const char* before = std::getenv("TZ");
    const std::string saved = before ? before : "";
    setenv("TZ", zone, 1);
    tzset();
    // Twice in the thread: a day met again is converted from what was
    // remembered of it.
    std::thread([&] {
      for (int pass = 0; pass < 2; ++pass) {
        std::string err;
        std::map<std::string, FileStatus> listed;
        ASSERT_EQ(ReadStatus::kOk,
                  host.ListDirectoryWithStatus(
                      dir.path,
                      [&listed](const std::string& name,
                                const FileStatus& status) {
                        listed[name] = status;
                      },
                      &err));
        for (std::size_t i = 0; i < sizeof times / sizeof times[0]; ++i) {
          SCOPED_TRACE(times[i]);
          struct tm parts;
          ASSERT_NE(nullptr, localtime_r(&times[i], &parts));
          const LocalDateTime& got = listed["F" + std::to_string(i)].modified;
          EXPECT_EQ(parts.tm_year + 1900, got.year);
          EXPECT_EQ(parts.tm_mon + 1, got.month);
          EXPECT_EQ(parts.tm_mday, got.day);
          EXPECT_EQ(parts.tm_hour, got.hour);
          EXPECT_EQ(parts.tm_min, got.minute);
          EXPECT_EQ(parts.tm_sec, got.second);
        }
      }
    }).join();
    if (before) {
      setenv("TZ", saved.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
}

TEST_F(PosixHostTest, ListAndRead) {
  Spit(At("A"), "0123456789");
  mkdir(At("B").c_str(), 0755);
  mkfifo(At("FIFO").c_str(), 0644);
  std::vector<std::string> names;
  std::string err;
  ASSERT_EQ(ReadStatus::kOk, host.ListDirectory(dir.path, &names, &err));
  std::sort(names.begin(), names.end());
  EXPECT_EQ((std::vector<std::string>{"A", "B", "FIFO"}), names);
  EXPECT_EQ(ReadStatus::kNotFound, host.ListDirectory(At("A"), &names, &err));
  EXPECT_EQ(ReadStatus::kNotFound, host.ListDirectory(At("NONE"), &names, &err));
  EXPECT_TRUE(names.empty());

  std::string contents;
  EXPECT_EQ(ReadStatus::kOk, host.ReadFile(At("A"), &contents, &err));
  EXPECT_EQ("0123456789", contents);
  EXPECT_EQ(ReadStatus::kOk, host.ReadFile(At("A"), &contents, &err, 3));
  EXPECT_EQ("012", contents);
  EXPECT_EQ(ReadStatus::kNotFound, host.ReadFile(At("NONE"), &contents, &err));
  EXPECT_EQ("", err);
  // A part of a file: from an offset, cut where the file ends.
  EXPECT_EQ(ReadStatus::kOk,
            host.ReadFileRange(At("A"), 3, 4, &contents, &err));
  EXPECT_EQ("3456", contents);
  EXPECT_EQ(ReadStatus::kOk,
            host.ReadFileRange(At("A"), 8, 4, &contents, &err));
  EXPECT_EQ("89", contents);
  EXPECT_EQ(ReadStatus::kOk,
            host.ReadFileRange(At("A"), 100, 4, &contents, &err));
  EXPECT_EQ("", contents);
  EXPECT_EQ(ReadStatus::kNotFound,
            host.ReadFileRange(At("NONE"), 0, 4, &contents, &err));
  EXPECT_EQ(ReadStatus::kError,
            host.ReadFileRange(At("FIFO"), 0, 4, &contents, &err));
  EXPECT_EQ("Not a regular file", err);
  EXPECT_EQ(ReadStatus::kError,
            host.ReadFileRange(At("B"), 0, 4, &contents, &err));
  EXPECT_EQ("Is a directory", err);
  EXPECT_EQ(ReadStatus::kError, host.ReadFile(At("B"), &contents, &err));
  EXPECT_EQ("Is a directory", err);
  // A fifo is not read, and does not hang the run.
  EXPECT_EQ(ReadStatus::kError, host.ReadFile(At("FIFO"), &contents, &err));
  EXPECT_EQ("Not a regular file", err);
  // A file that fails when read, also with root's rights.
  EXPECT_EQ(ReadStatus::kError, host.ReadFile("/proc/self/mem", &contents, &err));
  EXPECT_EQ("Input/output error", err);
  EXPECT_EQ("", contents);

  std::string big(200000, 'x');
  big[199999] = 'y';
  Spit(At("BIG"), big);
  EXPECT_EQ(ReadStatus::kOk, host.ReadFile(At("BIG"), &contents, &err));
  EXPECT_EQ(big, contents);
}

TEST_F(PosixHostTest, ListingWithStatusGivesWhatStatGives) {
  Spit(At("FILE.TXT"), "12345");
  mkdir(At("SUB").c_str(), 0755);
  mkfifo(At("FIFO").c_str(), 0644);
  symlink("FILE.TXT", At("LINK").c_str());
  symlink("GONE", At("DEAD").c_str());
  symlink("LOOP", At("LOOP").c_str());
  struct timeval times[2] = {{760000000, 0}, {760000000, 0}};
  ASSERT_EQ(0, utimes(At("FILE.TXT").c_str(), times));
  chmod(At("FILE.TXT").c_str(), 0444);

  std::map<std::string, FileStatus> listed;
  std::string err;
  ASSERT_EQ(ReadStatus::kOk,
            host.ListDirectoryWithStatus(
                dir.path,
                [&listed](const std::string& name, const FileStatus& status) {
                  EXPECT_TRUE(listed.emplace(name, status).second) << name;
                },
                &err));
  ASSERT_EQ(6u, listed.size());
  for (const auto& [name, status] : listed) {
    SCOPED_TRACE(name);
    FileStatus stat = host.Stat(At(name));
    EXPECT_EQ(stat.type, status.type);
    EXPECT_EQ(stat.size, status.size);
    EXPECT_EQ(stat.modified.year, status.modified.year);
    EXPECT_EQ(stat.modified.second, status.modified.second);
    EXPECT_EQ(stat.owner_writable, status.owner_writable);
    EXPECT_EQ(stat.is_link, status.is_link);
    EXPECT_EQ(stat.inode, status.inode);
  }
  EXPECT_EQ(5u, listed["LINK"].size);
  EXPECT_EQ(EntryType::kMissing, listed["DEAD"].type);

  auto ignore = [](const std::string&, const FileStatus&) {};
  EXPECT_EQ(ReadStatus::kNotFound,
            host.ListDirectoryWithStatus(At("NONE"), ignore, &err));
  EXPECT_EQ(ReadStatus::kNotFound,
            host.ListDirectoryWithStatus(At("FILE.TXT"), ignore, &err));
}

// A large directory is examined in batches, by two threads at once: every
// entry still comes once, in the order the directory gives, with its own
// status.
TEST_F(PosixHostTest, LargeListingKeepsOrderAndStatusOfEachEntry) {
  constexpr int kFiles = 9000;  // more than two batches
  for (int i = 0; i < kFiles; ++i) {
    Spit(At("F" + std::to_string(i)), std::string(static_cast<std::size_t>(i % 97), 'x'));
  }
  std::vector<std::string> names;
  std::string err;
  ASSERT_EQ(ReadStatus::kOk, host.ListDirectory(dir.path, &names, &err));
  std::vector<std::string> listed;
  ASSERT_EQ(ReadStatus::kOk,
            host.ListDirectoryWithStatus(
                dir.path,
                [&listed](const std::string& name, const FileStatus& status) {
                  const std::uint64_t number = std::stoull(name.substr(1));
                  EXPECT_EQ(EntryType::kFile, status.type) << name;
                  EXPECT_EQ(number % 97, status.size) << name;
                  listed.push_back(name);
                },
                &err));
  EXPECT_EQ(names, listed);
}

TEST_F(PosixHostTest, ReadingAPieceAtAnOffset) {
  Spit(At("A"), "0123456789");
  mkdir(At("B").c_str(), 0755);
  struct Case {
    std::uint64_t offset;
    std::size_t max_bytes;
    const char* want;
  } cases[] = {{0, 3, "012"}, {8, 10, "89"}, {10, 5, ""}, {20, 5, ""},
               {3, SIZE_MAX, "3456789"}};
  std::string contents, err;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    EXPECT_EQ(ReadStatus::kOk,
              host.ReadFileAt(At("A"), c.offset, c.max_bytes, &contents, &err));
    EXPECT_EQ(c.want, contents);
  }
  EXPECT_EQ(ReadStatus::kNotFound,
            host.ReadFileAt(At("NONE"), 0, 5, &contents, &err));
  EXPECT_EQ(ReadStatus::kError, host.ReadFileAt(At("B"), 0, 5, &contents, &err));
  EXPECT_EQ("Is a directory", err);
}

// What an ordinary user meets: a directory that may be searched but not
// read (mode 0333) cannot be listed, one that may not be searched (0666)
// hides what is in it, a file without read permission cannot be read. None
// of these is "not there".
TEST_F(PosixHostTest, WhatCannotBeExaminedIsNotMissing) {
  ASSERT_EQ(0, chmod(dir.path.c_str(), 0777));
  mkdir(At("SEARCH").c_str(), 0333);
  Spit(At("SEARCH/F"), "f");
  mkdir(At("CLOSED").c_str(), 0777);
  Spit(At("CLOSED/G"), "g");
  chmod(At("CLOSED").c_str(), 0666);
  mkdir(At("OPEN").c_str(), 0777);
  symlink("../CLOSED/G", At("OPEN/IN").c_str());
  Spit(At("SECRET"), "s");
  chmod(At("SECRET").c_str(), 0200);
  chmod(At("SEARCH").c_str(), 0333);
  std::string failures = AsOrdinaryUser([this]() -> std::string {
    PosixHost user;
    std::string err, contents;
    std::vector<std::string> names;
    std::string out;
    if (user.ListDirectory(At("SEARCH"), &names, &err) != ReadStatus::kError ||
        err != "Permission denied") {
      out += "listed SEARCH; ";
    }
    auto ignore = [](const std::string&, const FileStatus&) {};
    if (user.ListDirectoryWithStatus(At("SEARCH"), ignore, &err) !=
            ReadStatus::kError ||
        err != "Permission denied") {
      out += "listed SEARCH with status; ";
    }
    // An entry that leads where the user may not look is no missing one.
    FileStatus inside;
    if (user.ListDirectoryWithStatus(
            At("OPEN"),
            [&inside](const std::string&, const FileStatus& status) {
              inside = status;
            },
            &err) != ReadStatus::kOk ||
        inside.type != EntryType::kError || inside.error != "Permission denied") {
      out += "OPEN/IN; ";
    }
    if (user.Stat(At("SEARCH/F")).type != EntryType::kFile) out += "SEARCH/F; ";
    FileStatus hidden = user.Stat(At("CLOSED/G"));
    if (hidden.type != EntryType::kError || hidden.error != "Permission denied") {
      out += "stat CLOSED/G; ";
    }
    err.clear();
    if (user.CanOpenReadWrite(At("CLOSED/G"), &err) || err.empty()) {
      out += "CanOpenReadWrite CLOSED/G; ";
    }
    if (user.ReadFile(At("SECRET"), &contents, &err) != ReadStatus::kError) {
      out += "read SECRET; ";
    }
    err.clear();
    // May not be opened: counts as not there, as a locked file under DOS.
    if (user.CanOpenReadWrite(At("SECRET"), &err) || !err.empty()) {
      out += "CanOpenReadWrite SECRET; ";
    }
    return out;
  });
  EXPECT_EQ("", failures);
  chmod(At("CLOSED").c_str(), 0755);
  chmod(At("SEARCH").c_str(), 0755);
}

TEST_F(PosixHostTest, ReadOnlyDetectionEvenAsRoot) {
  Spit(At("RW"), "a");
  Spit(At("RO"), "b");
  chmod(At("RO").c_str(), 0444);
  mkdir(At("DIR").c_str(), 0755);
  mkfifo(At("FIFO").c_str(), 0644);
  std::string err;
  EXPECT_TRUE(host.CanOpenReadWrite(At("RW"), &err));
  EXPECT_FALSE(host.CanOpenReadWrite(At("RO"), &err));
  EXPECT_FALSE(host.CanOpenReadWrite(At("DIR"), &err));
  EXPECT_FALSE(host.CanOpenReadWrite(At("FIFO"), &err));
  EXPECT_FALSE(host.CanOpenReadWrite(At("NONE"), &err));
  EXPECT_EQ("", err);
  EXPECT_EQ("b", Slurp(At("RO")));
}

TEST_F(PosixHostTest, ReadOnlyFileIsNeverWrittenEvenAsRoot) {
  Spit(At("RO"), "keep");
  chmod(At("RO").c_str(), 0444);
  symlink(At("RO").c_str(), At("LINK").c_str());
  for (OpenMode mode :
       {OpenMode::kTruncate, OpenMode::kAppend, OpenMode::kCreateNew}) {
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

  // Pieces of every size around the blocks the file is written in: every
  // byte once, in order.
  out = host.OpenForWriting(At("OUT"), OpenMode::kTruncate);
  std::string expected;
  for (std::size_t size : {1u, 300000u, 262143u, 1u, 700000u, 5u, 262144u}) {
    std::string piece(size, static_cast<char>('a' + expected.size() % 26));
    piece.back() = '|';
    EXPECT_TRUE(host.Write(out, piece));
    expected += piece;
  }
  EXPECT_TRUE(host.Close(out));
  EXPECT_EQ(expected, Slurp(At("OUT")));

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

// Private files are made new, 0600, never over anything that is there: a
// planted link or file keeps the name, and a unique name goes round it.
TEST_F(PosixHostTest, UniqueFilesAreNewAndPrivate) {
  Spit(At("TARGET"), "secret");
  symlink(At("TARGET").c_str(), At("veldrix.swp").c_str());
  symlink(At("GONE").c_str(), At("files.bbs").c_str());
  Spit(At("PLANTED"), "other's");
  chmod(At("PLANTED").c_str(), 0666);
  std::string created, err;
  for (const char* taken : {"veldrix.swp", "files.bbs", "PLANTED"}) {
    SCOPED_TRACE(taken);
    err.clear();
    EXPECT_LT(host.CreateUniqueFile(At(taken), &created, &err), 0);
    EXPECT_EQ("File exists", err);
  }
  EXPECT_EQ("secret", Slurp(At("TARGET")));
  EXPECT_FALSE(std::filesystem::exists(At("GONE")));
  EXPECT_EQ(0666u, ModeOf(At("PLANTED")));

  FileHandle out = host.CreateUniqueFile(At("WORK"), &created, &err);
  ASSERT_GE(out, 0);
  EXPECT_EQ(At("WORK"), created);
  EXPECT_TRUE(host.Close(out));
  EXPECT_EQ(0600u, ModeOf(At("WORK")));

  std::string first, second;
  FileHandle a = host.CreateUniqueFile(At(".L.XXXXXX"), &first, &err);
  FileHandle b = host.CreateUniqueFile(At(".L.XXXXXX"), &second, &err);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  EXPECT_NE(first, second);
  EXPECT_EQ(At(".L."), first.substr(0, At(".L.").size()));
  EXPECT_EQ(0600u, ModeOf(second));
  EXPECT_TRUE(host.Close(a));
  EXPECT_TRUE(host.Close(b));
  EXPECT_LT(host.CreateUniqueFile(At("NONE/.X.XXXXXX"), &created, &err), 0);
  EXPECT_EQ("No such file or directory", err);
}

// The steps of a replacement on a real disk: the new file takes the old
// one's permission bits (and, for root, its owner), reaches the disk and
// replaces it in one rename; a new file gets 0666 less the umask.
TEST_F(PosixHostTest, ReplacingKeepsPermissionsAndOwner) {
  Spit(At("LIST"), "old");
  chmod(At("LIST").c_str(), 0640);
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(0, chown(At("LIST").c_str(), 65534, 65534));
  }
  std::string temp, err;
  FileHandle out = host.CreateUniqueFile(At(".LIST.XXXXXX"), &temp, &err);
  ASSERT_GE(out, 0);
  EXPECT_TRUE(host.Write(out, "new"));
  EXPECT_TRUE(host.MatchPermissions(out, At("LIST"), &err)) << err;
  EXPECT_TRUE(host.SyncFile(out, &err)) << err;
  EXPECT_EQ("new", Slurp(temp));  // on the disk before the rename
  EXPECT_TRUE(host.Close(out));
  EXPECT_EQ("old", Slurp(At("LIST")));
  EXPECT_TRUE(host.ReplaceFile(temp, At("LIST"), &err)) << err;
  EXPECT_EQ("new", Slurp(At("LIST")));
  EXPECT_FALSE(std::filesystem::exists(temp));
  EXPECT_EQ(0640u, ModeOf(At("LIST")));
  struct stat st;
  ASSERT_EQ(0, stat(At("LIST").c_str(), &st));
  if (root) {
    EXPECT_EQ(65534u, st.st_uid);
  }

  mode_t mask = umask(0);
  umask(mask);
  out = host.CreateUniqueFile(At(".NEW.XXXXXX"), &temp, &err);
  EXPECT_TRUE(host.MatchPermissions(out, At("NEW"), &err)) << err;
  EXPECT_TRUE(host.Close(out));
  EXPECT_TRUE(host.ReplaceFile(temp, At("NEW"), &err));
  EXPECT_EQ(0666u & ~mask, ModeOf(At("NEW")));

  mkdir(At("DIR").c_str(), 0755);
  Spit(At("T"), "t");
  EXPECT_FALSE(host.ReplaceFile(At("T"), At("DIR"), &err));
  EXPECT_EQ("Is a directory", err);
  EXPECT_FALSE(host.ReplaceFile(At("NONE"), At("T"), &err));
  EXPECT_EQ("t", Slurp(At("T")));
}

// Writing follows a link only when it belongs to the user who runs the
// program or to the owner of its directory, as protected_symlinks has it.
TEST_F(PosixHostTest, ResolveForWritingFollowsOnlyTrustedLinks) {
  Spit(At("REAL"), "r");
  symlink("REAL", At("MINE").c_str());
  symlink("MINE", At("CHAIN").c_str());
  symlink(At("MADE").c_str(), At("DANGLING").c_str());
  symlink("LOOP", At("LOOP").c_str());
  std::string target, err;
  EXPECT_TRUE(host.ResolveForWriting(At("CHAIN"), &target, &err)) << err;
  EXPECT_EQ(At("REAL"), target);
  EXPECT_TRUE(host.ResolveForWriting(At("DANGLING"), &target, &err));
  EXPECT_EQ(At("MADE"), target);
  EXPECT_TRUE(host.ResolveForWriting(At("NONE"), &target, &err));
  EXPECT_EQ(At("NONE"), target);
  EXPECT_FALSE(host.ResolveForWriting(At("LOOP"), &target, &err));

  // A link of another user, in a directory that user does not own. As an
  // ordinary user the test cannot give a link away, so it runs as root
  // only.
  if (geteuid() != 0) GTEST_SKIP() << "needs root to plant a foreign link";
  symlink("REAL", At("PLANTED").c_str());
  ASSERT_EQ(0, lchown(At("PLANTED").c_str(), 65534, 65534));
  EXPECT_FALSE(host.ResolveForWriting(At("PLANTED"), &target, &err));
  EXPECT_EQ("Symbolic link owned by another user", err);
  // In a directory of that same user, the link is the directory owner's.
  mkdir(At("HIS").c_str(), 0755);
  ASSERT_EQ(0, chown(At("HIS").c_str(), 65534, 65534));
  symlink("../REAL", At("HIS/LINK").c_str());
  ASSERT_EQ(0, lchown(At("HIS/LINK").c_str(), 65534, 65534));
  EXPECT_TRUE(host.ResolveForWriting(At("HIS/LINK"), &target, &err));
  EXPECT_EQ(At("HIS/../REAL"), target);
}

// flock as the run uses it: one holder at a time, also within one process,
// and a killed holder lets go.
TEST_F(PosixHostTest, LocksHoldUntilTheHolderEnds) {
  Spit(At("VELDRIX.CFG"), "");
  LockHandle lock = -1, other = -1;
  std::string err;
  ASSERT_EQ(LockStatus::kLocked, host.Lock(At("VELDRIX.CFG"), false, &lock, &err));
  PosixHost second;
  EXPECT_EQ(LockStatus::kBusy, second.Lock(At("VELDRIX.CFG"), false, &other, &err));
  host.Unlock(lock);
  EXPECT_EQ(LockStatus::kLocked, second.Lock(At("VELDRIX.CFG"), false, &other, &err));
  second.Unlock(other);
  EXPECT_EQ(LockStatus::kLocked, host.Lock(dir.path, false, &lock, &err));
  host.Unlock(lock);
  EXPECT_EQ(LockStatus::kError, host.Lock(At("NONE"), false, &lock, &err));

  int ready[2];
  ASSERT_EQ(0, pipe(ready));
  pid_t pid = fork();
  if (pid == 0) {
    PosixHost child;
    LockHandle held;
    std::string child_err;
    if (child.Lock(dir.path, false, &held, &child_err) == LockStatus::kLocked &&
        write(ready[1], "x", 1) == 1) {
      pause();
    }
    _exit(1);
  }
  char byte;
  ASSERT_EQ(1, read(ready[0], &byte, 1));
  EXPECT_EQ(LockStatus::kBusy, host.Lock(dir.path, false, &lock, &err));
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  EXPECT_EQ(LockStatus::kLocked, host.Lock(dir.path, true, &lock, &err));
  host.Unlock(lock);
  close(ready[0]);
  close(ready[1]);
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
  std::string contents, err;
  EXPECT_EQ(EntryType::kMissing, host.Stat(cut).type);
  EXPECT_EQ(ReadStatus::kNotFound, host.ReadFile(cut, &contents, &err));
  EXPECT_FALSE(host.CanOpenReadWrite(cut, &err));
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
  ChildEnd end;
  EXPECT_EQ(2, host.RunChild(At("NONE"), {}, &end));
  EXPECT_EQ(2, host.RunChild("", {}, &end));
  EXPECT_EQ(0, host.RunChild("/bin/true", {}, &end));
  EXPECT_EQ(0, end.exit_code);
  EXPECT_EQ(0, end.signal);
  // It ran: how it ended is the caller's to judge.
  EXPECT_EQ(0, host.RunChild("/bin/sh", {"-c", "exit 12"}, &end));
  EXPECT_EQ(12, end.exit_code);
  EXPECT_EQ(0, host.RunChild("/bin/sh", {"-c", "kill -9 $$"}, &end));
  EXPECT_EQ(9, end.signal);
  EXPECT_EQ(5, host.RunChild(dir.path, {}, &end));
  Spit(At("PLAIN"), "not a program");
  EXPECT_EQ(5, host.RunChild(At("PLAIN"), {}, &end));
  chmod(At("PLAIN").c_str(), 0755);
  EXPECT_EQ(11, host.RunChild(At("PLAIN"), {}, &end));
  // No search path: a bare name is not looked for in PATH.
  EXPECT_EQ(2, host.RunChild("true", {}, &end));
}

TEST_F(PosixHostTest, ChildGetsItsArgumentsAndWhatWasWritten) {
  FileHandle out = host.OpenForWriting(At("LIST"), OpenMode::kTruncate);
  ASSERT_GE(out, 0);
  host.Write(out, "written so far");
  ChildEnd end;
  EXPECT_EQ(0, host.RunChild("/bin/cp", {At("LIST"), At("with blank")}, &end));
  EXPECT_EQ("written so far", Slurp(At("with blank")));
  EXPECT_TRUE(host.Close(out));
}

}  // namespace
}  // namespace host
