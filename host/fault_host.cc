/*
 * Stands between code under test and another host, inner_, to count its calls and make chosen ones
 * fail. Each method first asks Fails, which counts the call and checks it against the plan
 * FailCall set for its kind. A planned failure is reported in the method's own way, with reason as
 * the text or dos_error as the code, and inner_ is left alone except by Close; otherwise the call
 * is passed on. Methods that cannot fail are only counted.
 */
#include "host/fault_host.h"

namespace host {

namespace {

// The enumerators serve as indexes into calls_, failures_ and plans_, so those arrays need a slot
// for each kind.
std::size_t Index(FaultHost::CallKind kind) {
  return static_cast<std::size_t>(kind);
}

}  // namespace

// The switch has no default, so a compiler that checks enum switches can point out a new kind
// without a name. The "?" is for values outside the enumerators.
const char* CallKindName(CallKind kind) {
  switch (kind) {
    case CallKind::kStat: return "Stat";
    case CallKind::kListDirectory: return "ListDirectory";
    case CallKind::kReadFile: return "ReadFile";
    case CallKind::kCanOpenReadWrite: return "CanOpenReadWrite";
    case CallKind::kOpenForWriting: return "OpenForWriting";
    case CallKind::kWrite: return "Write";
    case CallKind::kClose: return "Close";
    case CallKind::kRemoveFile: return "RemoveFile";
    case CallKind::kFreeBytes: return "FreeBytes";
    case CallKind::kGetEnv: return "GetEnv";
    case CallKind::kLocaleFormats: return "LocaleFormats";
    case CallKind::kNow: return "Now";
    case CallKind::kHeapBytesInUse: return "HeapBytesInUse";
    case CallKind::kWriteConsole: return "WriteConsole";
    case CallKind::kConsoleIsTerminal: return "ConsoleIsTerminal";
    case CallKind::kWriteStandardError: return "WriteStandardError";
    case CallKind::kStandardErrorIsConsole: return "StandardErrorIsConsole";
    case CallKind::kRunChild: return "RunChild";
    case CallKind::kCreateUniqueFile: return "CreateUniqueFile";
    case CallKind::kSyncFile: return "SyncFile";
    case CallKind::kMatchPermissions: return "MatchPermissions";
    case CallKind::kReplaceFile: return "ReplaceFile";
    case CallKind::kResolveForWriting: return "ResolveForWriting";
    case CallKind::kLock: return "Lock";
    case CallKind::kUnlock: return "Unlock";
    case CallKind::kReadFileRange: return "ReadFileRange";
  }
  return "?";
}

// nth counts from now, not from the start: after 3 calls, nth 2 makes call 5 fail. With persistent
// set, the later calls fail too. A kind has one plan, so a second FailCall replaces the first, and
// an nth of 0 or less cancels it.
void FaultHost::FailCall(CallKind kind, int nth, bool persistent) {
  Plan& plan = plans_[Index(kind)];
  plan.fail_at = nth > 0 ? calls_[Index(kind)] + nth : 0;
  plan.persistent = persistent;
}

// Only the plans go; the counts of calls and failures run on, so a test may still read them.
void FaultHost::ClearFailures() { plans_.fill(Plan{}); }

int FaultHost::Calls(CallKind kind) const { return calls_[Index(kind)]; }

int FaultHost::TotalCalls() const {
  int total = 0;
  for (int count : calls_) total += count;
  return total;
}

int FaultHost::Failures(CallKind kind) const {
  return failures_[Index(kind)];
}

// Has a side effect: it counts the call before deciding. A method must therefore ask exactly once
// per call, or the counts and the planned position shift.
bool FaultHost::Fails(CallKind kind) {
  std::size_t i = Index(kind);
  int call = ++calls_[i];
  const Plan& plan = plans_[i];
  // The test for 0 matters: without it, a cancelled plan with persistent set would fail each call,
  // since any call number is above 0.
  bool fails = plan.fail_at > 0 &&
               (call == plan.fail_at || (plan.persistent && call > plan.fail_at));
  if (fails) ++failures_[i];
  return fails;
}

FileStatus FaultHost::Stat(const std::string& path) {
  // Recorded before the decision, so stat_paths also holds the paths whose stat was made to fail.
  stat_paths.push_back(path);
  if (Fails(CallKind::kStat)) {
    FileStatus status;
    status.type = EntryType::kError;
    status.error = reason;
    return status;
  }
  return inner_.Stat(path);
}

ReadStatus FaultHost::ListDirectory(const std::string& path,
                                    std::vector<std::string>* names,
                                    std::string* err) {
  if (Fails(CallKind::kListDirectory)) {
    // Emptied, so that names from an earlier listing cannot be taken for this one's result.
    names->clear();
    *err = reason;
    return ReadStatus::kError;
  }
  return inner_.ListDirectory(path, names, err);
}

// Counts as one ListDirectory plus one Stat for each entry visited, so a plan for kStat can hit a
// single entry. That entry is still visited, with type kError, and the listing goes on.
ReadStatus FaultHost::ListDirectoryWithStatus(const std::string& path,
                                              const EntryVisitor& visit,
                                              std::string* err) {
  if (Fails(CallKind::kListDirectory)) {
    *err = reason;
    return ReadStatus::kError;
  }
  // Gives stat_paths the full path of each entry: "/a" and "/a/" both give "/a/x" for x, and an
  // empty path gives x alone.
  const std::string dir = path.empty() || path.back() == '/' ? path : path + "/";
  return inner_.ListDirectoryWithStatus(
      path,
      [&](const std::string& name, const FileStatus& status) {
        stat_paths.push_back(dir + name);
        if (!Fails(CallKind::kStat)) {
          visit(name, status);
          return;
        }
        FileStatus failed;
        failed.type = EntryType::kError;
        failed.error = reason;
        visit(name, failed);
      },
      err);
}

ReadStatus FaultHost::ReadFile(const std::string& path, std::string* contents,
                               std::string* err, std::size_t max_bytes) {
  if (Fails(CallKind::kReadFile)) {
    contents->clear();
    *err = reason;
    return ReadStatus::kError;
  }
  return inner_.ReadFile(path, contents, err, max_bytes);
}

// Shares kReadFile with ReadFile: after one ReadFile, a plan made before it with nth 2 fails this
// call. ReadFileRange has a kind of its own.
ReadStatus FaultHost::ReadFileAt(const std::string& path,
                                 std::uint64_t offset, std::size_t max_bytes,
                                 std::string* contents, std::string* err) {
  if (Fails(CallKind::kReadFile)) {
    contents->clear();
    *err = reason;
    return ReadStatus::kError;
  }
  return inner_.ReadFileAt(path, offset, max_bytes, contents, err);
}

ReadStatus FaultHost::ReadFileRange(const std::string& path,
                                    std::uint64_t offset,
                                    std::size_t max_bytes,
                                    std::string* contents, std::string* err) {
  // Noted even when the read is then made to fail.
  range_paths.push_back(path);
  if (Fails(CallKind::kReadFileRange)) {
    contents->clear();
    *err = reason;
    return ReadStatus::kError;
  }
  return inner_.ReadFileRange(path, offset, max_bytes, contents, err);
}

bool FaultHost::CanOpenReadWrite(const std::string& path, std::string* err) {
  if (Fails(CallKind::kCanOpenReadWrite)) {
    *err = reason;
    return false;
  }
  return inner_.CanOpenReadWrite(path, err);
}

FileHandle FaultHost::OpenForWriting(const std::string& path, OpenMode mode) {
  // Nothing reaches inner_, so no file is created or emptied by an open that fails here. There is
  // no err; -1 is the whole report.
  if (Fails(CallKind::kOpenForWriting)) return -1;
  return inner_.OpenForWriting(path, mode);
}

bool FaultHost::Write(FileHandle file, std::string_view data) {
  if (Fails(CallKind::kWrite)) return false;
  return inner_.Write(file, data);
}

bool FaultHost::Close(FileHandle file) {
  bool fails = Fails(CallKind::kClose);
  // The file is closed all the same, as close(2) does when it fails.
  bool ok = inner_.Close(file);
  // True needs both: a planned failure hides a good close, and a real failure of inner_ shows
  // without any plan.
  return ok && !fails;
}

int FaultHost::RemoveFile(const std::string& path) {
  // The file stays in inner_, and the caller sees only the code in dos_error.
  if (Fails(CallKind::kRemoveFile)) return dos_error;
  return inner_.RemoveFile(path);
}

std::int64_t FaultHost::FreeBytes(const std::string& path) {
  if (Fails(CallKind::kFreeBytes)) return -1;
  return inner_.FreeBytes(path);
}

FileHandle FaultHost::CreateUniqueFile(const std::string& path,
                                       std::string* created,
                                       std::string* err) {
  if (Fails(CallKind::kCreateUniqueFile)) {
    *err = reason;
    // created is left as it was; on failure only err and the result mean anything.
    return -1;
  }
  return inner_.CreateUniqueFile(path, created, err);
}

bool FaultHost::SyncFile(FileHandle file, std::string* err) {
  // The handle stays open in inner_, so the caller still has to close it.
  if (Fails(CallKind::kSyncFile)) {
    *err = reason;
    return false;
  }
  return inner_.SyncFile(file, err);
}

bool FaultHost::MatchPermissions(FileHandle file, const std::string& model,
                                 std::string* err) {
  if (Fails(CallKind::kMatchPermissions)) {
    *err = reason;
    return false;
  }
  return inner_.MatchPermissions(file, model, err);
}

bool FaultHost::ReplaceFile(const std::string& from, const std::string& to,
                            std::string* err) {
  // Neither file is touched, so a test can check that the old contents of to and the new ones in
  // from both survive.
  if (Fails(CallKind::kReplaceFile)) {
    *err = reason;
    return false;
  }
  return inner_.ReplaceFile(from, to, err);
}

bool FaultHost::ResolveForWriting(const std::string& path, std::string* target,
                                  std::string* err) {
  if (Fails(CallKind::kResolveForWriting)) {
    *err = reason;
    return false;
  }
  return inner_.ResolveForWriting(path, target, err);
}

LockStatus FaultHost::Lock(const std::string& path, bool wait,
                           LockHandle* lock, std::string* err) {
  // No lock is taken and *lock is not set, so there is nothing to unlock after a failure.
  if (Fails(CallKind::kLock)) {
    *err = reason;
    return LockStatus::kError;
  }
  return inner_.Lock(path, wait, lock, err);
}

std::optional<std::string> FaultHost::GetEnv(const std::string& name) {
  // A failure looks just like a variable that is not set; for a drive's variable, HostPath then
  // starts at "/".
  if (Fails(CallKind::kGetEnv)) return std::nullopt;
  return inner_.GetEnv(name);
}

bool FaultHost::LocaleFormats(std::string* date_format,
                              std::string* time_format) {
  if (Fails(CallKind::kLocaleFormats)) return false;
  return inner_.LocaleFormats(date_format, time_format);
}

// The calls below cannot fail by the Host contract: they are counted and
// passed on.

LocalDateTime FaultHost::Now() {
  // The answer of Fails is dropped here, as in HeapBytesInUse and Unlock. A plan for such a kind
  // changes nothing for the caller, though Failures still counts it.
  Fails(CallKind::kNow);
  return inner_.Now();
}

std::uint64_t FaultHost::HeapBytesInUse() {
  Fails(CallKind::kHeapBytesInUse);
  return inner_.HeapBytesInUse();
}

void FaultHost::Unlock(LockHandle lock) {
  Fails(CallKind::kUnlock);
  inner_.Unlock(lock);
}

void FaultHost::WriteConsole(std::string_view text) {
  // A console write that "fails" writes nothing, as a closed stdout would.
  if (Fails(CallKind::kWriteConsole)) return;
  inner_.WriteConsole(text);
}

bool FaultHost::ConsoleIsTerminal() {
  // Failure is the answer false, which a caller cannot tell from output that is no terminal.
  if (Fails(CallKind::kConsoleIsTerminal)) return false;
  return inner_.ConsoleIsTerminal();
}

void FaultHost::WriteStandardError(std::string_view text) {
  if (Fails(CallKind::kWriteStandardError)) return;
  inner_.WriteStandardError(text);
}

bool FaultHost::StandardErrorIsConsole() {
  // Not examinable counts as the same file: nothing is written twice.
  if (Fails(CallKind::kStandardErrorIsConsole)) return true;
  return inner_.StandardErrorIsConsole();
}

int FaultHost::RunChild(const std::string& program,
                        const std::vector<std::string>& args, ChildEnd* end) {
  // No child is started and *end is left untouched.
  if (Fails(CallKind::kRunChild)) return dos_error;
  return inner_.RunChild(program, args, end);
}

}  // namespace host
