#include "lists/run_driver.h"

#include <string>
#include <vector>

#include "config/keywords.h"
#include "config/settings.h"
#include "host/dos_path.h"
#include "host/host.h"
#include "host/replacement.h"
#include "lists/area_scan.h"
#include "lists/json_list.h"
#include "lists/list_writer.h"
#include "lists/new_list.h"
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

// The list of new files and the JSON list, when they are written.
std::vector<OutputList*> ExtraLists(ListRun& list_run) {
  std::vector<OutputList*> extra;
  if (list_run.new_list != nullptr) extra.push_back(&list_run.new_list->list);
  if (list_run.json_list != nullptr) {
    extra.push_back(&list_run.json_list->list);
  }
  return extra;
}

// On every way out of the run driver, a failure or an exception included:
// the lists still open are abandoned (their temporary files go, the old
// lists stay as they were).
class OpenListsGuard {
 public:
  explicit OpenListsGuard(ListRun& list_run) : list_run_(list_run) {}
  ~OpenListsGuard() {
    std::vector<OutputList*> lists = ExtraLists(list_run_);
    for (OutputList& list : list_run_.lists.lists) lists.push_back(&list);
    for (OutputList* list : lists) {
      if (!list->open) continue;
      host::DropReplacement(list_run_.host, &list->replacement);
      list->open = false;
      list->file = -1;
    }
  }
  OpenListsGuard(const OpenListsGuard&) = delete;
  OpenListsGuard& operator=(const OpenListsGuard&) = delete;

 private:
  ListRun& list_run_;
};

bool CreateFailure(const OutputList& list, const std::string& reason,
                   RunError* error) {
  return Fail(error, exit_code::kOutputList,
              WithReason("Couldn't create " + list.name, reason));
}

