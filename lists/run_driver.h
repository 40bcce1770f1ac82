#ifndef VELDRIX_LISTS_RUN_DRIVER_H_
#define VELDRIX_LISTS_RUN_DRIVER_H_

#include <string>
#include <vector>

#include "config/configuration.h"
#include "console/console.h"
#include "console/run_error.h"
#include "lists/files_bbs.h"

namespace host {
struct Host;
}
struct CountryFormat;

/// What one area's maintenance did.
struct AreaReport {
  std::string name;       // AREANAME
  std::string files_bbs;  // the description list, as the area names it
  MaintenanceCounts counts;
};

/// What the list compilation did, for the log and the dry run's report:
/// every area that it finished, and every list file that it put in place.
struct ListsReport {
  std::vector<AreaReport> areas;
  std::vector<std::string> written;
};

/// Compiles every list of the run in one pass over the configuration:
/// creates the output lists, lists each area with its own settings between
/// the list header and the list footer, copies the request-list regions
/// into their lists and puts every list in place of its old one. Every list
/// is written under a temporary name beside it and takes the old list's
/// place only at the end, when all of it is written and on the disk. On a
/// failure the temporary files of the lists not yet in place are removed,
/// and those lists stay as they were before the run. With report, what it
/// did is told there, up to a failure.
bool RunLists(host::Host& host, Console& console, const CountryFormat& country,
              const Configuration& config, RunError* error,
              ListsReport* report = nullptr,
              const KnownBackups* known_backups = nullptr);

#endif  // VELDRIX_LISTS_RUN_DRIVER_H_
