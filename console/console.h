#ifndef VELDRIX_CONSOLE_CONSOLE_H_
#define VELDRIX_CONSOLE_CONSOLE_H_

#include <string>
#include <vector>

namespace host {
struct Host;
}

/// The console of the run: one status line that each progress text
/// replaces, and plain lines. Writing never fails the run: a console that
/// cannot be written (a closed pipe) loses the text and nothing else.
struct Console {
  explicit Console(host::Host& h) : host(h) {}

  /// Writes text over the previous status text: on a terminal the cursor goes
  /// up one line and the line is cleared first; redirected output receives
  /// every status text as a line of its own. Lines end with CR LF. Texts
  /// longer than 255 characters are cut at 255.
  void StatusLine(const std::string& text);

  /// Writes text and CR LF as a plain console line.
  void WriteLine(const std::string& text);

  /// Shows the lines of an error, quiet or not: the first over the previous
  /// status text (as StatusLine; a quiet console has none to replace), the
  /// others as plain lines. Unless standard error is the console itself,
  /// they also go there, each ending in LF, so that an error is not lost
  /// with standard output.
  void ShowError(const std::vector<std::string>& lines);
  /// Writes text as a line that stays: below the status text, which
  /// follows it again. On a terminal an empty line comes after it for the
  /// next status text to replace; redirected output receives the line
  /// alone.
  void NoteLine(const std::string& text);

  host::Host& host;
  /// Quiet: StatusLine and WriteLine show nothing; errors still show.
  bool quiet = false;
};

/// Exit codes of the whole program.
namespace exit_code {
constexpr int kOk = 0;
constexpr int kUsage = 1;
constexpr int kCommandLine = 2;
constexpr int kConfig = 3;
constexpr int kFilesBbs = 4;
constexpr int kOutputList = 5;
constexpr int kPacker = 6;
constexpr int kTemplate = 7;
constexpr int kSwapSpace = 8;
constexpr int kDosVersion = 9;
constexpr int kOutOfMemory = 255;
}  // namespace exit_code

#endif  // VELDRIX_CONSOLE_CONSOLE_H_
