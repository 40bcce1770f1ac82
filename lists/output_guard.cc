#include "lists/output_guard.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "config/settings.h"
#include "console/fatal_door.h"
#include "frame/run_state.h"
#include "host/dos_name.h"
#include "host/dos_path.h"
#include "host/host.h"
#include "lists/files_bbs.h"
#include "lists/output_lists.h"

namespace {

// What a name stands for on the host: the file it is, or the path where it
// would be created.
struct Where {
  std::string path;  // host path
  host::FileStatus status;
};

// The files the run must not write over, each looked at once.
class ProtectedFiles {
 public:
  explicit ProtectedFiles(RunState& run) : run_(run) {}

  Where Look(const std::string& name) {
    Where where;
    std::string err;
    if (!host::HostPath(run_.host, name, &where.path, &err)) Unreadable(name, err);
    where.status = run_.host.Stat(where.path);
    if (where.status.type == host::EntryType::kError) {
      Unreadable(name, where.status.error);
    }
    return where;
  }

  void Add(const Where& where, const std::string& label) {
    if (where.status.type == host::EntryType::kMissing) {
      by_path_.emplace(host::AsciiUpperText(where.path), label);
    } else {
      by_file_.emplace(Key(where.status), label);
    }
  }

  void Add(const std::string& name) {
    if (!names_.insert(name).second) return;  // met before
    Add(Look(name), name);
  }

  // Ends the run when the output at where is one of the files.
  void Check(const Where& where, const std::string& output) {
    const std::string* input = nullptr;
    if (where.status.type == host::EntryType::kMissing) {
      auto it = by_path_.find(host::AsciiUpperText(where.path));
      if (it != by_path_.end()) input = &it->second;
    } else if (where.status.type != host::EntryType::kOther) {
      // A device keeps nothing that a list could destroy.
      auto it = by_file_.find(Key(where.status));
      if (it != by_file_.end()) input = &it->second;
    }
    if (input != nullptr) {
      FatalError(run_.console, exit_code::kConfig,
                 output + " would overwrite " + *input);
    }
  }

 private:
  static std::pair<std::uint64_t, std::uint64_t> Key(
      const host::FileStatus& status) {
    return {status.device, status.inode};
  }

  [[noreturn]] void Unreadable(const std::string& name, const std::string& err) {
    FatalError(run_.console, exit_code::kConfig,
               WithReason("Couldn't read " + name, err));
  }

  RunState& run_;
  std::set<std::string> names_;
  std::map<std::pair<std::uint64_t, std::uint64_t>, std::string> by_file_;
  std::map<std::string, std::string> by_path_;
};

}  // namespace

void CheckOutputsAreNotInputs(RunState& run) {
  ProtectedFiles files(run);
  for (const std::string& name : run.input_files) files.Add(name);
  for (const std::string& list : run.description_lists) files.Add(list);

  // Each description list's backup, once per list (areas may share one);
  // from then on the backup is protected as well, so that no list and no
  // other list's backup replaces it.
  std::set<std::string> backed_up;
  for (const std::string& list : run.description_lists) {
    Where where = files.Look(list);
    std::string identity =
        where.status.type == host::EntryType::kMissing
            ? "at " + host::AsciiUpperText(where.path)
            : std::to_string(where.status.device) + ":" +
                  std::to_string(where.status.inode);
    if (!backed_up.insert(identity).second) continue;
    std::string backup, backup_path, err;
    if (!ResolveBackup(run.host, list, where.path, &backup, &backup_path,
                       &err)) {
      FatalError(run.console, exit_code::kConfig,
                 WithReason("Couldn't read " + BackupName(list), err));
    }
    Where at_backup = files.Look(backup);
    files.Check(at_backup, backup);
    files.Add(at_backup, "the backup of " + list);
  }

  const SettingsBlock& s = run.GlobalSettings;
  for (const ListSource& list : ListSources()) {
    const std::string& name = s.*list.name;
    if (!(s.*list.mailer) || name.empty()) continue;
    files.Check(files.Look(name), name);
  }
}
