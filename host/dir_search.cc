/*
 * Searches one directory by DOS rules, or by the looser rules for long names, and reports the
 * entries whose names pass. Both kinds of search turn the DOS path into a host path and share one
 * pass over the directory; they differ in the name test handed to that pass. The visitor forms
 * report entries as the host lists them, while the Find forms wrap them, collect the entries and
 * sort them. A failure of a single matching entry fails the whole search, so a partial result does
 * not pass for a complete one.
 */
#include "host/dir_search.h"

#include <algorithm>
#include <utility>

#include "host/dos_name.h"
#include "host/dos_path.h"

namespace host {

namespace {

// One part (name or extension) against its pattern part.
bool PartMatch(const std::string& pattern, std::size_t p_begin,
               std::size_t p_end, const std::string& name,
               std::size_t n_begin, std::size_t n_end) {
  // j walks the name while i walks the pattern. "FILE?" against "FILE12" ends with j before the
  // "2", so the match fails.
  std::size_t j = n_begin;
  for (std::size_t i = p_begin; i < p_end; ++i) {
    char p = pattern[i];
    // Whatever follows the star in this part is ignored: "A*B" matches "AXYZ".
    if (p == '*') return true;
    if (p == '?') {
      if (j < n_end) ++j;  // at the end of the part "?" matches nothing
      continue;
    }
    if (j >= n_end || AsciiUpper(p) != AsciiUpper(name[j])) return false;
    ++j;
  }
  return j == n_end;
}

// A name that a DOS directory could hold: a plain name without the
// characters that would change what a joined path or pattern means. Host
// files with other names stay invisible, like hidden ones.
bool IsVisibleName(const std::string& name) {
  if (!IsPlainFileName(name)) return false;
  // Read as unsigned, so that bytes from 0x80 up, such as accented letters, are not taken for
  // control characters.
  for (unsigned char c : name) {
    if (c < 0x20 || c == ' ' || c == '\\' || c == '/' || c == ':' ||
        c == '*' || c == '?') {
      return false;
    }
  }
  return true;
}

// The files in the order the search delivers them: by upper-cased name, then
// by name, in byte order.
void InSearchOrder(std::vector<FoundFile> found, std::vector<FoundFile>* out) {
  // Sorts pairs of upper-cased name and index, so each name is converted once and the entries
  // themselves stay in place during the sort.
  std::vector<std::pair<std::string, std::size_t>> keys;
  keys.reserve(found.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    keys.emplace_back(AsciiUpperText(found[i].name), i);
  }
  std::sort(keys.begin(), keys.end(), [&found](const auto& a, const auto& b) {
    // Names that differ in letter case alone tie here and fall to the byte order of the real name:
    // "FILES.BBS" comes before "files.bbs".
    if (a.first != b.first) return a.first < b.first;
    return found[a.second].name < found[b.second].name;
  });
  out->reserve(found.size());
  // Entries are moved out after the sort, since the comparison still reads their names.
  for (const auto& key : keys) out->push_back(std::move(found[key.second]));
}

}  // namespace

bool DosPatternMatch(const std::string& pattern, const std::string& name) {
  std::size_t p_dot = pattern.rfind('.');
  std::size_t n_dot = name.rfind('.');
  // Without a "." the name part is the whole text and the extension is empty. So "README." matches
  // "README", while "*" does not match "FILES.BBS", whose extension is left over.
  std::size_t p_name_end = p_dot == std::string::npos ? pattern.size() : p_dot;
  std::size_t n_name_end = n_dot == std::string::npos ? name.size() : n_dot;
  std::size_t p_ext = p_dot == std::string::npos ? pattern.size() : p_dot + 1;
  std::size_t n_ext = n_dot == std::string::npos ? name.size() : n_dot + 1;
  return PartMatch(pattern, 0, p_name_end, name, 0, n_name_end) &&
         PartMatch(pattern, p_ext, pattern.size(), name, n_ext, name.size());
}

namespace {

bool VisibleAndMatching(const std::string& name, const std::string& pattern) {
  // Every name matches "*.*": the usual search spares the match.
  return IsVisibleName(name) &&
         (pattern == "*.*" || DosPatternMatch(pattern, name));
}

// The second parameter is unused; it gives this test the signature that VisitFiles expects.
bool VisibleLongName(const std::string& name, const std::string&) {
  if (name.empty() || name[0] == '.') return false;
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

// The regular files (and directories, when asked) of dir whose names pass
// visible, as the host lists them, each with its status taken in the same
// pass.
ReadStatus VisitFiles(Host& host, const std::string& dir,
                      bool (*visible)(const std::string& name,
                                      const std::string& pattern),
                      const std::string& pattern, bool with_directories,
                      const FoundVisitor& found, std::string* err,
                      SpellingSearch* spelling) {
  std::string failed_entry, failure;
  ReadStatus listed = host.ListDirectoryWithStatus(
      dir,
      [&](const std::string& name, const FileStatus& status) {
        // Comes before the filters, so spelling also sees names that are skipped, even after an
        // entry has failed.
        if (spelling != nullptr) spelling->See(name);
        // The name is tested before the status, so an entry that cannot be examined does no harm
        // when the search would not deliver it. After the first failure nothing more is reported.
        if (!failed_entry.empty() || !visible(name, pattern)) return;
        if (status.type == EntryType::kError) {
          failed_entry = name;
          failure = status.error;
          return;
        }
        bool is_directory = status.type == EntryType::kDirectory;
        if (status.type == EntryType::kFile ||
            (is_directory && with_directories)) {
          found(name, status);
        }
      },
      err);
  // A failed listing takes precedence over a failed entry and keeps the reason the host gave.
  if (listed != ReadStatus::kOk) return listed;
  if (!failed_entry.empty()) {
    *err = failed_entry + ": " + failure;
    return ReadStatus::kError;
  }
  return ReadStatus::kOk;
}

// What a visit found, in search order.
ReadStatus Gathered(const std::function<ReadStatus(const FoundVisitor&)>& visit,
                    std::vector<FoundFile>* result) {
  // Cleared first and filled after a successful visit, so on failure the caller gets an empty
  // result, not the entries found so far.
  result->clear();
  std::vector<FoundFile> found;
  ReadStatus status =
      visit([&found](const std::string& name, const FileStatus& entry) {
        FoundFile file;
        file.name = name;
        file.size = entry.size;
        file.modified = entry.modified;
        file.is_directory = entry.type == EntryType::kDirectory;
        found.push_back(std::move(file));
      });
  if (status != ReadStatus::kOk) return status;
  InSearchOrder(std::move(found), result);
  return ReadStatus::kOk;
}

}  // namespace

// Uses the same name tests as the searches, so the answers agree; it looks at the name alone and
// does not touch the disk.
bool SearchFinds(const std::string& name, bool long_names) {
  return long_names ? VisibleLongName(name, std::string())
                    : VisibleAndMatching(name, "*.*");
}

ReadStatus SearchDirectory(Host& host, const std::string& dos_pattern,
                           const FoundVisitor& found, std::string* err,
                           bool with_directories, SpellingSearch* spelling) {
  // Splits after the last separator: "C:\AREA\*.ZIP" gives the directory "C:\AREA\" and the
  // pattern "*.ZIP".
  std::size_t split = dos_pattern.size();
  while (split > 0 && !IsSeparator(dos_pattern[split - 1])) --split;
  if (split == 0 && dos_pattern.size() >= 2 && dos_pattern[1] == ':') {
    split = 2;  // "C:*.*": the drive's current directory
  }
  std::string pattern = dos_pattern.substr(split);
  // A path ending in a separator names no entry to look for.
  if (pattern.empty()) return ReadStatus::kNotFound;
  std::string dir = ".";
  if (split != 0 && !HostPath(host, dos_pattern.substr(0, split), &dir, err)) {
    return ReadStatus::kError;
  }
  return VisitFiles(host, dir, VisibleAndMatching, pattern, with_directories,
                    found, err, spelling);
}

ReadStatus SearchAllFiles(Host& host, const std::string& dos_dir,
                          const FoundVisitor& found, std::string* err,
                          SpellingSearch* spelling) {
  std::string dir;
  // An empty directory name stands for the current directory and skips the path conversion.
  if (!dos_dir.empty() && !HostPath(host, dos_dir, &dir, err)) {
    return ReadStatus::kError;
  }
  return VisitFiles(host, dir.empty() ? std::string(".") : dir,
                    VisibleLongName, std::string(), false, found, err,
                    spelling);
}

ReadStatus FindFiles(Host& host, const std::string& dos_pattern,
                     std::vector<FoundFile>* result, std::string* err,
                     bool with_directories) {
  return Gathered(
      [&](const FoundVisitor& found) {
        return SearchDirectory(host, dos_pattern, found, err,
                               with_directories);
      },
      result);
}

ReadStatus FindAllFiles(Host& host, const std::string& dos_dir,
                        std::vector<FoundFile>* result, std::string* err) {
  return Gathered(
      [&](const FoundVisitor& found) {
        return SearchAllFiles(host, dos_dir, found, err);
      },
      result);
}

}  // namespace host
