#ifndef VELDRIX_HOST_HOST_H_
#define VELDRIX_HOST_HOST_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

/// A local date and time of day, as the DOS services gave them.
struct LocalDateTime {
  int year = 1980;
  int month = 1;   // 1 to 12
  int day = 1;     // 1 to 31
  int hour = 0;
  int minute = 0;
  int second = 0;
};

/// What a path names. Symbolic links count as what they point to.
enum class EntryType {
  kMissing,    // nothing there (or a dangling or looping link)
  kFile,       // a regular file
  kDirectory,  // a directory
  kOther,      // device, socket, fifo: a DOS "system" entry
  kError,      // something may be there, but it cannot be examined
};

struct FileStatus {
  EntryType type = EntryType::kMissing;
  std::uint64_t size = 0;
  LocalDateTime modified;       // last write, local time
  bool owner_writable = false;  // DOS's read-only attribute is its absence
  bool is_link = false;  // the name itself is a symbolic link (maybe dangling)
  /// Which file this is: two names with equal device and inode name one
  /// file. Both 0 when nothing is there.
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::string error;  // kError: the system's reason ("Permission denied")
};

/// What a call that lists or reads an entry found. "Not there" is an answer
/// of its own, apart from "there, but it cannot be read": a directory that
/// cannot be listed must never pass for an empty one.
enum class ReadStatus {
  kOk,
  kNotFound,  // nothing there: missing, a dangling or looping link, or a
              // path through a file
  kError,     // it cannot be listed or read; err holds the system's reason
};

/// Called by ListDirectoryWithStatus for each entry of a directory.
using EntryVisitor =
    std::function<void(const std::string& name, const FileStatus& status)>;

/// How OpenForWriting opens a file.
enum class OpenMode {
  kTruncate,  // create or empty the file
  kAppend,    // create the file or write at its end
  kCreateNew,  // create a new file; fails when anything, even a symbolic
               // link, is at the path (a probe that must not touch a file)
};

/// An open output file; negative means none.
using FileHandle = int;

/// A lock that Lock took; negative means none.
using LockHandle = int;

/// What Lock did.
enum class LockStatus {
  kLocked,  // the lock is held
  kBusy,    // another process holds it (only when not waiting)
  kError,   // it cannot be taken; err holds the reason
};

/// How a child program that was started has ended.
struct ChildEnd {
  int exit_code = 0;  // its exit status, when it ended by itself
  int signal = 0;     // the signal that ended it; 0 when it ended by itself
};

/// The only door to the operating system: file system, environment, clock,
/// console and child programs. Paths here are host paths; DOS-form names are
/// mapped onto them by dos_path.h. Every call states its return convention;
/// none prints or ends the run.
struct Host {
  virtual ~Host() = default;

  // --- File system ---

  /// Status of the entry at path, following symbolic links: kMissing when
  /// nothing is there (a dangling or looping link included), kError with the
  /// reason when it cannot be examined (a directory on the way that may not
  /// be searched, an I/O error).
  virtual FileStatus Stat(const std::string& path) = 0;

  /// Fills names with the entries of the directory (without "." and ".."),
  /// in no particular order. kNotFound when there is no directory at path,
  /// kError (err set) when it cannot be listed; names is empty then.
  virtual ReadStatus ListDirectory(const std::string& path,
                                   std::vector<std::string>* names,
                                   std::string* err) = 0;

  /// Lists the directory as ListDirectory does and gives the status of each
  /// entry in the same pass, as Stat would give it for the joined path
  /// (links followed, is_link set), but taken relative to the open directory
  /// so that no path is walked again per entry: visit is called once per
  /// entry, in no particular order. An entry that cannot be examined comes
  /// with kError and its reason, one that went away in between as kMissing.
  /// kNotFound when there is no directory at path, kError (err set) when it
  /// cannot be listed; entries visited by a call that does not answer kOk
  /// are to be dropped.
  virtual ReadStatus ListDirectoryWithStatus(const std::string& path,
                                             const EntryVisitor& visit,
                                             std::string* err) = 0;

  /// Reads the whole file, or its first max_bytes bytes. kNotFound when
  /// nothing is there, kError (err set) when it cannot be opened or read (a
  /// directory or a device cannot be read); contents is empty then.
  virtual ReadStatus ReadFile(const std::string& path, std::string* contents,
                              std::string* err,
                              std::size_t max_bytes = SIZE_MAX) = 0;

  /// Reads the part of the file that starts at offset: max_bytes bytes, or
  /// fewer where the file ends (none from its end on). kNotFound and kError
  /// as for ReadFile. The untrusted archives of the description lookup are
  /// read this way, a bounded piece at a time.
  virtual ReadStatus ReadFileRange(const std::string& path,
                                   std::uint64_t offset, std::size_t max_bytes,
                                   std::string* contents, std::string* err) = 0;
  /// Reads at most max_bytes of the file from byte offset on, so that a
  /// large file can be read a piece at a time; fewer bytes (none past the
  /// end) when the file ends before. Not found and errors as ReadFile.
  virtual ReadStatus ReadFileAt(const std::string& path, std::uint64_t offset,
                                std::size_t max_bytes, std::string* contents,
                                std::string* err) = 0;

