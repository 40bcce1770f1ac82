#ifndef VELDRIX_FRAME_RUN_LOCK_H_
#define VELDRIX_FRAME_RUN_LOCK_H_

struct RunState;

// Runs never overlap on the same files: a run holds an advisory lock on its
// configuration file and one on its temporary directory (where the swap
// file lives) from the moment it knows them to its end. A second run that
// needs either waits, with the status line "Waiting for another run to
// finish", and then goes on. The system lets go of a lock when its process
// ends, however it ends.

/// Takes the lock on the configuration file (ConfigFileName). A lock that
/// cannot be taken ends the run (code 3).
void LockConfigFile(RunState& run);

/// Takes the lock on GlobalSettings.TEMPDIR. A lock that cannot be taken
/// ends the run (code 3).
void LockTempDirectory(RunState& run);

/// Lets go of the locks the run holds; safe to call when it holds none.
void ReleaseRunLocks(RunState& run);

#endif  // VELDRIX_FRAME_RUN_LOCK_H_
