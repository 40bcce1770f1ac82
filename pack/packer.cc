#include "pack/packer.h"

#include <algorithm>
#include <vector>

#include "host/dos_files.h"
#include "host/host.h"
#include "util/strings.h"

namespace {

/// One archiver run: the switch that asks for it, the archive and the list.
struct PackRow {
  bool enabled;
  const std::string& archive;
  const std::string& list;
};

/// One row of the deletions under DELLISTS.
struct DeleteRow {
  bool enabled;
  const std::string& name;
  const char* message;
};

/// With DELLISTS the unpacked lists go once they are packed.
bool DeleteLists(host::Host& host, const SettingsBlock& s, PackReport* report,
                 RunError* error) {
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
    if (host::EraseFile(host, row.name) != 0) {
      return Fail(error, exit_code::kOutputList, row.message);
    }
    report->deleted.push_back(row.name);
  }
  return true;
}

}  // namespace

bool RunPacker(host::Host& host, Console& console, const SettingsBlock& s,
               SwapArea* swap, const std::string& archive,
               const std::string& list, RunError* error) {
  console.StatusLine("Executing:");
  console.WriteLine("");
  console.WriteLine(s.PACKCOMMAND + " " + s.PACKPARAMETERS + " " + archive +
                    " " + list);
  std::string tail = s.PACKPARAMETERS + " " + archive + " " + list;
  host::ChildEnd end;
  int status = s.SWAPTOEMS || s.SWAPTODISK
                   ? RunWithSwap(host, swap, s.PACKCOMMAND, tail, &end)
                   : StartChild(host, s.PACKCOMMAND, tail, &end);
  if (status != 0) {
    return Fail(error, exit_code::kPacker, "Couldn't pack " + list);
  }
  // An archiver that fails has not packed the list: reporting success would
  // let DELLISTS delete the only copy.
  if (end.signal != 0) {
    return Fail(
        error, exit_code::kPacker,
        WithReason("Couldn't pack " + list,
                   "archiver ended by signal " + NumberText(end.signal)));
  }
  if (end.exit_code != 0) {
    return Fail(error, exit_code::kPacker,
                WithReason("Couldn't pack " + list,
                           "archiver exit code " + NumberText(end.exit_code)));
  }
  console.WriteLine("");
  if (swap->swap_size != 0) {
    console.WriteLine("Used " + NumberText(swap->swap_size) +
                      " bytes for swapping.");
  }
  console.WriteLine("");
  console.WriteLine("");
  return true;
}

bool PackLists(host::Host& host, Console& console, const SettingsBlock& s,
               SwapArea* swap, RunError* error, PackReport* report) {
  PackReport unused;
  if (report == nullptr) report = &unused;
  if (!s.SWAPTOEMS) swap->ems_allowed = false;
  // Reserved even when no list is to be packed. The file name goes along
  // with SWAPTODISK NO too, so the file still serves when EMS cannot be had.
  if ((s.SWAPTOEMS || s.SWAPTODISK) &&
      !PrepareSwapArea(host, swap, s.TEMPDIR + "veldrix.swp")) {
    return Fail(error, exit_code::kSwapSpace, "Unable to allocate swap space");
  }

  // A row whose archive name equals that of an earlier BinkleyTerm or
  // FrontDoor row is skipped. The names are compared whatever the earlier
  // rows' switches say, so such a list stays unpacked even when the earlier
  // row is off: configurations were written against this rule.
  const PackRow packs[] = {
      {s.FLPACKFL, s.FLPACKNAME, s.FLNAME},
      {s.BT && s.BTPACKAVAIL, s.BTPACKAVAILNAME, s.BTAVAILNAME},
      {s.BT && s.BTPACKKAVAIL && s.BTPACKKAVAILNAME != s.BTPACKAVAILNAME,
       s.BTPACKKAVAILNAME, s.BTKAVAILNAME},
      {s.BT && s.BTPACKPAVAIL && s.BTPACKPAVAILNAME != s.BTPACKKAVAILNAME &&
           s.BTPACKPAVAILNAME != s.BTPACKAVAILNAME,
       s.BTPACKPAVAILNAME, s.BTPAVAILNAME},
      {s.FD && s.FDPACKFL, s.FDPACKFLNAME, s.FDFLNAME},
      {s.FD && s.FDPACKSECFL && s.FDPACKSECFLNAME != s.FDPACKFLNAME,
       s.FDPACKSECFLNAME, s.FDSECFLNAME},
  };
  for (const PackRow& row : packs) {
    if (!row.enabled) continue;
    if (!RunPacker(host, console, s, swap, row.archive, row.list, error)) {
      return false;
    }
    report->packed.push_back({row.list, row.archive});
  }
  return !s.DELLISTS || DeleteLists(host, s, report, error);
}
