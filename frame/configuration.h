#ifndef VELDRIX_FRAME_CONFIGURATION_H_
#define VELDRIX_FRAME_CONFIGURATION_H_

#include <string>

#include "config/configuration.h"
#include "console/console.h"
#include "console/run_error.h"

namespace host {
struct Host;
}

/// The configuration of the run, complete: the checking pass over the file
/// (config/parser.h), then FinishConfiguration. From here on the run only
/// reads it.
bool ReadConfiguration(host::Host& host, Console& console,
                       const std::string& config_file_name,
                       Configuration* config, RunError* error);

/// The steps after the checking pass, in this order: the packer definition,
/// the mailer imports, the system and sysop names, the temporary directory.
bool FinishConfiguration(host::Host& host, Console& console,
                         Configuration* config, RunError* error);

#endif  // VELDRIX_FRAME_CONFIGURATION_H_
