#ifndef VELDRIX_HOST_DOS_FILES_H_
#define VELDRIX_HOST_DOS_FILES_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "host/host.h"

namespace host {

// Questions and small deeds on files named in DOS form. None prints or ends
// the run; every failure of the operating system becomes the result. Where
// a question cannot be answered (a directory on the way cannot be examined
// or listed), the answer is false with err set to the system's reason:
// "cannot tell" never passes for "no".

/// Despite its name: true when the name leads to a regular file that could
/// be opened for reading and writing now, as DOS's open for update would.
/// So a file without the owner's write bit, a directory and the empty name
/// all answer false, as a file that is not there does.
bool FileExists(Host& host, const std::string& name, std::string* err);

/// Despite its name: true for a drive root ("C:", "C:\", "\"), and for a
/// name that leads to a directory or to a regular file (a file passes too,
/// as the DOS search it stands for found either). A wildcard name goes
/// through the directory search; a plain one is looked up directly, so a
/// directory whose name DOS could not hold (mktemp's) is found. Hidden
/// names (beginning with ".") answer false; "." and ".." must be
/// directories.
bool DirectoryExists(Host& host, const std::string& name, std::string* err);

/// A file of that name can be written by the run. A missing file is created,
/// closed and erased again; an existing one is left exactly as it was.
bool CanCreateFile(Host& host, const std::string& name, std::string* err);

/// Reads the whole file of that DOS name (or its first max_bytes bytes), as
/// Host::ReadFile does; a name that cannot be looked up is kError.
ReadStatus ReadDosFile(Host& host, const std::string& name,
                       std::string* contents, std::string* err,
                       std::size_t max_bytes = SIZE_MAX);

/// Deletes the file; 0, or the DOS error code (2 missing, 5 denied, also
/// when the name cannot be looked up).
int EraseFile(Host& host, const std::string& name);

}  // namespace host

#endif  // VELDRIX_HOST_DOS_FILES_H_
