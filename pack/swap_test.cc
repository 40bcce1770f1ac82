/*
 * Checks reserving, using and releasing a swap area against an in-memory host, a fault-injecting
 * wrapper around it and the real POSIX host. The usual cycle sets heap size, free space or a fake
 * EMS driver, calls PrepareSwapArea, looks at which backend the SwapArea records, may run a child,
 * then releases and looks for leftovers. The table-driven reservation tests build a new host per
 * row, except HostFailures, whose rows share the fixture's host and so depend on each release
 * cleaning up. Splitting the command tail needs no host and is tested on its own.
 */
#include "pack/swap.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/fault_host.h"
#include "host/memory_host.h"
#include "host/posix_host.h"
#include "tests/temp_directory.h"

namespace {

/// An EMS driver whose answers a test sets, logging what it is asked.
struct FakeEms {
  bool present = true;
  bool allocation_succeeds = true;
  // Any nonzero segment will do, since ReserveEms compares the frame with 0 and nothing else.
  int page_frame = 0xE000;
  std::vector<std::int64_t> allocated_pages;
  std::vector<int> released;

  // The lambdas hold a pointer to this object and read its fields when called. The fake must
  // therefore stay in place and outlive the SwapArea that gets the driver, which is why tests
  // declare it before the area.
  EmsDriver Driver() {
    EmsDriver driver;
    driver.present = [this] { return present; };
    driver.allocate = [this](std::int64_t pages, int* handle) {
      // Logged before success is decided, so a refused request counts as an allocation attempt
      // too.
      allocated_pages.push_back(pages);
      if (!allocation_succeeds) return false;
      *handle = 7;
      return true;
    };
    driver.page_frame = [this] { return page_frame; };
    driver.release = [this](int handle) { released.push_back(handle); };
    return driver;
  }
};

// The calls with what a test does not look at filled in: the swap file must
// go, and how a child ended is the packer's business.
void Release(host::Host& h, SwapArea* swap) {
  // Streamed into the failure message, so a failing release names the file that stayed behind.
  std::string left;
  EXPECT_TRUE(ReleaseSwapArea(h, swap, &left)) << left;
}

int RunSwapped(host::Host& h, SwapArea* swap, const std::string& program,
               const std::string& tail) {
  host::ChildEnd end;
  return RunWithSwap(h, swap, program, tail, &end);
}

int StartPlain(host::Host& h, const std::string& program,
               const std::string& tail) {
  host::ChildEnd end;
  return StartChild(h, program, tail, &end);
}

// The same file in host form and DOS form: the relative DOS name resolves against /cwd. The two
// must be changed together.
constexpr char kSwapPath[] = "/cwd/TMP/veldrix.swp";
constexpr char kSwapName[] = "TMP\\veldrix.swp";

struct SwapTest : public ::testing::Test {
  SwapTest() {
    host.AddDirectory("/cwd/TMP");
    // Becomes swap_size in the fixture's tests. Free space is left at the host's default, which
    // has to be larger than this for the swap file to be accepted.
    host.SetHeapBytes(50000);
  }
  host::MemoryHost host;
  SwapArea swap;
};

TEST_F(SwapTest, SwapFileReservedAndReleased) {
  ASSERT_TRUE(PrepareSwapArea(host, &swap, kSwapName));
  EXPECT_EQ(50000, swap.swap_size);
  EXPECT_TRUE(swap.swap_file_reserved);
  EXPECT_FALSE(swap.ems_reserved);
  EXPECT_EQ(kSwapName, swap.swap_file_name);
  EXPECT_TRUE(host.Exists(kSwapPath));
  EXPECT_EQ(1u, host.OpenFileCount());  // kept open until the end

  // Reserved once per run.
  EXPECT_FALSE(PrepareSwapArea(host, &swap, kSwapName));
  EXPECT_TRUE(swap.swap_file_reserved);

  Release(host, &swap);
  EXPECT_FALSE(swap.swap_file_reserved);
  EXPECT_FALSE(host.Exists(kSwapPath));
  EXPECT_EQ(0u, host.OpenFileCount());
  // Compares the whole log, so removing a second file or another name would fail here as well.
  EXPECT_EQ(std::vector<std::string>{kSwapPath}, host.files_removed);

  // A second release has nothing left to do.
  Release(host, &swap);
  EXPECT_EQ(1u, host.files_removed.size());
}

TEST_F(SwapTest, ReleaseWithNothingReserved) {
  Release(host, &swap);
  EXPECT_TRUE(host.files_removed.empty());
  // Release never computes the size; it keeps its initial 0 until PrepareSwapArea runs.
  EXPECT_EQ(0, swap.swap_size);
}

TEST_F(SwapTest, SwapFileDecisions) {
  struct Case {
    const char* title;
    std::uint64_t heap;
    std::int64_t free;
    std::string name;
    bool reserved;
    std::int64_t size;
  };
  // The free space must be strictly greater than the region: 50001 passes for 50000, but 50000
  // does not. An empty heap gives size 1, so 2 free bytes are enough. The size is expected in
  // refused rows too, because it is computed before the name, path and free space are looked at.
  const Case cases[] = {
      {"more free space than the region", 50000, 50001, kSwapName, true,
       50000},
      {"free space equal to the region", 50000, 50000, kSwapName, false,
       50000},
      {"less free space", 50000, 100, kSwapName, false, 50000},
      {"no heap in use counts one byte", 0, 2, kSwapName, true, 1},
      {"empty name allows EMS only", 50000, 1 << 30, "", false, 50000},
      {"directory missing: free space unknown", 50000, 1 << 30,
       "NODIR\\veldrix.swp", false, 50000},
      {"name found by letter case", 50000, 1 << 30, "tmp\\VELDRIX.SWP", true,
       50000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    host::MemoryHost h;
    h.AddDirectory("/cwd/TMP");
    h.SetHeapBytes(c.heap);
    h.SetFreeBytes(c.free);
    SwapArea area;
    EXPECT_EQ(c.reserved, PrepareSwapArea(h, &area, c.name));
    EXPECT_EQ(c.reserved, area.swap_file_reserved);
    EXPECT_EQ(c.size, area.swap_size);
    // A refused reservation must not have created a file even briefly, which a look at the
    // directory after the release could not show.
    EXPECT_EQ(c.reserved ? 1u : 0u, h.files_written.size());
    Release(h, &area);
    // Also proves that the lower-case name used the existing TMP directory and made no second one.
    EXPECT_EQ(std::vector<std::string>{"TMP"}, h.Names("/cwd"));
    EXPECT_TRUE(h.Names("/cwd/TMP").empty());
  }
}

// Whatever is at the swap file's name (a link planted in the shared
// directory, a file a killed run left) stays as it is: the swap file gets a
// name of its own beside it, and only that file goes at the end.
TEST_F(SwapTest, SwapFileNeverTakesOverWhatIsThere) {
  struct Case {
    const char* title;
    void (*plant)(host::MemoryHost&);
  } cases[] = {
      {"link to a file", [](host::MemoryHost& h) {
         h.AddFile("/cwd/elsewhere", "precious");
         h.AddSymlink(kSwapPath, "/cwd/elsewhere");
       }},
      {"dangling link", [](host::MemoryHost& h) {
         h.AddSymlink(kSwapPath, "/cwd/nowhere");
       }},
      {"a file left behind", [](host::MemoryHost& h) {
         h.AddFile(kSwapPath, "precious");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    host::MemoryHost h;
    h.AddDirectory("/cwd/TMP");
    c.plant(h);
    // Taken after planting, so the later comparison shows both that the link's target survives and
    // that /cwd/nowhere was not created through the dangling link.
    const std::vector<std::string> before = h.Names("/cwd");
    const std::string contents = h.Contents(kSwapPath);
    SwapArea area;
    ASSERT_TRUE(PrepareSwapArea(h, &area, kSwapName));
    // The first creation fails because the name is taken; the second passes veldrix.swp.XXXXXX,
    // and the memory host fills in 000001.
    EXPECT_EQ("/cwd/TMP/veldrix.swp.000001", area.swap_file_path);
    EXPECT_EQ(0600u, h.Mode(area.swap_file_path));
    Release(h, &area);
    EXPECT_EQ(std::vector<std::string>{"veldrix.swp"}, h.Names("/cwd/TMP"));
    EXPECT_EQ(contents, h.Contents(kSwapPath));
    EXPECT_EQ(before, h.Names("/cwd"));
  }
}

TEST_F(SwapTest, ReleaseReportsASwapFileLeftBehind) {
  host::FaultHost faults(host);
  ASSERT_TRUE(PrepareSwapArea(faults, &swap, kSwapName));
  // Fails the first removal. The error code must differ from 2, which ReleaseSwapArea accepts as
  // already gone.
  faults.FailCall(host::CallKind::kRemoveFile, 1);
  std::string left;
  EXPECT_FALSE(ReleaseSwapArea(faults, &swap, &left));
  EXPECT_EQ(kSwapPath, left);
  // The reservation is dropped even though the file remains, so a second release would not try
  // again; the path in left is the caller's one remaining hold on it.
  EXPECT_FALSE(swap.swap_file_reserved);
  // The handle is closed before the removal is tried, so a failed removal leaks no open file.
  EXPECT_EQ(0u, host.OpenFileCount());
}

TEST_F(SwapTest, EmsDecisions) {
  struct Case {
    const char* title;
    bool allowed;
    bool present;
    bool allocation_succeeds;
    int page_frame;
    const char* name;
    bool reserved;
    bool ems;
    bool file;
    std::size_t allocations;
  };
  // The last column counts allocation requests: 0 where EMS is disallowed or absent and ReserveEms
  // is never reached, 1 where it is asked, even if it refuses.
  const Case cases[] = {
      {"EMS first, no swap file", true, true, true, 0xE000, kSwapName, true,
       true, false, 1},
      {"EMS alone with an empty name", true, true, true, 0xE000, "", true,
       true, false, 1},
      {"EMS not allowed", false, true, true, 0xE000, kSwapName, true, false,
       true, 0},
      {"no EMS driver", true, false, true, 0xE000, kSwapName, true, false,
       true, 0},
      {"too few pages: the file serves", true, true, false, 0xE000, kSwapName,
       true, false, true, 1},
      {"too few pages and no file name", true, true, false, 0xE000, "", false,
       false, false, 1},
      // Pages without a page frame are given back; the file serves alone.
      {"no page frame", true, true, true, 0, kSwapName, true, false, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    host::MemoryHost h;
    h.AddDirectory("/cwd/TMP");
    FakeEms fake;
    fake.present = c.present;
    fake.allocation_succeeds = c.allocation_succeeds;
    fake.page_frame = c.page_frame;
    SwapArea area;
    area.ems = fake.Driver();
    area.ems_allowed = c.allowed;
    EXPECT_EQ(c.reserved, PrepareSwapArea(h, &area, c.name));
    EXPECT_EQ(c.ems, area.ems_reserved);
    EXPECT_EQ(c.file, area.swap_file_reserved);
    EXPECT_EQ(c.file, h.Exists(kSwapPath));
    EXPECT_EQ(c.allocations, fake.allocated_pages.size());
    // Separates pages given back inside PrepareSwapArea from those freed by the release below.
    std::size_t released_at_prepare = fake.released.size();
    // Pages are given back early just when they were really allocated, which takes all of allowed,
    // present and successful, and the frame is 0.
    EXPECT_EQ(c.page_frame == 0 && c.allocation_succeeds && c.allowed &&
                      c.present
                  ? 1u
                  : 0u,
              released_at_prepare);
    Release(h, &area);
    EXPECT_FALSE(area.ems_reserved);
    EXPECT_FALSE(area.swap_file_reserved);
    EXPECT_FALSE(h.Exists(kSwapPath));
    // A release adds one call only if EMS was still held. In the row without a page frame the
    // total stays 1, so the handle is not freed twice.
    EXPECT_EQ(released_at_prepare + (c.ems ? 1u : 0u), fake.released.size());
  }
}

TEST_F(SwapTest, EmsPageCount) {
  struct Case {
    std::uint64_t heap;
    std::int64_t pages;
  };
  // Rounds up: 16385 + 16383 = 32768 bytes make 2 pages, while 16384 + 16383 = 32767 still make 1.
  // For 50000, three pages hold 49152, so a fourth takes the remaining 848. A heap of 0 is counted
  // as 1 byte and needs one page.
  const Case cases[] = {
      {0, 1}, {1, 1}, {16383, 1}, {16384, 1}, {16385, 2}, {50000, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heap);
    host::MemoryHost h;
    h.SetHeapBytes(c.heap);
    FakeEms fake;
    SwapArea area;
    area.ems = fake.Driver();
    // With an empty name there is no file to fall back on, so success here can only come from EMS.
    ASSERT_TRUE(PrepareSwapArea(h, &area, ""));
    EXPECT_EQ(std::vector<std::int64_t>{c.pages}, fake.allocated_pages);
    Release(h, &area);
    // 7 is the handle the fake gave out, so this shows that it was stored and handed back
    // unchanged.
    EXPECT_EQ(std::vector<int>{7}, fake.released);
  }
}

TEST_F(SwapTest, HostHasNoEms) {
  EmsDriver driver = NoEmsDriver();
  EXPECT_FALSE(driver.present());
  ASSERT_TRUE(PrepareSwapArea(host, &swap, kSwapName));
  // ems_allowed is true by default, so it is the absent driver that sends the reservation to the
  // file.
  EXPECT_FALSE(swap.ems_reserved);
  EXPECT_TRUE(swap.swap_file_reserved);
  Release(host, &swap);
}

TEST_F(SwapTest, RunWithSwapNeedsAReservedArea) {
  host.AddFile("/cwd/PACK/ZIP", "");
  // The program exists, so the 1 can only come from the missing reservation.
  EXPECT_EQ(1, RunSwapped(host, &swap, "PACK\\ZIP", "-9 A.ZIP A.TXT"));
  EXPECT_TRUE(host.child_calls.empty());

  ASSERT_TRUE(PrepareSwapArea(host, &swap, kSwapName));
  // The lower-case name finds PACK/ZIP, and the runs of blanks yield no empty arguments.
  EXPECT_EQ(0, RunSwapped(host, &swap, "pack\\zip", "-9  A.ZIP   A.TXT"));
  ASSERT_EQ(1u, host.child_calls.size());
  EXPECT_EQ("PACK/ZIP", host.child_calls[0].program);
  EXPECT_EQ((std::vector<std::string>{"-9", "A.ZIP", "A.TXT"}),
            host.child_calls[0].args);

  // A start that fails gives its DOS error code.
  EXPECT_EQ(2, RunSwapped(host, &swap, "PACK\\NOZIP", "A.ZIP A.TXT"));
  host.SetChildResult(8);
  EXPECT_EQ(8, RunSwapped(host, &swap, "PACK\\ZIP", "A.ZIP A.TXT"));
  // The failed starts are logged as well, so the missing program got as far as RunChild; the call
  // refused before the reservation is not among the three.
  EXPECT_EQ(3u, host.child_calls.size());
  Release(host, &swap);
}

TEST_F(SwapTest, StartChildWithoutSwapArea) {
  host.AddFile("/cwd/PACK/ZIP", "");
  EXPECT_EQ(0, StartPlain(host, "PACK\\ZIP", "a b"));
  EXPECT_EQ(2, StartPlain(host, "PACK\\NOZIP", "a b"));
  ASSERT_EQ(2u, host.child_calls.size());
  EXPECT_EQ((std::vector<std::string>{"a", "b"}), host.child_calls[0].args);
  // Starting without a swap area must not create a swap file on the side.
  EXPECT_TRUE(host.files_written.empty());
}

TEST_F(SwapTest, HostFailures) {
  using host::CallKind;
  struct Case {
    const char* title;
    CallKind kind;
    bool persistent;
    bool reserved;
  };
  // A single failed creation is survived because PrepareSwapArea tries a second name; only the
  // persistent failure hits both attempts. A RunChild fault leaves the reservation itself
  // untouched.
  const Case cases[] = {
      {"free space unknown", CallKind::kFreeBytes, false, false},
      {"swap file cannot be created", CallKind::kCreateUniqueFile, true, false},
      {"name taken: another one", CallKind::kCreateUniqueFile, false, true},
      {"child cannot be started", CallKind::kRunChild, false, true},
  };
  host.AddFile("/cwd/PACK/ZIP", "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    host::FaultHost faults(host);
    faults.dos_error = 8;
    faults.FailCall(c.kind, 1, c.persistent);
    SwapArea area;
    EXPECT_EQ(c.reserved, PrepareSwapArea(faults, &area, kSwapName));
    // The injected code 8 must come through unchanged when the start fails; otherwise the child
    // runs and gives 0, or nothing was reserved and RunWithSwap answers 1.
    EXPECT_EQ(c.kind == CallKind::kRunChild ? 8 : c.reserved ? 0 : 1,
              RunSwapped(faults, &area, "PACK\\ZIP", "A.ZIP A.TXT"));
    Release(faults, &area);
    // Holds for the fallback name too, since the release removes the path actually used. A
    // leftover would also disturb the next row, which uses the same host.
    EXPECT_TRUE(host.Names("/cwd/TMP").empty());
    EXPECT_EQ(0u, host.OpenFileCount());
  }
}

TEST(SwapTailTest, SplitCommandTail) {
  struct Case {
    std::string tail;
    std::vector<std::string> args;
  };
  // Leading and trailing blanks add no arguments: after X.TXT the search for a further non-blank
  // finds none and the loop ends.
  const Case cases[] = {
      {"", {}},
      {"   ", {}},
      {"-a X.ZIP X.TXT", {"-a", "X.ZIP", "X.TXT"}},
      {"  -a   X.ZIP X.TXT  ", {"-a", "X.ZIP", "X.TXT"}},
      // Runs of blanks separate; a tab does not.
      {"-a\tX.ZIP  \tX.TXT\t", {"-a\tX.ZIP", "\tX.TXT\t"}},
      // Quotes and shell characters have no meaning: no shell is involved.
      {"\"a b\" ;rm *", {"\"a", "b\"", ";rm", "*"}},
      // No 126-character cut on the host.
      {std::string(200, 'x') + " y", {std::string(200, 'x'), "y"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    EXPECT_EQ(c.args, SplitCommandTail(c.tail));
  }
}

/// The real host, in a fresh directory under the system's temporary one:
/// an archiver stand-in that writes its arguments one per line.
struct SwapPosixTest : public ::testing::Test {
  void SetUp() override {
    // A fatal failure here keeps the test body from running; with an empty path the files below
    // would land in the root directory.
    ASSERT_FALSE(temp.path.empty());
    dir = temp.path;
    // The temporary stream closes at the end of the statement, so the script is complete and no
    // longer open for writing when it is started. It writes args.txt next to itself, whatever the
    // working directory.
    std::ofstream(dir + "/arch.sh")
        << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args.txt\"\n";
    ASSERT_EQ(0, chmod((dir + "/arch.sh").c_str(), 0755));
  }
  /// The host path as a DOS-form name from the root.
  std::string Dos(const std::string& path) {
    std::string name = path;
    for (char& c : name) {
      if (c == '/') c = '\\';
    }
    return name;
  }
  // A file that cannot be opened reads as an empty string, so a missing args.txt shows up as a
  // failed comparison.
  std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  TempDirectory temp{"veldrix-swap"};
  std::string dir;
  host::PosixHost host;
};

TEST_F(SwapPosixTest, ArchiverRunsWithItsArguments) {
  SwapArea swap;
  ASSERT_TRUE(PrepareSwapArea(host, &swap, Dos(dir) + "\\veldrix.swp"));
  struct stat st;
  // Unlike stat, lstat does not follow links, so a link at this name would fail the regular-file
  // check.
  ASSERT_EQ(0, lstat((dir + "/veldrix.swp").c_str(), &st));
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(0600u, st.st_mode & 07777u);
  EXPECT_GT(swap.swap_size, 0);

  // ARCH.SH finds arch.sh regardless of letter case. The tail splits at blanks into four
  // arguments, cutting through the quoted name, and $HOME;true arrives literally because no shell
  // parses the tail.
  EXPECT_EQ(0, RunSwapped(host, &swap, Dos(dir) + "\\ARCH.SH",
                           "-a  \"X Y.ZIP\" $HOME;true"));
  EXPECT_EQ("-a\n\"X\nY.ZIP\"\n$HOME;true\n", Slurp(dir + "/args.txt"));
  EXPECT_EQ(2, RunSwapped(host, &swap, Dos(dir) + "\\NOARCH.SH", "x"));

  Release(host, &swap);
  EXPECT_NE(0, lstat((dir + "/veldrix.swp").c_str(), &st));
}

TEST_F(SwapPosixTest, SwapFileGoesRoundASymbolicLink) {
  std::ofstream(dir + "/target") << "precious";
  // Set explicitly so that the check at the end does not depend on the umask.
  ASSERT_EQ(0, chmod((dir + "/target").c_str(), 0644));
  ASSERT_EQ(0, symlink((dir + "/target").c_str(),
                       (dir + "/veldrix.swp").c_str()));
  SwapArea swap;
  ASSERT_TRUE(PrepareSwapArea(host, &swap, Dos(dir) + "\\veldrix.swp"));
  const std::string used = swap.swap_file_path;
  // "/veldrix.swp." is 13 characters long; the six after it are chosen by the host and cannot be
  // predicted.
  EXPECT_EQ(dir + "/veldrix.swp.", used.substr(0, dir.size() + 13));
  struct stat st;
  ASSERT_EQ(0, lstat(used.c_str(), &st));
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(0600u, st.st_mode & 07777u);
  Release(host, &swap);
  EXPECT_NE(0, lstat(used.c_str(), &st));
  EXPECT_EQ("precious", Slurp(dir + "/target"));
  // Creating the swap file through the link would have changed the target's mode or contents; both
  // must be as they were.
  ASSERT_EQ(0, stat((dir + "/target").c_str(), &st));
  EXPECT_EQ(0644u, st.st_mode & 07777u);
  ASSERT_EQ(0, lstat((dir + "/veldrix.swp").c_str(), &st));
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

}  // namespace
