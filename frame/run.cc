#include "frame/run.h"

#include "config/keywords.h"
#include "config/parser.h"
#include "frame/command_line.h"
#include "frame/console.h"
#include "frame/run_state.h"
#include "frame/summary.h"
#include "lists/run_driver.h"
#include "pack/packer.h"
#include "pack/swap.h"
#include "templates/credit.h"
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

void RunPhases(RunState& run, int argc, const char* const* argv) {
  ShowBanner(run.console, kProgramTitle, kProgramVersion);
  run.StartTime = CurrentTimeText(run.host);
  CheckDosVersion(run);
  SetDefaults(run);
  FindConfigFile(run, argc > 0 ? argc - 1 : 0, argv + (argc > 0 ? 1 : 0));
  ParseConfigFile(run);
  RunLists(run);
  PackLists(run);
  ShowRunSummary(run);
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
  } catch (...) {
    // Nothing else is expected to get here; the swap file still goes.
    ReleaseSwapArea(host, &run.swap);
    throw;
  }
  // The swap file goes at every end of the run, fatal errors included.
  ReleaseSwapArea(host, &run.swap);
  return code;
}
