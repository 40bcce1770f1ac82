// veldrix_floor: the least work any run over a mailbox has to do, as a yard
// stick for the program's own time. For every area directory named by the
// configuration it lists the directory and takes the status of each entry
// once, relative to the open directory; it reads the area's description list
// whole; then it writes as many bytes as the program writes into its lists.
// Nothing is parsed, sorted or formatted: whatever the program spends beyond
// this is its own overhead.
//
// This is a measuring tool, not part of the program: it calls POSIX directly
// on purpose, since the point is to see the bare system calls.
//
//   veldrix_floor CONFIG LIST_BYTES OUTPUT
//
// CONFIG is read for its AREADIR and FILESBBS lines only (relative area
// directories, as the bench mailboxes use them); OUTPUT is created or
// emptied, then filled with LIST_BYTES bytes.

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Area {
  std::string dir;
  std::string files_bbs;  // bare name, matched without regard to case
};

constexpr std::size_t kBufferSize = 256 * 1024;

std::string Trim(const std::string& text) {
  std::size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return "";
  std::size_t end = text.find_last_not_of(" \t\r\n");
  return text.substr(begin, end - begin + 1);
}

std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// The host form of a relative DOS directory name: backslashes become
// slashes, a trailing separator goes.
std::string HostDir(std::string dir) {
  for (char& c : dir) {
    if (c == '\\') c = '/';
  }
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

bool ReadAreas(const char* config_path, std::vector<Area>* areas,
               std::string* err) {
  FILE* config = fopen(config_path, "rb");
  if (!config) {
    *err = std::string(config_path) + ": " + strerror(errno);
    return false;
  }
  std::string global_bbs = "FILES.BBS";
  bool in_area = false;
  char line[1024];
  while (fgets(line, sizeof line, config)) {
    std::string text = Trim(line);
    std::string upper = Upper(text);
    if (upper.empty() || upper[0] == ';') continue;
    if (upper[0] == '[') {
      in_area = upper.compare(0, 6, "[AREA]") == 0;
      if (in_area) areas->push_back(Area{"", global_bbs});
      continue;
    }
    std::size_t equals = upper.find('=');
    if (equals == std::string::npos) continue;
    std::string key = Trim(upper.substr(0, equals));
    std::string value = Trim(text.substr(equals + 1));
    if (key == "FILESBBS") {
      (in_area ? areas->back().files_bbs : global_bbs) = value;
    } else if (key == "AREADIR" && in_area) {
      areas->back().dir = HostDir(value);
    }
  }
  fclose(config);
  return true;
}

// Lists one area and reads its description list; adds the sizes seen to
// *bytes_seen so that nothing of the work can be left out.
bool ScanArea(const Area& area, std::vector<char>* buffer,
              std::uint64_t* bytes_seen, std::string* err) {
  int dir_fd = open(area.dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = dir_fd < 0 ? nullptr : fdopendir(dir_fd);
  if (!dir) {
    *err = area.dir + ": " + strerror(errno);
    if (dir_fd >= 0) close(dir_fd);
    return false;
  }
  std::string files_bbs;
  while (struct dirent* entry = readdir(dir)) {
    const char* name = entry->d_name;
    if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0) continue;
    struct stat status;
    if (fstatat(dir_fd, name, &status, 0) == 0) *bytes_seen += status.st_size;
    if (files_bbs.empty() && strcasecmp(name, area.files_bbs.c_str()) == 0) {
      files_bbs = name;
    }
  }
  if (!files_bbs.empty()) {
    int fd = openat(dir_fd, files_bbs.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      *err = area.dir + "/" + files_bbs + ": " + strerror(errno);
      closedir(dir);
      return false;
    }
    ssize_t got;
    while ((got = read(fd, buffer->data(), buffer->size())) > 0) {
      *bytes_seen += static_cast<std::uint64_t>(got);
    }
    close(fd);
  }
  closedir(dir);
  return true;
}

bool WriteBytes(const char* path, std::uint64_t count, std::string* err) {
  int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    *err = std::string(path) + ": " + strerror(errno);
    return false;
  }
  std::vector<char> block(kBufferSize, ' ');
  while (count > 0) {
    std::size_t chunk = count < block.size() ? count : block.size();
    ssize_t put = write(fd, block.data(), chunk);
    if (put <= 0) {
      *err = std::string(path) + ": " + strerror(errno);
      close(fd);
      return false;
    }
    count -= static_cast<std::uint64_t>(put);
  }
  if (close(fd) != 0) {
    *err = std::string(path) + ": " + strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: veldrix_floor CONFIG LIST_BYTES OUTPUT\n");
    return 2;
  }
  char* end = nullptr;
  std::uint64_t list_bytes = strtoull(argv[2], &end, 10);
  if (*argv[2] == '\0' || *end != '\0') {
    fprintf(stderr, "veldrix_floor: not a byte count: %s\n", argv[2]);
    return 2;
  }
  std::string err;
  std::vector<Area> areas;
  if (!ReadAreas(argv[1], &areas, &err)) {
    fprintf(stderr, "veldrix_floor: %s\n", err.c_str());
    return 1;
  }
  std::vector<char> buffer(kBufferSize);
  std::uint64_t bytes_seen = 0;
  for (const Area& area : areas) {
    if (!ScanArea(area, &buffer, &bytes_seen, &err)) {
      fprintf(stderr, "veldrix_floor: %s\n", err.c_str());
      return 1;
    }
  }
  if (!WriteBytes(argv[3], list_bytes, &err)) {
    fprintf(stderr, "veldrix_floor: %s\n", err.c_str());
    return 1;
  }
  return bytes_seen == UINT64_MAX ? 3 : 0;  // keeps the sum observable
}
