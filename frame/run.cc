#include "frame/run.h"

#include <new>
#include <string>

#include "config/configuration.h"
#include "console/console.h"
#include "console/run_error.h"
#include "frame/command_line.h"
#include "frame/configuration.h"
#include "frame/run_lock.h"
#include "frame/summary.h"
#include "frame/version.h"
#include "lists/output_guard.h"
#include "lists/run_driver.h"
#include "pack/packer.h"
#include "pack/swap.h"
#include "util/clock.h"
#include "util/country.h"

namespace {

/// What one run holds from its start to its end. It belongs to the run
/// sequence alone: each step is handed the parts it needs.
struct RunState {
  explicit RunState(host::Host& h) : host(h), console(h) {}

  host::Host& host;
  Console console;
  CountryFormat country;         // read once at start-up
  std::string start_time;        // "hh:mm:ss" at start-up
  std::string config_file_name;  // the configuration file in use
  Configuration config;          // read once; only read after it is complete
  SwapArea swap;                 // the archiver runs' swap area
  RunLocks locks;
};

void ShowBanner(Console& console) {
  console.WriteLine("");
  console.WriteLine(std::string(kProgramTitle) + " " + kProgramVersion);
  console.WriteLine("");
  console.WriteLine("");
}

// The swap file goes before the run reports success; one that cannot be
// deleted is a failure of the run, not a file left quietly behind.
bool ReleaseSwapFile(RunState& run, RunError* error) {
  std::string left;
  if (ReleaseSwapArea(run.host, &run.swap, &left)) return true;
  return Fail(error, exit_code::kSwapSpace, "Couldn't erase " + left);
}

// Shows the error that ends the run and gives its exit code: the one place
// where an error becomes the console lines and the exit code of a failed
// run.
int EndWith(Console& console, const RunError& error) {
  ShowRunError(console, error);
  return error.code;
}

// The phases of the run in their order; the first that fails ends it.
// Returns the exit code.
int RunPhases(RunState& run, int argc, const char* const* argv) {
  RunError error;
  ShowBanner(run.console);
  run.start_time = CurrentTimeText(run.host);
  if (!CheckDosVersion(&error)) return EndWith(run.console, error);
  switch (FindConfigFile(run.host, argc > 0 ? argc - 1 : 0,
                         argv + (argc > 0 ? 1 : 0), &run.config_file_name,
                         &error)) {
    case ConfigSearch::kFound:
      break;
    case ConfigSearch::kUsage:
      ShowUsage(run.console);
      return exit_code::kUsage;
    case ConfigSearch::kFailed:
      return EndWith(run.console, error);
  }
  const Configuration& config = run.config;
  bool done =
      LockConfigFile(run.host, run.console, run.config_file_name, &run.locks,
                     &error) &&
      ReadConfiguration(run.host, run.console, run.config_file_name,
                        &run.config, &error) &&
      LockTempDirectory(run.host, run.console, config.global.TEMPDIR,
                        run.config_file_name, &run.locks, &error) &&
      CheckOutputsAreNotInputs(run.host, config, &error) &&
      RunLists(run.host, run.console, run.country, config, &error) &&
      PackLists(run.host, run.console, config.global, &run.swap, &error) &&
      ReleaseSwapFile(run, &error);
  if (!done) return EndWith(run.console, error);
  ShowRunSummary(run.host, run.console, run.country, run.start_time);
  return exit_code::kOk;
}

// What every end of the run leaves in order, a failure included: the swap
// file goes (one that cannot is named on a line of its own, after the
// message that ended the run) and the locks are let go.
void CleanUp(RunState& run) {
  std::string left;
  if (!ReleaseSwapArea(run.host, &run.swap, &left)) {
    run.console.WriteLine("Error: Couldn't erase " + left + "!");
  }
  ReleaseRunLocks(run.host, &run.locks);
}

}  // namespace

int Run(host::Host& host, int argc, const char* const* argv) {
  RunState run(host);
  run.country = LoadCountryFormat(host);
  int code = exit_code::kOk;
  try {
    code = RunPhases(run, argc, argv);
  } catch (const std::bad_alloc&) {
    // Unwinding has given back what the run held; the message needs little.
    code = exit_code::kOutOfMemory;
    try {
      run.console.StatusLine("Error: Out of memory!");
    } catch (const std::bad_alloc&) {
    }
  } catch (...) {
    // Nothing else is expected to get here; what the run holds still goes.
    CleanUp(run);
    throw;
  }
  CleanUp(run);
  return code;
}
