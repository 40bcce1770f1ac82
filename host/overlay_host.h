#ifndef VELDRIX_HOST_OVERLAY_HOST_H_
#define VELDRIX_HOST_OVERLAY_HOST_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/host.h"

namespace host {

/// A host for a dry run: it reads through to another host (the disk) and
/// keeps every write in memory. The run sees its own writes as it would see
/// them on the disk, while the disk itself is never written, created,
/// renamed, truncated or deleted, and no child program is started:
///
///   PosixHost disk;
///   OverlayHost dry(disk);
///   ... the whole run on dry ...
///   for (const OverlayHost::Change& c : dry.NetChanges()) ...
///
/// Reads pass through unchanged, failures and their reasons included,
/// except at paths the run has changed: a file written there reads back
/// with the new bytes, a removed one is missing, a renamed one is under its
/// new name only, and listings of its directory show it. Paths are matched
/// by the identity of their directory (device and inode) and their last
/// component, so every spelling of a path, relative or through linked
/// directories, reaches the same file; a symbolic link at the last
/// component is followed as ResolveForWriting follows it (one that it
/// refuses is not written through, but still reads the file it names).
///
/// Writes are checked as the disk would check them, so that a dry run ends
/// with the verdict of a real one: a file without the owner's write bit (or
/// that the run may not open), a directory in the way, a missing parent
/// directory, an existing entry for kCreateNew and CreateUniqueFile, and a
/// link that ResolveForWriting refuses are all refused. What the host seam
/// cannot tell is taken as allowed: whether the run may create or remove
/// names in a directory, whether a fifo at the path has a reader, whether
/// the disk has room, and whether a child program is executable.
///
/// Files the overlay makes:
/// - dates: the run's Now() at their last write;
/// - permissions: the owner may write a new one (as with 0666 less the
///   umask, or 0600 from CreateUniqueFile); MatchPermissions gives it the
///   model's owner write bit; a file emptied or appended to in place keeps
///   its own;
/// - identity: a file written in place keeps its device and inode, a new
///   one gets inode numbers of its own on device kDevice, so SameFile-style
///   comparisons see what they would see on the disk.
/// A device, fifo or socket opened for writing swallows what is written.
///
/// Locks pass through: taking an advisory lock writes nothing, and a dry
/// run must still wait for a real run that holds the configuration or the
/// temporary directory, so that it never reads what that run is halfway
/// through writing. A lock on a file that only the overlay holds is taken
/// in the overlay.
///
/// RunChild starts nothing: it checks the program as the system would
/// (2 when nothing is at the path, 5 for a directory or a device or one
/// that cannot be examined), records the call and reports a child that
/// ended with exit code 0. What the child would have done is not seen: no
/// archive appears, and a child that would fail, or that removes a file the
/// run then deletes, ends a real run otherwise than the dry one. The
/// console passes through, so the dry run shows its normal progress.
///
/// Everything the run writes is held in memory until the overlay goes: a
/// dry run needs about as much memory as the lists it would write.
class OverlayHost : public Host {
 public:
  /// The device number that the overlay's own files give in Stat.
  static constexpr std::uint64_t kDevice = ~std::uint64_t{0};

  explicit OverlayHost(Host& inner);
  ~OverlayHost() override;

  /// The host underneath, to read what the disk holds.
  Host& inner() { return inner_; }

  enum class ChangeKind {
    kCreated,   // a new file made where nothing was (CreateUniqueFile too)
    kWritten,   // an existing file or device opened to be emptied or
                // appended to; in NetChanges: a path where something was
                // on the disk and the run leaves a file of its own
    kReplaced,  // a file renamed over the path (ReplaceFile's target)
    kRemoved,   // the path removed
  };
  struct Change {
    ChangeKind kind;
    std::string path;  // as the run gave it
  };
  /// Every write the disk would have seen, in order, temporary files
  /// included (a replacement shows as kCreated of the temporary file, then
  /// kReplaced of its target).
  const std::vector<Change>& changes() const { return changes_; }
  /// What the run leaves different from the disk, one entry a path, in the
  /// order each path was first changed: kCreated, kWritten or kRemoved.
  /// Temporary files that came and went are not in it, nor devices.
  std::vector<Change> NetChanges() const;

  /// A child program that would have run.
  struct ChildRun {
    std::string program;
    std::vector<std::string> args;
  };
  /// Every child that the run would have started, in order.
  const std::vector<ChildRun>& children() const { return children_; }

  // --- Host ---

  FileStatus Stat(const std::string& path) override;
  ReadStatus ListDirectory(const std::string& path,
                           std::vector<std::string>* names,
                           std::string* err) override;
  /// The disk's listing with its statuses, the run's own files of the
  /// directory in place of the disk's.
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
  /// What the inner host reports less the bytes the overlay holds, which a
  /// real run would have written out instead of keeping.
  std::uint64_t HeapBytesInUse() override;
  void WriteConsole(std::string_view text) override;
  bool ConsoleIsTerminal() override;
  void WriteStandardError(std::string_view text) override;
  bool StandardErrorIsConsole() override;
  int RunChild(const std::string& program,
               const std::vector<std::string>& args, ChildEnd* end) override;

 private:
  struct File;
  /// Where a name lives: its directory's identity and the name.
  struct Key {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::string name;
    bool operator<(const Key& other) const;
  };
  /// The overlay's word on one place.
  struct Slot {
    std::shared_ptr<File> file;  // null: removed
    bool on_disk = false;  // the disk had an entry there when it was made
    std::string path;      // the path the run last changed it by
    std::uint64_t order = 0;  // when the place was first changed
  };
  /// What a path reaches.
  struct Place;

  bool Locate(const std::string& path, Key* key, FileStatus* dir);
  Place Find(const std::string& path, bool follow, bool for_writing);
  Slot* SlotAt(const Key& key);
  FileStatus StatusOf(File& file);  // dates a file written since
  void Put(const Key& key, const std::string& path,
           std::shared_ptr<File> file, bool on_disk);
  void Drop(const Key& key, const std::string& path);
  std::shared_ptr<File> NewFile();
  FileHandle AddHandle(std::shared_ptr<File> file);
  void Log(ChangeKind kind, const std::string& path);

  Host& inner_;
  std::map<Key, Slot> slots_;
  std::set<std::string> names_;  // every name that ever had a slot
  /// Where each file of the disk that the run changed was: a link that
  /// ResolveForWriting refuses still reads what the run left there. No
  /// place when the file has more than one.
  std::map<std::pair<std::uint64_t, std::uint64_t>, std::optional<Key>>
      origins_;
  std::map<FileHandle, std::shared_ptr<File>> open_;  // null: a device
  FileHandle next_handle_ = 1;
  std::map<LockHandle, LockHandle> locks_;  // to the inner one; -1: none
  LockHandle next_lock_ = 1;
  std::uint64_t next_inode_ = 1;
  std::uint64_t next_order_ = 1;
  int unique_counter_ = 0;
  int depth_ = 0;  // links being followed, against link loops
  std::vector<Change> changes_;
  std::vector<ChildRun> children_;
};

}  // namespace host

#endif  // VELDRIX_HOST_OVERLAY_HOST_H_
