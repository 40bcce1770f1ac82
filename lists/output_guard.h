#ifndef VELDRIX_LISTS_OUTPUT_GUARD_H_
#define VELDRIX_LISTS_OUTPUT_GUARD_H_

#include "config/configuration.h"
#include "console/run_error.h"
#include "lists/files_bbs.h"

namespace host {
struct Host;
}

/// Inputs stay inputs: before anything is written, fails (code 3) with
/// "X would overwrite Y" when an output of the run is the same file as one
/// of its inputs. The outputs are the thirteen lists, the list of new files,
/// the JSON list and the backups of the description lists; the list of new
/// files and the JSON list must not be another list either ("X would
/// overwrite the list Y"); the inputs are the configuration's input files, the
/// description lists, and each backup for the outputs after it (two
/// description lists must not share one backup). Files are judged by device
/// and inode, and by name (ignoring ASCII case) where they are not there
/// yet. A name that cannot be examined fails with "Couldn't read " and the
/// reason. known_backups, when given, receives the host path of each backup
/// and what the maintenance needs to judge a backup that is there in a
/// spelling of its own, which only a listing of its directory shows
/// (KnownBackups); without it such a backup is looked for here.
bool CheckOutputsAreNotInputs(host::Host& host, const Configuration& config,
                              RunError* error,
                              KnownBackups* known_backups = nullptr);

#endif  // VELDRIX_LISTS_OUTPUT_GUARD_H_
