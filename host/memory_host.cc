/*
 * Simulates a host in memory: a file tree with symbolic links, open files, locks, environment
 * variables and child processes, so that tests can set up state and then inspect it. A path is
 * first made absolute as text against cwd_, then walked node by node from root_, following links
 * on the way. Setup calls build the tree and throw when a path cannot be used, while the host
 * operations report failure through return values and err. The tree and the open handles share
 * ownership of nodes, so a removed file lasts until its last handle is closed. used_bytes_ is the
 * running total that writes and FreeBytes compare with capacity_, so code that changes contents or
 * in_tree has to keep it in step.
 */
#include "host/memory_host.h"

#include <cstdio>
#include <stdexcept>
#include <utility>

namespace host {

struct MemoryHost::Node {
  EntryType type = EntryType::kFile;
  // A link keeps the default type kFile, so code that counts bytes or must not mistake a link for
  // a file has to test this flag too.
  bool is_link = false;
  std::string link_target;  // absolute, normalised
  std::string contents;
  LocalDateTime modified;
  // Opening, removing and CanOpenReadWrite test this flag, not mode; mode is what Mode reports and
  // MatchPermissions copies, so set both together.
  bool writable = true;
  unsigned mode = 0644;  // permission bits
  bool foreign = false;  // a link that belongs to another user
  std::string stat_error;  // Stat of it and below it fails with this
  std::string read_error;  // listing or reading it fails with this
  bool in_tree = true;  // false once removed while still open
  std::map<std::string, std::shared_ptr<Node>> children;
};

namespace {

// Chains of symbolic links longer than this fail, as ELOOP does.
constexpr int kMaxLinkDepth = 40;

// The system's reasons, as strerror words them.
constexpr char kNoEntry[] = "No such file or directory";
constexpr char kIsDirectory[] = "Is a directory";
constexpr char kExists[] = "File exists";

// The root is a special case because "/" + "/" + name would start with two slashes.
std::string Join(const std::string& dir, const std::string& name) {
  return dir == "/" ? "/" + name : dir + "/" + name;
}

// Empty pieces are dropped, so "/a//b/" gives "a", "b" and "/" gives no parts at all.
std::vector<std::string> Components(const std::string& abs_path) {
  std::vector<std::string> parts;
  std::size_t pos = 0;
  while (pos <= abs_path.size()) {
    std::size_t slash = abs_path.find('/', pos);
    if (slash == std::string::npos) slash = abs_path.size();
    if (slash > pos) parts.push_back(abs_path.substr(pos, slash - pos));
    pos = slash + 1;
  }
  return parts;
}

// Expects an absolute path: "/a/b" gives "/a", and "/a" has its slash at 0 and gives "/" rather
// than an empty string.
std::string Parent(const std::string& abs_path) {
  std::size_t slash = abs_path.rfind('/');
  return slash == 0 ? "/" : abs_path.substr(0, slash);
}

// For "/" this is an empty name, which is why Place, RemoveFile and others turn the root away
// first.
std::string BaseName(const std::string& abs_path) {
  return abs_path.substr(abs_path.rfind('/') + 1);
}

}  // namespace

// The order matters: MakeDirectories throws below anything but a directory, so the root needs its
// type first, and the directories made for cwd_ are stamped with now_.
MemoryHost::MemoryHost() : root_(std::make_shared<Node>()) {
  root_->type = EntryType::kDirectory;
  now_ = LocalDateTime{1995, 6, 15, 12, 0, 0};
  AddDirectory(cwd_);
}

MemoryHost::~MemoryHost() = default;

// Works on the text alone, without looking at links or at what exists; DotsValid makes that check.
// With cwd_ "/w", "../a/./b" becomes "/a/b". An empty path stays empty so that callers can tell it
// from the root.
std::string MemoryHost::Absolute(const std::string& path) const {
  if (path.empty()) return "";
  std::string full = path[0] == '/' ? path : cwd_ + "/" + path;
  std::vector<std::string> kept;
  for (std::string& part : Components(full)) {
    if (part == ".") continue;
    if (part == "..") {
      // At the root ".." stays at the root, so "/../a" is "/a".
      if (!kept.empty()) kept.pop_back();
      continue;
    }
    kept.push_back(std::move(part));
  }
  std::string out;
  for (const std::string& part : kept) out += "/" + part;
  return out.empty() ? "/" : out;
}

// Absolute would turn "/f/../x" into "/x" even if /f were a file, so each "." or ".." is checked
// here to follow an existing directory. A path without dots passes whether or not anything is
// there.
bool MemoryHost::DotsValid(const std::string& path) const {
  if (path.empty()) return false;
  std::string full = path[0] == '/' ? path : cwd_ + "/" + path;
  std::string so_far;
  for (const std::string& part : Components(full)) {
    if (part == "." || part == "..") {
      // As on a real host, "file/.." is no path at all.
      Node* node =
          Find(Absolute(so_far.empty() ? "/" : so_far), true, 0, nullptr);
      if (!node || node->type != EntryType::kDirectory) return false;
    }
    // Dots are kept in the prefix and collapsed by Absolute at the next check: in "/a/../b/." the
    // ".." tests "/a" and the "." tests "/b".
    so_far += "/" + part;
  }
  return true;
}

// Entry point for paths as callers give them. The dots have to be checked before Absolute removes
// them; the overload with depth takes a path already made absolute.
MemoryHost::Node* MemoryHost::Find(const std::string& path, bool follow_last,
                                   std::string* error) const {
  if (!DotsValid(path)) return nullptr;
  return Find(Absolute(path), follow_last, 0, error);
}

// With error, a node with a stat error stops the walk (error set, nullptr),
// as a directory that may not be searched does; without, the test's own
// inspection sees through it.
MemoryHost::Node* MemoryHost::Find(const std::string& abs_path,
                                   bool follow_last, int depth,
                                   std::string* error) const {
  // Depth counts nested link targets, so a loop such as /a to /b to /a ends here at depth 41
  // instead of recursing forever. error is left alone, so the caller sees a missing entry.
  if (depth > kMaxLinkDepth) return nullptr;
  std::vector<std::string> parts = Components(abs_path);
  Node* node = root_.get();
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // Tested before the descent, so a stat error on a directory also hides everything below it.
    if (error && !node->stat_error.empty()) {
      *error = node->stat_error;
      return nullptr;
    }
    if (node->type != EntryType::kDirectory) return nullptr;
    auto it = node->children.find(parts[i]);
    if (it == node->children.end()) return nullptr;
    node = it->second.get();
    // A link in the middle of a path is followed in any case; one at the end is followed only on
    // request. In "/l/x" the link l is followed even with follow_last false, in "/l" it is not.
    if (node->is_link && (i + 1 < parts.size() || follow_last)) {
      node = Find(node->link_target, true, depth + 1, error);
      if (!node) return nullptr;
    }
  }
  // The loop tests a node before stepping below it, so the last one still has to be tested here.
  if (error && !node->stat_error.empty()) {
    *error = node->stat_error;
    return nullptr;
  }
  return node;
}

