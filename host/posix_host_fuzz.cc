// The POSIX host and the in-memory host side by side: a script from the input
// makes the same calls on a scratch directory and on the model, and every
// answer must agree. The in-memory host stands for the disk in every fault
// test; where it answers otherwise, those tests show nothing about the
// program on a real disk.
//
// Every path stays below the scratch directory: names come from a short
// table, never "..", and links point only downwards, relative to their own
// directory.

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/dir_search.h"
#include "host/fuzz_mailbox.h"
#include "host/memory_host.h"
#include "host/posix_host.h"
#include "tests/temp_directory.h"

namespace {

using fuzz::Check;

// Reads the script front to back; past its end every read gives zeros.
struct Script {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t pos = 0;

  bool More() const { return pos < size; }
  std::uint8_t Byte() { return pos < size ? data[pos++] : 0; }
  // Bytes up to the next NUL (or the end), at most 300.
  std::string Text() {
    std::string text;
    while (pos < size && data[pos] != 0 && text.size() < 300) {
      text += static_cast<char>(data[pos++]);
    }
    if (pos < size && data[pos] == 0) ++pos;
    return text;
  }
};

const char* const kNames[] = {"a", "b", "A", "f.txt", "d"};
constexpr int kNameCount = 5;

// A path below the root, one or two names deep, from one byte.
std::string PathOf(std::uint8_t code) {
  std::string path = kNames[code % kNameCount];
  if (code & 0x80) path += std::string("/") + kNames[code / kNameCount % kNameCount];
  return path;
}

struct Pair {
  host::PosixHost& disk;
  host::MemoryHost& model;
  std::string disk_root;  // scratch directory on the disk
  std::string model_root = "/r";

  std::string OnDisk(const std::string& path) const { return disk_root + "/" + path; }
  std::string InModel(const std::string& path) const { return model_root + "/" + path; }

  // Nothing at all at path, on either side (not even a dangling link).
  bool Vacant(const std::string& path) const {
    struct stat info;
    return lstat(OnDisk(path).c_str(), &info) != 0 &&
           !model.Exists(InModel(path)) && !model.IsSymlink(InModel(path));
  }

