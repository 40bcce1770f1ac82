#include "lists/area_scan.h"

#include <algorithm>
#include <array>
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
      if (const AreaFile* file = directory.FindCaseless(rest)) {
        *path = host::JoinHostPath(host_dir, std::string(directory.Name(*file)));
        return true;
      }
    }
  }
  return AreaHostPath(h, name, path, error);
}

void ZeroAreaCounters(ListCounters& counters) {
  for (ListCounter& c : counters.of_list) c.area = ListCounts{};
}

// The counters of the lists an area's entries are counted in, looked up
// once for the area.
std::vector<ListCounter*> CountedLists(ListRun& list_run,
                                       const SettingsBlock& area) {
  std::vector<ListCounter*> counted;
  for (const FileListRow& row : FileLists()) {
    if (TakesLines(area, row)) counted.push_back(&list_run.counters[row.kind]);
  }
  return counted;
}

// Adds one entry to the run totals and the area's counts of every counted
// list.
void CountEntry(const std::vector<ListCounter*>& counted,
                const ListCounts& entry) {
  for (ListCounter* c : counted) {
    for (ListCounts* counts : {&c->total, &c->area}) {
      counts->files += entry.files;
      counts->new_files += entry.new_files;
      counts->offline += entry.offline;
      counts->bytes += entry.bytes;
    }
  }
}

// A date as the entry lines show it: its text and its new-file mark.
struct DateShown {
  int year = -1, month = -1, day = -1;
  std::string text;
  bool is_new = false;
};

// What the entry lines of one area share: the lists they are counted in,
// today's date (the clock is read once for the area), and the dates shown
// lately, since the files of an area share few dates.
struct EntryContext {
  std::vector<ListCounter*> counted;
  host::LocalDateTime today;
  std::array<DateShown, 64> dates;  // by day of the month and month
  std::string entry;  // the line being made
};

// The list line of an entry into context.entry, counted in the counted
// lists: the file's size, date and new-file mark when the area directory
// holds it, else the offline text. Size and date come from the listing,
// which the maintenance brought up to date for the list itself.
// listed, when the list of new files or the JSON list is written, receives
// what was found.
void ComposeEntry(ListRun& list_run, const SettingsBlock& area,
                  EntryContext& context, std::string_view name_field,
                  std::string_view description, const AreaFile* found,
                  ListedEntry* listed) {
  if (listed != nullptr) listed->description = std::string(description);
  if (description.empty()) description = area.NODESCRIPTION;
  const int bytes_width = area.BYTESWIDTH;
  const Charset charset = list_run.charset;
  ListCounts counts;
  if (found == nullptr) {
    OfflineEntryLineInto(&context.entry, name_field, area.OFFLINEDESCR,
                         description, bytes_width, charset);
    counts.offline = 1;
  } else {
    DateShown& date =
        context.dates[static_cast<unsigned>(found->day * 2 + found->month +
                                            found->year) %
                      context.dates.size()];
    if (found->year != date.year || found->month != date.month ||
        found->day != date.day) {
      date.year = found->year;
      date.month = found->month;
      date.day = found->day;
      date.text =
          FormatDateText(list_run.country, date.year, date.month, date.day);
      date.is_new = IsWithinDaysOf(context.today, area.NEWFILESDAYS, date.year,
                                   date.month, date.day);
    }
    char mark = date.is_new ? area.NEWFILESCHAR : ' ';
    FileEntryLineInto(&context.entry, name_field, found->size, date.text, mark,
                      description, bytes_width, charset);
    counts.files = 1;
    counts.new_files = date.is_new ? 1 : 0;
    counts.bytes = static_cast<std::int64_t>(found->size);
    if (listed != nullptr) {
      listed->present = true;
      listed->size = found->size;
      listed->date = found->Modified();
      listed->is_new = date.is_new;
    }
  }
  CountEntry(context.counted, counts);
}

// The view without c at its start and its end.
std::string_view Trimmed(std::string_view text, char c) {
  std::size_t begin = text.find_first_not_of(c);
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(c) + 1 - begin);
}

// The list line of one description-list entry (a line whose first twelve
// characters are a plain file name) into context.entry.
void EntryLine(ListRun& list_run, const SettingsBlock& area,
               AreaDirectory& directory, EntryContext& context,
               std::string_view line, ListedEntry* listed) {
  const Charset charset = list_run.charset;
  char field_bytes[12];
  std::string wide_field;
  std::string_view field;
  if (charset == Charset::kUtf8) {
    // Twelve bytes may end inside a character: padded by width.
    wide_field = CharsetUpperText(
        charset, PadRight(charset, std::string(line.substr(0, 12)), 12));
    field = wide_field;
  } else {
    for (std::size_t i = 0; i < sizeof field_bytes; ++i) {
      field_bytes[i] = CharsetUpCase(charset, i < line.size() ? line[i] : ' ');
    }
    field = std::string_view(field_bytes, sizeof field_bytes);
  }
  std::string_view description =
      line.size() > 12 ? Trimmed(line.substr(12), ' ') : std::string_view();
  const std::string_view name =
      field.substr(0, field.find_last_not_of(' ') + 1);
  const AreaFile* found = directory.Find(name);
  if (listed != nullptr) listed->name = std::string(name);
  ComposeEntry(list_run, area, context, field, description, found, listed);
}

// True when the run writes the list of new files or the JSON list, which
// pick what they hold from every line of an area.
bool WritesOtherLists(const ListRun& list_run) {
  return list_run.new_list != nullptr || list_run.json_list != nullptr;
}

