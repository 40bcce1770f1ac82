#ifndef VELDRIX_PACK_PACKER_H_
#define VELDRIX_PACK_PACKER_H_

#include <string>
#include <vector>

#include "config/settings.h"
#include "console/console.h"
#include "console/run_error.h"
#include "pack/swap.h"

namespace host {
struct Host;
}

/// What the packing did, for the log and the dry run's report.
struct PackReport {
  struct Packed {
    std::string list;
    std::string archive;
  };
  std::vector<Packed> packed;        // each archiver run that succeeded
  std::vector<std::string> deleted;  // lists deleted under DELLISTS
};

/// Reserves the swap area when swapping is on, runs the archiver for every
/// list whose packing is switched on and, with DELLISTS, deletes the
/// unpacked lists. Fails with exit code 8 (no swap space), 6 (the archiver)
/// or 5 (a list that cannot be deleted). With report, what it did is told
/// there, up to a failure.
bool PackLists(host::Host& host, Console& console,
               const SettingsBlock& settings, SwapArea* swap, RunError* error,
               PackReport* report = nullptr);

/// Runs the archiver once on list, giving archive, with the console lines
/// around it. Fails with exit code 6 when the child cannot be started, ends
/// with an exit code other than 0 or is ended by a signal.
bool RunPacker(host::Host& host, Console& console,
               const SettingsBlock& settings, SwapArea* swap,
               const std::string& archive, const std::string& list,
               RunError* error);

#endif  // VELDRIX_PACK_PACKER_H_
