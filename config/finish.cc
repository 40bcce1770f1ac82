/*
 * Checks the finished global settings and settles the directory for temporary files. Each check
 * returns true when the run may go on, else reports the first problem it meets through Fail, so a
 * caller must stop at the first false.
 */
#include "config/finish.h"

#include <optional>
#include <string>

#include "host/dos_files.h"
#include "host/dos_name.h"
#include "host/host.h"

namespace {

// An unset variable comes back as an empty string, so unset and empty count alike.
std::string EnvValue(host::Host& host, const std::string& name) {
  std::optional<std::string> value = host.GetEnv(name);
  return value ? *value : std::string();
}

}  // namespace

bool CheckPackerDefinition(const SettingsBlock& s, RunError* error) {
  bool packing = s.FLPACKFL || s.BTPACKAVAIL || s.BTPACKKAVAIL ||
                 s.BTPACKPAVAIL || s.FDPACKFL || s.FDPACKSECFL;
  if (packing && (s.PACKCOMMAND.empty() || s.PACKPARAMETERS.empty())) {
    return Fail(error, exit_code::kConfig, "Packer definition incomplete");
  }
  return true;
}

bool CheckSystemNames(const SettingsBlock& s, RunError* error) {
  if (s.SYSTEMNAME.empty()) {
    return Fail(error, exit_code::kConfig, "No Systemname defined");
  }
  if (s.SYSOPNAME.empty()) {
    return Fail(error, exit_code::kConfig, "No Sysopname defined");
  }
  return true;
}

bool SettleTempDirectory(host::Host& host, SettingsBlock* settings,
                         RunError* error) {
  if (!settings->TEMPDIR.empty()) return true;
  // The first non-empty variable decides: when TEMP names a missing directory, the step fails
  // without trying TMP.
  std::string dir = EnvValue(host, "TEMP");
  if (dir.empty()) dir = EnvValue(host, "TMP");
  if (dir.empty()) dir = EnvValue(host, "TMPDIR");
  if (dir.empty()) {
    return Fail(error, exit_code::kConfig,
                "Couldn't get a temporary directory");
  }
  std::string err;
  if (!host::DirectoryExists(host, dir, &err)) {
    // A reason in err means the lookup itself failed; without one the directory is simply not
    // there.
    if (!err.empty()) {
      return Fail(error, exit_code::kConfig,
                  WithReason("Couldn't read " + dir, err));
    }
    return Fail(error, exit_code::kConfig, "Couldn't find temporary directory");
  }
  settings->TEMPDIR = host::AddBackslash(dir);
  return true;
}
