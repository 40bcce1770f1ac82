#ifndef VELDRIX_MAILERS_FRONTDOOR_H_
#define VELDRIX_MAILERS_FRONTDOOR_H_

#include <cstddef>

#include "config/settings.h"
#include "console/console.h"
#include "console/run_error.h"

namespace host {
struct Host;
}

/// Size of the one SETUP.FD record that is read.
constexpr std::size_t kFrontDoorSetupSize = 14699;

/// True when settings leave a FrontDoor name empty: FD is on and one of the
/// file list, request list or alias names is missing.
bool NeedsFrontDoorSetup(const SettingsBlock& settings);

/// Takes the list and alias names (always) and the sysop and system names
/// (when empty) of settings from SETUP.FD (FDCFGNAME, else $FD\SETUP.FD,
/// which settles FDCFGNAME), then checks the FrontDoor names. Fails with
/// exit code 3.
bool ImportFrontDoorSetup(host::Host& host, Console& console,
                          SettingsBlock* settings, RunError* error);

#endif  // VELDRIX_MAILERS_FRONTDOOR_H_
