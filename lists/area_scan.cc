#include "lists/area_scan.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/settings.h"
#include "host/dir_search.h"
#include "host/dos_name.h"
#include "host/dos_path.h"
#include "host/host.h"
#include "host/text_file.h"
#include "lists/area_directory.h"
#include "lists/entry_format.h"
#include "lists/files_bbs.h"
#include "lists/json_list.h"
#include "lists/list_writer.h"
#include "lists/long_entry.h"
#include "lists/new_list.h"
#include "templates/wrap.h"
#include "util/clock.h"
#include "util/country.h"
#include "util/charset.h"
#include "util/strings.h"

namespace {

bool AreaReadFailure(RunError* error, const std::string& name,
                     const std::string& reason) {
  return Fail(error, exit_code::kFilesBbs,
              WithReason("Couldn't read " + name, reason));
}

// The host path of a DOS name of the area.
bool AreaHostPath(host::Host& h, const std::string& name, std::string* path,
                  RunError* error) {
  std::string err;
  if (host::HostPath(h, name, path, &err)) return true;
  return AreaReadFailure(error, name, err);
}

// The host path of the description list. When it lies in the area directory
// it is taken from the listing, which spares another look at the directory.
bool DescriptionListPath(host::Host& h, const SettingsBlock& area,
                         const AreaDirectory& directory,
                         const std::string& host_dir, std::string* path,
                         RunError* error) {
  const std::string& name = area.FILESBBS;
  if (!area.AREADIR.empty() && name.size() > area.AREADIR.size() &&
      name.compare(0, area.AREADIR.size(), area.AREADIR) == 0) {
    std::string rest = name.substr(area.AREADIR.size());
    if (host::IsPlainFileName(rest) && rest.find(' ') == std::string::npos) {
      if (const host::FoundFile* file = directory.FindCaseless(rest)) {
        *path = host::JoinHostPath(host_dir, file->name);
        return true;
      }
    }
  }
  return AreaHostPath(h, name, path, error);
}

void ZeroAreaCounters(ListCounters& counters) {
  for (ListCounter& c : counters.of_list) c.area = ListCounts{};
}

// The lists an area's entries are counted in.
std::vector<ListKind> CountedLists(const SettingsBlock& area) {
  std::vector<ListKind> counted;
  for (const FileListRow& row : FileLists()) {
    if (TakesLines(area, row)) counted.push_back(row.kind);
  }
  return counted;
}

// Adds one entry to the run totals and the area's counts of every counted
// list.
void CountEntry(ListRun& list_run, const std::vector<ListKind>& counted,
                const ListCounts& entry) {
  for (ListKind kind : counted) {
    ListCounter& c = list_run.counters[kind];
    for (ListCounts* counts : {&c.total, &c.area}) {
      counts->files += entry.files;
      counts->new_files += entry.new_files;
      counts->offline += entry.offline;
      counts->bytes += entry.bytes;
    }
  }
}

// The status of the file that an entry names, found in the listing; the
// type stays kMissing when the directory has no such file.
bool LookUpEntry(ListRun& list_run, const SettingsBlock& area,
                 AreaDirectory& directory, const std::string& host_dir,
                 const std::string& name, const host::FoundFile** found,
                 host::FileStatus* status, RunError* error) {
  *found = directory.Find(name);
  if (*found == nullptr) return true;
  // The listing was taken before maintenance rewrote the description
  // list, so size and date come from the file as it is now.
  *status = list_run.host.Stat(host::JoinHostPath(host_dir, (*found)->name));
  // A file that cannot be examined is no offline one.
  if (status->type == host::EntryType::kError) {
    return AreaReadFailure(error, area.AREADIR + (*found)->name,
                           status->error);
  }
  return true;
}

// The list line of an entry, counted in the counted lists: the file's size,
// date and new-file mark when the area directory holds it, else the offline
// text. listed receives what was found.
std::string ComposeEntry(ListRun& list_run, const SettingsBlock& area,
                         const std::vector<ListKind>& counted,
                         const std::string& name_field,
                         std::string description,
                         const host::FileStatus& status, ListedEntry* listed) {
  listed->description = description;
  if (description.empty()) description = area.NODESCRIPTION;
  const int bytes_width = area.BYTESWIDTH;
  const Charset charset = list_run.charset;
  ListCounts counts;
  std::string entry;
  if (status.type != host::EntryType::kFile) {
    entry = OfflineEntryLine(name_field, area.OFFLINEDESCR, description,
                             bytes_width, charset);
    counts.offline = 1;
  } else {
    const host::LocalDateTime& date = status.modified;
    bool is_new = IsWithinDays(list_run.host, area.NEWFILESDAYS, date.year,
                               date.month, date.day);
    char mark = is_new ? area.NEWFILESCHAR : ' ';
    entry = FileEntryLine(
        name_field, status.size,
        FormatDateText(list_run.country, date.year, date.month, date.day), mark,
        description, bytes_width, charset);
    counts.files = 1;
    counts.new_files = is_new ? 1 : 0;
    counts.bytes = static_cast<std::int64_t>(status.size);
    listed->present = true;
    listed->size = status.size;
    listed->date = date;
    listed->is_new = is_new;
  }
  CountEntry(list_run, counted, counts);
  return entry;
}

// The list line of one description-list entry (a line whose first twelve
// characters are a plain file name).
bool EntryLine(ListRun& list_run, const SettingsBlock& area,
               AreaDirectory& directory, const std::string& host_dir,
               const std::vector<ListKind>& counted, const std::string& line,
               std::string* entry, ListedEntry* listed, RunError* error) {
  const Charset charset = list_run.charset;
  std::string name_field = CharsetUpperText(
      charset, PadRight(charset, line.substr(0, 12), 12));
  std::string description =
      line.size() > 12 ? TrimChar(line.substr(12), ' ') : std::string();
  const host::FoundFile* found = nullptr;
  host::FileStatus status;
  listed->name = TrimSide(name_field, 'T', ' ');
  if (!LookUpEntry(list_run, area, directory, host_dir, listed->name, &found,
                   &status, error)) {
    return false;
  }
  *entry = ComposeEntry(list_run, area, counted, name_field,
                        std::move(description), status, listed);
  return true;
}

// A line of the area to the list of new files and the JSON list, which
// pick what they hold: line as the file lists take it (entry_line) and as
// read, with what was found when it is an entry (else nullptr). indent is
// the column of the line's description, for wrapping.
bool WriteToOtherLists(ListRun& list_run, const SettingsBlock& area,
                       const std::string& entry_line,
                       const std::string& line, const ListedEntry* entry,
                       int indent, RunError* error) {
  return NewListLine(list_run, area, entry_line, entry, indent, error) &&
         JsonListLine(list_run, area, line, entry, error);
}

// Every line of the description list to the file lists: entries as
// EntryLine makes them, every other line exactly as read.
bool WriteEntries(ListRun& list_run, const SettingsBlock& area,
                  AreaDirectory& directory, const std::string& host_dir,
                  std::string contents, RunError* error) {
  const std::vector<ListKind> counted = CountedLists(area);
  host::TextLineReader reader(std::move(contents));
  std::string line;
  ListedEntry listed;
  while (reader.Next(&line)) {
    std::string entry = line;
    const bool is_entry = host::IsPlainFileName(line.substr(0, 12));
    if (is_entry) {
      listed = ListedEntry{};
      if (!EntryLine(list_run, area, directory, host_dir, counted, line,
                     &entry, &listed, error)) {
        return false;
      }
    }
    if (!WriteListLine(list_run, area, entry, LineScope::kArea,
                       LinePart::kEntry, true, error) ||
        !WriteToOtherLists(list_run, area, entry, line,
                           is_entry ? &listed : nullptr, EntryIndent(area),
                           error)) {
      return false;
    }
  }
  return true;
}

// LONGNAMES: every line of the description list to the file lists. An
// entry shows its whole name, as on disk when the file is there, in a
// column of NAMEWIDTH characters that a longer name widens for its own
// line; wrapped lines are indented to the line's description.
bool WriteLongEntries(ListRun& list_run, const SettingsBlock& area,
                      AreaDirectory& directory, const std::string& host_dir,
                      const std::string& contents, RunError* error) {
  const std::vector<ListKind> counted = CountedLists(area);
  const Charset charset = list_run.charset;
  // Name column, blank, size, blank, date, mark, blank.
  const int after_name = area.BYTESWIDTH + 12;
  std::string_view text(contents);
  LongLineReader reader(text.substr(0, LongTextEnd(text)));
  std::string_view line, line_end;
  LongEntry entry;
  ListedEntry listed;
  while (reader.Next(&line, &line_end)) {
    int name_width = area.NAMEWIDTH;
    std::string out;
    const bool is_entry = ParseLongEntry(line, charset, &entry);
    if (is_entry) {
      const host::FoundFile* found = nullptr;
      host::FileStatus status;
      if (!LookUpEntry(list_run, area, directory, host_dir, entry.name, &found,
                       &status, error)) {
        return false;
      }
      const std::string& name = found != nullptr ? found->name : entry.name;
      name_width = std::max(name_width,
                            static_cast<int>(TextWidth(charset, name)));
      listed = ListedEntry{};
      listed.name = name;
      out = ComposeEntry(list_run, area, counted,
                         PadRight(charset, name, name_width),
                         LongEntryDescription(line, entry), status, &listed);
    } else {
      out = CutShort(charset, std::string(line));
    }
    if (!WriteWrappedLine(list_run, area, out, name_width + after_name,
                          error) ||
        !WriteToOtherLists(list_run, area, out, std::string(line),
                           is_entry ? &listed : nullptr,
                           name_width + after_name, error)) {
      return false;
    }
  }
  return true;
}

// One request list of the area, when the area adds to it: its name must be
// set, and a list named like an earlier one of its group already holds the
// entries.
struct RequestRow {
  ListKind kind;
  bool SettingsBlock::*mailer;
  bool SettingsBlock::*add;
  std::string SettingsBlock::*name;
  const char* missing_name;
  // Earlier lists of the group whose name, when equal, takes the entries.
  std::string SettingsBlock::*earlier[2];
  bool patterns;  // BinkleyTerm: a line per include pattern; else the
                  // directory alone
};

using S = SettingsBlock;
const RequestRow kRequestRows[] = {
    {ListKind::kOkFile, &S::BT, &S::BTADDTOOKFILE, &S::BTOKFILENAME,
     "No OKFILE filename given", {nullptr, nullptr}, true},
    {ListKind::kKnownReqList, &S::BT, &S::BTADDTOKREQLIST, &S::BTKREQLISTNAME,
     "No KNOWNREQLIST filename given", {&S::BTOKFILENAME, nullptr}, true},
    {ListKind::kProtReqList, &S::BT, &S::BTADDTOPREQLIST, &S::BTPREQLISTNAME,
     "No PROTREQLIST filename given", {&S::BTOKFILENAME, &S::BTKREQLISTNAME},
     true},
    {ListKind::kFdList, &S::FD, &S::FDADDTOLIST, &S::FDLISTNAME,
     "No LIST filename given", {nullptr, nullptr}, false},
    {ListKind::kFdSecList, &S::FD, &S::FDADDTOSECLIST, &S::FDSECLISTNAME,
     "No SECLIST filename given", {&S::FDLISTNAME, nullptr}, false},
};

// The BinkleyTerm and FrontDoor request entries of the area: DOS names, or
// host paths (host_dir) in a LONGNAMES area.
bool WriteRequestEntries(ListRun& list_run, const SettingsBlock& area,
                         const std::string& host_dir, RunError* error) {
  for (const RequestRow& row : kRequestRows) {
    if (!(area.*row.mailer) || !(area.*row.add)) continue;
    const std::string& name = area.*row.name;
    if (name.empty()) return Fail(error, exit_code::kConfig, row.missing_name);
    bool shared = false;
    for (std::string SettingsBlock::*earlier : row.earlier) {
      if (earlier != nullptr && name == area.*earlier) shared = true;
    }
    if (shared) continue;
    bool written = false;
    if (area.LONGNAMES) {
      written = row.patterns ? WriteHostPatternEntries(list_run, area, host_dir,
                                                       row.kind, error)
                             : WriteHostDirectoryEntry(list_run, host_dir,
                                                       row.kind, error);
    } else {
      written = row.patterns
                    ? WritePatternEntries(list_run, area, row.kind, error)
                    : WriteDirectoryEntry(list_run, area, row.kind, error);
    }
    if (!written) return false;
  }
  return true;
}

}  // namespace

