/*
 * Runs a FaultHost on top of an in-memory host and checks that calls pass through, are counted by
 * kind, and fail where a plan says so. The tests set up and inspect state directly on fs, which
 * leaves the counters alone, and send the calls under test through faults. A plan counts from the
 * moment FailCall is called, while the call and failure counters run on within a test; gtest
 * builds a new fixture for each one. Several failures are checked from both sides: the value
 * returned, and what fs holds afterwards.
 */
#include "host/fault_host.h"

#include <gtest/gtest.h>

#include <map>

#include "host/memory_host.h"

namespace host {
namespace {

struct FaultHostTest : public ::testing::Test {
  FaultHostTest() : faults(fs) {}
  // Must stay declared before faults, which keeps a reference to it: members are built in this
  // order and destroyed in reverse.
  MemoryHost fs;
  FaultHost faults;
};

TEST_F(FaultHostTest, ForwardsAndCounts) {
  fs.AddFile("/d/F", "abc");
  fs.SetEnv("X", "1");
  EXPECT_EQ(EntryType::kFile, faults.Stat("/d/F").type);
  std::vector<std::string> names;
  std::string err;
  EXPECT_EQ(ReadStatus::kOk, faults.ListDirectory("/d", &names, &err));
  EXPECT_EQ((std::vector<std::string>{"F"}), names);
  std::string contents;
  EXPECT_EQ(ReadStatus::kOk, faults.ReadFile("/d/F", &contents, &err, 2));
  EXPECT_EQ("ab", contents);
  // From offset 1 of the three bytes "abc" only two are left, so a limit of 5 gives "bc".
  EXPECT_EQ(ReadStatus::kOk,
            faults.ReadFileRange("/d/F", 1, 5, &contents, &err));
  EXPECT_EQ("bc", contents);
  EXPECT_TRUE(faults.CanOpenReadWrite("/d/F", &err));
  FileHandle out = faults.OpenForWriting("/d/G", OpenMode::kTruncate);
  EXPECT_TRUE(faults.Write(out, "g"));
  EXPECT_TRUE(faults.Close(out));
  EXPECT_EQ("g", fs.Contents("/d/G"));
  std::string temp, target;
  out = faults.CreateUniqueFile("/d/.G.XXXXXX", &temp, &err);
  EXPECT_TRUE(faults.MatchPermissions(out, "/d/G", &err));
  EXPECT_TRUE(faults.SyncFile(out, &err));
  // Closed on fs, not through faults: a second counted Close would break the check below that each
  // kind was called exactly once.
  fs.Close(out);
  EXPECT_TRUE(faults.ResolveForWriting("/d/G", &target, &err));
  EXPECT_TRUE(faults.ReplaceFile(temp, target, &err));
  LockHandle lock;
  EXPECT_EQ(LockStatus::kLocked, faults.Lock("/d", false, &lock, &err));
  faults.Unlock(lock);
  EXPECT_EQ(0, faults.RemoveFile("/d/G"));
  EXPECT_EQ(std::int64_t{1} << 40, faults.FreeBytes("/d"));
  EXPECT_EQ("1", faults.GetEnv("X").value());
  std::string date, time;
  // No formats were set in fs, so false here is the forwarded answer and not an injected failure.
  EXPECT_FALSE(faults.LocaleFormats(&date, &time));
  EXPECT_EQ(1995, faults.Now().year);
  EXPECT_EQ(65536u, faults.HeapBytesInUse());
  faults.WriteConsole("hi");
  EXPECT_EQ("hi", fs.console());
  EXPECT_FALSE(faults.ConsoleIsTerminal());
  faults.WriteStandardError("oops");
  EXPECT_EQ("oops", fs.errors());
  EXPECT_FALSE(faults.StandardErrorIsConsole());
  ChildEnd end;
  EXPECT_EQ(2, faults.RunChild("/bin/none", {}, &end));

  // Relies on the enum values running from 0 without gaps up to kCallKinds - 1. A new kind needs a
  // larger kCallKinds and exactly one call above.
  for (int kind = 0; kind < static_cast<int>(FaultHost::kCallKinds); ++kind) {
    SCOPED_TRACE(CallKindName(static_cast<CallKind>(kind)));
    EXPECT_EQ(1, faults.Calls(static_cast<CallKind>(kind)));
  }
  EXPECT_EQ(static_cast<int>(FaultHost::kCallKinds), faults.TotalCalls());
  EXPECT_EQ((std::vector<std::string>{"/d/F"}), faults.stat_paths);
}

TEST_F(FaultHostTest, ListingWithStatusFailsWholeOrOneEntry) {
  // The listing counts as a ListDirectory, each entry's status as a Stat,
  // and a piece read as a ReadFile: each can be made to fail.
  fs.AddFile("/d/A", "abc");
  fs.AddFile("/d/B", "b");
  std::map<std::string, FileStatus> listed;
  auto gather = [&listed](const std::string& name, const FileStatus& status) {
    listed[name] = status;
  };
  std::string err;
  // Entries are visited B first, then A, as stat_paths shows below, so the second status is A's.
  // The listing itself still answers kOk.
  faults.FailCall(CallKind::kStat, 2);
  ASSERT_EQ(ReadStatus::kOk, faults.ListDirectoryWithStatus("/d", gather, &err));
  EXPECT_EQ(EntryType::kError, listed["A"].type);
  EXPECT_EQ("Input/output error", listed["A"].error);
  EXPECT_EQ(EntryType::kFile, listed["B"].type);
  EXPECT_EQ((std::vector<std::string>{"/d/B", "/d/A"}), faults.stat_paths);
  EXPECT_EQ(1, faults.Calls(CallKind::kListDirectory));

  // One listing is already counted; 1 means the next call from here, not the first of the test.
  faults.FailCall(CallKind::kListDirectory, 1);
  EXPECT_EQ(ReadStatus::kError,
            faults.ListDirectoryWithStatus("/d", gather, &err));
  EXPECT_EQ("Input/output error", err);

  std::string contents;
  EXPECT_EQ(ReadStatus::kOk, faults.ReadFileAt("/d/A", 1, 5, &contents, &err));
  EXPECT_EQ("bc", contents);
  faults.FailCall(CallKind::kReadFile, 1);
  EXPECT_EQ(ReadStatus::kError,
            faults.ReadFileAt("/d/A", 0, 5, &contents, &err));
  // Both ReadFileAt calls count here, the failed one included.
  EXPECT_EQ(2, faults.Calls(CallKind::kReadFile));
}

TEST_F(FaultHostTest, NthCallFailsOnce) {
  FileHandle out = faults.OpenForWriting("/cwd/L", OpenMode::kTruncate);
  ASSERT_GE(out, 0);
  EXPECT_TRUE(faults.Write(out, "1"));
  // One Write has been made, so the second from now is the third overall, the one that carries
  // "3".
  faults.FailCall(CallKind::kWrite, 2);  // counted from now
  EXPECT_TRUE(faults.Write(out, "2"));
  EXPECT_FALSE(faults.Write(out, "3"));
  EXPECT_TRUE(faults.Write(out, "4"));
  EXPECT_TRUE(faults.Close(out));
  // Read only after Close, since output is buffered until then. The failed Write left no bytes,
  // and the later one follows straight on.
  EXPECT_EQ("124", fs.Contents("/cwd/L"));
  EXPECT_EQ(4, faults.Calls(CallKind::kWrite));
  EXPECT_EQ(1, faults.Failures(CallKind::kWrite));
}

TEST_F(FaultHostTest, PersistentFailure) {
  fs.AddFile("/cwd/A", "");
  faults.FailCall(FaultHost::CallKind::kRemoveFile, 1, true);
  // Set after the plan was made and still returned: the code is not fixed when FailCall is called.
  faults.dos_error = 32;
  EXPECT_EQ(32, faults.RemoveFile("/cwd/A"));
  EXPECT_EQ(32, faults.RemoveFile("/cwd/A"));
  EXPECT_TRUE(fs.Exists("/cwd/A"));
  faults.ClearFailures();
  EXPECT_EQ(0, faults.RemoveFile("/cwd/A"));
  // ClearFailures drops the plans but keeps the counts, so both earlier failures still show.
  EXPECT_EQ(2, faults.Failures(CallKind::kRemoveFile));
}

TEST_F(FaultHostTest, EachKindFailsWithItsFailureValue) {
  fs.AddFile("/cwd/F", "x");
  fs.AddFile("/bin/ARC", "");
  fs.SetEnv("X", "1");
  for (int kind = 0; kind < static_cast<int>(FaultHost::kCallKinds); ++kind) {
    faults.FailCall(static_cast<CallKind>(kind), 1, true);
  }
  faults.reason = "Injected";
  // Starts non-empty, as contents does, so that the checks below prove a failed call empties its
  // output.
  std::vector<std::string> names{"x"};
  std::string contents = "x", date, time, err;
  FileStatus status = faults.Stat("/cwd/F");
  EXPECT_EQ(EntryType::kError, status.type);
  EXPECT_EQ("Injected", status.error);
  EXPECT_EQ(ReadStatus::kError, faults.ListDirectory("/cwd", &names, &err));
  EXPECT_TRUE(names.empty());
  EXPECT_EQ(ReadStatus::kError, faults.ReadFile("/cwd/F", &contents, &err));
  EXPECT_EQ("", contents);
  contents = "x";
  EXPECT_EQ(ReadStatus::kError,
            faults.ReadFileRange("/cwd/F", 0, 1, &contents, &err));
  EXPECT_EQ("", contents);
  // Cleared before each check of the reason, so that text left by an earlier failure cannot
  // satisfy it.
  err.clear();
  EXPECT_FALSE(faults.CanOpenReadWrite("/cwd/F", &err));
  EXPECT_EQ("Injected", err);
  std::string temp, target;
  EXPECT_LT(faults.CreateUniqueFile("/cwd/.F.XXXXXX", &temp, &err), 0);
  EXPECT_EQ((std::vector<std::string>{"F"}), fs.Names("/cwd"));
  // Made on fs because the plan fails every CreateUniqueFile through faults, and the next calls
  // need a handle that is really open.
  FileHandle out = fs.CreateUniqueFile("/cwd/.F.XXXXXX", &temp, &err);
  err.clear();
  EXPECT_FALSE(faults.MatchPermissions(out, "/cwd/F", &err));
  EXPECT_EQ("Injected", err);
  err.clear();
  EXPECT_FALSE(faults.SyncFile(out, &err));
  EXPECT_EQ("Injected", err);
  fs.Close(out);
  err.clear();
  EXPECT_FALSE(faults.ReplaceFile(temp, "/cwd/F", &err));
  EXPECT_EQ("Injected", err);
  err.clear();
  EXPECT_FALSE(faults.ResolveForWriting("/cwd/F", &target, &err));
  EXPECT_EQ("Injected", err);
  LockHandle lock;
  err.clear();
  EXPECT_EQ(LockStatus::kError, faults.Lock("/cwd", false, &lock, &err));
  EXPECT_EQ("Injected", err);
  EXPECT_EQ(0u, fs.LockCount());
  EXPECT_LT(faults.OpenForWriting("/cwd/G", OpenMode::kTruncate), 0);
  EXPECT_FALSE(fs.Exists("/cwd/G"));
  EXPECT_EQ(5, faults.RemoveFile("/cwd/F"));
  EXPECT_EQ(-1, faults.FreeBytes("/cwd"));
  EXPECT_FALSE(faults.GetEnv("X"));
  // With formats set, fs has an answer to give, so false can only come from the plan. SetTerminal
  // below serves the same end.
  fs.SetLocaleFormats("%m/%d/%y", "%H:%M:%S");
  EXPECT_FALSE(faults.LocaleFormats(&date, &time));
  faults.WriteConsole("lost");
  EXPECT_EQ("", fs.console());
  fs.SetTerminal(true);
  EXPECT_FALSE(faults.ConsoleIsTerminal());
  ChildEnd end;
  EXPECT_EQ(5, faults.RunChild("/bin/ARC", {}, &end));
  EXPECT_TRUE(fs.child_calls.empty());
  // The failed ReplaceFile and RemoveFile never touched the file.
  EXPECT_EQ("x", fs.Contents("/cwd/F"));
}

TEST_F(FaultHostTest, FailedCloseStillCloses) {
  FileHandle out = faults.OpenForWriting("/cwd/L", OpenMode::kTruncate);
  faults.Write(out, "data");
  // Not persistent: it covers the first Close only, so the second one below gets its false from
  // fs, where the handle is already gone.
  faults.FailCall(CallKind::kClose, 1);
  EXPECT_FALSE(faults.Close(out));
  EXPECT_EQ(0u, fs.OpenFileCount());
  EXPECT_FALSE(faults.Close(out));  // nothing left to close
}

}  // namespace
}  // namespace host
