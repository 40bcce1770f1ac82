#include "lists/files_bbs.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <set>
#include <utility>

#include "frame/console.h"
#include "frame/run_state.h"
#include "host/dos_path.h"
#include "host/host.h"
#include "host/text_file.h"
#include "util/file_helpers.h"
#include "util/matching.h"
#include "util/strings.h"

namespace {

/// Width of the name field at the start of a description line.
constexpr std::size_t kNameField = 12;

[[noreturn]] void ListFailure(RunState& run, const std::string& message) {
  FatalError(run.console, exit_code::kFilesBbs, message);
}

/// The patterns of one include or exclude list.
std::vector<std::string> LoadPatterns(RunState& run, const std::string& name) {
  std::string contents;
  if (!run.host.ReadFile(host::HostPath(run.host, name), &contents)) {
    FatalError(run.console, exit_code::kConfig, "Couldn't read " + name);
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

/// Where the file name of a DOS name starts (after its drive and directory).
std::size_t FileNameStart(const std::string& name) {
  std::size_t sep = name.find_last_of("\\/:");
  return sep == std::string::npos ? 0 : sep + 1;
}

/// The backup name: the extension becomes "bak" when there is one of at most
/// three characters, else ".bak" is appended. Only a "." of the file name
/// itself counts: C:\ABC.D\X must not back up to C:\ABC.bak, outside its
/// directory.
std::string BackupName(const std::string& list) {
  std::size_t dot = list.rfind('.');
  if (dot != std::string::npos && dot >= FileNameStart(list) &&
      dot + 4 >= list.size()) {
    return list.substr(0, dot + 1) + "bak";
  }
  return list + ".bak";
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

/// Writes contents as the whole file; false when any part of it fails.
bool WriteWholeFile(host::Host& h, const std::string& path,
                    host::OpenMode mode, const std::string& contents) {
  host::FileHandle file = h.OpenForWriting(path, mode);
  if (file < 0) return false;
  bool written = h.Write(file, contents);
  // Close also when the write failed, so no handle is left behind.
  bool closed = h.Close(file);
  return written && closed;
}

}  // namespace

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
  const std::string list_path = host::HostPath(h, list);

  // The working copy. Where it would be the list itself (TEMPDIR is the
  // area directory) or any file that is there already (the list of another
  // area in that directory), creating it would empty that file: a name that
  // no DOS directory could hold is used instead, so it is neither a list nor
  // any file of an area. A symbolic link at the name is left in place, so
  // that creating the copy fails on it. Messages name the file actually used.
  std::string work = area.TEMPDIR + "files.bbs";
  std::string work_path = host::HostPath(h, work);
  host::FileStatus at_work = h.Stat(work_path);
  if (work_path == list_path ||
      (!at_work.is_link && at_work.type != host::EntryType::kMissing)) {
    work = area.TEMPDIR + "files.bbs.tmp";
    work_path = host::HostPath(h, work);
  }

  // 1. Backup or creation. The old lines are read once, as bytes, and the
  // backup gets every one of them: lines of any length, Ctrl-Z and all.
  std::string old_contents;
  if (!FileExists(h, list)) {
    // Only a new file is made: a read-only list, a directory or a link of
    // that name is left alone, as DOS refused to create over them.
    if (!WriteWholeFile(h, list_path, host::OpenMode::kCreateNew, "\r\n")) {
      ListFailure(run, "Couldn't create " + list);
    }
    old_contents = "\r\n";
  } else {
    std::string backup = BackupName(list);
    std::string backup_path = host::HostPath(h, backup);
    if (backup_path == list_path) {
      // FILES.BAK would be its own backup and keep nothing of the old list.
      backup = list + ".bak";
      backup_path = host::HostPath(h, backup);
    }
    if (!h.ReadFile(list_path, &old_contents) ||
        !WriteWholeFile(h, backup_path, host::OpenMode::kTruncate,
                        old_contents)) {
      ListFailure(run, "Couldn't make backup of " + list);
    }
  }

  // The one directory search of the area: the rewrite's lookups, the new
  // files, and the area scan after us all use it.
  std::vector<host::FoundFile> files = host::FindFiles(h, area.AREADIR + "*.*");

  // 2. The working copy, private and never through a symbolic link.
  host::FileHandle work_file = h.OpenForWriting(work_path, host::OpenMode::kPrivate);
  if (work_file < 0) {
    ListFailure(run, "Handling of " + work + " or " + list + " failed");
  }

  // 3. Rewrite. Lines stay whole; only an entry's name field is upper-cased.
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
      if (IsPlainFileName(head)) {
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
  bool written = h.Write(work_file, rewritten);
  if (!h.Close(work_file) || !written) {
    ListFailure(run, "Couldn't create " + work);
  }

  // 5. New files, decided before the write-back so that the list is written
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

  // 4. Write-back, then the working copy goes. Should the write-back fail,
  // the backup still holds every byte of the old list.
  if (!WriteWholeFile(h, list_path, host::OpenMode::kTruncate, rewritten + added)) {
    ListFailure(run, "Couldn't write back " + work + " to " + list);
  }
  if (EraseFile(h, work) != 0) {
    ListFailure(run, "Couldn't erase " + work);
  }

  // The list has a new size and date; the area scan reads them from here.
  // Only a name that could be the list is mapped to a host path.
  const std::string list_base = NationalUpperText(list.substr(FileNameStart(list)));
  for (host::FoundFile& file : files) {
    if (NationalUpperText(file.name) != list_base ||
        host::HostPath(h, area.AREADIR + file.name) != list_path) {
      continue;
    }
    host::FileStatus status = h.Stat(list_path);
    file.size = status.size;
    file.modified = status.modified;
  }
  return files;
}
