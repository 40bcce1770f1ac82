#ifndef VELDRIX_CONFIG_PARSER_H_
#define VELDRIX_CONFIG_PARSER_H_

#include <string>

#include "config/configuration.h"
#include "console/console.h"
#include "console/run_error.h"

namespace host {
struct Host;
}

/// The checking pass over the configuration file, which is its one reading.
/// Shows "Checking configfile line N" for every line; stores the [GLOBAL]
/// values in config->global over the defaults, keeps the keyword lines of
/// every [AREA] region and the lines of every request-list region as read,
/// checks every [AREA] region on a fresh copy of the global settings (the
/// last one too, at the end of the file), enforces the order and presence
/// of the regions and notes the files the run reads. Fails with exit code 3:
/// a line error for a line at fault, a message for the rest.
bool ParseConfigFile(host::Host& host, Console& console,
                     const std::string& file_name, Configuration* config,
                     RunError* error);

#endif  // VELDRIX_CONFIG_PARSER_H_
