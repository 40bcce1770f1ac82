#include "host/dos_path.h"

#include <optional>
#include <utility>
#include <vector>

#include "host/dos_name.h"
#include "host/host.h"

namespace host {

namespace {

// The name under which component stands in dir: as written when that exists
// (one stat, the usual case), else the first entry in byte order that equals
// it ignoring case. Sets *missing when there is none, so the components below
// are not looked for in a directory that is not there. False (err set) when
// the entry or the directory cannot be examined.
bool FindComponent(Host& host, const std::string& dir,
                   const std::string& component, std::string* found,
                   bool* missing, std::string* err) {
  bool settled = false;
  if (!SpellingWithoutListing(host, dir, component, found, &settled, err)) {
    return false;
  }
  if (settled) return true;
  std::vector<std::string> names;
  ReadStatus listed = host.ListDirectory(dir.empty() ? "." : dir, &names, err);
  if (listed == ReadStatus::kError) return false;
  SpellingSearch search(component);
  for (const std::string& name : names) search.See(name);
  if (!search.found()) {
    *missing = true;
    return true;
  }
  *found = search.spelling();
  return true;
}

}  // namespace

SpellingSearch::SpellingSearch(std::string component)
    : component_(std::move(component)) {}

void SpellingSearch::See(const std::string& name) {
  if (as_written_ || !SameIgnoringAsciiCase(name, component_)) return;
  if (name == component_) {  // a dangling link: as written
    as_written_ = true;
    best_.clear();
    return;
  }
  if (best_.empty() || name < best_) best_ = name;
}

bool SpellingWithoutListing(Host& host, const std::string& dir,
                            const std::string& component, std::string* found,
                            bool* settled, std::string* err) {
  *found = component;
  *settled = true;
  FileStatus status = host.Stat(JoinHostPath(dir, component));
  if (status.type == EntryType::kError) {
    *err = status.error;
    return false;
  }
  if (status.type != EntryType::kMissing) return true;
  // Of the spellings that differ only in ASCII case, the one in capitals
  // comes first in byte order: when it is there, the listing would choose
  // it, so a large directory is not listed for it. Not when the name as
  // written is a dangling link, which the listing would choose instead.
  std::string upper = AsciiUpperText(component);
  if (upper != component && !status.is_link) {
    FileStatus caps = host.Stat(JoinHostPath(dir, upper));
    if (caps.type == EntryType::kFile || caps.type == EntryType::kDirectory ||
        caps.type == EntryType::kOther) {
      *found = std::move(upper);
      return true;
    }
  }
  *settled = false;
  return true;
}

std::string JoinHostPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

std::string HostDirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string HostNameOf(const std::string& path) {
  return path.substr(path.rfind('/') + 1);
}

bool HostPath(Host& host, const std::string& dos_name, std::string* out,
              std::string* err) {
  out->clear();
  if (dos_name.empty()) return true;
  std::string path;
  std::size_t pos = 0;
  if (dos_name.size() >= 2 && IsDriveLetter(dos_name[0]) &&
      dos_name[1] == ':') {
    pos = 2;
    if (pos < dos_name.size() && IsSeparator(dos_name[pos])) {
      std::optional<std::string> root =
          host.GetEnv(std::string("VELDRIX_DRIVE_") + AsciiUpper(dos_name[0]));
      path = root && !root->empty() ? *root : "/";
    }
    // Without a separator the name is relative to the current directory.
  } else if (IsSeparator(dos_name[0])) {
    path.assign(1, '/');
  }

  bool missing = false;
  while (pos < dos_name.size()) {
    std::size_t end = pos;
    while (end < dos_name.size() && !IsSeparator(dos_name[end])) ++end;
    std::string component = dos_name.substr(pos, end - pos);
    pos = end + 1;
    if (component.empty()) continue;
    if (component != "." && component != ".." && !missing) {
      std::string found;
      if (!FindComponent(host, path, component, &found, &missing, err)) {
        return false;
      }
      component = std::move(found);
    }
    path = JoinHostPath(path, component);
  }
  *out = path.empty() ? "." : path;
  return true;
}

}  // namespace host