// Gives the path with its links replaced by their targets: with /l linked to /d, "/l/x" becomes
// "/d/x". Parts that do not exist are appended as text, so a link may be set up before its target.
std::string MemoryHost::RealPath(const std::string& abs_path, int depth) const {
  std::vector<std::string> parts = Components(abs_path);
  std::string real;
  const Node* node = root_.get();
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const Node* child = nullptr;
    // Past the depth limit no more children are looked up, so the rest is appended as text and a
    // loop of links ends.
    if (node && node->type == EntryType::kDirectory && depth <= kMaxLinkDepth) {
      auto it = node->children.find(parts[i]);
      if (it != node->children.end()) child = it->second.get();
    }
    if (child && child->is_link) {
      // A link replaces the whole path so far, since its target is absolute. A target of "/" makes
      // the next part "//x", which AddSymlink folds again through Absolute.
      real = RealPath(child->link_target, depth + 1);
      node = Find(real, true, depth + 1, nullptr);
    } else {
      // Below what exists the rest stands as it is.
      real += "/" + parts[i];
      node = child;
    }
  }
  return real.empty() ? "/" : real;
}

// Makes the missing directories along the path and returns the last one; existing ones are kept as
// they are. Whatever lies below a newly made directory is new as well, so a throw can come only
// before anything has been added.
MemoryHost::Node* MemoryHost::MakeDirectories(const std::string& abs_path) {
  Node* node = root_.get();
  std::string so_far;
  for (const std::string& part : Components(abs_path)) {
    so_far += "/" + part;
    if (node->type != EntryType::kDirectory) {
      throw std::invalid_argument("MemoryHost: not a directory above " +
                                  so_far);
    }
    auto it = node->children.find(part);
    if (it == node->children.end()) {
      auto dir = std::make_shared<Node>();
      dir->type = EntryType::kDirectory;
      dir->modified = now_;
      it = node->children.emplace(part, std::move(dir)).first;
    }
    node = it->second.get();
    // A link to a directory is passed through; a dangling one gives nullptr and throws below.
    if (node->is_link) node = Find(node->link_target, true, 0, nullptr);
    if (!node || node->type != EntryType::kDirectory) {
      throw std::invalid_argument("MemoryHost: not a directory: " + so_far);
    }
  }
  return node;
}

