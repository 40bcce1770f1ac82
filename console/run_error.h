#ifndef VELDRIX_CONSOLE_RUN_ERROR_H_
#define VELDRIX_CONSOLE_RUN_ERROR_H_

#include <string>

#include "console/console.h"

// Every error of the program is fatal, and it travels as a value: a step
// that fails fills a RunError and returns false, its callers return false
// in turn without writing anything more, and only the run sequence shows
// the error (ShowRunError) and ends the run with its code.

/// How an error is shown on the console.
enum class ErrorForm {
  kMessage,  // "Error: " + message + "!"
  kLine,     // "Error in line N:", the line as read, an empty line and
             // message + "!": a fault of a configuration line
  kPlain,    // message alone, as a status text
};

/// Why the run ends early: its exit code and what the console shows.
struct RunError {
  int code = exit_code::kOk;
  ErrorForm form = ErrorForm::kMessage;
  std::string message;
  long line_number = 0;  // kLine: the line's number, from 1
  std::string line;      // kLine: the line as read
};

/// Fills *error with a message shown as "Error: " + message + "!" and
/// returns false, so that a failing step ends in one statement:
///   if (name.empty()) return Fail(error, exit_code::kConfig, "No name");
bool Fail(RunError* error, int code, std::string message);

/// As Fail, for a fault of configuration line line_number (line as read).
bool FailLine(RunError* error, int code, long line_number, std::string line,
              std::string message);

/// As Fail, for a text shown as it is, without the "Error: " frame.
bool FailPlain(RunError* error, int code, std::string text);

/// message + " (" + reason + ")", or message alone when there is no reason:
/// the one form in which a message gives the system's reason for a failure
/// ("Couldn't read C:\FILES\ (Permission denied)").
std::string WithReason(const std::string& message, const std::string& reason);

/// Shows the error on the console in its form.
void ShowRunError(Console& console, const RunError& error);

#endif  // VELDRIX_CONSOLE_RUN_ERROR_H_
