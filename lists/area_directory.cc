#include "lists/area_directory.h"

#include <algorithm>

#include "host/dos_name.h"
#include "util/strings.h"

std::string DirectoryLookupKey(const std::string& name, Charset charset) {
  std::string key = CharsetUpperText(charset, name);
  if (key.find('.') == std::string::npos) key += '.';
  return key;
}

void AreaDirectory::Assign(std::vector<host::FoundFile> files,
                           Charset charset) {
  Index(std::move(files), charset, false);
}

void AreaDirectory::AssignLongNames(std::vector<host::FoundFile> files,
                                    Charset charset) {
  Index(std::move(files), charset, true);
}

void AreaDirectory::Index(std::vector<host::FoundFile> files, Charset charset,
                          bool long_names) {
  files_ = std::move(files);
  charset_ = charset;
  long_names_ = long_names;
  pattern_hits_.clear();
  keys_.clear();
  exact_.clear();
  keys_.reserve(files_.size());
  for (std::size_t i = 0; i < files_.size(); ++i) {
    // A long name is found whole; a DOS name also with a "." added.
    keys_.emplace_back(long_names
                           ? CharsetUpperText(charset_, files_[i].name)
                           : DirectoryLookupKey(files_[i].name, charset_),
                       i);
    if (long_names) exact_.emplace_back(files_[i].name, i);
  }
  std::sort(keys_.begin(), keys_.end());
  std::sort(exact_.begin(), exact_.end());
}

const host::FoundFile* AreaDirectory::Find(const std::string& name) {
  if (long_names_) {
    auto exact = std::lower_bound(exact_.begin(), exact_.end(),
                                  std::make_pair(name, std::size_t{0}));
    if (exact != exact_.end() && exact->first == name) {
      return &files_[exact->second];
    }
    std::string key = CharsetUpperText(charset_, name);
    auto it = std::lower_bound(keys_.begin(), keys_.end(),
                               std::make_pair(key, std::size_t{0}));
    if (it == keys_.end() || it->first != key) return nullptr;
    return &files_[it->second];
  }
  // The listing holds no name with a path in it; a pattern with one might
  // still match where the path stands after a wildcard.
  if (name.find_first_of("\\/:") != std::string::npos) return nullptr;
  std::size_t wild = name.find_first_of("?*");
  if (wild != std::string::npos) return FindPattern(name, wild);
  std::string key = DirectoryLookupKey(name, charset_);
  auto it = std::lower_bound(keys_.begin(), keys_.end(),
                             std::make_pair(key, std::size_t{0}));
  if (it == keys_.end() || it->first != key) return nullptr;
  return &files_[it->second];
}

const host::FoundFile* AreaDirectory::FindCaseless(
    const std::string& name) const {
  const host::FoundFile* best = nullptr;
  for (const host::FoundFile& file : files_) {
    if (file.name == name) return &file;
    if (best == nullptr && host::SameIgnoringAsciiCase(file.name, name)) {
      best = &file;
    }
  }
  return best;
}

// Every name that a pattern matches starts with the pattern's characters
// before its first wildcard, so only that stretch of the index is tried; of
// the names that match, the search would deliver the first in its order.
const host::FoundFile* AreaDirectory::FindPattern(const std::string& pattern,
                                                  std::size_t wild) {
  auto cached = pattern_hits_.find(pattern);
  if (cached != pattern_hits_.end()) return cached->second;
  std::string prefix = CharsetUpperText(charset_, pattern.substr(0, wild));
  auto it = std::lower_bound(keys_.begin(), keys_.end(),
                             std::make_pair(prefix, std::size_t{0}));
  std::size_t first = files_.size();
  for (; it != keys_.end() && it->first.compare(0, prefix.size(), prefix) == 0;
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
