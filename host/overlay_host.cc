#include "host/overlay_host.h"

#include <algorithm>
#include <cstdio>

namespace host {

/// A file that the overlay holds.
struct OverlayHost::File {
  std::string base;  // a file on the disk whose bytes come first (a file
                     // appended to in place); empty when none
  std::uint64_t base_size = 0;
  // What the run wrote, in pieces of at most kPieceBytes: a list of many
  // megabytes grows without being copied over and over.
  std::vector<std::string> pieces;
  std::uint64_t data_size = 0;
  LocalDateTime modified;
  bool dated = false;  // modified is up to date; false after a write
  bool writable = true;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
};

/// What a path reaches, as Find found it.
struct OverlayHost::Place {
  FileStatus first;   // the inner host's status of the path as given
  std::string path;   // the path that reaches the place: a link's target
                      // when one was followed
  FileStatus inner;   // the inner host's status of path
  bool through_link = false;  // a symbolic link was followed
  bool refused = false;       // ResolveForWriting refused that link
  bool located = false;       // key is set: a directory holds the name
  Key key;
  FileStatus dir;          // the directory's status (why it is not located)
  Slot* slot = nullptr;    // the overlay's word on the place
};

namespace {

// Links as deep as the kernel follows them.
constexpr int kMaxLinkDepth = 40;

constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

// The system's reasons, as strerror words them.
constexpr char kNoEntry[] = "No such file or directory";
constexpr char kNotDirectory[] = "Not a directory";
constexpr char kIsDirectory[] = "Is a directory";
constexpr char kExists[] = "File exists";
constexpr char kBadHandle[] = "Bad file descriptor";
constexpr char kInvalid[] = "Invalid argument";
constexpr char kUnsupported[] = "Operation not supported";

// A name the system calls could take.
bool IsPath(const std::string& path) {
  return !path.empty() && path.find('\0') == std::string::npos;
}

std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  return path.substr(path.rfind('/') + 1);
}

// The reason a name cannot be made in a directory of that status.
std::string NoPlaceReason(const FileStatus& dir) {
  if (dir.type == EntryType::kError) return dir.error;
  return dir.type == EntryType::kMissing ? kNoEntry : kNotDirectory;
}

// True when something, a dangling link included, is at the name.
bool Occupied(const FileStatus& status) {
  return status.type != EntryType::kMissing || status.is_link;
}

}  // namespace

bool OverlayHost::Key::operator<(const Key& other) const {
  if (device != other.device) return device < other.device;
  if (inode != other.inode) return inode < other.inode;
  return name < other.name;
}

OverlayHost::OverlayHost(Host& inner) : inner_(inner) {}

OverlayHost::~OverlayHost() {
  // Locks taken on the disk are let go of; nothing else was ever opened.
  for (const auto& entry : locks_) {
    if (entry.second >= 0) inner_.Unlock(entry.second);
  }
}

bool OverlayHost::Locate(const std::string& path, Key* key, FileStatus* dir) {
  std::string name = NameOf(path);
  *dir = FileStatus{};
  if (name.empty() || name == "." || name == "..") return false;
  *dir = Stat(DirectoryOf(path));
  if (dir->type != EntryType::kDirectory) return false;
  key->device = dir->device;
  key->inode = dir->inode;
  key->name = std::move(name);
  return true;
}

OverlayHost::Slot* OverlayHost::SlotAt(const Key& key) {
  auto it = slots_.find(key);
  return it == slots_.end() ? nullptr : &it->second;
}

