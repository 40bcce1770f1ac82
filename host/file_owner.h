#ifndef VELDRIX_HOST_FILE_OWNER_H_
#define VELDRIX_HOST_FILE_OWNER_H_

#include "host/host.h"

namespace host {

/// Owns an open host file and closes it on every way out of its scope, an
/// exception included, so that no handle is left behind. Close() closes it
/// earlier and tells whether the data reached the file.
class FileOwner {
 public:
  FileOwner(Host& host, FileHandle file) : host_(host), file_(file) {}
  ~FileOwner() {
    if (file_ >= 0) host_.Close(file_);
  }
  FileOwner(const FileOwner&) = delete;
  FileOwner& operator=(const FileOwner&) = delete;

  bool is_open() const { return file_ >= 0; }
  FileHandle get() const { return file_; }

  /// Closes the file now; false when what was buffered could not be
  /// written out (or nothing was open).
  bool Close() {
    if (file_ < 0) return false;
    FileHandle file = file_;
    file_ = -1;
    return host_.Close(file);
  }

 private:
  Host& host_;
  FileHandle file_;
};

}  // namespace host

#endif  // VELDRIX_HOST_FILE_OWNER_H_