// Takes a file's bytes off the total as its name goes away. Clearing in_tree keeps them from being
// taken off twice and keeps later writes through an open handle from being charged. Call it before
// dropping the tree's pointer, which may free the node.
void MemoryHost::Detach(Node* node) {
  if (node->type == EntryType::kFile && !node->is_link && node->in_tree) {
    used_bytes_ -= node->contents.size();
  }
  node->in_tree = false;
}

// Puts a node at path, making the directories above it and replacing what had that name. Capacity
// is not checked here, so a test can start with a disk that is already over full.
void MemoryHost::Place(const std::string& path, std::shared_ptr<Node> node) {
  std::string abs = Absolute(path);
  if (abs.empty() || abs == "/") {
    throw std::invalid_argument("MemoryHost: no name in '" + path + "'");
  }
  Node* parent = MakeDirectories(Parent(abs));
  // operator[] adds a null pointer for a new name, so a non-null slot means that an old node is
  // being replaced.
  auto& slot = parent->children[BaseName(abs)];
  if (slot) Detach(slot.get());
  // Counted before the move below, which leaves node null.
  if (node->type == EntryType::kFile && !node->is_link) {
    used_bytes_ += node->contents.size();
  }
  slot = std::move(node);
}

void MemoryHost::AddFile(const std::string& path, std::string contents,
                         LocalDateTime modified, bool writable) {
  auto node = std::make_shared<Node>();
  node->contents = std::move(contents);
  node->modified = modified;
  node->writable = writable;
  // The bits have to agree with the flag: Mode shows these, while the write checks look at
  // writable.
  node->mode = writable ? 0644 : 0444;
  Place(path, std::move(node));
}

void MemoryHost::AddDirectory(const std::string& path) {
  std::string abs = Absolute(path);
  // Without this test an empty path would split into no parts and pass silently as the root.
  if (abs.empty()) throw std::invalid_argument("MemoryHost: empty path");
  MakeDirectories(abs);
}

void MemoryHost::AddOther(const std::string& path) {
  auto node = std::make_shared<Node>();
  node->type = EntryType::kOther;
  Place(path, std::move(node));
}

// The target is made absolute once, here, and need not exist. A relative one starts from the real
// directory of the link: with /l linked to /d, a link "/l/s" to "x" points to "/d/x". Later
// changes to the links above do not alter it.
void MemoryHost::AddSymlink(const std::string& path, const std::string& target,
                            bool foreign) {
  std::string abs = Absolute(path);
  auto node = std::make_shared<Node>();
  node->is_link = true;
  node->foreign = foreign;
  node->link_target = target.empty() || target[0] == '/'
                          ? Absolute(target)
                          : Absolute(RealPath(Parent(abs)) + "/" + target);
  Place(path, std::move(node));
}

// The path is followed through links, so the error lands on the target and shows under each name
// that leads to it. The lookup passes no error pointer and so sees through one set earlier; an
// empty reason clears it.
void MemoryHost::SetStatError(const std::string& path, std::string reason) {
  Node* node = Find(path, true);
  if (!node) throw std::invalid_argument("MemoryHost: nothing at " + path);
  node->stat_error = std::move(reason);
}

void MemoryHost::SetReadError(const std::string& path, std::string reason) {
  Node* node = Find(path, true);
  if (!node) throw std::invalid_argument("MemoryHost: nothing at " + path);
  node->read_error = std::move(reason);
}

// Holds are keyed by node, so a lock request through a link to the same file meets this one too.
void MemoryHost::HoldLockElsewhere(const std::string& path) {
  Node* node = Find(path, true);
  if (!node) throw std::invalid_argument("MemoryHost: nothing at " + path);
  ++locks_elsewhere_[node];
}

