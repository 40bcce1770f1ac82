#ifndef VELDRIX_CONFIG_FINISH_H_
#define VELDRIX_CONFIG_FINISH_H_

#include "config/settings.h"
#include "console/run_error.h"

namespace host {
struct Host;
}

// The checks of the global settings after the checking pass; the mailer
// imports (mailers/) run between the first and the second. Each fails with
// exit code 3.

/// A switched-on packing (whether or not its list is produced at all) needs
/// PACKCOMMAND and PACKPARAMETERS.
bool CheckPackerDefinition(const SettingsBlock& settings, RunError* error);

/// SYSTEMNAME and SYSOPNAME must be set by now.
bool CheckSystemNames(const SettingsBlock& settings, RunError* error);

/// Settles TEMPDIR: as configured (checked and given its backslash when it
/// was read), else the directory that TEMP or TMP names.
bool SettleTempDirectory(host::Host& host, SettingsBlock* settings,
                         RunError* error);

#endif  // VELDRIX_CONFIG_FINISH_H_
