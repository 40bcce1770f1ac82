#ifndef VELDRIX_PACK_PACKER_H_
#define VELDRIX_PACK_PACKER_H_

#include <string>

struct RunState;

/// Reserves the swap area when swapping is on, runs the archiver for every
/// list whose packing is switched on and, with DELLISTS, deletes the
/// unpacked lists. Every failure ends the run (exit codes 8, 6, 5).
void PackLists(RunState& run);

/// Runs the archiver once on list, giving archive, with the console lines
/// around it; a child that cannot be started ends the run with exit code 6.
void RunPacker(RunState& run, const std::string& archive,
               const std::string& list);

#endif  // VELDRIX_PACK_PACKER_H_
