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
enum class ConfigSearch {
  kFound,   // *config_file_name is the configuration file, and it is there
  kUsage,   // "?" or "/?": the usage text, exit code 1
  kFailed,  // error tells why (exit code 2)
};

/// Settles the configuration file from the command line (argument count and
/// values without the program name) or, without an argument, the search
/// rules: VELDRIX.CFG here, else in the directory of the first of VELDRIX,
/// BINKLEY and FD that is set. *config_file_name gets the name even when it
/// is not there.
ConfigSearch FindConfigFile(host::Host& host, int argc, const char* const* argv,
                            std::string* config_file_name, RunError* error);

/// Shows the usage text.
void ShowUsage(Console& console);

#endif  // VELDRIX_FRAME_COMMAND_LINE_H_
