/*
 * Keeps a mailbox in a memory-only host and runs the program on it, so that tests can compare exit
 * code, console and files. Run() applies the environment changes, may first make a dry run on the
 * same host, then makes the real run and puts the environment back. Both runs share one host, so
 * the dry run has to restore the host's logs and clear its console before the real run starts. The
 * expectations at the end compare a run's result, or the lists it left, with known text.
 */
#include "tests/memory_mailbox.h"

#include <ctime>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "frame/run.h"

// Adds n to the day of the month and lets timegm carry it over month and year ends: n = -20 gives
// June -5, which becomes 26 May 2001. Working in UTC from noon, no time zone or clock change can
// shift the day.
host::LocalDateTime DaysFromToday(int n) {
  std::tm day = {};
  day.tm_year = kToday.year - 1900;
  day.tm_mon = kToday.month - 1;
  day.tm_mday = kToday.day + n;
  day.tm_hour = 12;
  std::time_t at = timegm(&day);  // normalises the day of the month
  std::tm normal = {};
  gmtime_r(&at, &normal);
  return Day(normal.tm_year + 1900, normal.tm_mon + 1, normal.tm_mday);
}

MemoryMailbox::MemoryMailbox() {
  host_.SetCurrentDirectory("/box");
  host_.AddDirectory("/box/TMP");
  host_.SetEnv("TEMP", "/box/TMP");
  host_.SetEnv("VELDRIX_COUNTRY", "DMY.:");
  host_.SetNow(kToday);
}

std::string MemoryMailbox::Path(const std::string& relative) const {
  return "/box/" + relative;
}

void MemoryMailbox::Write(const std::string& relative,
                          const std::string& contents,
                          std::optional<host::LocalDateTime> modified,
                          bool writable) {
  host_.AddFile(Path(relative), contents, modified.value_or(kToday), writable);
}

void MemoryMailbox::MakeDirectory(const std::string& relative) {
  host_.AddDirectory(Path(relative));
}

void MemoryMailbox::Remove(const std::string& relative) {
  EXPECT_EQ(0, host_.RemoveFile(Path(relative))) << relative;
}

std::string MemoryMailbox::Read(const std::string& relative) const {
  return host_.Contents(Path(relative));
}

bool MemoryMailbox::Exists(const std::string& relative) const {
  // A symlink counts as present whatever Exists answers for it.
  return host_.Exists(Path(relative)) || host_.IsSymlink(Path(relative));
}

Lines MemoryMailbox::Names(const std::string& relative) const {
  return host_.Names(Path(relative));
}