// For reading, a path is located only when its name is one the overlay has
// touched, so that the common read costs the inner call alone; writing
// always needs the place.
OverlayHost::Place OverlayHost::Find(const std::string& path, bool follow,
                                     bool for_writing) {
  Place place;
  place.first = inner_.Stat(path);
  place.path = path;
  place.inner = place.first;
  if (slots_.empty() && !for_writing) return place;
  if (for_writing || names_.count(NameOf(path)) != 0) {
    place.located = Locate(path, &place.key, &place.dir);
    if (place.located) place.slot = SlotAt(place.key);
  }
  // What the overlay holds at the name itself hides a link on the disk.
  if (place.slot || !follow || !place.first.is_link ||
      depth_ >= kMaxLinkDepth) {
    return place;
  }
  std::string target, err;
  if (!inner_.ResolveForWriting(path, &target, &err)) {
    place.refused = true;
    // Not to be written through, but read through all the same: the file
    // it names is known by its identity when the run has changed its place.
    auto origin = origins_.find({place.first.device, place.first.inode});
    if (place.first.type == EntryType::kFile && origin != origins_.end() &&
        origin->second) {
      place.slot = SlotAt(*origin->second);
      place.through_link = place.slot != nullptr;
    }
    return place;
  }
  ++depth_;
  Place reached = Find(target, false, for_writing);
  --depth_;
  reached.first = place.first;
  reached.through_link = true;
  return reached;
}

FileStatus OverlayHost::StatusOf(File& file) {
  if (!file.dated) {
    file.modified = inner_.Now();
    file.dated = true;
  }
  FileStatus status;
  status.type = EntryType::kFile;
  status.size = file.base_size + file.data_size;
  status.modified = file.modified;
  status.owner_writable = file.writable;
  status.device = file.device;
  status.inode = file.inode;
  return status;
}

void OverlayHost::Put(const Key& key, const std::string& path,
                      std::shared_ptr<File> file, bool on_disk) {
  auto [it, fresh] = slots_.try_emplace(key);
  if (fresh) {
    it->second.on_disk = on_disk;
    it->second.order = next_order_++;
    FileStatus was = on_disk ? inner_.Stat(path) : FileStatus{};
    if (was.type == EntryType::kFile && !was.is_link) {
      // A second name of one file (a hard link) makes it ambiguous.
      auto [origin, added] =
          origins_.try_emplace({was.device, was.inode}, key);
      if (!added && origin->second &&
          (*origin->second < key || key < *origin->second)) {
        origin->second.reset();
      }
    }
  }
  it->second.file = std::move(file);
  it->second.path = path;
  names_.insert(key.name);
}

void OverlayHost::Drop(const Key& key, const std::string& path) {
  auto it = slots_.find(key);
  if (it != slots_.end() && !it->second.on_disk) {
    slots_.erase(it);  // the overlay's own file: the disk shows through
    return;
  }
  Put(key, path, nullptr, true);
}

std::shared_ptr<OverlayHost::File> OverlayHost::NewFile() {
  auto file = std::make_shared<File>();
  file->device = kDevice;
  file->inode = next_inode_++;
  return file;
}

FileHandle OverlayHost::AddHandle(std::shared_ptr<File> file) {
  FileHandle handle = next_handle_++;
  open_[handle] = std::move(file);
  return handle;
}

void OverlayHost::Log(ChangeKind kind, const std::string& path) {
  changes_.push_back(Change{kind, path});
}

std::vector<OverlayHost::Change> OverlayHost::NetChanges() const {
  std::vector<std::pair<std::uint64_t, Change>> found;
  for (const auto& entry : slots_) {
    const Slot& slot = entry.second;
    if (!slot.file && !slot.on_disk) continue;
    ChangeKind kind = !slot.file      ? ChangeKind::kRemoved
                      : slot.on_disk ? ChangeKind::kWritten
                                     : ChangeKind::kCreated;
    found.push_back({slot.order, Change{kind, slot.path}});
  }
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Change> net;
  for (auto& entry : found) net.push_back(std::move(entry.second));
  return net;
}

FileStatus OverlayHost::Stat(const std::string& path) {
  if (slots_.empty()) return inner_.Stat(path);
  Place place = Find(path, true, false);
  if (!place.slot) return place.first;
  FileStatus status;
  if (place.slot->file) status = StatusOf(*place.slot->file);
  status.is_link = place.through_link;
  return status;
}

