#include "frame/command_line.h"

#include <optional>
#include <string>

#include "console/fatal_door.h"
#include "frame/run_state.h"
#include "host/dos_files.h"
#include "host/dos_name.h"
#include "host/host.h"

namespace {

constexpr char kConfigName[] = "VELDRIX.CFG";

}  // namespace

bool IsDosVersionSufficient(int major, int minor) {
  return major * 100 + minor >= 310;
}

void CheckDosVersion(RunState& run) {
  // Linux has no DOS version; it stands in for a DOS new enough.
  constexpr int kHostMajor = 6;
  constexpr int kHostMinor = 22;
  if (!IsDosVersionSufficient(kHostMajor, kHostMinor)) {
    FatalError(run.console, exit_code::kDosVersion,
               "Wrong DOS version. DOS 3.10 or above needed");
  }
}

namespace {

// The configuration file is there; one that cannot be examined ends the run
// with the reason, rather than sending the search on to another one.
bool ConfigFileExists(RunState& run, const std::string& name) {
  std::string err;
  if (host::FileExists(run.host, name, &err)) return true;
  if (!err.empty()) {
    FatalError(run.console, exit_code::kCommandLine,
               WithReason("Couldn't read " + name, err));
  }
  return false;
}

}  // namespace

void FindConfigFile(RunState& run, int argc, const char* const* argv) {
  if (argc == 0) {
    run.ConfigFileName = kConfigName;
    if (!ConfigFileExists(run, kConfigName)) {
      for (const char* variable : {"VELDRIX", "BINKLEY", "FD"}) {
        std::optional<std::string> value = run.host.GetEnv(variable);
        if (value && !value->empty()) {
          run.ConfigFileName = host::AddBackslash(*value) + kConfigName;
          break;
        }
      }
    }
  } else if (argc == 1) {
    std::string argument = argv[0];
    if (argument == "?" || argument == "/?") ShowUsage(run);
    run.ConfigFileName = argument;
  } else {
    FatalError(run.console, exit_code::kCommandLine, "Too many parameters");
  }
  if (!ConfigFileExists(run, run.ConfigFileName)) {
    EndRun(run.console, exit_code::kCommandLine,
           "Couldn't find " + run.ConfigFileName);
  }
}

void ShowUsage(RunState& run) {
  run.console.StatusLine("Usage:  VELDRIX [ZANTU.CFG]");
  run.console.WriteLine("");
  run.console.WriteLine("See doc for more information.");
  run.console.WriteLine("");
  throw RunExit{exit_code::kUsage};
}
