#ifndef VELDRIX_FRAME_RUN_TEST_SUPPORT_H_
#define VELDRIX_FRAME_RUN_TEST_SUPPORT_H_

// Test support: runs one step of the program the way Run does, showing the
// error by which a step ends the run, and joins lines as the program writes
// them. Free of the test framework, so that fuzz targets use it too.

#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/run_error.h"
#include "host/memory_host.h"

/// Runs step, a bool step(RunError*): the exit code it fails with, or
/// if_returned when it passes. With a console, a failure is shown there as
/// the run sequence would show it.
template <typename Fn>
int ExitCodeOf(Fn&& step, int if_returned = -1, Console* console = nullptr) {
  RunError error;
  if (std::forward<Fn>(step)(&error)) return if_returned;
  if (console != nullptr) ShowRunError(*console, error);
  return error.code;
}

/// How a step ended: its exit code (0 when it passed) and all console
/// output it wrote, its error included.
struct StepOutcome {
  int code = 0;
  std::string console;
};

/// Runs step with a cleared console.
template <typename Fn>
StepOutcome RunStep(host::MemoryHost& host, Fn&& step) {
  host.console().clear();
  Console console(host);
  StepOutcome outcome;
  outcome.code = ExitCodeOf(std::forward<Fn>(step), 0, &console);
  outcome.console = host.console();
  return outcome;
}

/// The lines joined, each followed by CR LF, as the program writes them.
inline std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

#endif  // VELDRIX_FRAME_RUN_TEST_SUPPORT_H_
