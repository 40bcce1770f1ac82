#include "frame/run.h"

#include <new>

#include "config/keywords.h"
#include "config/parser.h"
#include "console/fatal_door.h"
#include "frame/command_line.h"
#include "frame/run_lock.h"
#include "frame/run_state.h"
#include "frame/summary.h"
#include "frame/version.h"
#include "lists/output_guard.h"
#include "lists/run_driver.h"
#include "pack/packer.h"
#include "pack/swap.h"
#include "util/clock.h"
#include "util/country.h"

namespace {

void ShowBanner(Console& console, const std::string& title,
                const std::string& version) {
  console.WriteLine("");
  console.WriteLine(title + " " + version);
  console.WriteLine("");
  console.WriteLine("");
}

// The swap file goes before the run reports success; one that cannot be
// deleted is a failure of the run, not a file left quietly behind.
void ReleaseSwapFile(RunState& run) {
  std::string left;
  if (!ReleaseSwapArea(run.host, &run.swap, &left)) {
    FatalError(run.console, exit_code::kSwapSpace, "Couldn't erase " + left);
  }
}

void RunPhases(RunState& run, int argc, const char* const* argv) {
  ShowBanner(run.console, kProgramTitle, kProgramVersion);
  run.StartTime = CurrentTimeText(run.host);
  CheckDosVersion(run);
  SetDefaults(run);
  FindConfigFile(run, argc > 0 ? argc - 1 : 0, argv + (argc > 0 ? 1 : 0));
  LockConfigFile(run);
  ParseConfigFile(run);
  LockTempDirectory(run);
  CheckOutputsAreNotInputs(run);
  RunLists(run);
  PackLists(run);
  ReleaseSwapFile(run);
  ShowRunSummary(run);
}

// What every end of the run leaves in order, a fatal error included: the
// swap file goes (one that cannot is named on a line of its own, after the
// message that ended the run) and the locks are let go.
void CleanUp(RunState& run) {
  std::string left;
  if (!ReleaseSwapArea(run.host, &run.swap, &left)) {
    run.console.WriteLine("Error: Couldn't erase " + left + "!");
  }
  ReleaseRunLocks(run);
}

}  // namespace

int Run(host::Host& host, int argc, const char* const* argv) {
  RunState run(host);
  run.country = LoadCountryFormat(host);
  int code = exit_code::kOk;
  try {
    RunPhases(run, argc, argv);
  } catch (const RunExit& exit) {
    code = exit.code;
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
