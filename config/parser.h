#ifndef VELDRIX_CONFIG_PARSER_H_
#define VELDRIX_CONFIG_PARSER_H_

struct RunState;

/// The checking pass over ConfigFileName: stores the [GLOBAL] values in
/// GlobalSettings, checks every [AREA] region on a copy of it, enforces the
/// region order, then completes the settings (FinishSettings). Returns only
/// when all passed; every fault ends the run with exit code 3. The keyword
/// table is bound to GlobalSettings afterwards, also after a fault.
void ParseConfigFile(RunState& run);

#endif  // VELDRIX_CONFIG_PARSER_H_