void MemoryHost::ReleaseLockElsewhere(const std::string& path) {
  // The entry is erased, not counted down, so one call ends however many holds were taken. If
  // nothing is at path, the key is null and nothing is erased.
  locks_elsewhere_.erase(Find(path, true));
}

void MemoryHost::SetCurrentDirectory(const std::string& path) {
  std::string abs = Absolute(path);
  // Made first, so that a throw leaves cwd_ unchanged.
  MakeDirectories(abs);
  cwd_ = abs;
}

// Follows links and ignores stat errors, so a dangling link does not exist while a file set up to
// fail does.
bool MemoryHost::Exists(const std::string& path) const {
  return Find(path, true) != nullptr;
}

// A missing path, a directory and an empty file all give "", so use Exists to tell them apart.
std::string MemoryHost::Contents(const std::string& path) const {
  Node* node = Find(path, true);
  return node && node->type == EntryType::kFile ? node->contents : "";
}

// Shows a node without the errors set on it; Stat adds those. Nothing at path, or a dangling link,
// gives a default FileStatus.
FileStatus MemoryHost::Peek(const std::string& path) const {
  FileStatus status;
  Node* node = Find(path, true);
  if (!node) return status;
  status.type = node->type;
  status.modified = node->modified;
  // The writable flag counts for files alone; directories and other entries are reported as
  // writable.
  status.owner_writable = node->type != EntryType::kFile || node->writable;
  if (node->type == EntryType::kFile) status.size = node->contents.size();
  // The node's address stands for the inode: every name of it, links
  // included, gives the same one.
  status.device = 1;
  status.inode = reinterpret_cast<std::uintptr_t>(node);
  return status;
}

unsigned MemoryHost::Mode(const std::string& path) const {
  Node* node = Find(path, true);
  return node && node->type == EntryType::kFile ? node->mode : 0;
}

// The last part is not followed, so this sees the link itself, dangling or not.
bool MemoryHost::IsSymlink(const std::string& path) const {
  Node* node = Find(path, false);
  return node && node->is_link;
}

std::vector<std::string> MemoryHost::Names(const std::string& path) const {
  std::vector<std::string> names;
  Node* node = Find(path, true);
  if (!node || node->type != EntryType::kDirectory) return names;
  // The map keeps names sorted, whereas ListDirectory hands them out in reverse.
  for (const auto& child : node->children) names.push_back(child.first);
  return names;
}

void MemoryHost::SetEnv(const std::string& name, const std::string& value) {
  env_[name] = value;
}

void MemoryHost::UnsetEnv(const std::string& name) { env_.erase(name); }

void MemoryHost::SetLocaleFormats(std::string date_format,
                                  std::string time_format) {
  locale_.emplace(std::move(date_format), std::move(time_format));
}

// A stat error on the way or at the end becomes a kError status. A missing path sets no error and
// comes back as Peek's default status.
FileStatus MemoryHost::Stat(const std::string& path) {
  std::string error;
  Find(path, false, &error);
  if (error.empty()) Find(path, true, &error);
  if (!error.empty()) {
    FileStatus status;
    status.type = EntryType::kError;
    status.error = error;
    return status;
  }
  FileStatus status = Peek(path);
  // Peek describes the link's target, so the flag is added afterwards; a dangling link is thus a
  // default status with is_link true.
  status.is_link = IsSymlink(path);
  return status;
}

ReadStatus MemoryHost::ListDirectory(const std::string& path,
                                     std::vector<std::string>* names,
                                     std::string* err) {
  // Logged before the lookup, so failed attempts are recorded too.
  directories_listed.push_back(Absolute(path));
  names->clear();
  std::string error;
  Node* node = Find(path, true, &error);
  if (!error.empty()) {
    *err = error;
    return ReadStatus::kError;
  }
  // A file at path counts as not found here, and err is not set.
  if (!node || node->type != EntryType::kDirectory) return ReadStatus::kNotFound;
  if (!node->read_error.empty()) {
    *err = node->read_error;
    return ReadStatus::kError;
  }
  // Reverse order makes a caller that needs sorted names sort them itself: entries "a" and "b"
  // arrive as "b", "a".
  for (auto it = node->children.rbegin(); it != node->children.rend(); ++it) {
    names->push_back(it->first);
  }
  return ReadStatus::kOk;
}

