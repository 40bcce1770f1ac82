#include "lists/area_scan.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "config/settings.h"
#include "console/fatal_door.h"
#include "frame/run_state.h"
#include "host/dir_search.h"
#include "host/dos_name.h"
#include "host/dos_path.h"
#include "host/host.h"
#include "host/text_file.h"
#include "lists/entry_format.h"
#include "lists/files_bbs.h"
#include "templates/list_writer.h"
#include "util/clock.h"
#include "util/country.h"
#include "util/strings.h"

namespace {

// The area directory as the directory search found it after maintenance,
// indexed once so that each entry is a lookup, not a scan of the directory.
class AreaIndex {
 public:
  AreaIndex(std::vector<host::FoundFile> files, std::string host_dir)
      : files_(std::move(files)), host_dir_(std::move(host_dir)) {
    by_key_.reserve(files_.size());
    for (std::size_t i = 0; i < files_.size(); ++i) {
      by_key_.emplace_back(DirectoryLookupKey(files_[i].name), i);
    }
    // Stable, so that among names equal but for letter case the first in
    // search order wins, as the search itself would have it.
    std::stable_sort(by_key_.begin(), by_key_.end(),
                     [](const auto& a, const auto& b) {
                       return a.first < b.first;
                     });
  }

  /// The first file that the directory search would deliver for name, a
  /// plain name or a pattern with "?" and "*"; nullptr when none.
  const host::FoundFile* Find(const std::string& name) {
    if (name.find_first_of("?*") != std::string::npos) return FindPattern(name);
    std::string key = DirectoryLookupKey(name);
    auto it = std::lower_bound(
        by_key_.begin(), by_key_.end(), key,
        [](const auto& entry, const std::string& k) { return entry.first < k; });
    if (it == by_key_.end() || it->first != key) return nullptr;
    return &files_[it->second];
  }

  /// The host path of a file that the search found.
  std::string HostPathOf(const host::FoundFile& file) const {
    return host::JoinHostPath(host_dir_, file.name);
  }

  /// The entry of the listing named like name ignoring letter case, exact
  /// name first, as HostPath would take it; nullptr when none.
  const host::FoundFile* FindCaseless(const std::string& name) const {
    const host::FoundFile* best = nullptr;
    for (const host::FoundFile& file : files_) {
      if (file.name == name) return &file;
      if (best == nullptr && host::SameIgnoringAsciiCase(file.name, name)) {
        best = &file;
      }
    }
    return best;
  }

 private:
  // Every name that a pattern matches starts with the pattern's characters
  // before its first wildcard, so only that stretch of the index is tried;
  // of the names that match, the search would deliver the first in its
  // order. Each distinct pattern is looked up once per area.
  const host::FoundFile* FindPattern(const std::string& pattern) {
    auto cached = pattern_hits_.find(pattern);
    if (cached != pattern_hits_.end()) return cached->second;
    std::string prefix =
        NationalUpperText(pattern.substr(0, pattern.find_first_of("?*")));
    auto it = std::lower_bound(
        by_key_.begin(), by_key_.end(), prefix,
        [](const auto& entry, const std::string& k) { return entry.first < k; });
    std::size_t first = files_.size();
    for (; it != by_key_.end() &&
           it->first.compare(0, prefix.size(), prefix) == 0;
         ++it) {
      if (it->second < first &&
          host::DosPatternMatch(pattern, files_[it->second].name)) {
        first = it->second;
      }
    }
    const host::FoundFile* hit = first < files_.size() ? &files_[first] : nullptr;
    pattern_hits_.emplace(pattern, hit);
    return hit;
  }

