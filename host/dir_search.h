#ifndef VELDRIX_HOST_DIR_SEARCH_H_
#define VELDRIX_HOST_DIR_SEARCH_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/dos_path.h"
#include "host/host.h"

namespace host {

/// One entry that the DOS directory search delivers.
struct FoundFile {
  std::string name;       // as it stands on disk, letter case kept
  std::uint64_t size = 0;
  LocalDateTime modified;  // last write, local time
  bool is_directory = false;
};

/// True when name matches the DOS pattern: name and extension (split at the
/// last ".") are matched part by part, "?" matches one character or the end
/// of the part, "*" the rest of the part; letter case is ignored. So "*.*"
/// matches every name, with or without a ".".
bool DosPatternMatch(const std::string& pattern, const std::string& name);

/// True when a regular file of this name is one that the search of every
/// file in its directory delivers: FindFiles with "*.*", or with long_names
/// FindAllFiles.
bool SearchFinds(const std::string& name, bool long_names);

/// Called by SearchDirectory for each entry it finds.
using FoundVisitor =
    std::function<void(const std::string& name, const FileStatus& status)>;

/// The directory search of FindFiles, one pass over the directory without
/// gathering or ordering anything: found is called for each entry that
/// FindFiles would deliver, in the order the host lists them. On kError the
/// entries found before are to be dropped. spelling, when given, sees every
/// name the host lists in the directory, delivered or not, so that the
/// same pass tells how another name is spelled there.
ReadStatus SearchDirectory(Host& host, const std::string& dos_pattern,
                           const FoundVisitor& found, std::string* err,
                           bool with_directories = false,
                           SpellingSearch* spelling = nullptr);

/// The DOS directory search for a DOS-form path whose last component is a
/// pattern (for example "C:\FILES\*.*" or "FILES.BBS"). Finds regular files,
/// and directories too when with_directories is set; never hidden entries
/// (names beginning with "."), system entries (devices, sockets, fifos) or
/// names that a DOS directory could not hold (see IsPlainFileName). Results
/// are ordered by upper-cased name, then by name, in byte order. kNotFound
/// (nothing found) when the directory is not there; kError (err set to the
/// reason, and the entry's name when one entry could not be examined) when
/// it cannot be listed: a directory that cannot be read never passes for an
/// empty one.
ReadStatus FindFiles(Host& host, const std::string& dos_pattern,
                     std::vector<FoundFile>* found, std::string* err,
                     bool with_directories = false);

/// The directory search of a mailbox kept by Linux habits: every regular
/// file of the directory dos_dir (a DOS-form directory name) that is not
/// hidden (a name beginning with "."), whatever its length, blanks and
/// letter case; names holding a control character, which no text line can
/// carry, stay invisible. Same order and statuses as FindFiles.
ReadStatus FindAllFiles(Host& host, const std::string& dos_dir,
                        std::vector<FoundFile>* found, std::string* err);

/// The search of FindAllFiles as SearchDirectory makes it: unordered, one
/// pass, nothing gathered.
ReadStatus SearchAllFiles(Host& host, const std::string& dos_dir,
                          const FoundVisitor& found, std::string* err,
                          SpellingSearch* spelling = nullptr);

}  // namespace host

#endif  // VELDRIX_HOST_DIR_SEARCH_H_
