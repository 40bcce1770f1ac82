#ifndef VELDRIX_FRAME_COMMAND_LINE_H_
#define VELDRIX_FRAME_COMMAND_LINE_H_

#include <string>

#include "console/console.h"
#include "console/run_error.h"

namespace host {
struct Host;
}

/// True when DOS major.minor is 3.10 or newer (minor counts hundredths).
bool IsDosVersionSufficient(int major, int minor);

/// Fails with exit code 9 when the system is older than DOS 3.10. The host
/// is taken to be new enough, so the run always passes.
bool CheckDosVersion(RunError* error);

/// What the command line asks for.
enum class Request {
  kRun,      // a run (a dry one with check)
  kUsage,    // "?" or "/?": the usage text, exit code 1
  kHelp,     // -h or --help: the usage text, exit code 0
  kVersion,  // -V or --version: name and version, exit code 0
};

/// The command line, read.
struct CommandLine {
  Request request = Request::kRun;
  bool quiet = false;  // -q, --quiet: no progress lines
  bool check = false;  // --check: a dry run
  bool unknown_option = false;  // the failure is an unknown option
  bool has_config = false;
  std::string config;  // the configuration file named, when has_config
};

/// Reads the arguments (count and values without the program name). Any
/// argument that begins with "-" and is no option fails as an unknown
/// option, more than one other argument as too many parameters (exit code
/// 2 for both). Help and version win over the rest; "?" and "/?" stand
/// where the configuration file would.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine* line,
                      RunError* error);

/// Settles the configuration file: the one the command line names or,
/// without one, the search rules: VELDRIX.CFG here, else in the directory
/// of the first of VELDRIX, BINKLEY and FD that is set. *config_file_name
/// gets the name even when it is not there; a file that is not there fails
/// with exit code 2.
bool FindConfigFile(host::Host& host, const CommandLine& line,
                    std::string* config_file_name, RunError* error);

/// Shows the usage text.
void ShowUsage(Console& console);

#endif  // VELDRIX_FRAME_COMMAND_LINE_H_
