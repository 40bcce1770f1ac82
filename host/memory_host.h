#ifndef VELDRIX_HOST_MEMORY_HOST_H_
#define VELDRIX_HOST_MEMORY_HOST_H_

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/host.h"

namespace host {

/// A host that keeps its whole file system in memory, for tests. Paths use
/// "/"; relative ones are taken from the current directory ("/cwd" at first,
/// created); "." and ".." are resolved by name, and only below a directory.
/// Symbolic links are followed as on a real host. Files written here behave
/// like those of a user without root's rights: a file without the owner's
/// write bit cannot be opened for writing, nor deleted. Now() stays at what SetNow gave
/// (1995-06-15 12:00:00 at first). Every path in the logs is absolute and
/// normalised ("/cwd/FILES.BBS").
///
/// Faults that a real disk shows can be set up by path: SetStatError (a
/// directory that may not be searched), SetReadError (one that may not be
/// listed, a file that may not be read), links of another user
/// (AddSymlink with foreign), locks held by another process
/// (HoldLockElsewhere). Unique file names are numbered ("XXXXXX" becomes
/// "000001", "000002", ...), so runs are repeatable. The umask is 022.
class MemoryHost : public Host {
 public:
  MemoryHost();
  ~MemoryHost() override;

  // --- Setting up a test ---

  /// Creates or replaces a regular file, creating its parent directories.
  void AddFile(const std::string& path, std::string contents,
               LocalDateTime modified = {}, bool writable = true);
  /// Creates a directory and its parents (nothing when it is there).
  void AddDirectory(const std::string& path);
  /// Creates a device-like entry (a DOS system entry), with its parents.
  void AddOther(const std::string& path);
  /// Creates a symbolic link to target (relative to the link's directory
  /// unless absolute); target need not exist. With foreign, the link belongs
  /// to another user (and the directory not to that user):
  /// ResolveForWriting refuses it.
  void AddSymlink(const std::string& path, const std::string& target,
                  bool foreign = false);
  /// Stat of path, and of every path below it, gives kError with reason;
  /// nothing there can be listed, read or written.
  void SetStatError(const std::string& path, std::string reason);
  /// ListDirectory or ReadFile of path gives kError with reason; Stat of it
  /// still works (a directory of mode 0333, a file of mode 0200).
  void SetReadError(const std::string& path, std::string reason);
  /// Makes path (created when missing) the current directory.
  void SetCurrentDirectory(const std::string& path);
  /// The current directory, absolute.
  const std::string& current_directory() const { return cwd_; }

  /// True when anything is at path (a link: when what it points to is).
  bool Exists(const std::string& path) const;
  /// The contents of the file at path; empty when it is missing.
  std::string Contents(const std::string& path) const;
  /// The status of path as Stat gives it, without logging anything.
  FileStatus Peek(const std::string& path) const;
  /// True when a symbolic link itself is at path.
  bool IsSymlink(const std::string& path) const;
  /// Sorted names in the directory at path (empty when there is none).
  std::vector<std::string> Names(const std::string& path) const;
  /// Permission bits of the file at path (0644 for one added, 0600 for one
  /// CreateUniqueFile made, until MatchPermissions); 0 when it is missing.
  unsigned Mode(const std::string& path) const;

  void SetEnv(const std::string& name, const std::string& value);
  void UnsetEnv(const std::string& name);
  void SetNow(LocalDateTime now) { now_ = now; }
  /// Gives the host a locale; without this call LocaleFormats is false.
  void SetLocaleFormats(std::string date_format, std::string time_format);
  /// All console output so far.
  std::string& console() { return console_; }
  void SetTerminal(bool terminal) { terminal_ = terminal; }
  /// All standard error output so far.
  std::string& errors() { return errors_; }
  /// Makes standard error the same file as standard output (false at
  /// first: they are apart).
  void SetErrorsAreConsole(bool same) { errors_are_console_ = same; }
  /// What FreeBytes reports when no capacity is set (1 TiB at first).
  void SetFreeBytes(std::int64_t bytes) { free_bytes_ = bytes; }
  void SetHeapBytes(std::uint64_t bytes) { heap_bytes_ = bytes; }
  /// Limits the bytes all files together may hold: a write that would go
  /// beyond fails (a full disk), and FreeBytes reports what is left.
  /// Negative removes the limit.
  void SetCapacityBytes(std::int64_t bytes) { capacity_ = bytes; }
  /// Bytes all files together hold now.
  std::uint64_t UsedBytes() const { return used_bytes_; }
  /// Number of files opened for writing and not closed yet.
  std::size_t OpenFileCount() const { return open_files_.size(); }
  /// Number of locks this host holds for the run (Lock without Unlock).
  std::size_t LockCount() const { return locks_.size(); }
  /// Lets another process hold the lock on path (present), so that Lock
  /// answers kBusy or waits.
  void HoldLockElsewhere(const std::string& path);
  void ReleaseLockElsewhere(const std::string& path);
  /// Called when Lock waits for a lock another process holds, with the
  /// path, so that a test can let go of it as that process would. A lock
  /// still held afterwards makes Lock fail (the wait would never end).
  std::function<void(const std::string&, MemoryHost&)> on_lock_wait;

