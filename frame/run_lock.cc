#include "frame/run_lock.h"

#include <string>

#include "console/fatal_door.h"
#include "frame/run_state.h"
#include "host/dos_path.h"
#include "host/host.h"

namespace {

// Takes the lock on the file or directory of that DOS name into *lock: at
// once when it is free, else after one status line, by waiting.
void LockForRun(RunState& run, const std::string& name, int* lock) {
  std::string path, err;
  host::LockStatus status = host::LockStatus::kError;
  if (host::HostPath(run.host, name, &path, &err)) {
    status = run.host.Lock(path, /*wait=*/false, lock, &err);
    if (status == host::LockStatus::kBusy) {
      run.console.StatusLine("Waiting for another run to finish");
      status = run.host.Lock(path, /*wait=*/true, lock, &err);
    }
  }
  if (status != host::LockStatus::kLocked) {
    *lock = -1;
    FatalError(run.console, exit_code::kConfig,
               WithReason("Couldn't lock " + name, err));
  }
}

// True when both names lead to one file: a second lock on it would wait
// for the run itself.
bool SameFile(RunState& run, const std::string& a, const std::string& b) {
  std::string path_a, path_b, err;
  if (!host::HostPath(run.host, a, &path_a, &err) ||
      !host::HostPath(run.host, b, &path_b, &err)) {
    return false;  // the lock itself reports it
  }
  host::FileStatus status_a = run.host.Stat(path_a);
  host::FileStatus status_b = run.host.Stat(path_b);
  return status_a.inode != 0 && status_a.device == status_b.device &&
         status_a.inode == status_b.inode;
}

}  // namespace

void LockConfigFile(RunState& run) {
  LockForRun(run, run.ConfigFileName, &run.config_lock);
}

void LockTempDirectory(RunState& run) {
  // TEMPDIR may name the configuration file itself (a file passes for a
  // directory), which the run has locked already.
  if (SameFile(run, run.GlobalSettings.TEMPDIR, run.ConfigFileName)) return;
  LockForRun(run, run.GlobalSettings.TEMPDIR, &run.temp_lock);
}

void ReleaseRunLocks(RunState& run) {
  for (int* lock : {&run.temp_lock, &run.config_lock}) {
    if (*lock >= 0) run.host.Unlock(*lock);
    *lock = -1;
  }
}
