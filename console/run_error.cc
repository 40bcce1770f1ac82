/*
 * Fills RunError values and turns them into console lines. FailLine and FailPlain build on Fail
 * and then set their own form, by which ShowRunError picks the wording.
 */
#include "console/run_error.h"

#include <utility>

bool Fail(RunError* error, int code, std::string message) {
  *error = RunError{};
  error->code = code;
  error->message = std::move(message);
  return false;
}

bool FailLine(RunError* error, int code, long line_number, std::string line,
              std::string message) {
  // Comes first because Fail resets the whole error and would wipe the fields set below.
  Fail(error, code, std::move(message));
  error->form = ErrorForm::kLine;
  error->line_number = line_number;
  error->line = std::move(line);
  return false;
}

bool FailPlain(RunError* error, int code, std::string text) {
  Fail(error, code, std::move(text));
  error->form = ErrorForm::kPlain;
  return false;
}

std::string WithReason(const std::string& message, const std::string& reason) {
  return reason.empty() ? message : message + " (" + reason + ")";
}

void ShowRunError(Console& console, const RunError& error) {
  switch (error.form) {
    case ErrorForm::kMessage:
      console.ShowError({"Error: " + error.message + "!"});
      break;
    case ErrorForm::kLine:
      // Only the first of these lines is cut at 255 characters; the line as read and the message
      // are written whole.
      console.ShowError({"Error in line " + std::to_string(error.line_number) +
                             ":",
                         error.line, "", error.message + "!"});
      break;
    case ErrorForm::kPlain:
      console.ShowError({error.message});
      break;
  }
}