  /// True when the regular file at path could be opened for reading and
  /// writing now; opens nothing. False for a file without the owner's write
  /// bit, even with root's rights, and for one that the run may not open.
  /// False with err set when that cannot be told (the file cannot be
  /// examined, the system is out of descriptors).
  virtual bool CanOpenReadWrite(const std::string& path, std::string* err) = 0;

  /// Opens a file for writing; returns a handle, or a negative value when it
  /// cannot be opened, as for a file without the owner's write bit (even
  /// with root's rights). Output is buffered until Close.
  virtual FileHandle OpenForWriting(const std::string& path, OpenMode mode) = 0;

  /// Appends data to an open file. False when it cannot be written.
  virtual bool Write(FileHandle file, std::string_view data) = 0;

  /// Writes out what is buffered and closes the file. False when that fails.
  virtual bool Close(FileHandle file) = 0;

  /// Deletes a file (not a directory). Returns 0, or a DOS error code:
  /// 2 when there is no such file, 5 when access is denied (also for a file
  /// without the owner's write bit: DOS does not delete a read-only file).
  virtual int RemoveFile(const std::string& path) = 0;

  /// Free bytes on the file system that holds path; negative when unknown.
  virtual std::int64_t FreeBytes(const std::string& path) = 0;

  // --- Replacing files whole ---

  /// Creates a new, empty file for writing with permission 0600: never over
  /// an existing entry and never through a symbolic link. When path ends in
  /// "XXXXXX", those six characters are replaced by ones that give a name
  /// not in use; any other path is created as it stands. Fills created with
  /// the path used. A negative handle (err set) when it cannot be created.
  virtual FileHandle CreateUniqueFile(const std::string& path,
                                      std::string* created,
                                      std::string* err) = 0;

  /// Writes out what is buffered for file and has the system put the file's
  /// data on the disk (fsync). False (err set) when that fails.
  virtual bool SyncFile(FileHandle file, std::string* err) = 0;

  /// Gives the open file the permission bits of the file at model, and its
  /// owner and group when the run has root's rights (else its group, where
  /// the user belongs to it); a model that is not there gives what a new
  /// file gets (0666 less the umask). False (err set) when that fails.
  virtual bool MatchPermissions(FileHandle file, const std::string& model,
                                std::string* err) = 0;

  /// Renames from to to in one step (rename(2)): whoever opens to sees the
  /// old file or the new one whole, never a part. A file at to is replaced;
  /// a directory is not. The directory is flushed to disk before the
  /// program ends, once for every name replaced in it. False (err set) when
  /// it fails; both files are then as they were.
  virtual bool ReplaceFile(const std::string& from, const std::string& to,
                           std::string* err) = 0;

  /// The path that writing to path reaches: a symbolic link at the last
  /// component (or a chain of them) is followed to what it names, also when
  /// that is not there yet. A link owned neither by the user who runs the
  /// program nor by the owner of the directory that holds it is refused
  /// (false, err set), as the kernel's protected_symlinks rule refuses it in
  /// sticky directories; so is a loop. A path without a link comes back as
  /// it is.
  virtual bool ResolveForWriting(const std::string& path, std::string* target,
                                 std::string* err) = 0;

  // --- Runs that must not overlap ---

  /// Takes an exclusive advisory lock (flock) on the file or directory at
  /// path for this process. It holds until Unlock, and the system lets go of
  /// it when the process ends however it ends, so a killed run never leaves
  /// it behind. With wait, waits for another holder to let go; without,
  /// answers kBusy at once when another process holds it.
  virtual LockStatus Lock(const std::string& path, bool wait,
                          LockHandle* lock, std::string* err) = 0;

  /// Lets go of a lock that Lock took.
  virtual void Unlock(LockHandle lock) = 0;

  // --- Process environment ---

  /// The environment variable's value, or nothing when it is not set.
  virtual std::optional<std::string> GetEnv(const std::string& name) = 0;

  /// The C library's locale date and time formats (nl_langinfo D_FMT and
  /// T_FMT after setlocale(LC_ALL, "")). False when there is no locale.
  virtual bool LocaleFormats(std::string* date_format,
                             std::string* time_format) = 0;

  /// Current local date and time of day.
  virtual LocalDateTime Now() = 0;

  /// Bytes of heap the program has in use, as the C library reports it.
  virtual std::uint64_t HeapBytesInUse() = 0;

  // --- Console ---

  /// Writes bytes to standard output as they are. Errors are ignored.
  virtual void WriteConsole(std::string_view text) = 0;

  /// True when standard output is a terminal.
  virtual bool ConsoleIsTerminal() = 0;

  /// Writes bytes to standard error as they are. Errors are ignored.
  virtual void WriteStandardError(std::string_view text) = 0;

  /// True when standard error is the same file or terminal as standard
  /// output (the same device and inode), so that what is written to one
  /// is already seen on the other; also when either cannot be examined.
  virtual bool StandardErrorIsConsole() = 0;

  // --- Child programs ---

  /// Starts program (a host path, no shell, no search path) with the given
  /// arguments (not counting argv[0]) and waits for it. The child inherits
  /// environment and standard streams. Returns 0 when it ran, and fills end
  /// with how it ended; otherwise a DOS error code: 2 not found, 5 access
  /// denied, 8 not enough memory.
  virtual int RunChild(const std::string& program,
                       const std::vector<std::string>& args,
                       ChildEnd* end) = 0;
};

}  // namespace host

#endif  // VELDRIX_HOST_HOST_H_
