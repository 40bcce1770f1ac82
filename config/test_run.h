#ifndef VELDRIX_CONFIG_TEST_RUN_H_
#define VELDRIX_CONFIG_TEST_RUN_H_

// Test support for the configuration and mailer units: runs one step of the
// program the way Run does, catching the one door by which it ends the run.

#include <functional>
#include <string>
#include <vector>

#include "frame/console.h"
#include "host/memory_host.h"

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
  try {
    step();
  } catch (const RunExit& exit) {
    outcome.code = exit.code;
  }
  outcome.console = host.console();
  return outcome;
}

/// The lines joined, each followed by CR LF.
inline std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

#endif  // VELDRIX_CONFIG_TEST_RUN_H_
