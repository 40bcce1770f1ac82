#ifndef VELDRIX_TESTS_MAILBOX_FIXTURE_H_
#define VELDRIX_TESTS_MAILBOX_FIXTURE_H_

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

  const std::string& root() const { return root_; }

 private:
  std::string root_;
};

/// Local midnight of the given day, for file dates.
std::time_t LocalDate(int year, int month, int day);

/// Joins lines with CR LF after each.
inline std::string CrLf(const std::vector<std::string>& lines) {
  return CrLfLines(lines);
}

#endif  // VELDRIX_TESTS_MAILBOX_FIXTURE_H_
