#include "lists/files_bbs.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <set>
#include <utility>

#include "console/fatal_door.h"
#include "frame/run_state.h"
#include "host/dos_files.h"
#include "host/dos_name.h"
#include "host/dos_path.h"
#include "host/host.h"
#include "host/replacement.h"
#include "host/text_file.h"
#include "util/strings.h"
#include "util/wildcard.h"

namespace {

/// Width of the name field at the start of a description line.
constexpr std::size_t kNameField = 12;

[[noreturn]] void ListFailure(RunState& run, const std::string& message,
                              const std::string& reason = std::string()) {
  FatalError(run.console, exit_code::kFilesBbs, WithReason(message, reason));
}

/// The patterns of one include or exclude list.
std::vector<std::string> LoadPatterns(RunState& run, const std::string& name) {
  std::string contents, err;
  if (host::ReadDosFile(run.host, name, &contents, &err) != host::ReadStatus::kOk) {
    FatalError(run.console, exit_code::kConfig,
               WithReason("Couldn't read " + name, err));
  }
  std::vector<std::string> patterns;
  host::TextLineReader reader(std::move(contents));
  std::string line;
  while (reader.Next(&line)) {
    std::string pattern = TrimChar(line, ' ');
    if (pattern.empty() || pattern[0] == ';') continue;
    patterns.push_back(std::move(pattern));
  }
  return patterns;
}

/// Answers "does the directory search find AREADIR + N" from one listing of
/// the area directory, for the entries of a list with many thousand lines.
/// Plain names go by the lookup key alone, exactly as the area scan finds
/// them, so that an entry DELOFFLINES keeps is one the lists show present;
/// patterns are confirmed with DosPatternMatch.
class DirectoryIndex {
 public:
  explicit DirectoryIndex(const std::vector<host::FoundFile>& files)
      : files_(files) {
    keys_.reserve(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
      keys_.emplace_back(DirectoryLookupKey(files[i].name), i);
    }
    std::sort(keys_.begin(), keys_.end());
  }

  bool Finds(const std::string& pattern) {
    // A name with a path is no file of the area: the area scan looks names
    // up in this same listing, and it keeps entries from reaching outside.
    if (pattern.find_first_of("\\/:") != std::string::npos) return false;
    std::size_t wild = pattern.find_first_of("?*");
    if (wild == std::string::npos) return FindsPlain(pattern);
    std::string folded = NationalUpperText(pattern);
    auto known = wildcard_results_.find(folded);
    if (known != wildcard_results_.end()) return known->second;
    bool found = FindsInRange(pattern, folded.substr(0, wild));
    wildcard_results_.emplace(std::move(folded), found);
    return found;
  }

 private:
  bool FindsPlain(const std::string& name) const {
    std::string key = DirectoryLookupKey(name);
    auto it = std::lower_bound(keys_.begin(), keys_.end(),
                               std::make_pair(key, std::size_t{0}));
    return it != keys_.end() && it->first == key;
  }

  // Every name that the pattern matches starts with the pattern's characters
  // before its first wildcard, so only that stretch of the index is tried.
  bool FindsInRange(const std::string& pattern,
                    const std::string& prefix) const {
    auto it = std::lower_bound(keys_.begin(), keys_.end(),
                               std::make_pair(prefix, std::size_t{0}));
    for (; it != keys_.end() && it->first.compare(0, prefix.size(), prefix) == 0;
         ++it) {
      if (host::DosPatternMatch(pattern, files_[it->second].name)) return true;
    }
    return false;
  }

