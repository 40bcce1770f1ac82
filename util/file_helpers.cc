#include "util/file_helpers.h"

#include "host/dir_search.h"
#include "host/dos_path.h"
#include "host/host.h"
#include "util/strings.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsDriveLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// "C:", "C:\" and "\" name a drive's root, which is always there. "/" is a
// separator on the host as well, so "C:/" and "/" count too.
bool IsDriveRoot(const std::string& name) {
  if (name.size() == 1) return IsSeparator(name[0]);
  if (name.size() < 2 || name.size() > 3) return false;
  if (!IsDriveLetter(name[0]) || name[1] != ':') return false;
  return name.size() == 2 || IsSeparator(name[2]);
}

// The last component of a DOS name (after the last separator or drive).
std::string LastComponent(const std::string& name) {
  std::size_t pos = name.find_last_of("\\/");
  if (pos != std::string::npos) return name.substr(pos + 1);
  if (name.size() >= 2 && name[1] == ':') return name.substr(2);
  return name;
}

}  // namespace

bool FileExists(host::Host& host, const std::string& name, std::string* err) {
  if (name.empty()) return false;
  std::string path;
  return host::HostPath(host, name, &path, err) &&
         host.CanOpenReadWrite(path, err);
}

bool IsPlainFileName(const std::string& name) {
  std::string trimmed = TrimSide(name, 'T', ' ');
  if (trimmed.empty() || trimmed.size() > 12) return false;
  if (trimmed.find(' ') != std::string::npos) return false;
  if (trimmed.find('.') != trimmed.rfind('.')) return false;
  return trimmed[0] != '.';
}

bool DirectoryExists(host::Host& host, const std::string& name,
                     std::string* err) {
  if (name.empty()) return false;
  if (IsDriveRoot(name)) return true;
  std::string dir = RemoveBackslash(name);
  if (!dir.empty() && dir.back() == '/') dir.pop_back();
  // The directory search never sees "." and "..", which still name
  // directories as parts of a path ("TEMPDIR=..").
  std::string last = LastComponent(dir);
  bool dots = last == "." || last == "..";
  if (!dots && last.find_first_of("*?") != std::string::npos) {
    std::vector<host::FoundFile> found;
    return host::FindFiles(host, dir, &found, err, /*with_directories=*/true) ==
               host::ReadStatus::kOk &&
           !found.empty();
  }
  // A named directory is looked up directly: the directory search would
  // hide one whose name is longer than DOS allows (mktemp's, a pytest
  // run's), and operators expect TEMP=/tmp/tmp.Xy12AbCd34 to work. Hidden
  // and system entries stay invisible, as in the search.
  if (!dots && (last.empty() || last[0] == '.')) return false;
  std::string path;
  if (!host::HostPath(host, dir, &path, err)) return false;
  host::FileStatus status = host.Stat(path);
  if (status.type == host::EntryType::kError) *err = status.error;
  if (dots) return status.type == host::EntryType::kDirectory;
  return status.type == host::EntryType::kDirectory ||
         status.type == host::EntryType::kFile;
}

bool CanCreateFile(host::Host& host, const std::string& name,
                   std::string* err) {
  if (name.empty()) return false;
  std::string path;
  if (!host::HostPath(host, name, &path, err)) return false;
  host::FileStatus status = host.Stat(path);
  if (status.type == host::EntryType::kError) {
    *err = status.error;
    return false;
  }
  if (status.type == host::EntryType::kFile) {
    // Creating it anew would empty it; whether that is allowed is whether
    // it may be opened for writing, which leaves it as it is.
    return status.owner_writable && host.CanOpenReadWrite(path, err);
  }
  if (status.type != host::EntryType::kMissing) return false;
  // Nothing there: try it. kCreateNew never opens an existing file or a
  // link, so a file that appears meanwhile is not emptied either.
  host::FileHandle file = host.OpenForWriting(path, host::OpenMode::kCreateNew);
  if (file < 0) return false;
  bool closed = host.Close(file);
  bool erased = host.RemoveFile(path) == 0;
  return closed && erased;
}

std::string AddBackslash(const std::string& name) {
  if (!name.empty() && name.back() == '\\') return name;
  if (name.find('\\') != std::string::npos) return name + "\\";
  if (!name.empty() && name.back() == ':') return name;
  return name + "\\";
}

std::string RemoveBackslash(const std::string& name) {
  if (!name.empty() && name.back() == '\\') {
    return name.substr(0, name.size() - 1);
  }
  return name;
}

int EraseFile(host::Host& host, const std::string& name) {
  if (name.empty()) return 2;
  std::string path, err;
  if (!host::HostPath(host, name, &path, &err)) return 5;
  return host.RemoveFile(path);
}

host::ReadStatus ReadDosFile(host::Host& host, const std::string& name,
                             std::string* contents, std::string* err,
                             std::size_t max_bytes) {
  contents->clear();
  std::string path;
  if (!host::HostPath(host, name, &path, err)) return host::ReadStatus::kError;
  if (path.empty()) return host::ReadStatus::kNotFound;
  return host.ReadFile(path, contents, err, max_bytes);
}
