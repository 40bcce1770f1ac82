#ifndef VELDRIX_TESTS_TEMP_DIRECTORY_H_
#define VELDRIX_TESTS_TEMP_DIRECTORY_H_

#include <string>

/// A fresh directory under the system's temporary directory ($TMPDIR, else
/// /tmp), for the tests that need the real file system. It is removed with
/// everything in it when the object goes, entries without permissions and
/// read-only ones too; links are removed, never followed. path is empty
/// when no directory could be made.
struct TempDirectory {
  explicit TempDirectory(const std::string& prefix = "veldrix");
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  std::string path;
};

#endif  // VELDRIX_TESTS_TEMP_DIRECTORY_H_
