#ifndef VELDRIX_TESTS_MEMORY_MAILBOX_H_
#define VELDRIX_TESTS_MEMORY_MAILBOX_H_

// A mailbox in memory and whole runs of the program on it through Run():
// what a run reads, writes and shows goes through a host::MemoryHost, so the
// tests of behaviour that is not the operating system's own take no process
// and no disk.

#include <optional>
#include <string>

#include "host/host.h"
#include "host/memory_host.h"
#include "tests/program_text.h"

/// The day the clock of every run in memory stands at, at noon; since it
/// stands still, every run takes no time.
inline constexpr host::LocalDateTime kToday{2001, 6, 15, 12, 0, 0};

/// Noon of the given day.
inline constexpr host::LocalDateTime Day(int year, int month, int day) {
  return {year, month, day, 12, 0, 0};
}

/// Noon n days from kToday (n may be negative).
host::LocalDateTime DaysFromToday(int n);

/// The mailbox is the directory /box, the current directory of its runs.
/// Every run has TEMP=/box/TMP (there from the start) and
/// VELDRIX_COUNTRY=DMY.: in its environment, and no locale.
class MemoryMailbox {
 public:
  MemoryMailbox();

  /// Writes a file below the mailbox (parents created), last written at
  /// modified (kToday when not given); a file that is not writable counts as
  /// read-only.
  void Write(const std::string& relative, const std::string& contents,
             std::optional<host::LocalDateTime> modified = std::nullopt,
             bool writable = true);
  void MakeDirectory(const std::string& relative);
  void Remove(const std::string& relative);
  std::string Read(const std::string& relative) const;
  bool Exists(const std::string& relative) const;
  /// The sorted names in a directory of the mailbox.
  Lines Names(const std::string& relative) const;
  /// The absolute path of a name below the mailbox ("/box/" + relative).
  std::string Path(const std::string& relative) const;

  /// One whole run with the arguments, the environment changed for this run
  /// only; the console is what the run wrote.
  RunResult Run(const Lines& args = {}, const EnvChanges& env = {});

  host::MemoryHost& host() { return host_; }

  /// Before every run, a dry run (--check) of the same command line, which
  /// must change nothing on the host and end with the run's exit code. A
  /// test whose run depends on what a dry run cannot see turns it off.
  bool dry_run_too = true;

 private:
  host::MemoryHost host_;
};

/// Checks that the run finished (exit code 0) and that its console is
/// before_summary followed by the summary.
void ExpectFinished(const RunResult& result,
                    const std::string& before_summary);

/// Writes each list as a run before this one left it ("last night's " and
/// its name).
void WritePreviousLists(MemoryMailbox& box, const Lines& lists);

/// Checks that each list still holds what WritePreviousLists wrote, whole,
/// and that no temporary file (a hidden name) is left in the mailbox root.
void ExpectPreviousLists(const MemoryMailbox& box, const Lines& lists);

#endif  // VELDRIX_TESTS_MEMORY_MAILBOX_H_
