#ifndef VELDRIX_HOST_FAULT_HOST_H_
#define VELDRIX_HOST_FAULT_HOST_H_

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "host/host.h"

namespace host {

/// The kinds of Host call that FaultHost counts and can make fail.
enum class CallKind {
  kStat,
  kListDirectory,
  kReadFile,
  kCanOpenReadWrite,
  kOpenForWriting,
  kWrite,
  kClose,
  kRemoveFile,
  kFreeBytes,
  kGetEnv,
  kLocaleFormats,
  kNow,
  kHeapBytesInUse,
  kWriteConsole,
  kConsoleIsTerminal,
  kWriteStandardError,
  kStandardErrorIsConsole,
  kRunChild,
  kCreateUniqueFile,
  kSyncFile,
  kMatchPermissions,
  kReplaceFile,
  kResolveForWriting,
  kLock,
  kUnlock,
  kReadFileRange,
};

/// The kind's name as it stands in the enum, without the "k" ("Stat").
const char* CallKindName(CallKind kind);

/// A host that passes every call on to another one, counts the calls by
/// kind, and makes a chosen call fail, for tests of error paths:
///
///   MemoryHost fs;
///   FaultHost faults(fs);
///   faults.FailCall(CallKind::kWrite, 3);  // the third Write from now
///
/// A failed call returns what the Host contract gives for a failure, with
/// reason as the system's reason where the call carries one: Stat gives
/// kError, ListDirectory, ReadFile and ReadFileRange kError,
/// CanOpenReadWrite false with err set, the calls that create, sync,
/// replace, resolve or lock fail with err set; OpenForWriting gives a
/// negative handle, FreeBytes -1, GetEnv nothing, RemoveFile and RunChild
/// dos_error (a start that fails). A failed
/// Write writes nothing; a failed Close still closes the file underneath; a
/// failed WriteConsole shows nothing. Now, HeapBytesInUse and Unlock cannot
/// fail: they are only counted.
class FaultHost : public Host {
 public:
  using CallKind = host::CallKind;
  static constexpr std::size_t kCallKinds = 26;

  explicit FaultHost(Host& inner) : inner_(inner) {}

  /// Makes the nth call of kind (1 = the next one) fail; with persistent,
  /// that call and every later one. Replaces an earlier plan for kind.
  void FailCall(CallKind kind, int nth, bool persistent = false);
  /// Lets every call of every kind pass again.
  void ClearFailures();
  /// Calls of kind so far (failed ones included).
  int Calls(CallKind kind) const;
  /// Calls of all kinds so far.
  int TotalCalls() const;
  /// Calls of kind that were made to fail so far.
  int Failures(CallKind kind) const;
  /// What a failed RemoveFile or RunChild returns (access denied at first).
  int dos_error = 5;
  /// The reason a failed call gives, where it gives one.
  std::string reason = "Input/output error";
  /// Paths given to Stat, in order, to check how often a file was looked at.
  std::vector<std::string> stat_paths;
  /// Paths given to ReadFileRange, in order.
  std::vector<std::string> range_paths;

  FileStatus Stat(const std::string& path) override;
  ReadStatus ListDirectory(const std::string& path,
                           std::vector<std::string>* names,
                           std::string* err) override;
  /// Counted and failed as a ListDirectory; the status of each entry is
  /// counted and failed as a Stat (and its path kept in stat_paths), so a
  /// single entry that cannot be examined can be set up.
  ReadStatus ListDirectoryWithStatus(const std::string& path,
                                     const EntryVisitor& visit,
                                     std::string* err) override;
  ReadStatus ReadFile(const std::string& path, std::string* contents,
                      std::string* err,
                      std::size_t max_bytes = SIZE_MAX) override;
  ReadStatus ReadFileRange(const std::string& path, std::uint64_t offset,
                           std::size_t max_bytes, std::string* contents,
                           std::string* err) override;
  /// Counted and failed as a ReadFile.
  ReadStatus ReadFileAt(const std::string& path, std::uint64_t offset,
                        std::size_t max_bytes, std::string* contents,
                        std::string* err) override;
  bool CanOpenReadWrite(const std::string& path, std::string* err) override;
  FileHandle OpenForWriting(const std::string& path, OpenMode mode) override;
  bool Write(FileHandle file, std::string_view data) override;
  bool Close(FileHandle file) override;
  int RemoveFile(const std::string& path) override;
  std::int64_t FreeBytes(const std::string& path) override;
  FileHandle CreateUniqueFile(const std::string& path, std::string* created,
                              std::string* err) override;
  bool SyncFile(FileHandle file, std::string* err) override;
  bool MatchPermissions(FileHandle file, const std::string& model,
                        std::string* err) override;
  bool ReplaceFile(const std::string& from, const std::string& to,
                   std::string* err) override;
  bool ResolveForWriting(const std::string& path, std::string* target,
                         std::string* err) override;
  LockStatus Lock(const std::string& path, bool wait, LockHandle* lock,
                  std::string* err) override;
  void Unlock(LockHandle lock) override;
  std::optional<std::string> GetEnv(const std::string& name) override;
  bool LocaleFormats(std::string* date_format,
                     std::string* time_format) override;
  LocalDateTime Now() override;
  std::uint64_t HeapBytesInUse() override;
  void WriteConsole(std::string_view text) override;
  bool ConsoleIsTerminal() override;
  void WriteStandardError(std::string_view text) override;
  bool StandardErrorIsConsole() override;
  int RunChild(const std::string& program,
               const std::vector<std::string>& args, ChildEnd* end) override;

 private:
  struct Plan {
    int fail_at = 0;  // call number that fails first; 0 for none
    bool persistent = false;
  };
  /// Counts the call and tells whether it is to fail.
  bool Fails(CallKind kind);

  Host& inner_;
  std::array<int, kCallKinds> calls_{};
  std::array<int, kCallKinds> failures_{};
  std::array<Plan, kCallKinds> plans_{};
};

}  // namespace host

#endif  // VELDRIX_HOST_FAULT_HOST_H_
