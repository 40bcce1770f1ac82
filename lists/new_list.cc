/*
 * Writes the list of new files while the areas are being processed. The header comes first, then
 * NewListLine for the lines of an area and EndNewListArea after them, and the footer last. Between
 * calls the state lives in NewList: area_open delays the area header until a new entry turns up,
 * and after_new lets continuation lines follow their entry. Every line ends in WritePiece, which
 * expands, converts and writes it. When the list is not open, the public functions return true and
 * do nothing.
 */
#include "lists/new_list.h"

#include <vector>

#include "config/settings.h"
#include "host/host.h"
#include "host/text_file.h"
#include "lists/list_writer.h"
#include "templates/template_engine.h"
#include "templates/wrap.h"

namespace {

/// The list is written in this run.
bool IsOpen(const ListRun& list_run) {
  return list_run.new_list != nullptr && list_run.new_list->list.open;
}

/// One piece, expanded with the list's own counters, into its file.
bool WritePiece(ListRun& list_run, const SettingsBlock& settings,
                const std::string& piece, LineScope scope, LinePart part,
                RunError* error) {
  NewList& new_list = *list_run.new_list;
  const ListCounts& counts = scope == LineScope::kArea ? new_list.counter.area
                                                       : new_list.counter.total;
  std::string text;
  if (!ExpandTemplate(list_run.host, list_run.country, settings, scope, part,
                      counts, piece, &text, error)) {
    return false;
  }
  // Wrapping and expansion work in the run's character set, so conversion has to come last.
  if (list_run.list_charset != list_run.charset) {
    text = list_run.converter.Convert(text);
  }
  if (list_run.host.Write(new_list.list.file, host::TextLine(text))) {
    return true;
  }
  return Fail(error, exit_code::kOutputList,
              "Couldn't write to " + new_list.list.name);
}

/// A line of the area, wrapped as the file lists wrap it.
bool WriteAreaLine(ListRun& list_run, const SettingsBlock& area,
                   const std::string& line, int indent, RunError* error) {
  if (!area.WRAPDESCRIPTION) {
    return WritePiece(list_run, area, line, LineScope::kArea, LinePart::kEntry,
                      error);
  }
  // Pieces are cut before WritePiece expands them; a piece that grows in expansion is not wrapped
  // again.
  for (const std::string& piece :
       WrapEntryLine(line, area, indent, list_run.charset)) {
    if (!WritePiece(list_run, area, piece, LineScope::kArea, LinePart::kEntry,
                    error)) {
      return false;
    }
  }
  return true;
}

bool WriteTemplateLines(ListRun& list_run, const SettingsBlock& settings,
                        const std::string& name, LineScope scope, LinePart part,
                        RunError* error) {
  // The whole template is read before its first line is written, so a failed read adds nothing to
  // the list.
  std::vector<std::string> lines;
  if (!ReadTemplate(list_run.host, name, &lines, error)) return false;
  for (const std::string& line : lines) {
    if (!WritePiece(list_run, settings, line, scope, part, error)) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool WriteNewListHeader(ListRun& list_run, const SettingsBlock& global,
                        RunError* error) {
  if (!IsOpen(list_run)) return true;
  return WriteTemplateLines(list_run, global, global.LISTHEAD, LineScope::kList,
                            LinePart::kHeader, error);
}

bool NewListLine(ListRun& list_run, const SettingsBlock& area,
                 const std::string& entry_line, const ListedEntry* entry,
                 int indent, RunError* error) {
  if (!IsOpen(list_run) || !area.FLADDTOFL) return true;
  NewList& new_list = *list_run.new_list;
  if (entry == nullptr) {
    // Any other line without an entry, even an empty one, cuts the link to the entry above: after
    // a new entry, an empty line and then " more", the last is left out.
    if (!new_list.after_new || !IsContinuationLine(entry_line, area.LONGNAMES)) {
      new_list.after_new = false;
      return true;
    }
    return WriteAreaLine(list_run, area, entry_line, indent, error);
  }
  // An entry that is old or not present clears the mark, which keeps its continuation lines out
  // too.
  new_list.after_new = entry->present && entry->is_new;
  if (!new_list.after_new) return true;
  if (!new_list.area_open) {
    // Reset here and not at the area's end, because the AREAFOOT template still needs the counts.
    // The header is expanded before this entry is counted.
    new_list.counter.area = ListCounts{};
    new_list.area_open = true;
    if (!WriteTemplateLines(list_run, area, area.AREAHEAD, LineScope::kArea,
                            LinePart::kHeader, error)) {
      return false;
    }
  }
  // The entry is counted before its line is expanded, so that line already sees itself in the
  // counts. With 2 new files in one area and 3 in the next, area reads 2, then 3, and total reads
  // 5.
  for (ListCounts* counts : {&new_list.counter.total, &new_list.counter.area}) {
    counts->files += 1;
    counts->new_files += 1;
    counts->bytes += static_cast<std::int64_t>(entry->size);
  }
  return WriteAreaLine(list_run, area, entry_line, indent, error);
}

bool EndNewListArea(ListRun& list_run, const SettingsBlock& area,
                    RunError* error) {
  if (!IsOpen(list_run)) return true;
  NewList& new_list = *list_run.new_list;
  // Cleared even if no header was written, so that a continuation line at the top of the next area
  // cannot attach to an entry of this one.
  new_list.after_new = false;
  if (!new_list.area_open) return true;
  new_list.area_open = false;
  return WriteTemplateLines(list_run, area, area.AREAFOOT, LineScope::kArea,
                            LinePart::kFooter, error);
}

bool WriteNewListFooter(ListRun& list_run, const SettingsBlock& global,
                        RunError* error) {
  if (!IsOpen(list_run)) return true;
  if (!WriteTemplateLines(list_run, global, global.LISTFOOT, LineScope::kList,
                          LinePart::kFooter, error)) {
    return false;
  }
  for (const std::string& line : CreditBoxLines(list_run.charset)) {
    if (!WritePiece(list_run, global, line, LineScope::kList, LinePart::kFooter,
                    error)) {
      return false;
    }
  }
  return true;
}