// The earlier open list whose name, host path or target file is the one
// given; -1 when there is none.
int SharedOwner(const ListRun& list_run, std::size_t index,
                const std::string& name, const std::string* host_paths,
                const std::string& path, const std::string& target) {
  for (std::size_t earlier = 0; earlier < index; ++earlier) {
    const OutputList& other = list_run.lists.lists[earlier];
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
bool CreateLists(ListRun& list_run, const SettingsBlock& global,
                 RunError* error) {
  std::string host_paths[kListKindCount];
  for (const ListSource& source : ListSources()) {
    const auto index = static_cast<std::size_t>(source.kind);
    OutputList& list = list_run.lists.lists[index];
    list = OutputList{};
    list.name = global.*source.name;
    if (!(global.*source.mailer) || list.name.empty()) continue;

    std::string path, err;
    if (!host::HostPath(list_run.host, list.name, &path, &err)) {
      return CreateFailure(list, err, error);
    }
    list.owner =
        SharedOwner(list_run, index, list.name, host_paths, path, path);
    if (list.owner >= 0) continue;

    if (!host::StartReplacement(list_run.host, path, &list.replacement, &err)) {
      return CreateFailure(list, err, error);
    }
    // Another name (a link) may lead to the file of an earlier list.
    int owner = SharedOwner(list_run, index, list.name, host_paths, path,
                            list.replacement.target);
    if (owner >= 0) {
      host::DropReplacement(list_run.host, &list.replacement);
      list.owner = owner;
      continue;
    }
    list.file = list.replacement.file;
    list.open = true;
    host_paths[index] = path;
  }
  return true;
}

// The list of new files and the JSON list, each a file of its own (the
// output guard has refused a name that another list has).
bool CreateExtraLists(ListRun& list_run, RunError* error) {
  for (OutputList* list : ExtraLists(list_run)) {
    std::string path, err;
    if (!host::HostPath(list_run.host, list->name, &path, &err) ||
        !host::StartReplacement(list_run.host, path, &list->replacement,
                                &err)) {
      return CreateFailure(*list, err, error);
    }
    list->file = list->replacement.file;
    list->open = true;
  }
  return true;
}

// The list a request-list region's lines go to.
ListKind RegionList(Region region) {
  switch (region) {
    case Region::kKnownReqList: return ListKind::kKnownReqList;
    case Region::kProtReqList: return ListKind::kProtReqList;
    case Region::kList: return ListKind::kFdList;
    case Region::kAlias: return ListKind::kFdAlias;
    case Region::kSecList: return ListKind::kFdSecList;
    case Region::kSecAlias: return ListKind::kFdSecAlias;
    case Region::kOkFile:
    case Region::kGlobal:  // keyword regions hold no request lines
    case Region::kArea:
      break;
  }
  return ListKind::kOkFile;
}

// The lines of every request-list region into its list, exactly as read. A
// list without a file takes nothing.
bool CopyRequestRegions(ListRun& list_run, const Configuration& config,
                        RunError* error) {
  for (const RequestRegion& region : config.request_regions) {
    for (const std::string& line : region.lines) {
      if (!AppendListLine(list_run.host, list_run.lists,
                          RegionList(region.region), line, error)) {
        return false;
      }
    }
  }
  return true;
}

// Every area with its own settings, between the list header and footer.
bool ListAreas(Console& console, ListRun& list_run, const Configuration& config,
               ListsReport* report, RunError* error) {
  if (!WriteListHeader(list_run, config.global, error) ||
      !WriteNewListHeader(list_run, config.global, error) ||
      !StartJsonList(list_run, config.global, error)) {
    return false;
  }
  for (const AreaRegion& region : config.areas) {
    const SettingsBlock area = AreaSettings(config.global, region);
    AreaReport done{area.AREANAME, area.FILESBBS, {}};
    if (!ProcessArea(console, list_run, area, error, &done.counts)) {
      return false;
    }
    report->areas.push_back(std::move(done));
  }
  return WriteListFooter(list_run, config.global, error) &&
         WriteNewListFooter(list_run, config.global, error) &&
         FinishJsonList(list_run, error);
}

// Puts every list in place of its old one, each whole: the thirteen, then
// the list of new files and the JSON list.
bool CloseLists(ListRun& list_run, ListsReport* report, RunError* error) {
  std::vector<OutputList*> lists;
  for (ListKind kind : kCloseOrder) lists.push_back(&list_run.lists[kind]);
  for (OutputList* extra : ExtraLists(list_run)) lists.push_back(extra);
  for (OutputList* list : lists) {
    if (!list->open) continue;
    std::string err;
    bool done =
        host::FinishReplacement(list_run.host, &list->replacement, &err);
    list->open = false;
    list->file = -1;
    if (!done) {
      return Fail(error, exit_code::kOutputList,
                  WithReason("Couldn't write to " + list->name, err));
    }
    report->written.push_back(list->name);
  }
  return true;
}

// The character sets of the run; lines for the file lists are converted
// when the lists are written in another one than the texts.
bool SetUpCharsets(ListRun& list_run, const SettingsBlock& global,
                   RunError* error) {
  list_run.charset = TextCharset(global);
  list_run.list_charset = ListCharset(global);
  if (list_run.charset == list_run.list_charset) return true;
  std::string err;
  if (list_run.converter.Open(list_run.charset, list_run.list_charset, &err)) {
    return true;
  }
  return Fail(error, exit_code::kConfig,
              WithReason(std::string("Couldn't convert ") +
                             CharsetName(list_run.charset) + " to " +
                             CharsetName(list_run.list_charset),
                         err));
}

}  // namespace

bool RunLists(host::Host& host, Console& console, const CountryFormat& country,
              const Configuration& config, RunError* error,
              ListsReport* report, const KnownBackups* known_backups) {
  ListsReport unused;
  if (report == nullptr) report = &unused;
  ListRun list_run(host, country);
  list_run.known_backups = known_backups;
  NewList new_list;
  JsonList json_list;
  new_list.list.name = config.global.NEWLISTNAME;
  json_list.list.name = config.global.JSONLISTNAME;
  if (!new_list.list.name.empty()) list_run.new_list = &new_list;
  if (!json_list.list.name.empty()) list_run.json_list = &json_list;
  OpenListsGuard guard(list_run);
  return SetUpCharsets(list_run, config.global, error) &&
         CreateLists(list_run, config.global, error) &&
         CreateExtraLists(list_run, error) &&
         ListAreas(console, list_run, config, report, error) &&
         CopyRequestRegions(list_run, config, error) &&
         CloseLists(list_run, report, error);
}