namespace {

// Everything the host's file system holds, by path: what each entry is,
// its bytes, mode and date. Links are recorded, not followed.
struct TreeEntry {
  bool link = false;
  host::EntryType type = host::EntryType::kMissing;
  std::string contents;
  unsigned mode = 0;
  host::LocalDateTime modified;
  // Lets the == of std::map compare two whole trees, so an added, lost or altered entry makes them
  // unequal.
  bool operator==(const TreeEntry& other) const {
    const host::LocalDateTime& a = modified;
    const host::LocalDateTime& b = other.modified;
    return link == other.link && type == other.type &&
           contents == other.contents && mode == other.mode &&
           a.year == b.year && a.month == b.month && a.day == b.day &&
           a.hour == b.hour && a.minute == b.minute && a.second == b.second;
  }
};
using Tree = std::map<std::string, TreeEntry>;

void TakeTree(const host::MemoryHost& h, const std::string& dir, Tree* tree) {
  for (const std::string& name : h.Names(dir)) {
    // The root is the one directory that already ends in a slash: "/" and "box" give "/box", then
    // "/box" and "TMP" give "/box/TMP".
    const std::string path = (dir == "/" ? "" : dir) + "/" + name;
    TreeEntry& entry = (*tree)[path];
    entry.link = h.IsSymlink(path);
    const host::FileStatus status = h.Peek(path);
    entry.type = status.type;
    entry.modified = status.modified;
    // Stopping at a link keeps a link to a parent directory from making the recursion endless.
    if (entry.link) continue;
    if (entry.type == host::EntryType::kDirectory) {
      TakeTree(h, path, tree);
    } else if (entry.type == host::EntryType::kFile) {
      entry.contents = h.Contents(path);
      entry.mode = h.Mode(path);
    }
  }
}

Tree TakeTree(const host::MemoryHost& h) {
  Tree tree;
  TakeTree(h, "/", &tree);
  return tree;
}

int RunArgs(host::MemoryHost& h, const Lines& args) {
  // The pointers borrow the strings in args, so args must stay unchanged until ::Run returns.
  std::vector<const char*> argv = {"veldrix"};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  return ::Run(h, static_cast<int>(argv.size()), argv.data());
}

// A dry run of the same command line on the same mailbox: it changes
// nothing in the file system and leaves the host's logs as they were.
int DryRun(host::MemoryHost& h, Lines args) {
  args.push_back("--check");
  const Tree before = TakeTree(h);
  // The logs pile up on the host across runs; without these copies a test would find the dry run's
  // entries among those of the real run.
  std::vector<std::string> read = h.files_read, listed = h.directories_listed,
                           written = h.files_written,
                           removed = h.files_removed,
                           replaced = h.files_replaced;
  // A count is enough here, because a dry run that starts a child fails the test.
  const std::size_t children = h.child_calls.size();
  const int code = RunArgs(h, args);
  EXPECT_TRUE(before == TakeTree(h)) << "--check changed the mailbox";
  EXPECT_EQ(children, h.child_calls.size()) << "--check started a child";
  h.files_read = std::move(read);
  h.directories_listed = std::move(listed);
  h.files_written = std::move(written);
  h.files_removed = std::move(removed);
  h.files_replaced = std::move(replaced);
  h.console().clear();
  h.errors().clear();
  return code;
}

// Compares whole arguments by content, so "--check" matches but "--check=x" would not.
bool Has(const Lines& args, const char* option) {
  for (const std::string& arg : args) {
    if (arg == option) return true;
  }
  return false;
}

}  // namespace

RunResult MemoryMailbox::Run(const Lines& args, const EnvChanges& env) {
  // An empty optional makes the restore unset the variable, which is not the same as setting it to
  // "".
  std::map<std::string, std::optional<std::string>> saved;
  for (const auto& [name, value] : env) {
    saved[name] = host_.GetEnv(name);
    if (value) {
      host_.SetEnv(name, *value);
    } else {
      host_.UnsetEnv(name);
    }
  }
  // Every run of the tests is also a test of the dry run: it must change
  // nothing and end as the run does, unless the test scripts what a dry run
  // cannot see (children, a full disk, locks of another process).
  std::optional<int> dry_code;
  if (dry_run_too && !Has(args, "--check") && !host_.ScriptsBeyondFiles()) {
    // Must come before the real run, which changes the files that both have to start from.
    dry_code = DryRun(host_, args);
  }
  host_.console().clear();
  host_.errors().clear();
  RunResult result;
  result.exit_code = RunArgs(host_, args);
  result.output = host_.console();
  result.errors = host_.errors();
  if (dry_code) {
    // EXPECT rather than ASSERT lets a mismatch go on to the restore below.
    EXPECT_EQ(result.exit_code, *dry_code)
        << "--check ends otherwise than the run: " << result.output;
  }
  for (const auto& [name, value] : saved) {
    if (value) {
      host_.SetEnv(name, *value);
    } else {
      host_.UnsetEnv(name);
    }
  }
  return result;
}

void ExpectFinished(const RunResult& result,
                    const std::string& before_summary) {
  EXPECT_EQ(0, result.exit_code) << result.output;
  EXPECT_EQ(before_summary + Summary(), result.output);
}

void WritePreviousLists(MemoryMailbox& box, const Lines& lists) {
  // The name in the text makes each list's contents different, so lists swapped by a run are
  // noticed too.
  for (const std::string& list : lists) box.Write(list, "last night's " + list);
}

void ExpectPreviousLists(const MemoryMailbox& box, const Lines& lists) {
  for (const std::string& list : lists) {
    EXPECT_EQ("last night's " + list, box.Read(list));
  }
  // Looks at the root only; names in subdirectories such as TMP are not checked.
  for (const std::string& name : box.Names("")) {
    EXPECT_NE('.', name[0]) << name;
  }
}
