#ifndef VELDRIX_HOST_REPLACEMENT_H_
#define VELDRIX_HOST_REPLACEMENT_H_

#include <string>

#include "host/host.h"

namespace host {

/// A file written under a temporary name beside the file it replaces and
/// renamed over that file only once it is complete, flushed and on the
/// disk: whoever reads the file sees the old one or the new one whole, and
/// after a failure (or a kill) the old one is as it was.
///
///   Replacement r;
///   if (!StartReplacement(host, path, &r, &err)) ...;
///   host.Write(r.file, text);   // as often as needed
///   if (!FinishReplacement(host, &r, &err)) ...;
///
/// On every way out that does not finish, DropReplacement removes the
/// temporary file again.
struct Replacement {
  std::string target;  // host path that receives the new file, links followed
  std::string temp;    // host path of the temporary file; empty when the
                       // target is a device, which is written directly
  FileHandle file = -1;  // open from Start to Finish or Drop
};

/// Prepares the replacement of the file at path (a host path). A symbolic
/// link there is followed as ResolveForWriting allows, so that the file it
/// names is replaced and the link stays. The temporary file is created in
/// the target's directory as "." + its name + a unique suffix (hidden from
/// the directory search). A device, fifo or socket at the target is opened
/// to be written directly. False when it cannot be started: err holds the
/// system's reason, or stays empty for a target that DOS would not write
/// (a file without the owner's write bit, a directory).
bool StartReplacement(Host& host, const std::string& path, Replacement* r,
                      std::string* err);

/// Completes the replacement: the temporary file gets the permission bits
/// (and, for root, the owner) of the file it replaces, is flushed to disk,
/// closed and renamed over the target. False when any step fails (err set
/// when the system gave a reason); the target is then as it was and the
/// temporary file is gone.
bool FinishReplacement(Host& host, Replacement* r, std::string* err);

/// Abandons an unfinished replacement: closes and removes the temporary
/// file. Nothing happens when none is open.
void DropReplacement(Host& host, Replacement* r);

}  // namespace host

#endif  // VELDRIX_HOST_REPLACEMENT_H_
