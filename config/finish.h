#ifndef VELDRIX_CONFIG_FINISH_H_
#define VELDRIX_CONFIG_FINISH_H_

struct RunState;

/// Completes GlobalSettings after the checking pass: the packer definition,
/// the mailer imports, system and sysop names and the temporary directory.
/// Returns only when every check passed; a failure ends the run (code 3).
void FinishSettings(RunState& run);

#endif  // VELDRIX_CONFIG_FINISH_H_