// The names are collected before the first visit, so a visitor may change the directory without
// upsetting the loop. An entry whose Stat fails is still visited, with a kError status.
ReadStatus MemoryHost::ListDirectoryWithStatus(const std::string& path,
                                               const EntryVisitor& visit,
                                               std::string* err) {
  std::vector<std::string> names;
  ReadStatus listed = ListDirectory(path, &names, err);
  if (listed != ReadStatus::kOk) return listed;
  const std::string dir = path.empty() || path.back() == '/' ? path : path + "/";
  for (const std::string& name : names) visit(name, Stat(dir + name));
  return ReadStatus::kOk;
}

// Finds a node for reading. A stat error comes first, then the wrong type, then the node's read
// error. A missing path gives kNotFound and leaves err alone; *file is set only on kOk.
ReadStatus MemoryHost::FileToRead(const std::string& path, const Node** file,
                                  std::string* err) {
  std::string error;
  Node* node = Find(path, true, &error);
  if (error.empty() && node && node->type == EntryType::kDirectory) {
    error = kIsDirectory;
  } else if (error.empty() && node && node->type == EntryType::kOther) {
    error = "Not a regular file";
  } else if (error.empty() && node) {
    // Empty for a file with no read error, which then falls through to kOk.
    error = node->read_error;
  }
  if (!error.empty()) {
    *err = error;
    return ReadStatus::kError;
  }
  if (!node) return ReadStatus::kNotFound;
  *file = node;
  return ReadStatus::kOk;
}

ReadStatus MemoryHost::ReadPart(const std::string& path, std::uint64_t offset,
                                std::size_t max_bytes, std::string* contents,
                                std::string* err) {
  contents->clear();
  const Node* node = nullptr;
  ReadStatus status = FileToRead(path, &node, err);
  // An offset at or past the end is kOk with empty contents. The test also keeps assign from
  // throwing and the cast from losing bits. With "hello", offset 3 and max_bytes 10 give "lo", as
  // assign stops at the end.
  if (status == ReadStatus::kOk && offset < node->contents.size()) {
    contents->assign(node->contents, static_cast<std::size_t>(offset),
                     max_bytes);
  }
  return status;
}

ReadStatus MemoryHost::ReadFile(const std::string& path, std::string* contents,
                                std::string* err, std::size_t max_bytes) {
  files_read.push_back(Absolute(path));
  return ReadPart(path, 0, max_bytes, contents, err);
}

ReadStatus MemoryHost::ReadFileAt(const std::string& path,
                                  std::uint64_t offset, std::size_t max_bytes,
                                  std::string* contents, std::string* err) {
  files_read.push_back(Absolute(path));
  return ReadPart(path, offset, max_bytes, contents, err);
}

ReadStatus MemoryHost::ReadFileRange(const std::string& path,
                                     std::uint64_t offset,
                                     std::size_t max_bytes,
                                     std::string* contents, std::string* err) {
  // Kept in a separate log, so a test can tell these reads from those of ReadFile and ReadFileAt,
  // which go to files_read.
  ranges_read.push_back(Absolute(path));
  return ReadPart(path, offset, max_bytes, contents, err);
}

// Opens nothing and changes nothing. err is set for a stat error alone; a missing, read-only or
// unreadable file just gives false.
bool MemoryHost::CanOpenReadWrite(const std::string& path, std::string* err) {
  std::string error;
  Node* node = Find(path, true, &error);
  if (!error.empty()) {
    *err = error;
    return false;
  }
  return node && node->type == EntryType::kFile && node->writable &&
         node->read_error.empty();
}

// Checks the path as given, then hands its absolute form to Open, which calls itself for links.
// Failures give -1 without a reason.
FileHandle MemoryHost::OpenForWriting(const std::string& path, OpenMode mode) {
  std::string abs = Absolute(path);
  if (abs.empty() || abs == "/" || !DotsValid(path)) return -1;
  return Open(abs, mode, 0);
}

