#ifndef VELDRIX_FRAME_COMMAND_LINE_H_
#define VELDRIX_FRAME_COMMAND_LINE_H_

struct RunState;

/// True when DOS major.minor is 3.10 or newer (minor counts hundredths).
bool IsDosVersionSufficient(int major, int minor);

/// Ends the run with exit code 9 when the system is older than DOS 3.10. The
/// host is taken to be new enough, so the run always passes.
void CheckDosVersion(RunState& run);

/// Sets run.ConfigFileName from the command line (argument count and values
/// without the program name) or the search rules, and returns only when that
/// file exists; otherwise shows usage, or ends the run with exit code 2.
void FindConfigFile(RunState& run, int argc, const char* const* argv);

/// Prints the usage text and ends the run with exit code 1.
[[noreturn]] void ShowUsage(RunState& run);

#endif  // VELDRIX_FRAME_COMMAND_LINE_H_
