#include "host/replacement.h"

#include "host/dos_path.h"

namespace host {

bool StartReplacement(Host& host, const std::string& path, Replacement* r,
                      std::string* err) {
  *r = Replacement{};
  std::string target;
  if (!host.ResolveForWriting(path, &target, err)) return false;
  FileStatus status = host.Stat(target);
  switch (status.type) {
    case EntryType::kError:
      *err = status.error;
      return false;
    case EntryType::kDirectory:
      return false;
    case EntryType::kFile:
      // DOS's read-only attribute: a rename would replace such a file, DOS
      // would not write it.
      if (!status.owner_writable) return false;
      break;
    case EntryType::kOther:
      // A device has no contents to keep whole, and renaming over it would
      // take it away: it is written as it is.
      r->file = host.OpenForWriting(target, OpenMode::kTruncate);
      if (r->file < 0) return false;
      r->target = target;
      return true;
    case EntryType::kMissing:
      break;
  }
  std::string temp;
  std::string hidden_name = ".";
  hidden_name += HostNameOf(target);
  hidden_name += ".XXXXXX";
  std::string hidden = JoinHostPath(HostDirectoryOf(target), hidden_name);
  FileHandle file = host.CreateUniqueFile(hidden, &temp, err);
  if (file < 0) return false;
  r->target = std::move(target);
  r->temp = std::move(temp);
  r->file = file;
  return true;
}

bool FinishReplacement(Host& host, Replacement* r, std::string* err) {
  if (r->temp.empty()) {
    bool closed = host.Close(r->file);
    r->file = -1;
    return closed;
  }
  bool done = host.MatchPermissions(r->file, r->target, err) &&
              host.SyncFile(r->file, err);
  // Closed in any case, so that no descriptor is left behind.
  done = host.Close(r->file) && done;
  r->file = -1;
  done = done && host.ReplaceFile(r->temp, r->target, err);
  if (!done) host.RemoveFile(r->temp);
  r->temp.clear();
  return done;
}

void DropReplacement(Host& host, Replacement* r) {
  if (r->file >= 0) host.Close(r->file);
  if (!r->temp.empty()) host.RemoveFile(r->temp);
  r->file = -1;
  r->temp.clear();
}

}  // namespace host
