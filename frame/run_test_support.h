#ifndef VELDRIX_FRAME_RUN_TEST_SUPPORT_H_
#define VELDRIX_FRAME_RUN_TEST_SUPPORT_H_

// Test support: runs one step of the program the way Run does, catching the
// one door by which a step ends the run, and joins lines as the program
// writes them. Free of the test framework, so that fuzz targets use it too.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "console/fatal_door.h"
#include "host/memory_host.h"

/// Runs step; the code of the RunExit that ends it, or if_returned when the
/// step returns.
template <typename Fn>
int ExitCodeOf(Fn&& step, int if_returned = -1) {
  try {
    std::forward<Fn>(step)();
  } catch (const RunExit& exit) {
    return exit.code;
  }
  return if_returned;
}

/// How a step ended: its exit code (0 when it returned) and all console
/// output it wrote.
struct StepOutcome {
  int code = 0;
  std::string console;
};

/// Runs step with a cleared console; a RunExit gives the code.
inline StepOutcome RunStep(host::MemoryHost& host,
                           const std::function<void()>& step) {
  host.console().clear();
  StepOutcome outcome;
  outcome.code = ExitCodeOf(step, 0);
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
