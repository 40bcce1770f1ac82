#ifndef VELDRIX_MAILERS_BINKLEY_H_
#define VELDRIX_MAILERS_BINKLEY_H_

#include "config/settings.h"
#include "console/console.h"
#include "console/run_error.h"

namespace host {
struct Host;
}

/// True when settings leave a name empty that BINKLEY.CFG can give: BT is on
/// and one of the system, sysop, request-list or packed AVAIL names is
/// missing.
bool NeedsBinkleySetup(const SettingsBlock& settings);

/// Fills the empty BinkleyTerm names, system and sysop name of settings
/// from BINKLEY.CFG (BTCFGNAME, else $BINKLEY\BINKLEY.CFG, which settles
/// BTCFGNAME), then checks the BinkleyTerm names. Fails with exit code 3.
bool ImportBinkleySetup(host::Host& host, Console& console,
                        SettingsBlock* settings, RunError* error);

#endif  // VELDRIX_MAILERS_BINKLEY_H_
