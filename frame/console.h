#ifndef VELDRIX_FRAME_CONSOLE_H_
#define VELDRIX_FRAME_CONSOLE_H_

#include <string>

namespace host {
struct Host;
}

/// The one status line of the run and the fatal-error door. A fatal error
/// reports and then unwinds to Run (frame/run.h), which returns the exit code:
/// no unit calls exit() itself.
struct Console {
  explicit Console(host::Host& h) : host(h) {}

  /// Writes text over the previous status text: on a terminal the cursor goes
  /// up one line and the line is cleared first; redirected output receives
  /// every status text as a line of its own. Lines end with CR LF. Texts
  /// longer than 255 characters are cut at 255.
  void StatusLine(const std::string& text);

  /// Writes text and CR LF as a plain console line.
  void WriteLine(const std::string& text);

  host::Host& host;
};

/// Thrown by FatalError and ReportLineError after the message is shown;
/// caught only by Run, which returns code as the exit code.
struct RunExit {
  int code;
};

/// Shows "Error: " + message + "!" and ends the run with code.
[[noreturn]] void FatalError(Console& console, int code,
                             const std::string& message);

/// Shows "Error in line N:", the line as read, an empty line and
/// message + "!", then ends the run with code.
[[noreturn]] void ReportLineError(Console& console, long line_number, int code,
                                  const std::string& line,
                                  const std::string& message);

/// message + " (" + reason + ")", or message alone when there is no reason:
/// the one form in which a message gives the system's reason for a failure
/// ("Couldn't read C:\FILES\ (Permission denied)").
std::string WithReason(const std::string& message, const std::string& reason);

/// Ends the run with code after a plain status text (no "Error: " frame).
[[noreturn]] void EndRun(Console& console, int code, const std::string& text);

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

#endif  // VELDRIX_FRAME_CONSOLE_H_