// A line of the area to the list of new files and the JSON list: line as
// the file lists take it (entry_line) and as read, with what was found when
// it is an entry (else nullptr). indent is the column of the line's
// description, for wrapping.
bool WriteToOtherLists(ListRun& list_run, const SettingsBlock& area,
                       const std::string& entry_line, std::string_view line,
                       const ListedEntry* entry, int indent,
                       RunError* error) {
  return NewListLine(list_run, area, entry_line, entry, indent, error) &&
         JsonListLine(list_run, area, std::string(line), entry, error);
}

// Ends the area's entry lines, written or not: lines gathered before a
// failure were written before it, so a failure to write them is the one
// that counts.
bool EndEntries(ListRun& list_run, EntryLines& lines, bool written,
                RunError* error) {
  if (written) return EndEntryLines(list_run, lines, error);
  RunError earlier;
  if (!EndEntryLines(list_run, lines, &earlier)) *error = earlier;
  return false;
}

// Every line of the description list to the file lists, read a piece at a
// time: entries as EntryLine makes them, every other line exactly as read.
bool WriteEntries(ListRun& list_run, const SettingsBlock& area,
                  AreaDirectory& directory, const std::string& path,
                  RunError* error) {
  EntryContext context;
  context.counted = CountedLists(list_run, area);
  context.today = list_run.host.Now();
  const bool others = WritesOtherLists(list_run);
  const int indent = EntryIndent(area);
  EntryLines lines;
  BeginEntryLines(list_run, area, &lines);
  host::FileLineReader reader(list_run.host, path);
  std::string_view line;
  ListedEntry listed;
  while (reader.Next(&line)) {
    const bool is_entry = host::IsPlainFileName(line.substr(0, 12));
    if (is_entry) {
      if (others) listed = ListedEntry{};
      EntryLine(list_run, area, directory, context, line,
                others ? &listed : nullptr);
    } else {
      context.entry.assign(line);
    }
    if (!WriteEntryLine(list_run, lines, context.entry, indent, error) ||
        (others &&
         !WriteToOtherLists(list_run, area, context.entry, line,
                            is_entry ? &listed : nullptr, indent, error))) {
      return EndEntries(list_run, lines, false, error);
    }
  }
  if (reader.status() != host::ReadStatus::kOk) {
    return EndEntries(list_run, lines, AreaReadFailure(error, area.FILESBBS,
                                                       reader.error()),
                      error);
  }
  return EndEntries(list_run, lines, true, error);
}

// LONGNAMES: every line of the description list to the file lists. An
// entry shows its whole name, as on disk when the file is there, in a
// column of NAMEWIDTH characters that a longer name widens for its own
// line; wrapped lines are indented to the line's description.
bool WriteLongEntries(ListRun& list_run, const SettingsBlock& area,
                      AreaDirectory& directory, const std::string& contents,
                      RunError* error) {
  EntryContext context;
  context.counted = CountedLists(list_run, area);
  context.today = list_run.host.Now();
  const Charset charset = list_run.charset;
  // Name column, blank, size, blank, date, mark, blank.
  const int after_name = area.BYTESWIDTH + 12;
  std::string_view text(contents);
  LongLineReader reader(text.substr(0, LongTextEnd(text)));
  std::string_view line, line_end;
  LongEntry entry;
  ListedEntry listed;
  EntryLines lines;
  BeginEntryLines(list_run, area, &lines);
  while (reader.Next(&line, &line_end)) {
    int name_width = area.NAMEWIDTH;
    std::string out;
    const bool is_entry = ParseLongEntry(line, charset, &entry);
    if (is_entry) {
      const AreaFile* found = directory.Find(entry.name);
      const std::string name =
          found != nullptr ? std::string(directory.Name(*found)) : entry.name;
      name_width = std::max(name_width,
                            static_cast<int>(TextWidth(charset, name)));
      const std::string description = LongEntryDescription(line, entry);
      listed = ListedEntry{};
      listed.name = name;
      ComposeEntry(list_run, area, context, PadRight(charset, name, name_width),
                   description, found, &listed);
      out = context.entry;
    } else {
      out = CutShort(charset, std::string(line));
    }
    if (!WriteEntryLine(list_run, lines, out, name_width + after_name,
                        error) ||
        !WriteToOtherLists(list_run, area, out, line,
                           is_entry ? &listed : nullptr,
                           name_width + after_name, error)) {
      return EndEntries(list_run, lines, false, error);
    }
  }
  return EndEntries(list_run, lines, true, error);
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
  std::string host_dir, path;
  std::vector<std::string> notes;
  const bool maintained =
      AreaHostPath(list_run.host, area.AREADIR, &host_dir, error) &&
      MaintainFilesBbs(list_run.host, area, &directory, error, counts,
                       &notes, list_run.known_backups);
  if (maintained) {
    for (const std::string& note : notes) console.NoteLine(note);
  }
  if (!maintained || !WriteAreaHeader(list_run, area, error) ||
      !BeginJsonListArea(list_run, area, error) ||
      !DescriptionListPath(list_run.host, area, directory, host_dir, &path,
                           error)) {
    return false;
  }
  bool entries_written = false;
  if (area.LONGNAMES) {
    std::string contents, err;
    if (list_run.host.ReadFile(path, &contents, &err) !=
        host::ReadStatus::kOk) {
      return AreaReadFailure(error, area.FILESBBS, err);
    }
    entries_written =
        WriteLongEntries(list_run, area, directory, contents, error);
  } else {
    entries_written = WriteEntries(list_run, area, directory, path, error);
  }
  return entries_written && WriteAreaFooter(list_run, area, error) &&
         EndNewListArea(list_run, area, error) &&
         EndJsonListArea(list_run, area, error) &&
         WriteRequestEntries(list_run, area, host_dir, error);
}
