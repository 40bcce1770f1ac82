#ifndef VELDRIX_MAILERS_SETUP_FILE_H_
#define VELDRIX_MAILERS_SETUP_FILE_H_

#include <initializer_list>
#include <string>

#include "console/console.h"
#include "console/run_error.h"

namespace host {
struct Host;
}

/// Settles the name of a mailer's setup file: *name as configured, else
/// file_name in the directory that the environment variable names, and
/// shows "Reading " and the name. Fails (code 3) when neither gives a name
/// or the file is not there.
bool LocateSetupFile(host::Host& host, Console& console, std::string* name,
                     const char* variable, const char* file_name,
                     const std::string& mailer, RunError* error);

/// Fails (code 3) at the first of the names that is set and cannot be
/// created.
bool CheckCreatable(host::Host& host,
                    std::initializer_list<const std::string*> names,
                    RunError* error);

#endif  // VELDRIX_MAILERS_SETUP_FILE_H_
