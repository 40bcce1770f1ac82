#include "frame/command_line.h"

#include <optional>
#include <string>

#include "host/dos_files.h"
#include "host/dos_name.h"
#include "host/host.h"

namespace {

constexpr char kConfigName[] = "VELDRIX.CFG";

// The configuration file is there; one that cannot be examined fails with
// the reason, rather than sending the search on to another one.
bool ConfigFileExists(host::Host& host, const std::string& name, bool* exists,
                      RunError* error) {
  std::string err;
  *exists = host::FileExists(host, name, &err);
  if (*exists || err.empty()) return true;
  return Fail(error, exit_code::kCommandLine,
              WithReason("Couldn't read " + name, err));
}

// The name the search rules give when no argument names the file.
bool SearchConfigFile(host::Host& host, std::string* name, RunError* error) {
  *name = kConfigName;
  bool exists = false;
  if (!ConfigFileExists(host, kConfigName, &exists, error)) return false;
  if (exists) return true;
  for (const char* variable : {"VELDRIX", "BINKLEY", "FD"}) {
    std::optional<std::string> value = host.GetEnv(variable);
    if (value && !value->empty()) {
      *name = host::AddBackslash(*value) + kConfigName;
      break;
    }
  }
  return true;
}

}  // namespace

bool IsDosVersionSufficient(int major, int minor) {
  return major * 100 + minor >= 310;
}

bool CheckDosVersion(RunError* error) {
  // Linux has no DOS version; it stands in for a DOS new enough.
  constexpr int kHostMajor = 6;
  constexpr int kHostMinor = 22;
  if (IsDosVersionSufficient(kHostMajor, kHostMinor)) return true;
  return Fail(error, exit_code::kDosVersion,
              "Wrong DOS version. DOS 3.10 or above needed");
}

ConfigSearch FindConfigFile(host::Host& host, int argc, const char* const* argv,
                            std::string* config_file_name, RunError* error) {
  if (argc == 0) {
    if (!SearchConfigFile(host, config_file_name, error)) {
      return ConfigSearch::kFailed;
    }
  } else if (argc == 1) {
    std::string argument = argv[0];
    if (argument == "?" || argument == "/?") return ConfigSearch::kUsage;
    *config_file_name = argument;
  } else {
    Fail(error, exit_code::kCommandLine, "Too many parameters");
    return ConfigSearch::kFailed;
  }
  bool exists = false;
  if (!ConfigFileExists(host, *config_file_name, &exists, error)) {
    return ConfigSearch::kFailed;
  }
  if (exists) return ConfigSearch::kFound;
  FailPlain(error, exit_code::kCommandLine,
            "Couldn't find " + *config_file_name);
  return ConfigSearch::kFailed;
}

void ShowUsage(Console& console) {
  console.StatusLine("Usage:  VELDRIX [ZANTU.CFG]");
  console.WriteLine("");
  console.WriteLine("See doc for more information.");
  console.WriteLine("");
}
