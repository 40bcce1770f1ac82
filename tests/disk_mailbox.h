#ifndef VELDRIX_TESTS_DISK_MAILBOX_H_
#define VELDRIX_TESTS_DISK_MAILBOX_H_

// A mailbox in a fresh temporary directory and runs of the built program in
// it, for the tests where the operating system itself is the point:
// terminals, pipes and standard streams, permissions, links, child
// programs, kills and runs side by side.

#include <sys/types.h>

#include <ctime>
#include <functional>
#include <string>

#include "tests/program_text.h"
#include "tests/temp_directory.h"

/// How to run the program.
struct ProgramRun {
  Lines args;
  /// Changes to the environment every run has: PATH=/usr/bin:/bin, TEMP (the
  /// mailbox's TMP directory), VELDRIX_COUNTRY=DMY.: and TZ when it is set.
  EnvChanges env;
  std::string input;      // what standard input holds
  bool terminal = false;  // standard output on a pseudo terminal in raw mode,
                          // so the bytes arrive as written
  /// Called in the child just before the program starts, after standard
  /// input, output and error are set up, to change them.
  std::function<void()> set_streams;
};

/// The directory is removed, with everything in it, at the end of the test.
class DiskMailbox {
 public:
  DiskMailbox();

  /// Writes a file below the mailbox (parents created); with a nonzero
  /// modified time the file gets that last-write time.
  void Write(const std::string& relative, const std::string& contents,
             std::time_t modified = 0);
  void MakeDirectory(const std::string& relative);
  std::string Read(const std::string& relative) const;
  /// True when anything is at the name, a dangling link too.
  bool Exists(const std::string& relative) const;
  /// The sorted names in a directory of the mailbox.
  Lines Names(const std::string& relative) const;
  std::string Path(const std::string& relative) const;
  /// Sets the permission bits of a file of the mailbox.
  void SetMode(const std::string& relative, mode_t mode);
  /// The permission bits of the name itself (not what a link points to);
  /// -1 when nothing is there.
  int Mode(const std::string& relative) const;
  const std::string& root() const { return root_; }

  /// Runs the program in the mailbox directory and waits for it; standard
  /// output and error are kept apart.
  RunResult Run(const ProgramRun& how) const;
  RunResult Run(const Lines& args = {}, const EnvChanges& env = {}) const;

  /// A run started and not waited for yet.
  struct Started {
    pid_t pid = -1;
    int terminal = -1;  // our end of the pseudo terminal, if any
    std::string output_path;
    std::string errors_path;
    std::string input_path;
  };
  /// Starts a run without waiting for it; each run started has files of its
  /// own, so several may run at once.
  Started Start(const ProgramRun& how) const;
  RunResult Wait(const Started& started) const;

 private:
  TempDirectory directory_{"veldrix-mailbox"};
  const std::string& root_ = directory_.path;
  mutable int runs_started_ = 0;
};

/// Local noon of the given day, for file dates.
std::time_t LocalDate(int year, int month, int day);

/// The pattern of the summary line of a run of the built program, which
/// takes a few seconds at most.
inline constexpr char kSummaryPattern[] =
    "Worked real hard for 00:00:0[0-9], but I'm ready now\\.\r\n";

/// Checks that the run ended with code and that its console is head
/// followed by text that tail_pattern (a regular expression) matches whole.
void ExpectConsole(const RunResult& result, int code, const std::string& head,
                   const std::string& tail_pattern);

#endif  // VELDRIX_TESTS_DISK_MAILBOX_H_