ReadStatus OverlayHost::ListDirectory(const std::string& path,
                                      std::vector<std::string>* names,
                                      std::string* err) {
  ReadStatus status = inner_.ListDirectory(path, names, err);
  if (status != ReadStatus::kOk || slots_.empty()) return status;
  FileStatus dir = Stat(path);
  if (dir.type != EntryType::kDirectory) {
    names->clear();  // the run put a file in its place, or removed a link
    return ReadStatus::kNotFound;
  }
  std::map<std::string, bool> here;  // name: a file of the overlay is there
  for (auto it = slots_.lower_bound(Key{dir.device, dir.inode, ""});
       it != slots_.end() && it->first.device == dir.device &&
       it->first.inode == dir.inode;
       ++it) {
    here[it->first.name] = it->second.file != nullptr;
  }
  if (here.empty()) return status;
  names->erase(std::remove_if(names->begin(), names->end(),
                              [&here](const std::string& name) {
                                return here.count(name) != 0;
                              }),
               names->end());
  for (const auto& entry : here) {
    if (entry.second) names->push_back(entry.first);
  }
  return status;
}

ReadStatus OverlayHost::ListDirectoryWithStatus(const std::string& path,
                                                const EntryVisitor& visit,
                                                std::string* err) {
  if (slots_.empty()) return inner_.ListDirectoryWithStatus(path, visit, err);
  FileStatus dir = Stat(path);
  std::map<std::string, bool> here;  // name: a file of the overlay is there
  for (auto it = slots_.lower_bound(Key{dir.device, dir.inode, ""});
       dir.type == EntryType::kDirectory && it != slots_.end() &&
       it->first.device == dir.device && it->first.inode == dir.inode;
       ++it) {
    here[it->first.name] = it->second.file != nullptr;
  }
  const std::string prefix =
      path.empty() || path.back() == '/' ? path : path + "/";
  ReadStatus status = inner_.ListDirectoryWithStatus(
      path,
      [&](const std::string& name, const FileStatus& entry) {
        if (here.count(name) != 0) return;
        // A link may lead to a file the run wrote.
        visit(name, entry.is_link ? Stat(prefix + name) : entry);
      },
      err);
  if (status != ReadStatus::kOk) return status;
  // The run put a file in its place, or removed a link.
  if (dir.type != EntryType::kDirectory) return ReadStatus::kNotFound;
  for (const auto& entry : here) {
    if (entry.second) visit(entry.first, Stat(prefix + entry.first));
  }
  return ReadStatus::kOk;
}

ReadStatus OverlayHost::ReadFile(const std::string& path,
                                 std::string* contents, std::string* err,
                                 std::size_t max_bytes) {
  if (slots_.empty()) return inner_.ReadFile(path, contents, err, max_bytes);
  Place place = Find(path, true, false);
  if (!place.slot) return inner_.ReadFile(path, contents, err, max_bytes);
  contents->clear();
  const File* file = place.slot->file.get();
  if (!file) return ReadStatus::kNotFound;
  if (!file->base.empty()) {
    // Read now, as a real read would: it fails where that one fails.
    ReadStatus status = inner_.ReadFile(file->base, contents, err, max_bytes);
    if (status != ReadStatus::kOk) return status;
  }
  contents->reserve(static_cast<std::size_t>(std::min<std::uint64_t>(
      max_bytes, contents->size() + file->data_size)));
  for (const std::string& piece : file->pieces) {
    if (contents->size() >= max_bytes) break;
    contents->append(piece, 0, max_bytes - contents->size());
  }
  return ReadStatus::kOk;
}

ReadStatus OverlayHost::ReadFileAt(const std::string& path,
                                   std::uint64_t offset, std::size_t max_bytes,
                                   std::string* contents, std::string* err) {
  if (slots_.empty() || !Find(path, true, false).slot) {
    return inner_.ReadFileAt(path, offset, max_bytes, contents, err);
  }
  return ReadFileRange(path, offset, max_bytes, contents, err);
}

ReadStatus OverlayHost::ReadFileRange(const std::string& path,
                                      std::uint64_t offset,
                                      std::size_t max_bytes,
                                      std::string* contents,
                                      std::string* err) {
  if (slots_.empty()) {
    return inner_.ReadFileRange(path, offset, max_bytes, contents, err);
  }
  Place place = Find(path, true, false);
  if (!place.slot) {
    return inner_.ReadFileRange(path, offset, max_bytes, contents, err);
  }
  // A file the dry run wrote is held here whole: the piece is cut from it.
  std::string whole;
  ReadStatus status = ReadFile(path, &whole, err);
  contents->clear();
  if (status == ReadStatus::kOk && offset < whole.size()) {
    contents->assign(whole, static_cast<std::size_t>(offset), max_bytes);
  }
  return status;
}

