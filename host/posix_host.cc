#include "host/posix_host.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

extern char** environ;

namespace host {

namespace {

// Output is gathered to this size before it goes to the disk.
constexpr std::size_t kWriteBufferBytes = 64 * 1024;

LocalDateTime ToLocal(time_t seconds) {
  struct tm parts;
  LocalDateTime local;
  if (!localtime_r(&seconds, &parts)) return local;
  local.year = parts.tm_year + 1900;
  local.month = parts.tm_mon + 1;
  local.day = parts.tm_mday;
  local.hour = parts.tm_hour;
  local.minute = parts.tm_min;
  local.second = parts.tm_sec;
  return local;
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

PosixHost::PosixHost() { tzset(); }

PosixHost::~PosixHost() {
  for (auto& entry : files_) {
    Flush(&entry.second);
    close(entry.second.fd);
  }
}

FileStatus PosixHost::Stat(const std::string& path) {
  FileStatus status;
  struct stat st;
  if (!IsPath(path) || lstat(path.c_str(), &st) != 0) return status;
  // One call for the usual entry; a link is followed with a second one.
  if (S_ISLNK(st.st_mode)) {
    status.is_link = true;
    if (stat(path.c_str(), &st) != 0) return status;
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
  return status;
}

bool PosixHost::ListDirectory(const std::string& path,
                              std::vector<std::string>* names) {
  names->clear();
  if (!IsPath(path)) return false;
  DIR* dir = opendir(path.c_str());
  if (!dir) return false;
  bool ok = true;
  for (;;) {
    errno = 0;
    struct dirent* entry = readdir(dir);
    if (!entry) {
      ok = errno == 0;
      break;
    }
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    names->push_back(std::move(name));
  }
  closedir(dir);
  if (!ok) names->clear();
  return ok;
}

bool PosixHost::ReadFile(const std::string& path, std::string* contents,
                         std::size_t max_bytes) {
  contents->clear();
  if (!IsPath(path)) return false;
  int fd = OpenNoWait(path.c_str(), O_RDONLY, 0);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return false;
  }
  char buffer[kWriteBufferBytes];
  bool ok = true;
  while (contents->size() < max_bytes) {
    std::size_t want = std::min(sizeof(buffer), max_bytes - contents->size());
    ssize_t got = read(fd, buffer, want);
    if (got < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    if (got == 0) break;
    contents->append(buffer, static_cast<std::size_t>(got));
  }
  close(fd);
  if (!ok) contents->clear();
  return ok;
}

bool PosixHost::CanOpenReadWrite(const std::string& path) {
  struct stat st;
  if (!IsPath(path) || stat(path.c_str(), &st) != 0) return false;
  // The owner's write bit is DOS's read-only attribute; root's rights
  // would open such a file all the same.
  if (!S_ISREG(st.st_mode) || !(st.st_mode & S_IWUSR)) return false;
  int fd = OpenNoWait(path.c_str(), O_RDWR, 0);
  if (fd < 0) return false;
  close(fd);
  return true;
}

FileHandle PosixHost::OpenForWriting(const std::string& path, OpenMode mode) {
  if (!IsPath(path)) return -1;
  int flags = O_WRONLY;
  mode_t permission = 0666;
  if (mode == OpenMode::kAppend) flags |= O_APPEND;
  if (mode == OpenMode::kPrivate) {
    flags |= O_NOFOLLOW;
    permission = 0600;
  }
  // A new file first (O_EXCL refuses links as well); only when one is there
  // already is it opened as it stands, and it is emptied only once it is
  // known not to be read-only.
  int fd = OpenNoWait(path.c_str(), flags | O_CREAT | O_EXCL, permission);
  bool created = fd >= 0;
  if (!created) {
    if (errno != EEXIST || mode == OpenMode::kCreateNew) return -1;
    // O_CREAT again for the ordinary modes: a dangling link still gets its
    // file, as before; the private mode never goes through a link.
    int again = mode == OpenMode::kPrivate ? flags : flags | O_CREAT;
    fd = OpenNoWait(path.c_str(), again, permission);
    if (fd < 0) return -1;
  }
  struct stat st;
  bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  // The owner's write bit is DOS's read-only attribute: such a file is not
  // written, also when root's rights would open it.
  bool refused = !created && regular && !(st.st_mode & S_IWUSR);
  if (mode == OpenMode::kPrivate) {
    // A file that was there keeps its mode: make it private, and refuse one
    // that is not ours to make private.
    refused = refused || !regular || fchmod(fd, 0600) != 0;
  }
  bool empties = mode == OpenMode::kTruncate || mode == OpenMode::kPrivate;
  if (refused ||
      (!created && empties && regular && st.st_size > 0 && ftruncate(fd, 0) != 0)) {
    close(fd);
    return -1;
  }
  FileHandle handle = next_handle_++;
  files_[handle].fd = fd;
  return handle;
}

bool PosixHost::Flush(OpenFile* file) {
  if (!file->failed && !file->buffer.empty() &&
      !WriteAll(file->fd, file->buffer.data(), file->buffer.size())) {
    file->failed = true;
  }
  file->buffer.clear();
  return !file->failed;
}

bool PosixHost::Write(FileHandle file, std::string_view data) {
  auto it = files_.find(file);
  if (it == files_.end() || it->second.failed) return false;
  OpenFile& open_file = it->second;
  open_file.buffer.append(data);
  if (open_file.buffer.size() >= kWriteBufferBytes) return Flush(&open_file);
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
      return 2;
    default:
      return 5;  // EACCES, EPERM, EISDIR, EROFS, EBUSY...
  }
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

LocalDateTime PosixHost::Now() { return ToLocal(time(nullptr)); }

std::uint64_t PosixHost::HeapBytesInUse() {
  std::uint64_t bytes = mallinfo2().uordblks;
  return bytes > 0 ? bytes : 1;
}

void PosixHost::WriteConsole(std::string_view text) {
  WriteAll(STDOUT_FILENO, text.data(), text.size());
}

bool PosixHost::ConsoleIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

int PosixHost::RunChild(const std::string& program,
                        const std::vector<std::string>& args) {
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
  int status;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) break;
  }
  return 0;
}

}  // namespace host
