#include "frame/run_lock.h"

#include <string>

#include "host/dos_path.h"

namespace {

// Takes the lock on the file or directory of that DOS name into *lock: at
// once when it is free, else after one status line, by waiting.
bool LockForRun(host::Host& host, Console& console, const std::string& name,
                host::LockHandle* lock, RunError* error) {
  std::string path, err;
  host::LockStatus status = host::LockStatus::kError;
  if (host::HostPath(host, name, &path, &err)) {
    status = host.Lock(path, /*wait=*/false, lock, &err);
    if (status == host::LockStatus::kBusy) {
      console.StatusLine("Waiting for another run to finish");
      status = host.Lock(path, /*wait=*/true, lock, &err);
    }
  }
  if (status == host::LockStatus::kLocked) return true;
  *lock = -1;
  return Fail(error, exit_code::kConfig,
              WithReason("Couldn't lock " + name, err));
}

// True when both names lead to one file: a second lock on it would wait
// for the run itself.
bool SameFile(host::Host& host, const std::string& a, const std::string& b) {
  std::string path_a, path_b, err;
  if (!host::HostPath(host, a, &path_a, &err) ||
      !host::HostPath(host, b, &path_b, &err)) {
    return false;  // the lock itself reports it
  }
  host::FileStatus status_a = host.Stat(path_a);
  host::FileStatus status_b = host.Stat(path_b);
  return status_a.inode != 0 && status_a.device == status_b.device &&
         status_a.inode == status_b.inode;
}

}  // namespace

bool LockConfigFile(host::Host& host, Console& console,
                    const std::string& config_file_name, RunLocks* locks,
                    RunError* error) {
  return LockForRun(host, console, config_file_name, &locks->config, error);
}

bool LockTempDirectory(host::Host& host, Console& console,
                       const std::string& temp_dir,
                       const std::string& config_file_name, RunLocks* locks,
                       RunError* error) {
  // TEMPDIR may name the configuration file itself (a file passes for a
  // directory), which the run has locked already.
  if (SameFile(host, temp_dir, config_file_name)) return true;
  return LockForRun(host, console, temp_dir, &locks->temp, error);
}

void ReleaseRunLocks(host::Host& host, RunLocks* locks) {
  for (host::LockHandle* lock : {&locks->temp, &locks->config}) {
    if (*lock >= 0) host.Unlock(*lock);
    *lock = -1;
  }
}
