#include "pack/packer.h"

#include <algorithm>
#include <vector>

#include "console/fatal_door.h"
#include "frame/run_state.h"
#include "host/dos_files.h"
#include "host/host.h"
#include "pack/swap.h"
#include "util/strings.h"

namespace {

/// One row of the deletions under DELLISTS.
struct DeleteRow {
  bool enabled;
  const std::string& name;
  const char* message;
};

}  // namespace

void RunPacker(RunState& run, const std::string& archive,
               const std::string& list) {
  const SettingsBlock& s = run.GlobalSettings;
  run.console.StatusLine("Executing:");
  run.console.WriteLine("");
  run.console.WriteLine(s.PACKCOMMAND + " " + s.PACKPARAMETERS + " " + archive +
                        " " + list);
  std::string tail = s.PACKPARAMETERS + " " + archive + " " + list;
  host::ChildEnd end;
  int status = s.SWAPTOEMS || s.SWAPTODISK
                   ? RunWithSwap(run.host, &run.swap, s.PACKCOMMAND, tail, &end)
                   : StartChild(run.host, s.PACKCOMMAND, tail, &end);
  if (status != 0) {
    FatalError(run.console, exit_code::kPacker, "Couldn't pack " + list);
  }
  // An archiver that fails has not packed the list: reporting success would
  // let DELLISTS delete the only copy.
  if (end.signal != 0) {
    FatalError(run.console, exit_code::kPacker,
               WithReason("Couldn't pack " + list,
                          "archiver ended by signal " + NumberText(end.signal)));
  }
  if (end.exit_code != 0) {
    FatalError(run.console, exit_code::kPacker,
               WithReason("Couldn't pack " + list,
                          "archiver exit code " + NumberText(end.exit_code)));
  }
  run.console.WriteLine("");
  if (run.swap.SwapSize != 0) {
    run.console.WriteLine("Used " + NumberText(run.swap.SwapSize) +
                          " bytes for swapping.");
  }
  run.console.WriteLine("");
  run.console.WriteLine("");
}

void PackLists(RunState& run) {
  const SettingsBlock& s = run.GlobalSettings;
  if (!s.SWAPTOEMS) run.swap.EmsAllowed = false;
  // Reserved even when no list is to be packed. The file name goes along
  // with SWAPTODISK NO too, so the file still serves when EMS cannot be had.
  if (s.SWAPTOEMS || s.SWAPTODISK) {
    if (!PrepareSwapArea(run.host, &run.swap, s.TEMPDIR + "veldrix.swp")) {
      FatalError(run.console, exit_code::kSwapSpace,
                 "Unable to allocate swap space");
    }
  }

  // A row whose archive name equals that of an earlier BinkleyTerm or
  // FrontDoor row is skipped. The names are compared whatever the earlier
  // rows' switches say, so such a list stays unpacked even when the earlier
  // row is off: configurations were written against this rule.
  if (s.FLPACKFL) RunPacker(run, s.FLPACKNAME, s.FLNAME);
  if (s.BT && s.BTPACKAVAIL) RunPacker(run, s.BTPACKAVAILNAME, s.BTAVAILNAME);
  if (s.BT && s.BTPACKKAVAIL && s.BTPACKKAVAILNAME != s.BTPACKAVAILNAME) {
    RunPacker(run, s.BTPACKKAVAILNAME, s.BTKAVAILNAME);
  }
  if (s.BT && s.BTPACKPAVAIL && s.BTPACKPAVAILNAME != s.BTPACKKAVAILNAME &&
      s.BTPACKPAVAILNAME != s.BTPACKAVAILNAME) {
    RunPacker(run, s.BTPACKPAVAILNAME, s.BTPAVAILNAME);
  }
  if (s.FD && s.FDPACKFL) RunPacker(run, s.FDPACKFLNAME, s.FDFLNAME);
  if (s.FD && s.FDPACKSECFL && s.FDPACKSECFLNAME != s.FDPACKFLNAME) {
    RunPacker(run, s.FDPACKSECFLNAME, s.FDSECFLNAME);
  }

  if (!s.DELLISTS) return;
  const DeleteRow deletions[] = {
      {s.FL, s.FLNAME, "Couldn't delete FileList"},
      {s.BT, s.BTAVAILNAME, "Couldn't delete AVAIL filelist"},
      {s.BT, s.BTKAVAILNAME, "Couldn't delete KNOWNAVAIL filelist"},
      {s.BT, s.BTPAVAILNAME, "Couldn't delete PROTAVAIL filelist"},
      {s.FD, s.FDFLNAME, "Couldn't delete FD filelist"},
      {s.FD, s.FDSECFLNAME, "Couldn't delete FD secure-filelist"},
  };
  std::vector<std::string> deleted;
  for (const DeleteRow& row : deletions) {
    // A list that was never configured has nothing to delete, and lists
    // that share one file were deleted with the first of them; failing a
    // finished run over either would help no one.
    if (!row.enabled || row.name.empty()) continue;
    if (std::find(deleted.begin(), deleted.end(), row.name) != deleted.end()) {
      continue;
    }
    deleted.push_back(row.name);
    if (host::EraseFile(run.host, row.name) != 0) {
      FatalError(run.console, exit_code::kOutputList, row.message);
    }
  }
}
