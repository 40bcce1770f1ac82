#include "mailers/setup_file.h"

#include <optional>

#include "frame/console.h"
#include "frame/run_state.h"
#include "host/host.h"
#include "util/file_helpers.h"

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
    *name = AddBackslash(*dir) + file_name;
  }
  if (!FileExists(run.host, *name)) Fatal(run, "Couldn't open " + *name);
  run.console.StatusLine("Reading " + *name);
}

void CheckCreatable(RunState& run,
                    std::initializer_list<const std::string*> names) {
  for (const std::string* name : names) {
    if (!name->empty() && !CanCreateFile(run.host, *name)) {
      Fatal(run, "Couldn't create " + *name);
    }
  }
}
