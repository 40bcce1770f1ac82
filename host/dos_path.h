#ifndef VELDRIX_HOST_DOS_PATH_H_
#define VELDRIX_HOST_DOS_PATH_H_

#include <string>
#include <utility>

namespace host {

struct Host;

/// Maps a DOS-form name onto a host path: "\" and "/" separate directories;
/// "X:\PATH" starts at $VELDRIX_DRIVE_X (else "/"); "X:" and "X:NAME" are the
/// current directory; "\PATH" starts at "/"; anything else is relative to the
/// current directory. Each component that exists is looked up ignoring ASCII
/// letter case: the exact name first, else the first match in byte order.
/// Components that do not exist are kept as written. The empty name maps to
/// the empty path. False (err set to the system's reason) when a directory
/// on the way cannot be examined or listed: a name that cannot be looked up
/// is never guessed.
bool HostPath(Host& host, const std::string& dos_name, std::string* path,
              std::string* err);

/// The spelling HostPath chooses for component among the names one
/// directory holds, fed every name the host lists there: the first in byte
/// order that equals component ignoring ASCII letter case, or component
/// itself when it is listed as written (a dangling link, which a stat does
/// not find).
class SpellingSearch {
 public:
  explicit SpellingSearch(std::string component);
  void See(const std::string& name);
  /// True when a name other than component is chosen; else component is
  /// missing, or there as written.
  bool found() const { return !best_.empty(); }
  const std::string& spelling() const { return best_; }
  const std::string& component() const { return component_; }

 private:
  std::string component_;
  std::string best_;
  bool as_written_ = false;
};

/// How component stands in the host directory dir, found as HostPath finds
/// each component but without listing the directory: as written, else in
/// capitals. *settled is false when neither is there, since only the names
/// of the whole directory could tell then (a SpellingSearch); else *found is
/// HostPath's choice. False (err set) when the entry cannot be examined.
bool SpellingWithoutListing(Host& host, const std::string& dir,
                            const std::string& component, std::string* found,
                            bool* settled, std::string* err);

/// The one joiner of host paths: name inside dir ("" joins to name alone).
std::string JoinHostPath(const std::string& dir, const std::string& name);

/// The directory part of a host path: "." when it has none, "/" for a name
/// in the root.
std::string HostDirectoryOf(const std::string& path);

/// The last component of a host path.
std::string HostNameOf(const std::string& path);

}  // namespace host

#endif  // VELDRIX_HOST_DOS_PATH_H_
