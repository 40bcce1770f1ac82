#ifndef VELDRIX_LISTS_NEW_LIST_H_
#define VELDRIX_LISTS_NEW_LIST_H_

#include <string>

#include "console/run_error.h"
#include "lists/output_lists.h"

struct SettingsBlock;

/// The list of new files (NEWLISTNAME): the general file list's form and
/// templates, holding only the entries that carry the new-file mark, each
/// with its continuation lines, from the areas that the general file list
/// takes (FLADDTOFL). An area without a new file is left out whole, frame
/// and all. Its counters count what it holds. The list header, list footer
/// and credit box are always written. Lines are wrapped, expanded and
/// converted to LISTCHARSET as in the general file list.
struct NewList {
  OutputList list;
  ListCounter counter;
  bool area_open = false;  // the current area's header is written
  bool after_new = false;  // the last entry went in: its continuation
                           // lines follow it
};

/// The LISTHEAD template into the list of new files, when it is written.
bool WriteNewListHeader(ListRun& list_run, const SettingsBlock& global,
                        RunError* error);

/// One line of the area as the file lists take it (entry_line), with what
/// the area scan found for it when it is an entry (else nullptr): a new
/// entry goes in, after the area header when it is the area's first; a
/// continuation line goes in when its entry did. indent is the column of
/// the line's description, for wrapping.
bool NewListLine(ListRun& list_run, const SettingsBlock& area,
                 const std::string& entry_line, const ListedEntry* entry,
                 int indent, RunError* error);

/// The area footer, when the area had a new file.
bool EndNewListArea(ListRun& list_run, const SettingsBlock& area,
                    RunError* error);

/// The LISTFOOT template and the credit box.
bool WriteNewListFooter(ListRun& list_run, const SettingsBlock& global,
                        RunError* error);

#endif  // VELDRIX_LISTS_NEW_LIST_H_
