#ifndef VELDRIX_CONSOLE_FATAL_DOOR_H_
#define VELDRIX_CONSOLE_FATAL_DOOR_H_

#include <string>

#include "console/console.h"
#include "console/run_error.h"

// The door by which steps that do not yet return their errors as values end
// the run: the error is shown at once and RunExit unwinds to Run.

/// Thrown after the error is shown; caught only by Run, which returns code
/// as the exit code.
struct RunExit {
  int code;
};

/// Shows the error and ends the run with its code.
[[noreturn]] void Raise(Console& console, const RunError& error);

/// Shows "Error: " + message + "!" and ends the run with code.
[[noreturn]] void FatalError(Console& console, int code,
                             const std::string& message);

/// Shows "Error in line N:", the line as read, an empty line and
/// message + "!", then ends the run with code.
[[noreturn]] void ReportLineError(Console& console, long line_number, int code,
                                  const std::string& line,
                                  const std::string& message);

/// Ends the run with code after a plain status text (no "Error: " frame).
[[noreturn]] void EndRun(Console& console, int code, const std::string& text);

#endif  // VELDRIX_CONSOLE_FATAL_DOOR_H_