FileHandle MemoryHost::Open(const std::string& abs_path, OpenMode mode,
                            int depth) {
  if (depth > kMaxLinkDepth) return -1;
  std::string error;
  Node* parent = Find(Parent(abs_path), true, 0, &error);
  if (!parent || parent->type != EntryType::kDirectory) return -1;
  auto it = parent->children.find(BaseName(abs_path));
  std::shared_ptr<Node> node;
  if (it != parent->children.end()) {
    node = it->second;
    // Tested before links are followed, so an existing link, even a dangling one, makes kCreateNew
    // fail. In the other modes a dangling link has the file created at its target.
    if (mode == OpenMode::kCreateNew) return -1;
    if (node->is_link) return Open(node->link_target, mode, depth + 1);
    if (node->type == EntryType::kDirectory) return -1;
    if (node->type == EntryType::kFile) {
      if (!node->writable) return -1;
      // Appending keeps the contents and leaves the time alone until a write; the other modes give
      // back the old bytes before clearing them.
      if (mode != OpenMode::kAppend) {
        if (node->in_tree) used_bytes_ -= node->contents.size();
        node->contents.clear();
        node->modified = now_;
      }
    }
  } else {
    node = std::make_shared<Node>();
    node->modified = now_;
    // Copied, not moved, since the tree and the new handle both keep the node.
    parent->children.emplace(BaseName(abs_path), node);
  }
  // This is the path the last link led to, not the name the caller gave.
  files_written.push_back(abs_path);
  return AddHandle(std::move(node));
}

// Numbers go up and are not reused, so a closed handle finds no entry and later calls on it fail.
FileHandle MemoryHost::AddHandle(std::shared_ptr<Node> node) {
  FileHandle handle = next_handle_++;
  open_files_[handle].node = std::move(node);
  return handle;
}

// Data goes to the end in each mode, since a file not opened for appending was emptied at open. A
// write that does not fit stores nothing, and the handle stays failed, so smaller writes after it
// are refused too.
bool MemoryHost::Write(FileHandle file, std::string_view data) {
  auto it = open_files_.find(file);
  if (it == open_files_.end() || it->second.failed) return false;
  Node* node = it->second.node.get();
  if (node->type != EntryType::kFile) return true;  // a device takes it all
  // A negative capacity_ means no limit and has to be ruled out before the cast. With capacity_ 10
  // and 8 bytes used, writing 3 makes 11 and fails, while 2 fits exactly. A removed file is not
  // charged.
  if (capacity_ >= 0 && node->in_tree &&
      used_bytes_ + data.size() > static_cast<std::uint64_t>(capacity_)) {
    it->second.failed = true;  // the disk is full: Close reports it as well
    return false;
  }
  node->contents.append(data);
  if (node->in_tree) used_bytes_ += data.size();
  node->modified = now_;
  return true;
}

// An earlier failed write shows up here once more. The flag is read before the erase, which also
// drops the handle's share of the node and frees a removed file nobody else holds.
bool MemoryHost::Close(FileHandle file) {
  auto it = open_files_.find(file);
  if (it == open_files_.end()) return false;
  bool ok = !it->second.failed;
  open_files_.erase(it);
  return ok;
}

// Returns 0 when the name is removed, 2 when there is nothing to remove, and 5 for a directory, a
// read-only file or a stat error on the way. For a link the link itself goes and its target stays.
int MemoryHost::RemoveFile(const std::string& path) {
  std::string abs = Absolute(path);
  if (abs.empty() || abs == "/" || !DotsValid(path)) return 2;
  std::string error;
  Node* parent = Find(Parent(abs), true, 0, &error);
  if (!error.empty()) return 5;
  if (!parent || parent->type != EntryType::kDirectory) return 2;
  auto it = parent->children.find(BaseName(abs));
  if (it == parent->children.end()) return 2;
  if (it->second->type == EntryType::kDirectory && !it->second->is_link) {
    return 5;
  }
  // A read-only file is not deleted; a link counts as what it points to.
  Node* target = it->second->is_link ? Find(abs, true) : it->second.get();
  if (target && target->type == EntryType::kFile && !target->writable) {
    return 5;
  }
  Detach(it->second.get());
  parent->children.erase(it);
  files_removed.push_back(abs);
  return 0;
}

std::int64_t MemoryHost::FreeBytes(const std::string& path) {
  if (!Find(path, true)) return -1;
  // Without a capacity the preset free_bytes_ is reported, whatever has been written.
  if (capacity_ < 0) return free_bytes_;
  // Signed, because files added in setup can exceed the capacity: 100 less 150 gives -50, reported
  // as 0.
  std::int64_t left = capacity_ - static_cast<std::int64_t>(used_bytes_);
  return left < 0 ? 0 : left;
}

std::optional<std::string> MemoryHost::GetEnv(const std::string& name) {
  auto it = env_.find(name);
  // Tells an unset variable from one set to an empty string.
  if (it == env_.end()) return std::nullopt;
  return it->second;
}