bool ProcessArea(Console& console, ListRun& list_run, const SettingsBlock& area,
                 RunError* error, MaintenanceCounts* counts) {
  ZeroAreaCounters(list_run.counters);
  console.StatusLine("Processing Area: " + area.AREANAME);

  // The area directory is looked up before the maintenance touches
  // anything, so that a directory that cannot be reached leaves the
  // description list as it was.
  AreaDirectory directory;
  std::string host_dir, path, contents, err;
  std::vector<std::string> notes;
  const bool maintained =
      AreaHostPath(list_run.host, area.AREADIR, &host_dir, error) &&
      MaintainFilesBbs(list_run.host, area, &directory, error, counts,
                       &notes);
  if (maintained) {
    for (const std::string& note : notes) console.NoteLine(note);
  }
  if (!maintained || !WriteAreaHeader(list_run, area, error) ||
      !BeginJsonListArea(list_run, area, error) ||
      !DescriptionListPath(list_run.host, area, directory, host_dir, &path,
                           error)) {
    return false;
  }
  if (list_run.host.ReadFile(path, &contents, &err) != host::ReadStatus::kOk) {
    return AreaReadFailure(error, area.FILESBBS, err);
  }
  const bool entries_written =
      area.LONGNAMES ? WriteLongEntries(list_run, area, directory, host_dir,
                                        contents, error)
                     : WriteEntries(list_run, area, directory, host_dir,
                                    std::move(contents), error);
  return entries_written &&
         WriteAreaFooter(list_run, area, error) &&
         EndNewListArea(list_run, area, error) &&
         EndJsonListArea(list_run, area, error) &&
         WriteRequestEntries(list_run, area, host_dir, error);
}
