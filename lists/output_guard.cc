#include "lists/output_guard.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "config/settings.h"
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
  explicit ProtectedFiles(host::Host& host) : host_(host) {}

  bool Look(const std::string& name, Where* where, RunError* error) {
    std::string err;
    if (!host::HostPath(host_, name, &where->path, &err)) {
      return Unreadable(name, err, error);
    }
    return LookAt(name, where, error);
  }

  // Look, with where->path already the host path of name.
  bool LookAt(const std::string& name, Where* where, RunError* error) {
    where->status = host_.Stat(where->path);
    if (where->status.type == host::EntryType::kError) {
      return Unreadable(name, where->status.error, error);
    }
    return true;
  }

  void Add(const Where& where, const std::string& label) {
    if (where.status.type == host::EntryType::kMissing) {
      by_path_.emplace(host::AsciiUpperText(where.path), label);
    } else {
      by_file_.emplace(Key(where.status), label);
    }
  }

  bool Add(const std::string& name, RunError* error) {
    if (!names_.insert(name).second) return true;  // met before
    Where where;
    if (!Look(name, &where, error)) return false;
    Add(where, name);
    return true;
  }

  // Fails when the output at where is one of the files.
  bool Check(const Where& where, const std::string& output, RunError* error) {
    // A device keeps nothing that a list could destroy.
    if (where.status.type == host::EntryType::kOther) return true;
    const std::string* input = nullptr;
    if (where.status.type != host::EntryType::kMissing) {
      auto it = by_file_.find(Key(where.status));
      if (it != by_file_.end()) input = &it->second;
    }
    if (input == nullptr) {
      // Also a file that is there under a name protected before it was
      // known to be there (a backup in a spelling of its own).
      auto it = by_path_.find(host::AsciiUpperText(where.path));
      if (it != by_path_.end()) input = &it->second;
    }
    if (input == nullptr) return true;
    return Fail(error, exit_code::kConfig,
                output + " would overwrite " + *input);
  }

  // The files judged by device and inode.
  const std::map<std::pair<std::uint64_t, std::uint64_t>, std::string>&
  by_file() const {
    return by_file_;
  }

 private:
  static std::pair<std::uint64_t, std::uint64_t> Key(
      const host::FileStatus& status) {
    return {status.device, status.inode};
  }

  static bool Unreadable(const std::string& name, const std::string& err,
                         RunError* error) {
    return Fail(error, exit_code::kConfig,
                WithReason("Couldn't read " + name, err));
  }

  host::Host& host_;
  std::set<std::string> names_;
  std::map<std::pair<std::uint64_t, std::uint64_t>, std::string> by_file_;
  std::map<std::string, std::string> by_path_;
};

// Each description list's backup, once per list (areas may share one); from
// then on the backup is protected as well, so that no list and no other
// list's backup replaces it.
bool CheckBackups(host::Host& host, const Configuration& config,
                  ProtectedFiles* files, RunError* error,
                  KnownBackups* known_backups) {
  std::set<std::string> backed_up;
  for (const std::string& list : config.description_lists) {
    Where where;
    if (!files->Look(list, &where, error)) return false;
    std::string identity = where.status.type == host::EntryType::kMissing
                               ? "at " + host::AsciiUpperText(where.path)
                               : std::to_string(where.status.device) + ":" +
                                     std::to_string(where.status.inode);
    if (!backed_up.insert(identity).second) continue;
    std::string backup, backup_path, err;
    bool settled = true;
    if (!ResolveBackupWithoutListing(host, list, where.path, &backup,
                                     &backup_path, &settled, &err) ||
        (!settled && known_backups == nullptr &&
         !ResolveBackup(host, list, where.path, &backup, &backup_path, &err))) {
      return Fail(error, exit_code::kConfig,
                  WithReason("Couldn't read " + BackupName(list), err));
    }
    if (known_backups != nullptr) {
      known_backups->paths[list] = backup_path;
      if (!settled) known_backups->unsettled.insert(list);
    }
    // Its host path is known: a name looked for in every spelling would
    // cost a listing of a large directory. One that is there in neither
    // common spelling is protected by its name (any spelling of it) until
    // the maintenance knows.
    Where at_backup;
    at_backup.path = backup_path;
    if (!files->LookAt(backup, &at_backup, error) ||
        !files->Check(at_backup, backup, error)) {
      return false;
    }
    files->Add(at_backup, "the backup of " + list);
  }
  return true;
}

}  // namespace

bool CheckOutputsAreNotInputs(host::Host& host, const Configuration& config,
                              RunError* error, KnownBackups* known_backups) {
  ProtectedFiles files(host);
  for (const std::string& name : config.input_files) {
    if (!files.Add(name, error)) return false;
  }
  for (const std::string& list : config.description_lists) {
    if (!files.Add(list, error)) return false;
  }
  if (!CheckBackups(host, config, &files, error, known_backups)) return false;

  const SettingsBlock& s = config.global;
  std::vector<std::pair<Where, std::string>> lists;
  for (const ListSource& list : ListSources()) {
    const std::string& name = s.*list.name;
    if (!(s.*list.mailer) || name.empty()) continue;
    Where where;
    if (!files.Look(name, &where, error) || !files.Check(where, name, error)) {
      return false;
    }
    lists.emplace_back(where, name);
  }
  // The thirteen may share files by design; the list of new files and the
  // JSON list may not share one with any list.
  for (const auto& [where, name] : lists) files.Add(where, "the list " + name);
  for (const std::string* name : {&s.NEWLISTNAME, &s.JSONLISTNAME}) {
    if (name->empty()) continue;
    Where where;
    if (!files.Look(*name, &where, error) ||
        !files.Check(where, *name, error)) {
      return false;
    }
    files.Add(where, "the list " + *name);
  }
  if (known_backups != nullptr) {
    known_backups->protected_files = files.by_file();
  }
  return true;
}
