#include "frame/run.h"

#include <cstddef>
#include <new>
#include <vector>
#include <string>

#include "config/configuration.h"
#include "console/console.h"
#include "console/run_error.h"
#include "frame/command_line.h"
#include "config/parser.h"
#include "frame/configuration.h"
#include "frame/run_log.h"
#include "host/overlay_host.h"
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
  RunState(host::Host& h, const CommandLine& l) : host(h), console(h), line(l) {}

  host::Host& host;  // the disk, or the dry run's overlay on it
  Console console;
  const CommandLine& line;
  CountryFormat country;         // read once at start-up
  std::string start_time;        // "hh:mm:ss" at start-up
  std::string config_file_name;  // the configuration file in use
  Configuration config;          // read once; only read after it is complete
  SwapArea swap;                 // the archiver runs' swap area
  RunLocks locks;
  RunLog log;          // LOGFILE, once the configuration names it
  ListsReport lists;   // what the list compilation did
  PackReport packing;  // what the packing did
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

std::string CountText(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string AreaText(const AreaReport& area) {
  const MaintenanceCounts& c = area.counts;
  return "Area " + area.name + " (" + area.files_bbs +
         "): " + CountText(c.entries, "entry", "entries") + ", " +
         CountText(c.appended, "new file", "new files") + " appended, " +
         CountText(c.removed, "entry", "entries") + " removed, " +
         CountText(c.upper_cased, "name", "names") + " upper-cased";
}

// The error as one line of the log.
std::string ErrorText(const RunError& error) {
  switch (error.form) {
    case ErrorForm::kMessage:
      return "Error: " + error.message + "!";
    case ErrorForm::kLine:
      return "Error in line " + std::to_string(error.line_number) + ": " +
             error.line + ": " + error.message + "!";
    case ErrorForm::kPlain:
      break;
  }
  return error.message;
}

// Starts the log once the configuration has named it. Never fails: a log
// that cannot be written does not end the run. A dry run writes no log.
bool StartLog(RunState& run) {
  if (run.line.check) return true;
  run.log.name = run.config.global.LOGFILE;
  AppendLog(run.host, &run.log,
            {{'+', std::string("Begin, ") + kProgramTitle + " " +
                       kProgramVersion},
             {':', "Configuration " + run.config_file_name}});
  return true;
}

// What the lists and the packing did, up to where the run got: for the log
// and for the dry run's report.
std::vector<LogLine> WorkDone(const RunState& run) {
  std::vector<LogLine> lines;
  for (const AreaReport& area : run.lists.areas) {
    lines.push_back({':', AreaText(area)});
  }
  for (const std::string& list : run.lists.written) {
    lines.push_back({'+', "Wrote " + list});
  }
  for (const PackReport::Packed& packed : run.packing.packed) {
    lines.push_back({'+', "Packed " + packed.list + " into " + packed.archive});
  }
  for (const std::string& list : run.packing.deleted) {
    lines.push_back({'+', "Deleted " + list});
  }
  return lines;
}

// The dry run's report of what a real run would have changed.
void ShowCheckReport(RunState& run) {
  run.console.WriteLine("");
  run.console.WriteLine(
      "Checked: nothing on disk was changed. A run would have done this:");
  for (const LogLine& line : WorkDone(run)) {
    run.console.WriteLine("  " + line.text);
  }
  run.console.WriteLine("");
}

// Ends the run: what it did goes to the log (the dry run shows it instead),
// the error that ends it, if any, is shown, and the log gets the end.
int EndRun(RunState& run, const RunError* error) {
  std::vector<LogLine> lines = WorkDone(run);
  if (run.line.check && (error == nullptr || !lines.empty())) {
    ShowCheckReport(run);
  }
  int code = exit_code::kOk;
  if (error != nullptr) {
    ShowRunError(run.console, *error);
    lines.push_back({'!', ErrorText(*error)});
    code = error->code;
  } else {
    ShowRunSummary(run.host, run.console, run.country, run.start_time);
  }
  lines.push_back({'+', "End, exit code " + std::to_string(code)});
  AppendLog(run.host, &run.log, lines);
  return code;
}

// Shows the error that ends the run before anything was done and gives its
// exit code.
int EndWith(Console& console, const RunError& error) {
  ShowRunError(console, error);
  return error.code;
}

// The phases of the run in their order; the first that fails ends it.
// Returns the exit code.
int RunPhases(RunState& run, bool parsed, const RunError& parse_error) {
  RunError error;
  if (parsed && run.line.request == Request::kVersion) {
    run.console.WriteLine(std::string(kProgramTitle) + " " + kProgramVersion);
    return exit_code::kOk;
  }
  run.console.quiet = parsed && run.line.quiet &&
                      run.line.request == Request::kRun;
  ShowBanner(run.console);
  run.start_time = CurrentTimeText(run.host);
  if (!CheckDosVersion(&error)) return EndWith(run.console, error);
  if (!parsed) {
    if (run.line.unknown_option) ShowUsage(run.console);
    return EndWith(run.console, parse_error);
  }
  switch (run.line.request) {
    case Request::kUsage:
      ShowUsage(run.console);
      return exit_code::kUsage;
    case Request::kHelp:
      ShowUsage(run.console);
      return exit_code::kOk;
    case Request::kVersion:
    case Request::kRun:
      break;
  }
  if (!FindConfigFile(run.host, run.line, &run.config_file_name, &error)) {
    return EndWith(run.console, error);
  }
  Configuration& config = run.config;
  if (!LockConfigFile(run.host, run.console, run.config_file_name, &run.locks,
                      &error) ||
      !ParseConfigFile(run.host, run.console, run.config_file_name, &config,
                       &error)) {
    return EndWith(run.console, error);
  }
  KnownBackups known_backups;
  bool done =
      StartLog(run) &&
      FinishConfiguration(run.host, run.console, &config, &error) &&
      LockTempDirectory(run.host, run.console, config.global.TEMPDIR,
                        run.config_file_name, &run.locks, &error) &&
      CheckOutputsAreNotInputs(run.host, config, &error, &known_backups) &&
      RunLists(run.host, run.console, run.country, config, &error,
               &run.lists, &known_backups) &&
      PackLists(run.host, run.console, config.global, &run.swap, &error,
                &run.packing) &&
      ReleaseSwapFile(run, &error);
  return EndRun(run, done ? nullptr : &error);
}

// What every end of the run leaves in order, a failure included: the swap
// file goes (one that cannot is named on a line of its own, after the
// message that ended the run), the locks are let go, and a log that could
// not be written is told of, once.
void CleanUp(RunState& run) {
  std::string left;
  if (!ReleaseSwapArea(run.host, &run.swap, &left)) {
    run.console.ShowError({"Error: Couldn't erase " + left + "!"});
  }
  ReleaseRunLocks(run.host, &run.locks);
  if (!run.log.failure.empty()) {
    run.console.ShowError({"Warning: " + run.log.failure + "!"});
  }
}

int RunOn(host::Host& host, const CommandLine& line, bool parsed,
          const RunError& parse_error) {
  RunState run(host, line);
  run.country = LoadCountryFormat(host);
  int code = exit_code::kOk;
  try {
    code = RunPhases(run, parsed, parse_error);
  } catch (const std::bad_alloc&) {
    // Unwinding has given back what the run held; the message needs little.
    code = exit_code::kOutOfMemory;
    try {
      run.console.ShowError({"Error: Out of memory!"});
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

}  // namespace

int Run(host::Host& host, int argc, const char* const* argv) {
  CommandLine line;
  RunError parse_error;
  const bool parsed = ParseCommandLine(argc > 0 ? argc - 1 : 0,
                                       argv + (argc > 0 ? 1 : 0), &line,
                                       &parse_error);
  if (!parsed || !line.check || line.request != Request::kRun) {
    return RunOn(host, line, parsed, parse_error);
  }
  // The dry run: the same run on a layer that keeps every write in memory
  // and starts no child.
  host::OverlayHost dry(host);
  return RunOn(dry, line, parsed, parse_error);
}
