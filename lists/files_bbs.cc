#include "lists/files_bbs.h"

#include <algorithm>
#include <cstddef>
#include <set>
#include <string_view>
#include <utility>

#include "config/keywords.h"
#include "host/dos_files.h"
#include "host/dos_name.h"
#include "host/dos_path.h"
#include "host/file_owner.h"
#include "host/replacement.h"
#include "host/text_file.h"
#include "lists/appended_entry.h"
#include "lists/area_directory.h"
#include "lists/long_entry.h"
#include "templates/wrap.h"
#include "util/strings.h"
#include "util/wildcard.h"

namespace {

/// Width of the name field at the start of a description line.
constexpr std::size_t kNameField = 12;

bool ListFailure(RunError* error, const std::string& message,
                 const std::string& reason = std::string()) {
  return Fail(error, exit_code::kFilesBbs, WithReason(message, reason));
}

/// The patterns of one include or exclude list.
bool LoadPatterns(host::Host& h, const std::string& name,
                  std::vector<std::string>* patterns, RunError* error) {
  std::string contents, err;
  if (host::ReadDosFile(h, name, &contents, &err) != host::ReadStatus::kOk) {
    return Fail(error, exit_code::kConfig,
                WithReason("Couldn't read " + name, err));
  }
  host::TextLineReader reader(std::move(contents));
  std::string line;
  while (reader.Next(&line)) {
    std::string pattern = TrimChar(line, ' ');
    if (pattern.empty() || pattern[0] == ';') continue;
    patterns->push_back(std::move(pattern));
  }
  return true;
}

/// Creates path as a new file holding contents; false when any part of it
/// fails. Only a new file is made: nothing at the path is ever replaced.
bool WriteNewFile(host::Host& h, const std::string& path,
                  const std::string& contents) {
  host::FileOwner file(h, h.OpenForWriting(path, host::OpenMode::kCreateNew));
  if (!file.is_open()) return false;
  bool written = h.Write(file.get(), contents);
  // Closed also when the write failed, so no handle is left behind.
  return file.Close() && written;
}

/// Replaces the file at path by one holding contents, whole or not at all.
bool ReplaceWholeFile(host::Host& h, const std::string& path,
                      const std::string& contents, std::string* err) {
  host::Replacement r;
  if (!host::StartReplacement(h, path, &r, err)) return false;
  if (!h.Write(r.file, contents)) {
    host::DropReplacement(h, &r);
    return false;
  }
  return host::FinishReplacement(h, &r, err);
}

/// The old lines of the list into old_contents, read once as bytes. A list
/// that is there gets its backup, every byte of it (lines of any length,
/// Ctrl-Z and all), which replaces the previous backup only once it is
/// complete, so a failed backup never cuts the one before. A missing list
/// is created with one empty line.
bool BackUpOrCreate(host::Host& h, const std::string& list,
                    const std::string& list_path, std::string* old_contents,
                    RunError* error) {
  std::string err;
  const bool exists = host::FileExists(h, list, &err);
  if (!err.empty()) return ListFailure(error, "Couldn't read " + list, err);
  if (!exists) {
    // Only a new file is made: a read-only list, a directory or a link of
    // that name is left alone, as DOS refused to create over them.
    if (!WriteNewFile(h, list_path, "\r\n")) {
      return ListFailure(error, "Couldn't create " + list);
    }
    *old_contents = "\r\n";
    return true;
  }
  std::string backup, backup_path;
  if (!ResolveBackup(h, list, list_path, &backup, &backup_path, &err) ||
      h.ReadFile(list_path, old_contents, &err) != host::ReadStatus::kOk ||
      !ReplaceWholeFile(h, backup_path, *old_contents, &err)) {
    return ListFailure(error, "Couldn't make backup of " + list, err);
  }
  return true;
}

/// The one directory search of the area: the rewrite's lookups, the new
/// files, and the area scan after the maintenance all use it. A directory
/// that cannot be read is no empty one: with DELOFFLINES every entry would
/// go.
bool ListAreaDirectory(host::Host& h, const SettingsBlock& area,
                       AreaDirectory* directory, RunError* error) {
  std::vector<host::FoundFile> files;
  std::string err;
  host::ReadStatus status =
      area.LONGNAMES ? host::FindAllFiles(h, area.AREADIR, &files, &err)
                     : host::FindFiles(h, area.AREADIR + "*.*", &files, &err);
  if (status == host::ReadStatus::kError) {
    return ListFailure(error, "Couldn't read " + area.AREADIR, err);
  }
  MaintenanceCounts counted;
  if (area.LONGNAMES) {
    directory->AssignLongNames(std::move(files), TextCharset(area));
  } else {
    directory->Assign(std::move(files), TextCharset(area));
  }
  return true;
}

/// The old list as it is kept: lines stay whole; an entry of a file that is
/// not wanted (or, with DELOFFLINES, not there) goes, and the name field of
/// every other entry is upper-cased. line_heads receives the upper-cased
/// heads of the lines kept, which answer the new-files step's "does a line
/// start with this name" without reading the list again.
std::string KeptLines(std::string old_contents, const SettingsBlock& area,
                      const WantedFilter& filter, AreaDirectory* directory,
                      std::set<std::string>* line_heads,
                      MaintenanceCounts* counts) {
  std::string kept;
  kept.reserve(old_contents.size() + old_contents.size() / 16);
  host::TextLineReader reader(std::move(old_contents));
  std::string line;
  while (reader.NextWhole(&line)) {
    std::string head = line.substr(0, kNameField);
    if (host::IsPlainFileName(head)) {
      std::string name = TrimSide(head, 'T', ' ');
      if ((area.DELOFFLINES && directory->Find(name) == nullptr) ||
          !IsWanted(filter, name)) {
        ++counts->removed;
        continue;
      }
      std::string upper = CharsetUpperText(filter.charset, head);
      if (upper != head) ++counts->upper_cased;
      ++counts->entries;
      head = std::move(upper);
      kept += head;
      kept.append(line, std::min(line.size(), kNameField));
    } else {
      kept += line;
      head = CharsetUpperText(filter.charset, head);
    }
    kept += "\r\n";
    line_heads->insert(std::move(head));
  }
  return kept;
}

/// With DIZ, the description inside a file to append (appended_entry.h);
/// *host_dir, the area directory's host path, is looked up for the first.
bool DescribeNewFile(host::Host& h, const SettingsBlock& area,
                     const host::FoundFile& file, std::string* host_dir,
                     std::vector<std::string>* description,
                     std::vector<std::string>* notes, RunError* error) {
  description->clear();
  if (!area.DIZ) return true;
  std::string err, note;
  if (host_dir->empty() && !host::HostPath(h, area.AREADIR, host_dir, &err)) {
    return ListFailure(error, "Couldn't read " + area.AREADIR, err);
  }
  *description = AppendedDescription(h, area, *host_dir, file, &note);
  if (!note.empty()) notes->push_back(std::move(note));
  return true;
}

/// The name padded to the twelve columns of a name field when a description
/// follows it.
std::string NameField(std::string name, std::size_t width,
                      const std::vector<std::string>& description) {
  if (!description.empty() && width < kNameField) {
    name.append(kNameField - width, ' ');
  }
  return name;
}

/// A line for each wanted file that no line lists yet (with DIZ, with the
/// description inside it). A name that starts some line counts as listed
/// (README beside README.TXT), and so does a name added a moment before.
bool NewFileLines(host::Host& h, const SettingsBlock& area,
                  const AreaDirectory& directory, const WantedFilter& filter,
                  std::set<std::string>* line_heads, MaintenanceCounts* counts,
                  std::string* added, std::vector<std::string>* notes,
                  RunError* error) {
  std::string host_dir;
  std::vector<std::string> description;
  for (const host::FoundFile& file : directory.files()) {
    if (!IsWanted(filter, file.name)) continue;
    std::string key = CharsetUpperText(filter.charset, file.name);
    auto it = line_heads->lower_bound(key);
    if (it != line_heads->end() && it->compare(0, key.size(), key) == 0) {
      continue;
    }
    if (!DescribeNewFile(h, area, file, &host_dir, &description, notes,
                         error)) {
      return false;
    }
    *added += AppendedLines(NameField(file.name, file.name.size(), description),
                            description, EntryIndent(area), "\r\n");
    ++counts->appended;
    ++counts->entries;
    line_heads->insert(std::move(key));
  }
  return true;
}

/// LONGNAMES: the old list with every line as it is, its line end
/// included; only an entry of a file that is not wanted (or, with
/// DELOFFLINES, not there) goes, judged by its whole name. listed marks the
/// files of the directory that an entry names. *line_end receives the line
/// end the list uses (CR LF when it has none yet).
std::string KeptLongLines(std::string_view text, const SettingsBlock& area,
                          const WantedFilter& filter,
                          AreaDirectory* directory, std::vector<bool>* listed,
                          std::string* line_end, MaintenanceCounts* counts) {
  std::string kept;
  kept.reserve(text.size());
  LongLineReader reader(text);
  std::string_view line, end;
  LongEntry entry;
  bool end_known = false;
  *line_end = "\r\n";
  while (reader.Next(&line, &end)) {
    if (!end_known && !end.empty()) {
      *line_end = std::string(end);
      end_known = true;
    }
    if (ParseLongEntry(line, filter.charset, &entry)) {
      const host::FoundFile* found = directory->Find(entry.name);
      if ((area.DELOFFLINES && found == nullptr) ||
          !IsWanted(filter, entry.name)) {
        ++counts->removed;
        continue;
      }
      ++counts->entries;
      if (found != nullptr) {
        (*listed)[static_cast<std::size_t>(found - directory->files().data())] =
            true;
      }
    }
    kept += line;
    kept += end;
  }
  return kept;
}

/// LONGNAMES: a line for each wanted file that no entry names, the name as
/// on disk (quoted where it must be), ended like the list's lines.
bool NewLongFileLines(host::Host& h, const SettingsBlock& area,
                      const AreaDirectory& directory,
                      const WantedFilter& filter,
                      const std::vector<bool>& listed,
                      const std::string& line_end, MaintenanceCounts* counts,
                      std::string* added, std::vector<std::string>* notes,
                      RunError* error) {
  std::string written, host_dir;
  std::vector<std::string> description;
  // In the lists a continuation line stands under the description after a
  // name column of NAMEWIDTH.
  const int indent = area.NAMEWIDTH + area.BYTESWIDTH + 12;
  for (std::size_t i = 0; i < directory.files().size(); ++i) {
    const host::FoundFile& file = directory.files()[i];
    if (listed[i] || !IsWanted(filter, file.name)) continue;
    if (!LongEntryName(file.name, filter.charset, &written)) continue;
    if (!DescribeNewFile(h, area, file, &host_dir, &description, notes,
                         error)) {
      return false;
    }
    *added += AppendedLines(
        NameField(written, TextWidth(filter.charset, written), description),
        description, indent, line_end);
    ++counts->appended;
    ++counts->entries;
  }
  return true;
}

/// The new list goes to a temporary file beside the list (beside the file a
/// link leads to) and replaces the list when it is on the disk. Until then
/// the list is untouched; from then on the backup holds the old one.
/// Messages name the temporary file actually used.
bool ReplaceList(host::Host& h, const std::string& list,
                 const std::string& list_path, const std::string& kept,
                 const std::string& added, RunError* error) {
  host::Replacement r;
  std::string err;
  if (!host::StartReplacement(h, list_path, &r, &err)) {
    return ListFailure(error, "Couldn't replace " + list, err);
  }
  const std::string work = r.temp.empty() ? r.target : r.temp;
  if (!h.Write(r.file, kept) || !h.Write(r.file, added)) {
    host::DropReplacement(h, &r);
    return ListFailure(error, "Couldn't create " + work);
  }
  if (!host::FinishReplacement(h, &r, &err)) {
    return ListFailure(error, "Couldn't write back " + work + " to " + list,
                       err);
  }
  return true;
}

/// The list has a new size and date; the area scan reads them from the
/// listing. Only a name that could be the list is mapped to a host path.
bool RestatList(host::Host& h, const SettingsBlock& area,
                const std::string& list_path, AreaDirectory* directory,
                RunError* error) {
  const std::string& list = area.FILESBBS;
  const Charset charset = TextCharset(area);
  const std::string list_base =
      CharsetUpperText(charset, host::LastComponent(list));
  for (host::FoundFile& file : directory->files()) {
    if (CharsetUpperText(charset, file.name) != list_base) continue;
    std::string file_path, err;
    if (!host::HostPath(h, area.AREADIR + file.name, &file_path, &err)) {
      return ListFailure(error, "Couldn't read " + area.AREADIR + file.name,
                         err);
    }
    if (file_path != list_path) continue;
    host::FileStatus status = h.Stat(list_path);
    if (status.type == host::EntryType::kError) {
      return ListFailure(error, "Couldn't read " + list, status.error);
    }
    file.size = status.size;
    file.modified = status.modified;
  }
  return true;
}

}  // namespace

