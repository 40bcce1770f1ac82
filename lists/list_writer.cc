#include "lists/list_writer.h"

#include <algorithm>
#include <utility>

#include "config/keywords.h"
#include "config/settings.h"
#include "host/dos_files.h"
#include "host/host.h"
#include "host/text_file.h"
#include "templates/wrap.h"
#include "util/strings.h"

namespace {

// One piece of text to every selected list. Lists that share one file (equal
// names) put the piece into that file once, for the first selected list of
// the group: the file holds each line once, as a list of its own would. Only
// footers show counts, which differ from list to list: any other piece is
// expanded once, and the same bytes go to every file.
bool WriteToSelectedLists(ListRun& list_run, const SettingsBlock& settings,
                          const std::string& piece, LineScope scope,
                          LinePart part, RunError* error) {
  host::FileHandle written[kFileListCount];
  std::size_t written_count = 0;
  std::string& text = list_run.line;
  std::string converted;
  bool expanded = false;
  for (const FileListRow& row : FileLists()) {
    if (!TakesLines(settings, row)) continue;
    const ListSource& source =
        ListSources()[static_cast<std::size_t>(row.kind)];
    if ((settings.*source.name).empty()) {
      return Fail(error, exit_code::kConfig, row.missing_name);
    }
    host::FileHandle file = ListFile(list_run.lists, row.kind);
    if (file >= 0 && std::find(written, written + written_count, file) !=
                         written + written_count) {
      continue;
    }
    if (!expanded) {
      const ListCounter& counter = list_run.counters[row.kind];
      const ListCounts& counts =
          scope == LineScope::kArea ? counter.area : counter.total;
      if (!ExpandTemplate(list_run.host, list_run.country, settings, scope,
                          part, counts, piece, &text, error)) {
        return false;
      }
      if (list_run.list_charset != list_run.charset) {
        list_run.converter.Convert(text, &converted);
        text.swap(converted);
      }
      text += "\r\n";
      expanded = part != LinePart::kFooter;
    }
    if (!WriteListText(list_run.host, list_run.lists, row.kind, text, error)) {
      return false;
    }
    if (file >= 0) written[written_count++] = file;
  }
  return true;
}

// Every line of the template file through WriteListLine, unwrapped. The file
// is read anew on every call: an area template belongs to its area.
bool WriteTemplate(ListRun& list_run, const SettingsBlock& settings,
                   const std::string& name, LineScope scope, LinePart part,
                   RunError* error) {
  std::vector<std::string> lines;
  if (!ReadTemplate(list_run.host, name, &lines, error)) return false;
  for (const std::string& line : lines) {
    if (!WriteListLine(list_run, settings, line, scope, part, false, error)) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool ReadTemplate(host::Host& host, const std::string& name,
                  std::vector<std::string>* lines, RunError* error) {
  std::string contents, err;
  if (host::ReadDosFile(host, name, &contents, &err) != host::ReadStatus::kOk) {
    // It was there when the configuration was checked; it is gone or
    // unreadable now, and a list without its frame would be wrong.
    return Fail(error, exit_code::kConfig,
                WithReason("Couldn't read " + name, err));
  }
  host::TextLineReader reader(std::move(contents));
  std::string line;
  while (reader.Next(&line)) lines->push_back(line);
  return true;
}

std::vector<std::string> CreditBoxLines(Charset charset) {
  const BoxChars& box = BoxCharsOf(charset);
  std::string rule;
  for (int i = 0; i < 76; ++i) rule += box.horizontal;
  return {
      "",
      std::string(" ") + box.top_left + rule + box.top_right,
      std::string(" ") + box.vertical + PadCentre(kCreditText, 76) +
          box.vertical,
      std::string(" ") + box.bottom_left + rule + box.bottom_right,
  };
}

bool WriteListLine(ListRun& list_run, const SettingsBlock& settings,
                   const std::string& line, LineScope scope, LinePart part,
                   bool wrap, RunError* error) {
  if (!wrap || !settings.WRAPDESCRIPTION) {
    return WriteToSelectedLists(list_run, settings, line, scope, part, error);
  }
  return WriteWrappedLine(list_run, settings, line, EntryIndent(settings),
                          error);
}

bool WriteWrappedLine(ListRun& list_run, const SettingsBlock& settings,
                      const std::string& line, int indent, RunError* error) {
  if (!settings.WRAPDESCRIPTION) {
    return WriteToSelectedLists(list_run, settings, line, LineScope::kArea,
                                LinePart::kEntry, error);
  }
  WrapCursor cursor = StartWrap(line, settings, indent, list_run.charset);
  std::string piece;
  while (NextWrapPiece(&cursor, &piece)) {
    if (!WriteToSelectedLists(list_run, settings, piece, LineScope::kArea,
                              LinePart::kEntry, error)) {
      return false;
    }
  }
  return true;
}

namespace {

// Gathered lines are handed over once they fill this much: one call per
// file for many lines.
constexpr std::size_t kGatheredBytes = 64 * 1024;

// A piece of an entry line, expanded (entry lines show no counts) and in
// the lists' character set, to the gathered lines.
bool GatherPiece(ListRun& list_run, EntryLines& lines, const std::string& piece,
                 RunError* error) {
  const SettingsBlock& area = *lines.area;
  if (lines.one_by_one) {
    return WriteToSelectedLists(list_run, area, piece, LineScope::kArea,
                                LinePart::kEntry, error);
  }
  if (!lines.taken) return true;
  std::string& out = lines.gathered;
  const ListCounts no_counts;
  if (list_run.list_charset == list_run.charset) {
    if (!AppendExpandedTemplate(list_run.host, list_run.country, area,
                                lines.text_charset, LineScope::kArea,
                                LinePart::kEntry, no_counts, piece, &out,
                                error)) {
      return false;
    }
  } else {
    if (!ExpandTemplate(list_run.host, list_run.country, area,
                        LineScope::kArea, LinePart::kEntry, no_counts, piece,
                        &list_run.line, error)) {
      return false;
    }
    list_run.converter.Convert(list_run.line, &lines.converted);
    out += lines.converted;
  }
  out += "\r\n";
  // Lists without a file of their own take nothing; the line was still
  // expanded, as a fault in it ends the run all the same.
  if (lines.file_count == 0) out.clear();
  if (out.size() >= kGatheredBytes) return EndEntryLines(list_run, lines, error);
  return true;
}

}  // namespace

void BeginEntryLines(ListRun& list_run, const SettingsBlock& area,
                     EntryLines* lines) {
  lines->area = &area;
  lines->text_charset = TextCharset(area);
  host::FileHandle handles[kFileListCount];
  for (const FileListRow& row : FileLists()) {
    if (!TakesLines(area, row)) continue;
    lines->taken = true;
    const ListSource& source =
        ListSources()[static_cast<std::size_t>(row.kind)];
    if ((area.*source.name).empty()) lines->one_by_one = true;
    // Lists that share one file put each line into it once, for the first
    // of them.
    host::FileHandle file = ListFile(list_run.lists, row.kind);
    if (file < 0 || std::find(handles, handles + lines->file_count, file) !=
                        handles + lines->file_count) {
      continue;
    }
    handles[lines->file_count] = file;
    lines->files[lines->file_count++] = row.kind;
  }
}

bool WriteEntryLine(ListRun& list_run, EntryLines& lines,
                    const std::string& line, int indent, RunError* error) {
  const SettingsBlock& area = *lines.area;
  if (!area.WRAPDESCRIPTION) return GatherPiece(list_run, lines, line, error);
  WrapCursor cursor = StartWrap(line, area, indent, list_run.charset);
  while (NextWrapPiece(&cursor, &lines.piece)) {
    if (!GatherPiece(list_run, lines, lines.piece, error)) return false;
  }
  return true;
}

bool EndEntryLines(ListRun& list_run, EntryLines& lines, RunError* error) {
  if (lines.gathered.empty()) return true;
  for (std::size_t i = 0; i < lines.file_count; ++i) {
    if (!WriteListText(list_run.host, list_run.lists, lines.files[i],
                       lines.gathered, error)) {
      // The run ends here: nothing is handed over twice.
      lines.gathered.clear();
      return false;
    }
  }
  lines.gathered.clear();
  return true;
}

bool WriteListHeader(ListRun& list_run, const SettingsBlock& global,
                     RunError* error) {
  return WriteTemplate(list_run, global, global.LISTHEAD, LineScope::kList,
                       LinePart::kHeader, error);
}

bool WriteListFooter(ListRun& list_run, const SettingsBlock& global,
                     RunError* error) {
  if (!WriteTemplate(list_run, global, global.LISTFOOT, LineScope::kList,
                     LinePart::kFooter, error)) {
    return false;
  }
  for (const std::string& line : CreditBoxLines(list_run.charset)) {
    if (!WriteListLine(list_run, global, line, LineScope::kList,
                       LinePart::kFooter, false, error)) {
      return false;
    }
  }
  return true;
}

bool WriteAreaHeader(ListRun& list_run, const SettingsBlock& area,
                     RunError* error) {
  return WriteTemplate(list_run, area, area.AREAHEAD, LineScope::kArea,
                       LinePart::kHeader, error);
}

bool WriteAreaFooter(ListRun& list_run, const SettingsBlock& area,
                     RunError* error) {
  return WriteTemplate(list_run, area, area.AREAFOOT, LineScope::kArea,
                       LinePart::kFooter, error);
}
