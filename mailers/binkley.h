#ifndef VELDRIX_MAILERS_BINKLEY_H_
#define VELDRIX_MAILERS_BINKLEY_H_

struct RunState;

/// Fills the empty BinkleyTerm names, system and sysop name of GlobalSettings
/// from BINKLEY.CFG, then checks the BinkleyTerm names. A failure ends the
/// run (code 3).
void ImportBinkleySetup(RunState& run);

#endif  // VELDRIX_MAILERS_BINKLEY_H_