  // The directory above path on both sides, made where it is missing; false
  // when anything else stands there.
  bool MakeParents(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return true;
    std::string dir = path.substr(0, slash);
    if (Vacant(dir) && mkdir(OnDisk(dir).c_str(), 0755) == 0) {
      model.AddDirectory(InModel(dir));
    }
    struct stat info;
    return stat(OnDisk(dir).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  }
};

void CompareStat(Pair& p, const std::string& path) {
  host::FileStatus disk = p.disk.Stat(p.OnDisk(path));
  host::FileStatus model = p.model.Stat(p.InModel(path));
  Check(disk.type == model.type);
  Check(disk.is_link == model.is_link);
  if (disk.type == host::EntryType::kFile) {
    Check(disk.size == model.size);
    Check(disk.owner_writable == model.owner_writable);
  }
}

void CompareListing(Pair& p, const std::string& path) {
  std::vector<std::string> disk, model;
  std::string err;
  Check(p.disk.ListDirectory(p.OnDisk(path), &disk, &err) ==
        p.model.ListDirectory(p.InModel(path), &model, &err));
  std::sort(disk.begin(), disk.end());
  std::sort(model.begin(), model.end());
  Check(disk == model);
}

// Search patterns for the DOS directory search, against the names above.
const char* const kPatterns[] = {"*.*", "*",     "?",     "a",  "F.*",
                                 "*.TXT", "?.???", "f.txt", "D*", "??"};
constexpr int kPatternCount = 10;

// The same entries in the same order; sizes of files only (a directory's
// size is the file system's own).
bool SameFound(const std::vector<host::FoundFile>& disk,
               const std::vector<host::FoundFile>& model) {
  if (disk.size() != model.size()) return false;
  for (std::size_t i = 0; i < disk.size(); ++i) {
    if (disk[i].name != model[i].name ||
        disk[i].is_directory != model[i].is_directory ||
        (!disk[i].is_directory && disk[i].size != model[i].size)) {
      return false;
    }
  }
  return true;
}

// The DOS directory search of dir (a path below the root, or "." for the
// root itself) with a pattern, directories found or not as code says, and
// the search for every file of a long-names area: the same answer and the
// same entries on both sides.
void CompareSearch(Pair& p, const std::string& dir, std::uint8_t code) {
  const std::string pattern = kPatterns[code % kPatternCount];
  const bool with_directories = code / kPatternCount % 2 != 0;
  const std::string disk_dir = dir == "." ? p.disk_root : p.OnDisk(dir);
  const std::string model_dir = dir == "." ? p.model_root : p.InModel(dir);
  std::vector<host::FoundFile> disk, model;
  std::string err;
  Check(host::FindFiles(p.disk, disk_dir + "/" + pattern, &disk, &err,
                        with_directories) ==
        host::FindFiles(p.model, model_dir + "/" + pattern, &model, &err,
                        with_directories));
  Check(SameFound(disk, model));
  Check(host::FindAllFiles(p.disk, disk_dir, &disk, &err) ==
        host::FindAllFiles(p.model, model_dir, &model, &err));
  Check(SameFound(disk, model));
}

// The file whole or its first max_bytes, then a part of it from offset.
void CompareRead(Pair& p, const std::string& path, std::size_t max_bytes,
                 std::uint64_t offset) {
  std::string disk, model, err;
  Check(p.disk.ReadFile(p.OnDisk(path), &disk, &err, max_bytes) ==
        p.model.ReadFile(p.InModel(path), &model, &err, max_bytes));
  Check(disk == model);
  Check(p.disk.ReadFileRange(p.OnDisk(path), offset, 16, &disk, &err) ==
        p.model.ReadFileRange(p.InModel(path), offset, 16, &model, &err));
  Check(disk == model);
}

// Opens (or creates as a new private file), writes the pieces, syncs when
// asked (a disk's fsync is slow), takes the permissions of another file and
// closes on both sides, answer by answer.
void CompareWrite(Pair& p, const std::string& path, int how, bool sync,
                  const std::vector<std::string>& pieces,
                  const std::string& model_file) {
  host::FileHandle disk, model;
  std::string err, made;
  if (how == 3) {
    disk = p.disk.CreateUniqueFile(p.OnDisk(path), &made, &err);
    model = p.model.CreateUniqueFile(p.InModel(path), &made, &err);
  } else {
    auto mode = static_cast<host::OpenMode>(how);
    disk = p.disk.OpenForWriting(p.OnDisk(path), mode);
    model = p.model.OpenForWriting(p.InModel(path), mode);
  }
  Check((disk >= 0) == (model >= 0));
  if (disk < 0) return;
  for (const std::string& piece : pieces) {
    Check(p.disk.Write(disk, piece) == p.model.Write(model, piece));
  }
  if (sync) Check(p.disk.SyncFile(disk, &err) == p.model.SyncFile(model, &err));
  Check(p.disk.MatchPermissions(disk, p.OnDisk(model_file), &err) ==
        p.model.MatchPermissions(model, p.InModel(model_file), &err));
  Check(p.disk.Close(disk) == p.model.Close(model));
}

// Where writing to path leads, below the root; "!" when it is refused.
std::string Resolved(host::Host& h, const std::string& root,
                     const std::string& path) {
  std::string target, err;
  if (!h.ResolveForWriting(root + "/" + path, &target, &err)) return "!";
  Check(target.compare(0, root.size() + 1, root + "/") == 0);
  return target.substr(root.size() + 1);
}

// A path below the root with the directories above its last name resolved
// on the disk, whose tree mirrors the model's: a link's target is read
// relative to the link's directory as it was reached, so one host may answer
// "b/f.txt" (through a link b to d) where the other answers "d/f.txt", and
// both name the same file.
std::string Canonical(Pair& p, const std::string& target) {
  if (target == "!") return target;
  char* root = realpath(p.disk_root.c_str(), nullptr);
  std::string canonical = target;
  // The longest directory above the name that resolves (one above a looping
  // link does not), and the rest as it stands.
  for (std::size_t slash = target.rfind('/'); root && slash != std::string::npos;
       slash = slash == 0 ? std::string::npos : target.rfind('/', slash - 1)) {
    char* dir = realpath(p.OnDisk(target.substr(0, slash)).c_str(), nullptr);
    if (!dir) continue;
    std::string d = dir, r = root;
    free(dir);
    canonical = d == r ? target.substr(slash + 1)
                       : d.substr(r.size() + 1) + target.substr(slash);
    break;
  }
  free(root);
  return canonical;
}

void Step(Pair& p, Script& s) {
  const std::uint8_t op = s.Byte();
  const std::string path = PathOf(s.Byte());
  switch (op % 13) {
    case 0: {
      std::uint8_t flags = s.Byte();
      std::string model_file = PathOf(s.Byte());
      std::vector<std::string> pieces(s.Byte() % 3);
      for (std::string& piece : pieces) piece = s.Text();
      CompareWrite(p, path, flags % 4, flags & 4, pieces, model_file);
      break;
    }
    case 1:  // a directory, with its parents
      if (p.Vacant(path) && p.MakeParents(path) &&
          mkdir(p.OnDisk(path).c_str(), 0755) == 0) {
        p.model.AddDirectory(p.InModel(path));
      }
      break;
    case 2: {  // a symbolic link that points downwards
      std::string target = PathOf(s.Byte());
      if (p.Vacant(path) && p.MakeParents(path) &&
          symlink(target.c_str(), p.OnDisk(path).c_str()) == 0) {
        p.model.AddSymlink(p.InModel(path), target);
      }
      break;
    }
    case 3: {  // a read-only file
      std::string contents = s.Text();
      if (!p.Vacant(path) || !p.MakeParents(path)) break;
      int fd = open(p.OnDisk(path).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0444);
      if (fd < 0) break;
      bool written = write(fd, contents.data(), contents.size()) ==
                     static_cast<ssize_t>(contents.size());
      close(fd);
      Check(written);
      p.model.AddFile(p.InModel(path), contents, {}, false);
      break;
    }
    case 4:
      CompareStat(p, path);
      break;
    case 5:  // the listing, then searches with a pattern the op picks
      CompareListing(p, path);
      CompareSearch(p, path, op / 13);
      break;
    case 6: {
      std::uint8_t max = s.Byte();
      CompareRead(p, path, max == 0 ? SIZE_MAX : max % 16, max / 16);
      break;
    }
    case 7: {
      std::string err;
      Check(p.disk.CanOpenReadWrite(p.OnDisk(path), &err) ==
            p.model.CanOpenReadWrite(p.InModel(path), &err));
      break;
    }
    case 8:
      Check(p.disk.RemoveFile(p.OnDisk(path)) ==
            p.model.RemoveFile(p.InModel(path)));
      break;
    case 9:
      CompareListing(p, ".");
      CompareSearch(p, ".", op / 13);
      break;
    case 10: {  // the program renames only files it has just written
      std::string to = PathOf(s.Byte());
      std::string err;
      struct stat info;
      if (lstat(p.OnDisk(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) break;
      Check(p.disk.ReplaceFile(p.OnDisk(path), p.OnDisk(to), &err) ==
            p.model.ReplaceFile(p.InModel(path), p.InModel(to), &err));
      break;
    }
    case 11:
      Check(Canonical(p, Resolved(p.disk, p.disk_root, path)) ==
            Canonical(p, Resolved(p.model, p.model_root, path)));
      break;
    case 12: {
      host::LockHandle disk = -1, model = -1;
      std::string err;
      host::LockStatus disk_status = p.disk.Lock(p.OnDisk(path), false, &disk, &err);
      Check(disk_status == p.model.Lock(p.InModel(path), false, &model, &err));
      if (disk_status == host::LockStatus::kLocked) {
        p.disk.Unlock(disk);
        p.model.Unlock(model);
      }
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  // A scratch directory of its own for every input, gone when it is done.
  TempDirectory scratch("veldrix-host-fuzz");
  Check(!scratch.path.empty());
  const std::string& root = scratch.path;
  host::PosixHost disk;
  host::MemoryHost model;
  model.AddDirectory("/r");
  Pair pair{disk, model, root};
  Script script{data, size};
  for (int steps = 0; script.More() && steps < 64; ++steps) Step(pair, script);
  return 0;
}
