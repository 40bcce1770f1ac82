#ifndef VELDRIX_LISTS_AREA_DIRECTORY_H_
#define VELDRIX_LISTS_AREA_DIRECTORY_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "host/dir_search.h"
#include "host/dos_path.h"
#include "host/host.h"
#include "util/charset.h"

/// The name a directory entry is filed under in the index: upper case by
/// the character set's table, and "." at the end of a name without one, as
/// the DOS search takes FOO and FOO. for the same name.
std::string DirectoryLookupKey(const std::string& name,
                               Charset charset = Charset::kCp437);

/// Makes room in a vector that is about to take one more item of a listing
/// that may grow large: a few thousand at first, then room for a million at
/// once. Memory that is asked for but not yet written takes no room, while a
/// vector that grows by moving writes everything it holds several times.
template <typename Item>
void MakeRoomInListing(std::vector<Item>* items) {
  constexpr std::size_t kFirstRoom = 4096;
  constexpr std::size_t kLargeRoom = std::size_t{1} << 20;
  if (items->size() < items->capacity()) return;
  items->reserve(items->empty() ? kFirstRoom
                                : std::max(kLargeRoom, 2 * items->size()));
}

/// One file of an area directory, kept small: an area may hold a million of
/// them. Its name lies in the directory's one block of names
/// (AreaDirectory::Name).
struct AreaFile {
  std::uint64_t size = 0;
  // The first eight bytes of the name with ASCII letters in capitals, as a
  // big-endian number (zeros past a shorter name): most names are put in
  // search order by this alone.
  std::uint64_t upper_head = 0;
  std::uint32_t name_at = 0;
  std::uint16_t name_size = 0;  // a name has at most 255 bytes
  std::uint8_t month = 1;
  std::uint8_t day = 1;
  std::int32_t year = 1980;
  std::uint8_t hour = 0;
  std::uint8_t minute = 0;
  std::uint8_t second = 0;
  // In the order of the lookup keys, the file before this one has the same
  // key (a name that differs from it only in letter case).
  bool key_repeats = false;

  host::LocalDateTime Modified() const;
  void SetModified(const host::LocalDateTime& modified);
};

/// One listing of an area directory (the directory search of AREADIR +
/// "*.*", or of every file in a LONGNAMES area), indexed once, so that each
/// line of a description list with many thousand entries is a lookup and
/// not a scan. The maintenance of the description list and the area scan
/// after it share it, so that an entry the maintenance keeps is one the
/// lists show present.
class AreaDirectory {
 public:
  AreaDirectory() = default;
  AreaDirectory(const AreaDirectory&) = delete;
  AreaDirectory& operator=(const AreaDirectory&) = delete;

  /// Searches the directory dir (a DOS-form name ending in a separator, or
  /// empty for the current directory) as FindFiles(dir + "*.*") does, or
  /// with long_names as FindAllFiles(dir) does, and indexes what it found
  /// by names upper-cased in charset. Fails as those fail; the directory is
  /// then empty. spelling, when given, sees every name the host lists there
  /// (host::SearchDirectory).
  host::ReadStatus Read(host::Host& host, const std::string& dir,
                        Charset charset, bool long_names, std::string* err,
                        host::SpellingSearch* spelling = nullptr);

  /// Brings the listing up to date with a file the run has just written
  /// into the directory: the file of that exact name takes the new size and
  /// date, or the file takes its place in search order.
  void PutFile(std::string_view name, std::uint64_t size,
               const host::LocalDateTime& modified);

  /// Takes a listing already in the order of the directory search, and
  /// indexes it by names upper-cased in charset.
  void Assign(const std::vector<host::FoundFile>& files,
              Charset charset = Charset::kCp437);

  /// Takes the listing of a LONGNAMES area (host::FindAllFiles): names are
  /// found whole, the exact name first, then without regard to letter case
  /// (upper-cased in charset); "?" and "*" are characters like any other.
  void AssignLongNames(const std::vector<host::FoundFile>& files,
                       Charset charset);

  /// The listing in search order. Sizes and dates may be brought up to
  /// date; names must stay as they are.
  std::size_t size() const { return files_.size(); }
  const AreaFile& file(std::size_t i) const { return files_[i]; }
  AreaFile& file(std::size_t i) { return files_[i]; }
  std::string_view Name(const AreaFile& file) const {
    return std::string_view(names_).substr(file.name_at, file.name_size);
  }
  std::string_view Name(std::size_t i) const { return Name(files_[i]); }

  /// The first file that the directory search would deliver for name, a
  /// plain name or a pattern with "?" and "*"; nullptr when none. A name
  /// with a path ("\", "/" or ":") is no file of the area and finds
  /// nothing. Each distinct pattern is looked for once. In a LONGNAMES
  /// listing: the file of that name, exact or else ignoring letter case.
  const AreaFile* Find(std::string_view name);

  /// The file named like name ignoring ASCII letter case, the exact name
  /// first, as a host-path lookup would take it; nullptr when none.
  const AreaFile* FindCaseless(std::string_view name) const;

  /// The positions (in search order) of every file filed under the same
  /// lookup key as name.
  std::vector<std::size_t> SameKey(std::string_view name);

 private:
  void Add(std::string_view name, std::uint64_t size,
           const host::LocalDateTime& modified);
  void Index(Charset charset, bool long_names);
  // True when the file at rank at, just put in, keeps the search order the
  // key order (marking the keys it repeats); false when the index must be
  // made anew.
  bool FitsKeyOrder(std::size_t at);
  // The lookup key of a compared with that of b (<0, 0, >0).
  int CompareKeys(std::string_view a, std::string_view b) const;
  // a before b in search order.
  bool Precedes(const AreaFile& a, const AreaFile& b) const;
  // Stores the names in the order of files_.
  void KeepNamesInOrder();
  // The lookup key of name into *key.
  void KeyOf(std::string_view name, std::string* key) const;
  // The lookup key of name compared with key (<0, 0, >0), without making it.
  int CompareKey(std::string_view name, std::string_view key) const;
  std::size_t KeyOrder(std::size_t rank) const {
    return by_key_.empty() ? rank : by_key_[rank];
  }
  // The first rank in key order within [low, high) whose key is not less
  // than key (high when none is).
  std::size_t LowerBoundKey(std::string_view key, std::size_t low,
                            std::size_t high) const;
  // The first in all ranks, when every rank before from is known to have a
  // lesser key.
  std::size_t LowerBoundKeyFrom(std::string_view key, std::size_t from) const;
  const AreaFile* FindPattern(std::string_view pattern, std::size_t wild);

  std::vector<AreaFile> files_;
  std::string names_;  // every name, one after the other
  Charset charset_ = Charset::kCp437;
  bool long_names_ = false;
  // Positions in key order (by lookup key, then by search order), so that
  // among names equal but for letter case the first in search order wins,
  // as the search itself would have it. Empty when that is the search order
  // itself, as it is in most directories.
  std::vector<std::uint32_t> by_key_;
  // LONGNAMES: positions by name as it is, for the exact match.
  std::vector<std::uint32_t> by_name_;
  std::map<std::string, const AreaFile*, std::less<>> pattern_hits_;
  std::size_t next_rank_ = 0;  // rank after the last plain name found
  std::string key_, probe_;    // buffers of the lookups
};

#endif  // VELDRIX_LISTS_AREA_DIRECTORY_H_
