#include "config/finish.h"

#include <optional>
#include <string>

#include "console/fatal_door.h"
#include "frame/run_state.h"
#include "host/dos_files.h"
#include "host/dos_name.h"
#include "host/host.h"
#include "mailers/binkley.h"
#include "mailers/frontdoor.h"

namespace {

[[noreturn]] void Fatal(RunState& run, const std::string& message) {
  FatalError(run.console, exit_code::kConfig, message);
}

std::string EnvValue(RunState& run, const std::string& name) {
  std::optional<std::string> value = run.host.GetEnv(name);
  return value ? *value : std::string();
}

}  // namespace

void FinishSettings(RunState& run) {
  SettingsBlock& s = run.GlobalSettings;

  // A switch counts whether or not its list is produced at all.
  bool packing = s.FLPACKFL || s.BTPACKAVAIL || s.BTPACKKAVAIL ||
                 s.BTPACKPAVAIL || s.FDPACKFL || s.FDPACKSECFL;
  if (packing && (s.PACKCOMMAND.empty() || s.PACKPARAMETERS.empty())) {
    Fatal(run, "Packer definition incomplete");
  }

  if (s.BT && (s.SYSTEMNAME.empty() || s.SYSOPNAME.empty() ||
               s.BTOKFILENAME.empty() || s.BTKREQLISTNAME.empty() ||
               s.BTPREQLISTNAME.empty() || s.BTPACKAVAILNAME.empty() ||
               s.BTPACKKAVAILNAME.empty() || s.BTPACKPAVAILNAME.empty())) {
    ImportBinkleySetup(run);
  }

  if (s.FD && (s.FDFLNAME.empty() || s.FDSECFLNAME.empty() ||
               s.FDLISTNAME.empty() || s.FDSECLISTNAME.empty() ||
               s.FDALIASNAME.empty() || s.FDSECALIASNAME.empty())) {
    ImportFrontDoorSetup(run);
  }

  if (s.SYSTEMNAME.empty()) Fatal(run, "No Systemname defined");
  if (s.SYSOPNAME.empty()) Fatal(run, "No Sysopname defined");

  // A TEMPDIR from the configuration was checked and given its backslash
  // when it was read.
  if (s.TEMPDIR.empty()) {
    std::string dir = EnvValue(run, "TEMP");
    if (dir.empty()) dir = EnvValue(run, "TMP");
    if (dir.empty()) Fatal(run, "Couldn't get a temporary directory");
    std::string err;
    if (!host::DirectoryExists(run.host, dir, &err)) {
      if (!err.empty()) Fatal(run, WithReason("Couldn't read " + dir, err));
      Fatal(run, "Couldn't find temporary directory");
    }
    s.TEMPDIR = host::AddBackslash(dir);
  }
}
