/*
 * Settles and announces the name of a mailer's setup file, and tests whether a set of names can be
 * created. Both functions fail with the configuration exit code and word the message by whether
 * the host gave an error text.
 */
#include "mailers/setup_file.h"

#include <optional>

#include "host/dos_files.h"
#include "host/dos_name.h"
#include "host/host.h"

bool LocateSetupFile(host::Host& host, Console& console, std::string* name,
                     const char* variable, const char* file_name,
                     const std::string& mailer, RunError* error) {
  if (name->empty()) {
    std::optional<std::string> dir = host.GetEnv(variable);
    // A variable that is set but empty counts as missing, since it gives no directory to put
    // file_name in.
    if (!dir || dir->empty()) {
      return Fail(error, exit_code::kConfig,
                  "Environment variable for " + mailer + " not found");
    }
    *name = host::AddBackslash(*dir) + file_name;
  }
  std::string err;
  if (!host::FileExists(host, *name, &err)) {
    return Fail(error, exit_code::kConfig,
                WithReason(err.empty() ? "Couldn't open " + *name
                                       : "Couldn't read " + *name,
                           err));
  }
  console.StatusLine("Reading " + *name);
  return true;
}

bool CheckCreatable(host::Host& host,
                    std::initializer_list<const std::string*> names,
                    RunError* error) {
  for (const std::string* name : names) {
    std::string err;
    // An unset name passes without a check; err is fresh for each name, so no earlier text can
    // leak into the message.
    if (!name->empty() && !host::CanCreateFile(host, *name, &err)) {
      return Fail(error, exit_code::kConfig,
                  WithReason(err.empty() ? "Couldn't create " + *name
                                         : "Couldn't read " + *name,
                             err));
    }
  }
  return true;
}
