#ifndef VELDRIX_LISTS_AREA_SCAN_H_
#define VELDRIX_LISTS_AREA_SCAN_H_

#include "console/console.h"
#include "console/run_error.h"
#include "lists/files_bbs.h"
#include "lists/output_lists.h"

struct SettingsBlock;

/// Lists one file area with its settings: maintains its description list,
/// writes the area header, one line per description-list line (entries with
/// size, date and new-file mark, or offline), the area footer, then the
/// area's request entries. Counts the entries per file list. Fails on a
/// missing request-list name (exit code 3), on maintenance failures (4) and
/// on whatever writing the lists meets. With counts, what the maintenance
/// did to the description list is counted there.
bool ProcessArea(Console& console, ListRun& list_run, const SettingsBlock& area,
                 RunError* error, MaintenanceCounts* counts = nullptr);

#endif  // VELDRIX_LISTS_AREA_SCAN_H_
