#ifndef VELDRIX_LISTS_FILES_BBS_H_
#define VELDRIX_LISTS_FILES_BBS_H_

#include <string>
#include <vector>

#include "config/settings.h"
#include "host/dir_search.h"

struct RunState;

/// Include and exclude patterns of one area, read once.
struct WantedFilter {
  std::vector<std::string> exclude;
  std::vector<std::string> include;
};

/// Reads the area's EXCLUDE and INCLUDE lists (trimmed of blanks, empty and
/// ";" lines skipped). A list that cannot be read:
/// FatalError(run.console, 3, "Couldn't read " + name).
WantedFilter LoadWantedFilter(RunState& run, const SettingsBlock& area);

/// Exclude list first, then include list; an empty include list wants
/// nothing.
bool IsWanted(const WantedFilter& filter, const std::string& name);

/// The name a directory entry is filed under in a lookup index of the area
/// directory: national upper case, and "." at the end of a name without one,
/// as the DOS search takes FOO and FOO. for the same name.
std::string DirectoryLookupKey(const std::string& name);

/// Brings the area's description list (area.FILESBBS, already joined with
/// AREADIR) up to date. Returns the area directory as the directory search
/// (AREADIR + "*.*") found it after the list was backed up or created, for
/// the area scan's lookups. Ends the run with exit code 4 on failure.
std::vector<host::FoundFile> MaintainFilesBbs(RunState& run,
                                              const SettingsBlock& area);

#endif  // VELDRIX_LISTS_FILES_BBS_H_
