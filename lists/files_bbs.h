#ifndef VELDRIX_LISTS_FILES_BBS_H_
#define VELDRIX_LISTS_FILES_BBS_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/settings.h"
#include "console/run_error.h"
#include "host/host.h"
#include "util/charset.h"

class AreaDirectory;

/// Include and exclude patterns of one area, read once and upper-cased.
struct WantedFilter {
  std::vector<std::string> exclude;
  std::vector<std::string> include;
  Charset charset = Charset::kCp437;  // of the names and the patterns
};

/// Reads the area's EXCLUDE and INCLUDE lists (trimmed of blanks, empty and
/// ";" lines skipped). A list that cannot be read fails with
/// "Couldn't read " + name (and the system's reason when there is one),
/// exit code 3.
bool LoadWantedFilter(host::Host& host, const SettingsBlock& area,
                      WantedFilter* filter, RunError* error);

/// Exclude list first, then include list; an empty include list wants
/// nothing.
bool IsWanted(const WantedFilter& filter, std::string_view name);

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

/// ResolveBackup without listing the directory: *settled is false when the
/// backup is there neither as written nor in capitals, and *backup_path is
/// then the backup as written (see KnownBackups::unsettled).
bool ResolveBackupWithoutListing(host::Host& h, const std::string& list,
                                 const std::string& list_path,
                                 std::string* backup, std::string* backup_path,
                                 bool* settled, std::string* err);

/// What the maintenance did to a description list, for the log and the
/// dry run's report.
struct MaintenanceCounts {
  std::size_t entries = 0;      // entries the list holds afterwards
  std::size_t removed = 0;      // entries removed
  std::size_t upper_cased = 0;  // entries whose name was upper-cased
  std::size_t appended = 0;     // entries appended for new files
};

/// What the output check learnt of the description lists' backups before
/// the run wrote anything, for the maintenance, which would otherwise look
/// for each again. Nothing the run writes before can be a spelling of a
/// backup: the check refuses any output that would be one.
struct KnownBackups {
  /// The host path of each list's backup, by the list's name.
  std::map<std::string, std::string> paths;
  /// The lists whose backup is there neither as written nor in capitals
  /// (paths holds it as written). Only the names of the whole directory
  /// could tell whether another spelling is there; the maintenance looks for
  /// one in the listing of the area that it takes anyway, where the backup
  /// lies in the area directory, rather than listing a large directory
  /// twice, and checks a backup found so against protected_files.
  std::set<std::string> unsettled;
  /// Every file that no output may be, by device and inode, with the name
  /// that "X would overwrite Y" gives for it.
  std::map<std::pair<std::uint64_t, std::uint64_t>, std::string>
      protected_files;
};

/// Brings the area's description list (area.FILESBBS, already joined with
/// AREADIR) up to date, and fills directory with the area directory as the
/// directory search (AREADIR + "*.*") found it after the list was backed up
/// or created, for the area scan's lookups. With DIZ a new file is appended
/// with the description inside it (appended_entry.h), and notes, when
/// given, receives a line for each archive whose description could not be
/// used. Fails with exit code 4 (3 for an include or exclude list that
/// cannot be read).
///
/// The backup and the rewritten list are each written to a temporary file
/// beside the file they replace and renamed over it once complete and on
/// the disk, so that at every instant the list or its backup holds the
/// whole list as it was before the run; a failure leaves no temporary file.
/// With counts, what it did is counted there. known_backups, when given,
/// holds the backup host paths that the output check found (KnownBackups).
bool MaintainFilesBbs(host::Host& h, const SettingsBlock& area,
                      AreaDirectory* directory, RunError* error,
                      MaintenanceCounts* counts = nullptr,
                      std::vector<std::string>* notes = nullptr,
                      const KnownBackups* known_backups = nullptr);

#endif  // VELDRIX_LISTS_FILES_BBS_H_