bool OverlayHost::CanOpenReadWrite(const std::string& path, std::string* err) {
  if (slots_.empty()) return inner_.CanOpenReadWrite(path, err);
  Place place = Find(path, true, false);
  if (!place.slot) return inner_.CanOpenReadWrite(path, err);
  const File* file = place.slot->file.get();
  if (!file || !file->writable) return false;
  return file->base.empty() || inner_.CanOpenReadWrite(file->base, err);
}

FileHandle OverlayHost::OpenForWriting(const std::string& path,
                                       OpenMode mode) {
  if (!IsPath(path)) return -1;
  if (mode == OpenMode::kCreateNew) {
    // Never through a link, never over anything.
    Place place = Find(path, false, true);
    if (!place.located) return -1;
    if (place.slot ? place.slot->file != nullptr : Occupied(place.first)) {
      return -1;
    }
    std::shared_ptr<File> file = NewFile();
    Put(place.key, path, file, place.slot && place.slot->on_disk);
    Log(ChangeKind::kCreated, path);
    return AddHandle(std::move(file));
  }
  Place place = Find(path, true, true);
  if (place.refused || !place.located) return -1;
  if (place.slot && place.slot->file) {
    std::shared_ptr<File> file = place.slot->file;
    if (!file->writable) return -1;
    if (mode == OpenMode::kTruncate) {
      file->base.clear();
      file->base_size = 0;
      file->pieces.clear();
      file->data_size = 0;
      file->dated = false;
    }
    place.slot->path = place.path;
    Log(ChangeKind::kWritten, place.path);
    return AddHandle(std::move(file));
  }
  if (!place.slot) {
    switch (place.inner.type) {
      case EntryType::kError:
      case EntryType::kDirectory:
        return -1;
      case EntryType::kOther:
        // A device takes what is written; nothing of it is kept.
        Log(ChangeKind::kWritten, place.path);
        return AddHandle(nullptr);
      case EntryType::kFile: {
        // DOS's read-only attribute, and a file of another user.
        std::string err;
        if (!place.inner.owner_writable ||
            !inner_.CanOpenReadWrite(place.path, &err)) {
          return -1;
        }
        std::shared_ptr<File> file = NewFile();
        file->device = place.inner.device;
        file->inode = place.inner.inode;
        if (mode == OpenMode::kAppend) {
          file->base = place.path;
          file->base_size = place.inner.size;
          file->modified = place.inner.modified;
          file->dated = true;
        }
        Put(place.key, place.path, file, true);
        Log(ChangeKind::kWritten, place.path);
        return AddHandle(std::move(file));
      }
      case EntryType::kMissing:
        break;
    }
  }
  std::shared_ptr<File> file = NewFile();
  Put(place.key, place.path, file, place.slot && place.slot->on_disk);
  Log(ChangeKind::kCreated, place.path);
  return AddHandle(std::move(file));
}

bool OverlayHost::Write(FileHandle file, std::string_view data) {
  auto it = open_.find(file);
  if (it == open_.end()) return false;
  if (!it->second) return true;  // a device
  File& open_file = *it->second;
  open_file.data_size += data.size();
  open_file.dated = false;
  while (!data.empty()) {
    if (open_file.pieces.empty() ||
        open_file.pieces.back().size() >= kPieceBytes) {
      // The first piece grows as it needs to, since most files are small.
      open_file.pieces.emplace_back();
      if (open_file.pieces.size() > 1) open_file.pieces.back().reserve(kPieceBytes);
    }
    std::string& last = open_file.pieces.back();
    std::size_t taken = std::min(data.size(), kPieceBytes - last.size());
    last.append(data.substr(0, taken));
    data.remove_prefix(taken);
  }
  return true;
}

bool OverlayHost::Close(FileHandle file) {
  return open_.erase(file) != 0;
}

