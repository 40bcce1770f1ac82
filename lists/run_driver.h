#ifndef VELDRIX_LISTS_RUN_DRIVER_H_
#define VELDRIX_LISTS_RUN_DRIVER_H_

#include "config/configuration.h"
#include "console/console.h"
#include "console/run_error.h"

namespace host {
struct Host;
}
struct CountryFormat;

/// Compiles every list of the run in one pass over the configuration:
/// creates the output lists, lists each area with its own settings between
/// the list header and the list footer, copies the request-list regions
/// into their lists and puts every list in place of its old one. Every list
/// is written under a temporary name beside it and takes the old list's
/// place only at the end, when all of it is written and on the disk. On a
/// failure the temporary files of the lists not yet in place are removed,
/// and those lists stay as they were before the run.
bool RunLists(host::Host& host, Console& console, const CountryFormat& country,
              const Configuration& config, RunError* error);

#endif  // VELDRIX_LISTS_RUN_DRIVER_H_
