#ifndef VELDRIX_TESTS_MAILBOX_FIXTURE_H_
#define VELDRIX_TESTS_MAILBOX_FIXTURE_H_

#include <sys/types.h>

#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "frame/run_test_support.h"

/// A small mailbox in a fresh temporary directory, and runs of the built
/// program in it. The directory is removed again at the end of the test.
class MailboxFixture {
 public:
  MailboxFixture();
  ~MailboxFixture();
  MailboxFixture(const MailboxFixture&) = delete;
  MailboxFixture& operator=(const MailboxFixture&) = delete;

  /// Writes a file below the mailbox (parents created); with a nonzero
  /// modified time the file gets that last-write time.
  void Write(const std::string& relative, const std::string& contents,
             std::time_t modified = 0);
  void MakeDirectory(const std::string& relative);
  std::string Read(const std::string& relative) const;
  bool Exists(const std::string& relative) const;
  std::string Path(const std::string& relative) const;

  struct Result {
    int exit_code = -1;
    std::string output;  // everything written to standard output
  };

  /// Runs the program in the mailbox directory with args, standard output
  /// redirected to a file, and an environment of PATH, TEMP (the mailbox's
  /// TMP directory), VELDRIX_COUNTRY=DMY.: and the given variables (an empty
  /// value removes a variable).
  Result Run(const std::vector<std::string>& args,
             const std::map<std::string, std::string>& env = {}) const;

  /// A run started by Start and not waited for yet.
  struct Started {
    pid_t pid = -1;
    std::string output_path;
  };
  /// Starts a run as Run does, without waiting for it; each run started has
  /// an output file of its own, so several may run at once.
  Started Start(const std::vector<std::string>& args,
                const std::map<std::string, std::string>& env = {}) const;
  /// Waits for a started run; a run ended by a signal has exit code -1.
  Result Wait(const Started& started) const;

  const std::string& root() const { return root_; }

 private:
  std::string root_;
  mutable int runs_started_ = 0;
};

/// Local midnight of the given day, for file dates.
std::time_t LocalDate(int year, int month, int day);

/// Joins lines with CR LF after each.
inline std::string CrLf(const std::vector<std::string>& lines) {
  return CrLfLines(lines);
}

#endif  // VELDRIX_TESTS_MAILBOX_FIXTURE_H_
