#ifndef VELDRIX_LISTS_AREA_DIRECTORY_H_
#define VELDRIX_LISTS_AREA_DIRECTORY_H_

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/dir_search.h"
#include "util/charset.h"

/// The name a directory entry is filed under in the index: upper case by
/// the character set's table, and "." at the end of a name without one, as
/// the DOS search takes FOO and FOO. for the same name.
std::string DirectoryLookupKey(const std::string& name,
                               Charset charset = Charset::kCp437);

/// One listing of an area directory (the directory search of AREADIR +
/// "*.*"), indexed once, so that each line of a description list with many
/// thousand entries is a lookup and not a scan. The maintenance of the
/// description list and the area scan after it share it, so that an entry
/// the maintenance keeps is one the lists show present.
class AreaDirectory {
 public:
  AreaDirectory() = default;
  AreaDirectory(const AreaDirectory&) = delete;
  AreaDirectory& operator=(const AreaDirectory&) = delete;

  /// Takes the listing, in the order of the directory search, and indexes
  /// it by names upper-cased in charset.
  void Assign(std::vector<host::FoundFile> files,
              Charset charset = Charset::kCp437);

  /// Takes the listing of a LONGNAMES area (host::FindAllFiles): names are
  /// found whole, the exact name first, then without regard to letter case
  /// (upper-cased in charset); "?" and "*" are characters like any other.
  void AssignLongNames(std::vector<host::FoundFile> files, Charset charset);

  /// The listing in search order. Sizes and dates may be brought up to
  /// date; names must stay as they are.
  std::vector<host::FoundFile>& files() { return files_; }
  const std::vector<host::FoundFile>& files() const { return files_; }

  /// The first file that the directory search would deliver for name, a
  /// plain name or a pattern with "?" and "*"; nullptr when none. A name
  /// with a path ("\", "/" or ":") is no file of the area and finds
  /// nothing. Each distinct pattern is looked for once. In a LONGNAMES
  /// listing: the file of that name, exact or else ignoring letter case.
  const host::FoundFile* Find(const std::string& name);

  /// The file named like name ignoring ASCII letter case, the exact name
  /// first, as a host-path lookup would take it; nullptr when none.
  const host::FoundFile* FindCaseless(const std::string& name) const;

 private:
  void Index(std::vector<host::FoundFile> files, Charset charset,
             bool long_names);
  const host::FoundFile* FindPattern(const std::string& pattern,
                                     std::size_t wild);

  std::vector<host::FoundFile> files_;
  Charset charset_ = Charset::kCp437;
  bool long_names_ = false;
  // LONGNAMES: the names as they are, sorted, with the index of their file.
  std::vector<std::pair<std::string, std::size_t>> exact_;
  // Lookup keys with the index of their file, sorted by key and then by
  // search order, so that among names equal but for letter case the first
  // in search order wins, as the search itself would have it.
  std::vector<std::pair<std::string, std::size_t>> keys_;
  std::map<std::string, const host::FoundFile*> pattern_hits_;
};

#endif  // VELDRIX_LISTS_AREA_DIRECTORY_H_
