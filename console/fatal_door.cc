/*
 * Turns an error into console output and a RunExit: the wrappers fill a RunError in their form and
 * hand it to Raise.
 */
#include "console/fatal_door.h"

void Raise(Console& console, const RunError& error) {
  // Shown before the throw, since RunExit carries only the code.
  ShowRunError(console, error);
  throw RunExit{error.code};
}

void FatalError(Console& console, int code, const std::string& message) {
  RunError error;
  Fail(&error, code, message);
  Raise(console, error);
}

void ReportLineError(Console& console, long line_number, int code,
                     const std::string& line, const std::string& message) {
  RunError error;
  FailLine(&error, code, line_number, line, message);
  Raise(console, error);
}

void EndRun(Console& console, int code, const std::string& text) {
  RunError error;
  FailPlain(&error, code, text);
  Raise(console, error);
}
