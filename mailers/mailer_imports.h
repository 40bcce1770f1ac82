#ifndef VELDRIX_MAILERS_MAILER_IMPORTS_H_
#define VELDRIX_MAILERS_MAILER_IMPORTS_H_

#include "config/configuration.h"
#include "console/console.h"
#include "console/run_error.h"

namespace host {
struct Host;
}

/// The mailer imports of a run, a step of their own after the packer check:
/// BINKLEY.CFG when the settings leave a BinkleyTerm name empty, then
/// SETUP.FD when they leave a FrontDoor name empty. Each file read is noted
/// among the run's inputs. Fails with exit code 3.
bool ImportMailerSetups(host::Host& host, Console& console,
                        Configuration* config, RunError* error);

#endif  // VELDRIX_MAILERS_MAILER_IMPORTS_H_
