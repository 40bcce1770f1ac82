#include "lists/run_driver.h"

#include <optional>
#include <string>
#include <utility>

#include "config/keywords.h"
#include "config/settings.h"
#include "console/fatal_door.h"
#include "frame/run_state.h"
#include "host/dos_files.h"
#include "host/dos_name.h"
#include "host/dos_path.h"
#include "host/host.h"
#include "host/text_file.h"
#include "lists/area_scan.h"
#include "lists/list_writer.h"
#include "lists/output_lists.h"

namespace {

const ListKind kCloseOrder[kListKindCount] = {
    ListKind::kFileList,     ListKind::kAvail,
    ListKind::kKnownAvail,   ListKind::kProtAvail,
    ListKind::kOkFile,       ListKind::kKnownReqList,
    ListKind::kProtReqList,  ListKind::kFdFileList,
    ListKind::kFdSecureFileList, ListKind::kFdList,
    ListKind::kFdAlias,      ListKind::kFdSecList,
    ListKind::kFdSecAlias,
};

// The request-list regions that may follow the areas, and their lists.
struct RegionTarget {
  const char* key;
  ListKind kind;
};

const RegionTarget kRegionTargets[] = {
    {"[OKFILE]", ListKind::kOkFile},
    {"[KNOWNREQLIST]", ListKind::kKnownReqList},
    {"[PROTREQLIST]", ListKind::kProtReqList},
    {"[LIST]", ListKind::kFdList},
    {"[ALIAS]", ListKind::kFdAlias},
    {"[SECLIST]", ListKind::kFdSecList},
    {"[SECALIAS]", ListKind::kFdSecAlias},
};

// On every way out of the run driver, a fatal error included: the lists
// still open are abandoned (their temporary files go, the old lists stay as
// they were), and keyword lines go to the block they went to before.
class ListRunGuard {
 public:
  ListRunGuard(RunState& run, ListRun& lr)
      : run_(run), lr_(lr), previous_binding_(run.bound_settings) {}
  ~ListRunGuard() {
    for (OutputList& list : lr_.lists.lists) {
      if (!list.open) continue;
      host::DropReplacement(run_.host, &list.replacement);
      list.open = false;
      list.file = -1;
    }
    BindKeywordTable(run_, previous_binding_);
  }
  ListRunGuard(const ListRunGuard&) = delete;
  ListRunGuard& operator=(const ListRunGuard&) = delete;