bool MemoryHost::LocaleFormats(std::string* date_format,
                               std::string* time_format) {
  // False until SetLocaleFormats has been called, with the outputs untouched.
  if (!locale_) return false;
  *date_format = locale_->first;
  *time_format = locale_->second;
  return true;
}

// A name ending in six X has them replaced by a number, as mkstemp does; any other name is used as
// it is and must not be taken yet. The full path comes back in created.
FileHandle MemoryHost::CreateUniqueFile(const std::string& path,
                                        std::string* created,
                                        std::string* err) {
  std::string abs = Absolute(path);
  if (abs.empty() || abs == "/" || !DotsValid(path)) {
    *err = kNoEntry;
    return -1;
  }
  std::string error;
  Node* parent = Find(Parent(abs), true, 0, &error);
  if (!error.empty()) {
    *err = error;
    return -1;
  }
  if (!parent || parent->type != EntryType::kDirectory) {
    *err = kNoEntry;
    return -1;
  }
  std::string name = BaseName(abs);
  const std::string kUnique = "XXXXXX";
  // The length is tested first, as the subtraction would wrap for a shorter name.
  if (name.size() >= kUnique.size() &&
      name.compare(name.size() - kUnique.size(), kUnique.size(), kUnique) == 0) {
    const std::string stem = name.substr(0, name.size() - kUnique.size());
    // The counter carries over between calls, and taken names are skipped: with unique_counter_ at
    // 6, "tXXXXXX" tries "t000007", then "t000008".
    do {
      char digits[16];
      std::snprintf(digits, sizeof(digits), "%06d", ++unique_counter_);
      name = stem + digits;
    } while (parent->children.count(name) != 0);
  } else if (parent->children.count(name) != 0) {
    *err = kExists;  // also a link, dangling or not: O_EXCL
    return -1;
  }
  auto node = std::make_shared<Node>();
  node->modified = now_;
  // Private to the owner, as with mkstemp, until MatchPermissions copies another file's bits.
  node->mode = 0600;
  parent->children.emplace(name, node);
  *created = Join(Parent(abs), name);
  files_written.push_back(*created);
  return AddHandle(std::move(node));
}

// There is nothing to flush, so this only reports an earlier failed write; the flag stays set and
// Close fails as well.
bool MemoryHost::SyncFile(FileHandle file, std::string* err) {
  auto it = open_files_.find(file);
  if (it == open_files_.end()) {
    *err = "Bad file descriptor";
    return false;
  }
  if (it->second.failed) {
    *err = "No space left on device";
    return false;
  }
  return true;
}

// Works on the node behind the handle, so the file's name does not matter. If model is missing or
// no regular file, the defaults below apply; a stat error on it fails and changes nothing.
bool MemoryHost::MatchPermissions(FileHandle file, const std::string& model,
                                  std::string* err) {
  auto it = open_files_.find(file);
  if (it == open_files_.end()) {
    *err = "Bad file descriptor";
    return false;
  }
  std::string error;
  Node* source = Find(model, true, &error);
  if (!error.empty()) {
    *err = error;
    return false;
  }
  Node* node = it->second.node.get();
  if (source && source->type == EntryType::kFile) {
    node->mode = source->mode;
    // Write does not test this flag, so the handle can still write after it becomes read-only; a
    // later open is refused.
    node->writable = source->writable;
  } else {
    node->mode = 0644;  // 0666 less the umask 022
    node->writable = true;
  }
  return true;
}

