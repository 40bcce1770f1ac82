#ifndef VELDRIX_MAILERS_SETUP_FILE_H_
#define VELDRIX_MAILERS_SETUP_FILE_H_

#include <initializer_list>
#include <string>

struct RunState;

/// Settles the name of a mailer's setup file: *name as configured, else
/// file_name in the directory that the environment variable names. Ends the
/// run (code 3) when neither gives a name or the file is not there; else
/// shows "Reading " and the name.
void LocateSetupFile(RunState& run, std::string* name, const char* variable,
                     const char* file_name, const std::string& mailer);

/// Ends the run (code 3) at the first of the names that is set and cannot
/// be created.
void CheckCreatable(RunState& run,
                    std::initializer_list<const std::string*> names);

#endif  // VELDRIX_MAILERS_SETUP_FILE_H_
