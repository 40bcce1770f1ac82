#ifndef VELDRIX_FRAME_RUN_LOCK_H_
#define VELDRIX_FRAME_RUN_LOCK_H_

#include <string>

#include "console/console.h"
#include "console/run_error.h"
#include "host/host.h"

// Runs never overlap on the same files: a run holds an advisory lock on its
// configuration file and one on its temporary directory (where the swap
// file lives) from the moment it knows them to its end. A second run that
// needs either waits, with the status line "Waiting for another run to
// finish", and then goes on. The system lets go of a lock when its process
// ends, however it ends.

/// The locks a run holds (negative while not held).
struct RunLocks {
  host::LockHandle config = -1;
  host::LockHandle temp = -1;
};

/// Takes the lock on the configuration file. A lock that cannot be taken
/// fails with exit code 3.
bool LockConfigFile(host::Host& host, Console& console,
                    const std::string& config_file_name, RunLocks* locks,
                    RunError* error);

/// Takes the lock on the temporary directory (TEMPDIR), unless it names the
/// configuration file, whose lock the run holds already. A lock that cannot
/// be taken fails with exit code 3.
bool LockTempDirectory(host::Host& host, Console& console,
                       const std::string& temp_dir,
                       const std::string& config_file_name, RunLocks* locks,
                       RunError* error);

/// Lets go of the locks the run holds; safe to call when it holds none.
void ReleaseRunLocks(host::Host& host, RunLocks* locks);

#endif  // VELDRIX_FRAME_RUN_LOCK_H_
