#ifndef VELDRIX_TESTS_E2E_SUPPORT_H_
#define VELDRIX_TESTS_E2E_SUPPORT_H_

// What the end-to-end tests expect of every run, written out independently
// of the program's own code: the banner, the progress of the checks, the
// summary line and the credit box, and the files most mailboxes hold.

#include <ctime>
#include <string>
#include <vector>

#include "tests/mailbox_fixture.h"

/// The console text every run starts with.
inline constexpr char kBanner[] = "\r\nArbelon V1.00\r\n\r\n\r\n";

/// The pattern of the summary line that closes every successful run.
inline constexpr char kSummaryPattern[] =
    "Worked real hard for 00:00:0[0-9], but I'm ready now\\.\r\n";

/// The progress lines of the first count configuration lines.
std::string CheckingLines(int count);

/// The console of a run of config up to the end of its checks: the banner
/// and a progress line for every line of the file.
std::string ConsoleAfterChecks(const std::vector<std::string>& config);

/// Checks that the run ended with code and that its console is head
/// followed by text that tail_pattern (a regular expression) matches whole.
void ExpectConsole(const MailboxFixture::Result& result, int code,
                   const std::string& head, const std::string& tail_pattern);

/// Checks a successful run: its console up to the summary, then the summary.
void ExpectFinished(const MailboxFixture::Result& result,
                    const std::string& before_summary);

/// The four lines that close every file list written in full.
std::string CreditBox();

/// A file date as the lists show it with VELDRIX_COUNTRY=DMY.:.
std::string DateText(std::time_t when);

/// Writes the four templates in the mailbox root; an empty vector gives an
/// empty file.
void WriteTemplates(MailboxFixture& box,
                    const std::vector<std::string>& list_head,
                    const std::vector<std::string>& list_foot,
                    const std::vector<std::string>& area_head,
                    const std::vector<std::string>& area_foot);

/// Writes the include and the exclude list in the mailbox root.
void WriteFileMasks(MailboxFixture& box,
                    const std::vector<std::string>& include,
                    const std::vector<std::string>& exclude);

/// Takes every write permission from a file of the mailbox.
void MakeReadOnly(const MailboxFixture& box, const std::string& relative);

/// Makes a file of the mailbox a program that may be started.
void MakeExecutable(const MailboxFixture& box, const std::string& relative);

/// The names in a directory of the mailbox, sorted.
std::vector<std::string> Names(const MailboxFixture& box,
                               const std::string& relative);

#endif  // VELDRIX_TESTS_E2E_SUPPORT_H_
