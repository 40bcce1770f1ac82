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
  kRunChild,
};

/// A host that passes every call on to another one, counts the calls by
/// kind, and makes a chosen call fail, for tests of error paths:
///
///   MemoryHost fs;
///   FaultHost faults(fs);
///   faults.FailCall(CallKind::kWrite, 3);  // the third Write from now
///
/// A failed call returns what the Host contract gives for a failure
/// (kMissing, false, a negative handle, -1, nothing, or dos_error). A failed
/// Write writes nothing; a failed Close still closes the file underneath; a
/// failed WriteConsole shows nothing. Now and HeapBytesInUse cannot fail:
/// they are only counted.
class FaultHost : public Host {
 public:
  using CallKind = host::CallKind;
  static constexpr std::size_t kCallKinds = 16;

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
  /// Paths given to Stat, in order, to check how often a file was looked at.
  std::vector<std::string> stat_paths;

  FileStatus Stat(const std::string& path) override;
  bool ListDirectory(const std::string& path,
                     std::vector<std::string>* names) override;
  bool ReadFile(const std::string& path, std::string* contents,
                std::size_t max_bytes = SIZE_MAX) override;
  bool CanOpenReadWrite(const std::string& path) override;
  FileHandle OpenForWriting(const std::string& path, OpenMode mode) override;
  bool Write(FileHandle file, std::string_view data) override;
  bool Close(FileHandle file) override;
  int RemoveFile(const std::string& path) override;
  std::int64_t FreeBytes(const std::string& path) override;
  std::optional<std::string> GetEnv(const std::string& name) override;
  bool LocaleFormats(std::string* date_format,
                     std::string* time_format) override;
  LocalDateTime Now() override;
  std::uint64_t HeapBytesInUse() override;
  void WriteConsole(std::string_view text) override;
  bool ConsoleIsTerminal() override;
  int RunChild(const std::string& program,
               const std::vector<std::string>& args) override;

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
