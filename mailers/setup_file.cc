#include "mailers/setup_file.h"

#include <optional>

#include "console/fatal_door.h"
#include "frame/run_state.h"
#include "host/dos_files.h"
#include "host/dos_name.h"
#include "host/host.h"

namespace {

[[noreturn]] void Fatal(RunState& run, const std::string& message) {
  FatalError(run.console, exit_code::kConfig, message);
}

}  // namespace

void LocateSetupFile(RunState& run, std::string* name, const char* variable,
                     const char* file_name, const std::string& mailer) {
  if (name->empty()) {
    std::optional<std::string> dir = run.host.GetEnv(variable);
    if (!dir || dir->empty()) {
      Fatal(run, "Environment variable for " + mailer + " not found");
    }
    *name = host::AddBackslash(*dir) + file_name;
  }
  std::string err;
  if (!host::FileExists(run.host, *name, &err)) {
    Fatal(run, WithReason(err.empty() ? "Couldn't open " + *name
                                      : "Couldn't read " + *name,
                          err));
  }
  run.input_files.push_back(*name);
  run.console.StatusLine("Reading " + *name);
}

void CheckCreatable(RunState& run,
                    std::initializer_list<const std::string*> names) {
  for (const std::string* name : names) {
    std::string err;
    if (!name->empty() && !host::CanCreateFile(run.host, *name, &err)) {
      Fatal(run, WithReason(err.empty() ? "Couldn't create " + *name
                                        : "Couldn't read " + *name,
                            err));
    }
  }
}