int OverlayHost::RemoveFile(const std::string& path) {
  if (!IsPath(path)) return 2;
  // DOS does not delete a read-only file; a link counts as what it points to.
  FileStatus status = Stat(path);
  if (status.type == EntryType::kFile && !status.owner_writable) return 5;
  Place place = Find(path, false, true);
  if (!place.located) {
    return place.dir.type == EntryType::kError ||
                   status.type == EntryType::kDirectory
               ? 5
               : 2;
  }
  if (place.slot && !place.slot->file) return 2;
  if (!place.slot && !place.first.is_link) {
    switch (place.first.type) {
      case EntryType::kMissing:
        return 2;
      case EntryType::kError:
      case EntryType::kDirectory:
        return 5;
      case EntryType::kFile:
      case EntryType::kOther:
        break;
    }
  }
  Drop(place.key, path);
  Log(ChangeKind::kRemoved, path);
  return 0;
}

std::int64_t OverlayHost::FreeBytes(const std::string& path) {
  if (!slots_.empty()) {
    Place place = Find(path, true, false);
    if (place.slot) {
      return place.slot->file ? inner_.FreeBytes(DirectoryOf(place.path)) : -1;
    }
  }
  return inner_.FreeBytes(path);
}

FileHandle OverlayHost::CreateUniqueFile(const std::string& path,
                                         std::string* created,
                                         std::string* err) {
  if (!IsPath(path)) {
    *err = kInvalid;
    return -1;
  }
  static constexpr char kUnique[] = "XXXXXX";
  const bool numbered =
      path.size() >= 6 && path.compare(path.size() - 6, 6, kUnique) == 0;
  // The directory first, so that a failure uses up no number.
  FileStatus dir = Stat(DirectoryOf(path));
  if (dir.type != EntryType::kDirectory) {
    *err = NoPlaceReason(dir);
    return -1;
  }
  std::string name = path;
  Place place;
  for (;;) {
    if (numbered) {
      // Numbered, not random: dry runs repeat themselves.
      char digits[16];
      std::snprintf(digits, sizeof(digits), "%06d", ++unique_counter_);
      name = path.substr(0, path.size() - 6) + digits;
    }
    place = Find(name, false, true);
    if (!place.located) {
      *err = NoPlaceReason(place.dir);
      return -1;
    }
    if (!place.slot && place.first.type == EntryType::kError) {
      *err = place.first.error;
      return -1;
    }
    bool taken =
        place.slot ? place.slot->file != nullptr : Occupied(place.first);
    if (!taken) break;
    if (!numbered) {
      *err = kExists;
      return -1;
    }
  }
  std::shared_ptr<File> file = NewFile();
  Put(place.key, name, file, place.slot && place.slot->on_disk);
  *created = name;
  Log(ChangeKind::kCreated, name);
  return AddHandle(std::move(file));
}

bool OverlayHost::SyncFile(FileHandle file, std::string* err) {
  if (open_.count(file) != 0) return true;
  *err = kBadHandle;
  return false;
}

bool OverlayHost::MatchPermissions(FileHandle file, const std::string& model,
                                   std::string* err) {
  auto it = open_.find(file);
  if (it == open_.end()) {
    *err = kBadHandle;
    return false;
  }
  FileStatus status = Stat(model);
  if (status.type == EntryType::kError) {
    *err = status.error;
    return false;
  }
  // A model that is not there gives what a new file gets: the owner writes.
  if (it->second) {
    it->second->writable =
        status.type == EntryType::kMissing || status.owner_writable;
  }
  return true;
}

