#ifndef VELDRIX_TESTS_PROGRAM_TEXT_H_
#define VELDRIX_TESTS_PROGRAM_TEXT_H_

// What whole runs are expected to write, spelled out independently of the
// program's own code: the banner, the progress of the checks, the reports,
// the summary, the credit box and the entry lines of the lists. Shared by
// the runs in memory and the runs of the built program.

#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "frame/run_test_support.h"
#include "host/host.h"

using Lines = std::vector<std::string>;

/// Environment changes of one run: a value sets the variable (an empty one
/// too), nothing removes it.
using EnvChanges = std::map<std::string, std::optional<std::string>>;

/// How a run of the program ended.
struct RunResult {
  int exit_code = -1;  // -1: ended by a signal
  std::string output;  // the console (standard output), byte for byte
  std::string errors;  // standard error, where the run kept it apart
};

/// The console text every run starts with.
inline constexpr char kBanner[] = "\r\nArbelon V1.00\r\n\r\n\r\n";

/// The usage text that "?", "/?" and --help show after the banner.
inline constexpr char kUsage[] =
    "Usage:  VELDRIX [-q] [--check] [VELDRIX.CFG]\r\n"
    "\r\n"
    "  -q, --quiet    no progress lines; errors are still shown\r\n"
    "  --check        a dry run: reports what a run would change,\r\n"
    "                 and changes nothing on disk\r\n"
    "  -h, --help     this text\r\n"
    "  -V, --version  the name and version\r\n"
    "\r\n"
    "See the manual page (man veldrix) for more information.\r\n"
    "\r\n";

/// The lines joined, each followed by CR LF.
inline std::string CrLf(const Lines& lines) { return CrLfLines(lines); }

/// The parts one after the other.
Lines Join(std::initializer_list<Lines> parts);

/// The progress lines of the first count configuration lines.
std::string CheckingLines(int count);

/// The console of a run of config up to the end of its checks: the banner
/// and a progress line for every line of the file.
std::string ConsoleAfterChecks(const Lines& config);

/// A fatal error: "Error: " + message + "!".
std::string Fatal(const std::string& message);

/// The progress lines up to the faulty line n, then the report of the line.
std::string LineReport(int n, const std::string& line,
                       const std::string& message);

/// The summary of a run that took no time on the clock, with the country's
/// time separator.
std::string Summary(char time_separator = ':');

/// The four lines that close every file list written in full.
std::string CreditBox();

/// n blanks; n times c; n times text.
std::string Sp(int n);
std::string Rep(char c, int n);
std::string Repeat(const std::string& text, int n);

/// A file entry line: the name field, the size right-aligned in width
/// columns, the date, the new-file mark and the description.
std::string Entry(const std::string& name, const std::string& size,
                  const std::string& date, char mark,
                  const std::string& description, int width = 8);

/// An offline entry line with the default [OFFLINE] text at the default
/// width.
std::string Offline(const std::string& name, const std::string& description);

/// The description an entry without one gets by default.
inline constexpr char kNoDescription[] = "(Description missing)";

/// A date as the lists show it with VELDRIX_COUNTRY=DMY.: ("15.12.93").
std::string DateText(const host::LocalDateTime& date);

/// Writes the four templates in the root of a mailbox (in memory or on
/// disk); an empty vector gives an empty file.
template <typename Mailbox>
void WriteTemplates(Mailbox& box, const Lines& list_head,
                    const Lines& list_foot, const Lines& area_head,
                    const Lines& area_foot) {
  box.Write("listhead.tpl", CrLf(list_head));
  box.Write("listfoot.tpl", CrLf(list_foot));
  box.Write("areahead.tpl", CrLf(area_head));
  box.Write("areafoot.tpl", CrLf(area_foot));
}

/// Writes the include and the exclude list in the root of a mailbox.
template <typename Mailbox>
void WriteFileMasks(Mailbox& box, const Lines& include, const Lines& exclude) {
  box.Write("include.lst", CrLf(include));
  box.Write("exclude.lst", CrLf(exclude));
}

#endif  // VELDRIX_TESTS_PROGRAM_TEXT_H_