  std::vector<host::FoundFile> files_;
  std::string host_dir_;
  std::vector<std::pair<std::string, std::size_t>> by_key_;
  std::map<std::string, const host::FoundFile*> pattern_hits_;
};

[[noreturn]] void AreaReadFailure(RunState& run, const std::string& name,
                                  const std::string& reason) {
  FatalError(run.console, exit_code::kFilesBbs,
             WithReason("Couldn't read " + name, reason));
}

// The host path of a DOS name of the area; a name that cannot be looked up
// ends the run.
std::string AreaHostPath(RunState& run, const std::string& name) {
  std::string path, err;
  if (!host::HostPath(run.host, name, &path, &err)) {
    AreaReadFailure(run, name, err);
  }
  return path;
}

// The host path of the description list. When it lies in the area directory
// it is taken from the listing, which spares another look at the directory.
std::string DescriptionListPath(RunState& run, const SettingsBlock& area,
                                const AreaIndex& index) {
  const std::string& name = area.FILESBBS;
  if (!area.AREADIR.empty() && name.size() > area.AREADIR.size() &&
      name.compare(0, area.AREADIR.size(), area.AREADIR) == 0) {
    std::string rest = name.substr(area.AREADIR.size());
    if (host::IsPlainFileName(rest) && rest.find(' ') == std::string::npos) {
      if (const host::FoundFile* file = index.FindCaseless(rest)) {
        return index.HostPathOf(*file);
      }
    }
  }
  return AreaHostPath(run, name);
}

void ZeroAreaCounters(ListCounters& counters) {
  for (ListCounter& c : counters.by_id) {
    c.areaFiles = 0;
    c.areaNew = 0;
    c.areaOffline = 0;
    c.areaBytes = 0;
  }
}

// The BinkleyTerm and FrontDoor request entries of the area. A list whose
// name equals an earlier one of its group already holds the entries.
void WriteRequestEntries(RunState& run, ListRun& lr) {
  const SettingsBlock& area = lr.AreaSettings;
  if (area.BT) {
    if (area.BTADDTOOKFILE) {
      if (area.BTOKFILENAME.empty()) {
        FatalError(run.console, exit_code::kConfig, "No OKFILE filename given");
      }
      WritePatternEntries(run, lr, ListKind::kOkFile, area.BTPASSWORD);
    }
    if (area.BTADDTOKREQLIST) {
      if (area.BTKREQLISTNAME.empty()) {
        FatalError(run.console, exit_code::kConfig,
                   "No KNOWNREQLIST filename given");
      }
      if (area.BTKREQLISTNAME != area.BTOKFILENAME) {
        WritePatternEntries(run, lr, ListKind::kKnownReqList, area.BTPASSWORD);
      }
    }
    if (area.BTADDTOPREQLIST) {
      if (area.BTPREQLISTNAME.empty()) {
        FatalError(run.console, exit_code::kConfig,
                   "No PROTREQLIST filename given");
      }
      if (area.BTPREQLISTNAME != area.BTOKFILENAME &&
          area.BTPREQLISTNAME != area.BTKREQLISTNAME) {
        WritePatternEntries(run, lr, ListKind::kProtReqList, area.BTPASSWORD);
      }
    }
  }
  if (area.FD) {
    if (area.FDADDTOLIST) {
      if (area.FDLISTNAME.empty()) {
        FatalError(run.console, exit_code::kConfig, "No LIST filename given");
      }
      WriteDirectoryEntry(run, lr, ListKind::kFdList);
    }
    if (area.FDADDTOSECLIST) {
      if (area.FDSECLISTNAME.empty()) {
        FatalError(run.console, exit_code::kConfig,
                   "No SECLIST filename given");
      }
      if (area.FDSECLISTNAME != area.FDLISTNAME) {
        WriteDirectoryEntry(run, lr, ListKind::kFdSecList);
      }
    }
  }
}

}  // namespace

void ProcessArea(RunState& run, ListRun& lr) {
  ZeroAreaCounters(lr.counters);
  const SettingsBlock& area = lr.AreaSettings;
  run.console.StatusLine("Processing Area: " + area.AREANAME);

  AreaIndex index(MaintainFilesBbs(run, area), AreaHostPath(run, area.AREADIR));
  WriteAreaHeader(run, lr);

  std::string contents, err;
  if (run.host.ReadFile(DescriptionListPath(run, area, index), &contents,
                        &err) != host::ReadStatus::kOk) {
    AreaReadFailure(run, area.FILESBBS, err);
  }

  std::vector<ListId> counted;
  for (ListId id : kListIds) {
    if (TakesListId(area, id)) counted.push_back(id);
  }
  const int bytes_width = area.BYTESWIDTH;

  host::TextLineReader reader(std::move(contents));
  std::string line;
  while (reader.Next(&line)) {
    std::string head = line.substr(0, 12);
    if (!host::IsPlainFileName(head)) {
      WriteListLine(run, lr, area, line, LineScope::Area, LinePart::Entry,
                    true);
      continue;
    }
    std::string name_field = NationalUpperText(PadRight(head, 12));
    std::string description =
        line.size() > 12 ? TrimChar(line.substr(12), ' ') : std::string();
    if (description.empty()) description = area.NODESCRIPTION;

    const host::FoundFile* found = index.Find(TrimSide(name_field, 'T', ' '));
    host::FileStatus status;
    if (found != nullptr) {
      // The listing was taken before maintenance rewrote the description
      // list, so size and date come from the file as it is now.
      status = run.host.Stat(index.HostPathOf(*found));
      // A file that cannot be examined is no offline one.
      if (status.type == host::EntryType::kError) {
        AreaReadFailure(run, area.AREADIR + found->name, status.error);
      }
    }
    std::string entry;
    if (status.type != host::EntryType::kFile) {
      entry = OfflineEntryLine(name_field, area.OFFLINEDESCR, description,
                               bytes_width);
      for (ListId id : counted) {
        ++lr.counters[id].totalOffline;
        ++lr.counters[id].areaOffline;
      }
    } else {
      const host::LocalDateTime& date = status.modified;
      bool is_new = IsWithinDays(run.host, area.NEWFILESDAYS, date.year,
                                 date.month, date.day);
      char mark = is_new ? area.NEWFILESCHAR : ' ';
      entry = FileEntryLine(
          name_field, status.size,
          FormatDateText(run.country, date.year, date.month, date.day), mark,
          description, bytes_width);
      auto bytes = static_cast<std::int64_t>(status.size);
      for (ListId id : counted) {
        ListCounter& c = lr.counters[id];
        ++c.totalFiles;
        ++c.areaFiles;
        c.totalBytes += bytes;
        c.areaBytes += bytes;
        if (is_new) {
          ++c.totalNew;
          ++c.areaNew;
        }
      }
    }
    WriteListLine(run, lr, area, entry, LineScope::Area, LinePart::Entry, true);
  }

  WriteAreaFooter(run, lr);
  WriteRequestEntries(run, lr);
}
