#ifndef VELDRIX_LISTS_JSON_LIST_H_
#define VELDRIX_LISTS_JSON_LIST_H_

#include <string>
#include <vector>

#include "console/run_error.h"
#include "lists/output_lists.h"
#include "util/charset.h"

struct SettingsBlock;

/// The JSON list (JSONLISTNAME): one JSON document for a web page, in
/// UTF-8 (converted from CHARSET), holding the areas that the general file list
/// takes (FLADDTOFL) with every entry of their description lists:
///
///   {"system": SYSTEMNAME, "sysop": SYSOPNAME,
///    "time": "2001-06-15T12:00:00",
///    "areas": [{"name": AREANAME, "directory": AREADIR without its
///               trailing backslash,
///               "entries": [{"name": "FOO.ZIP", "size": 12345,
///                            "date": "1993-02-01T10:20:30", "new": true,
///                            "offline": false,
///                            "description": ["first line", "more"]}],
///               "files": 1, "new": 1, "offline": 0, "bytes": 12345}],
///    "files": 1, "new": 1, "offline": 0, "bytes": 12345}
///
/// Times are local, in ISO 8601 without a zone. An offline entry has null
/// size and date. The description is the entry's own text (none when it
/// has none) and its continuation lines, each trimmed of blanks. The
/// counts are those of what the document holds. The document is written
/// as the run goes, one entry per line.
struct JsonList {
  OutputList list;
  CharsetConverter to_utf8;  // from the mailbox's character set
  ListCounts area_counts;
  ListCounts total_counts;
  bool any_area = false;   // an area was written: the next one needs a ","
  bool area_open = false;  // the current area takes entries
  bool any_entry = false;  // the current area has an entry
  bool pending = false;    // entry waits for its continuation lines
  ListedEntry entry;
  std::vector<std::string> description;
};

/// The start of the document, with the time of the run from the clock.
bool StartJsonList(ListRun& list_run, const SettingsBlock& global,
                   RunError* error);

/// The start of an area, when the area goes into the list.
bool BeginJsonListArea(ListRun& list_run, const SettingsBlock& area,
                       RunError* error);

/// One line of the description list as read, with what the area scan found
/// for it when it is an entry (else nullptr).
bool JsonListLine(ListRun& list_run, const SettingsBlock& area,
                  const std::string& line, const ListedEntry* entry,
                  RunError* error);

/// The end of the area, with its counts.
bool EndJsonListArea(ListRun& list_run, const SettingsBlock& area,
                     RunError* error);

/// The end of the document, with the totals.
bool FinishJsonList(ListRun& list_run, RunError* error);

#endif  // VELDRIX_LISTS_JSON_LIST_H_
