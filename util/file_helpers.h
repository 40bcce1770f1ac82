#ifndef VELDRIX_UTIL_FILE_HELPERS_H_
#define VELDRIX_UTIL_FILE_HELPERS_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "host/host.h"

// Small tests on DOS-form names. None prints or ends the run; every failure of
// the operating system becomes the result. Where a test cannot be answered
// (a directory on the way cannot be examined or listed), it is false with err
// set to the system's reason: "cannot tell" never passes for "no".

/// The regular file can be opened for reading and writing (false for a
/// read-only file, a directory, the empty name).
bool FileExists(host::Host& host, const std::string& name, std::string* err);

/// 1 to 12 characters once trailing blanks are gone, no blank, at most one
/// ".", not beginning with ".". Drives and paths are not looked at.
bool IsPlainFileName(const std::string& name);

/// A drive root ("C:", "C:\", "\"), or the directory search finds an entry of
/// that name, directories included (so an existing file counts as well).
bool DirectoryExists(host::Host& host, const std::string& name,
                     std::string* err);

/// A file of that name can be written by the run. A missing file is created,
/// closed and erased again; an existing one is left exactly as it was.
bool CanCreateFile(host::Host& host, const std::string& name, std::string* err);

/// Reads the whole file of that DOS name (or its first max_bytes bytes), as
/// Host::ReadFile does; a name that cannot be looked up is kError.
host::ReadStatus ReadDosFile(host::Host& host, const std::string& name,
                             std::string* contents, std::string* err,
                             std::size_t max_bytes = SIZE_MAX);

/// name with a trailing backslash where one belongs ("D:" stays, "" gives
/// "\").
std::string AddBackslash(const std::string& name);

/// name without one trailing backslash.
std::string RemoveBackslash(const std::string& name);

/// Deletes the file; 0, or the DOS error code (2 missing, 5 denied, also
/// when the name cannot be looked up).
int EraseFile(host::Host& host, const std::string& name);

#endif  // VELDRIX_UTIL_FILE_HELPERS_H_
