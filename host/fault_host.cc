#include "host/fault_host.h"

namespace host {

namespace {

std::size_t Index(FaultHost::CallKind kind) {
  return static_cast<std::size_t>(kind);
}

}  // namespace

void FaultHost::FailCall(CallKind kind, int nth, bool persistent) {
  Plan& plan = plans_[Index(kind)];
  plan.fail_at = nth > 0 ? calls_[Index(kind)] + nth : 0;
  plan.persistent = persistent;
}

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

bool FaultHost::Fails(CallKind kind) {
  std::size_t i = Index(kind);
  int call = ++calls_[i];
  const Plan& plan = plans_[i];
  bool fails = plan.fail_at > 0 &&
               (call == plan.fail_at || (plan.persistent && call > plan.fail_at));
  if (fails) ++failures_[i];
  return fails;
}

FileStatus FaultHost::Stat(const std::string& path) {
  stat_paths.push_back(path);
  if (Fails(CallKind::kStat)) return FileStatus{};
  return inner_.Stat(path);
}

bool FaultHost::ListDirectory(const std::string& path,
                              std::vector<std::string>* names) {
  if (Fails(CallKind::kListDirectory)) {
    names->clear();
    return false;
  }
  return inner_.ListDirectory(path, names);
}

bool FaultHost::ReadFile(const std::string& path, std::string* contents,
                         std::size_t max_bytes) {
  if (Fails(CallKind::kReadFile)) {
    contents->clear();
    return false;
  }
  return inner_.ReadFile(path, contents, max_bytes);
}

bool FaultHost::CanOpenReadWrite(const std::string& path) {
  if (Fails(CallKind::kCanOpenReadWrite)) return false;
  return inner_.CanOpenReadWrite(path);
}

FileHandle FaultHost::OpenForWriting(const std::string& path, OpenMode mode) {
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
  return ok && !fails;
}

int FaultHost::RemoveFile(const std::string& path) {
  if (Fails(CallKind::kRemoveFile)) return dos_error;
  return inner_.RemoveFile(path);
}

std::int64_t FaultHost::FreeBytes(const std::string& path) {
  if (Fails(CallKind::kFreeBytes)) return -1;
  return inner_.FreeBytes(path);
}

std::optional<std::string> FaultHost::GetEnv(const std::string& name) {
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
  Fails(CallKind::kNow);
  return inner_.Now();
}

std::uint64_t FaultHost::HeapBytesInUse() {
  Fails(CallKind::kHeapBytesInUse);
  return inner_.HeapBytesInUse();
}

void FaultHost::WriteConsole(std::string_view text) {
  // A console write that "fails" writes nothing, as a closed stdout would.
  if (Fails(CallKind::kWriteConsole)) return;
  inner_.WriteConsole(text);
}

bool FaultHost::ConsoleIsTerminal() {
  if (Fails(CallKind::kConsoleIsTerminal)) return false;
  return inner_.ConsoleIsTerminal();
}

int FaultHost::RunChild(const std::string& program,
                        const std::vector<std::string>& args) {
  if (Fails(CallKind::kRunChild)) return dos_error;
  return inner_.RunChild(program, args);
}

}  // namespace host