std::string BackupName(const std::string& list) {
  std::size_t dot = list.rfind('.');
  if (dot != std::string::npos && dot >= host::LastComponentStart(list) &&
      dot + 4 >= list.size()) {
    return list.substr(0, dot + 1) + "bak";
  }
  return list + ".bak";
}

bool ResolveBackup(host::Host& h, const std::string& list,
                   const std::string& list_path, std::string* backup,
                   std::string* backup_path, std::string* err) {
  *backup = BackupName(list);
  if (!host::HostPath(h, *backup, backup_path, err)) return false;
  if (*backup_path == list_path) {
    // FILES.BAK would be its own backup and keep nothing of the old list.
    *backup = list + ".bak";
    if (!host::HostPath(h, *backup, backup_path, err)) return false;
  }
  return true;
}

bool LoadWantedFilter(host::Host& host, const SettingsBlock& area,
                      WantedFilter* filter, RunError* error) {
  *filter = WantedFilter{};
  filter->charset = TextCharset(area);
  return LoadPatterns(host, area.EXCLUDE, &filter->exclude, error) &&
         LoadPatterns(host, area.INCLUDE, &filter->include, error);
}

bool IsWanted(const WantedFilter& filter, const std::string& name) {
  for (const std::string& pattern : filter.exclude) {
    if (WildcardMatch(pattern, name, filter.charset)) return false;
  }
  for (const std::string& pattern : filter.include) {
    if (WildcardMatch(pattern, name, filter.charset)) return true;
  }
  return false;
}

