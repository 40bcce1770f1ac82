#include "lists/area_directory.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "host/dos_name.h"
#include "util/strings.h"

namespace {

// Eight bytes in big-endian order, so that comparing the numbers compares
// the bytes in byte order.
std::uint64_t Load64(const char* bytes) {
  std::uint64_t value;
  std::memcpy(&value, bytes, sizeof value);
  return __builtin_bswap64(value);
}

// Every ASCII lower-case letter among the eight bytes in capitals, all at
// once.
std::uint64_t AsciiUpperWord(std::uint64_t value) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHigh = kOnes * 0x80;
  const std::uint64_t low7 = value & ~kHigh;
  const std::uint64_t from_a = low7 + kOnes * (0x80 - 'a');      // >= 'a'
  const std::uint64_t past_z = low7 + kOnes * (0x80 - 'z' - 1);  // > 'z'
  const std::uint64_t letters = from_a & ~past_z & ~value & kHigh;
  return value - (letters >> 2);  // 0x80 >> 2 is the case bit 0x20
}

// The order of the directory search: by upper-cased name (ASCII letters
// only), then by name, in byte order. Eight bytes at a time while both
// names have them.
int CompareUpper(std::string_view a, std::string_view b) {
  std::size_t common = std::min(a.size(), b.size());
  std::size_t i = 0;
  for (; i + 8 <= common; i += 8) {
    const std::uint64_t x = AsciiUpperWord(Load64(a.data() + i));
    const std::uint64_t y = AsciiUpperWord(Load64(b.data() + i));
    if (x != y) return x < y ? -1 : 1;
  }
  for (; i < common; ++i) {
    unsigned char x = static_cast<unsigned char>(host::AsciiUpper(a[i]));
    unsigned char y = static_cast<unsigned char>(host::AsciiUpper(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return 0;
}

bool InSearchOrder(std::string_view a, std::string_view b) {
  int upper = CompareUpper(a, b);
  if (upper != 0) return upper < 0;
  return a < b;
}

// AreaFile::upper_head of a name.
std::uint64_t UpperHead(std::string_view name) {
  char bytes[8] = {};
  std::memcpy(bytes, name.data(), std::min<std::size_t>(name.size(), 8));
  return AsciiUpperWord(Load64(bytes));
}

}  // namespace

std::string DirectoryLookupKey(const std::string& name, Charset charset) {
  std::string key = CharsetUpperText(charset, name);
  if (key.find('.') == std::string::npos) key += '.';
  return key;
}

host::LocalDateTime AreaFile::Modified() const {
  host::LocalDateTime modified;
  modified.year = year;
  modified.month = month;
  modified.day = day;
  modified.hour = hour;
  modified.minute = minute;
  modified.second = second;
  return modified;
}

void AreaFile::SetModified(const host::LocalDateTime& modified) {
  year = modified.year;
  month = static_cast<std::uint8_t>(modified.month);
  day = static_cast<std::uint8_t>(modified.day);
  hour = static_cast<std::uint8_t>(modified.hour);
  minute = static_cast<std::uint8_t>(modified.minute);
  second = static_cast<std::uint8_t>(modified.second);
}

void AreaDirectory::Add(std::string_view name, std::uint64_t size,
                        const host::LocalDateTime& modified) {
  MakeRoomInListing(&files_);
  // The names grow with the files: sixteen bytes a file.
  if (names_.size() + name.size() > names_.capacity()) {
    names_.reserve(std::max(names_.size() + name.size(),
                            files_.capacity() * 16));
  }
  AreaFile file;
  file.name_at = static_cast<std::uint32_t>(names_.size());
  file.name_size = static_cast<std::uint16_t>(name.size());
  file.upper_head = UpperHead(name);
  file.size = size;
  file.SetModified(modified);
  names_ += name;
  files_.push_back(file);
}

host::ReadStatus AreaDirectory::Read(host::Host& host, const std::string& dir,
                                     Charset charset, bool long_names,
                                     std::string* err,
                                     host::SpellingSearch* spelling) {
  files_.clear();
  names_.clear();
  auto found = [this](const std::string& name, const host::FileStatus& entry) {
    Add(name, entry.size, entry.modified);
  };
  host::ReadStatus status =
      long_names
          ? host::SearchAllFiles(host, dir, found, err, spelling)
          : host::SearchDirectory(host, dir + "*.*", found, err, false,
                                  spelling);
  if (status != host::ReadStatus::kOk) {
    files_.clear();
    names_.clear();
  }
  std::sort(files_.begin(), files_.end(),
            [this](const AreaFile& a, const AreaFile& b) {
              return Precedes(a, b);
            });
  KeepNamesInOrder();
  Index(charset, long_names);
  return status;
}

bool AreaDirectory::Precedes(const AreaFile& a, const AreaFile& b) const {
  if (a.upper_head != b.upper_head) return a.upper_head < b.upper_head;
  return InSearchOrder(Name(a), Name(b));
}

void AreaDirectory::PutFile(std::string_view name, std::uint64_t size,
                            const host::LocalDateTime& modified) {
  Add(name, size, modified);
  const AreaFile added = files_.back();
  files_.pop_back();
  auto at = std::lower_bound(files_.begin(), files_.end(), added,
                             [this](const AreaFile& a, const AreaFile& b) {
                               return Precedes(a, b);
                             });
  if (at != files_.end() && Name(*at) == name) {
    names_.resize(added.name_at);  // the name is there already
    at->size = size;
    at->SetModified(modified);
    return;
  }
  const auto rank = static_cast<std::size_t>(files_.insert(at, added) -
                                            files_.begin());
  // Most listings are in key order as they are: then only the neighbours
  // are looked at, not every name again.
  if (long_names_ || !by_key_.empty() || !FitsKeyOrder(rank)) {
    Index(charset_, long_names_);
    return;
  }
  pattern_hits_.clear();  // they point into the listing
  next_rank_ = 0;
}

bool AreaDirectory::FitsKeyOrder(std::size_t at) {
  const int before = at > 0 ? CompareKeys(Name(at - 1), Name(at)) : -1;
  const int after =
      at + 1 < files_.size() ? CompareKeys(Name(at), Name(at + 1)) : -1;
  if (before > 0 || after > 0) return false;
  files_[at].key_repeats = before == 0;
  if (at + 1 < files_.size()) files_[at + 1].key_repeats = after == 0;
  return true;
}

int AreaDirectory::CompareKeys(std::string_view a, std::string_view b) const {
  // As the keys compare as strings, without making them: byte by byte in
  // unsigned order, a name's key ending in the "." that a DOS name without
  // one gets.
  const std::size_t a_size =
      a.size() + (long_names_ || a.find('.') != std::string_view::npos ? 0 : 1);
  const std::size_t b_size =
      b.size() + (long_names_ || b.find('.') != std::string_view::npos ? 0 : 1);
  const std::size_t common = std::min(a_size, b_size);
  for (std::size_t i = 0; i < common; ++i) {
    const auto x = static_cast<unsigned char>(
        i < a.size() ? CharsetUpCase(charset_, a[i]) : '.');
    const auto y = static_cast<unsigned char>(
        i < b.size() ? CharsetUpCase(charset_, b[i]) : '.');
    if (x != y) return x < y ? -1 : 1;
  }
  if (a_size == b_size) return 0;
  return a_size < b_size ? -1 : 1;
}

void AreaDirectory::KeepNamesInOrder() {
  // The names were stored in the order the directory gave them; every pass
  // after the sort reads them in search order, which would make each name a
  // miss of the processor's cache in a large listing.
  constexpr std::size_t kAhead = 8;
  std::string sorted;
  sorted.reserve(names_.size());
  for (std::size_t i = 0; i < files_.size(); ++i) {
    if (i + kAhead < files_.size()) {
      __builtin_prefetch(names_.data() + files_[i + kAhead].name_at);
    }
    AreaFile& file = files_[i];
    const auto at = static_cast<std::uint32_t>(sorted.size());
    sorted.append(names_, file.name_at, file.name_size);
    file.name_at = at;
  }
  names_.swap(sorted);
}

void AreaDirectory::Assign(const std::vector<host::FoundFile>& files,
                           Charset charset) {
  files_.clear();
  names_.clear();
  for (const host::FoundFile& file : files) {
    Add(file.name, file.size, file.modified);
  }
  Index(charset, false);
}

void AreaDirectory::AssignLongNames(const std::vector<host::FoundFile>& files,
                                    Charset charset) {
  files_.clear();
  names_.clear();
  for (const host::FoundFile& file : files) {
    Add(file.name, file.size, file.modified);
  }
  Index(charset, true);
}

void AreaDirectory::KeyOf(std::string_view name, std::string* key) const {
  // A long name is found whole; a DOS name also with a "." added.
  key->resize(name.size() + 1);
  char* out = key->data();
  bool dot = long_names_;
  for (char c : name) {
    dot = dot || c == '.';
    *out++ = CharsetUpCase(charset_, c);
  }
  if (dot) {
    key->pop_back();
  } else {
    *out = '.';
  }
}

int AreaDirectory::CompareKey(std::string_view name, std::string_view key) const {
  // Byte by byte as the strings compare, in unsigned order.
  const std::size_t n = name.size();
  bool dot = long_names_;
  std::size_t i = 0;
  for (; i < n && i < key.size(); ++i) {
    const char c = CharsetUpCase(charset_, name[i]);
    dot = dot || name[i] == '.';
    if (c != key[i]) {
      return static_cast<unsigned char>(c) < static_cast<unsigned char>(key[i])
                 ? -1
                 : 1;
    }
  }
  if (i < n) return 1;  // key ends first
  if (!dot) {
    // The name's key ends in the "." that was added.
    if (i == key.size()) return 1;
    if (key[i] != '.') return '.' < static_cast<unsigned char>(key[i]) ? -1 : 1;
    ++i;
  }
  return i < key.size() ? -1 : 0;
}

void AreaDirectory::Index(Charset charset, bool long_names) {
  charset_ = charset;
  long_names_ = long_names;
  pattern_hits_.clear();
  next_rank_ = 0;
  by_key_.clear();
  by_name_.clear();
  // Most directories have their keys in search order already: then the
  // search order is the key order, and no second order is kept.
  bool in_order = true;
  if (!files_.empty()) files_[0].key_repeats = false;
  for (std::size_t i = 1; i < files_.size() && in_order; ++i) {
    const int order = CompareKeys(Name(i - 1), Name(i));
    in_order = order <= 0;
    files_[i].key_repeats = order == 0;
  }
  if (!in_order) {
    std::string key;
    std::vector<std::pair<std::string, std::uint32_t>> keyed;
    keyed.reserve(files_.size());
    for (std::size_t i = 0; i < files_.size(); ++i) {
      KeyOf(Name(i), &key);
      keyed.emplace_back(key, static_cast<std::uint32_t>(i));
    }
    std::sort(keyed.begin(), keyed.end());
    by_key_.reserve(keyed.size());
    for (std::size_t rank = 0; rank < keyed.size(); ++rank) {
      by_key_.push_back(keyed[rank].second);
      files_[keyed[rank].second].key_repeats =
          rank > 0 && keyed[rank].first == keyed[rank - 1].first;
    }
  }
  if (long_names_) {
    by_name_.resize(files_.size());
    for (std::size_t i = 0; i < files_.size(); ++i) {
      by_name_[i] = static_cast<std::uint32_t>(i);
    }
    std::sort(by_name_.begin(), by_name_.end(),
              [this](std::uint32_t a, std::uint32_t b) {
                if (Name(a) != Name(b)) {
                  return Name(a) < Name(b);
                }
                return a < b;
              });
  }
}

std::size_t AreaDirectory::LowerBoundKey(std::string_view key,
                                         std::size_t low,
                                         std::size_t high) const {
  while (low < high) {
    std::size_t mid = low + (high - low) / 2;
    if (CompareKey(Name(KeyOrder(mid)), key) < 0) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return low;
}

std::size_t AreaDirectory::LowerBoundKeyFrom(std::string_view key,
                                             std::size_t from) const {
  // Steps of 1, 2, 4, ... from there find the stretch that holds it: a name
  // a few files on costs a few comparisons, one far away twice a search.
  std::size_t low = from, high = files_.size(), step = 1;
  while (step <= files_.size() - low) {
    const std::size_t probe = low + step - 1;
    if (CompareKey(Name(KeyOrder(probe)), key) >= 0) {
      high = probe;
      break;
    }
    low = probe + 1;
    step *= 2;
  }
  return LowerBoundKey(key, low, high);
}

const AreaFile* AreaDirectory::Find(std::string_view name) {
  if (long_names_) {
    auto exact = std::partition_point(
        by_name_.begin(), by_name_.end(),
        [this, name](std::uint32_t at) { return Name(at) < name; });
    if (exact != by_name_.end() && Name(*exact) == name) {
      return &files_[*exact];
    }
  } else {
    // The listing holds no name with a path in it; a pattern with one
    // might still match where the path stands after a wildcard.
    std::size_t wild = std::string_view::npos;
    for (std::size_t i = 0; i < name.size(); ++i) {
      const char c = name[i];
      if (c == '\\' || c == '/' || c == ':') return nullptr;
      if ((c == '?' || c == '*') && wild == std::string_view::npos) wild = i;
    }
    if (wild != std::string_view::npos) return FindPattern(name, wild);
  }
  KeyOf(name, &key_);
  // Description lists mostly follow the directory's order: the file after
  // the one found last is tried before the index is searched, and when the
  // name lies beyond it, the search starts there.
  std::size_t from = 0;
  if (next_rank_ < files_.size()) {
    const AreaFile& next = files_[KeyOrder(next_rank_)];
    const int order = CompareKey(Name(next), key_);
    if (order == 0 && !next.key_repeats) {
      ++next_rank_;
      return &next;
    }
    if (order < 0) from = next_rank_ + 1;
  }
  std::size_t rank = from > 0 ? LowerBoundKeyFrom(key_, from)
                              : LowerBoundKey(key_, 0, files_.size());
  // After a name that is not there, the next one is likely the file that
  // stands where it would have been.
  next_rank_ = rank;
  if (rank == files_.size()) return nullptr;
  const AreaFile& file = files_[KeyOrder(rank)];
  if (CompareKey(Name(file), key_) != 0) return nullptr;
  next_rank_ = rank + 1;
  return &file;
}

std::vector<std::size_t> AreaDirectory::SameKey(std::string_view name) {
  std::vector<std::size_t> same;
  KeyOf(name, &key_);
  for (std::size_t rank = LowerBoundKey(key_, 0, files_.size());
       rank < files_.size(); ++rank) {
    std::size_t at = KeyOrder(rank);
    if (CompareKey(Name(at), key_) != 0) break;
    same.push_back(at);
  }
  return same;
}

const AreaFile* AreaDirectory::FindCaseless(std::string_view name) const {
  // Names equal but for ASCII case stand together in search order, the
  // first of them first.
  auto first = std::partition_point(
      files_.begin(), files_.end(), [this, name](const AreaFile& file) {
        return CompareUpper(Name(file), name) < 0;
      });
  const AreaFile* best = nullptr;
  for (auto it = first;
       it != files_.end() && CompareUpper(Name(*it), name) == 0; ++it) {
    if (Name(*it) == name) return &*it;
    if (best == nullptr) best = &*it;
  }
  return best;
}

// Every name that a pattern matches starts with the pattern's characters
// before its first wildcard, so only that stretch of the index is tried; of
// the names that match, the search would deliver the first in its order.
const AreaFile* AreaDirectory::FindPattern(std::string_view pattern,
                                           std::size_t wild) {
  auto cached = pattern_hits_.find(pattern);
  if (cached != pattern_hits_.end()) return cached->second;
  const std::string pattern_text(pattern);
  const std::string prefix =
      CharsetUpperText(charset_, std::string(pattern.substr(0, wild)));
  std::size_t first = files_.size();
  for (std::size_t rank = LowerBoundKey(prefix, 0, files_.size());
       rank < files_.size(); ++rank) {
    std::size_t at = KeyOrder(rank);
    KeyOf(Name(at), &probe_);
    if (probe_.compare(0, prefix.size(), prefix) != 0) break;
    if (at < first &&
        host::DosPatternMatch(pattern_text, std::string(Name(at)))) {
      first = at;
    }
  }
  const AreaFile* hit = first < files_.size() ? &files_[first] : nullptr;
  pattern_hits_.emplace(pattern_text, hit);
  return hit;
}
