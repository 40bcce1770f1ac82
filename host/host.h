#ifndef VELDRIX_HOST_HOST_H_
#define VELDRIX_HOST_HOST_H_

#include <cstdint>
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
  kMissing,    // nothing there (or a dangling link)
  kFile,       // a regular file
  kDirectory,  // a directory
  kOther,      // device, socket, fifo: a DOS "system" entry
};

struct FileStatus {
  EntryType type = EntryType::kMissing;
  std::uint64_t size = 0;
  LocalDateTime modified;       // last write, local time
  bool owner_writable = false;  // DOS's read-only attribute is its absence
  bool is_link = false;  // the name itself is a symbolic link (maybe dangling)
};

/// How OpenForWriting opens a file.
enum class OpenMode {
  kTruncate,  // create or empty the file
  kAppend,    // create the file or write at its end
  kPrivate,   // create or empty with permission 0600, refusing a symbolic
              // link at the path (work files in a shared temporary directory)
  kCreateNew,  // create a new file; fails when anything, even a symbolic
               // link, is at the path (a probe that must not touch a file)
};

/// An open output file; negative means none.
using FileHandle = int;

/// The only door to the operating system: file system, environment, clock,
/// console and child programs. Paths here are host paths; DOS-form names are
/// mapped onto them by dos_path.h. Every call states its return convention;
/// none prints or ends the run.
struct Host {
  virtual ~Host() = default;

  // --- File system ---

  /// Status of the entry at path, following symbolic links; type kMissing
  /// when there is none or it cannot be examined.
  virtual FileStatus Stat(const std::string& path) = 0;

  /// Fills names with the entries of the directory (without "." and ".."),
  /// in no particular order. False when the directory cannot be read.
  virtual bool ListDirectory(const std::string& path,
                             std::vector<std::string>* names) = 0;

  /// Reads the whole file, or its first max_bytes bytes. False when it cannot
  /// be opened or read (a directory cannot be read).
  virtual bool ReadFile(const std::string& path, std::string* contents,
                        std::size_t max_bytes = SIZE_MAX) = 0;

  /// True when the regular file at path could be opened for reading and
  /// writing now; opens nothing. False for a file without the owner's write
  /// bit, even with root's rights.
  virtual bool CanOpenReadWrite(const std::string& path) = 0;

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

  // --- Child programs ---

  /// Starts program (a host path, no shell, no search path) with the given
  /// arguments (not counting argv[0]) and waits for it. The child inherits
  /// environment and standard streams. Returns 0 when it ran, whatever its own
  /// exit code; otherwise a DOS error code: 2 not found, 5 access denied,
  /// 8 not enough memory.
  virtual int RunChild(const std::string& program,
                       const std::vector<std::string>& args) = 0;
};

}  // namespace host

#endif  // VELDRIX_HOST_HOST_H_