bool MaintainFilesBbs(host::Host& h, const SettingsBlock& area,
                      AreaDirectory* directory, RunError* error,
                      MaintenanceCounts* counts,
                      std::vector<std::string>* notes) {
  const std::string& list = area.FILESBBS;
  std::vector<std::string> unused_notes;
  if (notes == nullptr) notes = &unused_notes;
  // Both pattern lists are read before anything is touched, so that an
  // unreadable one leaves the area exactly as it was.
  WantedFilter filter;
  if (!LoadWantedFilter(h, area, &filter, error)) return false;
  std::string err, list_path;
  if (!host::HostPath(h, list, &list_path, &err)) {
    return ListFailure(error, "Couldn't read " + list, err);
  }
  std::string old_contents;
  if (!BackUpOrCreate(h, list, list_path, &old_contents, error) ||
      !ListAreaDirectory(h, area, directory, error)) {
    return false;
  }
  // What the list will hold is decided before it is written, so that it is
  // written once.
  MaintenanceCounts counted;
  if (area.LONGNAMES) {
    // New lines go before a Ctrl-Z, which stays with what follows it.
    const std::string_view old_view(old_contents);
    const std::size_t text_end = LongTextEnd(old_view);
    std::vector<bool> listed(directory->files().size(), false);
    std::string line_end;
    std::string kept = KeptLongLines(old_view.substr(0, text_end), area, filter,
                                     directory, &listed, &line_end, &counted);
    std::string added;
    if (!NewLongFileLines(h, area, *directory, filter, listed, line_end,
                          &counted, &added, notes, error)) {
      return false;
    }
    if (counts != nullptr) *counts = counted;
    if (!added.empty() && !kept.empty() && kept.back() != '\n' &&
        kept.back() != '\r') {
      kept += line_end;  // the last line had no end; it gets the list's own
    }
    added.append(old_view.substr(text_end));
    return ReplaceList(h, list, list_path, kept, added, error) &&
           RestatList(h, area, list_path, directory, error);
  }
  std::set<std::string> line_heads;
  const std::string kept = KeptLines(std::move(old_contents), area, filter,
                                     directory, &line_heads, &counted);
  std::string added;
  if (!NewFileLines(h, area, *directory, filter, &line_heads, &counted,
                    &added, notes, error)) {
    return false;
  }
  if (counts != nullptr) *counts = counted;
  return ReplaceList(h, list, list_path, kept, added, error) &&
         RestatList(h, area, list_path, directory, error);
}