bool OverlayHost::ReplaceFile(const std::string& from, const std::string& to,
                              std::string* err) {
  if (!IsPath(from) || !IsPath(to)) {
    *err = kInvalid;
    return false;
  }
  // rename(2) follows no link at either name.
  Place source = Find(from, false, true);
  Place target = Find(to, false, true);
  if (!source.located || !target.located) {
    *err = NoPlaceReason(source.located ? target.dir : source.dir);
    return false;
  }
  std::shared_ptr<File> file;
  if (source.slot) {
    file = source.slot->file;
    if (!file) {
      *err = kNoEntry;
      return false;
    }
  } else if (source.first.type == EntryType::kError) {
    *err = source.first.error;
    return false;
  } else if (!Occupied(source.first)) {
    *err = kNoEntry;
    return false;
  } else if (source.first.type != EntryType::kFile || source.first.is_link) {
    // Only files are renamed by a run; a directory, device or link on the
    // disk is not moved in memory.
    *err = kUnsupported;
    return false;
  }
  if (!(source.key < target.key) && !(target.key < source.key)) return true;
  if (!target.slot) {
    if (target.first.type == EntryType::kError) {
      *err = target.first.error;
      return false;
    }
    if (target.first.type == EntryType::kDirectory && !target.first.is_link) {
      *err = kIsDirectory;
      return false;
    }
  }
  if (!file) {
    // A file of the disk moves: its bytes stay where they are on the disk.
    file = std::make_shared<File>();
    file->base = from;
    file->base_size = source.first.size;
    file->modified = source.first.modified;
    file->dated = true;
    file->writable = source.first.owner_writable;
    file->device = source.first.device;
    file->inode = source.first.inode;
  }
  bool target_on_disk =
      target.slot ? target.slot->on_disk : Occupied(target.first);
  Drop(source.key, from);
  Put(target.key, to, std::move(file), target_on_disk);
  Log(ChangeKind::kReplaced, to);
  return true;
}

bool OverlayHost::ResolveForWriting(const std::string& path,
                                    std::string* target, std::string* err) {
  // The overlay's own files and removals are never links.
  if (!slots_.empty() && Find(path, false, false).slot) {
    *target = path;
    return true;
  }
  return inner_.ResolveForWriting(path, target, err);
}

LockStatus OverlayHost::Lock(const std::string& path, bool wait,
                             LockHandle* lock, std::string* err) {
  Slot* slot = slots_.empty() ? nullptr : Find(path, true, false).slot;
  LockHandle inner_lock = -1;
  if (slot) {
    // A file of the run's own: no other process can know it.
    if (!slot->file) {
      *err = kNoEntry;
      return LockStatus::kError;
    }
  } else {
    LockStatus status = inner_.Lock(path, wait, &inner_lock, err);
    if (status != LockStatus::kLocked) return status;
  }
  *lock = next_lock_++;
  locks_[*lock] = inner_lock;
  return LockStatus::kLocked;
}

void OverlayHost::Unlock(LockHandle lock) {
  auto it = locks_.find(lock);
  if (it == locks_.end()) return;
  if (it->second >= 0) inner_.Unlock(it->second);
  locks_.erase(it);
}

std::optional<std::string> OverlayHost::GetEnv(const std::string& name) {
  return inner_.GetEnv(name);
}

bool OverlayHost::LocaleFormats(std::string* date_format,
                                std::string* time_format) {
  return inner_.LocaleFormats(date_format, time_format);
}

LocalDateTime OverlayHost::Now() { return inner_.Now(); }

std::uint64_t OverlayHost::HeapBytesInUse() {
  std::uint64_t bytes = inner_.HeapBytesInUse();
  std::set<const File*> counted;
  std::uint64_t held = 0;
  auto count = [&](const std::shared_ptr<File>& file) {
    if (!file || !counted.insert(file.get()).second) return;
    for (const std::string& piece : file->pieces) held += piece.capacity();
  };
  for (const auto& entry : slots_) count(entry.second.file);
  for (const auto& entry : open_) count(entry.second);
  return bytes > held ? bytes - held : bytes;
}

void OverlayHost::WriteConsole(std::string_view text) {
  inner_.WriteConsole(text);
}

bool OverlayHost::ConsoleIsTerminal() { return inner_.ConsoleIsTerminal(); }

void OverlayHost::WriteStandardError(std::string_view text) {
  inner_.WriteStandardError(text);
}

bool OverlayHost::StandardErrorIsConsole() {
  return inner_.StandardErrorIsConsole();
}

int OverlayHost::RunChild(const std::string& program,
                          const std::vector<std::string>& args,
                          ChildEnd* end) {
  if (!IsPath(program)) return 2;
  switch (Stat(program).type) {
    case EntryType::kMissing:
      return 2;  // file not found
    case EntryType::kFile:
      break;
    default:
      return 5;  // access denied
  }
  children_.push_back(ChildRun{program, args});
  *end = ChildEnd{};
  return 0;
}

}  // namespace host
