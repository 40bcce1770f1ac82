#ifndef VELDRIX_HOST_POSIX_HOST_H_
#define VELDRIX_HOST_POSIX_HOST_H_

#include <map>
#include <string>

#include "host/host.h"

namespace host {

/// The real host: POSIX file system, environment, clock, console and child
/// processes.
class PosixHost : public Host {
 public:
  PosixHost();
  ~PosixHost() override;  // closes (and writes out) files still open,
                          // syncs the directories, and lets go of locks

  /// Syncs every directory in which ReplaceFile has renamed a file since the
  /// last call, so that the new names survive a power loss.
  void SyncDirectories();

  FileStatus Stat(const std::string& path) override;
  ReadStatus ListDirectory(const std::string& path,
                           std::vector<std::string>* names,
                           std::string* err) override;
  ReadStatus ListDirectoryWithStatus(const std::string& path,
                                     const EntryVisitor& visit,
                                     std::string* err) override;
  ReadStatus ReadFile(const std::string& path, std::string* contents,
                      std::string* err,
                      std::size_t max_bytes = SIZE_MAX) override;
  ReadStatus ReadFileRange(const std::string& path, std::uint64_t offset,
                           std::size_t max_bytes, std::string* contents,
                           std::string* err) override;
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
  struct OpenFile {
    int fd = -1;
    std::string buffer;
    int error = 0;  // errno of the first failed write; 0 while none failed
    std::uint64_t written = 0;  // bytes handed to the system so far
    std::uint64_t started = 0;  // of those, the bytes sent on to the disk
  };
  // Writes the buffer and empties it.
  bool Flush(OpenFile* file);
  FileHandle AddFile(int fd);
  std::map<FileHandle, OpenFile> files_;
  FileHandle next_handle_ = 1;
  std::map<LockHandle, int> locks_;  // lock handle to its descriptor
  std::vector<std::string> unsynced_directories_;
  LockHandle next_lock_ = 1;
  unsigned umask_ = 022;  // the process's umask, read at start-up
};

}  // namespace host

#endif  // VELDRIX_HOST_POSIX_HOST_H_
