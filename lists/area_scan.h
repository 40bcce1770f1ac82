#ifndef VELDRIX_LISTS_AREA_SCAN_H_
#define VELDRIX_LISTS_AREA_SCAN_H_

#include "lists/output_lists.h"

struct RunState;

/// Lists one file area with lr.AreaSettings: maintains its description list,
/// writes the area header, one line per description-list line (entries with
/// size, date and new-file mark, or offline), the area footer, then the
/// area's request entries. Counts the entries per file list. Ends the run on
/// a missing request-list name (exit code 3) and on maintenance failures.
void ProcessArea(RunState& run, ListRun& lr);

#endif  // VELDRIX_LISTS_AREA_SCAN_H_
