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
/// FatalError(run.console, 3, "Couldn't read " + name), with the system's
/// reason when there is one.
WantedFilter LoadWantedFilter(RunState& run, const SettingsBlock& area);

/// Exclude list first, then include list; an empty include list wants
/// nothing.
bool IsWanted(const WantedFilter& filter, const std::string& name);

/// The name a directory entry is filed under in a lookup index of the area
/// directory: national upper case, and "." at the end of a name without one,
/// as the DOS search takes FOO and FOO. for the same name.
std::string DirectoryLookupKey(const std::string& name);

/// The backup name of a description list: the extension becomes "bak" when
/// there is one of at most three characters, else ".bak" is appended; only a
/// "." of the file name itself counts.
std::string BackupName(const std::string& list);

/// The backup of the list as maintenance makes it (list_path is its host
/// path): BackupName, or list + ".bak" where that would be the list itself
/// (FILES.BAK). False (err set) when a name cannot be looked up.
bool ResolveBackup(host::Host& h, const std::string& list,
                   const std::string& list_path, std::string* backup,
                   std::string* backup_path, std::string* err);

/// Brings the area's description list (area.FILESBBS, already joined with
/// AREADIR) up to date. Returns the area directory as the directory search
/// (AREADIR + "*.*") found it after the list was backed up or created, for
/// the area scan's lookups. Ends the run with exit code 4 on failure.
///
/// The backup and the rewritten list are each written to a temporary file
/// beside the file they replace and renamed over it once complete and on
/// the disk, so that at every instant the list or its backup holds the
/// whole list as it was before the run; a failure leaves no temporary file.
std::vector<host::FoundFile> MaintainFilesBbs(RunState& run,
                                              const SettingsBlock& area);

#endif  // VELDRIX_LISTS_FILES_BBS_H_