 private:
  RunState& run_;
  ListRun& lr_;
  SettingsBlock* previous_binding_;
};

[[noreturn]] void CreateFailure(RunState& run, const OutputList& list,
                                const std::string& reason) {
  FatalError(run.console, exit_code::kOutputList,
             WithReason("Couldn't create " + list.name, reason));
}

// The earlier open list whose name, host path or target file is the one
// given; -1 when there is none.
int SharedOwner(const ListRun& lr, std::size_t index, const std::string& name,
                const std::string* host_paths, const std::string& path,
                const std::string& target) {
  for (std::size_t earlier = 0; earlier < index; ++earlier) {
    const OutputList& other = lr.lists.lists[earlier];
    if (other.open && (other.name == name || host_paths[earlier] == path ||
                       other.replacement.target == target)) {
      return static_cast<int>(earlier);
    }
  }
  return -1;
}

// Creates the lists in their order. A list whose file is already open for an
// earlier list, by its name or by the file that name leads to, shares that
// file instead of opening it a second time: two files renamed over one name
// would leave only what the last one held.
void CreateLists(RunState& run, ListRun& lr) {
  std::string host_paths[kListKindCount];
  for (const ListSource& source : ListSources()) {
    const auto index = static_cast<std::size_t>(source.kind);
    OutputList& list = lr.lists.lists[index];
    list = OutputList{};
    list.name = run.GlobalSettings.*source.name;
    if (!(run.GlobalSettings.*source.mailer) || list.name.empty()) continue;

    std::string path, err;
    if (!host::HostPath(run.host, list.name, &path, &err)) {
      CreateFailure(run, list, err);
    }
    list.owner = SharedOwner(lr, index, list.name, host_paths, path, path);
    if (list.owner >= 0) continue;

    if (!host::StartReplacement(run.host, path, &list.replacement, &err)) {
      CreateFailure(run, list, err);
    }
    // Another name (a link) may lead to the file of an earlier list.
    int owner = SharedOwner(lr, index, list.name, host_paths, path,
                            list.replacement.target);
    if (owner >= 0) {
      host::DropReplacement(run.host, &list.replacement);
      list.owner = owner;
      continue;
    }
    list.file = list.replacement.file;
    list.open = true;
    host_paths[index] = path;
  }
}

// The region a line names when it is a region line; empty otherwise.
std::string RegionKey(const ConfigLine& line) {
  if (line.prepared.empty() || line.prepared[0] != '[') return std::string();
  return line.key;
}

// Copies the lines of a request-list region into its list, exactly as read,
// and returns the key of the region line that ends it (empty at the end of
// the file). A list without a file takes nothing.
std::string CopyRegion(RunState& run, ListRun& lr,
                       std::optional<ListKind> kind,
                       host::TextLineReader& config) {
  std::string line;
  while (config.Next(&line)) {
    std::string key = RegionKey(SplitConfigLine(line));
    if (!key.empty()) return key;
    RunError error;
    if (kind && !AppendListLine(run.host, lr.lists, *kind, line, &error)) {
      Raise(run.console, error);
    }
  }
  return std::string();
}

// The list of a request-list region; none for a region that has no list
// (the checking pass lets no other region follow the areas).
std::optional<ListKind> RegionList(const std::string& key) {
  for (const RegionTarget& target : kRegionTargets) {
    if (key == target.key) return target.kind;
  }
  return std::nullopt;
}

void FinishArea(RunState& run, ListRun& lr, SettingsBlock& area) {
  if (host::IsPlainFileName(area.FILESBBS)) {
    area.FILESBBS = area.AREADIR + area.FILESBBS;
  }
  RunError error;
  if (!ProcessArea(run.console, lr, area, &error)) Raise(run.console, error);
  // Nothing of one area carries over to the next.
  area = run.GlobalSettings;
}

// Puts every list in place of its old one, each whole.
void CloseLists(RunState& run, ListRun& lr) {
  for (ListKind kind : kCloseOrder) {
    OutputList& list = lr.lists[kind];
    if (!list.open) continue;
    std::string err;
    bool done = host::FinishReplacement(run.host, &list.replacement, &err);
    list.open = false;
    list.file = -1;
    if (!done) {
      FatalError(run.console, exit_code::kOutputList,
                 WithReason("Couldn't write to " + list.name, err));
    }
  }
}

}  // namespace

void RunLists(RunState& run) {
  ListRun lr(run.host, run.country);
  ListRunGuard guard(run, lr);
  SettingsBlock area = run.GlobalSettings;
  BindKeywordTable(run, &area);

  CreateLists(run, lr);

  std::string contents, err;
  if (host::ReadDosFile(run.host, run.ConfigFileName, &contents, &err) !=
      host::ReadStatus::kOk) {
    FatalError(run.console, exit_code::kConfig,
               WithReason("Couldn't read configuration file", err));
  }
  host::TextLineReader config(std::move(contents));
  std::string line;
  bool area_found = false;
  while (!area_found && config.Next(&line)) {
    area_found = RegionKey(SplitConfigLine(line)) == "[AREA]";
  }
  if (!area_found) {
    // The checking pass refuses such a file; it changed since.
    FatalError(run.console, exit_code::kConfig,
               "No [AREA] region in configfile");
  }

  RunError error;
  if (!WriteListHeader(lr, run.GlobalSettings, &error)) {
    Raise(run.console, error);
  }

  // The area loop: keyword lines change the current area's settings; the
  // next region line, or the end of the file, completes the area.
  std::string next_region;
  for (;;) {
    if (!config.Next(&line)) {
      FinishArea(run, lr, area);
      break;
    }
    ConfigLine parts = SplitConfigLine(line);
    if (parts.prepared.empty() || parts.prepared[0] == ';') continue;
    if (parts.prepared[0] != '[') {
      ApplyKeywordLine(run, line);
      continue;
    }
    FinishArea(run, lr, area);
    if (parts.key != "[AREA]") {
      next_region = parts.key;
      break;
    }
  }

  if (!WriteListFooter(lr, run.GlobalSettings, &error)) {
    Raise(run.console, error);
  }

  while (!next_region.empty()) {
    next_region = CopyRegion(run, lr, RegionList(next_region), config);
  }

  CloseLists(run, lr);
}