  const std::vector<host::FoundFile>& files_;
  std::vector<std::pair<std::string, std::size_t>> keys_;
  std::map<std::string, bool> wildcard_results_;
};

/// Creates path as a new file holding contents; false when any part of it
/// fails. Only a new file is made: nothing at the path is ever replaced.
bool WriteNewFile(host::Host& h, const std::string& path,
                  const std::string& contents) {
  host::FileHandle file = h.OpenForWriting(path, host::OpenMode::kCreateNew);
  if (file < 0) return false;
  bool written = h.Write(file, contents);
  // Close also when the write failed, so no handle is left behind.
  bool closed = h.Close(file);
  return written && closed;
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

std::string DirectoryLookupKey(const std::string& name) {
  std::string key = NationalUpperText(name);
  if (key.find('.') == std::string::npos) key += '.';
  return key;
}

WantedFilter LoadWantedFilter(RunState& run, const SettingsBlock& area) {
  WantedFilter filter;
  filter.exclude = LoadPatterns(run, area.EXCLUDE);
  filter.include = LoadPatterns(run, area.INCLUDE);
  return filter;
}

bool IsWanted(const WantedFilter& filter, const std::string& name) {
  for (const std::string& pattern : filter.exclude) {
    if (WildcardMatch(pattern, name)) return false;
  }
  for (const std::string& pattern : filter.include) {
    if (WildcardMatch(pattern, name)) return true;
  }
  return false;
}

std::vector<host::FoundFile> MaintainFilesBbs(RunState& run,
                                              const SettingsBlock& area) {
  host::Host& h = run.host;
  const std::string& list = area.FILESBBS;
  // Both pattern lists are read before anything is touched, so that an
  // unreadable one leaves the area exactly as it was.
  const WantedFilter filter = LoadWantedFilter(run, area);
  std::string err, list_path;
  if (!host::HostPath(h, list, &list_path, &err)) {
    ListFailure(run, "Couldn't read " + list, err);
  }

  // 1. Backup or creation. The old lines are read once, as bytes, and the
  // backup gets every one of them: lines of any length, Ctrl-Z and all. The
  // backup replaces the previous one only once it is complete, so a failed
  // backup never cuts the one before.
  std::string old_contents;
  const bool exists = host::FileExists(h, list, &err);
  if (!err.empty()) ListFailure(run, "Couldn't read " + list, err);
  if (!exists) {
    // Only a new file is made: a read-only list, a directory or a link of
    // that name is left alone, as DOS refused to create over them.
    if (!WriteNewFile(h, list_path, "\r\n")) {
      ListFailure(run, "Couldn't create " + list);
    }
    old_contents = "\r\n";
  } else {
    std::string backup, backup_path;
    if (!ResolveBackup(h, list, list_path, &backup, &backup_path, &err) ||
        h.ReadFile(list_path, &old_contents, &err) != host::ReadStatus::kOk ||
        !ReplaceWholeFile(h, backup_path, old_contents, &err)) {
      ListFailure(run, "Couldn't make backup of " + list, err);
    }
  }

  // The one directory search of the area: the rewrite's lookups, the new
  // files, and the area scan after us all use it. A directory that cannot
  // be read is no empty one: with DELOFFLINES every entry would go.
  std::vector<host::FoundFile> files;
  if (host::FindFiles(h, area.AREADIR + "*.*", &files, &err) ==
      host::ReadStatus::kError) {
    ListFailure(run, "Couldn't read " + area.AREADIR, err);
  }

  // 2. Rewrite. Lines stay whole; only an entry's name field is upper-cased.
  // The upper-cased heads of the lines kept answer the new-files step's
  // "does a line start with this name" without reading the list again.
  DirectoryIndex directory(files);
  std::set<std::string> line_heads;
  std::string rewritten;
  rewritten.reserve(old_contents.size() + old_contents.size() / 16);
  {
    host::TextLineReader reader(std::move(old_contents));
    std::string line;
    while (reader.NextWhole(&line)) {
      std::string head = line.substr(0, kNameField);
      if (host::IsPlainFileName(head)) {
        std::string name = TrimSide(head, 'T', ' ');
        if (area.DELOFFLINES && !directory.Finds(name)) continue;
        if (!IsWanted(filter, name)) continue;
        head = NationalUpperText(head);
        rewritten += head;
        rewritten.append(line, std::min(line.size(), kNameField));
      } else {
        rewritten += line;
        head = NationalUpperText(head);
      }
      rewritten += "\r\n";
      line_heads.insert(std::move(head));
    }
  }

  // 3. New files, decided before the list is written, so that it is written
  // once. A name that starts some line counts as listed (README beside
  // README.TXT), and so does a name added a moment before.
  std::string added;
  for (const host::FoundFile& file : files) {
    if (!IsWanted(filter, file.name)) continue;
    std::string key = NationalUpperText(file.name);
    auto it = line_heads.lower_bound(key);
    if (it != line_heads.end() && it->compare(0, key.size(), key) == 0) continue;
    added += host::TextLine(file.name);
    line_heads.insert(std::move(key));
  }

  // 4. The new list goes to a temporary file beside the list (beside the
  // file a link leads to) and replaces the list when it is on the disk.
  // Until then the list is untouched; from then on the backup holds the old
  // one. Messages name the temporary file actually used.
  host::Replacement r;
  if (!host::StartReplacement(h, list_path, &r, &err)) {
    ListFailure(run, "Couldn't replace " + list, err);
  }
  const std::string work = r.temp.empty() ? r.target : r.temp;
  if (!h.Write(r.file, rewritten) || !h.Write(r.file, added)) {
    host::DropReplacement(h, &r);
    ListFailure(run, "Couldn't create " + work);
  }
  if (!host::FinishReplacement(h, &r, &err)) {
    ListFailure(run, "Couldn't write back " + work + " to " + list, err);
  }

  // The list has a new size and date; the area scan reads them from here.
  // Only a name that could be the list is mapped to a host path.
  const std::string list_base = NationalUpperText(host::LastComponent(list));
  for (host::FoundFile& file : files) {
    if (NationalUpperText(file.name) != list_base) continue;
    std::string file_path;
    if (!host::HostPath(h, area.AREADIR + file.name, &file_path, &err)) {
      ListFailure(run, "Couldn't read " + area.AREADIR + file.name, err);
    }
    if (file_path != list_path) continue;
    host::FileStatus status = h.Stat(list_path);
    if (status.type == host::EntryType::kError) {
      ListFailure(run, "Couldn't read " + list, status.error);
    }
    file.size = status.size;
    file.modified = status.modified;
  }
  return files;
}
