/*
 * Reads the program's arguments and settles which configuration file a run uses. ParseCommandLine
 * comes first and fills a CommandLine; FindConfigFile then takes the named file from it or
 * searches for the default one. Failures are put into the RunError and reported by returning
 * false, so nothing here prints except ShowUsage.
 */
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
  // A missing file leaves err empty and is a valid answer, with *exists false. Only a filled err
  // is a failure.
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
  // The first variable with a value decides, and the loop ends without looking whether the file is
  // there. With BINKLEY=C:\MAIL and VELDRIX unset or empty the name is C:\MAIL\VELDRIX.CFG, and FD
  // is not tried even if that file is missing. With none set the plain name stays.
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
  // 3.10 gives 310 and passes; 3.9 gives 309 and 2.99 gives 299, which do not.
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

bool ParseCommandLine(int argc, const char* const* argv, CommandLine* line,
                      RunError* error) {
  *line = CommandLine{};
  // Only noted in the loop and weighed after it, so their place among the arguments does not
  // matter. An unknown option fails at once, even behind -h.
  bool help = false, version = false;
  int positional = 0;
  std::string first;
  // Starts at 0 because argv comes without the program name.
  for (int i = 0; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "-q" || argument == "--quiet") {
      line->quiet = true;
    } else if (argument == "--check") {
      line->check = true;
    } else if (argument == "-h" || argument == "--help") {
      help = true;
    } else if (argument == "-V" || argument == "--version") {
      version = true;
    } else if (!argument.empty() && argument[0] == '-') {
      line->unknown_option = true;
      return Fail(error, exit_code::kCommandLine,
                  "Unknown option " + argument);
    } else if (++positional == 1) {
      // Later ones are just counted. An empty argument counts as well, since it does not begin
      // with "-".
      first = argument;
    }
  }
  // The order of these tests is the precedence: help, version, too many parameters, usage, file.
  // So "? x" fails as too many instead of showing the usage.
  if (help) {
    line->request = Request::kHelp;
  } else if (version) {
    line->request = Request::kVersion;
  } else if (positional > 1) {
    return Fail(error, exit_code::kCommandLine, "Too many parameters");
  } else if (first == "?" || first == "/?") {
    line->request = Request::kUsage;
  } else if (positional == 1) {
    line->has_config = true;
    line->config = first;
  }
  return true;
}

bool FindConfigFile(host::Host& host, const CommandLine& line,
                    std::string* config_file_name, RunError* error) {
  if (!line.has_config) {
    if (!SearchConfigFile(host, config_file_name, error)) return false;
  } else {
    *config_file_name = line.config;
  }
  bool exists = false;
  // Also covers a name from the environment, which the search has not checked. The name is already
  // stored by now, so the caller has it on failure.
  if (!ConfigFileExists(host, *config_file_name, &exists, error)) return false;
  if (exists) return true;
  // Shown without the "Error: " and "!" that go around the messages of Fail.
  return FailPlain(error, exit_code::kCommandLine,
                   "Couldn't find " + *config_file_name);
}

void ShowUsage(Console& console) {
  console.StatusLine("Usage:  VELDRIX [-q] [--check] [VELDRIX.CFG]");
  console.WriteLine("");
  console.WriteLine("  -q, --quiet    no progress lines; errors are still shown");
  console.WriteLine("  --check        a dry run: reports what a run would change,");
  console.WriteLine("                 and changes nothing on disk");
  console.WriteLine("  -h, --help     this text");
  console.WriteLine("  -V, --version  the name and version");
  console.WriteLine("");
  console.WriteLine("See the manual page (man veldrix) for more information.");
  console.WriteLine("");
}