  /// One start of a child program.
  struct ChildCall {
    std::string program;
    std::vector<std::string> args;
  };
  /// Every child program started, in order (those that failed to start too).
  std::vector<ChildCall> child_calls;
  /// Makes every later RunChild return dos_code. Without it: 2 when the
  /// program file is not in the file system, else 0.
  void SetChildResult(int dos_code) { child_result_ = dos_code; }
  /// How every later child that starts ends (exit code 0 at first).
  void SetChildEnd(ChildEnd end) { child_end_ = end; }
  /// Called for a child that starts (result 0), before RunChild returns, so
  /// that a test can act as the program (an archiver writing its archive).
  std::function<void(const ChildCall&, MemoryHost&)> on_child;

  /// True when the test has scripted what a dry run on this host cannot
  /// see: how children end or what they do, a disk capacity, or locks that
  /// another process holds.
  bool ScriptsBeyondFiles() const {
    return child_result_.has_value() || child_end_.exit_code != 0 ||
           child_end_.signal != 0 || on_child != nullptr || capacity_ >= 0 ||
           on_lock_wait != nullptr || !locks_elsewhere_.empty();
  }

  /// Logs to verify the access pattern: files read with ReadFile,
  /// directories listed, files opened for writing (CreateUniqueFile
  /// included), files removed, and files that ReplaceFile replaced (the
  /// path renamed to).
  std::vector<std::string> files_read;
  /// Files read a part at a time with ReadFileRange.
  std::vector<std::string> ranges_read;
  std::vector<std::string> directories_listed;
  std::vector<std::string> files_written;
  std::vector<std::string> files_removed;
  std::vector<std::string> files_replaced;

  // --- Host ---

  FileStatus Stat(const std::string& path) override;
  /// Lists in reverse byte order, so that no caller comes to rely on an
  /// order that a real directory does not give.
  ReadStatus ListDirectory(const std::string& path,
                           std::vector<std::string>* names,
                           std::string* err) override;
  /// Lists as ListDirectory does (and logs it there), then gives each
  /// entry's status as Stat does.
  ReadStatus ListDirectoryWithStatus(const std::string& path,
                                     const EntryVisitor& visit,
                                     std::string* err) override;
  ReadStatus ReadFile(const std::string& path, std::string* contents,
                      std::string* err,
                      std::size_t max_bytes = SIZE_MAX) override;
  ReadStatus ReadFileRange(const std::string& path, std::uint64_t offset,
                           std::size_t max_bytes, std::string* contents,
                           std::string* err) override;
  /// Logged in files_read, as ReadFile.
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
  LocalDateTime Now() override { return now_; }
  std::uint64_t HeapBytesInUse() override { return heap_bytes_; }
  void WriteConsole(std::string_view text) override { console_ += text; }
  bool ConsoleIsTerminal() override { return terminal_; }
  void WriteStandardError(std::string_view text) override {
    errors_ += text;
  }
  bool StandardErrorIsConsole() override { return errors_are_console_; }
  int RunChild(const std::string& program,
               const std::vector<std::string>& args, ChildEnd* end) override;

  struct Node;

 private:
  struct OpenFile {
    std::shared_ptr<Node> node;
    bool failed = false;
  };

  std::string Absolute(const std::string& path) const;
  bool DotsValid(const std::string& path) const;
  Node* Find(const std::string& path, bool follow_last,
             std::string* error = nullptr) const;
  // The path with every link above its last name replaced by where it
  // leads: the directory that a relative link target is read against.
  std::string RealPath(const std::string& abs_path, int depth = 0) const;
  Node* Find(const std::string& abs_path, bool follow_last, int depth,
             std::string* error) const;
  /// The bytes from offset on, at most max_bytes; the caller logs the read.
  ReadStatus ReadPart(const std::string& path, std::uint64_t offset,
                      std::size_t max_bytes, std::string* contents,
                      std::string* err);
  /// The regular file at path, for reading; the status ReadFile gives.
  ReadStatus FileToRead(const std::string& path, const Node** file,
                        std::string* err);
  Node* MakeDirectories(const std::string& abs_path);
  void Place(const std::string& path, std::shared_ptr<Node> node);
  void Detach(Node* node);
  FileHandle Open(const std::string& abs_path, OpenMode mode, int depth);
  FileHandle AddHandle(std::shared_ptr<Node> node);

  std::shared_ptr<Node> root_;
  std::string cwd_ = "/cwd";
  std::map<std::string, std::string> env_;
  LocalDateTime now_;
  std::optional<std::pair<std::string, std::string>> locale_;
  std::string console_;
  bool terminal_ = false;
  std::string errors_;
  bool errors_are_console_ = false;
  std::int64_t free_bytes_ = std::int64_t{1} << 40;
  std::uint64_t heap_bytes_ = 65536;
  std::int64_t capacity_ = -1;
  std::uint64_t used_bytes_ = 0;
  std::optional<int> child_result_;
  ChildEnd child_end_;
  std::map<FileHandle, OpenFile> open_files_;
  FileHandle next_handle_ = 1;
  std::map<LockHandle, const Node*> locks_;
  std::map<const Node*, int> locks_elsewhere_;
  LockHandle next_lock_ = 1;
  int unique_counter_ = 0;
};

}  // namespace host

#endif  // VELDRIX_HOST_MEMORY_HOST_H_
