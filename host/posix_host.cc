#include "host/posix_host.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <system_error>
#include <thread>
#include <vector>

extern char** environ;

namespace host {

namespace {

// Output goes to a file in whole blocks of this size, each at an offset
// that is a multiple of it: the page cache then holds the file in large
// pieces, which costs the kernel much less per byte than pieces of the odd
// sizes the program makes them in (more than the copy into the block).
constexpr std::size_t kWriteBlockBytes = 256 * 1024;
// A file read whole grows its buffer by this much past the size it had.
constexpr std::size_t kReadGrowBytes = 64 * 1024;
constexpr std::uint64_t kStartWriteBytes = 4 * 1024 * 1024;

LocalDateTime FromParts(const struct tm& parts) {
  LocalDateTime local;
  local.year = parts.tm_year + 1900;
  local.month = parts.tm_mon + 1;
  local.day = parts.tm_mday;
  local.hour = parts.tm_hour;
  local.minute = parts.tm_min;
  local.second = parts.tm_sec;
  return local;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

// The calendar date and time of a count of seconds since 1970-01-01 00:00,
// with no time zone (the days-to-civil conversion of the proleptic
// Gregorian calendar).
LocalDateTime Civil(std::int64_t seconds) {
  const std::int64_t days = FloorDiv(seconds, 86400);
  const std::int64_t of_day = seconds - days * 86400;
  const std::int64_t z = days + 719468;
  const std::int64_t era = FloorDiv(z, 146097);
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
  LocalDateTime local;
  local.year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
  local.month = static_cast<int>(month);
  local.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  local.hour = static_cast<int>(of_day / 3600);
  local.minute = static_cast<int>(of_day / 60 % 60);
  local.second = static_cast<int>(of_day % 60);
  return local;
}

bool SameDateTime(const LocalDateTime& a, const LocalDateTime& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day &&
         a.hour == b.hour && a.minute == b.minute && a.second == b.second;
}

// The files of an area share few days, and the time zone's offset from UTC
// changes on few of them: a day seen a second time has its offset looked up
// once, and a file's local time on that day is then plain arithmetic (a day
// seen once costs one conversion, as before). A day on which the offset
// changes, or a zone whose local time is not UTC plus an offset (one that
// counts leap seconds), takes the system's conversion for every file. The
// zone is taken as fixed for the life of the process.
struct DayOffset {
  std::int64_t day = 0;
  int seen = 0;         // 0: empty; 1: day seen once; 2: looked up
  bool simple = false;  // looked up, and one offset holds for the whole day
  long offset = 0;      // seconds east of UTC
};

// Looks the day up: whether one offset holds from its first second to its
// last, and the local time is then UTC plus that offset.
void LookUpDay(DayOffset* entry) {
  entry->seen = 2;
  const time_t first = static_cast<time_t>(entry->day * 86400);
  const time_t last = first + 86399;
  struct tm at_first, at_last;
  if (localtime_r(&first, &at_first) && localtime_r(&last, &at_last) &&
      at_first.tm_gmtoff == at_last.tm_gmtoff &&
      SameDateTime(FromParts(at_first),
                   Civil(static_cast<std::int64_t>(first) + at_first.tm_gmtoff)) &&
      SameDateTime(FromParts(at_last),
                   Civil(static_cast<std::int64_t>(last) + at_last.tm_gmtoff))) {
    entry->simple = true;
    entry->offset = at_first.tm_gmtoff;
  }
}

LocalDateTime ToLocal(time_t seconds) {
  constexpr std::size_t kDays = 4096;  // eleven years of days apart
  thread_local std::vector<DayOffset> days(kDays);
  const std::int64_t day = FloorDiv(static_cast<std::int64_t>(seconds), 86400);
  const auto slots = static_cast<std::int64_t>(kDays);
  DayOffset& entry = days[static_cast<std::size_t>((day % slots + slots) % slots)];
  if (entry.seen == 0 || entry.day != day) {
    entry = DayOffset{};
    entry.day = day;
    entry.seen = 1;
  } else if (entry.seen == 1) {
    LookUpDay(&entry);
  }
  if (entry.simple) return Civil(static_cast<std::int64_t>(seconds) + entry.offset);
  struct tm parts;
  if (!localtime_r(&seconds, &parts)) return LocalDateTime{};
  return FromParts(parts);
}

// Writes all of data to fd, retrying after signals and short writes.
bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t done = write(fd, data, size);
    if (done < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += done;
    size -= static_cast<std::size_t>(done);
  }
  return true;
}

// Opens without blocking (a fifo without a reader would hang the run), then
// makes the descriptor blocking again for ordinary writes.
int OpenNoWait(const char* path, int flags, mode_t mode) {
  int fd;
  do {
    fd = open(path, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  int fl = fcntl(fd, F_GETFL);
  if (fl >= 0) fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  return fd;
}

// A name the system calls can take as it is: a NUL byte inside would
// silently cut it to another, shorter path.
bool IsPath(const std::string& path) {
  return !path.empty() && path.find('\0') == std::string::npos;
}

// Errors that mean "nothing there": a missing name, a path through a file,
// a looping link, a name no file could have. Every other error means that
// something may be there that cannot be examined.
bool IsNotThere(int error) {
  return error == ENOENT || error == ENOTDIR || error == ELOOP ||
         error == ENAMETOOLONG;
}

// strerror_r: the status of a large directory's entries is taken by two
// threads at once.
std::string Reason(int error) {
  char buffer[256];
  return strerror_r(error, buffer, sizeof buffer);
}

// The status of name relative to the directory dir_fd (AT_FDCWD: the
// current one), as Stat gives it. One call for the usual entry; a link is
// followed with a second one.
FileStatus StatAt(int dir_fd, const char* name) {
  FileStatus status;
  struct stat st;
  bool examined = fstatat(dir_fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
  if (examined && S_ISLNK(st.st_mode)) {
    status.is_link = true;
    examined = fstatat(dir_fd, name, &st, 0) == 0;
  }
  if (!examined) {
    if (!IsNotThere(errno)) {
      status.type = EntryType::kError;
      status.error = Reason(errno);
    }
    return status;
  }
  if (S_ISREG(st.st_mode)) {
    status.type = EntryType::kFile;
    status.size = static_cast<std::uint64_t>(st.st_size);
  } else if (S_ISDIR(st.st_mode)) {
    status.type = EntryType::kDirectory;
  } else {
    status.type = EntryType::kOther;
  }
  status.modified = ToLocal(st.st_mtime);
  status.owner_writable = (st.st_mode & S_IWUSR) != 0;
  status.device = static_cast<std::uint64_t>(st.st_dev);
  status.inode = static_cast<std::uint64_t>(st.st_ino);
  return status;
}

// The directory that holds path.
std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

int SpawnErrorCode(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return 2;  // file not found
    case ENOMEM:
    case EAGAIN:
    case E2BIG:
      return 8;  // not enough memory
    case ENOEXEC:
      return 11;  // invalid format
    default:
      return 5;  // access denied (EACCES, EPERM, ETXTBSY and the rest)
  }
}

}  // namespace

PosixHost::PosixHost() {
  tzset();
  // umask can only be read by setting it; the program has one thread.
  mode_t mask = umask(0);
  umask(mask);
  umask_ = mask;
}

PosixHost::~PosixHost() {
  for (auto& entry : files_) {
    Flush(&entry.second);
    close(entry.second.fd);
  }
  SyncDirectories();
  for (auto& entry : locks_) close(entry.second);
}

FileHandle PosixHost::AddFile(int fd) {
  FileHandle handle = next_handle_++;
  files_[handle].fd = fd;
  return handle;
}

FileStatus PosixHost::Stat(const std::string& path) {
  if (!IsPath(path)) return FileStatus{};
  return StatAt(AT_FDCWD, path.c_str());
}

namespace {

// Calls each with the open directory and the name of every entry of the
// directory at path but "." and "..". kNotFound when there is no directory
// there, kError (err set) when it cannot be listed.
ReadStatus EachEntry(const std::string& path,
                     const std::function<void(int, const char*)>& each,
                     const std::function<void(int)>& before_close,
                     std::string* err) {
  if (!IsPath(path)) return ReadStatus::kNotFound;
  DIR* dir = opendir(path.c_str());
  if (!dir) {
    if (IsNotThere(errno)) return ReadStatus::kNotFound;
    *err = Reason(errno);
    return ReadStatus::kError;
  }
  const int dir_fd = dirfd(dir);
  int error = 0;
  for (;;) {
    errno = 0;
    struct dirent* entry = readdir(dir);
    if (!entry) {
      error = errno;
      break;
    }
    const char* name = entry->d_name;
    if (name[0] == '.' &&
        (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) {
      continue;
    }
    each(dir_fd, name);
  }
  if (before_close) before_close(dir_fd);
  closedir(dir);
  if (error == 0) return ReadStatus::kOk;
  *err = Reason(error);
  return ReadStatus::kError;
}

}  // namespace

ReadStatus PosixHost::ListDirectory(const std::string& path,
                                    std::vector<std::string>* names,
                                    std::string* err) {
  names->clear();
  bool sized = false;
  ReadStatus status = EachEntry(
      path,
      [names, &sized](int dir_fd, const char* name) {
        // A directory's size tells roughly how many names it holds: room
        // for them at once spares moving a large listing as it grows.
        struct stat st;
        if (!sized && fstat(dir_fd, &st) == 0 && st.st_size > 0) {
          names->reserve(std::min<std::size_t>(
              static_cast<std::size_t>(st.st_size) / 32, std::size_t{1} << 20));
        }
        sized = true;
        names->emplace_back(name);
      },
      nullptr, err);
  if (status != ReadStatus::kOk) names->clear();
  return status;
}

namespace {

// Entries are taken from the directory a batch at a time; a large batch is
// examined by two threads, one half each, since the status of every entry
// is most of the time a run spends on a large area.
constexpr std::size_t kStatBatch = 4096;
constexpr std::size_t kSplitFrom = 256;

// The status of names[begin, end) into statuses, relative to dir_fd.
void StatRange(int dir_fd, const std::vector<std::string>& names,
               std::size_t begin, std::size_t end,
               std::vector<FileStatus>* statuses) {
  for (std::size_t i = begin; i < end; ++i) {
    (*statuses)[i] = StatAt(dir_fd, names[i].c_str());
  }
}

// The directory as each of the two threads examines it. The second thread
// has a descriptor of its own: two threads sharing one would contend for
// its reference count on every call.
struct StatDirectories {
  int main_fd = -1;
  int other_fd = -1;  // opened with the first batch that is split
  bool other_tried = false;

  int Other() {
    if (!other_tried) {
      other_tried = true;
      other_fd = openat(main_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    return other_fd >= 0 ? other_fd : main_fd;
  }
  ~StatDirectories() {
    if (other_fd >= 0) close(other_fd);
  }
};

// The status of the batch's names, then each name and its status to visit,
// in the order the directory gave them.
void VisitBatch(StatDirectories* dirs, const std::vector<std::string>& names,
                std::size_t count, std::vector<FileStatus>* statuses,
                const EntryVisitor& visit) {
  if (statuses->size() < count) statuses->resize(count);
  std::thread other;
  std::size_t half = count;
  if (count >= kSplitFrom) {
    half = count / 2;
    try {
      other = std::thread(StatRange, dirs->Other(), std::cref(names), half,
                          count, statuses);
    } catch (const std::system_error&) {
      half = count;  // no thread to be had: this one takes them all
    }
  }
  StatRange(dirs->main_fd, names, 0, half, statuses);
  if (other.joinable()) other.join();
  for (std::size_t i = 0; i < count; ++i) visit(names[i], (*statuses)[i]);
}

}  // namespace

ReadStatus PosixHost::ListDirectoryWithStatus(const std::string& path,
                                              const EntryVisitor& visit,
                                              std::string* err) {
  std::vector<std::string> names;  // reused from batch to batch
  std::vector<FileStatus> statuses;
  std::size_t count = 0;
  StatDirectories dirs;
  ReadStatus status = EachEntry(
      path,
      [&](int dir_fd, const char* name) {
        if (count == names.size()) names.emplace_back();
        names[count++].assign(name);
        if (count == kStatBatch) {
          dirs.main_fd = dir_fd;
          VisitBatch(&dirs, names, count, &statuses, visit);
          count = 0;
        }
      },
      [&](int dir_fd) {
        dirs.main_fd = dir_fd;
        if (count > 0) VisitBatch(&dirs, names, count, &statuses, visit);
        count = 0;
        // Closed with the directory it was opened from.
        if (dirs.other_fd >= 0) close(dirs.other_fd);
        dirs.other_fd = -1;
      },
      err);
  return status;
}

ReadStatus PosixHost::ReadFile(const std::string& path, std::string* contents,
                               std::string* err, std::size_t max_bytes) {
  return ReadFileRange(path, 0, max_bytes, contents, err);
}

ReadStatus PosixHost::ReadFileRange(const std::string& path,
                                    std::uint64_t offset,
                                    std::size_t max_bytes,
                                    std::string* contents, std::string* err) {
  contents->clear();
  if (!IsPath(path)) return ReadStatus::kNotFound;
  int fd = OpenNoWait(path.c_str(), O_RDONLY, 0);
  if (fd < 0) {
    if (IsNotThere(errno)) return ReadStatus::kNotFound;
    *err = Reason(errno);
    return ReadStatus::kError;
  }
  struct stat st;
  int error = 0;
  if (fstat(fd, &st) != 0) {
    error = errno;
  } else if (S_ISDIR(st.st_mode)) {
    error = EISDIR;
  } else if (!S_ISREG(st.st_mode)) {
    close(fd);
    *err = "Not a regular file";
    return ReadStatus::kError;
  } else {
    // Room for what the file holds and one byte more, so that its end is
    // seen without growing the buffer.
    const std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
    contents->resize(
        std::min<std::uint64_t>(max_bytes, size > offset ? size - offset + 1 : 1));
  }
  std::size_t done = 0;
  // The file may have grown since fstat: read up to max_bytes all the same.
  while (error == 0 && done < max_bytes) {
    if (done == contents->size()) {
      contents->resize(std::min(max_bytes, done + kReadGrowBytes));
    }
    ssize_t got = pread(fd, contents->data() + done, contents->size() - done,
                        static_cast<off_t>(offset + done));
    if (got < 0) {
      if (errno != EINTR) error = errno;
      continue;
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  close(fd);
  contents->resize(done);
  if (error == 0) return ReadStatus::kOk;
  contents->clear();
  *err = Reason(error);
  return ReadStatus::kError;
}

ReadStatus PosixHost::ReadFileAt(const std::string& path,
                                 std::uint64_t offset, std::size_t max_bytes,
                                 std::string* contents, std::string* err) {
  return ReadFileRange(path, offset, max_bytes, contents, err);
}

bool PosixHost::CanOpenReadWrite(const std::string& path, std::string* err) {
  struct stat st;
  if (!IsPath(path)) return false;
  if (stat(path.c_str(), &st) != 0) {
    if (!IsNotThere(errno)) *err = Reason(errno);
    return false;
  }
  // The owner's write bit is DOS's read-only attribute; root's rights
  // would open such a file all the same.
  if (!S_ISREG(st.st_mode) || !(st.st_mode & S_IWUSR)) return false;
  int fd = OpenNoWait(path.c_str(), O_RDWR, 0);
  if (fd < 0) {
    // A file the run may not open counts as not there, as a locked or
    // read-only one did under DOS; a system short of resources cannot say.
    if (errno == EMFILE || errno == ENFILE || errno == ENOMEM || errno == EIO) {
      *err = Reason(errno);
    }
    return false;
  }
  close(fd);
  return true;
}

FileHandle PosixHost::OpenForWriting(const std::string& path, OpenMode mode) {
  if (!IsPath(path)) return -1;
  int flags = O_WRONLY;
  const mode_t permission = 0666;
  if (mode == OpenMode::kAppend) flags |= O_APPEND;
  // A new file first (O_EXCL refuses links as well); only when one is there
  // already is it opened as it stands, and it is emptied only once it is
  // known not to be read-only.
  int fd = OpenNoWait(path.c_str(), flags | O_CREAT | O_EXCL, permission);
  bool created = fd >= 0;
  if (!created) {
    if (errno != EEXIST || mode == OpenMode::kCreateNew) return -1;
    // O_CREAT again: a dangling link still gets its file, as before.
    fd = OpenNoWait(path.c_str(), flags | O_CREAT, permission);
    if (fd < 0) return -1;
  }
  struct stat st;
  bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  // The owner's write bit is DOS's read-only attribute: such a file is not
  // written, also when root's rights would open it.
  bool refused = !created && regular && !(st.st_mode & S_IWUSR);
  bool empties = mode == OpenMode::kTruncate;
  if (refused ||
      (!created && empties && regular && st.st_size > 0 && ftruncate(fd, 0) != 0)) {
    close(fd);
    return -1;
  }
  return AddFile(fd);
}

bool PosixHost::Flush(OpenFile* file) {
  if (file->error == 0 && !file->buffer.empty()) {
    if (!WriteAll(file->fd, file->buffer.data(), file->buffer.size())) {
      file->error = errno != 0 ? errno : EIO;
    } else {
      file->written += file->buffer.size();
    }
  }
  // A large file is sent on to the disk while the rest is still being made,
  // so that the sync that ends its writing finds little left to wait for.
  // Only a hint: what it cannot do the sync does.
  if (file->error == 0 && file->written - file->started >= kStartWriteBytes) {
    sync_file_range(file->fd, static_cast<off_t>(file->started),
                    static_cast<off_t>(file->written - file->started),
                    SYNC_FILE_RANGE_WRITE);
    file->started = file->written;
  }
  file->buffer.clear();
  return file->error == 0;
}

bool PosixHost::Write(FileHandle file, std::string_view data) {
  auto it = files_.find(file);
  if (it == files_.end() || it->second.error != 0) return false;
  OpenFile& open_file = it->second;
  while (!data.empty()) {
    const std::size_t take =
        std::min(kWriteBlockBytes - open_file.buffer.size(), data.size());
    open_file.buffer.append(data.substr(0, take));
    data.remove_prefix(take);
    if (open_file.buffer.size() == kWriteBlockBytes && !Flush(&open_file)) {
      return false;
    }
  }
  return true;
}

bool PosixHost::Close(FileHandle file) {
  auto it = files_.find(file);
  if (it == files_.end()) return false;
  bool ok = Flush(&it->second);
  if (close(it->second.fd) != 0) ok = false;
  files_.erase(it);
  return ok;
}

int PosixHost::RemoveFile(const std::string& path) {
  if (!IsPath(path)) return 2;
  // DOS does not delete a read-only file; a link counts as what it points to.
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
      !(st.st_mode & S_IWUSR)) {
    return 5;
  }
  if (unlink(path.c_str()) == 0) return 0;
  switch (errno) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:  // a path through a looping link leads nowhere
      return 2;
    default:
      return 5;  // EACCES, EPERM, EISDIR, EROFS, EBUSY...
  }
}

FileHandle PosixHost::CreateUniqueFile(const std::string& path,
                                       std::string* created,
                                       std::string* err) {
  if (!IsPath(path)) {
    *err = Reason(EINVAL);
    return -1;
  }
  static constexpr char kUnique[] = "XXXXXX";
  std::string name = path;
  int fd;
  if (name.size() >= 6 && name.compare(name.size() - 6, 6, kUnique) == 0) {
    // mkostemp: O_EXCL, permission 0600, a name no other file has.
    fd = mkostemp(name.data(), O_CLOEXEC);
  } else {
    fd = OpenNoWait(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW,
                    0600);
  }
  if (fd < 0) {
    *err = Reason(errno);
    return -1;
  }
  *created = name;
  return AddFile(fd);
}

bool PosixHost::SyncFile(FileHandle file, std::string* err) {
  auto it = files_.find(file);
  if (it == files_.end()) {
    *err = Reason(EBADF);
    return false;
  }
  OpenFile& open_file = it->second;
  if (Flush(&open_file) && fsync(open_file.fd) != 0) open_file.error = errno;
  if (open_file.error == 0) return true;
  *err = Reason(open_file.error);
  return false;
}

bool PosixHost::MatchPermissions(FileHandle file, const std::string& model,
                                 std::string* err) {
  auto it = files_.find(file);
  if (it == files_.end()) {
    *err = Reason(EBADF);
    return false;
  }
  int fd = it->second.fd;
  struct stat st;
  mode_t mode = 0666 & ~static_cast<mode_t>(umask_);
  if (IsPath(model) && stat(model.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
    // Only root may give a file away. The owner goes first: changing it
    // clears the set-id bits that the mode then puts back. Another user
    // keeps at least the group where he belongs to it, so that the group's
    // members keep their rights; where he does not, the group is his own.
    if (geteuid() == 0) {
      if (fchown(fd, st.st_uid, st.st_gid) != 0) {
        *err = Reason(errno);
        return false;
      }
    } else if (st.st_gid != getegid() &&
               fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0) {
      // Not a member: the file keeps the user's group, and the mode below.
    }
  } else if (IsPath(model) && !IsNotThere(errno)) {
    *err = Reason(errno);
    return false;
  }
  if (fchmod(fd, mode) != 0) {
    *err = Reason(errno);
    return false;
  }
  return true;
}

bool PosixHost::ReplaceFile(const std::string& from, const std::string& to,
                            std::string* err) {
  if (!IsPath(from) || !IsPath(to)) {
    *err = Reason(EINVAL);
    return false;
  }
  if (rename(from.c_str(), to.c_str()) != 0) {
    *err = Reason(errno);
    return false;
  }
  // The new name must survive a power loss as well: its directory is synced
  // before the program ends, once for all the names replaced in it, since
  // every sync of a directory waits for the file system's journal.
  std::string dir = DirectoryOf(to);
  if (std::find(unsynced_directories_.begin(), unsynced_directories_.end(),
                dir) == unsynced_directories_.end()) {
    unsynced_directories_.push_back(std::move(dir));
  }
  return true;
}

void PosixHost::SyncDirectories() {
  // Some file systems cannot sync a directory; the renames have happened
  // all the same.
  for (const std::string& path : unsynced_directories_) {
    int dir = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      fsync(dir);
      close(dir);
    }
  }
  unsynced_directories_.clear();
}

bool PosixHost::ResolveForWriting(const std::string& path, std::string* target,
                                  std::string* err) {
  // Links as deep as the kernel follows them.
  constexpr int kMaxLinks = 40;
  std::string current = path;
  for (int depth = 0; depth <= kMaxLinks; ++depth) {
    struct stat st;
    if (!IsPath(current) || lstat(current.c_str(), &st) != 0) {
      if (IsPath(current) && !IsNotThere(errno)) {
        *err = Reason(errno);
        return false;
      }
      *target = current;  // nothing there: it is created by this name
      return true;
    }
    if (!S_ISLNK(st.st_mode)) {
      *target = current;
      return true;
    }
    std::string dir = DirectoryOf(current);
    struct stat dir_st;
    if (stat(dir.c_str(), &dir_st) != 0) {
      *err = Reason(errno);
      return false;
    }
    if (st.st_uid != geteuid() && st.st_uid != dir_st.st_uid) {
      *err = "Symbolic link owned by another user";
      return false;
    }
    std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 256) + 1,
                     '\0');
    ssize_t length = readlink(current.c_str(), link.data(), link.size());
    if (length < 0 || static_cast<std::size_t>(length) >= link.size()) {
      *err = Reason(length < 0 ? errno : ENAMETOOLONG);
      return false;
    }
    link.resize(static_cast<std::size_t>(length));
    current = !link.empty() && link[0] == '/' ? link : dir + "/" + link;
  }
  *err = Reason(ELOOP);
  return false;
}

LockStatus PosixHost::Lock(const std::string& path, bool wait,
                           LockHandle* lock, std::string* err) {
  if (!IsPath(path)) {
    *err = Reason(ENOENT);
    return LockStatus::kError;
  }
  // Reading is enough for flock, and a directory opens for reading too.
  int fd = OpenNoWait(path.c_str(), O_RDONLY, 0);
  if (fd < 0) {
    *err = Reason(errno);
    return LockStatus::kError;
  }
  while (flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB)) != 0) {
    if (errno == EINTR) continue;
    int error = errno;
    close(fd);
    if (error == EWOULDBLOCK && !wait) return LockStatus::kBusy;
    *err = Reason(error);
    return LockStatus::kError;
  }
  *lock = next_lock_++;
  locks_[*lock] = fd;
  return LockStatus::kLocked;
}

void PosixHost::Unlock(LockHandle lock) {
  auto it = locks_.find(lock);
  if (it == locks_.end()) return;
  close(it->second);  // the last descriptor of the lock: flock lets go
  locks_.erase(it);
}

std::int64_t PosixHost::FreeBytes(const std::string& path) {
  struct statvfs fs;
  if (!IsPath(path) || statvfs(path.c_str(), &fs) != 0) return -1;
  unsigned long long bytes =
      static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize;
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  return bytes > static_cast<unsigned long long>(kMax)
             ? kMax
             : static_cast<std::int64_t>(bytes);
}

std::optional<std::string> PosixHost::GetEnv(const std::string& name) {
  const char* value = getenv(name.c_str());
  if (!value) return std::nullopt;
  return std::string(value);
}

bool PosixHost::LocaleFormats(std::string* date_format,
                              std::string* time_format) {
  // The locale of the environment, as setlocale(LC_ALL, "") would choose
  // it, but without changing the process's own locale (which would change
  // how other code formats numbers). Without a valid one the C library
  // stays in the "C" locale, so that is what answers then.
  locale_t env_locale = newlocale(LC_ALL_MASK, "", nullptr);
  locale_t used = env_locale ? env_locale : newlocale(LC_ALL_MASK, "C", nullptr);
  if (!used) return false;
  *date_format = nl_langinfo_l(D_FMT, used);
  *time_format = nl_langinfo_l(T_FMT, used);
  freelocale(used);
  return !date_format->empty() && !time_format->empty();
}

LocalDateTime PosixHost::Now() {
  const time_t now = time(nullptr);
  struct tm parts;
  if (!localtime_r(&now, &parts)) return LocalDateTime{};
  return FromParts(parts);
}

std::uint64_t PosixHost::HeapBytesInUse() {
  std::uint64_t bytes = mallinfo2().uordblks;
  return bytes > 0 ? bytes : 1;
}

void PosixHost::WriteConsole(std::string_view text) {
  WriteAll(STDOUT_FILENO, text.data(), text.size());
}

bool PosixHost::ConsoleIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

void PosixHost::WriteStandardError(std::string_view text) {
  WriteAll(STDERR_FILENO, text.data(), text.size());
}

bool PosixHost::StandardErrorIsConsole() {
  struct stat out = {}, err = {};
  if (fstat(STDOUT_FILENO, &out) != 0 || fstat(STDERR_FILENO, &err) != 0) {
    return true;
  }
  return out.st_dev == err.st_dev && out.st_ino == err.st_ino;
}

int PosixHost::RunChild(const std::string& program,
                        const std::vector<std::string>& args, ChildEnd* end) {
  if (!IsPath(program)) return 2;
  // What this run has written so far must be on the disk before another
  // program may read it.
  for (auto& entry : files_) Flush(&entry.second);

  std::vector<std::string> storage;
  storage.reserve(args.size() + 1);
  storage.push_back(program);
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : storage) argv.push_back(arg.data());
  argv.push_back(nullptr);

  pid_t pid;
  // posix_spawn, not posix_spawnp: the program is a path, never searched for.
  int error = posix_spawn(&pid, program.c_str(), nullptr, nullptr,
                          argv.data(), environ);
  if (error != 0) return SpawnErrorCode(error);
  int status = 0;
  pid_t waited;
  do {
    waited = waitpid(pid, &status, 0);
  } while (waited < 0 && errno == EINTR);
  *end = ChildEnd{};
  if (waited < 0) {
    end->exit_code = -1;  // its end is unknown: never taken for success
  } else if (WIFSIGNALED(status)) {
    end->signal = WTERMSIG(status);
  } else if (WIFEXITED(status)) {
    end->exit_code = WEXITSTATUS(status);
  }
  return 0;
}

}  // namespace host
