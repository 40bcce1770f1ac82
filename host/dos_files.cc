#include "host/dos_files.h"

#include <vector>

#include "host/dir_search.h"
#include "host/dos_name.h"
#include "host/dos_path.h"
#include "host/file_owner.h"

namespace host {

bool FileExists(Host& host, const std::string& name, std::string* err) {
  if (name.empty()) return false;
  std::string path;
  return HostPath(host, name, &path, err) && host.CanOpenReadWrite(path, err);
}

bool DirectoryExists(Host& host, const std::string& name, std::string* err) {
  if (name.empty()) return false;
  if (IsDriveRoot(name)) return true;
  std::string dir = RemoveBackslash(name);
  if (!dir.empty() && dir.back() == '/') dir.pop_back();
  // The directory search never sees "." and "..", which still name
  // directories as parts of a path ("TEMPDIR=..").
  std::string last = LastComponent(dir);
  bool dots = last == "." || last == "..";
  if (!dots && last.find_first_of("*?") != std::string::npos) {
    std::vector<FoundFile> found;
    return FindFiles(host, dir, &found, err, /*with_directories=*/true) ==
               ReadStatus::kOk &&
           !found.empty();
  }
  // A named directory is looked up directly: the directory search would
  // hide one whose name is longer than DOS allows (mktemp's, a pytest
  // run's), and operators expect TEMP=/tmp/tmp.Xy12AbCd34 to work. Hidden
  // and system entries stay invisible, as in the search.
  if (!dots && (last.empty() || last[0] == '.')) return false;
  std::string path;
  if (!HostPath(host, dir, &path, err)) return false;
  FileStatus status = host.Stat(path);
  if (status.type == EntryType::kError) *err = status.error;
  if (dots) return status.type == EntryType::kDirectory;
  return status.type == EntryType::kDirectory ||
         status.type == EntryType::kFile;
}

bool CanCreateFile(Host& host, const std::string& name, std::string* err) {
  if (name.empty()) return false;
  std::string path;
  if (!HostPath(host, name, &path, err)) return false;
  FileStatus status = host.Stat(path);
  if (status.type == EntryType::kError) {
    *err = status.error;
    return false;
  }
  if (status.type == EntryType::kFile) {
    // Creating it anew would empty it; whether that is allowed is whether
    // it may be opened for writing, which leaves it as it is.
    return status.owner_writable && host.CanOpenReadWrite(path, err);
  }
  if (status.type != EntryType::kMissing) return false;
  // Nothing there: try it. kCreateNew never opens an existing file or a
  // link, so a file that appears meanwhile is not emptied either.
  FileOwner file(host, host.OpenForWriting(path, OpenMode::kCreateNew));
  if (!file.is_open()) return false;
  bool closed = file.Close();
  bool erased = host.RemoveFile(path) == 0;
  return closed && erased;
}

int EraseFile(Host& host, const std::string& name) {
  if (name.empty()) return 2;
  std::string path, err;
  if (!HostPath(host, name, &path, &err)) return 5;
  return host.RemoveFile(path);
}

ReadStatus ReadDosFile(Host& host, const std::string& name,
                       std::string* contents, std::string* err,
                       std::size_t max_bytes) {
  contents->clear();
  std::string path;
  if (!HostPath(host, name, &path, err)) return ReadStatus::kError;
  if (path.empty()) return ReadStatus::kNotFound;
  return host.ReadFile(path, contents, err, max_bytes);
}

}  // namespace host