// Renames by moving the node itself, so open handles, locks and the inode go with it. The last
// parts are not followed: a link at to is replaced, not its target. Nor is the writable flag
// tested, so a read-only file can be replaced.
bool MemoryHost::ReplaceFile(const std::string& from, const std::string& to,
                             std::string* err) {
  std::string abs_from = Absolute(from);
  std::string abs_to = Absolute(to);
  if (abs_from.empty() || abs_to.empty() || !DotsValid(from) || !DotsValid(to)) {
    *err = kNoEntry;
    return false;
  }
  std::string error;
  Node* from_dir = Find(Parent(abs_from), true, 0, &error);
  Node* to_dir = Find(Parent(abs_to), true, 0, &error);
  if (!error.empty()) {
    *err = error;
    return false;
  }
  if (!from_dir || !to_dir || from_dir->type != EntryType::kDirectory ||
      to_dir->type != EntryType::kDirectory) {
    *err = kNoEntry;
    return false;
  }
  auto source = from_dir->children.find(BaseName(abs_from));
  if (source == from_dir->children.end()) {
    *err = kNoEntry;
    return false;
  }
  // Placed after the search for the source, so a missing file still fails; the no-op is not
  // logged.
  if (abs_from == abs_to) return true;
  auto existing = to_dir->children.find(BaseName(abs_to));
  if (existing != to_dir->children.end() &&
      existing->second->type == EntryType::kDirectory &&
      !existing->second->is_link) {
    *err = kIsDirectory;
    return false;
  }
  // The copy keeps the node alive through the erase. Erasing before taking the slot matters when a
  // linked directory makes both paths mean one entry: the slot is then new, and the node is not
  // detached as its own predecessor.
  std::shared_ptr<Node> node = source->second;
  from_dir->children.erase(source);
  auto& slot = to_dir->children[BaseName(abs_to)];
  if (slot) Detach(slot.get());
  slot = std::move(node);
  files_replaced.push_back(abs_to);
  return true;
}

// Follows links at the end of path to the name that should be written, which need not exist: /a to
// /b to a missing /c gives "/c". Links among the directories above stay in the result.
bool MemoryHost::ResolveForWriting(const std::string& path, std::string* target,
                                   std::string* err) {
  std::string current = Absolute(path);
  if (current.empty() || !DotsValid(path)) {
    *target = current;
    return true;
  }
  // Each pass follows one link, so 40 links still resolve on the 41st pass and a longer chain or a
  // loop fails, the same limit as in Find.
  for (int depth = 0; depth <= kMaxLinkDepth; ++depth) {
    std::string error;
    Node* node = Find(current, false, 0, &error);
    if (!error.empty()) {
      *err = error;
      return false;
    }
    if (!node || !node->is_link) {
      *target = current;
      return true;
    }
    // Checked for each link in the chain, so a foreign one in the middle is refused too.
    if (node->foreign) {
      *err = "Symbolic link owned by another user";
      return false;
    }
    current = node->link_target;
  }
  *err = "Too many levels of symbolic links";
  return false;
}

// Locks belong to nodes, so two names of one file conflict, and so do two requests by the same
// caller. lock is set only on kLocked.
LockStatus MemoryHost::Lock(const std::string& path, bool wait,
                            LockHandle* lock, std::string* err) {
  std::string error;
  const Node* node = Find(path, true, &error);
  if (!error.empty() || !node) {
    *err = error.empty() ? kNoEntry : error;
    return LockStatus::kError;
  }
  auto held = [this, node] {
    if (locks_elsewhere_.count(node) != 0) return true;
    for (const auto& entry : locks_) {
      if (entry.second == node) return true;  // flock: another open file
    }
    return false;
  };
  if (held()) {
    if (!wait) return LockStatus::kBusy;
    // The callback stands in for the waiting time and may release the lock through the host. It
    // runs once; if the lock is still held afterwards, the call fails rather than hang.
    if (on_lock_wait) on_lock_wait(Absolute(path), *this);
    if (held()) {
      *err = "Resource deadlock avoided";
      return LockStatus::kError;
    }
  }
  *lock = next_lock_++;
  locks_[*lock] = node;
  return LockStatus::kLocked;
}

// An unknown handle is ignored, so unlocking twice does no harm.
void MemoryHost::Unlock(LockHandle lock) { locks_.erase(lock); }

// Starts no process: the call is logged and a result chosen. A preset child_result_ wins;
// otherwise program is looked up as a plain path, with no search of PATH, giving 0 for a file, 2
// for nothing and 5 for anything else.
int MemoryHost::RunChild(const std::string& program,
                         const std::vector<std::string>& args, ChildEnd* end) {
  ChildCall call{program, args};
  child_calls.push_back(call);
  int result;
  if (child_result_) {
    result = *child_result_;
  } else {
    Node* node = Find(program, true);
    result = !node ? 2 : node->type == EntryType::kFile ? 0 : 5;
  }
  // end is filled and on_child run only for a child that started. The callback can act as the
  // child by changing files; it gets the local copy of the call, which stays valid if child_calls
  // grows meanwhile.
  if (result == 0) {
    *end = child_end_;
    if (on_child) on_child(call, *this);
  }
  return result;
}

}  // namespace host
